// renewer in-process against the local server's update service, with its window and its message
// box through the modal seam: what it downloads, what it refuses, how it writes the client's file
// and what it starts.

#include "framework/core/programfiles.h"
#include "framework/gui/modal.h"
#include "platform/rpc/errors.h"
#include "renewer/programreplacement.h"
#include "renewer/widgets/renewerwindow.h"
#include "tests/platform/rpc/loopback.h"
#include "tests/renewer/updateserver.h"
#include "tests/support/programfiles.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using namespace casedesk::test;
using namespace Qt::StringLiterals;

namespace {

// The running renewer's window and message, in the test's program folder; pauses, starts and the
// bar are recorded, and the test may act when the download begins or a write is retried.
class TestEnvironment : public RenewerWindowEnvironment {
public:
    explicit TestEnvironment(QString folder) : m_folder(std::move(folder)) {}

    QString programFolder() const override { return m_folder; }
    // Defined further down, because it builds a RecordingProgress, which in turn needs this class
    // complete.
    std::unique_ptr<DownloadProgress> newProgress() const override;
    // Notes the time and returns without sleeping, so the retry tests take no real second. The
    // hook runs in place of the wait, which is when a test can free the file.
    void pause(std::chrono::milliseconds time) const override
    {
        pauses.append(int(time.count()));
        if (onPause)
            onPause();
    }
    bool startProgram(const QString& path) const override
    {
        started.append(path);
        // Unless a test asks for a real start, the start is only recorded and reported as
        // successful. Served files that couldn't run are then enough for the download tests.
        return startForReal ? RenewerWindowEnvironment::startProgram(path) : true;
    }

    std::function<void()> onBegin;
    std::function<void()> onPause;
    bool startForReal = false;
    // The records are mutable because the overridden methods that fill them are const.
    mutable QStringList progress;
    mutable QList<int> pauses;
    mutable QStringList started;
    // The client's file as it was at each chunk.
    mutable QList<QByteArray> clientAtChunk;

private:
    QString m_folder;
};

// The window's progress, with a record of the bar after each step.
class RecordingProgress final : public DownloadProgress {
public:
    explicit RecordingProgress(const TestEnvironment& environment) : m_environment(environment) {}
    void begin(qint64 total) override
    {
        m_window.begin(total);
        m_environment.progress.append(QStringLiteral("begin %1").arg(total));
        // The hook comes after the total was announced and before the first chunk is reported, so
        // a test can change the served file in the middle of a download.
        if (m_environment.onBegin)
            m_environment.onBegin();
    }
    void advance(qint64 chunk) override
    {
        m_window.advance(chunk);
        // The bar is read after the window has taken the chunk, so the record holds what the user
        // would see and not just the number passed in.
        const QProgressBar* bar = m_window.Window().ProgressBar();
        m_environment.progress.append(
            QStringLiteral("advance %1: %2/%3").arg(chunk).arg(bar->value()).arg(bar->maximum()));
        m_environment.clientAtChunk.append(
            ReadTestFile(QDir(m_environment.programFolder()).filePath(QStringLiteral("casedesk"))));
    }
    void end() override { m_window.end(); }

private:
    // Held by reference: the environment has to outlive each progress it hands out.
    const TestEnvironment& m_environment;
    RenewerWindowProgress m_window;
};

std::unique_ptr<DownloadProgress> TestEnvironment::newProgress() const
{
    return std::make_unique<RecordingProgress>(*this);
}

bool AnyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // topLevelWidgets lists hidden windows as well, so each one is asked whether it is visible.
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

QString WaitForFile(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(path) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return QString::fromUtf8(ReadTestFile(path));
}

class RenewerTest : public UpdateServerTest {
protected:
    // Runs after each test and turns whatever the modal script recorded as a failure into a
    // failure of that test.
    void TearDown() override { EXPECT_EQ(ModalAnswers::failures(), QStringList()); }

    Renewer::Outcome run() { return Renewer(environment).Run({endpoint(), QStringLiteral("casedesk")}); }

    // The run fails; the text it fails with.
    QString failure()
    {
        // The message is returned for the caller to compare. A run that succeeds is marked as a
        // failure here, but the test goes on with an empty text.
        try {
            run();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        ADD_FAILURE() << "the run did not fail";
        return QString();
    }

    // Joins the texts of the message boxes, so an empty result means that no text was put to the
    // user, and one text without a separator that a single box was shown.
    QString asked() const
    {
        QStringList texts;
        for (const ModalAnswers::Asked& a : ModalAnswers::asked())
            texts.append(a.text);
        return texts.join(u'|');
    }

    ModalScript modal;
    TestEnvironment environment{programDir.path()};
};

}  // namespace

TEST_F(RenewerTest, ReplacesTheClientAndStartsItWithoutArguments)
{
    const QByteArray program = ReadTestFile(testBinDir() + QStringLiteral("/casedesk_args_recorder"));
    // An empty file would make the later comparison meaningless, so a recorder that can't be read
    // ends the test here.
    ASSERT_FALSE(program.isEmpty());
    serve(program);
    environment.startForReal = true;

    // Arguments after the second are ignored, and none is handed on.
    EXPECT_EQ(Renewer(environment).Run({endpoint(), u"casedesk"_s, u"--other"_s}), Renewer::Outcome::Started);
    EXPECT_EQ(environment.started, QStringList{client()});
    EXPECT_EQ(ReadTestFile(client()), program);
    EXPECT_TRUE(QFileInfo(client()).isExecutable());
    // The recorder writes its arguments into this file, so the file has to exist and be empty:
    // existing shows that the client ran, empty that nothing was handed on.
    EXPECT_EQ(WaitForFile(client() + QStringLiteral(".args")), QString()) << "started with no arguments";
    EXPECT_EQ(programFolderNames(),
              (QStringList{QStringLiteral("casedesk"), QStringLiteral("casedesk.args")}));
    EXPECT_FALSE(AnyWindowShown());
    EXPECT_EQ(asked(), QString());
}

TEST_F(RenewerTest, DownloadsInChunksAndWritesOnceAtTheEnd)
{
    // A chunk is 102400 bytes. 5000 fits into one short chunk; 204800 is exactly two and must not
    // be followed by an empty third; 250000 takes two full ones and a rest of 250000 - 204800 =
    // 45200.
    const struct {
        qsizetype size;
        QStringList progress;
    } cases[] = {
        {5000, {u"begin 5000"_s, u"advance 5000: 5000/5000"_s}},
        {204800, {u"begin 204800"_s, u"advance 102400: 102400/204800"_s, u"advance 102400: 204800/204800"_s}},
        {250000,
         {u"begin 250000"_s, u"advance 102400: 102400/250000"_s, u"advance 102400: 204800/250000"_s,
          u"advance 45200: 250000/250000"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The previous case has replaced the client, so the old one is put back; otherwise the
        // check at each chunk would compare with the wrong file.
        WriteTestFile(client(), oldClient, true);
        environment.progress.clear();
        environment.clientAtChunk.clear();
        const QByteArray newClient = ProgramFileWithVersion("1.0.0.2", c.size);
        ASSERT_EQ(newClient.size(), c.size);
        serve(newClient);

        EXPECT_EQ(run(), Renewer::Outcome::Started);
        EXPECT_EQ(environment.progress, c.progress);
        for (const QByteArray& atChunk : environment.clientAtChunk)
            EXPECT_EQ(atChunk, oldClient) << "nothing is written before the whole file came";
        EXPECT_EQ(ReadTestFile(client()), newClient);
        EXPECT_EQ(GetFileVersionText(client()), QStringLiteral("1.0.0.2"));
        EXPECT_TRUE(QFileInfo(client()).isExecutable());
        EXPECT_EQ(programFolderNames(), QStringList{QStringLiteral("casedesk")});
    }
    EXPECT_EQ(environment.started.size(), 3);
    // No pause means that each write succeeded on its first try.
    EXPECT_EQ(environment.pauses, QList<int>());
}

TEST_F(RenewerTest, EndsAtOnceWithoutACommandLineOrAClientFileInItsFolder)
{
    // A folder of that name exists, so a check for mere existence would accept it; the name has to
    // lead to a file.
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("folder")));
    const QString nowhere = rpc::test::ClosedPortUrl().toString();  // any call would fail
    // This path does lead to the real client, by way of the parent folder, and so does the
    // absolute path among the cases. Both are refused: the argument has to be a bare name inside
    // the program folder, not a path that happens to end there.
    const QString viaParent =
        QStringLiteral("../") + QFileInfo(programDir.path()).fileName() + u"/casedesk"_s;
    const struct {
        QStringList arguments;
        Renewer::Outcome outcome;
    } cases[] = {
        {{}, Renewer::Outcome::NoCommandLine},
        {{nowhere}, Renewer::Outcome::NoCommandLine},
        {{nowhere, u"missing"_s}, Renewer::Outcome::NoProgramFile},
        {{nowhere, u"folder"_s}, Renewer::Outcome::NoProgramFile},
        {{nowhere, viaParent}, Renewer::Outcome::NoProgramFile},
        {{nowhere, client()}, Renewer::Outcome::NoProgramFile},
        {{nowhere, u""_s}, Renewer::Outcome::NoProgramFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(Renewer(environment).Run(c.arguments), c.outcome);
        // No progress was created, so the arguments are judged before a window is opened or the
        // service is called.
        EXPECT_EQ(environment.progress, QStringList()) << "no window";
        EXPECT_FALSE(AnyWindowShown());
    }
    EXPECT_EQ(environment.started, QStringList());
    EXPECT_EQ(ReadTestFile(client()), oldClient);
    EXPECT_EQ(asked(), QString());
}

TEST_F(RenewerTest, RefusedDownloadsKeepTheOldClientAndStartNothing)
{
    const QByteArray newClient = ProgramFileWithVersion("1.0.0.2", 250000);
    QByteArray changed = newClient;
    // One flipped bit leaves the length as it was, so the signature is the only thing that can
    // tell the two files apart.
    changed[1000] = char(changed[1000] ^ 1);
    // Each case spoils one thing in an otherwise good download and names the text of the refusal
    // it must meet. The first keeps 150000 of the 250000 bytes once the total has been announced,
    // so what arrives falls short of it.
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char16_t* cause;
    } cases[] = {
        {"cut short on the server while downloading",
         [&] { environment.onBegin = [&] { WriteTestFile(served(u"casedesk"_s), newClient.left(150000)); }; },
         u"不完整"},
        {"signed over other bytes", [&] { WriteTestFile(served(u"casedesk.sig"_s), key.sign(changed)); },
         u"簽章不符"},
        {"signed by another key",
         [&] { WriteTestFile(served(u"casedesk.sig"_s), SigningKey().sign(newClient)); }, u"簽章不符"},
        {"without a signature", [&] { QFile::remove(served(u"casedesk.sig"_s)); }, u"沒有簽章"},
        {"not a program", [&] { serve("#!/bin/sh\ntouch started\n"); }, u"不是本機可執行的程式"},
        {"not held by the server", [&] { QFile::remove(served(u"casedesk"_s)); },
         u"更新服務沒有檔案 casedesk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Serving again puts back the file and the signature which the case before may have
        // changed or removed; prepare then does its damage on top.
        serve(newClient);
        // Without this the hook of the first case would cut the file short in the later ones too,
        // and they would fail for the wrong reason.
        environment.onBegin = nullptr;
        c.prepare();
        EXPECT_TRUE(failure().contains(QString::fromUtf16(c.cause)));
        EXPECT_EQ(ReadTestFile(client()), oldClient);
        EXPECT_EQ(programFolderNames(), QStringList{QStringLiteral("casedesk")});
        EXPECT_FALSE(AnyWindowShown());
    }
    EXPECT_EQ(environment.started, QStringList());
    EXPECT_EQ(asked(), QString());
}

TEST_F(RenewerTest, AnUnreachableServiceChangesNothing)
{
    // The service's error reaches the caller as it is, not turned into an outcome.
    EXPECT_THROW(Renewer(environment).Run({rpc::test::ClosedPortUrl().toString(), u"casedesk"_s}),
                 rpc::RpcError);
    EXPECT_EQ(ReadTestFile(client()), oldClient);
    EXPECT_EQ(environment.started, QStringList());
}

// The old file cannot be kept aside (a folder stands where it would go), so the client cannot be
// replaced: a stand-in for a file the user has no right to write.
TEST_F(RenewerTest, ALockedClientIsTriedAgainThenTheUserIsTold)
{
    const QByteArray newClient = ProgramFileWithVersion("1.0.0.2", 150000);
    serve(newClient);
    const QString blocker = ProgramReplacement(client()).PreviousPath();
    // A folder with something inside can't be taken away by a plain delete or replaced by a
    // rename, so the place for the old file stays occupied until unlock empties it.
    const auto lock = [&] { ASSERT_TRUE(QDir().mkpath(blocker + u"/inside"_s)); };
    const auto unlock = [&] { QDir(blocker).removeRecursively(); };

    // Locked for a second: the retry succeeds and nothing is shown.
    lock();
    // The obstacle disappears during the pause, so the first write fails and the next one
    // succeeds. The single recorded pause of 1000 shows that one retry was enough.
    environment.onPause = unlock;
    EXPECT_EQ(run(), Renewer::Outcome::Started);
    EXPECT_EQ(environment.pauses, QList<int>{1000});
    EXPECT_EQ(asked(), QString());
    EXPECT_EQ(ReadTestFile(client()), newClient);
    EXPECT_EQ(environment.started.size(), 1);

    // Locked for good: the message once, then the last write's failure ends the run.
    WriteTestFile(client(), oldClient, true);
    environment.pauses.clear();
    environment.started.clear();
    // With the hook gone the pause changes nothing, and the retry meets the same obstacle.
    environment.onPause = nullptr;
    lock();
    // The answer is laid down before the run, since the message box is asked for inside it and
    // there is no one to press the button.
    ModalAnswers::setNextAnswer(QMessageBox::Ok);
    EXPECT_FALSE(failure().isEmpty());
    EXPECT_EQ(environment.pauses, QList<int>{1000});
    EXPECT_EQ(asked(), Renewer::CannotWriteMessage());
    EXPECT_EQ(ReadTestFile(client()), oldClient);
    EXPECT_EQ(environment.started, QStringList());
    // The blocking folder has to go before the names are compared, or it would be listed beside
    // the client.
    unlock();
    EXPECT_EQ(programFolderNames(), QStringList{QStringLiteral("casedesk")});
}

// A file that passes the checks but does not start: the old client is put back.
TEST_F(RenewerTest, ANewClientThatCannotStartGivesWayToTheOldOne)
{
    serve(ProgramFileWithVersion("1.0.0.2", 5000));  // an ELF header without anything to run
    // The recorded start reports success, so only a real one can fail and set off the way back.
    environment.startForReal = true;
    EXPECT_TRUE(failure().contains(u"無法啟動程式"_s));
    EXPECT_EQ(ReadTestFile(client()), oldClient);
    // The kept copy was moved back and not just copied: no second file remains beside the client.
    EXPECT_EQ(programFolderNames(), QStringList{QStringLiteral("casedesk")});
}

TEST(RenewerWindow, LooksAsTheUpdateWindowShould)
{
    // Creating the progress already opens the window, with the look checked below; no download has
    // begun.
    RenewerWindowProgress progress;
    TRenewerWindow& window = progress.Window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), u"系統更新中..."_s);
    EXPECT_EQ(window.size(), QSize(400, 100));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(255, 251, 240));
    // A margin of 5 on each side of a 400 by 100 window leaves 390 by 90 for the bar.
    EXPECT_EQ(window.ProgressBar()->geometry(), QRect(5, 5, 390, 90));
    // The override cursor belongs to the whole application, so the waiting shape shows over its
    // other windows as well.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

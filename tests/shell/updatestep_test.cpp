// The update step against a stand-in update service on loopback: what is asked, what is fetched,
// how a download is checked before use, and how renewer is started.

#include "framework/core/programfiles.h"
#include "services/autoupdate.h"
#include "services/contracts.h"
#include "services/programdownload.h"
#include "services/updatelibrary.h"
#include "tests/platform/rpc/loopback.h"
#include "tests/support/programfiles.h"
#include "tests/support/signingkey.h"
#include "tests/shell/testsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <elf.h>

#include <gtest/gtest.h>

#include <memory>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// The update service of a host: files by bare name, and which of them the client must fetch.
class FakeUpdateService {
public:
    FakeUpdateService()
    {
        auto dispatcher = std::make_shared<rpc::Dispatcher>();
        const QString lib = QLatin1String(kUpdateLibrary);
        const QString svc = QLatin1String(IUpdateService::kWireName);
        dispatcher->add(lib, svc, QStringLiteral("UpdateCheck"),
                        [this](const rpc::CallContext&, rpc::FieldReader& params, rpc::Reply& reply) {
                            const QString name = params.readAnsi(QStringLiteral("FileName"));
                            const QString version = params.readAnsi(QStringLiteral("Version"));
                            checks.append(name + u'@' + version);
                            reply.result = rpc::Value::boolean(wanted.contains(name));
                        });
        dispatcher->add(lib, svc, QStringLiteral("UpdateSize"),
                        [this](const rpc::CallContext&, rpc::FieldReader& params, rpc::Reply& reply) {
                            const QString name = params.readAnsi(QStringLiteral("FileName"));
                            const qint32 size =
                                announced.contains(name) ? announced[name] : qint32(files.value(name).size());
                            reply.result = rpc::Value::integer(size);
                        });
        dispatcher->add(
            lib, svc, QStringLiteral("UpdateChunk"),
            [this](const rpc::CallContext&, rpc::FieldReader& params, rpc::Reply& reply) {
                const QString name = params.readAnsi(QStringLiteral("FileName"));
                const qint32 start = params.readInteger(QStringLiteral("StartPos"));
                const qint32 count = params.readInteger(QStringLiteral("Count"));
                ++chunkCalls;
                const QByteArray file = files.value(name);
                QByteArray chunk = file.mid(start, count);
                qint32 next = start + qint32(chunk.size()) >= file.size() ? 0 : start + qint32(chunk.size());
                if (stuck) {  // a broken server that sends nothing and never ends
                    chunk.clear();
                    next = 5;
                }
                reply.result = rpc::Value::binary(chunk);
                reply.out.append(rpc::Field{QStringLiteral("StartPos"), rpc::Value::integer(next)});
            });
        server.mount(QLatin1String(kUpdateServicePath), dispatcher, std::nullopt);
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.port()); }

    rpc::test::LoopbackServer server;
    QMap<QString, QByteArray> files;
    QMap<QString, qint32> announced;
    QStringList wanted;
    QStringList checks;
    int chunkCalls = 0;
    bool stuck = false;
};

class RecordingProgress : public DownloadProgress {
public:
    explicit RecordingProgress(QStringList& log) : m_log(log) {}
    void begin(qint64 total) override { m_log.append(QStringLiteral("begin %1").arg(total)); }
    void advance(qint64 chunk) override { m_log.append(QStringLiteral("advance %1").arg(chunk)); }
    void end() override { m_log.append(QStringLiteral("end")); }

private:
    QStringList& m_log;
};

// The running program is a file in a folder of the test; starting a program is recorded.
class TestEnvironment : public UpdateEnvironment {
public:
    explicit TestEnvironment(const QString& folder) : m_program(folder + QStringLiteral("/casedesk")) {}
    QString programPath() const override { return m_program; }
    bool startProgram(const QString& program, const QStringList& arguments) const override
    {
        started.append(program + u' ' + arguments.join(u'|'));
        return QFileInfo(program).isExecutable();
    }
    std::unique_ptr<DownloadProgress> newProgress() const override
    {
        return std::make_unique<RecordingProgress>(progress);
    }
    void endApplication() const override { ++ended; }

    mutable QStringList started;
    mutable QStringList progress;
    mutable int ended = 0;

private:
    QString m_program;
};

class UpdateStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteTestFile(program(), ProgramFileWithVersion("1.0.0.1"), true);
        service.files[QStringLiteral("casedesk")] = ProgramFileWithVersion("1.0.0.2", 300000);
        service.files[QStringLiteral("renewer")] = renewerFile;
    }

    QString program() const { return folder.filePath(QStringLiteral("casedesk")); }
    QString renewer() const { return folder.filePath(QStringLiteral("renewer")); }
    QString endpoint() const { return service.host() + QStringLiteral("/UpdateISAPI.dll/bin"); }

    // The client wants updating: the step runs as far as it can and ends in an UpdateStepError.
    QString failingCause()
    {
        try {
            AutoUpdateClient(service.host(), environment);
        } catch (const UpdateStepError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), UpdateStepError::Text());
            return e.cause();
        }
        ADD_FAILURE() << "the update step did not fail";
        return QString();
    }

    ServiceContracts contracts;
    TestSettingsFile settings;
    QTemporaryDir folder;
    FakeUpdateService service;
    TestEnvironment environment{folder.path()};
    const QByteArray renewerFile = ProgramFileWithVersion("1.0.0.5", 250000);
};

}  // namespace

TEST(UpdateAddresses, HostUrlAndEndpoint)
{
    struct Case {
        const char* url;
        const char* host;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8421/QRAKaSvrISAPI.dll/bin", "http://127.0.0.1:8421"},
        {"HTTP://Fire.Example.org/PeloKaSvrISAPI.dll/bin", "http://fire.example.org"},
        {"https://secure.example.org:8443/ZunCCMSvrISAPI.dll/bin", "https://secure.example.org:8443"},
        {"http://fire.example.org", "http://fire.example.org"},
        {"fire.example.org/x", "http://fire.example.org"},
        {"http://user:secret@fire.example.org/x?a=1#b", "http://fire.example.org"},
        {"", ""},
        {"http:///nohost", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetHostUrl(QLatin1String(c.url)), QLatin1String(c.host)) << c.url;

    UpdateSettings settings;
    EXPECT_EQ(UpdateEndpoint(QStringLiteral("http://fire.example.org"), settings),
              QStringLiteral("http://fire.example.org/UpdateISAPI.dll/bin"));
    settings.isapiEndpoint = false;
    EXPECT_EQ(UpdateEndpoint(QStringLiteral("http://fire.example.org"), settings),
              QStringLiteral("http://fire.example.org:21400/bin"));
}

TEST_F(UpdateStep, ACurrentClientFetchesNothing)
{
    EXPECT_TRUE(AutoUpdateClient(service.host(), environment));
    EXPECT_EQ(service.checks, QStringList{QStringLiteral("casedesk@1.0.0.1")});
    EXPECT_EQ(service.chunkCalls, 0);
    EXPECT_TRUE(environment.started.isEmpty());
    EXPECT_EQ(environment.ended, 0);
    EXPECT_FALSE(QFileInfo::exists(renewer()));
}

TEST_F(UpdateStep, ANewerClientFetchesRenewerStartsItAndEnds)
{
    service.wanted = {QStringLiteral("casedesk"), QStringLiteral("renewer")};
    EXPECT_FALSE(AutoUpdateClient(service.host(), environment));
    EXPECT_EQ(service.checks, (QStringList{QStringLiteral("casedesk@1.0.0.1"), QStringLiteral("renewer@")}));
    EXPECT_EQ(ReadTestFile(renewer()), renewerFile);
    EXPECT_TRUE(QFileInfo(renewer()).isExecutable());
    EXPECT_EQ(GetFileVersionText(renewer()), QStringLiteral("1.0.0.5"));
    EXPECT_EQ(environment.started, QStringList{renewer() + u' ' + endpoint() + QStringLiteral("|casedesk")});
    EXPECT_EQ(environment.ended, 1);
    EXPECT_EQ(environment.progress,
              (QStringList{QStringLiteral("begin 250000"), QStringLiteral("advance 102400"),
                           QStringLiteral("advance 102400"), QStringLiteral("advance 102400"),
                           QStringLiteral("end")}));
    // The client itself is left to renewer.
    EXPECT_EQ(GetFileVersionText(program()), QStringLiteral("1.0.0.1"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(UpdateStep, ACurrentRenewerIsStartedAsItIs)
{
    WriteTestFile(renewer(), ProgramFileWithVersion("1.0.0.5"), true);
    service.wanted = {QStringLiteral("casedesk")};
    EXPECT_FALSE(AutoUpdateClient(service.host(), environment));
    EXPECT_EQ(service.checks.last(), QStringLiteral("renewer@1.0.0.5"));
    EXPECT_EQ(service.chunkCalls, 0);
    EXPECT_EQ(environment.started.size(), 1);
}

TEST_F(UpdateStep, TamperedDownloadsAreRefusedAndNothingIsStarted)
{
    service.wanted = {QStringLiteral("casedesk"), QStringLiteral("renewer")};
    const QByteArray oldRenewer = ProgramFileWithVersion("1.0.0.3");
    struct Case {
        const char* what;
        std::function<void()> tamper;
        const char16_t* cause;
    };
    const Case cases[] = {
        {"not a program", [&] { service.files[QStringLiteral("renewer")] = QByteArray(5000, 'x'); },
         u"不是本機可執行的程式"},
        {"a script", [&] { service.files[QStringLiteral("renewer")] = "#!/bin/sh\nrm -rf ~\n"; },
         u"不是本機可執行的程式"},
        {"cut short",
         [&] {
             service.files[QStringLiteral("renewer")] = renewerFile.left(200000);
             service.announced[QStringLiteral("renewer")] = qint32(renewerFile.size());
         },
         u"不完整"},
        {"more than announced", [&] { service.announced[QStringLiteral("renewer")] = 100000; },
         u"大於告知的大小"},
        {"another machine",
         [&] {
             QByteArray other = renewerFile;
             other[18] = char(EM_ARM);
             other[19] = 0;
             service.files[QStringLiteral("renewer")] = other;
         },
         u"不是本機可執行的程式"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.files[QStringLiteral("renewer")] = renewerFile;
        service.announced.clear();
        WriteTestFile(renewer(), oldRenewer, true);
        c.tamper();
        EXPECT_TRUE(failingCause().contains(QString::fromUtf16(c.cause)));
        EXPECT_EQ(ReadTestFile(renewer()), oldRenewer);
        EXPECT_TRUE(environment.started.isEmpty());
        EXPECT_EQ(environment.ended, 0);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

TEST_F(UpdateStep, WithAPublicKeyOnlyASignedRenewerIsUsed)
{
    SigningKey key;
    const QString keyFile = folder.filePath(QStringLiteral("update.pub"));
    WriteTestFile(keyFile, key.publicPem());
    settings.set(QLatin1String(kUpdatePublicKeySetting), keyFile);
    service.wanted = {QStringLiteral("casedesk"), QStringLiteral("renewer")};

    // No signature on the server.
    EXPECT_TRUE(failingCause().contains(QStringLiteral("沒有簽章")));
    EXPECT_FALSE(QFileInfo::exists(renewer()));

    // A signature of other bytes (the file was changed after signing).
    QByteArray changed = renewerFile;
    changed[1000] = char(changed[1000] ^ 1);
    service.files[QStringLiteral("renewer.sig")] = key.sign(changed);
    EXPECT_TRUE(failingCause().contains(QStringLiteral("簽章不符")));
    EXPECT_FALSE(QFileInfo::exists(renewer()));

    // Signed by another key.
    service.files[QStringLiteral("renewer.sig")] = SigningKey().sign(renewerFile);
    EXPECT_TRUE(failingCause().contains(QStringLiteral("簽章不符")));

    service.files[QStringLiteral("renewer.sig")] = key.sign(renewerFile);
    EXPECT_FALSE(AutoUpdateClient(service.host(), environment));
    EXPECT_EQ(ReadTestFile(renewer()), renewerFile);
    EXPECT_EQ(environment.ended, 1);
}

TEST_F(UpdateStep, NoRenewerToStartKeepsTheClientRunning)
{
    service.wanted = {QStringLiteral("casedesk"), QStringLiteral("renewer")};
    service.files.remove(QStringLiteral("renewer"));  // UpdateSize 0: nothing is fetched
    EXPECT_TRUE(failingCause().contains(QStringLiteral("無法啟動更新程式")));
    EXPECT_EQ(environment.progress, QStringList{});
    EXPECT_EQ(environment.ended, 0);
}

TEST_F(UpdateStep, AServerThatNeverMovesOnIsRefused)
{
    service.wanted = {QStringLiteral("casedesk"), QStringLiteral("renewer")};
    service.stuck = true;
    EXPECT_TRUE(failingCause().contains(QStringLiteral("位置不正確")));
    EXPECT_EQ(service.chunkCalls, 1);
}

TEST_F(UpdateStep, AFileThatCannotBeWrittenFailsTheStep)
{
    service.wanted = {QStringLiteral("casedesk"), QStringLiteral("renewer")};
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("renewer")));  // a folder where renewer belongs
    EXPECT_TRUE(failingCause().contains(QStringLiteral("無法寫入檔案")));
    EXPECT_TRUE(environment.started.isEmpty());
}

TEST_F(UpdateStep, UpdateToVersionFetchesOnlyWhatIsOlderOrMissing)
{
    const QString library = folder.filePath(QStringLiteral("libcard.so"));
    service.files[QStringLiteral("libcard.so")] = ProgramFileWithVersion("7.0.7.0");
    TAutoUpdate update(service.host(), environment);

    WriteTestFile(library, ProgramFileWithVersion("7.0.7.0"));
    update.UpdateToVersion(QStringLiteral("libcard.so"), QStringLiteral("7.0.7.0"));
    EXPECT_EQ(service.chunkCalls, 0);

    WriteTestFile(library, ProgramFileWithVersion("7.0.6.9"));
    update.UpdateToVersion(QStringLiteral("libcard.so"), QStringLiteral("7.0.7.0"));
    EXPECT_EQ(GetFileVersionText(library), QStringLiteral("7.0.7.0"));

    QFile::remove(library);
    update.UpdateToVersion(library, QStringLiteral("7.0.7.0"));
    EXPECT_EQ(GetFileVersionText(library), QStringLiteral("7.0.7.0"));
    EXPECT_EQ(service.chunkCalls, 2);
}

TEST(ProgramDownload, OnlyProgramsOfThisMachinePass)
{
    const QByteArray program = ProgramFileWithVersion("1.0.0.1");
    EXPECT_TRUE(IsProgramForThisMachine(program));
    EXPECT_NO_THROW(VerifyProgramFile(QStringLiteral("renewer"), program, program.size()));
    EXPECT_THROW(VerifyProgramFile(QStringLiteral("renewer"), program, program.size() + 1),
                 DownloadRefusedError);
    EXPECT_FALSE(IsProgramForThisMachine(program.left(20)));
    EXPECT_FALSE(IsProgramForThisMachine(QByteArray()));
    QByteArray object = program;
    object[16] = ET_REL;  // an object file, not a program
    EXPECT_FALSE(IsProgramForThisMachine(object));
    QByteArray bigEndian = program;
    bigEndian[EI_DATA] = ELFDATA2MSB;
    EXPECT_FALSE(IsProgramForThisMachine(bigEndian));
}

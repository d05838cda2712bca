/*
 * Checks how versions are compared and read, how file names are cleaned and cut to a byte limit,
 * and how documents and web addresses are handed to the desktop. The opening tests swap the
 * program-wide prompts and URL opener for scripted ones; PromptsScope installs the prompts and
 * puts both back to rest when the test ends. Where no opener is set, TestDesktop first clears the
 * environment, each test then adds programs or variables, and Qt's own warnings tell whether a
 * request got as far as its desktop services.
 */
#include "framework/core/filenames.h"
#include "framework/core/programfiles.h"
#include "framework/core/userprompts.h"
#include "tests/support/programfiles.h"
#include "tests/support/qtwarnings.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <optional>

#include <gtest/gtest.h>

using namespace casedesk;

TEST(Versions, IsNewerVersion)
{
    // Parts compare as numbers, so 10 beats 9 although "1" sorts before "9" as text. An empty
    // older version loses to any version, and equal texts are not newer, but equal numbers written
    // differently, 07 and 7, count as newer.
    struct Case {
        const char* newer;
        const char* older;
        bool result;
    } cases[] = {
        {"3.0.1.41495", "3.0.1.41494", true}, {"7.0.6.9", "7.0.7.0", false},
        {"7.0.7.0", "7.0.7.0", false},        {"1.0.0.0", "", true},
        {"10.0.0.0", "9.9.9.9", true},        {"7.0.07.0", "7.0.7.0", true},  // differs only in writing
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.newer), QString::fromLatin1(c.older)), c.result)
            << c.newer << " vs " << c.older;
    // Both bad parts are reached because the parts before them are equal: here the third part is
    // absent from one side, and below the second part is no number.
    EXPECT_THROW(IsNewerVersion(QStringLiteral("1.0"), QStringLiteral("1.0.0.1")), VersionError);
    EXPECT_THROW(IsNewerVersion(QStringLiteral("1.x.0.0"), QStringLiteral("1.0.0.0")), VersionError);
    // The comparison stops at the first difference, before the bad part is reached.
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("2.x"), QStringLiteral("1.0")));
}

TEST(Versions, ReadsTheNoteOfABuiltProgramWithoutRunningIt)
{
    EXPECT_EQ(GetFileVersionText(test::binDir() + QStringLiteral("/casedesk")),
              QStringLiteral(CASEDESK_VERSION_TEXT));
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.bin"));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes in as many hex digits as follow: joined, the
    // E of ELF would become part of \x7f.
    f.write(
        "\x7f"
        "ELF garbage that is too short");
    f.close();
    EXPECT_EQ(GetFileVersionText(plain), QString());
    EXPECT_EQ(GetFileVersionText(dir.filePath(QStringLiteral("missing"))), QString());
    // A program without a note has no version, and any version is newer than none.
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/bin/sh")), QString());
    // An empty version text on the older side makes the comparison true without parsing it.
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("1.0.0.0"), GetFileVersionText(QStringLiteral("/bin/sh"))));
}

TEST(FileNames, SafeFileName)
{
    EXPECT_EQ(SafeFileName(QStringLiteral("a:b?.txt")), QStringLiteral("ab.txt"));
    // Separators are taken out while dots and letters stay, so the path collapses into one
    // harmless-looking word with its four dots in front.
    EXPECT_EQ(SafeFileName(QStringLiteral("..\\..//etc/passwd")), QStringLiteral("....etcpasswd"));
    EXPECT_EQ(SafeFileName(QStringLiteral("報告é書.pdf")), QStringLiteral("報告書.pdf"));
    // After cleaning, nothing or dots alone remain of these: "/\\:" and "é" become empty and "./"
    // becomes ".". Such a remainder throws instead of giving a name.
    for (const char* bad : {"", "..", ".", "/\\:", "./", "é"})
        EXPECT_THROW(SafeFileName(QString::fromUtf8(bad)), UnsafeFileNameError) << bad;
}

TEST(FileNames, PartsAndShortening)
{
    // Both kinds of slash end the folder part, and the last dot after it starts the extension; a
    // dot in a folder name does not count.
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("C:\\x\\報告書.pdf")), QStringLiteral("報告書"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/tmp/a.b.c")), QStringLiteral("a.b"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/tmp.d/readme")), QStringLiteral("readme"));
    EXPECT_EQ(FileExtWithoutDot(QStringLiteral("/tmp.d/readme")), QString());
    EXPECT_EQ(FileExtWithoutDot(QStringLiteral("a.tar.gz")), QStringLiteral("gz"));
    EXPECT_EQ(ShortenFileName(QStringLiteral("C:\\x\\報告書.pdf"), 20), QStringLiteral("報告書.pdf"));
    // The limit counts bytes, two for each of these characters, and the extension is kept: 8 - 4
    // leaves 4 bytes, enough for 報告. A limit of 9 leaves 5, and the odd byte goes unused.
    EXPECT_EQ(ShortenFileName(QStringLiteral("C:\\x\\報告書.pdf"), 8), QStringLiteral("報告.pdf"));
    EXPECT_EQ(ShortenFileName(QStringLiteral("C:\\x\\報告書.pdf"), 9),
              QStringLiteral("報告.pdf"));  // half a 書 dropped
    EXPECT_EQ(ShortenFileName(QStringLiteral("報告書說明"), 5), QStringLiteral("報告"));
    // A character that SafeFileName drops is replaced here by a question mark, even when the name
    // is short enough.
    EXPECT_EQ(ShortenFileName(QStringLiteral("aé.txt"), 20), QStringLiteral("a?.txt"));
}

TEST(FileNames, ALongNameIsFittedToItsFieldWithItsExtension)
{
    const QString fire(100, u'消');  // two bytes each
    // With a limit of 60 bytes, ".jpg" leaves 56 for the name. In the mixed case 平面圖.v2. takes 6 +
    // 4 = 10 bytes, and the 50 left hold 25 characters; its extension would not fit, so the text
    // is cut as if it had none.
    const struct {
        QString name;
        QString fitted;
    } cases[] = {
        {QString(200, u'L') + ".jpg", QString(56, u'L') + ".jpg"},
        {QString(60, u'L'), QString(60, u'L')},  // fits
        {QString(70, u'L'), QString(60, u'L')},  // no extension
        {fire + ".pdf", QString(28, u'消') + ".pdf"},
        {fire + ".docx", QString(27, u'消') + ".docx"},            // 55 bytes left: never half a 消
        {"a" + fire + ".pdf", "a" + QString(27, u'消') + ".pdf"},  // 55 of the 56 bytes
        {"平面圖.v2." + fire, "平面圖.v2." + QString(25, u'消')},  // the extension alone is too long
        {QString(30, u'L') + "." + QString(40, u'e'), QString(19, u'L') + "." + QString(40, u'e')},
        {"." + QString(70, u'e'), "." + QString(59, u'e')},  // a name made only of extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(FitFileName(c.name, 60), c.fitted);
        // The folder is stripped first and does not use up any of the 60 bytes.
        EXPECT_EQ(ShortenFileName("C:\\x\\" + c.name, 60), c.fitted);
    }
}

namespace {

// Stands in for the dialogs: a test sets the answers beforehand and reads afterwards how often it
// was asked and which errors were shown.
class ScriptedPrompts final : public UserPrompts {
public:
    bool answerYes = false;
    // Left empty, it plays a save dialog that was cancelled.
    QString saveName;
    int asked = 0;
    bool askWarningYesNo(const QString& message) override
    {
        ++asked;
        // The wording is checked on each question, so a different question fails the test.
        EXPECT_EQ(message, QStringLiteral("無法執行預設程式, 是否存檔 ?"));
        return answerYes;
    }
    QString askSaveFileName(const QString&, const QString&) override { return saveName; }
    void showError(const QString& message) override { errors << message; }
    QStringList errors;
};

struct PromptsScope {
    // The installed unique_ptr owns the object. This raw pointer lets a test set answers and read
    // counts, and must not be used once the scope has ended.
    ScriptedPrompts* prompts;
    std::unique_ptr<UserPrompts> previous;
    PromptsScope() : prompts(new ScriptedPrompts)
    {
        previous = InstallPrompts(std::unique_ptr<UserPrompts>(prompts));
    }
    // Runs also when an ASSERT leaves the test early. The opener has to go too, since the tests'
    // lambdas capture their locals by reference and must not be called after the test.
    ~PromptsScope()
    {
        InstallPrompts(std::move(previous));
        SetUrlOpener({});
    }
};

}  // namespace

TEST(OpenDocuments, DefaultProgramAndItsFallback)
{
    PromptsScope scope;
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("a.pdf"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();

    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl& u) {
        opened.append(u);
        return true;
    });
    // The result is true for an opened document, a cancelled save and a failed save, and false for
    // a question answered with no and for a document moved away by a save.
    EXPECT_TRUE(OpenWithDefaultProgram(doc));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), doc);

    EXPECT_EQ(scope.prompts->asked, 0) << "an opened file asks nothing";

    SetUrlOpener([](const QUrl&) { return false; });
    EXPECT_FALSE(OpenWithDefaultProgram(doc));  // answered no
    EXPECT_EQ(scope.prompts->asked, 1);
    scope.prompts->answerYes = true;
    EXPECT_TRUE(OpenWithDefaultProgram(doc));  // yes, then the save was cancelled
    EXPECT_EQ(scope.prompts->asked, 2);

    // A save that cannot be written is reported and loses nothing: the file stays.
    scope.prompts->saveName = dir.filePath(QStringLiteral("沒有這個資料夾/kept.pdf"));
    EXPECT_TRUE(OpenWithDefaultProgram(doc));
    EXPECT_EQ(scope.prompts->errors, QStringList(QStringLiteral("無法寫入檔案: ") + scope.prompts->saveName));
    EXPECT_TRUE(QFile::exists(doc));

    // Saved over a file of that name: moved there, replacing it.
    scope.prompts->saveName = dir.filePath(QStringLiteral("kept.pdf"));
    // A file with other contents waits at the target, so reading it back shows that the document
    // replaced it.
    QFile old(scope.prompts->saveName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_FALSE(OpenWithDefaultProgram(doc));  // moved
    // One question each for the no, the cancelled save, the failed save and the move.
    EXPECT_EQ(scope.prompts->asked, 4) << "one question each time";
    EXPECT_FALSE(QFile::exists(doc));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("%PDF-1.4"));
}

TEST(OpenDocuments, ExecutablesAndForeignUrlsAreNeverOpened)
{
    PromptsScope scope;
    int calls = 0;
    SetUrlOpener([&](const QUrl&) {
        ++calls;
        return true;
    });
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho hi\n");
    f.close();
    // The contents give this file away, a script behind a .txt name. The next check goes by the
    // ending alone, in capitals, for a file the test does not create.
    EXPECT_TRUE(IsExecutableFileType(script));
    EXPECT_TRUE(IsExecutableFileType(QStringLiteral("x.EXE")));
    EXPECT_FALSE(OpenWithDefaultProgram(script));
    // The refusal comes before the opener is called, which would have counted it.
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(OpenURL(QStringLiteral("https://example.org/bulletin?id=1")));
    EXPECT_TRUE(OpenURL(QStringLiteral("http://example.org/")));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/y", "", "http://"})
        EXPECT_FALSE(OpenURL(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(calls, 2);
}

namespace {

// A desktop of the test's making: the search path is one folder holding only the programs the test
// puts there, and no browser or sandbox is named. The test's platform (offscreen) has no desktop
// services of its own: a request that reaches Qt's is seen by Qt's note that it cannot open it.
class TestDesktop {
public:
    TestDesktop()
    {
        for (const char* name : {"PATH", "DEFAULT_BROWSER", "BROWSER", "SNAP"}) {
            // An unset variable is kept apart from one set to an empty text, because qgetenv
            // returns an empty array for both and the destructor has to restore the right one.
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
            qunsetenv(name);
        }
        QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))));
    }
    ~TestDesktop()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }
    // A second copy would restore the environment twice, the first time while the other is still
    // in use.
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    void addProgram(const QString& name)
    {
        test::WriteTestFile(m_dir.filePath(QStringLiteral("bin/") + name), "#!/bin/sh\nexit 0\n", true);
    }
    QString document() const
    {
        // The name has a space and Chinese characters, so opening it also covers paths that are
        // not plain ASCII.
        const QString path = m_dir.filePath(QStringLiteral("審查 申請書.pdf"));
        test::WriteTestFile(path, "%PDF-1.4");
        return path;
    }

private:
    QTemporaryDir m_dir;
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

// Whether a request went on to Qt's desktop services.
bool ReachedQt(const test::QtWarnings& warnings, const char* request)
{
    return !warnings.about(QString::fromLatin1(request)).isEmpty();
}

}  // namespace

TEST(OpenDocuments, WithoutAnOpenerTheProgramAsksItsOwnQuestionAndQtSaysNothing)
{
    PromptsScope scope;
    TestDesktop desktop;
    const QString doc = desktop.document();
    test::QtWarnings warnings;
    EXPECT_FALSE(OpenWithDefaultProgram(doc));
    EXPECT_EQ(scope.prompts->asked, 1);
    EXPECT_FALSE(OpenURL(QStringLiteral("https://example.org/bulletin")));
    // No note at all means that neither request was passed to Qt.
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    EXPECT_TRUE(QFile::exists(doc)) << "answered no: the file stays";
}

TEST(OpenDocuments, ADesktopWithAnOpenerGetsTheDocumentOrTheAddress)
{
    // xdg-open opens both; a browser named by DEFAULT_BROWSER or else BROWSER web addresses only.
    struct Case {
        // The document needs xdg-open. For the address a named browser will do if its program is
        // in the folder: with firefox there but BROWSER naming an absent one, nothing is handed
        // on.
        QStringList programs;
        QByteArray defaultBrowser, browser;
        bool document, address;  // handed on to the desktop
    } cases[] = {
        {{"xdg-open"}, "", "", true, true},
        {{"xdg-open", "firefox"}, "", "firefox", true, true},
        {{"firefox"}, "", "firefox", false, true},
        {{"chromium"}, "chromium", "firefox", false, true},
        {{"firefox"}, "", "no-such-browser", false, false},
        {{"firefox"}, "no-such-browser", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programs.join(u' ').toStdString() + " DEFAULT_BROWSER=" +
                     c.defaultBrowser.toStdString() + " BROWSER=" + c.browser.toStdString());
        PromptsScope scope;
        // Made before the variables are set, because its constructor clears them; its destructor
        // restores them before the next case.
        TestDesktop desktop;
        for (const QString& program : c.programs)
            desktop.addProgram(program);
        if (!c.defaultBrowser.isEmpty())
            qputenv("DEFAULT_BROWSER", c.defaultBrowser);
        if (!c.browser.isEmpty())
            qputenv("BROWSER", c.browser);
        test::QtWarnings warnings;
        OpenWithDefaultProgram(desktop.document());
        // Both requests write to the same collection and are told apart by the name of the Qt call
        // in the note.
        EXPECT_EQ(ReachedQt(warnings, "openDocument"), c.document) << warnings.text().toStdString();
        OpenURL(QStringLiteral("https://example.org/bulletin?id=1"));
        EXPECT_EQ(ReachedQt(warnings, "openUrl"), c.address) << warnings.text().toStdString();
    }
}

TEST(OpenDocuments, InsideASandboxTheDesktopPortalIsAsked)
{
    // The portal is reached through Qt's desktop services, with or without xdg-open.
    PromptsScope scope;
    TestDesktop desktop;
    // Set after TestDesktop has cleared it. The folder of programs stays empty, so the sandbox
    // variable alone leads the request to Qt.
    qputenv("SNAP", "/snap/casedesk/1");
    test::QtWarnings warnings;
    // Qt cannot open the document on this platform, and the scripted answer is no, so the result
    // is false even though the request was handed on.
    EXPECT_FALSE(OpenWithDefaultProgram(desktop.document()));
    EXPECT_TRUE(ReachedQt(warnings, "openDocument")) << warnings.text().toStdString();
}

// The real casedesk-localserver program: started on an ephemeral port with its keys from a
// settings file, talked to through the client's proxies, changed by its admin command while it
// runs, and stopped cleanly with SIGTERM.

#include "localserver/admin.h"
#include "services/contracts.h"
#include "services/qrakalibrary.h"
#include "services/updatelibrary.h"
#include "services/versionsupport.h"
#include "tests/localserver/serverfixture.h"
#include "tests/platform/rpc/loopback.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver::test;
using namespace Qt::StringLiterals;

namespace {

QString Program()
{
    return casedesk::test::binDir() + u"/casedesk-localserver"_s;
}

struct Finished {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program to its end and answers its exit code and what it wrote.
Finished RunAndRead(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(Program(), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs the program to its end and answers its exit code and standard output.
std::pair<int, QString> RunToEnd(const QStringList& arguments, const QProcessEnvironment& environment)
{
    const Finished finished = RunAndRead(arguments, environment);
    return {finished.code, finished.out};
}

}  // namespace

// Where no desktop session names a runtime folder (a root shell, ssh, a container), the server
// says only its own two lines, on a new database it seeds and while it draws a document.
TEST(LocalServerProgram, ServesOnAnEphemeralPortSaysOnlyItsOwnWordsAndStopsCleanly)
{
    ServiceContracts contracts;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The same settings file as the client's, with keys of its own.
    const QString config = dir.filePath(u"casedesk.ini"_s);
    WriteFile(config,
              "[Rpc]\n"
              "SendKey=000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f\n"
              "ReceiveKey=f0e0d0c0b0a090807060504030201000f1e1d1c1b1a191817161514131211101\n");
    QDir(dir.path()).mkdir(u"files"_s);
    WriteFile(dir.filePath(u"files/renewer"_s), NumberedBytes(150000));
    const QString database = dir.filePath(u"server.db"_s);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"CASEDESK_CONFIG"_s, config);
    environment.remove(u"QT_QPA_PLATFORM"_s);  // the program needs no display of its own
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"TMPDIR"_s, dir.path());

    QProcess server;
    server.setProcessEnvironment(environment);
    server.start(Program(), {u"serve"_s, u"--port"_s, u"0"_s, u"--db"_s, database, u"--files"_s,
                             dir.filePath(u"files"_s)});
    ASSERT_TRUE(server.waitForStarted(10000));

    static const QRegularExpression listening(u"listening on 127\\.0\\.0\\.1:(\\d+)"_s);
    QString output;
    QRegularExpressionMatch match;
    QElapsedTimer clock;
    clock.start();
    while (!(match = listening.match(output)).hasMatch() && clock.elapsed() < 30000 &&
           server.state() == QProcess::Running) {
        server.waitForReadyRead(1000);
        output += QString::fromUtf8(server.readAllStandardOutput());
    }
    ASSERT_TRUE(match.hasMatch()) << output.toStdString() << server.readAllStandardError().toStdString();
    const quint16 port = match.captured(1).toUShort();
    ASSERT_NE(port, 0);

    rpc::HttpChannel main;
    main.setTargetUrl(QUrl(u"http://127.0.0.1:%1/QRAKaSvrISAPI.dll/bin"_s.arg(port)));
    main.setEncryption(rpc::test::TestKeys());
    main.setProxyMode(rpc::HttpChannel::ProxyMode::None);
    rpc::BinMessage message;
    std::unique_ptr<TKaUserInfo> user;
    ASSERT_TRUE(
        rpc::RemoteService(message, main).As<IQRAKaService>()->LoginByCDC(u"6789"_s, u"王小明"_s, user));
    EXPECT_EQ(user->UserID(), u"A123456789"_s);
    const QByteArray pdf =
        CoCAMPrintService::Create(message, main)->PreViewCAM(u"{CA3E5EED-0000-4000-8000-000000000001}"_s);
    EXPECT_TRUE(PdfText(pdf).contains(u"審查案件申請書"_s));
    EXPECT_TRUE(PdfText(pdf).contains(u"工程名稱: 幸福大樓新建工程"_s));

    rpc::HttpChannel update;
    update.setTargetUrl(QUrl(u"http://127.0.0.1:%1/UpdateISAPI.dll/bin"_s.arg(port)));
    update.setProxyMode(rpc::HttpChannel::ProxyMode::None);
    EXPECT_EQ(CoUpdateService::Create(message, update)->UpdateSize(u"renewer"_s), 150000);

    // The authority's command works on the same file while the server runs.
    auto version = CoVersionSupportService::Create(message, main);
    EXPECT_EQ(version->SupportVersion(), 1.0);
    const auto [code, said] =
        RunToEnd({u"admin"_s, u"--db"_s, database, u"version"_s, u"4.5"_s}, environment);
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_EQ(version->SupportVersion(), 4.5);
    const auto [listCode, sessions] =
        RunToEnd({u"admin"_s, u"--db"_s, database, u"list-sessions"_s}, environment);
    EXPECT_EQ(listCode, 0);
    EXPECT_TRUE(sessions.contains(message.clientId().toString(QUuid::WithBraces).toUpper()))
        << sessions.toStdString();
    EXPECT_EQ(RunToEnd({u"admin"_s, u"--db"_s, database, u"reboot"_s}, environment).first, 2);
    EXPECT_EQ(RunToEnd({u"serve"_s, u"--db"_s, database}, environment).first, 2) << "no port given";

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    output += QString::fromUtf8(server.readAllStandardOutput());
    EXPECT_EQ(output.toStdString(),
              u"casedesk-localserver listening on 127.0.0.1:%1\ncasedesk-localserver stopped\n"_s.arg(port)
                  .toStdString());
    EXPECT_EQ(server.readAllStandardError().toStdString(), "");
}

// An admin command says only its own words, also where no desktop session names a runtime folder
// (cron, ssh, a container): on a new database, which it makes and seeds first, on the database
// it made, and when it refuses the command. The words are those the command says in-process.
TEST(LocalServerProgram, AnAdminCommandSaysOnlyItsOwnWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString database = dir.filePath(u"server.db"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(u"TMPDIR"_s, dir.path());

    TempDatabase expected;
    const std::unique_ptr<localserver::Database> db = expected.open();
    const QList<QStringList> commands = {
        {u"version"_s, u"2.5"_s},  // the database made and seeded first
        {u"version"_s, u"3.5"_s}, {u"list-sessions"_s}, {u"cam-show"_s, u"D-01"_s}, {u"reboot"_s},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        Finished said;
        try {
            said.out = RunAdmin(*db, command);
            said.code = 0;
        } catch (const localserver::AdminError& e) {
            said.code = 2;
            said.err = u"casedesk-localserver admin: "_s + e.message() + u'\n';
        }
        const Finished run = RunAndRead(QStringList{u"admin"_s, u"--db"_s, database} + command, environment);
        EXPECT_EQ(run.code, said.code);
        EXPECT_EQ(run.out.toStdString(), said.out.toStdString());
        EXPECT_EQ(run.err.toStdString(), said.err.toStdString());
    }
}

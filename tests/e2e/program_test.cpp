// The real casedesk program, started as a process: a second start hands over to the running one
// and ends, and a program under another name shows its message before any instance check.

#include "tests/platform/rpc/loopback.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the program from outside, in a temporary folder that holds its configuration, runtime
// folder and temp folder. SetUp prepares the environment, which a test may still change until
// startProgram hands it to a process. The tests then judge by what shows outside: lock files in
// the runtime folder, standard error, process state and exit code. TearDown ends what still runs
// before the members, and with them the folder, are destroyed.
class ClientProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("run")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tmp")));
        // A runtime folder must be its owner's alone (mode 0700), while mkpath leaves the mode to
        // the umask.
        QFile::setPermissions(runFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Every server unreachable: the program stops at the update step's message and waits.
        QFile config(dir.filePath(QStringLiteral("casedesk.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        const QUrl closed = casedesk::rpc::test::ClosedPortUrl();
        config.write("[Servers]\n");
        // Host0 to Host4 all name the same closed port.
        for (int i = 0; i < 5; ++i)
            config.write(QStringLiteral("Host%1=127.0.0.1:%2\n").arg(i).arg(closed.port()).toUtf8());
        // Closing flushes the buffered lines, so the program finds the whole configuration when it
        // starts.
        config.close();
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runFolder());
        environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("CASEDESK_CONFIG"), config.fileName());
    }

    void TearDown() override
    {
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString runFolder() const { return dir.filePath(QStringLiteral("run")); }
    bool guardTaken(const QString& folder) const
    {
        // Hidden lets a lock file whose name starts with a dot count too. A folder that does not
        // exist yet lists nothing and so counts as not taken, which lets a test poll before the
        // program has made it.
        return !QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden).isEmpty();
    }
    bool guardTaken() const { return guardTaken(runFolder()); }
    void startProgram(QProcess& process, const QString& program)
    {
        process.setProcessEnvironment(environment);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
};

}  // namespace

TEST_F(ClientProgram, ASecondStartHandsOverAndEnds)
{
    const QString program = casedesk::test::binDir() + QStringLiteral("/casedesk");
    startProgram(first, program);
    QElapsedTimer waited;
    waited.start();
    while (!guardTaken() && waited.elapsed() < 20000 && first.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(guardTaken()) << first.readAllStandardError().toStdString();

    // Started only once the first holds the guard; earlier, the second could take it and become
    // the running instance itself.
    startProgram(second, program);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ClientProgram, AnotherNameStopsBeforeTheInstanceCheck)
{
    const QString copy = dir.filePath(QStringLiteral("casedesk-copy"));
    ASSERT_TRUE(QFile::copy(casedesk::test::binDir() + QStringLiteral("/casedesk"), copy));
    startProgram(first, copy);
    // The name check's message is up and waits for the user; no instance guard was taken.
    const QByteArray message = QStringLiteral("請勿修改程式名稱").toUtf8();
    // waitForReadyRead watches the current read channel, which is standard output unless changed.
    first.setReadChannel(QProcess::StandardError);
    QByteArray said;
    // The message may arrive in pieces, even split within a character, so the bytes are gathered
    // before they are searched.
    while (!said.contains(message) && first.waitForReadyRead(20000))
        said += first.readAllStandardError();
    ASSERT_TRUE(said.contains(message)) << said.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(guardTaken());
}

TEST_F(ClientProgram, WithoutARuntimeFolderItMakesItsOwnQuietly)
{
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // With TMPDIR set to the test's tmp folder, user id 1000 gives tmp/casedesk-runtime-1000.
    const QString own =
        dir.filePath(QStringLiteral("tmp/casedesk-runtime-%1").arg(QString::number(::getuid())));
    startProgram(first, casedesk::test::binDir() + QStringLiteral("/casedesk"));
    QElapsedTimer waited;
    waited.start();
    while (!guardTaken(own) && waited.elapsed() < 20000 && first.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(guardTaken(own)) << first.readAllStandardError().toStdString();
    // Qt's permission flags are hexadecimal digits, group and others being the last two: mode 0700
    // leaves 0 here, 0750 would leave 0x0050.
    EXPECT_EQ(QFileInfo(own).permissions() & 0x0077, QFile::Permissions());
    const QByteArray noise = first.readAllStandardError();
    EXPECT_FALSE(noise.contains("XDG_RUNTIME_DIR")) << noise.toStdString();
}

// The real renewer program, copied into the client's folder and started as the client's update
// step starts it, against the local server's update service.

#include "tests/renewer/updateserver.h"
#include "tests/support/programfiles.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace casedesk::test;
using namespace Qt::StringLiterals;

namespace {

class RenewerProgram : public UpdateServerTest {
protected:
    RenewerProgram()
    {
        // The copy stands beside the client because renewer replaces a file in its own folder. It
        // also keeps the test away from the built program.
        const QString renewer = programDir.filePath(u"renewer"_s);
        EXPECT_TRUE(QFile::copy(binDir() + u"/renewer"_s, renewer));
        process.setProgram(renewer);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"CASEDESK_CONFIG"_s, settings.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(environment);
    }

    ~RenewerProgram() override
    {
        // This runs before the base class is torn down, so a renewer left over from a failed test
        // is gone before the server and the folder it uses.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Runs renewer to its end, serving its calls meanwhile; its exit code (-1: still running).
    int runToEnd(const QStringList& arguments)
    {
        process.setArguments(arguments);
        process.start();
        QElapsedTimer clock;
        clock.start();
        // The server answers from this process's event loop. Blocking in waitForFinished would
        // leave renewer waiting for a reply that can't come, until the time limit.
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return process.state() == QProcess::NotRunning ? process.exitCode() : -1;
    }

    QProcess process;
};

}  // namespace

TEST_F(RenewerProgram, ReplacesTheClientAndStartsIt)
{
    const QByteArray program = ReadTestFile(testBinDir() + u"/casedesk_args_recorder"_s);
    serve(program);

    EXPECT_EQ(runToEnd({endpoint(), u"casedesk"_s}), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(ReadTestFile(client()), program);
    // The served program leaves this file when it runs. It may appear after renewer has ended, so
    // it is waited for separately.
    const QString marker = client() + u".args"_s;
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(marker) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QFileInfo::exists(marker)) << "the new client was started";
    // The exact list also shows that no temporary or set-aside file is left behind.
    EXPECT_EQ(programFolderNames(), (QStringList{u"casedesk"_s, u"casedesk.args"_s, u"renewer"_s}));
}

TEST_F(RenewerProgram, EndsAtOnceWithTooFewArguments)
{
    serve(ProgramFileWithVersion("1.0.0.2"));
    EXPECT_EQ(runToEnd({endpoint()}), 0);
    EXPECT_EQ(ReadTestFile(client()), oldClient);
}

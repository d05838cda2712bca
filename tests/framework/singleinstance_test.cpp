#include "framework/gui/singleinstance.h"
#include "tests/support/testenv.h"

#include <QDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace casedesk;

namespace {

QString probePath()
{
    return test::testBinDir() + QStringLiteral("/casedesk_singleinstance_probe");
}

QString uniqueTitle(const char* tag)
{
    return QStringLiteral("Kavell-test-%1-%2")
        .arg(QString::fromLatin1(tag))
        .arg(QCoreApplication::applicationPid());
}

}  // namespace

TEST(SingleInstance, SecondStartHandsOverToTheFirstAndEnds)
{
    QTemporaryDir locks;
    SingleInstanceGuard first(uniqueTitle("handover"));
    first.setLockFolder(locks.path());
    int activations = 0;
    first.onActivationRequest = [&] { ++activations; };
    ASSERT_EQ(first.check(), SingleInstanceGuard::Outcome::FirstInstance);

    QProcess second;
    second.start(probePath(), {uniqueTitle("handover"), locks.path()});
    ASSERT_TRUE(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, EachRuntimeFolderIsAnInstanceOfItsOwn)
{
    // Two sessions (or two demos) of one user: each folder has its own lock and its own socket,
    // and a later start in the first folder reaches the first instance, not the second one.
    QTemporaryDir first;
    QTemporaryDir second;
    SingleInstanceGuard a(uniqueTitle("folders"));
    a.setLockFolder(first.path());
    SingleInstanceGuard b(uniqueTitle("folders"));
    b.setLockFolder(second.path());
    EXPECT_NE(a.socketName(), b.socketName());
    int activationsA = 0;
    int activationsB = 0;
    a.onActivationRequest = [&] { ++activationsA; };
    b.onActivationRequest = [&] { ++activationsB; };
    ASSERT_EQ(a.check(), SingleInstanceGuard::Outcome::FirstInstance);
    ASSERT_EQ(b.check(), SingleInstanceGuard::Outcome::FirstInstance);

    QProcess later;
    later.start(probePath(), {uniqueTitle("folders"), first.path()});
    ASSERT_TRUE(later.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 15000);
    EXPECT_EQ(later.exitCode(), 3);
    EXPECT_EQ(activationsA, 1);
    EXPECT_EQ(activationsB, 0);
}

TEST(SingleInstance, TheProgramStartSaysOnItsErrorStreamThatItHandedOver)
{
    QTemporaryDir runtime;
    QProcess running;
    running.start(probePath(), {uniqueTitle("routine"), runtime.path(), QStringLiteral("routine")});
    ASSERT_TRUE(running.waitForReadyRead(15000));
    ASSERT_EQ(running.readAllStandardOutput().trimmed(), QByteArray("first"));

    QProcess second;
    second.start(probePath(), {uniqueTitle("routine"), runtime.path(), QStringLiteral("routine")});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 3);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("本系統已在執行中"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QFileInfo(runtime.path()).canonicalFilePath())) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("已將執行中的視窗帶到前景"))) << said.toStdString();

    // Another runtime folder is another instance: it starts.
    QTemporaryDir otherRuntime;
    QProcess other;
    other.start(probePath(), {uniqueTitle("routine"), otherRuntime.path(), QStringLiteral("routine")});
    ASSERT_TRUE(other.waitForReadyRead(15000));
    EXPECT_EQ(other.readAllStandardOutput().trimmed(), QByteArray("first"));
    other.kill();
    other.waitForFinished(5000);
    running.kill();
    running.waitForFinished(5000);
}

TEST(SingleInstance, AKilledFirstInstanceDoesNotBlockTheNextStart)
{
    QTemporaryDir locks;
    QProcess victim;
    victim.start(probePath(), {uniqueTitle("stale"), locks.path()});
    ASSERT_TRUE(victim.waitForReadyRead(15000));
    ASSERT_EQ(victim.readAllStandardOutput().trimmed(), QByteArray("first"));
    victim.kill();  // SIGKILL: the lock file and the socket stay behind
    ASSERT_TRUE(victim.waitForFinished(5000));

    SingleInstanceGuard next(uniqueTitle("stale"));
    next.setLockFolder(locks.path());
    EXPECT_EQ(next.check(), SingleInstanceGuard::Outcome::FirstInstance);
}

TEST(SingleInstance, AProgramStartedByTheFirstInstanceDoesNotKeepTheLock)
{
    // The updater is started by the client that it replaces: once the client ends, the new
    // client must start as the first instance while the updater still runs.
    QTemporaryDir locks;
    auto first = std::make_unique<SingleInstanceGuard>(uniqueTitle("inherit"));
    first->setLockFolder(locks.path());
    ASSERT_EQ(first->check(), SingleInstanceGuard::Outcome::FirstInstance);
    QProcess started;
    started.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(started.waitForStarted());
    first.reset();

    SingleInstanceGuard next(uniqueTitle("inherit"));
    next.setLockFolder(locks.path());
    EXPECT_EQ(next.check(), SingleInstanceGuard::Outcome::FirstInstance);
    started.kill();
    started.waitForFinished(5000);
}

TEST(SingleInstance, AGuardThatCannotBeMadeIsAnErrorNotASilentEnd)
{
    SingleInstanceGuard guard(uniqueTitle("broken"));
    guard.setLockFolder(QStringLiteral("/nonexistent-casedesk-folder"));
    EXPECT_EQ(guard.check(), SingleInstanceGuard::Outcome::GuardFailed);
    EXPECT_FALSE(guard.error().isEmpty());
}

TEST(SingleInstance, ComingForwardRestoresTheMainWindowAndItsDialog)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Kavell"));
    main.show();
    main.showMinimized();
    QDialog dialog(&main);
    dialog.setModal(true);
    dialog.show();
    BringApplicationToFront();
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(main.isMaximized());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
}

TEST(SingleInstance, AMaximisedWindowComesBackMaximised)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Kavell"));
    main.showMaximized();
    main.setWindowState(main.windowState() | Qt::WindowMinimized);  // as the window manager leaves it
    ASSERT_TRUE(main.isMinimized());
    BringApplicationToFront();
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(main.isMaximized());
}

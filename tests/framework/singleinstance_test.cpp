#include "framework/gui/singleinstance.h"
#include "tests/support/testenv.h"

#include <QDialog>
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

// The runtime folder the program finds or makes for itself.

#include "framework/core/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace casedesk;

namespace {

// Puts XDG_RUNTIME_DIR back as it was when the test ends.
class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_was = qgetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_was);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    static unsigned modeOf(const QString& path)
    {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    }

    QTemporaryDir temp;
    QString own() const
    {
        return temp.path() + QStringLiteral("/casedesk-runtime-") + QString::number(::getuid());
    }

private:
    bool m_had = false;
    QByteArray m_was;
};

}  // namespace

TEST_F(RuntimeFolderTest, ASessionsPrivateFolderIsKept)
{
    const QString session = temp.filePath(QStringLiteral("session"));
    ASSERT_EQ(::mkdir(QFile::encodeName(session).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session));
    EXPECT_EQ(EnsureRuntimeFolder(temp.path()), session);
    EXPECT_FALSE(QFileInfo::exists(own()));
}

TEST_F(RuntimeFolderTest, WithoutOneAPrivateFolderIsMadeAndNamed)
{
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EnsureRuntimeFolder(temp.path()), own());
    EXPECT_EQ(modeOf(own()), 0700u);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), own());
    // The next start finds the same folder.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EnsureRuntimeFolder(temp.path()), own());
}

TEST_F(RuntimeFolderTest, AnOpenFolderIsNotTakenAsIs)
{
    // A session folder others may enter is passed over; the program's own is closed again.
    const QString open = temp.filePath(QStringLiteral("open"));
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0755), 0);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    ASSERT_EQ(::mkdir(QFile::encodeName(own()).constData(), 0777), 0);
    ::chmod(QFile::encodeName(own()).constData(), 0777);
    EXPECT_EQ(EnsureRuntimeFolder(temp.path()), own());
    EXPECT_EQ(modeOf(own()), 0700u);
    EXPECT_EQ(modeOf(open), 0755u);
}

TEST_F(RuntimeFolderTest, ALinkInItsPlaceIsRefused)
{
    qunsetenv("XDG_RUNTIME_DIR");
    const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, own()));
    EXPECT_TRUE(EnsureRuntimeFolder(temp.path()).isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

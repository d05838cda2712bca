#include "framework/core/filenames.h"
#include <QCoreApplication>
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/core/userprompts.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace casedesk;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct OpenerScope {
    explicit OpenerScope(bool result)
    {
        SetUrlOpener([result](const QUrl&) { return result; });
    }
    ~OpenerScope() { SetUrlOpener({}); }
};

}  // namespace

TEST(TempFiles, PrivateFolderAndSafeNames)
{
    const QString folder = TempFiles::instance().folder();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(TempFileName(QStringLiteral("a:b?.txt")), folder + QStringLiteral("/ab.txt"));
    EXPECT_THROW(TempFileName(QStringLiteral("..")), UnsafeFileNameError);
}

TEST(TempFiles, OpenedFilesAreListedAndUnopenableOnesDeleted)
{
    TempFiles::instance().viewerGraceMs = 0;
    const qsizetype before = TempFiles::instance().paths().size();
    {
        OpenerScope opener(true);
        EXPECT_TRUE(OpenBytesAsTempFile("first", QStringLiteral("same.txt")));
        QBuffer second;
        second.setData("second");
        ASSERT_TRUE(second.open(QIODevice::ReadOnly));
        EXPECT_TRUE(OpenStreamAsTempFile(second, QStringLiteral("same.txt")));  // replaces the first
        EXPECT_TRUE(OpenBlobAsTempFile("blob", QStringLiteral("blob.dat")));
    }
    const QString same = TempFileName(QStringLiteral("same.txt"));
    EXPECT_EQ(readFile(same), QByteArray("second"));
    ASSERT_EQ(TempFiles::instance().paths().size(), before + 3);
    EXPECT_EQ(TempFiles::instance().paths()[before], same);
    EXPECT_EQ(TempFiles::instance().paths()[before + 1], same);  // listed twice; deletion copes

    {
        OpenerScope opener(false);  // no program can open it; the prompts answer no
        EXPECT_FALSE(OpenBytesAsTempFile("x", QStringLiteral("orphan.xyz")));
    }
    EXPECT_FALSE(QFile::exists(TempFileName(QStringLiteral("orphan.xyz"))));
    EXPECT_EQ(TempFiles::instance().paths().size(), before + 3);

    EXPECT_THROW(OpenFileWithShell(TempFiles::instance().folder() + QStringLiteral("/missing")),
                 TempFileError);
}

TEST(TempFiles, WritingNeverFollowsALink)
{
    const QString outside = QDir::temp().filePath(
        QStringLiteral("casedesk-link-target-%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(outside);
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    const QString link = TempFileName(QStringLiteral("evil.txt"));
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(outside, link));
    OpenerScope opener(true);
    EXPECT_TRUE(OpenBytesAsTempFile("replaced", QStringLiteral("evil.txt")));
    EXPECT_EQ(readFile(outside), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(link), QByteArray("replaced"));
    QFile::remove(outside);
}

TEST(TempFiles, GoneAfterTheProcessEnds)
{
    QProcess probe;
    probe.start(test::testBinDir() + QStringLiteral("/casedesk_tempfiles_probe"), {});
    ASSERT_TRUE(probe.waitForFinished(20000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);  // the folder, then a file that was open while the probe ran
    EXPECT_FALSE(QFile::exists(lines[1]));
    EXPECT_FALSE(QFileInfo::exists(lines[0]));
}

// A file written in the user's own folder (an export, a saved attachment) is readable as any file
// the user makes there, whatever the writing's temporary file started with.
TEST(TempFiles, AFileWrittenHasTheUsersPermissions)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const mode_t old = ::umask(022);
    const QString path = folder.filePath(QStringLiteral("01-平面圖.jpg"));
    WriteFileReplacing(path, "picture");
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(readFile(path), QByteArray("picture"));
}

#include "framework/core/tempfiles.h"

#include "framework/core/filenames.h"
#include "framework/core/programfiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace casedesk {

TempFiles& TempFiles::instance()
{
    static TempFiles files;
    return files;
}

TempFiles::TempFiles()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/casedesk-XXXXXX")))
{
    if (!m_dir->isValid())
        throw TempFileError(QStringLiteral("無法建立暫存資料夾: %1").arg(m_dir->errorString()).toStdString());
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TempFiles::~TempFiles()
{
    deleteAll();
}

QString TempFiles::folder() const
{
    return m_dir->path();
}

void TempFiles::deleteAll()
{
    for (const QString& path : std::as_const(m_paths))
        QFile::remove(path);  // a file already gone is passed over
    m_paths.clear();
}

QString TempFileName(const QString& name)
{
    return TempFiles::instance().folder() + u'/' + SafeFileName(name);
}

void OpenFileWithShell(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw TempFileError("檔案不存在");
    if (OpenWithDefaultProgram(path))
        TempFiles::instance().add(path);
}

void WriteFileReplacing(const QString& path, const QByteArray& content)
{
    const QFileInfo info(path);
    const QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.write-XXXXXX"));
    QByteArray tmpl = pattern;
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw TempFileError(QStringLiteral("無法寫入檔案: %1").arg(path).toStdString());
    const char* data = content.constData();
    qsizetype left = content.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += n;
        left -= n;
    }
    // mkstemp makes the file for its owner alone; what is written here (an export, a saved
    // attachment) gets the permissions of any file the user makes. The private folder's own mode
    // keeps its files private.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ::fchmod(fd, 0666 & ~mask) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // rename() replaces a link of that name; it never writes through it.
    if (!ok || ::rename(tmpl.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(tmpl.constData());
        throw TempFileError(QStringLiteral("無法寫入檔案: %1").arg(path).toStdString());
    }
}

bool OpenBytesAsTempFile(const QByteArray& content, const QString& name)
{
    const QString path = TempFileName(name);
    WriteFileReplacing(path, content);
    if (OpenWithDefaultProgram(path)) {
        TempFiles::instance().add(path);
        return true;
    }
    QFile::remove(path);
    return false;
}

bool OpenStreamAsTempFile(QIODevice& stream, const QString& name)
{
    if (stream.isSequential() == false)
        stream.seek(0);
    return OpenBytesAsTempFile(stream.readAll(), name);
}

bool OpenBlobAsTempFile(const QByteArray& content, const QString& name)
{
    const bool opened = OpenBytesAsTempFile(content, name);
    if (opened && TempFiles::instance().viewerGraceMs > 0) {
        QEventLoop wait;
        QTimer::singleShot(TempFiles::instance().viewerGraceMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return opened;
}

}  // namespace casedesk

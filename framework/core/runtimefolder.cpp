#include "framework/core/runtimefolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace casedesk {

namespace {

// A real folder (not a link) of this user, closed to everyone else.
bool isPrivateFolder(const QString& path, bool fixMode)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) == 0700)
        return true;
    return fixMode && ::chmod(native.constData(), 0700) == 0;
}

}  // namespace

QString EnsureRuntimeFolder(const QString& tempFolder)
{
    const QString current = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!current.isEmpty() && isPrivateFolder(current, false))
        return current;

    const QString temp = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
    const QString own = temp + QStringLiteral("/casedesk-runtime-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);  // it may exist already
    if (!isPrivateFolder(own, true))
        return QString();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    return own;
}

}  // namespace casedesk

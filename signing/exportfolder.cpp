#include "signing/exportfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace casedesk::signing {

QString ExportFolderHint(const QString& path)
{
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isAbsolute() || !folder.isDir())
        return QStringLiteral("目錄不存在，請重新選擇");
    // Without QDir::Hidden and QDir::System the listing leaves out hidden files and special ones.
    QDirIterator entries(path, QDir::Files | QDir::NoDotAndDotDot);
    if (entries.hasNext())
        return QStringLiteral("目錄存在其他檔案，請重新選擇");
    return QString();
}

}  // namespace casedesk::signing

/*
 * Answers the update service's questions about single files: their size, their content in chunks
 * or as a whole, and whether a client needs them. Every request goes through existingFile(), which
 * checks the name before it builds a path. No download state is kept between calls: the client
 * passes back the position that chunk() returned until it comes back as 0.
 */
#include "localserver/updatefolder.h"

#include "framework/core/filenames.h"
#include "framework/core/programfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace casedesk::localserver {

// The refused name comes from the request, so no more than 200 characters of it are echoed.
InvalidFileNameError::InvalidFileNameError(const QString& fileName)
    : rpc::RemoteException(QLatin1String(kClassName),
                           QStringLiteral("檔案名稱不可含路徑: %1").arg(fileName.left(200)))
{
}

QString UpdateFolder::existingFile(const QString& fileName) const
{
    // The name is checked before the folder, so a name with a path raises the error even when no
    // folder is set.
    if (!IsBareFileName(fileName))
        throw InvalidFileNameError(fileName);
    if (m_folder.isEmpty())
        return {};
    const QString path = QDir(m_folder).filePath(fileName);
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // Sizes and positions travel as qint32, so a file above 2147483647 bytes is refused for every
    // kind of request. The narrowing casts in size() and chunk() rely on this.
    if (info.size() > std::numeric_limits<qint32>::max())
        throw rpc::RemoteException(QStringLiteral("EFileTooLarge"),
                                   QStringLiteral("檔案過大, 無法傳送: %1").arg(fileName));
    return path;
}

qint32 UpdateFolder::size(const QString& fileName) const
{
    const QString path = existingFile(fileName);
    // An empty file also gives 0, so this result does not tell it from a missing one.
    return path.isEmpty() ? 0 : static_cast<qint32>(QFileInfo(path).size());
}

QByteArray UpdateFolder::chunk(const QString& fileName, qint32& startPos, qint32 count) const
{
    if (startPos < 0)
        throw rpc::RemoteException(QStringLiteral("EInvalidPosition"),
                                   QStringLiteral("下載位置不可為負數: %1").arg(startPos));
    if (count <= 0)
        throw rpc::RemoteException(QStringLiteral("EInvalidPosition"),
                                   QStringLiteral("下載長度必須大於 0: %1").arg(count));
    const QString path = existingFile(fileName);
    QFile file(path);
    // A file that cannot be opened is answered like an unknown one: no bytes and position 0, which
    // ends the client's loop.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || startPos >= file.size()) {
        startPos = 0;
        return {};
    }
    if (!file.seek(startPos))
        throw rpc::RemoteException(QStringLiteral("EReadError"),
                                   QStringLiteral("無法讀取檔案: %1").arg(fileName));
    const QByteArray bytes = file.read(std::min(count, kMaxChunk));
    // The position lies before the end of the file, so an empty read can only mean a failure;
    // returned as it is, it would look like the end of the download.
    if (bytes.isEmpty())
        throw rpc::RemoteException(QStringLiteral("EReadError"),
                                   QStringLiteral("無法讀取檔案: %1").arg(fileName));
    // The sum is made in 64 bits so that it cannot overflow. For a file of 20971520 bytes and an
    // equal count, the first call returns 16777216 bytes and that position; the second returns the
    // remaining 4194304 and sets startPos to 0.
    const qint64 next = qint64(startPos) + bytes.size();
    startPos = next >= file.size() ? 0 : static_cast<qint32>(next);
    return bytes;
}

QByteArray UpdateFolder::whole(const QString& fileName) const
{
    const QString path = existingFile(fileName);
    if (path.isEmpty())
        return {};
    QFile file(path);
    // Unlike chunk(), a file that exists but cannot be opened raises an error here, so an empty
    // result means a missing or empty file.
    if (!file.open(QIODevice::ReadOnly))
        throw rpc::RemoteException(QStringLiteral("EReadError"),
                                   QStringLiteral("無法讀取檔案: %1").arg(fileName));
    return file.readAll();
}

bool UpdateFolder::needsUpdate(const QString& fileName, const QString& clientVersion) const
{
    const QString path = existingFile(fileName);
    if (path.isEmpty())
        return false;
    const QString client = clientVersion.trimmed();
    // This comes before the server's version is read, so a client without a version is offered
    // even a file that carries none.
    if (client.isEmpty())
        return true;
    const QString server = GetFileVersionText(path);
    if (server.isEmpty())
        return false;
    try {
        return IsNewerVersion(server, client);
    } catch (const VersionError&) {
        // VersionError is turned into a RemoteException so that the client receives a named error,
        // with at most 100 characters of its version text.
        throw rpc::RemoteException(QStringLiteral("EInvalidVersion"),
                                   QStringLiteral("版本格式錯誤: %1").arg(clientVersion.left(100)));
    }
}

}  // namespace casedesk::localserver

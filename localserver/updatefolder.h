#pragma once
// The program files the update service hands out: one folder, files named by their bare name
// only (IsBareFileName). Any other name is refused before anything touches the file system, so
// no request reaches a file outside the folder.

#include "platform/rpc/errors.h"

#include <QByteArray>
#include <QString>

namespace casedesk::localserver {

// Raised for a refused file name; travels to the client under this class name.
class InvalidFileNameError : public rpc::RemoteException {
public:
    static constexpr const char* kClassName = "EInvalidFileName";
    explicit InvalidFileNameError(const QString& fileName);
};

class UpdateFolder {
public:
    // The largest chunk handed out at once, whatever Count asks for.
    static constexpr qint32 kMaxChunk = 16 * 1024 * 1024;

    // An empty folder path serves no files at all.
    explicit UpdateFolder(const QString& folder) : m_folder(folder) {}

    QString folder() const { return m_folder; }

    // The file's size in bytes; 0 when the folder has no such file.
    qint32 size(const QString& fileName) const;
    // Up to count bytes from startPos on. startPos comes back as the position of the next
    // chunk, or 0 when this chunk reaches the end (or the file is unknown, or startPos is past
    // its end: then no bytes come back).
    QByteArray chunk(const QString& fileName, qint32& startPos, qint32 count) const;
    // The whole file; empty when the folder has no such file.
    QByteArray whole(const QString& fileName) const;
    // True when the client should fetch the file: the folder has it and its embedded version
    // is newer than clientVersion, or the client has no version of it ("" = no file or no
    // version). A file of the folder without a version note is never offered over one the
    // client has.
    bool needsUpdate(const QString& fileName, const QString& clientVersion) const;

private:
    // The file's path in the folder; empty when the folder has no such regular file.
    // Raises InvalidFileNameError for a name that is not bare.
    QString existingFile(const QString& fileName) const;

    QString m_folder;
};

}  // namespace casedesk::localserver

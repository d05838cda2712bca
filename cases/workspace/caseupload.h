#pragma once
// The rules for files picked as attachments of a case, apart from the upload window: forbidden
// kinds, the size limit, images shrunk to 2048 pixels and bitmaps stored as JPEG, and names cut
// to the list's 60 CP950 bytes and stored with their extension within 60 bytes too.
// TCaseUploadFiles is the dialog's list (cdFiles): one row per picked file with its name, kind,
// extension and content. The same checks guard the server's intake of attachment content
// (CheckUploadContent).

#include "platform/data/memdataset.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace casedesk {

// A file the rules refuse; the text is the message shown to the user.
class CaseUploadError : public std::runtime_error {
public:
    explicit CaseUploadError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

namespace caseupload {

inline constexpr int kMaxFileSizeM = 8;     // FMaxFileSize
inline constexpr int kMaxImageSide = 2048;  // cbMaxWidth
inline constexpr int kFileNameBytes = 60;   // FILENAME
inline constexpr int kKindNameBytes = 14;   // KINDNAME
inline constexpr int kFileExtBytes = 4;     // FILE_EXT
inline constexpr qint64 kBytesPerMegabyte = 1048576;

// Forbidden extensions, lower case without the dot.
const QStringList& ExcludeExt();
// The extension as listed: lower case, "jpeg" as "jpg", "tiff" as "tif".
QString ListedExtension(const QString& extension);
// Throws CaseUploadError "系統禁止上傳:" + extension for a forbidden (listed) extension.
void CheckExtension(const QString& listedExtension);
// True when content of that many bytes may be uploaded under a limit of `megabytes` MiB.
bool IsWithinLimit(qint64 bytes, int megabytes = kMaxFileSizeM);
// "檔案:" + path + "大於上傳限制" + limit + "M,取消上傳".
QString TooLargeMessage(const QString& path, int megabytes = kMaxFileSizeM);
// The size an image of `size` is shrunk to: the longer side (the width for a square) brought
// down to `limit`, the other in proportion (integer division); unchanged when within it.
QSize ShrunkSize(QSize size, int limit = kMaxImageSide);
// The name without the nine characters a file name may not hold (\ / : * " < > | ?) and
// without characters CP950 cannot write, cut to kFileNameBytes without splitting a character.
QString ListedName(const QString& name);
// The name an attachment is stored under: ListedName(name) + "." + extension, fitted into
// kFileNameBytes with its extension kept (FitFileName).
QString StoredFileName(const QString& name, const QString& extension);

// What one picked file becomes in the list.
struct PreparedFile {
    QString FileName;  // ListedName of the base name
    QString FileExt;   // ListedExtension, "jpg" for a bitmap
    QByteArray Content;
};
// Reads and converts one picked file: refuses a name with a character no file name may hold
// and a forbidden extension, judged without trailing dots and blanks (CaseUploadError); images
// are shrunk (when `shrink`) and re-encoded, bitmaps become JPEG; an image that cannot be
// decoded is kept as read. Throws UploadFileError for a file that cannot be read. The size
// limit is the caller's check (IsWithinLimit), on the content returned.
PreparedFile PrepareFile(const QString& path, bool shrink);

// The checks of a name to store, by the dialogs and by the server that receives it: no
// character a file name may not hold, and no forbidden extension once trailing dots and blanks
// are dropped (UploadNameRefusal); and of a content: within the limit. Throw CaseUploadError.
void CheckStoredName(const QString& storedName);
void CheckContentSize(qint64 bytes, int megabytes = kMaxFileSizeM);

}  // namespace caseupload

// The list of an upload dialog (cdFiles): FILENAME, KINDNAME (when withKind), FILE_EXT, BLOBFILE.
class TCaseUploadFiles {
public:
    explicit TCaseUploadFiles(bool withKind);

    data::TMemDataSet& cdFiles() { return m_files; }
    data::Field* fFileName = nullptr;
    data::Field* fKindName = nullptr;  // null without a kind column
    data::Field* FFile_Ext = nullptr;
    data::Field* fBlobFile = nullptr;

    bool shrinkImages = true;  // cbMaxWidth
    int maxFileSizeM = caseupload::kMaxFileSizeM;

    // Adds the picked files in order. A forbidden extension throws CaseUploadError, ending the
    // pick (files added before it stay). A file over the limit is not kept: its message is
    // appended to `refusals` and the next file is handled. Returns the number of rows added.
    int AddFiles(const QStringList& paths, QStringList& refusals);
    // The current row's name to store: its FILENAME cleaned again (the user may have typed
    // forbidden characters), ".", FILE_EXT.
    QString GetFileName() const;
    // The first row whose name to store is refused (CheckStoredName: the user may have edited
    // it into one), made current, with the refusal; empty when every row's name may be stored.
    QString FindRowWithRefusedName();
    // The first row without a kind, made current; false when every row has one.
    bool FindRowWithoutKind();

private:
    data::TMemDataSet m_files;
};

}  // namespace casedesk

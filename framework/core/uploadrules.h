#pragma once
// The rules of the upload dialog, apart from its window: which picked files enter the list,
// and what content is stored for each of them (ProcessFile). The dialog shows `files()` in its
// list box lbFiles and enables its buttons by canDelete() and canConfirm().

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace casedesk {

// A file that cannot be read, or a picture that cannot be decoded; the text names the file.
class UploadFileError : public std::runtime_error {
public:
    explicit UploadFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The whole content of a picked file (at most UploadFileRules::kMaxFileBytes). Throws
// UploadFileError for a file that is missing, too large to hold or cannot be read.
QByteArray ReadUploadFile(const QString& path);

// Attachment names, judged alike by the upload dialogs and by the server that stores them.
// A name may hold no character that no file name may hold: control and format characters and
// \ / : * ? " < > |. Its extension is judged after trailing dots and blanks are dropped, as
// Windows drops them when the attachment is opened there.
//
// The characters of the name that no file name may hold, each shown ("U+200B" for one that
// cannot be seen); empty when there are none.
QString ForbiddenNameCharacters(const QString& name);
// The name without its trailing dots and blanks.
QString NameWithoutTrailingDots(const QString& name);
// The extension judged: after the last "." of the name without its trailing dots and blanks,
// lower case; empty when that has no ".".
QString JudgedExtension(const QString& name);
// Why the name cannot be stored, in the system's words; empty when it can. excluded: forbidden
// extensions, lower case, with or without the leading dot. Forbidden characters:
// "系統禁止上傳:檔名含有不能使用的字元 " + the characters; a forbidden extension:
// "系統禁止上傳:" + the extension.
QString UploadNameRefusal(const QString& name, const QStringList& excluded);

class UploadFileRules {
public:
    static constexpr qint64 kBytesPerMegabyte = 1048576;
    // Pictures larger than this are reduced while the auto-size box is ticked.
    static constexpr qint64 kAutoSizeBytes = 1048576;
    // The most the client reads of one file, whatever the settings: content is held in memory
    // and stored in one field.
    static constexpr qint64 kMaxFileBytes = qint64(1024) * 1048576;

    UploadFileRules();

    // The extensions that cannot be picked unless a caller changes them.
    static const QStringList& DefaultExcludeExt();

    // Extensions, lower case with the dot, that cannot be picked (compared ignoring case).
    QStringList& ExcludeExt() { return m_excludeExt; }
    const QStringList& ExcludeExt() const { return m_excludeExt; }
    // Size limit in megabytes (1 MB = 1048576 bytes); 8 at start.
    int AllowMaxSizeM() const { return m_allowMaxSizeM; }
    void setAllowMaxSizeM(int megabytes) { m_allowMaxSizeM = megabytes; }
    // True: no size limit.
    bool AllowAnySize() const { return m_allowAnySize; }
    void setAllowAnySize(bool any) { m_allowAnySize = any; }
    // True: ExcludeExt is not applied.
    bool AllowAnyFile() const { return m_allowAnyFile; }
    void setAllowAnyFile(bool any) { m_allowAnyFile = any; }
    // The check box cbAutoSize "圖片檔案大於1024K自動降低解析度"; ticked at start.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool ticked) { m_autoSize = ticked; }

    // The chosen files: full paths, sorted, no duplicates.
    const QStringList& files() const { return m_files; }
    // False for a file whose name holds a character no file name may hold, or whose judged
    // extension is excluded (unless AllowAnyFile).
    bool isPickable(const QString& path) const;
    // "新增": adds each picked file unless it is listed already or not pickable: an excluded
    // extension is dropped quietly, a name with forbidden characters with its message shown.
    void addFiles(const QStringList& picked);
    // "刪除": removes the given (selected) entries.
    void removeFiles(const QStringList& selected);
    bool canDelete(int selectedCount) const { return selectedCount > 0; }
    bool canConfirm() const { return !m_files.isEmpty(); }

    // The content to store for the file cFile. Bitmaps become JPEG (full colour) or TIFF (black
    // and white, grey, palette); with autoSize, pictures over 1 MiB are halved until their
    // encoding is at most 1 MiB; cFile then carries the stored format's extension. Empty when
    // the content is over the size limit: the message "檔案:...大於上傳限制(...MB),取消上傳" has
    // been shown and the caller skips the file.
    // Throws UploadFileError for a file that cannot be read or a picture that cannot be decoded.
    QByteArray ProcessFile(QString& cFile) const;

private:
    QStringList m_excludeExt;
    int m_allowMaxSizeM = 8;
    bool m_allowAnySize = false;
    bool m_allowAnyFile = false;
    bool m_autoSize = true;
    QStringList m_files;
};

}  // namespace casedesk

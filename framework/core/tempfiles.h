#pragma once
// Temporary files through which attachments and client-built documents are shown: written into
// a private folder of this run (mode 0700), handed to their default program, and deleted when
// the client ends (a file no program could open is deleted at once).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

class QIODevice;

namespace casedesk {

class TempFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TempFiles {
public:
    // The one list of the process, made on first use.
    static TempFiles& instance();

    TempFiles();
    ~TempFiles();  // deletes every listed file, in the order added, then the private folder
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    QString folder() const;
    const QStringList& paths() const { return m_paths; }
    void add(const QString& path) { m_paths.append(path); }

    // Deletes the listed files now (what a client does at its end).
    void deleteAll();

    // Milliseconds OpenBlobAsTempFile waits after opening, so the viewer can read the file.
    int viewerGraceMs = 1000;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_paths;
};

// The private folder, "/" and SafeFileName(name).
QString TempFileName(const QString& name);

// Opens an existing file with its default program and lists it for deletion at the end.
// Throws TempFileError "檔案不存在" when the file does not exist.
void OpenFileWithShell(const QString& path);

// Writes the bytes to TempFileName(name) (replacing a file of that name, never following a
// link), opens it; listed on success, deleted at once otherwise.
bool OpenStreamAsTempFile(QIODevice& stream, const QString& name);
bool OpenBytesAsTempFile(const QByteArray& content, const QString& name);
// The same for a stored field's content; waits the viewer grace time after a success.
bool OpenBlobAsTempFile(const QByteArray& content, const QString& name);

// Writes a file inside a folder without following a link of that name: the content goes to a
// new file in the folder, which is then renamed over the name.
void WriteFileReplacing(const QString& path, const QByteArray& content);

}  // namespace casedesk

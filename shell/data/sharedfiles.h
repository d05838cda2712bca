#pragma once
// The shared files' rules without their window: the list (pCMAtts) with one file's content
// (pCMFiles) linked to its current row, viewing a file through a private temporary file, the
// kinds in use, adding files (a list row, then its content, each applied at once) and finishing
// an edit of a row. Only the server decides who may change the files; the window shows the
// buttons for changing them in maintenance mode only.

#include "shell/data/pubrmcds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace casedesk::pubrm {

// The stored file name of a picked file: the name without folder, cut to the field's 60 bytes
// with its extension kept, so the file still opens with its program.
QString SharedFileName(const QString& path);

class TSharedFiles {
public:
    // Links the content to the list's current row (both datasets are the caller's).
    TSharedFiles(TCMAttsCDS& atts, TCMFilesCDS& files);

    TCMAttsCDS& Atts() const { return m_atts; }
    TCMFilesCDS& Files() const { return m_files; }

    // "查詢": the whole list as the server returns it.
    void Query();
    // "查看": the current file's content written to a private temporary file of its name and
    // opened with its default program. The content is read only for this.
    void View();
    // The kinds of the listed files, each once, in the order met; the current row stays.
    QStringList KindsInUse();

    // "新增": for each picked file in order, its stored content (process may change the file's
    // name with its format, show why it refuses a file by answering empty, or throw); a file
    // without content is skipped. Each file is a list row applied at once, then its content
    // applied at once. Stops at the first file the server refuses (the reconcile handling has
    // shown why) and reads the list again, so the list shows what the server holds. Answers how
    // many files were added.
    using ProcessFile = std::function<QByteArray(QString& file)>;
    int Add(const QStringList& picked, const ProcessFile& process);

    // "修改" closed: confirmed with something to save applies the edit; anything else cancels
    // it. False when the server refused the edit.
    bool FinishEdit(bool confirmed);

private:
    bool AddOne(const QString& fileName, const QByteArray& content);

    TCMAttsCDS& m_atts;
    TCMFilesCDS& m_files;
};

}  // namespace casedesk::pubrm

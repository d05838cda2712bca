#pragma once
// The saved-pages export file: the in-memory table's binary file (platform/data/binarytable.h)
// of a table with the fields SYS (integer: the book's number, PageBook), CODEID (integer: the
// page kind code), PAGENAME (string of 60 CP950 bytes) and DATA (memo: the page-data text), one
// row per saved page.
//
// Reading checks the whole file before it answers: the table's checksum and layout, the four
// fields and nothing else, and every row's values. A file that fails any check is refused with
// ESavedPagesFile, and nothing of it is handed back.

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

namespace casedesk::pages {

// One saved page as the file holds it.
struct SavedPageRow {
    int sys = 0;  // 1 plan review, 2 site inspection, 3 inspection report; others are not ours
    int code = 0;
    QString name;
    QString data;

    friend bool operator==(const SavedPageRow&, const SavedPageRow&) = default;
};

inline constexpr int kSavedPageNameBytes = 60;

// "自訂頁面 (*.exp)", the file choosers' filter; "exp" the extension.
QString SavedPagesFileFilter();
inline constexpr const char* kSavedPagesFileExtension = "exp";
// The name the choosers propose: the user's name followed by "自訂頁面" and ".exp".
QString SavedPagesFileName(const QString& userName);

// A file that is not a saved-pages export, or not a sound one, or that cannot be read or
// written; the message says why. A reason of the dataset engine (a damaged table file, a file it
// cannot write) is its own text, which the application-wide rewrite shows in the user's words.
class ESavedPagesFile : public std::runtime_error {
public:
    explicit ESavedPagesFile(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

QByteArray EncodeSavedPages(const std::vector<SavedPageRow>& rows);
std::vector<SavedPageRow> DecodeSavedPages(const QByteArray& bytes);

// The file is written whole or not at all (a temporary name renamed into place).
void WriteSavedPagesFile(const QString& path, const std::vector<SavedPageRow>& rows);
std::vector<SavedPageRow> ReadSavedPagesFile(const QString& path);

}  // namespace casedesk::pages

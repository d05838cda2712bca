#pragma once
// The page-data text of a form page: one line per element that has a value, the element number
// in decimal, "=" and the value. It is what the page records store; the element numbers are its
// keys.
//
// Reading keeps every line as it came (lines for numbers the page does not have, blank lines and
// lines without "=" are never read and are written back); of duplicate lines for one number the
// first is read and is the one a later change replaces.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace casedesk::ebook {

class EBookPageData {
public:
    EBookPageData() = default;
    explicit EBookPageData(QStringView text) { SetText(text); }

    // Replaces every line with those of text, split at CR LF, LF or CR (a final line break
    // adds no empty line).
    void SetText(QStringView text);

    // The value of element n: the text after the first "=" of the first line whose text before
    // its first "=" is n in decimal; empty when there is none.
    QString GetElementValue(int n) const;
    // Trims the value (codes 0 to 32 only) and makes each line break inside it (CR LF, LF or CR)
    // a blank, so a value never breaks the text into further lines; a non-empty result replaces
    // the first line for n or is appended, an empty one deletes the first line for n.
    void SetElementValue(int n, QStringView value);

    // The lines sorted by element number read as text (1, 10, 100, 11, 2), each followed by
    // CR LF; empty when there are no lines. The stored order becomes the sorted one.
    QString SortedData();

    const QStringList& Lines() const { return m_lines; }
    qsizetype Count() const { return m_lines.size(); }

private:
    qsizetype indexOf(int n) const;

    QStringList m_lines;
};

// Splits a text into lines as the page-data text and memos do: at CR LF, LF or CR; a line break
// at the very end adds no empty line; an empty text has no lines.
QStringList SplitTextLines(QStringView text);

// The sort order of page-data lines: by the text before the first "=" compared character by
// character case-insensitively, a key that begins a longer one first ("1" < "10" < "100" < "11"
// < "2"), then by the rest of the line the same way, then ordinally. A total, locale-free order.
bool PageDataLineLess(const QString& a, const QString& b);

// A memo's lines as stored (comma text) and back. A line ends at each line break (CR LF, LF or
// CR, as in the memo editor and the page-data text, so no line break reaches the stored value);
// one at the very end adds no line, so a memo of one empty line is "\n".
QString MemoTextToValue(QStringView plainText);
QString MemoValueToText(QStringView value);

}  // namespace casedesk::ebook

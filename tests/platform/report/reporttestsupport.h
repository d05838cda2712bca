#pragma once
// What the report tests share: the Kai font substitution, poppler's command-line tools on a PDF,
// and golden-file comparison.

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <ostream>

namespace casedesk::report {
class PreparedReport;
}

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace casedesk::test {

// Maps "標楷體" to the installed "AR PL UKai TW", as the program does at start.
void installReportFonts();

// Runs a tool and returns its standard output; fails the test when it cannot run or fails.
QString runTool(const QString& program, const QStringList& arguments);

// pdftotext of the pages [first, last] (all when 0), in layout mode.
QString pdfText(const QString& path, int first = 0, int last = 0);
// pdftotext of a PDF's bytes, in layout mode.
QString pdfTextOf(const QByteArray& pdf);
QString pdfFonts(const QString& path);
QString pdfInfo(const QString& path);
int pdfPageCount(const QString& path);
// The size of page n (1-based) in points.
QSizeF pdfPageSize(const QString& path, int page);
// Whether a page size is w x h mm, to a point.
bool isPageSizeMm(const QSizeF& points, double width, double height);

struct PdfWord {
    double xMin, yMin, xMax, yMax;  // points
    QString text;
};
// The words pdftotext finds on page n with their boxes.
QList<PdfWord> pdfWords(const QString& path, int page);

// The texts of the boxes of a prepared report whose lines run past the box's bottom (a box the
// report split over two pages counts on each page only for the lines it shows there).
QStringList boxesCutShort(const report::PreparedReport& prepared);

// Compares text with tests/platform/report/golden/<name>; with CASEDESK_UPDATE_GOLDEN set the
// file is rewritten instead. The actual text is also written next to the test binary.
void expectGolden(const QString& name, const QString& actual);

inline double mmToPt(double mm)
{
    return mm * 72.0 / 25.4;
}

}  // namespace casedesk::test

// The engine's outputs: PDF files checked with poppler's tools, printing through QPrinter, and
// the preview window.

#include "platform/report/datasource.h"
#include "platform/report/prepared.h"
#include "platform/report/previewwindow.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportoutput.h"
#include "tests/platform/report/reporttestsupport.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk::report;
using namespace casedesk::test;

namespace {

// Puts the text in the top left corner of the printable area. The report passed in must have a
// style named kai by the time it is prepared.
void addPage(Report& report, const PageSetup& setup, const QString& text)
{
    auto page = std::make_unique<ReportPage>();
    page->setup = setup;
    ReportPage* raw = report.addPage(std::move(page));
    TextBox* box = raw->addBand(BandKind::ReportTitle, 10)->addBox();
    box->text = text;
    box->width = 80;
    box->height = 10;
    box->wordWrap = true;
    box->styleName = QStringLiteral("kai");
}

// Four design pages of different papers, one text each.
std::shared_ptr<const PreparedReport> paperReport()
{
    // The report is local and gone when the function returns, so the prepared layout must stand on
    // its own. It is shared because the preview window takes it that way.
    Report report;
    report.name = QStringLiteral("紙張");
    ReportStyle kai;
    kai.name = QStringLiteral("kai");
    kai.pointSize = 14;
    kai.frame = true;
    report.addStyle(kai);
    // The top margin of 17 differs from the left one of 10, so mixing them up would show in the
    // word positions checked below.
    addPage(report, PageSetup::standard(kPaperA4, PaperOrientation::Portrait, QMarginsF(10, 17, 10, 10)),
            QStringLiteral("直式A4頁"));
    addPage(report, PageSetup::standard(kPaperA3, PaperOrientation::Portrait, QMarginsF(10, 10, 7, 10)),
            QStringLiteral("A3頁面"));
    addPage(report, PageSetup::standard(kPaperA4, PaperOrientation::Landscape, QMarginsF(14, 10, 13, 10)),
            QStringLiteral("橫式A4頁"));
    // Marked as landscape but taller than wide: a custom page keeps its 100 by 150 all the same.
    addPage(report, PageSetup::custom(100, 150, PaperOrientation::Landscape, QMarginsF()),
            QStringLiteral("自訂大小"));
    return std::make_shared<const PreparedReport>(report.prepare());
}

}  // namespace

TEST(PdfExport, PaperSizesTextAndEmbeddedKaiFont)
{
    // The folder and all files in it are removed when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("papers.pdf"));
    exportPdf(*paperReport(), path);

    EXPECT_EQ(pdfPageCount(path), 4);
    // Each page keeps its own paper within one file, landscape included, where A4 becomes 297 by
    // 210.
    EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 1), 210, 297));
    EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 2), 297, 420));
    EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 3), 297, 210));
    EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 4), 100, 150));

    const QString text = pdfText(path);
    for (const char* expected : {"直式A4頁", "A3頁面", "橫式A4頁", "自訂大小"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // The Kai font is embedded as a font: the text stays text, not painted shapes.
    const QString fonts = pdfFonts(path);
    // pdffonts prints a line of column names and a line of dashes first, so both are skipped. The
    // one line left means that all four pages share a single font.
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 1) << fonts.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("UKai"))) << fonts.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("CID TrueType"))) << fonts.toStdString();
    // The column after the encoding says whether the font is embedded, so the yes must come right
    // after Identity-H.
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes"))))
        << fonts.toStdString();

    // The text box sits at the corner of the printable area.
    const QList<PdfWord> words = pdfWords(path, 1);
    ASSERT_FALSE(words.isEmpty());
    // The left margin of 10 mm is about 28.3 pt; the 2 pt of tolerance cover the small gap between
    // box edge and text.
    EXPECT_NEAR(words[0].xMin, mmToPt(10), 2.0);
    EXPECT_GT(words[0].yMin, mmToPt(17) - 1);
    // The box is 10 mm high and starts at the top margin of 17, so the word has to end by 27 mm.
    EXPECT_LT(words[0].yMax, mmToPt(27) + 1);
}

TEST(PdfExport, FailureLeavesNoFileAndSaysWhy)
{
    QTemporaryDir dir;
    // The folder does not exist and is not created, so the file can't be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing-folder/out.pdf"));
    try {
        exportPdf(*paperReport(), path);
        FAIL() << "no error";
    } catch (const ReportError& error) {
        // The message has to name the path, so the user can see which file failed.
        EXPECT_TRUE(error.message().contains(path));
    }
    EXPECT_FALSE(QFile::exists(path));

    // An existing file is replaced whole.
    const QString existing = dir.filePath(QStringLiteral("old.pdf"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    // Closed before the export, so the old bytes are on disk and no open handle gets in the way of
    // replacing the file.
    old.close();
    exportPdf(*paperReport(), existing);
    // Four readable pages show that a new document took the place of the old bytes.
    EXPECT_EQ(pdfPageCount(existing), 4);
}

TEST(Printing, PrintsThePageRangeOnEachPagesPaper)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    // Counts from 1 and includes both ends, so this picks the A3 page and the landscape A4 page.
    printer.setFromTo(2, 3);
    printReport(*paperReport(), printer);
    EXPECT_EQ(pdfPageCount(path), 2);
    // Pages are numbered afresh in the output: its first page is the report's second, and the
    // paper changes with the page.
    EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 1), 297, 420));
    EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 2), 297, 210));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("A3頁面")));
    // The text of the first page must be missing, which shows that the range was applied and not
    // just the page count cut.
    EXPECT_FALSE(text.contains(QStringLiteral("直式A4頁")));
}

TEST(Preview, OpensMaximisedAtPageWidthNavigatesAndPrints)
{
    PreviewOptions options;
    PreviewWindow preview(paperReport(), options);
    preview.show();
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(preview.pageCount(), 4);
    EXPECT_EQ(preview.currentPage(), 0);

    // Zoomed so the page's width fills the view.
    auto* scroll = preview.findChild<QScrollArea*>(QStringLiteral("PreviewScroll"));
    ASSERT_TRUE(scroll);
    // The zoom is in pixels per millimetre, so times the 210 mm of A4 it gives the page's width on
    // screen.
    const double pageWidthPixels = preview.zoom() * 210.0;
    // The page may fall short of the view by less than a scroll bar and 40 pixels, but must not be
    // wider than the view.
    EXPECT_GT(pageWidthPixels,
              scroll->viewport()->width() - scroll->verticalScrollBar()->sizeHint().width() - 40);
    EXPECT_LE(pageWidthPixels, scroll->viewport()->width());

    // The controls are found by object name, so renaming one in the window breaks this test.
    auto* label = preview.findChild<QLabel*>(QStringLiteral("lbPage"));
    auto* next = preview.findChild<QAction*>(QStringLiteral("actNextPage"));
    auto* prior = preview.findChild<QAction*>(QStringLiteral("actPriorPage"));
    auto* last = preview.findChild<QAction*>(QStringLiteral("actLastPage"));
    ASSERT_TRUE(label && next && prior && last);
    EXPECT_FALSE(prior->isEnabled());
    next->trigger();
    EXPECT_EQ(preview.currentPage(), 1);
    // currentPage counts from 0 and the label from 1, so index 1 reads as page 2 of 4.
    EXPECT_EQ(label->text(), QStringLiteral("第 2 頁，共 4 頁"));
    // The A3 page is zoomed to its own width.
    EXPECT_NEAR(preview.zoom() * 297.0, pageWidthPixels, 1.0);
    last->trigger();
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_FALSE(next->isEnabled());
    // Called directly, this bypasses the disabled action, so the method itself has to stop at the
    // last page.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preview.pdf"));
    // Stands in for the print dialog: it sets up the printer it is given, and returning true lets
    // the printing go on. It holds path by reference, so it may be called only while that variable
    // exists.
    preview.setPrinterChooser([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    preview.findChild<QAction*>(QStringLiteral("actPrint"))->trigger();
    // The preview is on its last page at this point, yet the whole report is printed.
    EXPECT_EQ(pdfPageCount(path), 4);

    // A cancelled choice prints nothing.
    const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
    preview.setPrinterChooser([&](QPrinter& printer) {
        // The file name is set before refusing, so printing in spite of the refusal would create a
        // file under this name.
        printer.setOutputFileName(cancelled);
        return false;
    });
    preview.print();
    EXPECT_FALSE(QFile::exists(cancelled));
}

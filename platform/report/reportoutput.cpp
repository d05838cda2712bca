#include "platform/report/reportoutput.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reporterror.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace casedesk::report {

namespace {

void requirePages(const PreparedReport& report)
{
    if (report.pages.empty())
        throw ReportError(QStringLiteral("報表沒有任何頁面"));
}

}  // namespace

void writePdf(const PreparedReport& report, QIODevice& device)
{
    requirePages(report);
    QPdfWriter writer(&device);
    writer.setResolution(static_cast<int>(kLayoutDpi));
    writer.setCreator(QStringLiteral("casedesk"));
    writer.setTitle(report.name);
    writer.setPageLayout(report.pages.front().setup.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("無法產生PDF檔案"));
    const double dotsPerMm = writer.resolution() / 25.4;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(report.pages[i].setup.pageLayout());
            writer.newPage();
        }
        paintPage(painter, report.pages[i], dotsPerMm);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("無法產生PDF檔案"));
}

void exportPdf(const PreparedReport& report, const QString& path)
{
    requirePages(report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("無法寫入檔案 %1: %2").arg(path, file.errorString()));
    writePdf(report, file);
    if (!file.commit())
        throw ReportError(QStringLiteral("無法寫入檔案 %1: %2").arg(path, file.errorString()));
}

void printReport(const PreparedReport& report, QPrinter& printer)
{
    requirePages(report);
    int first = 0;
    int last = report.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(printer.fromPage(), 1) - 1;
        last = std::min(printer.toPage() > 0 ? printer.toPage() : report.pageCount(), report.pageCount()) - 1;
    }
    if (first > last)
        throw ReportError(QStringLiteral("列印的頁碼範圍沒有任何頁面"));
    printer.setFullPage(true);
    printer.setPageLayout(report.pages[static_cast<size_t>(first)].setup.pageLayout());
    if (!report.name.isEmpty())
        printer.setDocName(report.name);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("無法開始列印"));
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            printer.setPageLayout(report.pages[static_cast<size_t>(i)].setup.pageLayout());
            if (!printer.newPage())
                throw ReportError(QStringLiteral("列印失敗"));
        }
        paintPage(painter, report.pages[static_cast<size_t>(i)], dotsPerMm);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("列印失敗"));
}

}  // namespace casedesk::report

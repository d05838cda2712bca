// A 500-page master-data report to PDF through the band engine (layout with word wrap and
// stretching, two passes for the page count, PDF with the embedded Kai font), beside QPdfWriter
// drawing the same texts and frames directly at the same places. The ratio is the engine's cost.

#include "platform/report/datasource.h"
#include "platform/report/prepared.h"
#include "platform/report/report.h"
#include "platform/report/reportoutput.h"

#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

using namespace casedesk::report;

namespace {

constexpr int kRowsPerPage = 26;  // 10 mm rows in 269 mm between the margins and the footer
constexpr int kPages = 500;
constexpr double kRowHeight = 10.0;
const double kLefts[] = {0, 20, 140};
const double kWidths[] = {20, 120, 50};

QString memoText(int row)
{
    return QStringLiteral("第%1筆 消防栓箱內水帶長度不足，請改善").arg(row);
}

std::vector<QVariantList> rows()
{
    std::vector<QVariantList> out;
    for (int i = 1; i <= kPages * kRowsPerPage; ++i)
        out.push_back({i, memoText(i), QStringLiteral("2024/03/01")});
    return out;
}

void buildReport(Report& report, RowListSource& source)
{
    ReportStyle cell;
    cell.name = QStringLiteral("3");
    cell.pointSize = 10;
    cell.frame = true;
    report.addStyle(cell);
    auto page = std::make_unique<ReportPage>();
    page->setup = PageSetup::standard(kPaperA4, PaperOrientation::Portrait, QMarginsF(10, 17, 10, 10));
    Band* data = page->addBand(BandKind::MasterData, 1);
    data->dataSource = &source;
    const QString fields[] = {QStringLiteral("SEQ"), QStringLiteral("MEMO"), QStringLiteral("DATE")};
    for (int i = 0; i < 3; ++i) {
        TextBox* box = data->addBox();
        box->fieldName = fields[i];
        box->styleName = QStringLiteral("3");
        box->left = kLefts[i];
        box->width = kWidths[i];
        box->height = kRowHeight;
        box->wordWrap = true;
        box->vAlign = VAlign::Center;
        box->stretch = StretchMode::MaxHeight;
    }
    Band* footer = page->addBand(BandKind::PageFooter, 1);
    footer->stretches = false;
    TextBox* number = footer->addBox();
    number->text = QStringLiteral("------ [PAGE#] / [TotalPages#] ------");
    number->allowExpressions = true;
    number->autoWidth = true;
    number->centerInBand = true;
    number->stretch = StretchMode::ActualHeight;
    report.addPage(std::move(page));
}

void BM_EngineReportToPdf(benchmark::State& state)
{
    RowListSource source({QStringLiteral("SEQ"), QStringLiteral("MEMO"), QStringLiteral("DATE")}, rows());
    Report report;
    buildReport(report, source);
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const PreparedReport prepared = report.prepare();
        writePdf(prepared, buffer);
        pages = prepared.pageCount();
        bytes = buffer.size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_EngineReportToPdf)->Unit(benchmark::kMillisecond);

// The layout alone (both passes), to split the engine's figure into layout and drawing.
void BM_EngineLayoutOnly(benchmark::State& state)
{
    RowListSource source({QStringLiteral("SEQ"), QStringLiteral("MEMO"), QStringLiteral("DATE")}, rows());
    Report report;
    buildReport(report, source);
    for (auto _ : state)
        benchmark::DoNotOptimize(report.prepare().pageCount());
}
BENCHMARK(BM_EngineLayoutOnly)->Unit(benchmark::kMillisecond);

void BM_BaselineQPdfWriterDirect(benchmark::State& state)
{
    const double dotsPerMm = 1200 / 25.4;
    QFont font(QStringLiteral("標楷體"));
    font.setPointSizeF(10);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.setFont(font);
        int row = 1;
        for (int p = 0; p < kPages; ++p) {
            if (p > 0)
                writer.newPage();
            for (int r = 0; r < kRowsPerPage; ++r, ++row) {
                const double top = 17 + r * kRowHeight;
                const QString texts[] = {QString::number(row), memoText(row), QStringLiteral("2024/03/01")};
                for (int i = 0; i < 3; ++i) {
                    const QRectF rect((10 + kLefts[i]) * dotsPerMm, top * dotsPerMm, kWidths[i] * dotsPerMm,
                                      kRowHeight * dotsPerMm);
                    painter.drawRect(rect);
                    painter.drawText(rect.adjusted(20, 0, -20, 0), Qt::AlignVCenter | Qt::TextWrapAnywhere,
                                     texts[i]);
                }
            }
            painter.drawText(QRectF(0, 287 * dotsPerMm, 210 * dotsPerMm, 5 * dotsPerMm), Qt::AlignHCenter,
                             QStringLiteral("------ %1 / %2 ------").arg(p + 1).arg(kPages));
        }
        painter.end();
        bytes = buffer.size();
    }
    state.counters["pages"] = kPages;
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_BaselineQPdfWriterDirect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("標楷體"), QStringLiteral("AR PL UKai TW"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A 100,000-row dataset in a grid view: time to the first paint and to scroll to the end,
// offscreen, beside a plain QTableView over a QStandardItemModel with the same values. Each
// iteration builds the view, shows it and lets the window's expose paint its first frame (an
// offscreen window paints nothing before the event loop delivers that expose); scrolling to
// the end paints a second frame. The "paints" counter is the viewport's paint events per
// iteration, so an arm that stops painting shows.
#include "framework/gui/grids/grids.h"
#include "platform/data/clientdataset.h"
#include "platform/data/packet.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>

using namespace casedesk;

namespace {

constexpr int kRows = 100000;

QString nameOf(int r)
{
    return QStringLiteral("案件%1").arg(r);
}

// The rows arrive as one data packet, as from the provider (appending 100,000 records one by
// one would measure the dataset engine, not the grid).
std::unique_ptr<data::ClientDataSet> makeDataSet()
{
    data::DataPacket packet;
    packet.fields = {
        {QStringLiteral("ID"), data::FieldType::Integer, 0, 0, data::kKeyProviderFlags, false, {}},
        {QStringLiteral("NAME"), data::FieldType::String, 30, 0, data::kDefaultProviderFlags, false, {}},
        {QStringLiteral("FEE"), data::FieldType::Integer, 0, 0, data::kDefaultProviderFlags, false, {}}};
    packet.rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        packet.rows.push_back({{QVariant(r), QVariant(nameOf(r)), QVariant(r % 997)}, {}});
    auto ds = std::make_unique<data::ClientDataSet>();
    ds->setDataPacket(std::move(packet));
    ds->First();
    return ds;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The view is shown through its window: a grid's view is a child of the grid, and a child of a
// hidden window is never painted. The first frame is painted when the expose is processed.
void paintAndScroll(QTableView& view, benchmark::State& state, bool scroll, PaintCounter& counter)
{
    view.viewport()->installEventFilter(&counter);
    QWidget* window = view.window();
    if (window == &view)
        view.resize(800, 600);
    window->show();
    QCoreApplication::processEvents();
    if (scroll) {
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.viewport()->repaint();
    }
    benchmark::DoNotOptimize(view.indexAt(QPoint(5, 5)).row());
    state.PauseTiming();
    window->hide();
    QCoreApplication::processEvents();
    view.viewport()->removeEventFilter(&counter);
    state.ResumeTiming();
}

void reportPaints(benchmark::State& state, const PaintCounter& counter)
{
    state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}

// A sheet like the main window's: every part coloured, the cells in a 16-pixel face.
GridTableViewStyleSheet benchSheet()
{
    GridTableViewStyleSheet sheet;
    const QFont font = ui::kaiPixelFont(16);
    sheet.Background = {ui::tColor(15451300), QColor(), font};
    sheet.Content = {ui::tColor(16247513), QColor(Qt::black), font};
    sheet.ContentOdd = sheet.Content;
    sheet.ContentEven = {ui::tColor(12639424), QColor(Qt::black), font};
    sheet.Footer = {ui::tColor(14811135), QColor(0, 0, 128), ui::kaiPixelFont(16, true)};
    sheet.Header = {ui::tColor(12937777), QColor(Qt::white), font};
    sheet.Indicator = sheet.Background;
    sheet.Selection = {ui::tColor(12937777), QColor(Qt::white), font};
    sheet.Inactive = sheet.Background;
    return sheet;
}

// range(0): scroll to the end; range(1): with the style sheet and a count footer.
void BM_GridView(benchmark::State& state)
{
    auto ds = makeDataSet();
    const GridTableViewStyleSheet sheet = benchSheet();
    GridStyleSheet = state.range(1) != 0 ? &sheet : nullptr;
    PaintCounter counter;
    for (auto _ : state) {
        // The data source goes with the grid, as a screen's goes with the screen.
        const std::unique_ptr<data::DataSource> source(ds->NewDataSource());
        TevGrid grid;
        TevRecordGridView* view = grid.NewRecordView(source.get(), true);
        if (state.range(1) != 0)
            view->SetFirstColumnCount();
        grid.resize(800, 600);
        paintAndScroll(*view, state, state.range(0) != 0, counter);
    }
    reportPaints(state, counter);
    GridStyleSheet = nullptr;
}
BENCHMARK(BM_GridView)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"scrollToEnd", "styled"})
    ->Unit(benchmark::kMillisecond);

void BM_BaselineStandardItemModel(benchmark::State& state)
{
    QStandardItemModel model(kRows, 3);
    for (int r = 0; r < kRows; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
        model.setItem(r, 1, new QStandardItem(nameOf(r)));
        model.setItem(r, 2, new QStandardItem(QString::number(r % 997)));
    }
    PaintCounter counter;
    for (auto _ : state) {
        QTableView view;
        view.setModel(&model);
        paintAndScroll(view, state, state.range(0) != 0, counter);
    }
    reportPaints(state, counter);
}
BENCHMARK(BM_BaselineStandardItemModel)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("scrollToEnd")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

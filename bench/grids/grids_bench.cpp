// A 100,000-row dataset in a grid view: time to the first paint and to scroll to the end,
// offscreen, beside a plain QTableView over a QStandardItemModel with the same values.
#include "framework/gui/grids.h"
#include "platform/data/clientdataset.h"
#include "platform/data/packet.h"

#include <QApplication>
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
    packet.fields = {{QStringLiteral("ID"), data::FieldType::Integer, 0, 0, data::kKeyProviderFlags, false, {}},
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

void paintAndScroll(QTableView& view, benchmark::State& state, bool scroll)
{
    view.resize(800, 600);
    view.show();
    view.viewport()->repaint();
    if (scroll) {
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.viewport()->repaint();
    }
    benchmark::DoNotOptimize(view.indexAt(QPoint(5, 5)).row());
    state.PauseTiming();
    view.hide();
    state.ResumeTiming();
}

void BM_GridView(benchmark::State& state)
{
    auto ds = makeDataSet();
    for (auto _ : state) {
        TevGrid grid;
        TevRecordGridView* view = grid.NewRecordView(ds->NewDataSource(), true);
        grid.resize(800, 600);
        paintAndScroll(*view, state, state.range(0) != 0);
    }
}
BENCHMARK(BM_GridView)->Arg(0)->Arg(1)->ArgName("scrollToEnd")->Unit(benchmark::kMillisecond);

void BM_BaselineStandardItemModel(benchmark::State& state)
{
    QStandardItemModel model(kRows, 3);
    for (int r = 0; r < kRows; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
        model.setItem(r, 1, new QStandardItem(nameOf(r)));
        model.setItem(r, 2, new QStandardItem(QString::number(r % 997)));
    }
    for (auto _ : state) {
        QTableView view;
        view.setModel(&model);
        paintAndScroll(view, state, state.range(0) != 0);
    }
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

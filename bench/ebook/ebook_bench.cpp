// Building a 600-element page in edit mode (offscreen) beside creating 600 plain QLineEdits, and
// sorting a 600-line page-data text beside std::sort of the same lines, in the same run.

#include "ebook/bookfonts.h"
#include "ebook/widgets/edtcontroler.h"
#include "ebook/pagedata.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace casedesk::ebook;

class GridPage : public TEBook {
public:
    // The calls give only width and count; the controller does the placing within nMaxWidth.
    // BM_Baseline600LineEdits repeats the resulting grid by hand, so a change here must be carried
    // over there.
    void CreateControls() override
    {
        auto& c = Controler();
        c.nMaxWidth = 800;
        for (int i = 0; i < 600; ++i)
            c.FullEditText(100, 1);  // 8 to a row, 75 rows
    }
};

void BM_EditPage600Elements(benchmark::State& state)
{
    for (auto _ : state) {
        // Values for the first, a middle and the last element; the others have no line in the page
        // data.
        TEBookEdtControler c(u"1=a\r\n300=b\r\n600=c\r\n");
        c.LoadEBook(std::make_unique<GridPage>());
        benchmark::DoNotOptimize(c.ElementCount());
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_EditPage600Elements)->Unit(benchmark::kMillisecond);

void BM_Baseline600LineEdits(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget parent;
        parent.hide();
        for (int i = 0; i < 600; ++i) {
            auto* edit = new QLineEdit(&parent);
            // The same 8 by 75 grid: i = 599 lands at x 700, y 1628. Height 23 on a step of 22
            // makes neighbouring rows overlap by one pixel.
            edit->setGeometry((i % 8) * 100, (i / 8) * 22, 100, 23);
        }
        benchmark::DoNotOptimize(parent.children().size());
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_Baseline600LineEdits)->Unit(benchmark::kMillisecond);

QStringList shuffledLines()
{
    QStringList lines;
    for (int n = 1; n <= 600; ++n)
        lines << QStringLiteral("%1=值%2").arg(n).arg(n * 7);
    // The fixed seed gives both sorting benchmarks the same shuffled order.
    std::mt19937 rng(12);
    std::shuffle(lines.begin(), lines.end(), rng);
    return lines;
}

void BM_SortedData600Lines(benchmark::State& state)
{
    const EBookPageData data(shuffledLines().join(QStringLiteral("\r\n")));
    for (auto _ : state) {
        // A fresh copy for each pass, so that nothing an earlier call left in the object can
        // shorten the next.
        EBookPageData copy = data;
        benchmark::DoNotOptimize(copy.SortedData());
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_SortedData600Lines);

void BM_BaselineStdSort600Lines(benchmark::State& state)
{
    const QStringList lines = shuffledLines();
    for (auto _ : state) {
        QStringList copy = lines;
        // Plain text order, in which "10=" precedes "2=". The lines are already split here, so
        // only the copy, the sort and the join are timed.
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.join(QStringLiteral("\r\n")));
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_BaselineStdSort600Lines);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallBookFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Building inspection table 26 (551 elements: 25 circuit rows of 21 editors and a judgement
// combo, and the remarks memo) in edit mode, offscreen, beside creating 551 bare QLineEdits on
// one parent in the same run.

#include "books/ccm/ccmpageclass.h"
#include "ebook/bookfonts.h"
#include "ebook/widgets/edtcontroler.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

using namespace casedesk::books;
using namespace casedesk::ebook;

constexpr int kTable = 26;
constexpr int kElements = 551;

void BM_EditTable26(benchmark::State& state)
{
    const TCCMPageClass& table = GetCCMFrameClass(kTable);
    for (auto _ : state) {
        TEBookEdtControler c(u"1=B1\r\n66=○\r\n551=ok\r\n");
        c.LoadEBook(table.Create(nullptr, nullptr, nullptr));
        benchmark::DoNotOptimize(c.ElementCount());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_EditTable26)->Unit(benchmark::kMillisecond);

void BM_Baseline551LineEdits(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget parent;
        parent.hide();
        for (int i = 0; i < kElements; ++i) {
            auto* edit = new QLineEdit(&parent);
            edit->setGeometry((i % 22) * 30, (i / 22) * 22, 30, 23);
        }
        benchmark::DoNotOptimize(parent.children().size());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_Baseline551LineEdits)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallBookFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Building and showing inspection table 26 (551 elements: 25 circuit rows of 21 editors and a
// judgement combo, and the remarks memo, among its bordered captions) in edit mode, offscreen,
// beside the same widgets created bare in the same run: as many line edits, check boxes, combo
// boxes (with their items, editable where the page's are), memos, labels (with their captions) and frames, at
// the same rectangles, on one hidden parent that is then shown. The ratio is the form engine's own cost. (And
// the older, weaker floor: 551 bare line edits, not shown.)

#include "books/ccm/ccmpageclass.h"
#include "ebook/bookfonts.h"
#include "ebook/recording.h"
#include "ebook/widgets/edtcontroler.h"
#include "platform/text/commatext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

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
        c.EBookFrame()->show();
        benchmark::DoNotOptimize(c.ElementCount());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_EditTable26)->Unit(benchmark::kMillisecond);

// What the page places, recorded once with its rectangles.
const std::vector<EBookPrimitive>& Table26Primitives()
{
    static const std::vector<EBookPrimitive> primitives = [] {
        TEBookRecControler rec(EBookMode::Edit, u"1=B1\r\n66=○\r\n551=ok\r\n");
        rec.LoadEBook(GetCCMFrameClass(kTable).Create(nullptr, nullptr, nullptr));
        return rec.Primitives();
    }();
    return primitives;
}

QWidget* BareWidget(const EBookPrimitive& p, QWidget* parent)
{
    switch (p.kind) {
        case EBookKind::Label:
        case EBookKind::BorderLabel:
            return new QLabel(p.text, parent);
        case EBookKind::Border:
            return new QFrame(parent);
        case EBookKind::FullEditText:
        case EBookKind::EditText:
            return new QLineEdit(p.value, parent);
        case EBookKind::CheckBox:
            return new QCheckBox(p.text, parent);
        case EBookKind::ComboBox:
        case EBookKind::StringComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(p.kind == EBookKind::ComboBox);
            combo->addItems(casedesk::text::splitCommaText(p.text));
            return combo;
        }
        case EBookKind::Memo:
            return new QPlainTextEdit(p.value, parent);
    }
    return nullptr;
}

void BM_BaselineTable26BareWidgets(benchmark::State& state)
{
    const std::vector<EBookPrimitive>& primitives = Table26Primitives();
    for (auto _ : state) {
        QWidget parent;
        parent.hide();
        for (const EBookPrimitive& p : primitives)
            BareWidget(p, &parent)->setGeometry(p.rect);
        parent.show();
        benchmark::DoNotOptimize(parent.children().size());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_BaselineTable26BareWidgets)->Unit(benchmark::kMillisecond);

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

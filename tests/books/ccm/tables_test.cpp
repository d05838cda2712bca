// The 58 inspection tables: element counts, block ranges and remarks memos as the stored pages
// number them, the table grid, identical numbering in every mode, and the page-data round trip.

#include "books/ccm/ccmpageclass.h"
#include "books/ccm/ccmremarks.h"
#include "layoutprobe.h"
#include "tablelayouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace casedesk::books::test {

void PrintTo(const TableLayout& t, std::ostream* os)
{
    *os << t.className;
}

}  // namespace casedesk::books::test

namespace {

QString Text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

std::unique_ptr<TCCMBook> Table(int code, const BookRecord* page = nullptr)
{
    return GetCCMFrameClass(code).Create(nullptr, page, nullptr);
}

// A value each element kind can hold, distinct per element where the kind allows it.
QString SampleValue(const EBookPrimitive& e)
{
    switch (e.kind) {
        case EBookKind::ComboBox: {
            const QStringList items = e.text.split(u',');
            return items[1 + e.element % (items.size() - 1)];
        }
        case EBookKind::CheckBox:
            return QStringLiteral("Y");
        case EBookKind::Memo:
            return QStringLiteral("line %1,second line").arg(e.element);
        default:
            return QStringLiteral("value %1").arg(e.element);
    }
}

class Tables : public testing::TestWithParam<TableLayout> {};

// The attached tables whose remarks memo is their last element.
const std::set<int> kRemarksLast = {26, 27, 28, 29, 31, 32, 40};

}  // namespace

TEST_P(Tables, TotalRemarksAndBlockRanges)
{
    const TableLayout& t = GetParam();
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Table(t.code));
    EXPECT_EQ(rec.ElementCount(), t.total);
    EXPECT_EQ(rec.SheetCount(), 1);
    EXPECT_EQ(rec.nMaxWidth, 675);

    // The remarks memo: the table's own number, the case frame's number; on a table that ends
    // with the remarks and the instrument table it is total - 24, on the attached tables that
    // end with the remarks it is the last element, and table 21 lists its extinguishers after
    // the instrument table. A table without remarks has no memo and no entry.
    int memos = 0;
    for (const EBookPrimitive& e : rec.Elements())
        memos += e.kind == EBookKind::Memo;
    if (t.remarks == 0) {
        EXPECT_EQ(CCMRemarksElement(t.code), std::nullopt);
        EXPECT_EQ(memos, 0);
    } else {
        EXPECT_EQ(CCMRemarksElement(t.code), t.remarks);
        EXPECT_EQ(rec.Element(t.remarks).kind, EBookKind::Memo);
        EXPECT_EQ(memos, 1);
        if (kRemarksLast.count(t.code))
            EXPECT_EQ(t.remarks, t.total);
        else if (t.code == 21)
            EXPECT_EQ(t.remarks, t.total - 24 - 72);
        else
            EXPECT_EQ(t.remarks, t.total - 24);
    }

    // The blocks follow one another: each begins with its first primitive, adds exactly its
    // range of elements, and the next begins right after it.
    const auto& prims = rec.Primitives();
    auto nextFirst = [&](std::size_t i) -> const char16_t* {
        for (++i; i < t.blocks.size(); ++i)
            if (t.blocks[i].first)
                return t.blocks[i].first;
        return nullptr;
    };
    std::size_t pos = 0;
    for (std::size_t i = 0; i < t.blocks.size(); ++i) {
        const BlockSpan& b = t.blocks[i];
        if (!b.first) {
            EXPECT_EQ(b.from, 0);  // a block that places nothing (a cursor move)
            continue;
        }
        SCOPED_TRACE(testing::Message() << "block " << i << " " << Text(b.first).toStdString());
        ASSERT_LT(pos, prims.size());
        EXPECT_EQ(prims[pos].text, Text(b.first));
        const char16_t* next = nextFirst(i);
        std::size_t end = pos;
        if (b.from) {
            int expected = b.from;
            for (; end < prims.size(); ++end) {
                if (!prims[end].element)
                    continue;
                ASSERT_EQ(prims[end].element, expected);
                if (expected++ == b.to)
                    break;
            }
            ++end;
        } else {
            ++end;
        }
        // What the block places after its last element (labels of a script, caption cells).
        for (; end < prims.size() && (!next || prims[end].text != Text(next)); ++end)
            EXPECT_EQ(prims[end].element, 0);
        pos = end;
    }
    EXPECT_EQ(pos, prims.size());

    // The title: one cell across the page in the default font; on tables 54 and 55 a bordered
    // script across the page.
    const auto& cells = rec.Cells();
    const auto title = std::find_if(cells.begin(), cells.end(), [&](const PlacedCell& c) {
        return t.title ? c.text == Text(t.title) : c.kind == EBookKind::Border;
    });
    ASSERT_NE(title, cells.end());
    EXPECT_EQ(title->x, 0);
    EXPECT_EQ(title->width, 675);
    EXPECT_EQ(title->rows, 1);
    EXPECT_EQ(title->pointSize, kBookFontPointSize);
}

TEST_P(Tables, RowsAddUpToThePageWidth)
{
    const TableLayout& t = GetParam();
    ProbeControler rec;
    rec.LoadEBook(Table(t.code));
    std::vector<LayoutFault> faults = LayoutFaults(rec.Cells(), TCCMBook::kPageWidth);
    auto expectOverlap = [&](std::size_t i, const char16_t* first, const char16_t* second) {
        ASSERT_LT(i, faults.size());
        EXPECT_EQ(faults[i].kind, LayoutFault::Overlap);
        EXPECT_EQ(faults[i].first, Text(first));
        EXPECT_EQ(faults[i].second, Text(second));
    };
    if (t.code == 7 || t.code == 57) {
        // A heading one row taller than its group reaches into the caption cell of the row below.
        ASSERT_EQ(faults.size(), 1u);
        if (t.code == 7)
            expectOverlap(0, kTable7TallHeading, kTable7RowBelow);
        else
            expectOverlap(0, kTable57TallHeading, kRemarksCaption);
        faults.clear();
    }
    if (t.code == 54) {
        // The next block begins at the left edge of the open eighth row of the group before it.
        ASSERT_EQ(faults.size(), 2u);
        expectOverlap(0, kTable54OpenHeading, kTable54NextBlock);
        expectOverlap(1, kTable54NextBlock, kTable54OpenCell);
        faults.clear();
    }
    for (const LayoutFault& f : faults)
        ADD_FAILURE() << f.Describe().toStdString();
    // Nothing is left hanging below the last row, and the font is back to its default. Table
    // 53 ends with a two-line note, after which the cursor stays on its second line.
    int rows = 0;
    for (const PlacedCell& c : rec.Cells())
        rows = std::max(rows, c.row + c.rows);
    EXPECT_EQ(rec.Row(), t.code == 53 ? rows - 1 : rows);
    EXPECT_EQ(rec.X, 0);
    EXPECT_EQ(rec.GetFont().pointSize(), kBookFontPointSize);
    // The remarks caption and memo are the only stretched cells.
    int stretched = 0;
    for (const PlacedCell& c : rec.Cells())
        stretched += c.stretch;
    EXPECT_EQ(stretched, t.remarks ? 2 : 0);
}

TEST_P(Tables, EditViewAndReportModesNumberAlike)
{
    const TableLayout& t = GetParam();
    const MemoryBookRecord page{{QStringLiteral("CCMPAGENOTE"), QStringLiteral("B1-North")}};
    TEBookRecControler edit(EBookMode::Edit);
    edit.LoadEBook(Table(t.code, &page));
    TEBookRecControler view(EBookMode::View);
    view.LoadEBook(Table(t.code, &page));
    TEBookRecControler report(EBookMode::View);
    report.SetReportMode(true);
    report.LoadEBook(Table(t.code, &page));
    EXPECT_EQ(report.Primitives().front().text, QStringLiteral("      B1-North"));

    const auto e = edit.Elements();
    for (const TEBookRecControler* other : {&view, &report}) {
        const auto o = other->Elements();
        ASSERT_EQ(o.size(), e.size());
        for (std::size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(o[i].element, e[i].element);
            EXPECT_EQ(o[i].kind, e[i].kind) << e[i].element;
            EXPECT_EQ(o[i].text, e[i].text) << e[i].element;
        }
    }
}

TEST_P(Tables, PageDataRoundTrip)
{
    const TableLayout& t = GetParam();
    TEBookRecControler first(EBookMode::Edit);
    first.LoadEBook(Table(t.code));
    for (const EBookPrimitive& e : first.Elements())
        EXPECT_TRUE(e.value.isEmpty()) << e.element;
    for (const EBookPrimitive& e : first.Elements())
        first.SetElementValue(e.element, SampleValue(e));
    const QString stored = first.SortedData();

    for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        TEBookRecControler again(mode, stored);
        again.LoadEBook(Table(t.code));
        ASSERT_EQ(again.ElementCount(), t.total);
        for (const EBookPrimitive& e : again.Elements())
            EXPECT_EQ(e.value, SampleValue(e)) << e.element;
        EXPECT_EQ(again.SortedData(), stored);
    }

    // Only the remarks typed in: one line under the remarks memo's number.
    if (!t.remarks)
        return;
    TEBookRecControler remarksOnly(EBookMode::Edit);
    remarksOnly.LoadEBook(Table(t.code));
    remarksOnly.SetElementValue(t.remarks, QStringLiteral("first,second"));
    EXPECT_EQ(remarksOnly.SortedData(), QStringLiteral("%1=first,second\r\n").arg(t.remarks));
}

INSTANTIATE_TEST_SUITE_P(CCM, Tables, testing::ValuesIn(TableLayouts()),
                         [](const testing::TestParamInfo<TableLayout>& info) {
                             return std::string(info.param.className);
                         });

TEST(CCMTables, ZoneLineOfTheGasTables)
{
    for (int code : {7, 8}) {
        SCOPED_TRACE(code);
        ProbeControler rec(EBookMode::Edit);
        rec.LoadEBook(Table(code));
        const auto& cells = rec.Cells();
        ASSERT_GE(cells.size(), 6u);
        EXPECT_EQ(cells[0].kind, EBookKind::Label);
        EXPECT_EQ(cells[0].text, Text(kZoneLabels[0]));
        EXPECT_EQ(cells[0].x, 200);
        EXPECT_EQ(cells[1].kind, EBookKind::EditText);
        EXPECT_EQ(cells[1].element, 1);
        EXPECT_EQ(cells[1].width, 140);
        EXPECT_EQ(cells[2].kind, EBookKind::Label);
        EXPECT_EQ(cells[2].text, Text(kZoneLabels[1]));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cells[3 + i].kind, EBookKind::CheckBox);
            EXPECT_EQ(cells[3 + i].text, Text(kZoneChecks[i]));
            EXPECT_EQ(cells[3 + i].element, 2 + i);
            EXPECT_EQ(cells[3 + i].row, 0);
        }
        // The title follows on the next row, from the left edge.
        EXPECT_EQ(cells[6].kind, EBookKind::BorderLabel);
        EXPECT_EQ(cells[6].x, 0);
        EXPECT_EQ(cells[6].row, 1);
    }
}

TEST(CCMTables, ExitSignRowsHaveSixResultCells)
{
    ProbeControler rec;
    rec.LoadEBook(Table(13));
    // Elements 49-54: one row of marks 70, 70, 60, 45, then edits 180 and 90.
    const std::vector<std::pair<EBookKind, int>> expected = {
        {EBookKind::ComboBox, 70}, {EBookKind::ComboBox, 70},      {EBookKind::ComboBox, 60},
        {EBookKind::ComboBox, 45}, {EBookKind::FullEditText, 180}, {EBookKind::FullEditText, 90}};
    std::vector<std::pair<EBookKind, int>> got;
    int row = -1;
    for (const PlacedCell& c : rec.Cells()) {
        if (c.element >= 49 && c.element <= 54) {
            got.emplace_back(c.kind, c.width);
            if (row < 0)
                row = c.row;
            EXPECT_EQ(c.row, row);
            if (c.element == 49) {
                EXPECT_EQ(c.x, 160);
            }
        }
    }
    EXPECT_EQ(got, expected);
}

// Tables 21 to 58: the scripts and editor lines before and inside the tables, the repeated rows
// of the attached tables numbered row by row, stacked headers and vertical captions, and the
// tables that repeat another table's blocks.

#include "books/ccm/ccmpageclass.h"
#include "layoutprobe.h"
#include "tablelayouts.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace {

QString Text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

std::unique_ptr<TCCMBook> Table(int code)
{
    return GetCCMFrameClass(code).Create(nullptr, nullptr, nullptr);
}

// A table laid out once, with lookups by element number and caption.
struct Laid {
    explicit Laid(int code, EBookMode mode = EBookMode::Edit) : rec(mode) { rec.LoadEBook(Table(code)); }
    const PlacedCell& El(int n) const
    {
        const auto& cells = rec.Cells();
        const auto it =
            std::find_if(cells.begin(), cells.end(), [&](const PlacedCell& c) { return c.element == n; });
        if (it == cells.end())
            throw std::out_of_range("no such element");
        return *it;
    }
    // The cells with this caption, in creation order.
    std::vector<const PlacedCell*> Captioned(const QString& caption) const
    {
        std::vector<const PlacedCell*> out;
        for (const PlacedCell& c : rec.Cells())
            if (c.text == caption)
                out.push_back(&c);
        return out;
    }
    ProbeControler rec;
};

bool IsScriptItem(const PlacedCell& c)
{
    return c.kind == EBookKind::Label || c.kind == EBookKind::EditText || c.kind == EBookKind::CheckBox;
}

}  // namespace

TEST(CCMAttachedTables, ScriptsReadAsTheTextTells)
{
    for (const auto& [code, items] : ScriptReadings()) {
        SCOPED_TRACE(code);
        Laid t(code);
        std::vector<const PlacedCell*> got;
        for (const PlacedCell& c : t.rec.Cells())
            if (IsScriptItem(c))
                got.push_back(&c);
        ASSERT_EQ(got.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i]->kind, items[i].kind);
            if (items[i].kind == EBookKind::EditText)
                EXPECT_EQ(got[i]->width, items[i].width);
            else
                EXPECT_EQ(got[i]->text, Text(items[i].text));
            EXPECT_EQ(got[i]->element != 0, items[i].kind != EBookKind::Label);
        }
    }
}

TEST(CCMAttachedTables, LinesBeforeTheBodyAreNumberedFirst)
{
    // Tables 22 and 24: the editor line(s) above the title hold the first elements.
    {
        // The closing label ends 4 pixels short of the page edge, and the cursor's advance past
        // it reaches the edge: the engine wraps there, so the title stands one label row lower
        // than the line feed alone would put it. The numbering does not depend on it.
        Laid t(22);
        EXPECT_EQ(t.El(1).kind, EBookKind::CheckBox);
        EXPECT_EQ(t.El(1).row, 0);
        EXPECT_GE(t.El(1).x, 430);
        EXPECT_EQ(t.El(2).row, 0);
        const EBookPrimitive& closing = t.rec.Primitives()[3];
        EXPECT_EQ(closing.kind, EBookKind::Label);
        EXPECT_EQ(closing.rect.x() + closing.rect.width(), 675 - 4);
        const PlacedCell& title = t.rec.Cells()[4];
        EXPECT_EQ(title.width, 675);
        EXPECT_EQ(title.row, 2);
        EXPECT_EQ(t.El(3).row, title.row + 1);  // the pump maker
    }
    {
        Laid t(24);
        EXPECT_EQ(t.El(1).kind, EBookKind::EditText);
        EXPECT_EQ(t.El(1).x, 400);
        EXPECT_EQ(t.El(1).row, 0);
        EXPECT_EQ(t.El(2).kind, EBookKind::EditText);  // the zone name, on the next row
        EXPECT_EQ(t.El(2).row, 1);
        for (int n = 3; n <= 5; ++n)
            EXPECT_EQ(t.El(n).row, 1);
        EXPECT_EQ(t.El(6).row, 2 + 1 + 2 + 1);  // title, result header, banner
    }
    // Tables 34 and 35: the check box stands on the title's row and is element 1.
    for (int code : {34, 35}) {
        SCOPED_TRACE(code);
        Laid t(code);
        EXPECT_EQ(t.El(1).kind, EBookKind::CheckBox);
        EXPECT_EQ(t.El(1).row, 0);
        EXPECT_GT(t.El(1).x, 500);
        EXPECT_EQ(t.rec.Cells()[0].row, 0);  // the title
        EXPECT_EQ(t.El(2).row, 1 + 2 + 1);   // result header, banner
    }
    // Tables 54 and 55: the gas name in the title is element 1; 54's check boxes are 2 to 4.
    {
        Laid t(54);
        EXPECT_EQ(t.El(1).kind, EBookKind::EditText);
        EXPECT_EQ(t.El(1).width, 60);
        for (int n = 2; n <= 4; ++n) {
            EXPECT_EQ(t.El(n).kind, EBookKind::CheckBox);
            EXPECT_EQ(t.El(n).row, 0);
        }
    }
    {
        Laid t(55);
        EXPECT_EQ(t.El(1).kind, EBookKind::EditText);
        EXPECT_EQ(t.El(1).width, 80);
        EXPECT_EQ(t.El(12).kind, EBookKind::FullEditText);  // the first repeated row
        EXPECT_EQ(t.El(12).x, 0);
        EXPECT_EQ(t.El(12).width, 25);
    }
    // Table 57: maker and model, one bordered line each beside the device's name.
    {
        Laid t(57);
        for (int n : {1, 2}) {
            EXPECT_EQ(t.El(n).kind, EBookKind::EditText);
            EXPECT_EQ(t.El(n).width, 430);
            EXPECT_EQ(t.El(n).row, n);
            EXPECT_GT(t.El(n).x, 160);
        }
    }
}

TEST(CCMAttachedTables, RepeatedRowsAreNumberedRowByRow)
{
    {
        // 22 elements a row: the judgement of the third circuit row is element 66.
        Laid t(26);
        const PlacedCell& judgement = t.El(66);
        EXPECT_EQ(judgement.kind, EBookKind::ComboBox);
        EXPECT_EQ(judgement.text, Text(kMarkItems));
        EXPECT_EQ(judgement.x, 625);
        EXPECT_EQ(judgement.row, t.El(1).row + 2);
        EXPECT_EQ(t.El(45).row, t.El(1).row + 2);
        EXPECT_EQ(t.El(45).x, 0);
    }
    {
        // The quantity of the second equipment kind on the first floor column is element 27.
        Laid t(33);
        const auto kind = t.Captioned(Text(kTable33SecondKind));
        ASSERT_EQ(kind.size(), 1u);
        EXPECT_EQ(t.El(27).row, kind[0]->row);
        EXPECT_EQ(t.El(27).x, 155);
        EXPECT_EQ(t.El(27).width, 40);
    }
    {
        // The last element of table 44 is the last editor of its 38th row.
        Laid t(44);
        EXPECT_EQ(t.rec.ElementCount(), 190);
        EXPECT_EQ(t.El(190).row, t.El(1).row + 37);
        EXPECT_EQ(t.El(190).x, 555);
        EXPECT_EQ(t.El(190).width, 120);
    }
    {
        // Table 21: the list after the instrument table starts at 298, in its first row.
        Laid t(21);
        EXPECT_EQ(t.El(273).kind, EBookKind::Memo);
        EXPECT_EQ(t.El(298).kind, EBookKind::FullEditText);
        EXPECT_EQ(t.El(298).x, 25);
        EXPECT_EQ(t.El(298).width, 45);
        EXPECT_EQ(t.El(298).row, t.El(297).row + 1 + 1 + 2);  // the empty row and the list header
        EXPECT_EQ(t.El(307).row, t.El(298).row + 1);
        EXPECT_EQ(t.El(334).row, t.El(298).row + 4);
    }
    {
        // Tables 29 and 32: every measurement row ends with an editor and "lux" in a box.
        for (int code : {29, 32}) {
            Laid t(code);
            const int rows = code == 29 ? 15 : 25;
            int boxes = 0;
            const auto& cells = t.rec.Cells();
            for (std::size_t i = 0; i + 2 < cells.size(); ++i) {
                if (cells[i].kind != EBookKind::Border)
                    continue;
                ++boxes;
                EXPECT_EQ(cells[i].x, 575);
                EXPECT_EQ(cells[i + 1].kind, EBookKind::EditText);
                EXPECT_EQ(cells[i + 1].width, 50);
                EXPECT_EQ(cells[i + 2].text, QStringLiteral("lux"));
                EXPECT_EQ(cells[i + 1].element % 6, 0);  // the sixth element of its row
            }
            EXPECT_EQ(boxes, rows);
        }
    }
}

TEST(CCMAttachedTables, StackedHeadersAndVerticalCaptions)
{
    // The header stands between the title row and the first row of editors.
    const std::pair<int, int> heights[] = {{26, 7}, {27, 11}, {28, 11}, {31, 10}};
    for (const auto& [code, height] : heights) {
        SCOPED_TRACE(code);
        Laid t(code);
        EXPECT_EQ(t.El(1).row, 1 + height);
    }
    {
        Laid t(27);
        const auto density = t.Captioned(Text(kTable27DensityVertical));
        ASSERT_EQ(density.size(), 1u);
        EXPECT_EQ(density[0]->width, 30);
        EXPECT_EQ(density[0]->rows, 3);
    }
    {
        Laid t(28);
        EXPECT_EQ(t.Captioned(Text(kTable28DetectorVertical)).size(), 1u);
    }
    {
        Laid t(57);
        const auto nine = t.Captioned(Text(kTable57NinePoint));
        ASSERT_EQ(nine.size(), 1u);
        EXPECT_EQ(nine[0]->pointSize, 9);
        EXPECT_EQ(nine[0]->width, 135);
        EXPECT_EQ(nine[0]->rows, 2);
    }
}

TEST(CCMAttachedTables, OpenRowOfTable54)
{
    // The performance block 165-192 is eight rows high but fills seven; the next block's first
    // row is its eighth.
    Laid t(54);
    const auto heading = t.Captioned(Text(kTable54OpenHeading));
    ASSERT_EQ(heading.size(), 2u);
    EXPECT_EQ(heading[1]->rows, 8);
    const auto open = t.Captioned(Text(kTable54OpenCell));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->width, 25);
    EXPECT_EQ(open[0]->row, heading[1]->row + 7);
    EXPECT_EQ(t.El(192).row, heading[1]->row + 6);
    EXPECT_EQ(t.El(193).row, open[0]->row);
    EXPECT_EQ(t.rec.ElementCount(), 413);
}

TEST(CCMAttachedTables, TablesDefinedByAnother)
{
    // Table B repeats table A's elements from..to with its numbers raised by shift: the same
    // kinds, captions, widths and columns, row by row.
    struct Case {
        int a, b, from, to, shift;
    } cases[] = {
        {9, 24, 1, 441, 5},   // from the result header on
        {37, 51, 1, 232, 0},  // up to the performance piping
        {22, 52, 1, 310, 0},  // up to the foam mixer section
        {39, 55, 1, 370, 1},  // the header and the rows
        {29, 32, 1, 90, 0},   // fifteen of the twenty-five rows
        {27, 31, 1, 228, 0},  // twelve of the twenty-five rows
        {34, 35, 1, 1, 0},    // the flooding check box
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " in " << k.b);
        Laid a(k.a), b(k.b);
        const int rowShift = b.El(k.from + k.shift).row - a.El(k.from).row;
        for (int n = k.from; n <= k.to; ++n) {
            const PlacedCell& p = a.El(n);
            const PlacedCell& q = b.El(n + k.shift);
            ASSERT_EQ(q.kind, p.kind) << n;
            EXPECT_EQ(q.text, p.text) << n;
            EXPECT_EQ(q.x, p.x) << n;
            EXPECT_EQ(q.width, p.width) << n;
            EXPECT_EQ(q.row - rowShift, p.row) << n;
        }
    }
}

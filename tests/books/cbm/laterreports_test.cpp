// Test reports 9 to 25: what their page lists single out. The fire-alarm report and its three
// detector tables (the repeated rows, the header placed by position, the label laid over six rows),
// the memo tables, the rows that stay open, the clearance tables and the scripts without editors.
// Edit mode: rows of 22 pixels, each cell away from the left edge 3 pixels wider to the left.

#include "books/cbm/cbmpageclass.h"

#include "ebook/recording.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace casedesk::books::cbm;
using namespace casedesk::ebook;

namespace {

constexpr int kRow = 22;  // one row in edit mode

std::unique_ptr<TEBook> Report(int code)
{
    return CBMPageClass(code)->Create(nullptr, nullptr);
}

// The index of the n-th primitive (0-based) showing text; -1 when there is none.
int IndexOf(const TEBookRecControler& rec, const QString& text, int nth = 0)
{
    const auto& prims = rec.Primitives();
    for (std::size_t i = 0; i < prims.size(); ++i)
        if (prims[i].text == text && nth-- == 0)
            return int(i);
    return -1;
}

const EBookPrimitive& Find(const TEBookRecControler& rec, const QString& text, int nth = 0)
{
    const int i = IndexOf(rec, text, nth);
    if (i < 0)
        throw std::runtime_error("no primitive " + text.toStdString());
    return rec.Primitives()[std::size_t(i)];
}

int Rows(const QRect& cell)
{
    return (cell.height() - 1) / kRow;
}

}  // namespace

// --- the fire-alarm report and its detector tables ---------------------------------------------------

TEST(CBMLaterReports, DetectorTablesRepeatTheirRowsThenTotal)
{
    const struct {
        int code;
        int perRow;
        int zoneWidth;    // the zone-number editor opening each row
        int resultWidth;  // the mark closing it
        int totalsFirst;  // the totals row's editors (none on page 12: its remarks follow)
        int totalsLast;
    } tables[] = {
        {10, 17, 25, 50, 324, 336},
        {11, 13, 30, 50, 248, 256},
        {12, 17, 30, 50, 0, 0},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.code);
        TEBookRecControler rec;
        rec.LoadEBook(Report(t.code));
        const int top = rec.Element(1).rect.y();
        for (int r = 1; r <= 19; ++r) {
            const EBookPrimitive& zone = rec.Element(t.perRow * r - t.perRow + 1);
            const EBookPrimitive& result = rec.Element(t.perRow * r);
            EXPECT_EQ(zone.kind, EBookKind::FullEditText) << r;
            EXPECT_EQ(zone.rect, QRect(0, top + (r - 1) * kRow, t.zoneWidth, kRow + 1)) << r;
            EXPECT_EQ(result.kind, EBookKind::ComboBox) << r;
            EXPECT_EQ(result.text, QStringLiteral(" ,○,Ｘ,/")) << r;
            EXPECT_EQ(result.rect.y(), zone.rect.y()) << r;
            EXPECT_EQ(result.rect.right() + 1, 800) << r;
            EXPECT_EQ(result.rect.width(), t.resultWidth + 3) << r;
        }
        if (t.totalsFirst) {
            // One row of editors below the table, under "合計"; no result: two empty cells close it.
            EXPECT_EQ(rec.ElementCount(), t.totalsLast);
            const EBookPrimitive& caption = Find(rec, QStringLiteral("合計"));
            EXPECT_EQ(caption.rect.y(), top + 19 * kRow);
            for (int n = t.totalsFirst; n <= t.totalsLast; ++n) {
                EXPECT_EQ(rec.Element(n).kind, EBookKind::FullEditText) << n;
                EXPECT_EQ(rec.Element(n).rect.y(), caption.rect.y()) << n;
            }
            const auto& prims = rec.Primitives();
            ASSERT_EQ(prims[prims.size() - 3].element, t.totalsLast);
            EXPECT_EQ(prims[prims.size() - 2].kind, EBookKind::Border);
            EXPECT_EQ(prims.back().kind, EBookKind::Border);
            EXPECT_EQ(prims.back().rect.right() + 1, 800);
        } else {
            // Page 12 closes with a two-row remarks memo, E324, below the table.
            const EBookPrimitive& remarks = rec.Element(324);
            EXPECT_EQ(remarks.kind, EBookKind::Memo);
            EXPECT_EQ(remarks.rect, QRect(27, top + 19 * kRow, 773, 2 * kRow + 1));
        }
    }
}

TEST(CBMLaterReports, DetectorTableHeadsArePlacedByPosition)
{
    // The header's captions stand where the page puts them, whatever the row height; "結果" is in
    // the first header row, beside "火警分區", and as tall as the header; the table follows it.
    for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        const int row = mode == EBookMode::Edit ? 22 : 25;
        const struct {
            int code;
            int headerRows;  // rows of "結果"
            int zoneWidth;   // the caption "火警分區"
        } heads[] = {{10, 11, 400}, {11, 11, 450}, {12, 12, 310}};
        for (const auto& h : heads) {
            SCOPED_TRACE(h.code);
            TEBookRecControler rec(mode);
            rec.LoadEBook(Report(h.code));
            const EBookPrimitive& zone = Find(rec, QStringLiteral("火警分區"));
            const EBookPrimitive& result = Find(rec, QStringLiteral("結果"));
            // One row below the subtitle, which opens the sheet.
            EXPECT_EQ(rec.Primitives().front().kind, EBookKind::Label);
            EXPECT_EQ(zone.rect, QRect(0, row, h.zoneWidth, row + 1));
            EXPECT_EQ(result.rect, QRect(747, row, 53, h.headerRows * row + 1));
            EXPECT_EQ(rec.Element(1).rect.y(), row + h.headerRows * row);
        }
    }
    // Page 10's captions in the grid of the header: "空氣管式" three rows down, 400 pixels in.
    TEBookRecControler rec;
    rec.LoadEBook(Report(10));
    EXPECT_EQ(Find(rec, QStringLiteral("空氣管式")).rect, QRect(397, kRow + 3 * kRow, 28, 8 * kRow + 1));
    EXPECT_EQ(Find(rec, QStringLiteral("光電式")).font.pointSize(), 10);
    EXPECT_EQ(Find(rec, QStringLiteral("個")).rect, QRect(697, kRow + 10 * kRow, 28, kRow + 1));
}

TEST(CBMLaterReports, FireAlarmLastSheetLaysOneLabelOverSixRows)
{
    // Page 9, sheet 4: the label referring to the detector tables goes back to the position saved
    // right of "火災動作試驗" and covers the content and result columns of that row and the five
    // below it; none of the six rows has an element.
    TEBookRecControler rec;
    rec.LoadEBook(Report(9));
    const int fire = IndexOf(rec, QStringLiteral("火災動作試驗"));
    const int sound = IndexOf(rec, QStringLiteral("音響裝置試驗"));
    const int label = IndexOf(
        rec, QStringLiteral("依據火警自動警報設備表之二（探測器動作試驗表）、之三（多信號．類比式探測器動作"
                            "試驗表）、之四﹙差動式分佈型、定溫式感知線型探測器動作試驗表﹚"));
    ASSERT_GE(fire, 0);
    ASSERT_EQ(label, sound + 1);
    const auto& prims = rec.Primitives();
    const QRect fireCell = prims[std::size_t(fire)].rect;
    const QRect big = prims[std::size_t(label)].rect;
    EXPECT_EQ(prims[std::size_t(label)].sheet, 4);
    EXPECT_EQ(big, QRect(fireCell.x() + 260, fireCell.y(), 378, 6 * kRow + 1));
    EXPECT_EQ(prims[std::size_t(sound)].rect.y(), fireCell.y() + 5 * kRow);
    for (int i = fire; i <= label; ++i)
        EXPECT_EQ(prims[std::size_t(i)].element, 0) << i;
    // The remarks follow right below the six rows.
    EXPECT_EQ(rec.Element(130).rect.y(), fireCell.y() - kRow);
    EXPECT_EQ(rec.Element(131).rect.y(), fireCell.y() + 6 * kRow);
}

TEST(CBMLaterReports, FireAlarmGeneralDataHoldsInsetEditorsAndCheckBoxes)
{
    // Page 9, sheet 1: rows of inset editors, captions and check boxes over a border to the page's
    // edge; the receiver's row with E11 overruns by the inset editor's 4 pixels.
    TEBookRecControler rec;
    rec.LoadEBook(Report(9));
    const struct {
        int element;
        EBookKind kind;
        QString text;
    } expected[] = {
        {4, EBookKind::EditText, {}},        {5, EBookKind::EditText, {}},
        {6, EBookKind::CheckBox, "蓄積式"},  {7, EBookKind::CheckBox, "二信號式"},
        {8, EBookKind::CheckBox, "類比式"},  {9, EBookKind::CheckBox, "其他"},
        {10, EBookKind::EditText, {}},       {11, EBookKind::EditText, {}},
        {16, EBookKind::CheckBox, "屋內型"}, {18, EBookKind::CheckBox, "屋外型"},
        {64, EBookKind::ComboBox, "有,無"},  {65, EBookKind::StringComboBox, "一齊鳴動,分區鳴動"},
    };
    for (const auto& x : expected) {
        EXPECT_EQ(rec.Element(x.element).kind, x.kind) << x.element;
        EXPECT_EQ(rec.Element(x.element).text, x.text) << x.element;
    }
    EXPECT_EQ(rec.Element(10).rect.width(), 100 + 3);
    EXPECT_EQ(rec.Element(11).rect.width(), 200 + 3);
    // E4 to E10 on one row, the next row E11 to E13: the line feed closed the first.
    EXPECT_EQ(rec.Element(10).rect.y(), rec.Element(4).rect.y());
    EXPECT_EQ(rec.Element(11).rect.y(), rec.Element(4).rect.y() + kRow);
    const EBookPrimitive& voltage = Find(rec, QStringLiteral("額定電壓"));
    EXPECT_EQ(voltage.rect.x(), 165 + 80 + 204 - 3);
    EXPECT_EQ(Find(rec, QStringLiteral("手動報警機")).rect.y(), rec.Element(11).rect.y() - 2 + kRow);
    // The detector kinds: five rows of three scripts, five elements each.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(rec.Element(30 + 5 * r).rect.y(), rec.Element(34 + 5 * r).rect.y()) << r;
        EXPECT_EQ(rec.Element(30 + 5 * r).kind, EBookKind::EditText) << r;
    }
}

// --- memo tables and open rows -------------------------------------------------------------------------

TEST(CBMLaterReports, EvacuationReportOpensWithOneHundredFiftySmallMemos)
{
    TEBookRecControler rec;
    rec.LoadEBook(Report(15));
    const int header = IndexOf(rec, QStringLiteral("試驗項目"));
    ASSERT_GE(header, 0);
    for (int n = 1; n <= 150; ++n) {
        const EBookPrimitive& memo = rec.Element(n);
        EXPECT_EQ(memo.kind, EBookKind::Memo) << n;
        EXPECT_EQ(memo.sheet, 1) << n;
        EXPECT_EQ(memo.rect.width(), 51 + 3) << n;
        // Ten to a line, the first after a 290-pixel caption (or a band and its 200-pixel row).
        EXPECT_EQ(memo.rect.y(), rec.Element(n - (n - 1) % 10).rect.y()) << n;
        EXPECT_EQ(memo.rect.x(), 290 + 51 * ((n - 1) % 10) - 3) << n;
    }
    EXPECT_EQ(Rows(rec.Element(11).rect), 3);  // 用途: three rows
    const auto& prims = rec.Primitives();
    EXPECT_LT(
        std::find_if(prims.begin(), prims.end(), [](const EBookPrimitive& p) { return p.element == 150; }),
        prims.begin() + header);
}

TEST(CBMLaterReports, EvacuationDeviceColumnsAreNumberedScripts)
{
    // "器　具　－　" with the device number 1 to 4, a line break and "(        )": one 80-pixel
    // editor each, E151 to E154, in cells 115 wide and two rows high.
    TEBookRecControler rec;
    rec.LoadEBook(Report(15));
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const int caption = IndexOf(rec, QStringLiteral("器　具　－　%1").arg(n));
        ASSERT_GE(caption, 1);
        const auto& prims = rec.Primitives();
        const EBookPrimitive& border = prims[std::size_t(caption) - 1];
        EXPECT_EQ(border.kind, EBookKind::Border);
        EXPECT_EQ(border.rect, QRect(290 + 115 * (n - 1) - 3, border.rect.y(), 118, 2 * kRow + 1));
        EXPECT_EQ(prims[std::size_t(caption) + 1].text, QStringLiteral("("));
        const EBookPrimitive& edit = prims[std::size_t(caption) + 2];
        EXPECT_EQ(edit.element, 150 + n);
        EXPECT_EQ(edit.kind, EBookKind::EditText);
        EXPECT_EQ(edit.rect.width(), 80 + 3);
        EXPECT_EQ(edit.rect.y(), border.rect.y() + kRow + 2);  // on the script's second line
        EXPECT_EQ(prims[std::size_t(caption) + 3].text, QStringLiteral(")"));
    }
    EXPECT_EQ(rec.Element(155).kind, EBookKind::FullEditText);
}

TEST(CBMLaterReports, TallCellsTakeTheirRowsHeight)
{
    // Page 13's "警報分區": ten memos 33 wide and a result, all four rows high. Page 22's last
    // grid row: its editor and result four rows high.
    TEBookRecControler gas;
    gas.LoadEBook(Report(13));
    for (int n = 78; n <= 87; ++n) {
        EXPECT_EQ(gas.Element(n).kind, EBookKind::Memo) << n;
        EXPECT_EQ(gas.Element(n).rect.width(), 33 + 3) << n;
        EXPECT_EQ(Rows(gas.Element(n).rect), 4) << n;
    }
    EXPECT_EQ(gas.Element(88).kind, EBookKind::ComboBox);
    EXPECT_EQ(Rows(gas.Element(88).rect), 4);
    EXPECT_EQ(gas.Element(89).rect.y(), gas.Element(88).rect.y() + 4 * kRow);

    TEBookRecControler radio;
    radio.LoadEBook(Report(22));
    EXPECT_EQ(radio.Element(57).kind, EBookKind::FullEditText);
    EXPECT_EQ(radio.Element(57).rect, QRect(287, radio.Element(57).rect.y(), 463, 4 * kRow + 1));
    EXPECT_EQ(radio.Element(58).kind, EBookKind::ComboBox);
    EXPECT_EQ(radio.Element(58).rect, QRect(747, radio.Element(57).rect.y(), 53, 4 * kRow + 1));
}

TEST(CBMLaterReports, WaterSupplyPipeSecondSheetEndsOnAnOpenRow)
{
    // Page 18: "接地工程" under "控制裝置" has its script (E120) and no result cell; the row ends
    // at 750 and the sheet with it; E121 is on the third sheet.
    TEBookRecControler rec;
    rec.LoadEBook(Report(18));
    const EBookPrimitive& e120 = rec.Element(120);
    EXPECT_EQ(e120.kind, EBookKind::EditText);
    EXPECT_EQ(e120.sheet, 2);
    EXPECT_EQ(rec.Element(121).sheet, 3);
    const auto& prims = rec.Primitives();
    const auto at =
        std::find_if(prims.begin(), prims.end(), [](const EBookPrimitive& p) { return p.element == 120; });
    const auto border = std::find_if(std::make_reverse_iterator(at), prims.rend(),
                                     [](const EBookPrimitive& p) { return p.kind == EBookKind::Border; });
    ASSERT_NE(border, prims.rend());
    EXPECT_EQ(border->rect.right() + 1, 750);
    // Nothing follows on the sheet but the script's own caption.
    EXPECT_EQ(std::count_if(at + 1, prims.end(), [](const EBookPrimitive& p) { return p.sheet == 2; }), 1);
    EXPECT_EQ((at + 1)->text, QStringLiteral("種接地"));
}

TEST(CBMLaterReports, PumpRatingBandsStartWithATwoRowScript)
{
    // Page 18: "製造廠\n          " 290 wide and two rows high (E76, E81), two one-row scripts to
    // its right (E77, E78 and E82, E83).
    TEBookRecControler rec;
    rec.LoadEBook(Report(18));
    for (int maker : {76, 81}) {
        SCOPED_TRACE(maker);
        const EBookPrimitive& edit = rec.Element(maker);
        EXPECT_EQ(edit.kind, EBookKind::EditText);
        EXPECT_EQ(edit.rect.width(), 100 + 3);
        const int caption = IndexOf(rec, QStringLiteral("製造廠"), maker == 76 ? 0 : 1);
        const EBookPrimitive& border = rec.Primitives()[std::size_t(caption) - 1];
        EXPECT_EQ(border.rect.width(), 290 + 3);
        EXPECT_EQ(Rows(border.rect), 2);
        const EBookPrimitive& right1 = rec.Element(maker + 1);
        const EBookPrimitive& right2 = rec.Element(maker + 2);
        EXPECT_GT(right1.rect.x(), border.rect.right());
        EXPECT_GT(right2.rect.x(), border.rect.right());
        EXPECT_EQ(right2.rect.y(), right1.rect.y() + kRow);
        EXPECT_EQ(right1.rect.y(), border.rect.y() + 2);
    }
}

// --- clearance tables, scripts without editors, the 770-pixel page -------------------------------------

TEST(CBMLaterReports, ClearanceTablesHavePlacedHeadsAndThirtyPixelColumns)
{
    const struct {
        int code;
        int firstRowElement;  // the first editor of the row "整套式"
        int rowResult;        // its result
    } pages[] = {{23, 23, 34}, {24, 22, 33}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.code);
        TEBookRecControler rec;
        rec.LoadEBook(Report(p.code));
        const EBookPrimitive& structure = Find(rec, QStringLiteral("構造‧性能"));
        const int top = structure.rect.y() + kRow;
        const EBookPrimitive& machine =
            Find(rec, QStringLiteral("　　　　　　　應確保保有\n　　　　　　　距離之機器\n"
                                     "　　　　　　　　　等部分\n\n機器名　　　　　　　　　"));
        EXPECT_EQ(machine.rect, QRect(43, top, 277, 5 * kRow + 1));
        // The result column of the head: a dash cell five rows high at the page's right edge.
        const auto& prims = rec.Primitives();
        const int dash = IndexOf(rec, TCBMEBook::DashText(50));
        ASSERT_GE(dash, 0);
        EXPECT_EQ(prims[std::size_t(dash)].rect, QRect(747, top, 53, 5 * kRow + 1));
        EXPECT_EQ(prims[std::size_t(dash) + 1].text, QStringLiteral("整套式"));
        // The rows below: editors and dash cells 30 pixels wide from x 320.
        const EBookPrimitive& first = rec.Element(p.firstRowElement);
        EXPECT_EQ(first.rect, QRect(317, top + 5 * kRow, 33, kRow + 1));
        EXPECT_EQ(rec.Element(p.rowResult).rect, QRect(747, top + 5 * kRow, 53, kRow + 1));
        int dashes = 0;
        for (int i = dash + 1; prims[std::size_t(i)].element != p.rowResult; ++i)
            if (prims[std::size_t(i)].text == QStringLiteral("--")) {
                ++dashes;
                EXPECT_EQ(prims[std::size_t(i)].rect.width(), 33);
            }
        EXPECT_EQ(dashes, 2);
    }
}

TEST(CBMLaterReports, ScriptsWithoutBlanksAreBorderedTextsOnly)
{
    // Page 23: "製造廠" and "絕緣等級" (twice); page 24: "容量" and "輸出電壓": a border and a label,
    // no element; the element after each is the next cell's.
    const struct {
        int code;
        QString text;
        int nth;
        int nextElement;
    } cases[] = {
        {23, "製造廠", 0, 5}, {23, "絕緣等級", 0, 8}, {23, "絕緣等級", 1, 9},
        {24, "容量", 0, 5},   {24, "輸出電壓", 0, 6},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.text.toStdString());
        TEBookRecControler rec;
        rec.LoadEBook(Report(x.code));
        const int i = IndexOf(rec, x.text, x.nth);
        ASSERT_GE(i, 1);
        const auto& prims = rec.Primitives();
        EXPECT_EQ(prims[std::size_t(i) - 1].kind, EBookKind::Border);
        EXPECT_EQ(prims[std::size_t(i)].kind, EBookKind::Label);
        EXPECT_EQ(prims[std::size_t(i)].element, 0);
        const auto next =
            std::find_if(prims.begin() + i, prims.end(), [](const EBookPrimitive& p) { return p.element; });
        ASSERT_NE(next, prims.end());
        EXPECT_EQ(next->element, x.nextElement);
    }
}

TEST(CBMLaterReports, WiringReportIsNarrowerAndListsFifteenKindsOfEquipment)
{
    TEBookRecControler rec;
    rec.LoadEBook(Report(25));
    EXPECT_EQ(rec.nMaxWidth, 770);
    EXPECT_EQ(rec.Primitives().front().rect.width(), 770);
    EXPECT_EQ(rec.Element(59).kind, EBookKind::Memo);
    EXPECT_EQ(rec.Element(59).rect, QRect(27, rec.Element(59).rect.y(), 743, 10 * kRow + 1));

    // Fifteen check boxes on five lines, the captions as the form has them ("緊急廣設備" too).
    const QStringList captions = {
        "室內消防栓設備", "自動撒水設備",     "水霧滅火設備",
        "泡沫滅火設備",   "二氧化碳滅火設備", "乾粉滅火設備",
        "室外消防栓設備", "火警自動警報設備", "瓦斯漏氣火警自動警報設備",
        "緊急廣設備",     "標示設備",         "排煙設備",
        "連結送水管",     "緊急電源插座",     "無線電通信輔助設備",
    };
    const int lineOf[15] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4};
    for (int n = 1; n <= 15; ++n) {
        const EBookPrimitive& box = rec.Element(n);
        EXPECT_EQ(box.kind, EBookKind::CheckBox) << n;
        EXPECT_EQ(box.text, captions[n - 1]) << n;
        EXPECT_EQ(box.rect.y(), rec.Element(1).rect.y() + lineOf[n - 1] * kRow) << n;
    }
    EXPECT_EQ(rec.Element(16).kind, EBookKind::ComboBox);
}

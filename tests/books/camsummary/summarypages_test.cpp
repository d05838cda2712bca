// The plan-review summary tables: totals, titles and remarks memos, every element as the layouts
// state it, the table grid, identical numbering in every mode, the page-data round trip, and the
// tables' own edge cases.

#include "books/campageclass.h"
#include "ebook/bookfonts.h"
#include "ebook/pagedata.h"
#include "summarylayouts.h"
#include "tests/books/ccm/layoutprobe.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace casedesk::books::test {

void PrintTo(const SummaryLayout& t, std::ostream* os)
{
    *os << "page " << t.code;
}

}  // namespace casedesk::books::test

namespace {

QString Text(const char16_t* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

std::unique_ptr<TCAMEBook> Page(int code, const BookRecord* cam = nullptr, const BookRecord* page = nullptr)
{
    const TCAMPageClass* cls = CAMPageClass(code);
    if (!cls)
        throw std::runtime_error("no page class for code " + std::to_string(code));
    return cls->Create(cam, page);
}

const SummaryLayout& Layout(int code)
{
    for (const SummaryLayout& t : SummaryLayouts())
        if (t.code == code)
            return t;
    throw std::runtime_error("no layout for code " + std::to_string(code));
}

// The cells the layout calls placed, by element number.
std::map<int, PlacedCell> ElementCells(const ProbeControler& rec)
{
    std::map<int, PlacedCell> out;
    for (const PlacedCell& c : rec.Cells())
        if (c.element > 0)
            out[c.element] = c;
    return out;
}

// A value each element kind can hold, distinct per element where the kind allows it.
QString SampleValue(const EBookPrimitive& e)
{
    switch (e.kind) {
        case EBookKind::StringComboBox: {
            const QStringList items = e.text.split(u',');
            return items[e.element % items.size()];
        }
        case EBookKind::CheckBox:
            return QStringLiteral("Y");
        case EBookKind::Memo:
            return QStringLiteral("line %1,second line").arg(e.element);
        default:
            return QStringLiteral("value %1").arg(e.element);
    }
}

// The probe, with the cell index at which each sheet begins.
class SheetProbe : public ProbeControler {
public:
    SheetProbe() : ProbeControler(EBookMode::Edit) {}
    void NewPage() override
    {
        m_starts.push_back(Cells().size());
        ProbeControler::NewPage();
    }
    const std::vector<std::size_t>& SheetStarts() const { return m_starts; }

private:
    std::vector<std::size_t> m_starts;
};

class SummaryTables : public testing::TestWithParam<SummaryLayout> {};

}  // namespace

TEST_P(SummaryTables, HeadTotalAndRemarks)
{
    const SummaryLayout& t = GetParam();
    const TCAMPageClass* cls = CAMPageClass(t.code);
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->ClassName, t.className);

    TEBookRecControler rec(EBookMode::View);
    rec.LoadEBook(Page(t.code));
    EXPECT_EQ(rec.nMaxWidth, t.width);
    EXPECT_EQ(rec.ElementCount(), t.total);
    EXPECT_EQ(rec.SheetCount(), t.sheets);
    EXPECT_EQ(rec.nCellHeight, 25);

    // The title line spans the page; the table starts 30 pixels down. Without a title the table
    // starts at the top.
    const EBookPrimitive& first = rec.Primitives().front();
    if (Text(t.title).isEmpty()) {
        EXPECT_EQ(first.kind, EBookKind::BorderLabel);
        EXPECT_EQ(first.rect.y(), 0);
    } else {
        EXPECT_EQ(first.kind, EBookKind::Label);
        EXPECT_EQ(first.text, Text(t.title));
        EXPECT_TRUE(first.font.bold());
        EXPECT_EQ(rec.Primitives()[1].rect.y(), 30);
    }

    // The remarks memo is the last element and the only memo.
    int memos = 0;
    for (const EBookPrimitive& e : rec.Elements())
        memos += e.kind == EBookKind::Memo;
    if (t.remarks == 0) {
        EXPECT_EQ(memos, 0);
    } else {
        EXPECT_EQ(memos, 1);
        EXPECT_EQ(t.remarks, t.total);
        EXPECT_EQ(rec.Element(t.remarks).kind, EBookKind::Memo);
    }
}

TEST_P(SummaryTables, EveryElementAsTheLayoutStatesIt)
{
    const SummaryLayout& t = GetParam();
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(t.code));
    const std::map<int, PlacedCell> cells = ElementCells(rec);
    ASSERT_EQ(int(t.elements.size()), t.total);
    ASSERT_EQ(int(cells.size()), t.total);
    for (const ExpectedElement& e : t.elements) {
        SCOPED_TRACE(testing::Message() << "E" << e.number);
        const PlacedCell& c = cells.at(e.number);
        EXPECT_EQ(c.kind, e.kind);
        if (e.kind == EBookKind::CheckBox || e.kind == EBookKind::StringComboBox)
            EXPECT_EQ(c.text, Text(e.text));
        else
            EXPECT_EQ(c.width, e.width);
    }
}

TEST_P(SummaryTables, CellsCoverEveryRowOfEverySheetExactlyOnce)
{
    const SummaryLayout& t = GetParam();
    SheetProbe rec;
    rec.LoadEBook(Page(t.code));
    ASSERT_EQ(int(rec.SheetStarts().size()), t.sheets);
    for (int s = 0; s < t.sheets; ++s) {
        const auto& all = rec.Cells();
        const std::size_t end = s + 1 < t.sheets ? rec.SheetStarts()[s + 1] : all.size();
        const std::vector<PlacedCell> sheet(all.begin() + rec.SheetStarts()[s], all.begin() + end);
        for (const LayoutFault& f : LayoutFaults(sheet, t.width))
            ADD_FAILURE() << "sheet " << s + 1 << ": " << f.Describe().toStdString();
    }
}

TEST_P(SummaryTables, EditAndViewNumberAlike)
{
    const SummaryLayout& t = GetParam();
    TEBookRecControler edit(EBookMode::Edit);
    edit.LoadEBook(Page(t.code));
    TEBookRecControler view(EBookMode::View);
    view.LoadEBook(Page(t.code));
    const auto a = edit.Elements();
    const auto b = view.Elements();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].element, int(i) + 1);
        EXPECT_EQ(b[i].element, int(i) + 1);
        EXPECT_EQ(a[i].kind, b[i].kind) << i + 1;
        EXPECT_EQ(a[i].text, b[i].text) << i + 1;
    }
}

TEST_P(SummaryTables, PageDataRoundTrip)
{
    const SummaryLayout& t = GetParam();
    TEBookRecControler probe(EBookMode::Edit);
    probe.LoadEBook(Page(t.code));
    QString text;
    for (const EBookPrimitive& e : probe.Elements())
        text += QStringLiteral("%1=%2\r\n").arg(e.element).arg(SampleValue(e));
    // A line for a number the page does not have survives.
    text += QStringLiteral("%1=kept\r\n").arg(t.total + 1);
    const QString sorted = EBookPageData(text).SortedData();

    for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        TEBookRecControler rec(mode, text);
        rec.LoadEBook(Page(t.code));
        for (const EBookPrimitive& e : rec.Elements())
            ASSERT_EQ(e.value, SampleValue(e)) << "E" << e.element;
        EXPECT_EQ(rec.SortedData(), sorted);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SummaryTables, testing::ValuesIn(SummaryLayouts()),
                         [](const testing::TestParamInfo<SummaryLayout>& info) {
                             return "Page" + std::to_string(info.param.code);
                         });

TEST(SummaryTablePages, Codes26_28And29OpenTheSamePage)
{
    TEBookRecControler rec26;
    rec26.LoadEBook(Page(26));
    for (int code : {28, 29}) {
        ASSERT_NE(CAMPageClass(code), nullptr);
        EXPECT_STREQ(CAMPageClass(code)->ClassName, "TCAM26Frame");
        TEBookRecControler rec;
        rec.LoadEBook(Page(code));
        EXPECT_EQ(rec.Trace(), rec26.Trace()) << code;
    }
    // Its rows are numbered with plain decimals.
    QStringList numbers;
    for (const EBookPrimitive& p : rec26.Primitives())
        if (p.kind == EBookKind::BorderLabel && p.rect.width() <= 33 && !p.text.isEmpty())
            numbers << p.text;
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST(SummaryTablePages, Page1ShowsTheCaseNameAndAddress)
{
    const MemoryBookRecord cam{{QStringLiteral("CAMNAME"), QStringLiteral("某某大樓")},
                               {QStringLiteral("ADDR"), QStringLiteral("某市某路1號")}};
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(1, &cam));
    QStringList labels;
    for (const PlacedCell& c : rec.Cells())
        if (c.kind == EBookKind::Label)
            labels << c.text;
    // The title, then the two case fields inside their item rows.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[1], QStringLiteral("某某大樓"));
    EXPECT_EQ(labels[2], QStringLiteral("某市某路1號"));
    EXPECT_EQ(rec.ElementCount(), 125);
}

TEST(SummaryTablePages, Page1WithoutRecordsShowsEmptyCaseFieldsAndStillNumbersFromE1)
{
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(1));
    int labels = 0;
    for (const PlacedCell& c : rec.Cells()) {
        if (c.kind == EBookKind::Label && labels++ > 0) {
            EXPECT_TRUE(c.text.isEmpty());
        }
    }
    EXPECT_EQ(labels, 3);
    // E1 is the first editor under the first column head of the area row.
    const auto cells = ElementCells(rec);
    const PlacedCell& e1 = cells.at(1);
    EXPECT_EQ(e1.x, 0);
    const auto head = std::find_if(rec.Cells().begin(), rec.Cells().end(), [](const PlacedCell& c) {
        return c.kind == EBookKind::BorderLabel && c.x == 0 && c.width == 160 && c.row > 2;
    });
    ASSERT_NE(head, rec.Cells().end());
    EXPECT_EQ(e1.row, head->row + 1);
}

TEST(SummaryTablePages, Page1ResultIsTwoCheckBoxesBothOfWhichMayBeTicked)
{
    ProbeControler rec(EBookMode::Edit, u"4=Y\r\n5=Y\r\n");
    rec.LoadEBook(Page(1));
    const auto cells = ElementCells(rec);
    for (int n : {4, 5}) {
        EXPECT_EQ(cells.at(n).kind, EBookKind::CheckBox);
        EXPECT_GE(cells.at(n).x, 840 - 150);  // inside the result column
        EXPECT_EQ(rec.Element(n).value, QStringLiteral("Y"));
    }
    EXPECT_EQ(rec.SortedData(), QStringLiteral("4=Y\r\n5=Y\r\n"));
    EXPECT_EQ(cells.at(3).kind, EBookKind::FullEditText);
    EXPECT_EQ(cells.at(6).kind, EBookKind::FullEditText);
}

TEST(SummaryTablePages, Page5RelayScriptYieldsATenPixelEditorWherePage3HasText)
{
    ProbeControler p5(EBookMode::Edit);
    p5.LoadEBook(Page(5));
    const auto cells5 = ElementCells(p5);
    EXPECT_EQ(cells5.at(22).kind, EBookKind::EditText);
    EXPECT_EQ(cells5.at(22).width, 10);
    EXPECT_EQ(cells5.at(21).row, cells5.at(22).row);
    EXPECT_EQ(cells5.at(23).row, cells5.at(22).row);

    // Page 3 writes the same words as labels: no editor narrower than 60.
    ProbeControler p3(EBookMode::Edit);
    p3.LoadEBook(Page(3));
    for (const auto& [n, c] : ElementCells(p3)) {
        if (c.kind == EBookKind::EditText) {
            EXPECT_GE(c.width, 60) << "E" << n;
        }
    }
}

TEST(SummaryTablePages, Script2CheckBoxCaptionsKeepTheirBlanks)
{
    TEBookRecControler rec(EBookMode::View);
    rec.LoadEBook(Page(24));
    const EBookPrimitive& e1 = rec.Element(1);
    EXPECT_EQ(e1.kind, EBookKind::CheckBox);
    EXPECT_TRUE(e1.text.endsWith(QString(8, u' ')));
    EXPECT_FALSE(e1.text.endsWith(QString(9, u' ')));
    // Shown with those blanks: the caption label is as wide as the caption with its blanks.
    const QFontMetrics fm(ScreenFont(e1.font));
    EXPECT_GT(fm.horizontalAdvance(e1.text), fm.horizontalAdvance(e1.text.trimmed()));
    EXPECT_GE(e1.captionRect.width(), fm.horizontalAdvance(e1.text) + 2);
}

TEST(SummaryTablePages, Page31UseCellLinesStartAsTheTextHasThem)
{
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(31));
    const auto cells = ElementCells(rec);
    for (int n = 20; n <= 23; ++n) {
        EXPECT_EQ(cells.at(n).kind, EBookKind::CheckBox);
        EXPECT_TRUE(cells.at(n).text.startsWith(u' ')) << n;
    }
    // Lines 2 and 3 begin with a one-blank label before their check box; lines 4, 5 and 7 are
    // labels only; the seven lines take seven rows.
    const int top = cells.at(20).row;
    std::map<int, std::vector<const PlacedCell*>> lines;
    for (const PlacedCell& c : rec.Cells())
        if (c.row >= top && c.row < top + 7 && c.x >= 150 &&
            (c.kind == EBookKind::Label || c.kind == EBookKind::CheckBox))
            lines[c.row - top].push_back(&c);
    ASSERT_EQ(lines.size(), 7u);
    for (int line : {1, 2}) {
        ASSERT_GE(lines[line].size(), 2u);
        EXPECT_EQ(lines[line][0]->kind, EBookKind::Label);
        EXPECT_EQ(lines[line][0]->text, QStringLiteral(" "));
        EXPECT_EQ(lines[line][1]->element, 20 + line);
    }
    for (int line : {3, 4, 6})
        for (const PlacedCell* c : lines[line])
            EXPECT_EQ(c->kind, EBookKind::Label) << line;
}

TEST(SummaryTablePages, Page7WaterSourceCellSpansThePumpAndTankRows)
{
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(7));
    const auto cells = ElementCells(rec);
    const PlacedCell& firstSource = cells.at(7);
    const auto group = std::find_if(rec.Cells().begin(), rec.Cells().end(), [&](const PlacedCell& c) {
        return c.kind == EBookKind::BorderLabel && c.x == 0 && c.row == firstSource.row;
    });
    ASSERT_NE(group, rec.Cells().end());
    EXPECT_EQ(group->width, 30);
    EXPECT_EQ(group->rows, 8);
    for (int n = 7; n <= 25; ++n) {
        EXPECT_GE(cells.at(n).x, 30) << n;
        EXPECT_LT(cells.at(n).row, group->row + 8) << n;
    }
    EXPECT_EQ(cells.at(26).row, group->row + 8);
}

TEST(SummaryTablePages, Pages2And33ShareTheTitleButNotTheColumns)
{
    const SummaryLayout& p2 = Layout(2);
    const SummaryLayout& p33 = Layout(33);
    EXPECT_EQ(Text(p2.title), Text(p33.title));
    ProbeControler rec2(EBookMode::Edit), rec33(EBookMode::Edit);
    rec2.LoadEBook(Page(2));
    rec33.LoadEBook(Page(33));
    const auto c2 = ElementCells(rec2);
    const auto c33 = ElementCells(rec33);
    // Element 17 is the second row's floor on page 2 and the first row's last column on page 33.
    EXPECT_EQ(c2.at(17).x, 30);
    EXPECT_EQ(c2.at(17).row, c2.at(1).row + 1);
    EXPECT_EQ(c33.at(17).row, c33.at(1).row);
    EXPECT_EQ(c33.at(17).x + c33.at(17).width, 840);
    // The remarks memo: 3 rows against 10.
    EXPECT_EQ(c2.at(321).rows, 3);
    EXPECT_EQ(c33.at(341).rows, 10);
}

TEST(SummaryTablePages, SmallGroupCaptionsAreTenPointsForTheirCellOnly)
{
    for (auto [code, expected] : {std::pair{10, 1}, {14, 1}, {16, 4}}) {
        SCOPED_TRACE(code);
        TEBookRecControler rec(EBookMode::View);
        rec.LoadEBook(Page(code));
        const auto& prims = rec.Primitives();
        int small = 0;
        for (std::size_t i = 0; i < prims.size(); ++i) {
            if (prims[i].font.pointSize() != 12 && prims[i].kind != EBookKind::Label) {
                ++small;
                EXPECT_EQ(prims[i].font.pointSize(), 10);
                EXPECT_EQ(prims[i].kind, EBookKind::BorderLabel);
                EXPECT_EQ(prims[i + 1].font.pointSize(), 12);
            }
        }
        EXPECT_EQ(small, expected);
    }
}

TEST(SummaryTablePages, ItemHeaderSpansThePageWidth)
{
    for (const SummaryLayout& t : SummaryLayouts()) {
        TEBookRecControler rec(EBookMode::View);
        rec.LoadEBook(Page(t.code));
        // One character, 22 blanks, one character.
        const QRegularExpression header(QStringLiteral("^\\S {22}\\S$"));
        const auto& prims = rec.Primitives();
        const auto it = std::find_if(prims.begin(), prims.end(), [&](const EBookPrimitive& p) {
            return header.match(p.text).hasMatch();
        });
        // Pages 1, 10 and 26 have no item header.
        if (t.code == 1 || t.code == 10 || t.code == 26) {
            EXPECT_EQ(it, prims.end()) << t.code;
            continue;
        }
        ASSERT_NE(it, prims.end()) << t.code;
        EXPECT_EQ(it->kind, EBookKind::BorderLabel);
        EXPECT_EQ(it->rect, QRect(0, 30, t.width, 26)) << t.code;
    }
}

TEST(SummaryTablePages, EveryCatalogueSummaryCodeOpensItsClass)
{
    for (int code = 1; code <= 34; ++code) {
        const TCAMPageClass* cls = CAMPageClass(code);
        ASSERT_NE(cls, nullptr) << code;
        const int classCode = (code == 28 || code == 29) ? 26 : code;
        EXPECT_EQ(QString::fromLatin1(cls->ClassName),
                  QStringLiteral("TCAM%1Frame").arg(classCode, 2, 10, QChar(u'0')));
    }
}

TEST(SummaryTablePages, GasTablesNumberOnAcrossTheirZoneSheet)
{
    for (auto [code, firstOnSheet2, remarks] : {std::tuple{8, 62, 126}, {9, 69, 133}}) {
        SCOPED_TRACE(code);
        TEBookRecControler rec(EBookMode::Edit);
        rec.LoadEBook(Page(code));
        EXPECT_EQ(rec.SheetCount(), 2);
        EXPECT_EQ(rec.Element(firstOnSheet2 - 1).sheet, 1);
        EXPECT_EQ(rec.Element(firstOnSheet2).sheet, 2);
        EXPECT_EQ(rec.Element(firstOnSheet2).rect.topLeft(),
                  QPoint(12, 22));  // after the 15-pixel number cell
        EXPECT_EQ(rec.Element(remarks).kind, EBookKind::Memo);
        EXPECT_EQ(rec.Element(remarks).sheet, 2);
    }
}

TEST(SummaryTablePages, OperationFlowIndentsAreTextAndZoneBlanksAreEditors)
{
    for (int code : {8, 9}) {
        SCOPED_TRACE(code);
        ProbeControler rec(EBookMode::Edit);
        rec.LoadEBook(Page(code));
        const auto cells = ElementCells(rec);
        for (int n = 20; n < 27; ++n) {
            EXPECT_EQ(cells.at(n).kind, EBookKind::EditText);
            EXPECT_EQ(cells.at(n).width, 40);
        }
        // The flow: 6 and 7 check boxes, no editor; its labels keep their ideographic indent.
        const int flow = code == 8 ? 37 : 43;
        for (int n = flow; n < flow + 13; ++n)
            EXPECT_EQ(cells.at(n).kind, EBookKind::CheckBox) << n;
        int indented = 0;
        for (const PlacedCell& c : rec.Cells())
            indented += c.kind == EBookKind::Label && c.text.startsWith(QChar(0x3000));
        EXPECT_GE(indented, 13);
        // The first script starts at the cell's top left, the second 300 pixels right and one
        // row down; the next item starts right below the 14-row cell.
        const auto group = std::find_if(rec.Cells().begin(), rec.Cells().end(),
                                        [](const PlacedCell& c) { return c.rows == 14; });
        ASSERT_NE(group, rec.Cells().end());
        int leftTop = 1000, rightTop = 1000;
        for (const PlacedCell& c : rec.Cells()) {
            if (c.kind != EBookKind::Label || c.row < group->row || c.row >= group->row + 14)
                continue;
            int& top = c.x >= 500 ? rightTop : leftTop;
            top = std::min(top, c.row);
        }
        EXPECT_EQ(leftTop, group->row);
        EXPECT_EQ(rightTop, group->row + 1);
        EXPECT_GE(cells.at(flow + 6).x, 500);
        EXPECT_EQ(cells.at(flow + 13).row, group->row + 14);
    }
}

TEST(SummaryTablePages, InertGasAndHalogenTablesDifferOnlyInTheirTitle)
{
    TEBookRecControler p25(EBookMode::View), p27(EBookMode::View);
    p25.LoadEBook(Page(25));
    p27.LoadEBook(Page(27));
    ASSERT_EQ(p25.Primitives().size(), p27.Primitives().size());
    EXPECT_NE(p25.Primitives().front().text, p27.Primitives().front().text);
    for (std::size_t i = 1; i < p25.Primitives().size(); ++i) {
        EXPECT_EQ(p25.Primitives()[i].text, p27.Primitives()[i].text) << i;
        EXPECT_EQ(p25.Primitives()[i].rect, p27.Primitives()[i].rect) << i;
    }
    // The flow's left check box runs on into the right column's text; a line with two boxes
    // yields two check boxes; the last element is the second emergency-power box.
    const QString e38 = p25.Element(38).text;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S+ {2,}\\S")).match(e38).hasMatch())
        << e38.toStdString();
    EXPECT_EQ(p25.Element(38).rect.y(), p25.Element(39).rect.y() - 25);
    EXPECT_EQ(p25.Element(61).kind, EBookKind::CheckBox);
}

TEST(SummaryTablePages, Page11SecondLineOfAKindStandsUnderItsFirstBox)
{
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(11));
    const auto cells = ElementCells(rec);
    for (int first : {29, 34, 39, 44, 60, 65}) {
        SCOPED_TRACE(first);
        const PlacedCell& kind = cells.at(first);
        const PlacedCell& stored = cells.at(first + 1);
        const PlacedCell& notStored = cells.at(first + 3);
        EXPECT_EQ(kind.kind, EBookKind::CheckBox);
        EXPECT_EQ(cells.at(first + 2).kind, EBookKind::EditText);
        EXPECT_EQ(cells.at(first + 2).width, 30);
        EXPECT_EQ(stored.row, kind.row);
        EXPECT_EQ(notStored.row, kind.row + 1);
        EXPECT_EQ(notStored.x, stored.x);
        EXPECT_GT(notStored.x, kind.x);
    }
}

TEST(SummaryTablePages, Page12CountEditorsShareTheFirstRowOfTheirCells)
{
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(12));
    const auto cells = ElementCells(rec);
    const int row = cells.at(12).row;
    EXPECT_EQ(cells.at(13).row, row);
    EXPECT_EQ(cells.at(14).row, row);
    EXPECT_LT(cells.at(12).x, cells.at(13).x);
    EXPECT_LT(cells.at(13).x, cells.at(14).x);
    // Each stands in its own 200-pixel cell, two rows high.
    int tall = 0;
    for (const PlacedCell& c : rec.Cells())
        tall += c.kind == EBookKind::Border && c.row == row && c.rows == 2 && c.width == 200;
    EXPECT_EQ(tall, 3);
    EXPECT_EQ(cells.at(15).row, row + 2);
}

TEST(SummaryTablePages, SignTablesShareTheirTitleNotTheirNumbers)
{
    ProbeControler p15(EBookMode::Edit), p23(EBookMode::Edit);
    p15.LoadEBook(Page(15));
    p23.LoadEBook(Page(23));
    // The caption cell right before an element's count cell.
    auto captionBefore = [](const ProbeControler& rec, int element) {
        QString caption;
        for (const PlacedCell& c : rec.Cells()) {
            if (c.element == element)
                return caption;
            if (c.kind == EBookKind::BorderLabel)
                caption = c.text;
        }
        return QString();
    };
    EXPECT_EQ(captionBefore(p15, 12), captionBefore(p23, 13));
    EXPECT_EQ(captionBefore(p15, 13), captionBefore(p23, 14));
    EXPECT_EQ(captionBefore(p15, 10), captionBefore(p23, 10));
    EXPECT_NE(captionBefore(p15, 11), captionBefore(p23, 11));
    EXPECT_EQ(ElementCells(p15).at(18).rows, 4);
    EXPECT_EQ(ElementCells(p23).at(19).rows, 10);
}

TEST(SummaryTablePages, Page16SecondGroupHasNoSmokeZoneItem)
{
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(16));
    const auto cells = ElementCells(rec);
    // E33 is the smoke-zone editor of the first group; E87 the second group's first start-up box,
    // captioned like the first group's E34.
    EXPECT_EQ(cells.at(33).kind, EBookKind::EditText);
    EXPECT_EQ(cells.at(87).kind, EBookKind::CheckBox);
    EXPECT_EQ(cells.at(87).text, cells.at(34).text);
    EXPECT_EQ(cells.at(86).kind, EBookKind::CheckBox);  // the last exhaust row's third box
    EXPECT_EQ(cells.at(87).row, cells.at(86).row + 1);
    for (int n = 34; n <= 53; ++n)
        EXPECT_EQ(cells.at(n + 53).text, cells.at(n).text) << n;
}

TEST(SummaryTablePages, Page22HasBoxesAreOneCheckBoxEach)
{
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(22));
    const auto cells = ElementCells(rec);
    for (int n = 8; n <= 27; ++n) {
        EXPECT_EQ(cells.at(n).kind, EBookKind::CheckBox) << n;
        EXPECT_EQ(cells.at(n).text, cells.at(8).text) << n;
    }
    // The two-row functions take two rows, their box in the first.
    EXPECT_EQ(cells.at(13).row, cells.at(12).row + 2);
    // The free rows: an editor across the text column, then the same box.
    EXPECT_EQ(cells.at(28).kind, EBookKind::FullEditText);
    EXPECT_EQ(cells.at(29).text, cells.at(8).text);
    EXPECT_EQ(cells.at(30).row, cells.at(28).row + 1);
}

TEST(SummaryTablePages, Page30CheckBoxCaptionsRunToTheNextBoxOrTheEnd)
{
    const SummaryLayout& t = Layout(30);
    ProbeControler rec(EBookMode::Edit);
    rec.LoadEBook(Page(30));
    const auto cells = ElementCells(rec);
    EXPECT_TRUE(cells.at(5).text.endsWith(QStringLiteral("  ")));
    EXPECT_EQ(cells.at(6).text, Text(t.elements[5].text));
    EXPECT_FALSE(cells.at(6).text.endsWith(u' '));
    EXPECT_EQ(cells.at(6).text.size(), 5);  // four characters and the closing bracket
}

// Test reports 1 to 8: every cell and element as the page lists give them, the heads, identical
// numbering in every mode, the page-data round trip, and the page lists' edge cases.

#include "books/cbm/cbmpageclass.h"
#include "layoutprobe.h"
#include "reportheads.h"

#include "ebook/trace.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace casedesk::books::cbm;
using namespace casedesk::books::cbm::test;
using namespace casedesk::ebook;

namespace casedesk::books::cbm::test {

void PrintTo(const ReportHead& h, std::ostream* os)
{
    *os << h.className;
}

}  // namespace casedesk::books::cbm::test

namespace {

std::unique_ptr<TEBook> Report(int code, const BookRecord* page = nullptr)
{
    const TCBMPageClass* cls = CBMPageClass(code);
    if (!cls)
        throw std::runtime_error("no page class");
    return cls->Create(nullptr, page);
}

QString Text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// A value each element kind can hold, distinct per element where the kind allows it.
QString SampleValue(const EBookPrimitive& e)
{
    switch (e.kind) {
        case EBookKind::ComboBox:
        case EBookKind::StringComboBox: {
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

// The primitives of one sheet, in creation order.
std::vector<EBookPrimitive> Sheet(const TEBookRecControler& rec, int sheet)
{
    std::vector<EBookPrimitive> out;
    for (const EBookPrimitive& p : rec.Primitives())
        if (p.sheet == sheet)
            out.push_back(p);
    return out;
}

class Reports : public testing::TestWithParam<ReportHead> {};

}  // namespace

TEST_P(Reports, LayoutIsThePageList)
{
    const ReportHead& h = GetParam();
    const QStringList stored = StoredListing(h.code);
    const QStringList built = ReportListing(h.code);
    const qsizetype n = std::min(stored.size(), built.size());
    for (qsizetype i = 0; i < n; ++i)
        ASSERT_EQ(built[i], stored[i]) << "listing line " << i + 1;
    EXPECT_EQ(built.size(), stored.size());
}

TEST_P(Reports, HeadTitleBoxAndRemarks)
{
    const ReportHead& h = GetParam();
    EXPECT_EQ(QString::fromLatin1(CBMPageClass(h.code)->ClassName), QString::fromLatin1(h.className));
    LayoutProbe rec;
    rec.LoadEBook(Report(h.code));
    EXPECT_EQ(rec.nMaxWidth, h.width);
    EXPECT_EQ(rec.ElementCount(), h.total);
    EXPECT_EQ(rec.SheetCount(), h.sheets);

    const auto& prims = rec.Primitives();
    ASSERT_GE(prims.size(), 2u);
    std::size_t afterHead = 2;
    if (h.titleBox) {
        // The box across the page, three rows; the title in it, bold 16 points.
        EXPECT_EQ(prims[0].kind, EBookKind::Border);
        EXPECT_EQ(prims[0].rect, QRect(0, 0, h.width, 3 * 22 + 1));
        EXPECT_EQ(prims[1].text, Text(h.title));
        EXPECT_EQ(prims[1].font.pointSize(), 16);
        EXPECT_TRUE(prims[1].font.bold());
    } else {
        // A continuation table: no box; its subtitle is a plain fitted label at the sheet's top
        // left, in the page font.
        afterHead = 0;
        EXPECT_EQ(prims[0].kind, EBookKind::Label);
        EXPECT_EQ(prims[0].text, Text(h.title));
        EXPECT_EQ(prims[0].rect.topLeft(), QPoint(2 - 3, 1));
        EXPECT_EQ(prims[0].font.pointSize(), kBookFontPointSize);
        EXPECT_EQ(prims[0].alignment, taLeftJustify);
    }
    for (std::size_t i = afterHead; i < prims.size(); ++i)
        EXPECT_FALSE(prims[i].font.bold()) << i;

    // The page ends with the cursor at the line start below its last row, in the default font
    // and row height.
    EXPECT_EQ(rec.X, 0);
    EXPECT_EQ(rec.nCellHeight, 25);
    EXPECT_EQ(rec.GetFont().pointSize(), kBookFontPointSize);

    // Remarks close the page where it has them: the last element, on the last sheet, the only
    // stretched memo.
    const QStringList listing = rec.Listing();
    const QStringList stretched = listing.filter(QStringLiteral("\tO*\t"));
    if (h.remarksRows) {
        const EBookPrimitive& remarks = rec.Element(h.total);
        EXPECT_EQ(remarks.kind, EBookKind::Memo);
        EXPECT_EQ(remarks.sheet, h.sheets);
        EXPECT_EQ(&remarks, &prims.back());
        EXPECT_EQ(prims[prims.size() - 2].text, Text(TCBMEBook::kRemarksCaption));
        ASSERT_EQ(stretched.size(), 1);
        EXPECT_EQ(stretched[0].section(u'\t', 4, 4).toInt(), h.remarksRows);
        // The memo reaches the page's right edge.
        EXPECT_EQ(stretched[0].section(u'\t', 2, 2).toInt() + stretched[0].section(u'\t', 3, 3).toInt(),
                  h.width);
    } else {
        EXPECT_TRUE(stretched.isEmpty());
        EXPECT_TRUE(listing.filter(Text(TCBMEBook::kRemarksCaption)).isEmpty());
    }

    // The grid's header row: the page's three column widths, once at the top of each grid.
    if (h.grid[0]) {
        const auto header = listing.filter(QStringLiteral("\t試驗項目"));
        ASSERT_FALSE(header.isEmpty());
        for (const QString& line : header)
            EXPECT_EQ(line.section(u'\t', 2, 3), QStringLiteral("0\t%1").arg(h.grid[0]));
        EXPECT_EQ(listing.filter(QStringLiteral("\t種別．容量等內容")).first().section(u'\t', 2, 3),
                  QStringLiteral("%1\t%2").arg(h.grid[0]).arg(h.grid[1]));
        EXPECT_EQ(listing.filter(QStringLiteral("\t結果")).first().section(u'\t', 2, 3),
                  QStringLiteral("%1\t%2").arg(h.grid[0] + h.grid[1]).arg(h.grid[2]));
    }
}

TEST_P(Reports, EditViewAndReportModesNumberAlike)
{
    const ReportHead& h = GetParam();
    const MemoryBookRecord page{{QStringLiteral("CBMPAGENOTE"), QStringLiteral("B1-North")}};
    TEBookRecControler edit(EBookMode::Edit);
    edit.LoadEBook(Report(h.code, &page));
    TEBookRecControler view(EBookMode::View);
    view.LoadEBook(Report(h.code, &page));
    TEBookRecControler report(EBookMode::View);
    report.SetReportMode(true);
    report.LoadEBook(Report(h.code, &page));

    // Report mode adds the note at the top left and changes nothing else; a continuation table
    // shows no note.
    if (h.titleBox) {
        ASSERT_EQ(report.Primitives().size(), view.Primitives().size() + 1);
        EXPECT_EQ(report.Primitives().front().text, QStringLiteral("B1-North"));
        EXPECT_EQ(report.Primitives().front().rect.topLeft(),
                  QPoint(2 - 3, 1));  // two pixels in, less the overlap
        EXPECT_EQ(report.Trace().section(u'\n', 1), view.Trace());
    } else {
        EXPECT_EQ(report.Trace(), view.Trace());
    }

    const auto e = edit.Elements();
    const auto v = view.Elements();
    ASSERT_EQ(v.size(), e.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(v[i].element, e[i].element);
        EXPECT_EQ(v[i].kind, e[i].kind) << e[i].element;
        EXPECT_EQ(v[i].text, e[i].text) << e[i].element;
        EXPECT_EQ(v[i].sheet, e[i].sheet) << e[i].element;
    }
}

TEST_P(Reports, PageDataRoundTrip)
{
    const ReportHead& h = GetParam();
    TEBookRecControler first(EBookMode::Edit);
    first.LoadEBook(Report(h.code));
    for (const EBookPrimitive& e : first.Elements())
        EXPECT_TRUE(e.value.isEmpty()) << e.element;
    for (const EBookPrimitive& e : first.Elements())
        first.SetElementValue(e.element, SampleValue(e));
    const QString stored = first.SortedData() + QStringLiteral("%1=kept\r\n").arg(h.total + 1);

    for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        TEBookRecControler again(mode, stored);
        again.LoadEBook(Report(h.code));
        ASSERT_EQ(again.ElementCount(), h.total);
        for (const EBookPrimitive& e : again.Elements())
            EXPECT_EQ(e.value, SampleValue(e)) << e.element;
        // Every line comes back in order, the one for a number past the page's too.
        EXPECT_EQ(again.SortedData(), TEBookRecControler(mode, stored).SortedData());
        EXPECT_EQ(again.SortedData().count(QStringLiteral("\r\n")), h.total + 1);
    }

    // Only the remarks typed in: one line under the last element's number.
    TEBookRecControler remarksOnly(EBookMode::Edit);
    remarksOnly.LoadEBook(Report(h.code));
    remarksOnly.SetElementValue(h.total, QStringLiteral("first,second"));
    EXPECT_EQ(remarksOnly.SortedData(), QStringLiteral("%1=first,second\r\n").arg(h.total));
}

INSTANTIATE_TEST_SUITE_P(CBM, Reports, testing::ValuesIn(ReportHeads()),
                         [](const testing::TestParamInfo<ReportHead>& info) {
                             return std::string(info.param.className);
                         });

// --- the page lists' edge cases -------------------------------------------------------------------

TEST(CBMReports, ExtinguisherReportHasTwentyFiveRowsThenTotalsAndRemarks)
{
    TEBookRecControler rec;
    rec.LoadEBook(Report(1));
    const int widths[16] = {30, 100, 80, 45, 45, 45, 45, 45, 45, 45, 45, 45, 50, 50, 50, 50};
    for (int r = 0; r < 25; ++r) {
        const int top = rec.Element(1 + 16 * r).rect.top();
        for (int i = 0; i < 16; ++i) {
            const EBookPrimitive& e = rec.Element(1 + 16 * r + i);
            EXPECT_EQ(e.rect.top(), top) << e.element;
            EXPECT_EQ(e.rect.width(), widths[i] + (i ? 3 : 0)) << e.element;
            // The efficacy column C and the four results are marks; the rest editors.
            EXPECT_EQ(e.kind, i >= 11 ? EBookKind::ComboBox : EBookKind::FullEditText) << e.element;
        }
    }
    // In the totals row column C is a free editor.
    EXPECT_EQ(rec.Element(401).kind, EBookKind::FullEditText);
    EXPECT_EQ(rec.Element(401).rect.width(), 83);
    EXPECT_EQ(rec.Element(410).kind, EBookKind::FullEditText);
    EXPECT_EQ(rec.Element(410).rect.x(), rec.Element(12).rect.x());
    EXPECT_EQ(rec.Element(411).kind, EBookKind::Memo);
}

TEST(CBMReports, HydrantReportsShareTheirFirstSheetAndPartFromE40)
{
    TEBookRecControler indoor;
    indoor.LoadEBook(Report(2));
    TEBookRecControler outdoor;
    outdoor.LoadEBook(Report(3));

    EXPECT_EQ(indoor.Element(39).sheet, 1);
    EXPECT_EQ(indoor.Element(40).sheet, 2);
    EXPECT_EQ(outdoor.Element(39).sheet, 1);
    EXPECT_EQ(outdoor.Element(40).sheet, 2);

    // Sheet 1 alike but for the title.
    const auto a = Sheet(indoor, 1);
    const auto b = Sheet(outdoor, 1);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i == 1)
            continue;
        EXPECT_EQ(FormatTraceLine(a[i]), FormatTraceLine(b[i])) << i;
    }
    EXPECT_NE(a[1].text, b[1].text);
    // From sheet 2 the pages differ: indoor E49 is a script editor, outdoor E49 a result.
    EXPECT_EQ(indoor.Element(49).kind, EBookKind::EditText);
    EXPECT_EQ(outdoor.Element(49).kind, EBookKind::ComboBox);
    EXPECT_EQ(indoor.ElementCount(), 203);
    EXPECT_EQ(outdoor.ElementCount(), 169);
}

TEST(CBMReports, RowWithoutResultTakesNoElement)
{
    // Page 2, 壓力計．連成計: "性能" holds no element; E71 is the result of the row above it and
    // E72 the list of the next row.
    TEBookRecControler rec;
    rec.LoadEBook(Report(2));
    const auto& prims = rec.Primitives();
    const auto at =
        std::find_if(prims.begin(), prims.end(), [](const EBookPrimitive& p) { return p.element == 71; });
    ASSERT_NE(at, prims.end());
    EXPECT_EQ(at->text, QStringLiteral(" ,○,Ｘ,/"));
    EXPECT_EQ(at[1].text, QStringLiteral("性能"));
    EXPECT_EQ(at[2].text, TCBMEBook::DashText(340));
    EXPECT_EQ(at[3].text, TCBMEBook::DashText(45));
    EXPECT_EQ(at[3].element, 0);
    EXPECT_EQ(at[5].element, 72);
    EXPECT_EQ(at[5].text, QStringLiteral("有,無"));
}

TEST(CBMReports, ScriptsYieldTheirEditorsAndCheckBoxes)
{
    // "          m3\n長   m，寬   m，有效深度  m": four editors on two lines (pages 2 and 3).
    for (int code : {2, 3}) {
        LayoutProbe rec;
        rec.LoadEBook(Report(code));
        const QStringList lines = rec.Listing().filter(QRegularExpression(QStringLiteral("\tE\t[2-5]$")));
        EXPECT_EQ(lines, (QStringList{"1\t-\t-\t100\t-\tE\t2", "1\t-\t-\t30\t-\tE\t3", "1\t-\t-\t30\t-\tE\t4",
                                      "1\t-\t-\t20\t-\tE\t5"}));
        EXPECT_LT(rec.Element(2).rect.y(), rec.Element(3).rect.y());
        EXPECT_EQ(rec.Element(3).rect.y(), rec.Element(5).rect.y());
    }
    // Page 4: "#濕式##乾式#    預動作式" gives two check boxes and a 40-pixel editor.
    TEBookRecControler sprinkler;
    sprinkler.LoadEBook(Report(4));
    EXPECT_EQ(sprinkler.Element(2).kind, EBookKind::CheckBox);
    EXPECT_EQ(sprinkler.Element(2).text, QStringLiteral("濕式"));
    EXPECT_EQ(sprinkler.Element(3).text, QStringLiteral("乾式"));
    EXPECT_EQ(sprinkler.Element(4).kind, EBookKind::EditText);
    EXPECT_EQ(sprinkler.Element(4).rect.width(), 40 + 3);
}

TEST(CBMReports, FloorRowsEndInADashCell)
{
    // Page 4's rows of ten editors (E108 to E137) end in a dash cell, not a result.
    TEBookRecControler rec;
    rec.LoadEBook(Report(4));
    const auto& prims = rec.Primitives();
    for (int last : {117, 127, 137}) {
        const auto at = std::find_if(prims.begin(), prims.end(),
                                     [&](const EBookPrimitive& p) { return p.element == last; });
        ASSERT_NE(at, prims.end());
        EXPECT_EQ(at[1].element, 0);
        EXPECT_EQ(at[1].text, QStringLiteral("---"));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(rec.Element(last - i).rect.width(), 34 + 3);
    }
    EXPECT_EQ(rec.Element(138).kind, EBookKind::ComboBox);
}

TEST(CBMReports, DischargeModeCheckBoxesNumberAlikeOnPagesSevenAndEight)
{
    // Page 7 writes them as a bordered script, page 8 one by one in a border that keeps the
    // cursor; both number them E4 to E6 and E8, with the design times E7 and E9.
    for (int code : {7, 8}) {
        SCOPED_TRACE(code);
        TEBookRecControler rec;
        rec.LoadEBook(Report(code));
        const struct {
            int element;
            EBookKind kind;
            QString text;
        } expected[] = {
            {4, EBookKind::CheckBox, QStringLiteral("固定式")},
            {5, EBookKind::CheckBox, QStringLiteral("全區放射方式")},
            {6, EBookKind::CheckBox, QStringLiteral("局部放射方式")},
            {7, EBookKind::EditText, QString()},
            {8, EBookKind::CheckBox, QStringLiteral("移動式")},
            {9, EBookKind::EditText, QString()},
        };
        for (const auto& x : expected) {
            EXPECT_EQ(rec.Element(x.element).kind, x.kind) << x.element;
            EXPECT_EQ(rec.Element(x.element).text, x.text) << x.element;
        }
        // Two rows: the fixed system with its design time, then the mobile one with its own.
        EXPECT_EQ(rec.Element(4).rect.y(), rec.Element(8).rect.y() - 22);
        EXPECT_LT(rec.Element(7).rect.x(), 800);
        EXPECT_GT(rec.Element(7).rect.x(), 434);
    }
}

TEST(CBMReports, ProtectedAreaRowHoldsEditorsAndNoResult)
{
    // Page 7: "防護區域" holds E73 to E76 and a dash cell; the rows below four marks and a result.
    TEBookRecControler rec;
    rec.LoadEBook(Report(7));
    for (int n = 73; n <= 76; ++n)
        EXPECT_EQ(rec.Element(n).kind, EBookKind::FullEditText) << n;
    EXPECT_EQ(rec.Element(77).rect.top(), rec.Element(76).rect.top() + 22);
    for (int n = 77; n <= 81; ++n)
        EXPECT_EQ(rec.Element(n).kind, EBookKind::ComboBox) << n;
    EXPECT_EQ(rec.Element(81).rect.width(), 46 + 3);
}

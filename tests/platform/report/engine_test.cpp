// The band engine without the framework: page sizes, text layout, stretching, band order over
// data sources, pagination and page numbers, checked on the prepared layout.

#include "platform/report/datasource.h"
#include "platform/report/prepared.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "tests/platform/report/reporttestsupport.h"

#include <QPageSize>

#include <gtest/gtest.h>

using namespace casedesk::report;

namespace {

// Absorbs rounding in sums of millimetres held as doubles, and is far too small to hide a real
// shift.
constexpr double kTol = 1e-6;

// With the default margins the printable area is 190 by 277 mm, from 10 at the left and top down
// to 287. The tests below build on these numbers. The page is moved into the report, so callers go
// on with the pointer that addPage returns.
ReportPage* a4Page(Report& report, const QMarginsF& margins = QMarginsF(10, 10, 10, 10))
{
    auto page = std::make_unique<ReportPage>();
    page->setup = PageSetup::standard(kPaperA4, PaperOrientation::Portrait, margins);
    return report.addPage(std::move(page));
}

TextBox* textBox(Band* band, const QString& text, double left, double top, double width, double height,
                 StretchMode stretch = StretchMode::None, const QString& style = QString())
{
    TextBox* box = band->addBox();
    box->text = text;
    box->left = left;
    box->top = top;
    box->width = width;
    box->height = height;
    // A height of 0 also turns wrapping off, which the auto-width boxes rely on: they have no
    // width to wrap in.
    box->wordWrap = height > 0;
    box->stretch = stretch;
    box->styleName = style;
    return box;
}

// The text stays empty and the box sits in the band's top left corner; what prints comes from the
// band's data source.
TextBox* fieldBox(Band* band, const QString& field, double width, double height)
{
    TextBox* box = textBox(band, QString(), 0, 0, width, height);
    box->fieldName = field;
    return box;
}

// Reads only the lines this box shows, from firstLine on, so a piece continued on another page
// gives just its own part. Lines are joined with nothing between them: wrapped text reads as it
// was written, but line feeds vanish.
QString boxText(const PreparedBox& box)
{
    QStringList lines;
    for (int i = 0; i < box.lineCount; ++i)
        lines << box.text->lineText(box.firstLine + i);
    return lines.join(QString());
}

// Every box's text of the report in print order, one entry per band.
QStringList bandTexts(const PreparedReport& prepared)
{
    QStringList out;
    for (const PreparedPage& page : prepared.pages)
        for (const PreparedBand& band : page.bands) {
            // A band without boxes still adds an empty string, so the result has as many entries
            // as there are bands.
            QStringList texts;
            for (const PreparedBox& box : band.boxes)
                texts << boxText(box);
            out << texts.join(u' ');
        }
    return out;
}

// Holds no spaces or line feeds, so each break in it must be made by the wrapping, between two
// characters.
const QString kLongChinese = QStringLiteral(
    "變更設計審查主要為提供施工過程中即早確認適法疑義事項，避免重工損失，惟請確實衡量個案變動程度，"
    "勿濫用行政資源。消防安全設備之設計與監造應依相關法規辦理，本表所列各項均應逐一檢視並詳實記載。");

}  // namespace

TEST(PageSetup, StandardAndCustomPapers)
{
    struct Case {
        int code;
        PaperOrientation orientation;
        double width, height;
    };
    // Sizes are those after turning: Letter is 215.9 by 279.4 upright and so 279.4 by 215.9 in
    // landscape.
    const Case cases[] = {
        {kPaperA4, PaperOrientation::Portrait, 210, 297},
        {kPaperA4, PaperOrientation::Landscape, 297, 210},
        {kPaperA3, PaperOrientation::Portrait, 297, 420},
        {kPaperLetter, PaperOrientation::Landscape, 279.4, 215.9},
        {11 /* A5 */, PaperOrientation::Portrait, 148, 210},
    };
    for (const Case& c : cases) {
        // The margins are left, top, right, bottom, so 14 + 13 = 27 comes off the width and 10 +
        // 10 = 20 off the height. A4 upright leaves 183 by 277.
        const PageSetup setup = PageSetup::standard(c.code, c.orientation, QMarginsF(14, 10, 13, 10));
        EXPECT_NEAR(setup.paperWidth(), c.width, 0.1) << c.code;
        EXPECT_NEAR(setup.paperHeight(), c.height, 0.1) << c.code;
        EXPECT_NEAR(setup.usableWidth(), c.width - 27, 0.1);
        EXPECT_NEAR(setup.usableHeight(), c.height - 20, 0.1);
        // This size comes from Qt's page layout. The wider tolerance of 0.5 mm leaves room for
        // sizes in whole points, one point being about 0.35 mm.
        const QSizeF laid = setup.pageLayout().fullRect(QPageLayout::Millimeter).size();
        EXPECT_NEAR(laid.width(), c.width, 0.5) << c.code;
        EXPECT_NEAR(laid.height(), c.height, 0.5) << c.code;
    }
    // A custom page is printed as given, whatever its orientation says.
    const PageSetup custom = PageSetup::custom(100, 150, PaperOrientation::Landscape, QMarginsF());
    // Turning the page would give 150 by 100, so the checks below fail if the orientation is
    // applied.
    const QSizeF laid = custom.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(laid.width(), 100, 0.01);
    EXPECT_NEAR(laid.height(), 150, 0.01);

    EXPECT_THROW(PageSetup::standard(9999, PaperOrientation::Portrait, QMarginsF()), ReportError);
    // The custom code carries no size of its own, so it is refused here; such a page has to go
    // through custom() with its measures.
    EXPECT_THROW(PageSetup::standard(kPaperCustom, PaperOrientation::Portrait, QMarginsF()), ReportError);
    EXPECT_THROW(PageSetup::custom(0, 100, PaperOrientation::Portrait, QMarginsF()), ReportError);
}

TEST(TextLayout, ChineseWrapsBetweenAnyCharactersInsideTheWidth)
{
    ReportStyle style;
    style.pointSize = 12;
    const double width = 60;
    const LaidOutText text(kLongChinese, style.font(), width, true, HAlign::Left);
    // Asserted, not just expected, because lineText(0) is read further down.
    ASSERT_GT(text.lineCount(), 3);
    QString joined;
    for (int i = 0; i < text.lineCount(); ++i) {
        joined += text.lineText(i);
        EXPECT_FALSE(text.lineText(i).isEmpty());
    }
    // The source has no line feeds, so joining the lines with nothing between them must give it
    // back exactly; a character dropped or doubled at a break would show.
    EXPECT_EQ(joined, kLongChinese);  // nothing lost, nothing added
    EXPECT_LE(text.naturalWidth(), width + kTol);
    // Full lines are filled: a 12 pt character is 4.23 mm, so a 60 mm line holds 14.
    EXPECT_GE(text.lineText(0).size(), 13);

    // Without wrap only line feeds break lines; LF, CR LF and blank lines all count.
    const LaidOutText lines(QStringLiteral("一\r\n二\n\n四"), style.font(), width, false, HAlign::Left);
    // The lines are 一, 二, an empty one and 四. CR LF has to count as one break, or there would be
    // five.
    ASSERT_EQ(lines.lineCount(), 4);
    EXPECT_EQ(lines.lineText(2), QString());
    EXPECT_EQ(lines.lineText(3), QStringLiteral("四"));
}

TEST(BandLayout, StretchModesAndBandHeight)
{
    Report report;
    ReportPage* page = a4Page(report);
    // The design height of 1 is less than any box needs, so the final height is decided by the
    // boxes.
    Band* band = page->addBand(BandKind::ReportTitle, 1);
    textBox(band, QStringLiteral("短"), 0, 0, 40, 20, StretchMode::None);            // keeps 20
    textBox(band, kLongChinese, 40, 0, 40, 5, StretchMode::ActualHeight);            // grows to its text
    // Its height can be settled only after the other boxes have given the band its height, because
    // its bottom has to meet the band's.
    textBox(band, QStringLiteral("短"), 80, 0, 40, 7, StretchMode::MaxHeight);       // reaches the bottom
    // At its design height this box would reach down to 2 + 30 = 32 mm. The band height expected
    // below leaves that out: the box counts with its shrunk height.
    textBox(band, QStringLiteral("短"), 120, 2, 40, 30, StretchMode::ActualHeight);  // shrinks to one line
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pageCount(), 1);
    const PreparedBand& out = prepared.pages[0].bands.at(0);
    const auto& boxes = out.boxes;
    EXPECT_NEAR(boxes[0].rect.height(), 20, kTol);
    // The text height is that of all its lines plus one gap above and one below.
    const double textHeight = boxes[1].text->linesHeight(boxes[1].lineCount) + 2 * kTextGapY;
    EXPECT_GT(boxes[1].lineCount, 4);
    EXPECT_NEAR(boxes[1].rect.height(), textHeight, kTol);
    // The fixed 20 mm box sets the lower limit and the grown text may exceed it; the band takes
    // the larger.
    EXPECT_NEAR(out.rect.height(), std::max(textHeight, 20.0), kTol);
    EXPECT_NEAR(boxes[2].rect.bottom(), out.rect.bottom(), kTol);
    EXPECT_NEAR(boxes[3].rect.height(), boxes[3].text->fontHeight() + 2 * kTextGapY, kTol);
    // Band placed at the printable area's corner.
    EXPECT_NEAR(out.rect.left(), 10, kTol);
    EXPECT_NEAR(out.rect.top(), 10, kTol);
    // The band spans the whole printable width, 210 - 10 - 10 = 190, although its rightmost box
    // ends at 160.
    EXPECT_NEAR(out.rect.width(), 190, kTol);
}

TEST(BandLayout, AutoWidthCentringAndAlignment)
{
    Report report;
    ReportPage* page = a4Page(report);
    Band* band = page->addBand(BandKind::ReportTitle, 10);
    // Width and height are given as 0, so both have to come from the text.
    TextBox* autoBox = textBox(band, QStringLiteral("消防"), 5, 0, 0, 0);
    autoBox->autoWidth = true;
    TextBox* centred = textBox(band, QStringLiteral("置中"), 0, 0, 0, 0);
    centred->autoWidth = true;
    // Centring wins over the left position of 0 given above.
    centred->centerInBand = true;
    TextBox* bottom = textBox(band, QStringLiteral("底"), 0, 0, 50, 20);
    bottom->vAlign = VAlign::Bottom;
    bottom->hAlign = HAlign::Right;
    const PreparedReport prepared = report.prepare();
    const auto& boxes = prepared.pages[0].bands[0].boxes;
    EXPECT_NEAR(boxes[0].rect.width(), boxes[0].text->naturalWidth() + 2 * kTextGapX, kTol);
    // Rules out a text measured as zero wide, which the check above would accept.
    EXPECT_GT(boxes[0].rect.width(), 5);
    // Prepared boxes are in page coordinates: the left margin of 10 plus the box's own 5.
    EXPECT_NEAR(boxes[0].rect.left(), 15, kTol);
    // The middle of the band is the margin of 10 plus half of 190, so 105 mm from the page's edge.
    EXPECT_NEAR(boxes[1].rect.center().x(), 10 + 95, kTol);
    // Height 0 is one line high.
    EXPECT_NEAR(boxes[0].rect.height(), boxes[0].text->fontHeight() + 2 * kTextGapY, kTol);
    // textTop counts from the top of the box, so the text must end one gap above the box's lower
    // edge at 20, even though the band was designed only 10 high.
    EXPECT_NEAR(boxes[2].textTop + boxes[2].text->fontHeight(), 20 - kTextGapY, kTol);
}

TEST(BandOrder, MasterDetailSubDetailWithHeadersAndFooters)
{
    RowListSource masters({QStringLiteral("NAME")}, {{QStringLiteral("M1")}, {QStringLiteral("M2")}});
    // The detail follows its master: its rows are those of the current master.
    class Details : public DataSource {
    public:
        // Keeps a reference, so the master source must outlive this one; it is declared first for
        // that.
        explicit Details(const RowListSource& master) : m_master(master) {}
        void first() override { m_row = 0; }
        void next() override { ++m_row; }
        // Looks at the master's position on each call, so the row count changes as soon as the
        // master moves: two rows under M1 and one under M2.
        bool eof() const override { return m_row >= (m_master.position() == 0 ? 2 : 1); }
        QVariant value(const QString&) const override
        {
            // The field name is ignored, so any name will do, such as the X used below. The second
            // row under the first master reads D1.2.
            return QStringLiteral("D%1.%2").arg(m_master.position() + 1).arg(m_row + 1);
        }
        QString displayText(const QString& field) const override { return value(field).toString(); }

    private:
        const RowListSource& m_master;
        int m_row = 0;
    } details(masters);
    // One row, read again under each detail row: the engine has to call first() every time, or s
    // would print only once instead of three times.
    RowListSource subs({QStringLiteral("S")}, {{QStringLiteral("s")}});
    // Has a column but no rows, so eof holds from the start.
    RowListSource empty({QStringLiteral("E")}, {});

    Report report;
    ReportPage* page = a4Page(report);
    // Added before the title on purpose: these two are placed by kind, and the summary still
    // prints after all the data.
    textBox(page->addBand(BandKind::ReportSummary, 5), QStringLiteral("summary"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::ReportTitle, 5), QStringLiteral("title"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::PageHeader, 5), QStringLiteral("page-header"), 0, 0, 50, 5);
    // A header belongs to the data band that follows it. It prints once before the first row, not
    // before each one.
    textBox(page->addBand(BandKind::Header, 5), QStringLiteral("master-header"), 0, 0, 50, 5);
    Band* master = page->addBand(BandKind::MasterData, 5);
    master->dataSource = &masters;
    fieldBox(master, QStringLiteral("NAME"), 50, 5);
    Band* child = page->addBand(BandKind::Child, 5);
    // A child is tied to its band by this call. It prints straight after each master row and
    // before that row's details.
    master->setChild(child);
    textBox(child, QStringLiteral("child"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::Header, 5), QStringLiteral("detail-header"), 0, 0, 50, 5);
    Band* detail = page->addBand(BandKind::DetailData, 5);
    detail->dataSource = &details;
    fieldBox(detail, QStringLiteral("X"), 50, 5);
    Band* sub = page->addBand(BandKind::SubDetailData, 5);
    sub->dataSource = &subs;
    fieldBox(sub, QStringLiteral("S"), 50, 5);
    // The three footers close the levels from the inside out: the first belongs to the sub-detail,
    // the next to the detail and the last to the master.
    textBox(page->addBand(BandKind::Footer, 5), QStringLiteral("sub-footer"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::Footer, 5), QStringLiteral("detail-footer"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::Footer, 5), QStringLiteral("master-footer"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::Header, 5), QStringLiteral("empty-header"), 0, 0, 50, 5);
    Band* none = page->addBand(BandKind::MasterData, 5);
    // With no rows, the header and footer around this band are left out too, so nothing starting
    // with "empty-" is in the expected list.
    none->dataSource = &empty;
    fieldBox(none, QStringLiteral("E"), 50, 5);
    textBox(page->addBand(BandKind::Footer, 5), QStringLiteral("empty-footer"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::PageFooter, 5), QStringLiteral("page-footer"), 0, 0, 50, 5);

    const PreparedReport prepared = report.prepare();
    // The layout has 23 bands of 5 mm, 115 mm in all against 277 available, so no page break can
    // disturb the order.
    ASSERT_EQ(prepared.pageCount(), 1);
    // The title comes before the page header. The detail header and footer repeat for each master
    // and the sub-footer for each detail row, while the master's header and footer enclose both
    // masters.
    const QStringList expected{
        "title",   "page-header",   "master-header", "M1", "child",      "detail-header", "D1.1",
        "s",       "sub-footer",    "D1.2",          "s",  "sub-footer", "detail-footer", "M2",
        "child",   "detail-header", "D2.1",          "s",  "sub-footer", "detail-footer", "master-footer",
        "summary", "page-footer"};
    EXPECT_EQ(bandTexts(prepared), expected);
    // The page footer sits at the bottom of the printable area.
    EXPECT_NEAR(prepared.pages[0].bands.back().rect.bottom(), 287, kTol);
}

TEST(Pagination, BandsThatDoNotFitStartANewPageWithItsHeaderAndFooter)
{
    std::vector<QVariantList> rows;
    // Numbered from 1, so a row's text tells which one opens the second page.
    for (int i = 1; i <= 30; ++i)
        rows.push_back({QStringLiteral("row %1").arg(i)});
    RowListSource source({QStringLiteral("N")}, rows);
    Report report;
    ReportPage* page = a4Page(report);  // 277 mm high
    textBox(page->addBand(BandKind::PageHeader, 20), QStringLiteral("head"), 0, 0, 50, 5);
    textBox(page->addBand(BandKind::ColumnHeader, 7), QStringLiteral("columns"), 0, 0, 50, 5);
    Band* data = page->addBand(BandKind::MasterData, 12);
    data->dataSource = &source;
    fieldBox(data, QStringLiteral("N"), 50, 5);
    // Both names can be filled in only with expressions allowed; otherwise the brackets would
    // print as they stand.
    textBox(page->addBand(BandKind::PageFooter, 10), QStringLiteral("[PAGE#]/[TotalPages#]"), 0, 0, 50, 5)
        ->allowExpressions = true;
    // 277 - 20 - 7 - 10 = 240 mm for rows of 12 mm: 20 rows a page.
    const PreparedReport prepared = report.prepare();
    // The headers end at 10 + 20 + 7 = 37 and twenty rows reach 277, exactly where the footer
    // begins. A row that just fits must stay on its page; the other ten go to the second.
    ASSERT_EQ(prepared.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        // The headers and the footer must be on both pages, with the page's own number in the
        // footer.
        const auto& bands = prepared.pages[static_cast<size_t>(p)].bands;
        EXPECT_EQ(bands.front().kind, BandKind::PageHeader);
        EXPECT_EQ(bands[1].kind, BandKind::ColumnHeader);
        EXPECT_EQ(bands.back().kind, BandKind::PageFooter);
        EXPECT_EQ(boxText(bands.back().boxes[0]), QStringLiteral("%1/2").arg(p + 1));
        for (const PreparedBand& band : bands)
            EXPECT_LE(band.rect.bottom(), 287 + kTol);
    }
    // Two headers, twenty rows and the footer.
    EXPECT_EQ(prepared.pages[0].bands.size(), 2u + 20u + 1u);
    // Index 2 is the first band after the two headers, so the second page carries on right after
    // row 20.
    EXPECT_EQ(boxText(prepared.pages[1].bands[2].boxes[0]), QStringLiteral("row 21"));
}

TEST(Pagination, BandTallerThanAPageSplitsAtLineBoundaries)
{
    Report report;
    ReportPage* page = a4Page(report);
    Band* title = page->addBand(BandKind::ReportTitle, 50);
    textBox(title, QStringLiteral("before"), 0, 0, 50, 5);
    // Has no data source, so it prints once.
    Band* tall = page->addBand(BandKind::MasterData, 1);
    QString text;
    // Padded to three digits, as in 第001行, so each line is unique and a lost or repeated one shows
    // in the final comparison.
    for (int i = 1; i <= 120; ++i)
        text += QStringLiteral("第%1行\n").arg(i, 3, 10, QChar(u'0'));
    text.chop(1);
    TextBox* left = textBox(tall, text, 0, 0, 60, 5, StretchMode::ActualHeight);
    // Follows the height of its neighbour, so it has to be split along with it.
    textBox(tall, QStringLiteral("右"), 60, 0, 60, 5, StretchMode::MaxHeight);
    ReportStyle big;
    big.name = QStringLiteral("big");
    big.pointSize = 14;
    big.frame = true;
    report.addStyle(big);
    // The style is looked up by name when the report is prepared, so it only has to be in the
    // report by then.
    left->styleName = QStringLiteral("big");

    const PreparedReport prepared = report.prepare();
    // At 14 pt a line takes about 4.94 mm or more, so 120 lines need at least 593 mm. The first
    // page has 277 - 50 = 227 left and the second 277, 504 together, so a third is needed.
    ASSERT_GE(prepared.pageCount(), 3);
    QStringList lines;
    for (size_t p = 0; p < prepared.pages.size(); ++p) {
        for (const PreparedBand& band : prepared.pages[p].bands) {
            EXPECT_LE(band.rect.bottom(), 287 + kTol) << "page " << p + 1;
            if (band.kind != BandKind::MasterData)
                continue;
            // The first piece is not marked as continued; each later one is.
            EXPECT_EQ(band.continued, p > 0);
            const PreparedBox& box = band.boxes.at(0);
            // Every line printed lies whole inside its page's box.
            const double lastBottom =
                box.rect.top() + box.textTop + box.text->lineTop(box.lineCount - 1) + box.text->fontHeight();
            // lineTop gets a line number within this piece, not within the whole text, because
            // each piece starts again at the top of its box.
            EXPECT_LE(lastBottom, box.rect.bottom() + kTol);
            EXPECT_LE(box.rect.bottom(), 287 + kTol);
            // Here firstLine is added, since lineText counts lines through the whole text.
            for (int i = 0; i < box.lineCount; ++i)
                lines << box.text->lineText(box.firstLine + i);
        }
    }
    // The band started on the first page, below the title, and no line was lost or repeated.
    EXPECT_EQ(prepared.pages[0].bands.size(), 2u);
    // Joined with line feeds, the pieces from all pages must give back the text exactly.
    EXPECT_EQ(lines.join(u'\n'), text);
}

TEST(PageNumbers, TotalPagesNeedsTheSecondPass)
{
    // Rows of 10 mm in 277 - 5 = 272 mm make 27 a page. Three pages take 81, and the last 19 share
    // the fourth with the summary.
    std::vector<QVariantList> rows(100, QVariantList{QStringLiteral("x")});
    RowListSource source({QStringLiteral("F")}, rows);
    Report report;
    ReportPage* page = a4Page(report);
    Band* data = page->addBand(BandKind::MasterData, 10);
    data->dataSource = &source;
    fieldBox(data, QStringLiteral("F"), 20, 5);
    // X is not a known name, so it has to print unchanged, brackets included.
    TextBox* number = textBox(page->addBand(BandKind::PageFooter, 5),
                              QStringLiteral("[PAGE#] of [TotalPages#] [X]"), 0, 0, 80, 5);
    number->allowExpressions = true;
    TextBox* literal =
        textBox(page->addBand(BandKind::ReportSummary, 5), QStringLiteral("[PAGE#]"), 0, 0, 80, 5);
    // The same text as in the footer, but it must print as written when expressions are off.
    literal->allowExpressions = false;

    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pageCount(), 4);
    // Even the first page must show the total of 4, which is known only after all the rows have
    // been laid out.
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(boxText(prepared.pages[static_cast<size_t>(p)].bands.back().boxes[0]),
                  QStringLiteral("%1 of 4 [X]").arg(p + 1));
    const auto& last = prepared.pages[3].bands;
    // The page footer is the last band of the page, so the summary is the one before it.
    EXPECT_EQ(boxText(last[last.size() - 2].boxes[0]), QStringLiteral("[PAGE#]"));
}

TEST(ReportErrors, ClearMessagesForBadDesigns)
{
    {
        Report report;
        // A report without pages is an error, not an empty result.
        EXPECT_THROW(report.prepare(), ReportError);
    }
    {
        Report report;
        // Adding a box with an unknown style raises nothing yet; the error comes from prepare()
        // and has to name the style.
        textBox(a4Page(report)->addBand(BandKind::ReportTitle, 5), QStringLiteral("a"), 0, 0, 10, 5,
                StretchMode::None, QStringLiteral("missing"));
        try {
            report.prepare();
            FAIL() << "no error";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("missing")));
        }
    }
    {
        Report report;
        // A field box on a band without a data source has nowhere to read its value from.
        fieldBox(a4Page(report)->addBand(BandKind::ReportTitle, 5), QStringLiteral("F"), 10, 5);
        EXPECT_THROW(report.prepare(), ReportError);
    }
    {
        RowListSource source({QStringLiteral("A")}, {{1}});
        Report report;
        Band* band = a4Page(report)->addBand(BandKind::MasterData, 5);
        band->dataSource = &source;
        // The source has only column A, so B must be refused, not printed as an empty cell.
        fieldBox(band, QStringLiteral("B"), 10, 5);
        EXPECT_THROW(report.prepare(), ReportError);
    }
    {
        // Headers and footers that leave no room for anything else.
        Report report;
        // Header and footer together take 300 mm of the 277 available, so no band could ever be
        // placed; this must end in an error, not in endless new pages.
        ReportPage* page = a4Page(report);
        page->addBand(BandKind::PageHeader, 150);
        page->addBand(BandKind::PageFooter, 150)->stretches = false;
        EXPECT_THROW(report.prepare(), ReportError);
    }
    // Each row needs as many values as there are columns. Here two values meet one column, and the
    // constructor refuses them.
    EXPECT_THROW(RowListSource({QStringLiteral("A")}, {{1, 2}}), ReportError);
}

// Captions that do not fit their cell are drawn at the largest smaller size that fits, down to
// 7 points, without moving or resizing anything; only then are they clipped.

#include "ebook/bookfonts.h"
#include "ebook/captionfit.h"
#include "ebook/recording.h"
#include "tests/ebook/lambdapage.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace casedesk::ebook;
using casedesk::ebook::test::Page;

namespace {

QFont book(int points)
{
    return QFont(QString::fromUtf16(kBookFontFamily), points);
}

int advance(int points, const QString& text)
{
    return QFontMetrics(ScreenFont(book(points))).horizontalAdvance(text);
}

int lineHeight(int points)
{
    return QFontMetrics(ScreenFont(book(points))).height();
}

}  // namespace

TEST(CaptionFit, TheLargestSmallerSizeThatFitsDownToSeven)
{
    const QString text = QStringLiteral("熱煙複合式局限型");
    // One line, never wrapped: just wide enough for 10 points, one pixel short of 11.
    const int at10 = advance(10, text);
    ASSERT_LT(at10, advance(11, text));
    struct Case {
        int width;
        int points;
        bool fits;
    } cases[] = {
        {advance(12, text), 12, true},  // fits as it stands
        {advance(11, text), 11, true}, {advance(11, text) - 1, 10, true}, {at10, 10, true},
        {advance(7, text), 7, true},   {advance(7, text) - 1, 7, false},  // drawn at 7 points and clipped
    };
    for (const Case& c : cases) {
        const CaptionFit fit = FitCaption(book(12), text, {0, QSize(c.width, 100)});
        EXPECT_EQ(fit.font.pointSize(), c.points) << c.width;
        EXPECT_EQ(fit.fits, c.fits) << c.width;
        EXPECT_EQ(fit.font.family(), book(12).family());
    }
    // Bold stays bold; empty text always fits; a font of 7 points or less is never made larger.
    QFont bold = book(16);
    bold.setBold(true);
    EXPECT_TRUE(FitCaption(bold, text, {0, QSize(advance(12, text), 100)}).font.bold());
    EXPECT_TRUE(FitCaption(book(12), QString(), {0, QSize(0, 0)}).fits);
    const CaptionFit tiny = FitCaption(book(6), text, {0, QSize(10, 100)});
    EXPECT_EQ(tiny.font.pointSize(), 6);
    EXPECT_FALSE(tiny.fits);
}

TEST(CaptionFit, WrappedTextMustFitTheHeightToo)
{
    // Eight characters stacked one per line in a column one character wide.
    const QString text = QStringLiteral("熱煙複合式局限型");
    const int column = advance(12, QStringLiteral("熱")) + 4;
    const CaptionFit roomy = FitCaption(book(12), text, {column, QSize(column, 8 * lineHeight(12) + 2)});
    EXPECT_EQ(roomy.font.pointSize(), 12);
    const CaptionFit shorter = FitCaption(book(12), text, {column, QSize(column, 8 * lineHeight(12) - 2)});
    EXPECT_LT(shorter.font.pointSize(), 12);
    EXPECT_GE(shorter.font.pointSize(), 7);
    EXPECT_TRUE(shorter.fits);
}

TEST(CaptionFit, CellsKeepTheirPlaceAndSizeOnlyTheCaptionShrinks)
{
    const QString header = QStringLiteral("熱煙複合式局限型");
    const QString requirement = QStringLiteral("採可防止公共危險物品溢漏或飛散之構造");
    const QString title = QStringLiteral(
        "公共危險物品室內儲存場所概要表(辦法第28條-第5類有機過氧化物及A型、B型自反應物質/"
        "獨立、專用、一層建築物)");
    auto body = [&](TEBookControler& c) {
        c.GetFont().setBold(true);
        c.GetFont().setPointSize(16);
        c.LabelText(title, c.nMaxWidth, taCenter, tlCenter);  // wider than the page at 16 points
        c.RestoreFont();
        c.BorderLabel(25, 6, header);  // an upright header, taller than its column in edit mode
        c.BorderLabel(25, 9, header);  // the same with room to spare
        c.BorderScript(200, 1, u'#' + requirement + u'#');  // a requirement longer than its cell
        c.BorderLabel(90, 1, QStringLiteral("辦法第16條"));
        c.BorderScript(200, 1, QStringLiteral("#有##無#"));
        c.BorderLabel(10, 1, QStringLiteral("判定結果欄位"));  // too narrow at any size
    };
    for (const EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        SCOPED_TRACE(mode == EBookMode::Edit ? "edit" : "view");
        TEBookRecControler rec(mode);
        rec.LoadEBook(Page(body));
        const auto& p = rec.Primitives();
        ASSERT_EQ(p.size(), 10u);
        EXPECT_LT(p[0].CaptionFont().pointSize(), 16);  // the title
        EXPECT_TRUE(p[0].CaptionFont().bold());
        if (mode == EBookMode::Edit) {
            EXPECT_LT(p[1].CaptionFont().pointSize(), 12);  // rows of 22 pixels
        }
        EXPECT_EQ(p[2].CaptionFont().pointSize(), 12);
        EXPECT_EQ(p[4].kind, EBookKind::CheckBox);
        EXPECT_LT(p[4].CaptionFont().pointSize(), 12);
        EXPECT_EQ(p[6].kind, EBookKind::Border);
        EXPECT_EQ(p[7].CaptionFont().pointSize(), 12);  // 有 and 無 fit
        EXPECT_EQ(p[8].CaptionFont().pointSize(), 12);
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            EXPECT_FALSE(p[i].captionClipped) << i;
        EXPECT_TRUE(p[9].captionClipped);
        EXPECT_EQ(p[9].CaptionFont().pointSize(), kSmallestCaptionPointSize);

        // Rectangles are measured in the page's own fonts, whatever size the caption is drawn at.
        QFont title16 = ScreenFont(book(16));
        title16.setBold(true);
        EXPECT_EQ(p[0].rect.height(), QFontMetrics(title16).height() + 3);
        EXPECT_EQ(p[1].rect.height(), 6 * rec.RowHeight() + 1);
        if (mode == EBookMode::Edit)
            EXPECT_EQ(p[4].rect.width(), advance(12, requirement) + 22);
        else
            EXPECT_EQ(p[4].captionRect.width(), advance(12, requirement) + 2 + rec.xOffSet);
    }
}

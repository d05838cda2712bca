// Pages filled in by program: each value in the cell the page's own captions head (whatever its
// element number), values that do not fit refused, and each book's page title as the page writes it.

#include "ebook/pagedata.h"
#include "pages/pagefill.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pages;

namespace {

QString ValueOf(const QString& text, int element)
{
    return ebook::EBookPageData(text).GetElementValue(element);
}

}  // namespace

TEST(PageFill, EachValueGoesIntoTheCellItsCaptionsHead)
{
    // 建築物「一般‧無開口」樓層檢討表: E1 under "樓地板面積(A)㎡", E4 the check box "一般", the
    // opening rows of eight cells from E6; a second value of a caption goes into its next cell.
    const QString floor = FilledPageData(PageBook::PlanReview, 1,
                                         {{QStringLiteral("樓地板面積(A)㎡"), {}, QStringLiteral("2162.5")},
                                          {QStringLiteral("一般"), {}, QStringLiteral("Y")},
                                          {QStringLiteral("樓層"), {}, QStringLiteral("1F")},
                                          {QStringLiteral("樓層"), {}, QStringLiteral("2F")},
                                          {QStringLiteral("一般"), {}, QStringLiteral("8")},
                                          {QStringLiteral("小計(㎡)"), {}, QStringLiteral("21.6")}});
    EXPECT_EQ(ValueOf(floor, 1), QStringLiteral("2162.5"));
    EXPECT_EQ(ValueOf(floor, 4), QStringLiteral("Y"));
    EXPECT_EQ(ValueOf(floor, 5), QString());
    EXPECT_EQ(ValueOf(floor, 6), QStringLiteral("1F"));
    EXPECT_EQ(ValueOf(floor, 14), QStringLiteral("2F"));
    EXPECT_EQ(ValueOf(floor, 9), QStringLiteral("8"));  // "開口類別及個數: 一般" of the first row
    EXPECT_EQ(ValueOf(floor, 12), QStringLiteral("21.6"));
    EXPECT_EQ(floor, ebook::EBookPageData(floor).SortedData()) << "the text comes sorted, as pages store it";

    // 滅火器檢查表: a cell addressed by its row's caption and its column's (blanks ignored). The
    // rows of eight: five kind marks, the judgement, the defect, the measure; "設置場所" is the
    // second row (E9 to E16).
    const QString table =
        FilledPageData(PageBook::InspectionReport, 1,
                       {{QStringLiteral("判定"), QStringLiteral("設置場所"), QStringLiteral("○")},
                        {QStringLiteral("A"), QStringLiteral("設 置 場 所"), QStringLiteral("Ｘ")},
                        {{}, QStringLiteral("備註"), QStringLiteral("2F 過期, 已更換")}});
    EXPECT_EQ(ValueOf(table, 14), QStringLiteral("○"));
    EXPECT_EQ(ValueOf(table, 9), QStringLiteral("Ｘ"));
    // The remarks memo: its one line stored as the memo stores it (a comma splits no line).
    EXPECT_EQ(ebook::MemoValueToText(ValueOf(table, 257)), QStringLiteral("2F 過期, 已更換"));
}

TEST(PageFill, AValueThatHasNoCellOrDoesNotFitItIsRefused)
{
    struct Case {
        const char* what;
        PageBook book;
        int code;
        CellValue value;
    };
    const Case cases[] = {
        {"a caption the page does not have",
         PageBook::PlanReview,
         1,
         {QStringLiteral("判定"), {}, QStringLiteral("○")}},
        {"a check box takes Y only",
         PageBook::PlanReview,
         1,
         {QStringLiteral("無開口"), {}, QStringLiteral("是")}},
        {"a fixed list takes its items only",
         PageBook::PlanReview,
         26,
         {QStringLiteral("開口‧換氣裝置"), {}, QStringLiteral("也許")}},
        {"a row the caption does not head",
         PageBook::InspectionReport,
         1,
         {QStringLiteral("判定"), QStringLiteral("蓄水池"), QStringLiteral("○")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(FilledPageData(c.book, c.code, {c.value}), EPageFill);
    }
    // One cell per caption on a page with one such cell: the second value has none.
    EXPECT_THROW(FilledPageData(PageBook::PlanReview, 1,
                                {{QStringLiteral("樓地板面積(A)㎡"), {}, QStringLiteral("1")},
                                 {QStringLiteral("樓地板面積(A)㎡"), {}, QStringLiteral("2")}}),
                 EPageFill);
    EXPECT_THROW(FilledPageData(PageBook::PlanReview, 35, {}), EPageCode);
}

TEST(PageFill, ThePageTitleIsTheOneThePageWrites)
{
    struct Case {
        PageBook book;
        int code;
        const char16_t* title;
    };
    const Case cases[] = {
        {PageBook::PlanReview, 1, u"建築物「一般‧無開口」樓層檢討表"},
        {PageBook::PlanReview, 2, u"滅火器概要表"},
        {PageBook::PlanReview, 26, u""},  // a page without a title
        {PageBook::SiteInspection, 1, u"滅火器測試報告書"},
        {PageBook::SiteInspection, 2, u"室內消防栓設備測試報告書"},
        {PageBook::InspectionReport, 1, u"滅火器檢查表"},
        {PageBook::InspectionReport, 2, u"室內消防栓檢查表"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageTitle(c.book, c.code), QString::fromUtf16(c.title)) << int(c.book) << " " << c.code;
}

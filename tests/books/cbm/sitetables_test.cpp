// The site tables 51 to 73 of the site-inspection book: the plan-review book's site pages cell for
// cell and element for element, but for the head: every title in 16 points and the report-mode
// note from CBMPAGENOTE.

#include "books/cam/sitehead.h"
#include "books/campageclass.h"
#include "books/cbm/cbmpageclass.h"

#include "ebook/recording.h"
#include "ebook/trace.h"

#include <gtest/gtest.h>

#include <set>

using namespace casedesk::books;
using namespace casedesk::books::cbm;
using namespace casedesk::ebook;

namespace {

struct Built {
    std::vector<EBookPrimitive> prims;
    QString trace;
    int sheets = 0;
    int elements = 0;
};

Built Build(std::unique_ptr<TEBook> page, EBookMode mode, bool report = false, QStringView stored = {})
{
    TEBookRecControler rec(mode, stored);
    rec.SetReportMode(report);
    rec.LoadEBook(std::move(page));
    return {rec.Primitives(), rec.Trace(), rec.SheetCount(), rec.ElementCount()};
}

// The title is the first thing a site table draws (after the note, in report mode).
const EBookPrimitive& Title(const Built& b, bool report)
{
    return b.prims.at(report ? 1 : 0);
}

// A page that draws nothing but this book's title line.
class TitleOnly : public TCBMEBook {
public:
    explicit TitleOnly(QString title) : TCBMEBook(nullptr, nullptr), m_title(std::move(title)) {}
    void CreateControls() override
    {
        Controler().nMaxWidth = 740;
        PageTitle(m_title);
    }

private:
    QString m_title;
};

}  // namespace

TEST(CBMSiteTables, EveryCodeOpensThePlanReviewPageOfThatCode)
{
    for (int code = 51; code <= 73; ++code) {
        const TCBMPageClass* cls = CBMPageClass(code);
        ASSERT_NE(cls, nullptr) << code;
        EXPECT_EQ(cls->Code, code);
        EXPECT_STREQ(cls->ClassName, CAMPageClass(code)->ClassName);
        EXPECT_EQ(QString::fromLatin1(cls->ClassName), QStringLiteral("TCAM%1Frame").arg(code));
    }
    // The head: the note from this book's field, one title size for every length.
    const SitePageHead& head = SiteInspectionSiteHead();
    EXPECT_EQ(head.noteField, QStringLiteral("CBMPAGENOTE"));
    EXPECT_EQ(head.TitlePointSize(QString(13, u'x')), 16);
    EXPECT_EQ(head.TitlePointSize(QString(67, u'x')), 16);
}

TEST(CBMSiteTables, TracesEqualThePlanReviewPagesButForTheTitleFont)
{
    std::set<int> smallerInPlanReview;
    for (int code = 51; code <= 73; ++code) {
        SCOPED_TRACE(code);
        for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
            const Built site = Build(CBMPageClass(code)->Create(nullptr, nullptr), mode);
            const Built plan = Build(CAMPageClass(code)->Create(nullptr, nullptr), mode);
            ASSERT_EQ(site.prims.size(), plan.prims.size());
            EXPECT_EQ(site.sheets, plan.sheets);
            EXPECT_EQ(site.elements, plan.elements);

            const EBookPrimitive& a = Title(site, false);
            const EBookPrimitive& b = Title(plan, false);
            EXPECT_EQ(a.kind, EBookKind::Label);
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.font.pointSize(), 16);
            EXPECT_TRUE(a.font.bold());
            EXPECT_EQ(a.rect.topLeft(), b.rect.topLeft());
            EXPECT_EQ(a.rect.width(), b.rect.width());
            if (b.font.pointSize() != 16) {
                EXPECT_EQ(b.font.pointSize(), 12);
                EXPECT_GE(a.text.size(), 31);
                smallerInPlanReview.insert(code);
            } else {
                EXPECT_EQ(FormatTraceLine(a), FormatTraceLine(b));
            }
            // Everything after the title is the same, in the same fonts.
            for (std::size_t i = 1; i < site.prims.size(); ++i) {
                ASSERT_EQ(FormatTraceLine(site.prims[i]), FormatTraceLine(plan.prims[i])) << i;
                ASSERT_EQ(site.prims[i].font, plan.prims[i].font) << i;
            }
            EXPECT_EQ(site.trace.section(u'\n', 1), plan.trace.section(u'\n', 1));
        }
    }
    // The long titles are larger in this book; 51 to 54, 63 to 65 and 71 to 73 look alike.
    EXPECT_EQ(smallerInPlanReview, (std::set<int>{55, 56, 57, 58, 59, 60, 61, 62, 66, 67, 69, 70}));
}

TEST(CBMSiteTables, TitleIsTheOneThisBooksBaseDraws)
{
    // The site tables' head and the book's own PageTitle give the same title line.
    for (int code : {51, 62, 70}) {
        const Built site = Build(CBMPageClass(code)->Create(nullptr, nullptr), EBookMode::Edit);
        const EBookPrimitive& title = Title(site, false);
        const Built own = Build(std::make_unique<TitleOnly>(title.text), EBookMode::Edit);
        ASSERT_EQ(own.prims.size(), 1u);
        EXPECT_EQ(FormatTraceLine(own.prims[0]), FormatTraceLine(title)) << code;
        EXPECT_EQ(own.prims[0].font, title.font) << code;
        // The next row starts 30 pixels below the title in both.
        EXPECT_EQ(site.prims[1].rect.top(), 30) << code;
    }
}

TEST(CBMSiteTables, ReportModeNoteComesFromThisBooksField)
{
    const MemoryBookRecord page{{QStringLiteral("CBMPAGENOTE"), QStringLiteral("site-inspection note")},
                                {QStringLiteral("CAMPAGENOTE"), QStringLiteral("plan-review note")}};
    for (int code : {51, 62, 73}) {
        SCOPED_TRACE(code);
        const Built site = Build(CBMPageClass(code)->Create(nullptr, &page), EBookMode::View, true);
        const Built plan = Build(CAMPageClass(code)->Create(nullptr, &page), EBookMode::View, true);
        EXPECT_EQ(site.prims.front().text, QStringLiteral("site-inspection note"));
        EXPECT_EQ(plan.prims.front().text, QStringLiteral("plan-review note"));
        EXPECT_EQ(site.prims.front().rect.topLeft(), plan.prims.front().rect.topLeft());
        // Without report mode neither page shows a note.
        const Built quiet = Build(CBMPageClass(code)->Create(nullptr, &page), EBookMode::View);
        EXPECT_EQ(quiet.prims.size() + 1, site.prims.size());
        EXPECT_EQ(quiet.trace.section(u'\n', 1), site.trace.section(u'\n', 2));
    }
}

TEST(CBMSiteTables, StoredValuesTravelBetweenTheBooks)
{
    // The element numbers are the same, so a page's values read alike in either book.
    for (int code : {51, 62, 67, 73}) {
        SCOPED_TRACE(code);
        TEBookRecControler first(EBookMode::Edit);
        first.LoadEBook(CBMPageClass(code)->Create(nullptr, nullptr));
        for (const EBookPrimitive& e : first.Elements())
            first.SetElementValue(e.element, e.kind == EBookKind::CheckBox
                                                 ? QStringLiteral("Y")
                                                 : QStringLiteral("v%1").arg(e.element));
        const QString stored = first.SortedData();
        EXPECT_EQ(stored.count(QStringLiteral("\r\n")), first.ElementCount());

        for (int book = 0; book < 2; ++book) {
            TEBookRecControler again(EBookMode::View, stored);
            again.LoadEBook(book ? CAMPageClass(code)->Create(nullptr, nullptr)
                                 : CBMPageClass(code)->Create(nullptr, nullptr));
            for (const EBookPrimitive& e : again.Elements())
                EXPECT_EQ(e.value, first.GetElementValue(e.element)) << e.element;
            EXPECT_EQ(again.SortedData(), stored);
        }
    }
}

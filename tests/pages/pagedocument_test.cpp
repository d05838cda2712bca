// The page document against a page dataset: the page of the right book for the code, the page's
// records reaching it, nothing written while the text is unchanged, exactly the page-data field
// written when it changed, and an unknown code refused before anything happens.

#include "ebook/recording.h"
#include "pages/pagedocument.h"
#include "tests/pages/pagerows.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace casedesk;
using namespace casedesk::pages;
using casedesk::ebook::EBookMode;
using casedesk::ebook::TEBookRecControler;
using casedesk::pages::test::PageData;
using casedesk::pages::test::PageRows;

namespace {

// Already in the sorted form that WriteBack produces, with a line break after each element, so a
// page opened on it and left alone compares equal to it.
const QString kStored = QStringLiteral("1=甲\r\n2=乙\r\n");

struct BookPage {
    PageBook book;
    int code;
};

// One page of each book.
const BookPage kPages[] = {
    {PageBook::PlanReview, 2},
    {PageBook::SiteInspection, 19},
    {PageBook::InspectionReport, 58},
};

// The number of data fields whose new value the pending change of row 0 carries.
int WrittenFields(const data::ClientDataSet& rows)
{
    const data::DeltaPacket delta = rows.DeltaPacketOf();
    // A result of -1 covers both no pending row and several, so an expected count of 1 fails in
    // those cases too, and rows[0] is read only when it exists.
    if (delta.rows.size() != 1)
        return -1;
    // A field without a new value is an empty optional and is not counted. Rewriting the page text
    // alone gives 1 although the row has four fields.
    return int(std::count_if(delta.rows[0].newValues.begin(), delta.rows[0].newValues.end(),
                             [](const auto& v) { return v.has_value(); }));
}

}  // namespace

TEST(PageDocument, OpensThePageOfItsBookAndWritesNothingWhileUnchanged)
{
    for (const BookPage& p : kPages) {
        SCOPED_TRACE(int(p.book));
        auto rows = PageRows({{p.code, kStored}});
        PageDocument page(p.book, p.code, PageData(*rows));
        auto& c = page.Open<TEBookRecControler>(EBookMode::Edit);
        // More than two elements means that elements 1 and 2, which the next lines read and set,
        // exist on the page of each book.
        EXPECT_GT(c.ElementCount(), 2);
        EXPECT_EQ(c.GetElementValue(2), QStringLiteral("乙"));
        // The same value typed again changes nothing.
        c.SetElementValue(1, u" 甲 ");
        // The typed value has a blank on each side, yet the page still yields "1=甲". The
        // comparison is therefore made on the resulting text, not on whether an element was set.
        EXPECT_FALSE(page.Changed());
        EXPECT_FALSE(page.WriteBack());
        // Browse state together with a change count of zero shows that no edit was left open and
        // none was posted.
        EXPECT_EQ(rows->State(), data::DataSetState::Browse);
        EXPECT_EQ(rows->ChangeCount(), 0);
    }
}

TEST(PageDocument, AnEditWritesThePageDataFieldOnlyAndPostsIt)
{
    for (const BookPage& p : kPages) {
        SCOPED_TRACE(int(p.book));
        // Both rows have the same code and the same text, so nothing but the record position tells
        // them apart.
        auto rows = PageRows({{p.code, kStored}, {p.code, kStored}});
        // The second row is made current before the page is built. RecNo 2 at the end shows that
        // the write stayed on that row and did not go back to the first.
        rows->Next();
        PageDocument page(p.book, p.code, PageData(*rows));
        // Element 10 has no line in the stored text, so this edit adds a line instead of replacing
        // one.
        page.Open<TEBookRecControler>(EBookMode::Edit).SetElementValue(10, u"丙");
        EXPECT_TRUE(page.Changed());
        EXPECT_TRUE(page.WriteBack());
        EXPECT_EQ(rows->State(), data::DataSetState::Browse);
        EXPECT_EQ(rows->ChangeCount(), 1);
        EXPECT_EQ(WrittenFields(*rows), 1);
        EXPECT_EQ(rows->RecNo(), 2);
        // Lines are ordered by element number as text, not by its value: 1, then 10, then 2. A
        // numeric sort would put element 10 last and make pages stored in this order count as
        // changed.
        EXPECT_EQ(PageData(*rows).AsString(), QStringLiteral("1=甲\r\n10=丙\r\n2=乙\r\n"));
        // Written once: the text now stored is the edited one.
        EXPECT_FALSE(page.Changed());
        // The comparison is with what the field holds now, so a second call finds nothing to write
        // and the change count stays at 1.
        EXPECT_FALSE(page.WriteBack());
        EXPECT_EQ(rows->ChangeCount(), 1);
    }
}

TEST(PageDocument, UnsortedStoredTextCountsAsChanged)
{
    // The stored text is compared with the sorted one, as the case windows always did.
    auto rows = PageRows({{19, QStringLiteral("2=乙\r\n1=甲\r\n")}});
    PageDocument page(PageBook::SiteInspection, 19, PageData(*rows));
    // No element is set here. Opening the page is enough for its text to come out as 1, 2 where
    // the field holds 2, 1, and that difference makes WriteBack return true.
    page.Open<TEBookRecControler>(EBookMode::Edit);
    EXPECT_TRUE(page.WriteBack());
    EXPECT_EQ(PageData(*rows).AsString(), kStored);
}

// WriteBack posts an edit it began itself, but when the dataset is already in edit state it leaves
// the posting, or the cancelling, to whoever began it.
TEST(PageDocument, ARecordTheCallerEditsStaysTheCallersToPost)
{
    auto rows = PageRows({{19, kStored}});
    rows->Edit();
    // A second pending value in the same record. If WriteBack posted, this unfinished note would
    // be stored along with the page text.
    rows->FieldByName(QStringLiteral("PAGENOTE"))->setAsString(QStringLiteral("一樓"));
    PageDocument page(PageBook::SiteInspection, 19, PageData(*rows));
    page.Open<TEBookRecControler>(EBookMode::Edit).SetElementValue(3, u"丁");
    EXPECT_TRUE(page.WriteBack());
    EXPECT_EQ(rows->State(), data::DataSetState::Edit);
    // Cancel can still take back the page text because nothing was posted, so the change count is
    // 0 and the stored text is the old one again.
    rows->Cancel();
    EXPECT_EQ(rows->ChangeCount(), 0);
    EXPECT_EQ(PageData(*rows).AsString(), kStored);
}

TEST(PageDocument, APageWithoutRecordStartsEmptyAndItsFirstTextAddsOne)
{
    // A saved page whose form was never filled has no content row yet.
    auto rows = PageRows({});
    PageDocument page(PageBook::InspectionReport, 1, PageData(*rows));
    EXPECT_EQ(page.StoredText(), QString());
    auto& c = page.Open<TEBookRecControler>(EBookMode::Edit);
    // The page's text is empty and so is the stored text, so nothing differs and no row is added
    // just because the page was opened.
    EXPECT_FALSE(page.WriteBack());
    EXPECT_EQ(rows->RecordCount(), 0);
    c.SetElementValue(1, u"甲");
    // The first value makes the text differ from the empty one. With no record to edit, the write
    // has to add one, which takes the record count from 0 to 1.
    EXPECT_TRUE(page.WriteBack());
    EXPECT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(PageData(*rows).AsString(), QStringLiteral("1=甲\r\n"));
}

TEST(PageDocument, TheCaseRecordReachesThePage)
{
    const ebook::MemoryBookRecord caseRecord{{QStringLiteral("CAMNAME"), QStringLiteral("消防大樓")},
                                             {QStringLiteral("ADDR"), QStringLiteral("臺北市")}};
    auto rows = PageRows({{1, QString()}});
    // The records are passed by address, the second one being null here. The case record is
    // declared before the page and so outlives it.
    PageDocument page(PageBook::PlanReview, 1, PageData(*rows), {&caseRecord, nullptr});
    const auto& primitives = page.Open<TEBookRecControler>(EBookMode::View).Primitives();
    // Looks for a drawn primitive whose whole text equals the value. A value that appears inside a
    // longer text would not be found.
    const auto shows = [&](const QString& text) {
        return std::any_of(primitives.begin(), primitives.end(),
                           [&](const auto& p) { return p.text == text; });
    };
    EXPECT_TRUE(shows(QStringLiteral("消防大樓")));
    EXPECT_TRUE(shows(QStringLiteral("臺北市")));
}

TEST(PageDocument, AnUnknownCodeIsRefusedNamingIt)
{
    // Most of the codes lie directly outside a range: 35 follows 34, 26 follows 25, 74 follows 73
    // and 59 follows 58. Zero and -1 cover the lower end.
    struct Case {
        PageBook book;
        int code;
        const char* message;
    } cases[] = {
        {PageBook::PlanReview, 35, "審查案件表單代碼35不存在(應為1至34或51至73)"},
        {PageBook::PlanReview, 0, "審查案件表單代碼0不存在(應為1至34或51至73)"},
        {PageBook::SiteInspection, 26, "勘查案件表單代碼26不存在(應為1至25或51至73)"},
        {PageBook::SiteInspection, 74, "勘查案件表單代碼74不存在(應為1至25或51至73)"},
        {PageBook::InspectionReport, 59, "檢修申報表單代碼59不存在(應為1至58)"},
        {PageBook::InspectionReport, -1, "檢修申報表單代碼-1不存在(應為1至58)"},
    };
    for (const Case& c : cases) {
        // The row carries the refused code itself, so the refusal comes from the ranges of the
        // book and not from a row that cannot be found.
        auto rows = PageRows({{c.code, kStored}});
        try {
            PageDocument page(c.book, c.code, PageData(*rows));
            // Reached only if the constructor did not throw. Without it, an accepted code would
            // pass unnoticed, as the checks in the handler would be skipped.
            ADD_FAILURE() << "code " << c.code << " was opened";
        } catch (const EPageCode& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Book(), c.book);
        }
        EXPECT_EQ(rows->ChangeCount(), 0);
    }
}

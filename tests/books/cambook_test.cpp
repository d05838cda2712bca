/*
 * Tests book pages by loading them into a recording controller and looking at what they left
 * there: the primitives in drawing order, the number of elements, and the font and cell height.
 * SamplePage draws an optional note, a title, two rows of caption and value, and one edit field,
 * so the indexes used in the tests follow that order. Records live in memory, and a null pointer
 * stands for a record that is not there.
 */
#include "books/campageclass.h"
#include "ebook/recording.h"

#include <gtest/gtest.h>

using namespace casedesk::books;
using namespace casedesk::ebook;

namespace {

// A small plan-review page that uses the base's head and case fields.
class SamplePage : public TCAMEBook {
public:
    SamplePage(const BookRecord* xdCAM, const BookRecord* xdCAMPage, QString title)
        : TCAMEBook(xdCAM, xdCAMPage), m_title(std::move(title))
    {
    }
    void CreateControls() override
    {
        // Drawn before the title, so a note that shows is primitive 0 and moves the title to 1.
        PageNote();
        auto& c = Controler();
        c.nMaxWidth = 800;
        PageTitle(m_title);
        // Caption and value take 160 + 640 = 800, the whole of nMaxWidth, so each pair fills one
        // row.
        c.BorderLabel(160, 1, QStringLiteral("場所名稱"));
        c.BorderLabel(640, 1, FieldText(cdCAM, QStringLiteral("CAMNAME")));
        c.BorderLabel(160, 1, QStringLiteral("場所地址"));
        c.BorderLabel(640, 1, FieldText(cdCAM, QStringLiteral("ADDR")));
        // The one control of this page that counts as an element; the labels do not, hence the
        // ElementCount of 1 below.
        c.FullEditText(800, 1);
    }

private:
    QString m_title;
};

}  // namespace

namespace casedesk::books {
// A page class as a page source declares it, with its factory.
class TCAMTestFrame : public TCAMEBook {
public:
    using TCAMEBook::TCAMEBook;
    void CreateControls() override { Controler().EditText(40, 1); }
};
// The macro supplies CreateTCAMTestFrame, which the first test calls.
CAM_PAGE_CLASS(TCAMTestFrame)
}  // namespace casedesk::books

TEST(CAMPageClass, PageFactoryMacroMakesAPageOverTheRecords)
{
    const MemoryBookRecord cam{{QStringLiteral("CAMNAME"), QStringLiteral("大樓")}};
    std::unique_ptr<TCAMEBook> page = CreateTCAMTestFrame(&cam, nullptr);
    TEBookRecControler rec;
    rec.LoadEBook(std::move(page));
    EXPECT_EQ(rec.ElementCount(), 1);
}

TEST(CAMPageClass, CodesWithoutAClassOpenNoPage)
{
    // 35 and 50 lie between the catalogue codes 29 and 73 and are still gaps, so a plain range
    // check would not pass.
    for (int code : {0, 35, 50, 74, 99, -1, 1000})
        EXPECT_EQ(CAMPageClass(code), nullptr) << code;
    EXPECT_TRUE(IsCAMCatalogueCode(29));
    EXPECT_FALSE(IsCAMCatalogueCode(35));
    EXPECT_FALSE(IsCAMCatalogueCode(50));
    EXPECT_TRUE(IsCAMCatalogueCode(73));
}

TEST(CAMEBook, TitleSizeFollowsItsLengthAndTheNextRowStarts30PixelsLower)
{
    // The two sides of the limit: 30 characters still get 16 points, 31 get 12.
    for (int length : {30, 31}) {
        TEBookRecControler rec;
        rec.LoadEBook(std::make_unique<SamplePage>(nullptr, nullptr, QString(length, QChar(u'表'))));
        const EBookPrimitive& title = rec.Primitives().front();
        EXPECT_EQ(title.kind, EBookKind::Label);
        EXPECT_EQ(title.alignment, taCenter);
        EXPECT_TRUE(title.font.bold());
        EXPECT_EQ(title.font.pointSize(), length <= 30 ? 16 : 12) << length;
        // With no page record there is no note, so primitive 1 is the first caption under the
        // title.
        EXPECT_EQ(rec.Primitives()[1].rect.top(), 30) << length;
        EXPECT_EQ(rec.nCellHeight, 25);  // restored
        EXPECT_EQ(rec.GetFont().pointSize(), 12);
        EXPECT_FALSE(rec.GetFont().bold());
    }
}

TEST(CAMEBook, ReadsCaseFieldsAndBuildsWithoutRecords)
{
    const MemoryBookRecord cam{{QStringLiteral("CAMNAME"), QStringLiteral("測試大樓")},
                               {QStringLiteral("ADDR"), QStringLiteral("臺北市中正區")}};
    TEBookRecControler rec;
    rec.LoadEBook(std::make_unique<SamplePage>(&cam, nullptr, QStringLiteral("滅火器概要表")));
    // The title is 0 and the captions are 1 and 3, which puts the field values at 2 and 4.
    EXPECT_EQ(rec.Primitives()[2].text, QStringLiteral("測試大樓"));
    EXPECT_EQ(rec.Primitives()[4].text, QStringLiteral("臺北市中正區"));

    TEBookRecControler bare;
    bare.LoadEBook(std::make_unique<SamplePage>(nullptr, nullptr, QStringLiteral("滅火器概要表")));
    EXPECT_EQ(bare.ElementCount(), 1);
    // The value's label is recorded even without a record, only with empty text, so the indexes
    // stay the same.
    EXPECT_EQ(bare.Primitives()[2].text, QString());

    EXPECT_EQ(TCAMEBook::FieldText(nullptr, QStringLiteral("CAMNAME")), QString());
    // A missing record gives an empty text, but a field the record does not have throws. Field
    // names match without regard to case.
    EXPECT_THROW(TCAMEBook::FieldText(&cam, QStringLiteral("NOSUCH")), std::runtime_error);
    EXPECT_EQ(TCAMEBook::FieldText(&cam, QStringLiteral("camname")), QStringLiteral("測試大樓"));
}

TEST(CAMEBook, PageNoteOnlyInReportModeAndLeavesTheCursor)
{
    const MemoryBookRecord page{{QStringLiteral("CAMPAGENOTE"), QStringLiteral("附註")}};
    const MemoryBookRecord noNote{{QStringLiteral("CAMPAGENOTE"), QString()}};
    // A note needs report mode, a page record and a text that is not empty. The second case meets
    // all three; each of the others fails one.
    struct Case {
        bool report;
        const BookRecord* page;
        bool noteShown;
    } cases[] = {{false, &page, false}, {true, &page, true}, {true, &noNote, false}, {true, nullptr, false}};
    for (const auto& c : cases) {
        TEBookRecControler rec;
        // Must come before LoadEBook, because the page decides about its note while it is being
        // loaded.
        rec.SetReportMode(c.report);
        rec.LoadEBook(std::make_unique<SamplePage>(nullptr, c.page, QStringLiteral("表")));
        const auto& p = rec.Primitives();
        EXPECT_EQ(p.front().text == QStringLiteral("附註"), c.noteShown);
        // The title stands at the top left either way.
        const EBookPrimitive& title = p[c.noteShown ? 1 : 0];
        EXPECT_EQ(title.rect.top(), 1);
        EXPECT_EQ(rec.ElementCount(), 1);
    }
}

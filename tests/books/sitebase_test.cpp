// The site-table base: every row builder and shared section draws its rows and yields its elements,
// leaves the cursor at the start of the line below it and lays out cleanly; the open-space groups,
// the safety distance's exemption, side cells; the page head as the book's policy; the numbering
// checks.

#include "books/cam/sitepages.h"
#include "ebook/recording.h"
#include "ebook/trace.h"
#include "tests/books/sitelint.h"
#include "tests/ebook/lambdapage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace {

// A site page whose body the test gives; the base's builders are open to it.
class SiteTestPage : public TCAM5Base {
public:
    using Body = std::function<void(SiteTestPage&, TEBookControler&)>;
    explicit SiteTestPage(Body body, const SitePageHead& head = PlanReviewSiteHead(),
                          const BookRecord* pageRecord = nullptr)
        : TCAM5Base(nullptr, pageRecord, head), m_body(std::move(body))
    {
    }
    void CreateControls() override { m_body(*this, Controler()); }

    using TCAM5Base::AddBuildingUseRow;
    using TCAM5Base::AddCheckItemRow;
    using TCAM5Base::AddExhaustSection;
    using TCAM5Base::AddExhaustSection23;
    using TCAM5Base::AddHighFlashOpenSpace;
    using TCAM5Base::AddHighRackSection;
    using TCAM5Base::AddIndoorOpenSpace;
    using TCAM5Base::AddItemRow;
    using TCAM5Base::AddLightingRow;
    using TCAM5Base::AddLightningRow;
    using TCAM5Base::AddLightningRow5;
    using TCAM5Base::AddLowRiseOpenSpace;
    using TCAM5Base::AddOutdoorOpenSpace;
    using TCAM5Base::AddPeroxideOpenSpace;
    using TCAM5Base::AddPipingSection;
    using TCAM5Base::AddRackSection;
    using TCAM5Base::AddSafetyDistance;
    using TCAM5Base::AddScriptRow;
    using TCAM5Base::AddScriptRow2;
    using TCAM5Base::AddSignBoardRow;
    using TCAM5Base::AddSignBoardSection;
    using TCAM5Base::AddSubItemRow;
    using TCAM5Base::AddSubRow;
    using TCAM5Base::AddTankDrainRow;
    using TCAM5Base::AddTankValveRow;
    using TCAM5Base::AddVentDeviceRow;
    using TCAM5Base::AddVentilationRow;
    using TCAM5Base::AddVentilationRow21;
    using TCAM5Base::AddVentilationRow23;
    using TCAM5Base::AddVentilationRow3;
    using TCAM5Base::BeginItem;
    using TCAM5Base::BeginItem2;
    using TCAM5Base::BeginSide;
    using TCAM5Base::BeginSubRows;
    using TCAM5Base::EndItem;
    using TCAM5Base::EndItem2;
    using TCAM5Base::EndSide;
    using TCAM5Base::EndSubRows;
    using TCAM5Base::ExpectNext;
    using TCAM5Base::ExpectTotal;
    using TCAM5Base::PageNote;
    using TCAM5Base::PageTitle;

private:
    Body m_body;
};

const QString kArticle = QStringLiteral("ART");

std::unique_ptr<TEBookRecControler> Lay(SiteTestPage::Body body, EBookMode mode = EBookMode::Edit)
{
    auto rec = std::make_unique<TEBookRecControler>(mode);
    rec->LoadEBook(std::make_unique<SiteTestPage>(std::move(body)));
    return rec;
}

// The cell primitives with the given caption.
std::vector<EBookPrimitive> CellsCaptioned(const TEBookRecControler& rec, const QString& caption)
{
    std::vector<EBookPrimitive> out;
    for (const EBookPrimitive& p : rec.Primitives())
        if (p.kind == EBookKind::BorderLabel && p.text == caption)
            out.push_back(p);
    return out;
}

// The kinds of the page's elements as letters: C check box, E inset editor.
QString KindLetters(const TEBookRecControler& rec)
{
    QString s;
    for (const EBookPrimitive& p : rec.Elements())
        s += p.kind == EBookKind::CheckBox ? u'C' : p.kind == EBookKind::EditText ? u'E' : u'?';
    return s;
}

struct SectionCase {
    const char* name;
    std::function<void(SiteTestPage&)> draw;
    int rows;
    int elements;
};

const std::vector<SectionCase>& Sections()
{
    static const std::vector<SectionCase> cases = {
        {"AddSafetyDistance",
         [](SiteTestPage& p) { p.AddSafetyDistance(kArticle, TCAM5Base::WithoutExemption); }, 20, 28},
        {"AddSafetyDistance exempt",
         [](SiteTestPage& p) { p.AddSafetyDistance(kArticle, TCAM5Base::WithExemption); }, 21, 30},
        {"AddOutdoorOpenSpace", [](SiteTestPage& p) { p.AddOutdoorOpenSpace(kArticle); }, 17, 12},
        {"AddLowRiseOpenSpace", [](SiteTestPage& p) { p.AddLowRiseOpenSpace(kArticle); }, 19, 13},
        {"AddHighFlashOpenSpace", [](SiteTestPage& p) { p.AddHighFlashOpenSpace(kArticle); }, 24, 19},
        {"AddIndoorOpenSpace 1-8", [](SiteTestPage& p) { p.AddIndoorOpenSpace(1, 8, kArticle); }, 29, 28},
        {"AddPeroxideOpenSpace 1-7", [](SiteTestPage& p) { p.AddPeroxideOpenSpace(1, 7, kArticle); }, 27, 26},
        {"AddTankDrainRow", [](SiteTestPage& p) { p.AddTankDrainRow(kArticle); }, 3, 2},
        {"AddTankValveRow", [](SiteTestPage& p) { p.AddTankValveRow(kArticle); }, 2, 1},
        {"AddBuildingUseRow", [](SiteTestPage& p) { p.AddBuildingUseRow(); }, 2, 1},
        {"AddExhaustSection", [](SiteTestPage& p) { p.AddExhaustSection(kArticle); }, 4, 3},
        {"AddExhaustSection23", [](SiteTestPage& p) { p.AddExhaustSection23(); }, 7, 5},
        {"AddLightingRow", [](SiteTestPage& p) { p.AddLightingRow(kArticle); }, 2, 2},
        {"AddRackSection", [](SiteTestPage& p) { p.AddRackSection(kArticle); }, 4, 4},
        {"AddHighRackSection", [](SiteTestPage& p) { p.AddHighRackSection(kArticle); }, 5, 6},
        {"AddSignBoardRow", [](SiteTestPage& p) { p.AddSignBoardRow(); }, 7, 4},
        {"AddSignBoardSection", [](SiteTestPage& p) { p.AddSignBoardSection(); }, 9, 5},
        {"AddVentDeviceRow", [](SiteTestPage& p) { p.AddVentDeviceRow(kArticle); }, 3, 2},
        {"AddVentilationRow", [](SiteTestPage& p) { p.AddVentilationRow(kArticle); }, 2, 1},
        {"AddVentilationRow3", [](SiteTestPage& p) { p.AddVentilationRow3(kArticle); }, 3, 2},
        {"AddVentilationRow21", [](SiteTestPage& p) { p.AddVentilationRow21(); }, 3, 2},
        {"AddVentilationRow23", [](SiteTestPage& p) { p.AddVentilationRow23(); }, 8, 3},
        {"AddLightningRow", [](SiteTestPage& p) { p.AddLightningRow(kArticle); }, 4, 3},
        {"AddLightningRow5", [](SiteTestPage& p) { p.AddLightningRow5(kArticle); }, 5, 3},
        {"AddPipingSection", [](SiteTestPage& p) { p.AddPipingSection(kArticle); }, 10, 10},
    };
    return cases;
}

}  // namespace

TEST(SiteBase, EverySectionDrawsItsRowsAndElementsAndEndsAtTheLineStart)
{
    for (const SectionCase& s : Sections()) {
        SCOPED_TRACE(s.name);
        for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
            // Twice in a row: the second starts where the first left the cursor.
            int afterFirst = -1, firstX = -1;
            auto rec = Lay(
                [&](SiteTestPage& p, TEBookControler& c) {
                    s.draw(p);
                    afterFirst = c.Y;
                    firstX = c.X;
                    s.draw(p);
                },
                mode);
            const int row = rec->RowHeight();
            EXPECT_EQ(afterFirst, s.rows * row);
            EXPECT_EQ(firstX, 0);
            EXPECT_EQ(rec->Y, 2 * s.rows * row);
            EXPECT_EQ(rec->ElementCount(), 2 * s.elements);
            // Its article cell, where it has one of its own, spans the whole section.
            for (const EBookPrimitive& art : CellsCaptioned(*rec, kArticle))
                EXPECT_EQ(art.rect.left() + art.rect.width(), 740);
            for (const LintFinding& f : LintLayout(rec->Primitives(), rec->nMaxWidth))
                if (f.kind != LintKind::PastCell)
                    ADD_FAILURE() << f.Describe().toStdString();
        }
    }
}

TEST(SiteBase, OpenSpaceGroupsHaveTheirHeightsAndElements)
{
    const int indoorRows[] = {4, 2, 4, 4, 6, 2, 2, 5};
    const int indoorElements[] = {0, 6, 6, 7, 3, 2, 1, 3};
    for (int g = 1; g <= 8; ++g) {
        auto rec = Lay([g](SiteTestPage& p, TEBookControler&) { p.AddIndoorOpenSpace(g, g, kArticle); });
        EXPECT_EQ(rec->Y, indoorRows[g - 1] * 22) << g;
        EXPECT_EQ(rec->ElementCount(), indoorElements[g - 1]) << g;
    }
    const int peroxideRows[] = {4, 4, 5, 4, 3, 2, 5};
    const int peroxideElements[] = {0, 0, 10, 10, 2, 1, 3};
    for (int g = 1; g <= 7; ++g) {
        auto rec = Lay([g](SiteTestPage& p, TEBookControler&) { p.AddPeroxideOpenSpace(g, g, kArticle); });
        EXPECT_EQ(rec->Y, peroxideRows[g - 1] * 22) << g;
        EXPECT_EQ(rec->ElementCount(), peroxideElements[g - 1]) << g;
    }
    for (const auto& groups : {std::pair{0, 4}, std::pair{5, 9}, std::pair{4, 3}})
        EXPECT_THROW(Lay([groups](SiteTestPage& p, TEBookControler&) {
                         p.AddIndoorOpenSpace(groups.first, groups.second, kArticle);
                     }),
                     EBookLayoutError);
    EXPECT_THROW(Lay([](SiteTestPage& p, TEBookControler&) { p.AddPeroxideOpenSpace(1, 8, kArticle); }),
                 EBookLayoutError);
}

TEST(SiteBase, IndoorOpenSpaceSplitOverTwoSheets)
{
    int firstSheet = 0;
    auto rec = Lay([&](SiteTestPage& p, TEBookControler& c) {
        p.AddIndoorOpenSpace(1, 4, kArticle);
        firstSheet = c.ElementCount();
        c.NewPage();
        p.AddIndoorOpenSpace(5, 8, kArticle);
    });
    EXPECT_EQ(firstSheet, 6 + 6 + 7);
    EXPECT_EQ(rec->ElementCount(), 19 + 3 + 2 + 1 + 3);
    const auto articles = CellsCaptioned(*rec, kArticle);
    ASSERT_EQ(articles.size(), 2u);
    EXPECT_EQ(articles[0].rect.height(), 14 * 22 + 1);
    EXPECT_EQ(articles[1].rect.height(), 15 * 22 + 1);
    EXPECT_EQ(articles[0].sheet, 1);
    EXPECT_EQ(articles[1].sheet, 2);
    // Each beside its groups from their top row.
    EXPECT_EQ(articles[0].rect.top(), 0);
    EXPECT_EQ(articles[1].rect.top(), 0);
}

TEST(SiteBase, PeroxideGroupAloneHasItsArticleBesideItsFirstRow)
{
    auto rec = Lay([](SiteTestPage& p, TEBookControler& c) {
        c.LineFeed(3);  // anywhere on the sheet
        p.AddPeroxideOpenSpace(4, 4, kArticle);
    });
    const auto articles = CellsCaptioned(*rec, kArticle);
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0].rect, QRect(650 - 3, 3 * 22, 90 + 3, 4 * 22 + 1));
    EXPECT_EQ(rec->ElementCount(), 10);
    EXPECT_EQ(rec->Y, 7 * 22);
}

TEST(SiteBase, SafetyDistanceTakesItsExemptionCheckBoxesFirst)
{
    const QString rowKinds = QStringLiteral("ECCECC");  // per direction: distance, 有 無, height, 有 無
    auto plain = Lay([](SiteTestPage& p, TEBookControler&) {
        p.AddSafetyDistance(kArticle, TCAM5Base::WithoutExemption);
    });
    EXPECT_EQ(KindLetters(*plain), QStringLiteral("CCCC") + rowKinds.repeated(4));
    auto exempt = Lay(
        [](SiteTestPage& p, TEBookControler&) { p.AddSafetyDistance(kArticle, TCAM5Base::WithExemption); });
    EXPECT_EQ(KindLetters(*exempt), QStringLiteral("CCCCCC") + rowKinds.repeated(4));
    // E1 is the item itself, E2 the exemption on the first row; the long script follows.
    EXPECT_LT(exempt->Element(1).rect.left(), 140);
    EXPECT_EQ(exempt->Element(2).rect.top(), 1);
    EXPECT_GE(exempt->Element(2).rect.left(), 137);
    EXPECT_GT(exempt->Element(3).rect.top(), 22);
    // The article spans 20 or 21 rows.
    EXPECT_EQ(CellsCaptioned(*plain, kArticle).front().rect.height(), 20 * 22 + 1);
    EXPECT_EQ(CellsCaptioned(*exempt, kArticle).front().rect.height(), 21 * 22 + 1);
    // Editors of design distances are 80 pixels.
    EXPECT_EQ(plain->Element(5).rect.width(), 80 + 3);
}

TEST(SiteBase, SideCellsAndSubRows)
{
    const QString caption = QStringLiteral("AB");
    auto boxed = Lay([&](SiteTestPage& p, TEBookControler&) {
        p.BeginSide(3, caption, TCAM5Base::WithCheckBox);
        p.EndSide();
    });
    ASSERT_EQ(boxed->ElementCount(), 1);
    EXPECT_EQ(boxed->Element(1).kind, EBookKind::CheckBox);
    EXPECT_EQ(boxed->Element(1).text, QString());
    EXPECT_EQ(boxed->Element(1).rect.top(), 1);
    // The caption one character per row under the check box.
    std::vector<int> tops;
    for (const EBookPrimitive& p : boxed->Primitives())
        if (p.kind == EBookKind::Label)
            tops.push_back(p.rect.top());
    EXPECT_EQ(tops, (std::vector<int>{23, 45}));

    auto plain = Lay([&](SiteTestPage& p, TEBookControler& c) {
        p.BeginSide(3, caption, TCAM5Base::WithoutCheckBox);
        EXPECT_EQ(c.X, 20);
        p.BeginSubRows(1, QStringLiteral("s1"), QStringLiteral("#a"));
        p.AddSubRow(1, QStringLiteral("s2"), QStringLiteral("#b"));
        p.EndSubRows(1, QStringLiteral("s3"), QStringLiteral("#c"), kArticle);
        EXPECT_EQ(c.X, 20);  // the side's line start
        p.EndSide();
        EXPECT_EQ(c.X, 0);
    });
    EXPECT_EQ(plain->ElementCount(), 3);
    EXPECT_EQ(CellsCaptioned(*plain, caption).front().rect.width(), 20);
    // One article cell beside the whole group.
    const auto art = CellsCaptioned(*plain, kArticle);
    ASSERT_EQ(art.size(), 1u);
    EXPECT_EQ(art[0].rect, QRect(647, 0, 93, 3 * 22 + 1));
    EXPECT_EQ(plain->Y, 3 * 22);
}

TEST(SiteBase, ItemsOverSeveralRows)
{
    auto rec = Lay([](SiteTestPage& p, TEBookControler& c) {
        p.BeginItem2(3, QStringLiteral("item"));
        p.AddScriptRow2(1, QStringLiteral("#a"), kArticle);
        p.AddScriptRow2(2, QStringLiteral("b"), kArticle);
        p.EndItem2();
        EXPECT_EQ(c.X, 0);
        EXPECT_EQ(c.Y, 3 * 22);
        p.BeginItem(2, QStringLiteral("item"));
        p.AddScriptRow(1, QStringLiteral("#c"), kArticle);
        p.EndItem(1, QStringLiteral("#d#\n"), kArticle);  // a closing mark after a line feed opens none
        p.AddCheckItemRow(1, QStringLiteral("x"), QStringLiteral("#e"), kArticle);
    });
    EXPECT_EQ(KindLetters(*rec), QStringLiteral("CCCCC"));
    EXPECT_EQ(rec->Element(4).text, QStringLiteral("x"));
    EXPECT_EQ(rec->Element(4).rect.left(), 0);
    EXPECT_EQ(rec->Y, 6 * 22);
    for (const LintFinding& f : LintLayout(rec->Primitives(), rec->nMaxWidth))
        ADD_FAILURE() << f.Describe().toStdString();
}

TEST(SiteBase, NumberingChecksNameThePageAndTheNumbers)
{
    try {
        Lay([](SiteTestPage& p, TEBookControler& c) {
            c.EditText(40, 1);
            p.ExpectNext(2);
            p.ExpectTotal(1);
            p.ExpectNext(3);
        });
        FAIL() << "no layout error";
    } catch (const EBookLayoutError& e) {
        EXPECT_STREQ(e.what(), "SiteTestPage: element 3 expected next, but the next is 2");
    }
    EXPECT_THROW(Lay([](SiteTestPage& p, TEBookControler&) { p.ExpectTotal(1); }), EBookLayoutError);
}

namespace {

// A plan-review page drawing only its head with the book's own helpers.
class PlanReviewHeadPage : public TCAMEBook {
public:
    PlanReviewHeadPage(const BookRecord* page, QString title)
        : TCAMEBook(nullptr, page), m_title(std::move(title))
    {
    }
    void CreateControls() override
    {
        PageNote();
        Controler().nMaxWidth = 740;
        PageTitle(m_title);
        Controler().BorderLabel(740, 1, QStringLiteral("row"));
    }

private:
    QString m_title;
};

std::unique_ptr<TEBookRecControler> LayHead(std::unique_ptr<TEBook> page, bool report)
{
    auto rec = std::make_unique<TEBookRecControler>();
    rec->SetReportMode(report);
    rec->LoadEBook(std::move(page));
    return rec;
}

SiteTestPage::Body HeadBody(const QString& title)
{
    return [title](SiteTestPage& p, TEBookControler& c) {
        p.PageNote();
        c.nMaxWidth = 740;
        p.PageTitle(title);
        c.BorderLabel(740, 1, QStringLiteral("row"));
    };
}

}  // namespace

TEST(SiteBase, PlanReviewHeadIsTheBooksOwn)
{
    const MemoryBookRecord record{{QStringLiteral("CAMPAGENOTE"), QStringLiteral("note")}};
    for (int length : {30, 31}) {
        const QString title(length, QChar(u'T'));
        for (bool report : {false, true}) {
            auto book = LayHead(std::make_unique<PlanReviewHeadPage>(&record, title), report);
            auto site = LayHead(
                std::make_unique<SiteTestPage>(HeadBody(title), PlanReviewSiteHead(), &record), report);
            EXPECT_EQ(site->Trace(), book->Trace()) << length << report;
        }
    }
}

TEST(SiteBase, AnotherBooksHeadKeepsItsTitleSizeAndReadsItsNoteField)
{
    const SitePageHead inspection{QStringLiteral("CBMPAGENOTE"), 16};
    const MemoryBookRecord record{{QStringLiteral("CBMPAGENOTE"), QStringLiteral("note")}};
    const QString longTitle(56, QChar(u'T'));
    auto rec = LayHead(std::make_unique<SiteTestPage>(HeadBody(longTitle), inspection, &record), true);
    const auto& p = rec->Primitives();
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0].text, QStringLiteral("note"));
    EXPECT_EQ(p[1].text, longTitle);
    EXPECT_EQ(p[1].font.pointSize(), 16);
    EXPECT_EQ(p[1].rect.top(), 1);  // the note leaves the cursor
    EXPECT_EQ(p[2].rect.top(), 30);
    EXPECT_EQ(PlanReviewSiteHead().TitlePointSize(longTitle), 12);
}

TEST(SiteBase, APageUnderAnotherHeadHasTheSameCellsAndElements)
{
    const SitePageHead inspection{QStringLiteral("CBMPAGENOTE"), 16};
    for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        TEBookRecControler planReview(mode), inspectionBook(mode);
        planReview.LoadEBook(std::make_unique<TCAM55Frame>(nullptr, nullptr));
        inspectionBook.LoadEBook(std::make_unique<TCAM55Frame>(nullptr, nullptr, inspection));
        auto a = planReview.Primitives(), b = inspectionBook.Primitives();
        ASSERT_EQ(a.size(), b.size());
        // Only the title's size differs (the 41-character title: 12 points here, 16 there).
        EXPECT_EQ(a.front().font.pointSize(), 12);
        EXPECT_EQ(b.front().font.pointSize(), 16);
        for (std::size_t i = 1; i < a.size(); ++i)
            EXPECT_EQ(FormatTraceLine(a[i]), FormatTraceLine(b[i])) << i;
    }
}

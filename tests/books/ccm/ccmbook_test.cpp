// The inspection-report book's base: records, page note, row kinds, the common steps, every
// shared builder, the page class lookup and the remarks element table.

#include "books/ccm/ccmpageclass.h"
#include "books/ccm/ccmremarks.h"
#include "layoutprobe.h"
#include "tablelayouts.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>

using namespace casedesk::books;
using namespace casedesk::books::test;
using namespace casedesk::ebook;

namespace {

// A page that runs one step of the book from the top left of a 675-pixel page.
class StepPage : public TCCMBook {
public:
    using Step = std::function<void(StepPage&)>;
    StepPage(Step step, const BookRecord* xdCCMPage = nullptr)
        : TCCMBook(nullptr, xdCCMPage, nullptr), m_step(std::move(step))
    {
    }
    void CreateControls() override
    {
        Controler().nMaxWidth = kPageWidth;
        m_step(*this);
    }

    struct Builder {
        const char* name;
        void (TCCMBook::*step)();
        int elements;
        const char16_t* first;
    };
    static std::vector<Builder> Builders()
    {
        return {
#define CCM_BUILDER(name, elements, first) {#name, &StepPage::name, elements, first},
#include "builderlist.h"
#undef CCM_BUILDER
        };
    }
    void Run(void (TCCMBook::*step)())
    {
        (this->*step)();
    }

    using TCCMBook::AddEightMarkRow;
    using TCCMBook::AddInstrumentTable;
    using TCCMBook::AddKindResultRow;
    using TCCMBook::AddMotorPanelSection;
    using TCCMBook::AddPageNote;
    using TCCMBook::AddRemarks;
    using TCCMBook::AddReservePowerSection;
    using TCCMBook::AddResultRow;
    using TCCMBook::AddStarterSection;
    using TCCMBook::Cell;

private:
    Step m_step;
};

std::unique_ptr<TEBook> Steps(StepPage::Step step, const BookRecord* page = nullptr)
{
    return std::make_unique<StepPage>(std::move(step), page);
}

QString Text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

std::vector<int> Widths(const std::vector<PlacedCell>& cells, std::size_t from)
{
    std::vector<int> out;
    for (std::size_t i = from; i < cells.size(); ++i)
        out.push_back(cells[i].width);
    return out;
}

}  // namespace

TEST(CCMBook, FieldTextReadsTheRecordOrNothing)
{
    const MemoryBookRecord page{{QStringLiteral("CCMPAGENOTE"), QStringLiteral("B1")}};
    EXPECT_EQ(TCCMBook::FieldText(&page, QStringLiteral("ccmpagenote")), QStringLiteral("B1"));
    EXPECT_EQ(TCCMBook::FieldText(nullptr, QStringLiteral("CCMPAGENOTE")), QString());
    EXPECT_THROW(TCCMBook::FieldText(&page, QStringLiteral("CCMDATA")), BookFieldNotFound);
}

TEST(CCMBook, PageNoteOnlyInReportModeWithANote)
{
    const MemoryBookRecord withNote{{QStringLiteral("CCMPAGENOTE"), QStringLiteral("B1-North")}};
    const MemoryBookRecord emptyNote{{QStringLiteral("CCMPAGENOTE"), QString()}};
    struct Case {
        bool report;
        const BookRecord* page;
        bool shown;
    } cases[] = {{false, &withNote, false},
                 {true, &withNote, true},
                 {true, &emptyNote, false},
                 {true, nullptr, false}};
    for (const Case& k : cases) {
        ProbeControler rec;
        rec.SetReportMode(k.report);
        rec.LoadEBook(Steps(
            [](StepPage& p) {
                p.AddPageNote();
                p.AddResultRow(1);
            },
            k.page));
        const auto& cells = rec.Cells();
        ASSERT_FALSE(cells.empty());
        if (k.shown) {
            EXPECT_EQ(cells.front().kind, EBookKind::Label);
            EXPECT_EQ(cells.front().text, QStringLiteral("      B1-North"));
            EXPECT_EQ(cells.front().width, 0);  // fitted to the text
            EXPECT_EQ(rec.Primitives().front().layout, tlCenter);
            EXPECT_EQ(rec.Primitives().front().alignment, taLeftJustify);
        }
        // The first element stands one row lower exactly when the note is shown, and is number 1.
        const PlacedCell& first = cells[k.shown ? 1 : 0];
        EXPECT_EQ(first.element, 1);
        EXPECT_EQ(first.row, k.shown ? 1 : 0);
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(rec.ElementCount(), 4);
    }
}

TEST(CCMBook, RowKindsCellsAndHeights)
{
    struct Case {
        const char* name;
        void (StepPage::*row)(int);
        std::vector<int> widths;
        std::size_t firstMark;
        std::size_t lastMark;
    } cases[] = {
        {"R", &StepPage::AddResultRow, {200, 45, 180, 90}, 2, 2},
        {"X", &StepPage::AddKindResultRow, {45, 45, 45, 45, 45, 45, 155, 90}, 1, 6},
        {"K", &StepPage::AddEightMarkRow, {35, 35, 35, 35, 35, 35, 35, 35, 145, 90}, 1, 8},
    };
    for (const Case& k : cases) {
        for (int h : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << k.name << " height " << h);
            ProbeControler rec;
            rec.LoadEBook(Steps([&](StepPage& p) {
                p.Cell(u"x", 160, h);
                (p.*k.row)(h);
            }));
            const auto& cells = rec.Cells();
            ASSERT_EQ(cells.size(), k.widths.size() + 1);
            EXPECT_EQ(Widths(cells, 1), k.widths);
            EXPECT_EQ(rec.ElementCount(), int(k.widths.size()));
            for (std::size_t i = 1; i < cells.size(); ++i) {
                const bool mark = i >= k.firstMark && i <= k.lastMark;
                EXPECT_EQ(cells[i].kind, mark ? EBookKind::ComboBox : EBookKind::FullEditText) << i;
                if (mark) {
                    EXPECT_EQ(cells[i].text, Text(kMarkItems));
                }
                EXPECT_EQ(cells[i].rows, std::max(h, 1));
                EXPECT_EQ(cells[i].element, int(i));
            }
            EXPECT_EQ(rec.X, 0);
            EXPECT_EQ(rec.Row(), std::max(h, 1));
        }
    }
}

TEST(CCMBook, EveryBuilderFillsItsRowsFromTheLeftEdgeAndEndsAtTheLineStart)
{
    const auto builders = StepPage::Builders();
    EXPECT_EQ(builders.size(), 7u + 94u);
    for (const auto& b : builders) {
        SCOPED_TRACE(b.name);
        ProbeControler rec;
        rec.LoadEBook(Steps([&](StepPage& p) { p.Run(b.step); }));
        EXPECT_EQ(rec.ElementCount(), b.elements);
        ASSERT_FALSE(rec.Cells().empty());
        const PlacedCell& first = rec.Cells().front();
        EXPECT_EQ(first.text, Text(b.first));
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.row, 0);
        EXPECT_EQ(rec.X, 0);
        EXPECT_EQ(rec.GetFont().family(), QString::fromUtf16(kBookFontFamily));
        EXPECT_EQ(rec.GetFont().pointSize(), kBookFontPointSize);
        // The heading is as tall as the rows the builder fills (a list of plain rows aside).
        int rows = 0;
        for (const PlacedCell& c : rec.Cells())
            rows = std::max(rows, c.row + c.rows);
        EXPECT_EQ(rec.Row(), rows);
        if (std::string_view(b.name) != "AddCircuitRows") {
            EXPECT_EQ(first.rows, rows);
        }
        for (const LayoutFault& f : LayoutFaults(rec.Cells(), TCCMBook::kPageWidth))
            ADD_FAILURE() << f.Describe().toStdString();
        // Only the remarks cells are stretched.
        for (const PlacedCell& c : rec.Cells())
            EXPECT_FALSE(c.stretch);
    }
}

TEST(CCMBook, SmallCaptionsHoldForTheirCellOnly)
{
    // AddMotorPanelSection: the control-panel heading at 10 points; AddStarterSection: its
    // heading at 8; AddReservePowerSection: its heading at 8.
    struct Case {
        void (TCCMBook::*step)();
        std::size_t small;
        int points;
    } cases[] = {{&StepPage::AddMotorPanelSection, 1, 10},
                 {&StepPage::AddStarterSection, 0, 8},
                 {&StepPage::AddReservePowerSection, 0, 8}};
    for (const Case& k : cases) {
        TEBookRecControler rec;
        rec.LoadEBook(Steps([&](StepPage& p) { p.Run(k.step); }));
        const auto& prims = rec.Primitives();
        for (std::size_t i = 0; i < prims.size(); ++i) {
            EXPECT_EQ(prims[i].font.pointSize(), i == k.small ? k.points : kBookFontPointSize) << i;
            EXPECT_EQ(prims[i].font.family(), QString::fromUtf16(kBookFontFamily));
            EXPECT_FALSE(prims[i].font.bold());
        }
    }
}

TEST(CCMBook, RemarksSpanThePageWithStretchedCells)
{
    for (int h : {0, 1, 10}) {
        SCOPED_TRACE(h);
        ProbeControler rec;
        rec.LoadEBook(Steps([&](StepPage& p) { p.AddRemarks(h); }));
        const auto& cells = rec.Cells();
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0].kind, EBookKind::BorderLabel);
        EXPECT_EQ(cells[0].text, Text(kRemarksCaption));
        EXPECT_EQ(cells[0].width, 25);
        EXPECT_EQ(cells[1].kind, EBookKind::Memo);
        EXPECT_EQ(cells[1].width, 650);
        EXPECT_EQ(cells[1].element, 1);
        for (const PlacedCell& c : cells) {
            EXPECT_TRUE(c.stretch);
            EXPECT_EQ(c.rows, std::max(h, 1));
        }
        EXPECT_EQ(rec.X, 0);
        EXPECT_EQ(rec.Row(), std::max(h, 1));
    }
}

TEST(CCMBook, InstrumentTableNumbersRowByRowLeftInstrumentFirst)
{
    ProbeControler rec;
    rec.LoadEBook(Steps([](StepPage& p) { p.AddInstrumentTable(); }));
    ASSERT_EQ(rec.ElementCount(), 24);
    const std::array<int, 4> widths = {85, 75, 85, 80};
    // Element 4k+1..4k+4 is one instrument: name 85, model 75, date 85, maker 80.
    for (int n = 1; n <= 24; ++n) {
        const PlacedCell* cell = nullptr;
        for (const PlacedCell& c : rec.Cells())
            if (c.element == n)
                cell = &c;
        ASSERT_NE(cell, nullptr);
        const int instrument = (n - 1) / 4;
        EXPECT_EQ(cell->row, 1 + instrument / 2) << n;
        EXPECT_EQ(cell->width, widths[std::size_t(n - 1) % 4]) << n;
        EXPECT_EQ(cell->x < 25 + 325, instrument % 2 == 0) << n;
    }
}

TEST(CCMFrameClass, EveryCodeOfTheBookGivesItsTable)
{
    for (int code = 1; code <= 58; ++code) {
        const TCCMPageClass& cls = GetCCMFrameClass(code);
        EXPECT_EQ(cls.Code, code);
        EXPECT_EQ(QString::fromLatin1(cls.ClassName),
                  QStringLiteral("TCCM%1Frame").arg(code, 2, 10, QChar(u'0')));
        EXPECT_EQ(FindCCMFrameClass(code), &cls);
    }
    for (int code : {0, 59, -1})
        EXPECT_EQ(FindCCMFrameClass(code), nullptr) << code;
}

TEST(CCMFrameClass, ACodeWithoutAPageIsRefusedNamingTheCode)
{
    for (int code : {0, 59, -1, 100, 1000000, INT_MIN}) {
        SCOPED_TRACE(code);
        try {
            GetCCMFrameClass(code);
            ADD_FAILURE() << "no error";
        } catch (const ECCMPageCode& e) {
            EXPECT_EQ(e.Code(), code);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::number(code))) << e.what();
        }
    }
}

TEST(CCMRemarks, KindsWithoutRemarksAndCodesOutsideTheBookHaveNone)
{
    for (int code : {23, 25, 30, 33, 38, 39, 43, 44, 47, 55, 0, 59, -1})
        EXPECT_FALSE(CCMRemarksElement(code).has_value()) << code;
    int entries = 0;
    for (int code = 1; code <= 58; ++code)
        entries += CCMRemarksElement(code).has_value();
    EXPECT_EQ(entries, 48);
    EXPECT_EQ(CCMRemarksElement(26), 551);
    EXPECT_EQ(CCMRemarksElement(58), 55);
}

// The site-inspection book's base: records, page heads, dash cells, the test-grid cells and the
// page class registry.

#include "books/cbm/cbmpageclass.h"
#include "layoutprobe.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace casedesk::books::cbm;
using namespace casedesk::books::cbm::test;
using namespace casedesk::ebook;

namespace {

// A page whose body is given by the test, with the base's protected steps in reach.
class TestPage : public TCBMEBook {
public:
    using Body = std::function<void(TestPage&, TEBookControler&)>;
    TestPage(Body body, const BookRecord* xdCBM = nullptr, const BookRecord* xdCBMPage = nullptr)
        : TCBMEBook(xdCBM, xdCBMPage), m_body(std::move(body))
    {
    }
    void CreateControls() override { m_body(*this, Controler()); }

    using TCBMEBook::At;
    using TCBMEBook::Band;
    using TCBMEBook::Cell;
    using TCBMEBook::DashCell;
    using TCBMEBook::Dashes;
    using TCBMEBook::DashRow;
    using TCBMEBook::EditRow;
    using TCBMEBook::Edits;
    using TCBMEBook::HaveNoneRow;
    using TCBMEBook::HeaderRow;
    using TCBMEBook::ListRow;
    using TCBMEBook::Memos;
    using TCBMEBook::NoResult;
    using TCBMEBook::PageNote;
    using TCBMEBook::PageTitle;
    using TCBMEBook::Positioned;
    using TCBMEBook::Pt10;
    using TCBMEBook::Pt8;
    using TCBMEBook::Remarks;
    using TCBMEBook::ScriptBand;
    using TCBMEBook::ScriptCell;
    using TCBMEBook::ScriptRow;
    using TCBMEBook::SetGrid;
    using TCBMEBook::TextRow;
    using TCBMEBook::TitleBox;
    using TCBMEBook::YesNoRow;

private:
    Body m_body;
};

std::unique_ptr<TestPage> Page(TestPage::Body body, const BookRecord* page = nullptr)
{
    return std::make_unique<TestPage>(std::move(body), nullptr, page);
}

const QString kTitle13 = QStringLiteral("公共危險物品製造場所概要表");  // 13 characters

}  // namespace

TEST(CBMBook, FieldTextReadsTheRecordAndAnswersEmptyWithoutOne)
{
    const MemoryBookRecord page{{QStringLiteral("CBMPAGENOTE"), QStringLiteral("B1")}};
    EXPECT_EQ(TCBMEBook::FieldText(&page, QStringLiteral("CBMPAGENOTE")), QStringLiteral("B1"));
    EXPECT_EQ(TCBMEBook::FieldText(nullptr, QStringLiteral("CBMPAGENOTE")), QString());
    EXPECT_THROW(TCBMEBook::FieldText(&page, QStringLiteral("CAMPAGENOTE")), BookFieldNotFound);
}

TEST(CBMBook, DashCellShowsOneHyphenPerFifteenPixels)
{
    const struct {
        int width;
        int hyphens;
    } cases[] = {{340, 22}, {320, 21}, {321, 21}, {200, 13}, {45, 3}, {46, 3}, {14, 0}, {15, 1}};
    for (const auto& c : cases) {
        TEBookRecControler rec;
        rec.nMaxWidth = 800;
        rec.LoadEBook(Page([&](TestPage& p, TEBookControler&) { p.DashCell(c.width, 2); }));
        ASSERT_EQ(rec.Primitives().size(), 1u);
        const EBookPrimitive& cell = rec.Primitives()[0];
        EXPECT_EQ(cell.kind, EBookKind::BorderLabel);
        EXPECT_EQ(cell.text, QString(c.hyphens, u'-')) << c.width;
        EXPECT_EQ(cell.rect, QRect(0, 0, c.width, 2 * 22 + 1));
        EXPECT_EQ(rec.ElementCount(), 0);
    }
}

TEST(CBMBook, TitleBoxLeavesTheCursorBelowItsThreeRowsAndTheQueueEmpty)
{
    for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        SCOPED_TRACE(mode == EBookMode::Edit ? "edit" : "view");
        const int row = mode == EBookMode::Edit ? 22 : 25;
        TEBookRecControler rec(mode);
        int x = -1, y = -1, cellHeight = -1;
        bool queueEmpty = false;
        rec.LoadEBook(Page([&](TestPage& p, TEBookControler& c) {
            c.nMaxWidth = 800;
            p.TitleBox(kTitle13);
            x = c.X;
            y = c.Y;
            cellHeight = c.nCellHeight;
            try {
                c.PopXY();
            } catch (const EBookLayoutError&) {
                queueEmpty = true;
            }
            p.Cell(u"next", 100);
        }));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 3 * row);
        EXPECT_EQ(cellHeight, 25);
        EXPECT_TRUE(queueEmpty);

        const auto& prims = rec.Primitives();
        ASSERT_EQ(prims.size(), 3u);
        EXPECT_EQ(prims[0].kind, EBookKind::Border);
        EXPECT_EQ(prims[0].rect, QRect(0, 0, 800, 3 * row + 1));
        const EBookPrimitive& title = prims[1];
        EXPECT_EQ(title.kind, EBookKind::Label);
        EXPECT_EQ(title.text, kTitle13);
        EXPECT_EQ(title.font.pointSize(), 16);
        EXPECT_TRUE(title.font.bold());
        EXPECT_EQ(title.alignment, taCenter);
        EXPECT_EQ(title.layout, tlCenter);
        // One 30-pixel row (less the mode's offset) down, two pixels in, inside the box.
        EXPECT_EQ(title.rect.top(), 30 - (mode == EBookMode::Edit ? 3 : 0) + 1);
        EXPECT_TRUE(prims[0].rect.contains(title.rect)) << title.rect.x() << "," << title.rect.y();
        // The font is back to 12 points regular for what follows.
        EXPECT_EQ(prims[2].font.pointSize(), 12);
        EXPECT_FALSE(prims[2].font.bold());
        EXPECT_EQ(prims[2].rect.topLeft(), QPoint(0, 3 * row));
    }
}

TEST(CBMBook, PageTitleIsSixteenPointsWhateverItsLength)
{
    const QString title56 = QString(56, QChar(0x8868));
    for (const QString& title : {kTitle13, title56}) {
        for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
            TEBookRecControler rec(mode);
            int y = -1, x = -1, cellHeight = -1;
            rec.LoadEBook(Page([&](TestPage& p, TEBookControler& c) {
                c.nMaxWidth = 740;
                p.PageTitle(title);
                x = c.X;
                y = c.Y;
                cellHeight = c.nCellHeight;
            }));
            ASSERT_EQ(rec.Primitives().size(), 1u);
            const EBookPrimitive& label = rec.Primitives()[0];
            EXPECT_EQ(label.font.pointSize(), 16) << title.size();
            EXPECT_TRUE(label.font.bold());
            EXPECT_EQ(label.alignment, taCenter);
            // The label reaches the page width: the cursor wraps by the 30-pixel title row.
            EXPECT_EQ(y, 30);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(cellHeight, 25);
            EXPECT_EQ(rec.GetFont().pointSize(), 12);
            EXPECT_FALSE(rec.GetFont().bold());
        }
    }
}

TEST(CBMBook, PageNoteWritesTheNoteFieldOnlyInReportMode)
{
    const MemoryBookRecord page{{QStringLiteral("CBMPAGENOTE"), QStringLiteral("Block B, floor 3")},
                                {QStringLiteral("CAMPAGENOTE"), QStringLiteral("plan-review note")}};
    const MemoryBookRecord emptyNote{{QStringLiteral("CBMPAGENOTE"), QString()}};
    const struct {
        bool report;
        const BookRecord* record;
        QString shown;
    } cases[] = {
        {false, &page, QString()},
        {true, &page, QStringLiteral("Block B, floor 3")},
        {true, &emptyNote, QString()},
        {true, nullptr, QString()},
    };
    for (const auto& k : cases) {
        TEBookRecControler rec(EBookMode::View);
        rec.SetReportMode(k.report);
        int x = -1, y = -1;
        rec.LoadEBook(Page(
            [&](TestPage& p, TEBookControler& c) {
                c.X = 40;
                c.Y = 50;
                p.PageNote();
                x = c.X;
                y = c.Y;
            },
            k.record));
        EXPECT_EQ(x, 40);
        EXPECT_EQ(y, 50);
        EXPECT_EQ(rec.ElementCount(), 0);
        if (k.shown.isEmpty()) {
            EXPECT_TRUE(rec.Primitives().empty());
            continue;
        }
        ASSERT_EQ(rec.Primitives().size(), 1u);
        EXPECT_EQ(rec.Primitives()[0].kind, EBookKind::Label);
        EXPECT_EQ(rec.Primitives()[0].text, k.shown);
        EXPECT_EQ(rec.Primitives()[0].alignment, taLeftJustify);
    }
}

TEST(CBMBook, TestRowsFillTheGridColumns)
{
    LayoutProbe probe;
    probe.LoadEBook(Page([](TestPage& p, TEBookControler& c) {
        c.nMaxWidth = 800;
        p.SetGrid(415, 340, 45);
        p.HeaderRow();
        p.Band(u"A", 25, 8, [&] {
            p.DashRow(u"a", 390);
            p.ScriptRow(u"b", 390, u"  x\n#y#", 2);
            p.EditRow(u"c", 390);
            p.ListRow(u"d", 390, u"p,q");
            p.YesNoRow(u"e", 390);
            p.Band(u"B", 100, 2, [&] {
                p.HaveNoneRow(u"f", 290, 1, TestPage::NoResult);
                p.TextRow(u"g", 290, u"t");
            });
        });
        p.Cell(u"small", 800, 1, TestPage::Pt8);
        p.Remarks(25, 775, 3);
    }));
    const QStringList expected = {
        "1\t0\t0\t415\t1\tL\t-\t試驗項目",
        "1\t0\t415\t340\t1\tL\t-\t種別．容量等內容",
        "1\t0\t755\t45\t1\tL\t-\t結果",
        "1\t1\t0\t25\t8\tL\t-\tA",
        "1\t1\t25\t390\t1\tL\t-\ta",
        "1\t1\t415\t340\t1\tL\t-\t----------------------",
        "1\t1\t755\t45\t1\tM\t1\t ,○,Ｘ,/",
        "1\t2\t25\t390\t2\tL\t-\tb",
        "1\t2\t415\t340\t2\tB\t-",
        "1\t-\t-\t20\t-\tE\t2",
        "1\t-\t-\t-\t-\tT\t-\tx",
        "1\t-\t-\t-\t-\tC\t3\ty",
        "1\t2\t755\t45\t2\tM\t4\t ,○,Ｘ,/",
        "1\t4\t25\t390\t1\tL\t-\tc",
        "1\t4\t415\t340\t1\tF\t5",
        "1\t4\t755\t45\t1\tM\t6\t ,○,Ｘ,/",
        "1\t5\t25\t390\t1\tL\t-\td",
        "1\t5\t415\t340\t1\tS\t7\tp,q",
        "1\t5\t755\t45\t1\tM\t8\t ,○,Ｘ,/",
        "1\t6\t25\t390\t1\tL\t-\te",
        "1\t6\t415\t340\t1\tY\t9\t是,否",
        "1\t6\t755\t45\t1\tM\t10\t ,○,Ｘ,/",
        "1\t7\t25\t100\t2\tL\t-\tB",
        "1\t7\t125\t290\t1\tL\t-\tf",
        "1\t7\t415\t340\t1\tH\t11\t有,無",
        "1\t7\t755\t45\t1\tL\t-\t---",
        "1\t8\t125\t290\t1\tL\t-\tg",
        "1\t8\t415\t340\t1\tL\t-\tt",
        "1\t8\t755\t45\t1\tM\t12\t ,○,Ｘ,/",
        "1\t9\t0\t800\t1\tL\t-\tsmall\t@8",
        "1\t10\t0\t25\t3\tL*\t-\t備註",
        "1\t10\t25\t775\t3\tO*\t13",
    };
    EXPECT_EQ(probe.Listing(), expected);
    EXPECT_EQ(probe.X, 0);
    EXPECT_EQ(probe.Row(), 13);
    EXPECT_EQ(probe.GetFont().pointSize(), 12);
}

TEST(CBMBook, PositionedBlocksScriptBandsAndCellRuns)
{
    // A block placed by position inside a band (its x from the sheet's edge, its rows from the
    // block's top), the row after it, a band whose cell is a script, runs of memos and dash
    // cells, and a smaller item caption.
    LayoutProbe probe;
    probe.LoadEBook(Page([](TestPage& p, TEBookControler& c) {
        c.nMaxWidth = 800;
        p.SetGrid(300, 450, 50);
        p.Cell(u"top", 800);
        p.Band(u"A", 20, 4, [&] {
            p.Positioned([&] {
                p.At(20, 0);
                p.Cell(u"h", 480, 2);
                p.At(500, 1);
                p.Cell(u"s", 100, 1, TestPage::Pt10);
                p.At(500, 0);
                p.Cell(u"t", 250);
                p.At(600, 1);
                p.DashCell(150, 1);
                p.At(750, 0);
                p.DashCell(50, 2);
            });
            p.Cell(u"r", 80);
            p.Memos(2, 30, 2);
            p.Dashes(3, 20, 2);
            p.Edits(2, 290, 2);
        });
        p.ScriptBand(u"m\n  ", 100, 2, [&] {
            p.ScriptCell(u"x ", 700);
            p.DashRow({u"small", TestPage::Pt8}, 200);
        });
    }));
    const QStringList expected = {
        "1\t0\t0\t800\t1\tL\t-\ttop",
        "1\t1\t0\t20\t4\tL\t-\tA",
        "1\t1\t20\t480\t2\tL\t-\th",
        "1\t2\t500\t100\t1\tL\t-\ts\t@10",
        "1\t1\t500\t250\t1\tL\t-\tt",
        "1\t2\t600\t150\t1\tL\t-\t----------",
        "1\t1\t750\t50\t2\tL\t-\t---",
        "1\t3\t20\t80\t1\tL\t-\tr",
        "1\t3\t100\t30\t2\tO\t1",
        "1\t3\t130\t30\t2\tO\t2",
        "1\t3\t160\t20\t2\tL\t-\t-",
        "1\t3\t180\t20\t2\tL\t-\t-",
        "1\t3\t200\t20\t2\tL\t-\t-",
        "1\t3\t220\t290\t2\tF\t3",
        "1\t3\t510\t290\t2\tF\t4",
        "1\t5\t0\t100\t2\tB\t-",
        "1\t-\t-\t-\t-\tT\t-\tm",
        "1\t-\t-\t20\t-\tE\t5",
        "1\t5\t100\t700\t1\tB\t-",
        "1\t-\t-\t-\t-\tT\t-\tx",
        "1\t-\t-\t10\t-\tE\t6",
        "1\t6\t100\t200\t1\tL\t-\tsmall\t@8",
        "1\t6\t300\t450\t1\tL\t-\t------------------------------",
        "1\t6\t750\t50\t1\tM\t7\t ,○,Ｘ,/",
    };
    EXPECT_EQ(probe.Listing(), expected);
    EXPECT_EQ(probe.X, 0);
    EXPECT_EQ(probe.Row(), 7);

    // A position outside a block, or off the rows of its block, is a layout error.
    TEBookRecControler rec;
    EXPECT_THROW(rec.LoadEBook(Page([](TestPage& p, TEBookControler&) { p.At(0, 0); })), EBookLayoutError);
    TEBookRecControler off;
    EXPECT_THROW(off.LoadEBook(Page([](TestPage& p, TEBookControler& c) {
        p.Positioned([&] {
            c.Y += 5;
            p.At(0, 1);
        });
    })),
                 EBookLayoutError);
}

TEST(CBMPageClass, GivesTheReportAndSiteClassesAndNoneOutsideTheBook)
{
    for (int code = 1; code <= 25; ++code) {
        const TCBMPageClass* cls = CBMPageClass(code);
        ASSERT_NE(cls, nullptr) << code;
        EXPECT_EQ(cls->Code, code);
        EXPECT_EQ(QString::fromLatin1(cls->ClassName),
                  QStringLiteral("TCBM%1Frame").arg(code, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(IsCBMCatalogueCode(code));
    }
    for (int code : {0, 26, 50, 74, -1, 100, INT_MIN, INT_MAX}) {
        EXPECT_EQ(CBMPageClass(code), nullptr) << code;
        EXPECT_FALSE(IsCBMCatalogueCode(code)) << code;
    }
    EXPECT_STREQ(CBMPageClass(51)->ClassName, "TCAM51Frame");
    EXPECT_STREQ(CBMPageClass(73)->ClassName, "TCAM73Frame");
    for (int code : {9, 25, 51, 73})
        EXPECT_TRUE(IsCBMCatalogueCode(code)) << code;
    // Every code of the book opens a page; no other does.
    for (int code = -2; code <= 100; ++code)
        EXPECT_EQ(CBMPageClass(code) != nullptr, IsCBMCatalogueCode(code)) << code;
}

TEST(CBMPageClass, PageObjectKeepsTheRecordsItWasGiven)
{
    // Built over records or without them, a report creates the same elements; the records are
    // read only by the page note of report mode.
    const MemoryBookRecord caseRecord{{QStringLiteral("CBMNAME"), QStringLiteral("Site")}};
    const MemoryBookRecord pageRecord{{QStringLiteral("CBMPAGENOTE"), QStringLiteral("note")}};
    for (int code = 1; code <= 25; ++code) {
        TEBookRecControler bare;
        bare.LoadEBook(CBMPageClass(code)->Create(nullptr, nullptr));
        TEBookRecControler over;
        over.LoadEBook(CBMPageClass(code)->Create(&caseRecord, &pageRecord));
        EXPECT_EQ(over.Trace(), bare.Trace()) << code;
    }
}

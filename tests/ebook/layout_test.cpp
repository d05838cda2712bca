// The layout engine: cursor operations, the wrap rule, numbering, the geometry of both modes,
// and the page-data values elements start with.

#include "ebook/bookfonts.h"
#include "ebook/recording.h"
#include "ebook/safebook.h"
#include "tests/ebook/lambdapage.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace casedesk::ebook;
using casedesk::ebook::test::LambdaPage;
using casedesk::ebook::test::Page;

TEST(Layout, CursorOperations)
{
    TEBookRecControler rec;  // edit mode: rows of 25 - 3
    EXPECT_EQ(rec.RowHeight(), 22);
    rec.NewPos(10, 0);
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(10, 22));  // nY = 0 is one row down
    rec.NewPos(10, 3);
    EXPECT_EQ(rec.Y, 66);
    rec.OffSet(5, -1);
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(15, 44));
    rec.OffSet(-15, 0);
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(0, 44));
    rec.X = 70;
    rec.LineFeed(0);  // only back to the line start
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(0, 44));
    rec.X = 70;
    rec.Push();
    rec.X = 200;
    rec.LineFeed(2);
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(70, 88));
    rec.Pop();
    EXPECT_EQ(rec.X, 0);
    rec.X = 70;
    rec.LineFeed(1);
    EXPECT_EQ(rec.X, 0);

    TEBookRecControler view(EBookMode::View);
    EXPECT_EQ(view.RowHeight(), 25);
    view.NewPos(0, 0);
    EXPECT_EQ(view.Y, 25);
}

TEST(Layout, PushXYIsFirstInFirstOutAndStackPushXYLastInFirstOut)
{
    TEBookRecControler rec;
    rec.X = 1, rec.Y = 2;
    rec.PushXY();
    rec.StackPushXY();
    rec.X = 3, rec.Y = 4;
    rec.PushXY();
    rec.StackPushXY();
    rec.PopXY();
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(1, 2));
    rec.PopXY();
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(3, 4));
    rec.StackPopXY();
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(3, 4));
    rec.StackPopXY();
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(1, 2));
}

TEST(Layout, PoppingWhatWasNeverSavedIsALayoutError)
{
    TEBookRecControler rec;
    EXPECT_THROW(rec.Pop(), EBookLayoutError);
    EXPECT_THROW(rec.PopXY(), EBookLayoutError);
    EXPECT_THROW(rec.StackPopXY(), EBookLayoutError);
    rec.PushXY();
    rec.PopXY();
    EXPECT_THROW(rec.PopXY(), EBookLayoutError);
}

TEST(Layout, WrapRule)
{
    TEBookRecControler rec;
    rec.nMaxWidth = 200;
    rec.FullEditText(100, 1);
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(100, 0));
    rec.FullEditText(100, 2);  // ends at the edge: down by its own height
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(0, 44));
    rec.Border(200, 3, false);  // the cursor stays, no wrap check
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(0, 44));
    rec.BorderToEnd(1);
    EXPECT_EQ(rec.Primitives().back().rect, QRect(0, 44, 200, 23));
    rec.Border(200, 0, true);  // 0 rows count as one
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(0, 66));
    rec.LabelText(QStringLiteral("標題"), 197);  // a label reaching the edge feeds by nCellHeight
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(0, 91));

    rec.X = 50;
    rec.Push();
    rec.BorderLabel(150, 2, QStringLiteral("項目"));  // wraps to the line start in force
    EXPECT_EQ(std::pair(rec.X, rec.Y), std::pair(50, 135));
}

TEST(Layout, EditGeometryOverlapsCellsByThreePixels)
{
    TEBookRecControler rec;
    rec.Border(100, 1, true);
    rec.FullEditText(60, 1);
    rec.EditText(50, 1);
    rec.ComboBox(40, 2, QStringLiteral("有,無"));
    rec.CheckBox(QStringLiteral("有"), 1);
    rec.Memo(80, 1);
    const auto& p = rec.Primitives();
    ASSERT_EQ(p.size(), 6u);
    const int tw = QFontMetrics(ScreenFont(rec.GetFont())).horizontalAdvance(QStringLiteral("有"));
    EXPECT_EQ(p[0].rect, QRect(0, 0, 100, 23));
    EXPECT_EQ(p[1].rect, QRect(97, 0, 63, 23));
    EXPECT_EQ(p[2].rect, QRect(159, 2, 53, 18));
    EXPECT_EQ(p[3].rect, QRect(211, 0, 43, 45));
    EXPECT_EQ(p[4].rect, QRect(252, 1, tw + 22, 23));
    EXPECT_EQ(p[5].rect, QRect(254 + tw + 22 - 3, 0, 83, 23));
    EXPECT_EQ(rec.X, 254 + tw + 22 + 80);
}

TEST(Layout, ViewGeometryHasTallerRowsAndTwoLabelCheckBoxes)
{
    TEBookRecControler rec(EBookMode::View);
    rec.Border(100, 1, true);
    rec.FullEditText(60, 1);
    rec.EditText(50, 1);
    rec.CheckBox(QStringLiteral("有"), 1);
    rec.LabelText(QStringLiteral("公尺"), 40);
    const auto& p = rec.Primitives();
    const int tw = QFontMetrics(ScreenFont(rec.GetFont())).horizontalAdvance(QStringLiteral("有"));
    EXPECT_EQ(p[0].rect, QRect(0, 0, 100, 26));
    EXPECT_EQ(p[1].rect, QRect(97, 0, 63, 26));
    EXPECT_EQ(p[2].rect, QRect(159, 2, 53, 21));
    // Mark: 14 pixels at X + 2, overlapping 3; caption: text width + 2 at the next X + 2.
    EXPECT_EQ(p[3].rect, QRect(213, 1, 17, 23));
    EXPECT_EQ(p[3].captionRect, QRect(230, 1, tw + 5, 23));
    const int afterCheck = 214 + 17 + tw + 5 + 2;
    EXPECT_EQ(p[4].rect.left(), afterCheck - 1);
    EXPECT_EQ(p[4].rect.width(), 43);   // nWidth + 3 in view mode
    EXPECT_EQ(rec.X, afterCheck + 47);  // nWidth + 7

    TEBookRecControler edit;
    edit.LabelText(QStringLiteral("公尺"), 40);
    EXPECT_EQ(edit.Primitives()[0].rect.width(), 39);  // nWidth - 4 + 3
    EXPECT_EQ(edit.X, 43);                             // nWidth + 3
}

TEST(Layout, NumbersContinueOverSheetsAndAgreeInBothModes)
{
    auto body = [](TEBookControler& c) {
        c.BorderLabel(100, 1, QStringLiteral("項目"));
        c.FullEditText(100, 1);
        c.Script(300, 1, QStringLiteral("#有 無#"));
        c.NewPage();
        c.EditText(40, 1);
        c.StringComboBox(60, 1, QStringLiteral("甲,乙"));
        c.Memo(200, 3);
    };
    TEBookRecControler edit(EBookMode::Edit);
    edit.LoadEBook(Page(body));
    TEBookRecControler view(EBookMode::View);
    view.LoadEBook(Page(body));
    EXPECT_EQ(edit.ElementCount(), 7);
    EXPECT_EQ(edit.SheetCount(), 2);
    EXPECT_EQ(view.SheetCount(), 2);
    const auto e = edit.Elements();
    const auto v = view.Elements();
    ASSERT_EQ(e.size(), v.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].element, int(i) + 1);
        EXPECT_EQ(v[i].element, e[i].element);
        EXPECT_EQ(v[i].kind, e[i].kind);
        EXPECT_EQ(v[i].sheet, e[i].sheet);
    }
    EXPECT_EQ(edit.Element(5).sheet, 2);
    EXPECT_EQ(edit.Element(5).rect.topLeft(), QPoint(2, 2));  // the cursor restarted at 0, 0
}

TEST(Layout, ElementsStartWithTheirStoredValues)
{
    TEBookRecControler rec(EBookMode::Edit, u"3=Y\r\n1=一\r\n9=孤兒\r\n");
    rec.LoadEBook(Page([](TEBookControler& c) {
        c.FullEditText(100, 1);
        c.EditText(100, 1);
        c.CheckBox(QStringLiteral("有"), 1);
    }));
    EXPECT_EQ(rec.Element(1).value, QStringLiteral("一"));
    EXPECT_EQ(rec.Element(2).value, QString());
    EXPECT_EQ(rec.Element(3).value, QStringLiteral("Y"));
    // A line for a number the page does not have survives.
    EXPECT_EQ(rec.SortedData(), QStringLiteral("1=一\r\n3=Y\r\n9=孤兒\r\n"));
}

TEST(Layout, LoadEBookFreesThePageOnEveryPath)
{
    bool destroyed = false;
    TEBookRecControler rec;
    rec.LoadEBook(std::make_unique<LambdaPage>([](TEBookControler& c) { c.EditText(10, 1); }, &destroyed));
    EXPECT_TRUE(destroyed);

    destroyed = false;
    TEBookRecControler failing;
    EXPECT_THROW(failing.LoadEBook(std::make_unique<LambdaPage>(
                     [](TEBookControler& c) {
                         c.EditText(10, 1);
                         c.Pop();
                     },
                     &destroyed)),
                 EBookLayoutError);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(failing.ElementCount(), 1);  // what was built before the error stays
}

TEST(Layout, RestoreFontAndSafeBookCombos)
{
    TEBookRecControler rec;
    rec.GetFont().setPointSize(8);
    rec.GetFont().setBold(true);
    rec.RestoreFont();
    EXPECT_EQ(rec.GetFont().family(), QStringLiteral("標楷體"));
    EXPECT_EQ(rec.GetFont().pointSize(), 12);
    EXPECT_FALSE(rec.GetFont().bold());

    struct Combos : TSafeBook {
        void CreateControls() override
        {
            HaveNoneComboBox(40, 1);
            MarkComboBox(40, 1);
            YesNoComboBox(40, 1);
        }
    };
    rec.LoadEBook(std::make_unique<Combos>());
    ASSERT_EQ(rec.ElementCount(), 3);
    EXPECT_EQ(rec.Element(1).text, QStringLiteral("有,無"));
    EXPECT_EQ(rec.Element(2).text, QStringLiteral(" ,○,Ｘ,/"));
    EXPECT_EQ(rec.Element(3).text, QStringLiteral("是,否"));
    EXPECT_EQ(rec.Element(2).kind, EBookKind::ComboBox);
}

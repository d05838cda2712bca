// The look of grid views: the program-wide style sheet on the views the factories make, the
// plain look without one, the read-only colour over the row colours, the preview band under
// each row, and rows that grow to show all of their text (measured only once they are in view).
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/grids/gridstyles.h"
#include "framework/gui/grids/treelist.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "tests/framework/gridtestsheet.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <gtest/gtest.h>

#include <map>

using namespace casedesk;
using data::FieldType;

namespace {

// The text holds no line break, so extra height in a row that shows it comes from wrapping alone.
const QString kLongNote = QStringLiteral(
    "消防安全設備檢修申報書第三頁的附註說明文字，內容相當長，"
    "必須在狹窄的欄位裡折成好幾行才能完整顯示。");

// Records: a key, a short name, a memo and a name joined in for display (read-only in edit
// views). Record 2 has a long memo, record 4 a two-line one; the others none.
struct Notes {
    // The fields are created on this dataset and the raw pointers beside it are used directly by
    // the tests, so none of them may be used once the fixture is gone.
    data::ClientDataSet ds;
    data::Field *id, *name, *note, *joined;
    data::DataSource* source;

    // Record i + 1 sits in view row i. The long memo needs at least 2 rows and the two-line memo
    // at least 4, so Notes(3) has the first but not the second.
    explicit Notes(int rows = 6)
    {
        id = ds.CreateField("ID", FieldType::Integer);
        id->setProviderFlags(data::kKeyProviderFlags);
        id->setDisplayLabel("序號");
        id->setDisplayWidth(4);
        name = ds.CreateField("NAME", FieldType::String);
        name->setSize(10);
        name->setDisplayLabel("名稱");
        note = ds.CreateField("NOTE", FieldType::Memo);
        note->setDisplayLabel("附註");
        // Six characters is deliberately narrow: the growth tests need the long memo to wrap over
        // more than two lines in its own column.
        note->setDisplayWidth(6);
        joined = ds.CreateField("COMPNAME", FieldType::String);
        joined->setSize(10);
        // Empty provider flags set this field apart from NAME, which is otherwise set up alike.
        // The look tests expect the read-only colour in this column and the row colours in NAME.
        joined->setProviderFlags(data::ProviderFlags());
        joined->setDisplayLabel("公司");
        ds.CreateDataSet();
        for (int i = 0; i < rows; ++i) {
            ds.Append();
            id->setAsInteger(i + 1);
            name->setAsString(QStringLiteral("N%1").arg(i + 1));
            if (i == 1)
                note->setAsString(kLongNote);
            // The break is written as CR LF, while the preview test expects a bare LF back, so
            // this record also covers the conversion of line ends.
            if (i == 3)
                note->setAsString(QStringLiteral("第一行\r\n第二行"));
            ds.Post();
        }
        ds.MergeChangeLog();
        // Appending leaves the cursor on the last record; going back to the first makes row 0 the
        // current one when a view is attached.
        ds.First();
        source = ds.NewDataSource();
    }
};

// Sets the program-wide sheet for one test.
class ProgramSheet {
public:
    // Holds the pointer, not a copy, so the sheet must outlive the guard. The tests declare the
    // sheet first and the grid last, which also destroys them in the right order.
    explicit ProgramSheet(const GridTableViewStyleSheet* sheet) : m_before(GridStyleSheet)
    {
        GridStyleSheet = sheet;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // its sheet does not reach the next test.
    ~ProgramSheet() { GridStyleSheet = m_before; }

private:
    const GridTableViewStyleSheet* m_before;
};

// Shows the grid and paints it; the view's picture as shown.
QImage shown(TevGrid& grid, TevBaseGridView& view, QSize size = QSize(520, 360))
{
    grid.resize(size);
    grid.show();
    // A selected or focused cell would be painted in highlight colours and hide the row colours
    // that the tests read.
    view.selectionModel()->clearSelection();
    view.clearFocus();
    QApplication::processEvents();
    // The picture covers the whole view, headers included, so points must be mapped from the
    // viewport or header to the view first. Widget coordinates serve directly as pixel
    // coordinates, which holds at a device pixel ratio of 1.
    return view.grab().toImage();
}

// A point inside a cell, clear of its text (top right corner), in the view's picture.
QPoint cellCorner(const TevBaseGridView& view, int row, int column)
{
    // visualRect answers in viewport coordinates, and mapTo adds the offset of the headers. A cell
    // spanning x 50 to 149 with its top at 20 gives viewport point (146, 21). The row must be in
    // view for the point to lie inside the picture.
    const QRect cell = view.visualRect(view.Model()->index(row, column));
    return view.viewport()->mapTo(&view, cell.topRight() + QPoint(-3, 1));
}

// The position in Columns() doubles as the model's column number, which is how callers use it for
// indexes and widths. It is -1 when no column matches, and an index built from that is invalid.
int columnOf(const TevBaseGridView& view, const data::Field* field)
{
    const auto& columns = view.Columns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == view.GetColumn(field))
            return static_cast<int>(c);
    return -1;
}

// Looks for one pixel of exactly this colour. Smoothed text has blended edges, so a single pure
// pixel counts as proof that text was drawn. Both edges are included because QRect's bottom and
// right are its last pixels, and an empty area gives false.
bool imageHasColor(const QImage& image, const QRect& area, const QColor& color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

// Turns line counts into pixels, so that the height checks follow whatever font the view has.
QFontMetrics fontMetrics(const TevBaseGridView& view)
{
    return QFontMetrics(view.font());
}

}  // namespace

// Checks the look by reading single pixels at spots clear of text: a cell's corner, the edge of a
// header section, the strip below the last row.
TEST(GridLook, FactoryViewsTakeTheProgramSheet)
{
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    // The guard must stand before the grid's views are made, because the factories take the sheet
    // at that moment.
    ProgramSheet program(&sheet);
    Notes notes(3);
    TevGrid grid;
    TevRecordGridEdit* view = grid.NewRecordEdit(notes.source);
    view->SetFirstColumnCount();
    ASSERT_NE(view->GridStyles(), nullptr);
    EXPECT_EQ(view->font().pixelSize(), 16);
    EXPECT_EQ(view->font().family(), QString::fromUtf8(ui::kKaiFamily));
    EXPECT_EQ(view->horizontalHeader()->font().pixelSize(), 16);

    // The extra height leaves empty space below the three rows, one of them tall with the long
    // memo, where the background is read later.
    const QImage image = shown(grid, *view, QSize(520, 700));
    const int name = columnOf(*view, notes.name), joined = columnOf(*view, notes.joined);
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 0, name)), sheet.ContentEven.Color) << "row 0 is even";
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 1, name)), sheet.ContentOdd.Color);
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 2, name)), sheet.ContentEven.Color);
    // The read-only column's own colour wins over the row colours.
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 0, joined)), ui::ReadOnlyColumnColor());
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 1, joined)), ui::ReadOnlyColumnColor());
    // Below the last row: the background; the header; the footer line.
    const QRect lastRow = view->visualRect(view->Model()->index(2, name));
    // Twenty pixels below the last row's bottom edge, past the grid line and still inside the
    // viewport.
    EXPECT_EQ(image.pixelColor(view->viewport()->mapTo(view, lastRow.bottomLeft() + QPoint(3, 20))),
              sheet.Background.Color);
    const QPoint header =
        view->horizontalHeader()->mapTo(view, QPoint(view->horizontalHeader()->sectionPosition(name) + 3, 2));
    EXPECT_EQ(image.pixelColor(header), sheet.Header.Color);
    // Flat sections with a darker line on their right; past the last one, the background.
    const QHeaderView* columns = view->horizontalHeader();
    // The last place on screen is turned into a logical number, since sectionViewportPosition and
    // sectionSize both expect logical sections.
    const int lastColumn = columns->logicalIndex(columns->count() - 1);
    const int pastEnd = columns->sectionViewportPosition(lastColumn) + columns->sectionSize(lastColumn);
    // A section at 300 that is 80 wide ends at pixel 379, so pastEnd is 380, the dark line is read
    // at 379 and the background at 383. The comparison uses rgb() because darker() computes with
    // finer channel values than a pixel holds, and QColor equality would see that difference.
    EXPECT_EQ(image.pixelColor(columns->mapTo(view, QPoint(pastEnd - 1, 2))).rgb(),
              sheet.Header.Color.darker(140).rgb());
    // Without free header space after the last section, the next point would lie outside the
    // header and prove nothing.
    ASSERT_LT(pastEnd + 3, columns->width());
    EXPECT_EQ(image.pixelColor(columns->mapTo(view, QPoint(pastEnd + 3, 2))), sheet.Background.Color);
    const QHeaderView* indicator = view->verticalHeader();
    // Row 1 is read rather than row 0, because row 0 is the current record and carries the
    // indicator's mark.
    EXPECT_EQ(image.pixelColor(indicator->mapTo(view, QPoint(3, indicator->sectionViewportPosition(1) + 3))),
              sheet.Indicator.Color);
    // The caption's exact position depends on the font, so the whole section is searched instead
    // of one point.
    EXPECT_TRUE(imageHasColor(image,
                              QRect(columns->mapTo(view, QPoint(columns->sectionViewportPosition(name), 0)),
                                    QSize(columns->sectionSize(name), columns->height())),
                              sheet.Header.TextColor))
        << "the caption in the header's text colour";
    // The footer lies below the viewport, so a point six pixels under the viewport's bottom edge
    // falls inside it.
    const QPoint footer = view->viewport()->geometry().bottomLeft() + QPoint(3, 6);
    EXPECT_EQ(image.pixelColor(footer), sheet.Footer.Color);

    // A cell's editor shows in its row's colours, not in the background.
    view->edit(view->Model()->index(1, name));
    // Item views make their cell editors children of the viewport, which is why the search starts
    // there.
    const auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The edited cell is in row 1, an odd row, so a match with ContentOdd also shows that the
    // editor did not simply take the first row's colour.
    EXPECT_EQ(editor->palette().color(QPalette::Base), sheet.ContentOdd.Color);

    // Every factory hands the sheet on; the view keeps its own copy.
    for (TevBaseGridView* other : std::initializer_list<TevBaseGridView*>{
             grid.NewRecordInsert(notes.source), grid.NewRecordAppend(notes.source),
             grid.NewSelectView(notes.source), grid.NewMultiSelectView(notes.source),
             grid.NewRecordView(notes.source, false)}) {
        ASSERT_NE(other->GridStyles(), nullptr);
        EXPECT_EQ(other->GridStyles()->ContentEven.Color, sheet.ContentEven.Color);
        EXPECT_NE(other->GridStyles(), &sheet);
    }
}

TEST(GridLook, ASheetGivenLaterAndANewFontReachTheCellsAndTheIndicator)
{
    // Not const, because the test changes the sheet after the view has taken its copy.
    GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    ProgramSheet program(&sheet);
    Notes notes(3);
    TevGrid grid;
    TevRecordGridEdit* view = grid.NewRecordEdit(notes.source);
    const int name = columnOf(*view, notes.name);
    EXPECT_EQ(shown(grid, *view).pixelColor(cellCorner(*view, 0, name)), sheet.ContentEven.Color);

    // This changes the local sheet only. The view keeps painting its own copy until SetGridStyles
    // hands over the new one.
    sheet.ContentEven.Color = ui::tColor(4707838);
    view->SetGridStyles(&sheet);
    const QImage image = view->grab().toImage();
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 0, name)), sheet.ContentEven.Color);
    // The odd row keeps its colour, so the new sheet was applied field by field where it belongs
    // and not as one colour for every row.
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 1, name)), sheet.ContentOdd.Color);

    // The row indicator (its current row marked) widens with its font.
    QHeaderView* indicator = view->verticalHeader();
    // Taken before the font changes, so the comparison does not depend on a fixed pixel width.
    const int narrow = indicator->sizeHint().width();
    QFont big = indicator->font();
    // Far larger than the 16 pixels of the sheet's fonts, so that the width must grow visibly
    // whatever the padding is.
    big.setPixelSize(48);
    indicator->setFont(big);
    EXPECT_GT(indicator->sizeHint().width(), narrow);
}

TEST(GridLook, ViewWithoutSheetKeepsThePlainLook)
{
    ProgramSheet program(nullptr);
    Notes notes(3);
    TevGrid grid;
    TevRecordGridEdit* view = grid.NewRecordEdit(notes.source);
    EXPECT_EQ(view->GridStyles(), nullptr);
    // A stock table view supplies the expected fonts and base colour, so the test holds under
    // whatever style and palette the platform has.
    const QTableView plain;
    EXPECT_EQ(view->font(), plain.font());
    EXPECT_EQ(view->horizontalHeader()->font(), plain.horizontalHeader()->font());
    const QImage image = shown(grid, *view);
    const int name = columnOf(*view, notes.name);
    const QColor base = plain.palette().color(QPalette::Base);
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 0, name)), base);
    // The same colour in rows 0 and 1 shows that no even and odd banding is left without a sheet.
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 1, name)), base);
    EXPECT_EQ(image.pixelColor(cellCorner(*view, 0, columnOf(*view, notes.joined))),
              ui::ReadOnlyColumnColor());

    // A sheet given and taken away again leaves the plain look.
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    view->SetGridStyles(&sheet);
    // Proves that the sheet really took effect; otherwise the checks after its removal would pass
    // without testing anything.
    EXPECT_EQ(view->font().pixelSize(), 16);
    view->SetGridStyles(nullptr);
    EXPECT_EQ(view->font(), plain.font());
    EXPECT_EQ(view->grab().toImage().pixelColor(cellCorner(*view, 0, name)), base);
}

// Row heights are compared with the one-line height or with each other rather than with fixed
// pixel numbers. Each change is followed by a grab(), whose painting brings the heights up to date
// before they are read.
TEST(GridLook, CellsGrowToShowAllTheirTextOnceInView)
{
    ProgramSheet program(nullptr);
    // Two hundred rows are far more than a 360 pixel window can show, so the last ones start well
    // out of view.
    Notes notes(200);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(notes.source, true);
    const int oneLine = view->verticalHeader()->defaultSectionSize();
    shown(grid, *view);
    EXPECT_EQ(view->rowHeight(0), oneLine);
    const int tall = view->rowHeight(1);
    EXPECT_GT(tall, 2 * oneLine) << "the long memo wraps in its narrow column";
    EXPECT_GT(view->rowHeight(3), oneLine) << "two lines of text";
    // The wrapped memo must be taller than the two-line one, which shows that height follows the
    // number of lines and not merely whether there is more than one.
    EXPECT_LT(view->rowHeight(3), tall);
    // Rows never in view keep the one-line height: the cost follows the screen, not the data.
    EXPECT_EQ(view->rowHeight(199), oneLine);

    // A wider column needs fewer lines.
    const int note = columnOf(*view, notes.note);
    // Three times the width leaves the memo fewer lines but still more than one, so the row should
    // land between oneLine and the former height.
    view->setColumnWidth(note, view->columnWidth(note) * 3);
    view->grab();
    EXPECT_LT(view->rowHeight(1), tall);
    EXPECT_GT(view->rowHeight(1), oneLine);

    // New data is measured again: a short text makes the row one line high.
    notes.ds.setRecNo(2);
    notes.ds.Edit();
    notes.note->setAsString(QStringLiteral("短"));
    notes.ds.Post();
    // Record numbers start at 1 and view rows at 0, so the edit of record 2 shows up in row 1.
    view->grab();
    EXPECT_EQ(view->rowHeight(1), oneLine);

    // Scrolled to the end, the rows there are measured.
    notes.ds.setRecNo(200);
    notes.ds.Edit();
    // The last record gets a long memo so that row 199 has something to grow for; until now it had
    // none.
    notes.note->setAsString(kLongNote);
    notes.ds.Post();
    view->scrollToBottom();
    view->grab();
    EXPECT_GT(view->rowHeight(199), 2 * oneLine);
}

TEST(GridLook, ALineLimitKeepsRowsAtMostThatHighAndShowsTheWholeTextInTheTooltip)
{
    ProgramSheet program(nullptr);
    Notes notes(4);
    QStringList measures;
    for (int line = 1; line <= 30; ++line)
        measures << QStringLiteral("%1. 改善措施第%1項").arg(line);
    const QString thirtyLines = measures.join(u'\n');
    notes.ds.First();
    // The long list goes into record 1, so the fixture's two-line memo in row 3 and the empty one
    // in row 2 stay as comparisons.
    notes.ds.Edit();
    notes.note->setAsString(thirtyLines);
    notes.ds.Post();
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(notes.source, true);
    const int note = columnOf(*view, notes.note);
    view->setColumnWidth(note, 300);
    shown(grid, *view, QSize(700, 500));
    const int oneLine = view->verticalHeader()->defaultSectionSize();
    const int unlimited = view->rowHeight(0);
    // Twenty line spacings instead of thirty leave room for differences between fonts, yet stay
    // far above the limit of 5 set next.
    EXPECT_GT(unlimited, 20 * fontMetrics(*view).lineSpacing()) << "without a limit the row shows every line";

    view->SetCellTextMaxLineCount(5);
    view->grab();
    // The limit is five lines plus some padding that must stay smaller than one more line. With a
    // line spacing of 18 it may be anything from 90 to 107.
    const int limit = view->CellTextLimitHeight();
    EXPECT_GE(limit, 5 * fontMetrics(*view).lineSpacing());
    EXPECT_LT(limit, 6 * fontMetrics(*view).lineSpacing());
    EXPECT_EQ(view->rowHeight(0), limit + 1) << "the 30 lines stop at 5 (and the grid line)";
    EXPECT_GT(view->rowHeight(3), oneLine) << "a two-line text keeps its own height";
    EXPECT_LT(view->rowHeight(3), view->rowHeight(0));
    EXPECT_EQ(view->rowHeight(2), oneLine);

    // The cut cell shows its whole text in its tooltip; the cells that show all of theirs are not
    // cut.
    const GridDataModel* model = view->Model();
    EXPECT_TRUE(view->CellTextIsCut(model->index(0, note)));
    EXPECT_FALSE(view->CellTextIsCut(model->index(3, note)));
    EXPECT_FALSE(view->CellTextIsCut(model->index(0, columnOf(*view, notes.name))));
    // The event needs the point twice, in viewport and in screen coordinates. Sending it directly
    // saves waiting for the hover delay.
    const QPoint at = view->visualRect(model->index(0, note)).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    // It goes to the viewport, not the view, because that is the widget under the mouse and item
    // views handle its tooltips there.
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), thirtyLines);
    // The tooltip is global to the application and would otherwise still be visible for later
    // tests.
    QToolTip::hideText();

    // Zero lifts the limit. The row must return to exactly the height it had before, so the
    // earlier cut leaves nothing behind.
    view->SetCellTextMaxLineCount(0);
    view->grab();
    EXPECT_EQ(view->rowHeight(0), unlimited) << "no limit: every line again";
}

TEST(GridLook, TheLastRowsAreMeasuredWhenTheViewIsShownSoTheScrollingEndsOnThem)
{
    ProgramSheet program(nullptr);
    Notes notes(200);
    notes.ds.Last();
    notes.ds.Edit();
    notes.note->setAsString(kLongNote);
    notes.ds.Post();
    // Back to the first record, so the view opens at the top with the tall last row out of sight.
    notes.ds.First();
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(notes.source, true);
    const int oneLine = view->verticalHeader()->defaultSectionSize();
    grid.resize(520, 360);
    // shown() is not used here, because it handles events and paints, which could measure the rows
    // later than this test demands.
    grid.show();  // measured as it shows, before any event is handled
    // The scroll range is worked out from row heights. If the last row counted as 20 pixels while
    // it needs 120, the range would end too early to show it whole.
    const int last = view->rowHeight(199);
    EXPECT_GT(last, 2 * oneLine);
    // At the end of the scroll range the last row shows whole.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->grab();
    // The row's bottom must not pass the viewport's bottom, and the next check keeps its top from
    // lying above the viewport; together they mean it is wholly visible.
    EXPECT_LE(view->rowViewportPosition(199) + last, view->viewport()->height());
    EXPECT_GE(view->rowViewportPosition(199), 0);
}

TEST(GridLook, GridsSizedToTheirColumnsOrSharingTheFreeWidthNeedNoHorizontalScrollBar)
{
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    // The cast gives both entries one type, which a braced list in a range-for needs; a bare
    // nullptr would not match the sheet's pointer.
    for (const GridTableViewStyleSheet* look :
         {static_cast<const GridTableViewStyleSheet*>(nullptr), &sheet}) {
        SCOPED_TRACE(look ? "the program's sheet" : "the plain look");
        ProgramSheet program(look);
        Notes notes(30);
        TevGrid memoGrid;
        TevRecordGridView* memos = memoGrid.NewRecordView(notes.source, true);
        memos->AutoMemoWidth();
        shown(memoGrid, *memos, QSize(700, 200));
        // The vertical bar must be there for the test to mean something, because it takes width
        // away from the columns.
        EXPECT_TRUE(memos->verticalScrollBar()->isVisible()) << "30 rows in 200 pixels";
        // A maximum of 0 means there is nothing to scroll sideways.
        EXPECT_EQ(memos->horizontalScrollBar()->maximum(), 0) << "the memo takes the free width, no more";
        // Far more than a display width of 6 characters asks for, so the memo really took up the
        // free space.
        EXPECT_GT(memos->columnWidth(columnOf(*memos, notes.note)), 300);

        TevGrid fitted;
        TevRecordGridView* sized = fitted.NewRecordView(notes.source, true);
        sized->AutoWidth();
        // Passes the grid's own width back so that resizing does not undo AutoWidth. The height of
        // 200 brings in the vertical bar, which the fitted width has to allow for.
        shown(fitted, *sized, QSize(fitted.width(), 200));
        EXPECT_EQ(sized->horizontalScrollBar()->maximum(), 0) << "the grid as wide as its columns";
        // The width reported for the indicator must equal what the header really takes up, or a
        // sum built from it would not match the columns on screen.
        EXPECT_EQ(sized->IndicatorWidth(), sized->verticalHeader()->width());
    }
}

TEST(GridLook, PreviewShowsTheFieldUnderEachRowInItsStyle)
{
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    ProgramSheet program(&sheet);
    Notes notes(6);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(notes.source, true);
    const int note = columnOf(*view, notes.note);
    // Moving the field takes its column out of the cells, so its text no longer makes the cells
    // taller and the band alone accounts for extra height.
    view->MoveToPreview(notes.note);
    EXPECT_TRUE(view->isColumnHidden(note));
    EXPECT_EQ(view->PreviewText(1), kLongNote);
    // The stored CR LF comes back as a single LF.
    EXPECT_EQ(view->PreviewText(3), QStringLiteral("第一行\n第二行"));
    EXPECT_TRUE(view->PreviewText(0).isEmpty());

    const int oneLine = view->verticalHeader()->defaultSectionSize();
    // The narrow grid makes the long note wrap several times in its band, and 400 pixels of height
    // keep row 3 in view for the pixel checks.
    const QImage image = shown(grid, *view, QSize(300, 400));
    // Dereferenced without a check, so the test sheet must set a preview font.
    const int previewLine = QFontMetrics(*sheet.Preview.Font).lineSpacing();
    EXPECT_EQ(view->rowHeight(0), oneLine) << "no preview text, no band";
    EXPECT_EQ(view->PreviewHeight(0), 0);
    EXPECT_GE(view->PreviewHeight(3), 2 * previewLine) << "both lines of the text";
    // A row is its cells plus its band: with cells of 20 pixels and a band of 40, the row is 60
    // high.
    EXPECT_EQ(view->rowHeight(3), oneLine + view->PreviewHeight(3));
    EXPECT_GE(view->PreviewHeight(1), 3 * previewLine)
        << "the long text wraps over the row's width, no line limit";

    // The band is painted in the preview style across the row, under its cells.
    const int name = columnOf(*view, notes.name);
    // The cell's rectangle spans the full row, band included. Its bottom therefore lies in the
    // band and its top among the cells, which the two points below make use of.
    const QRect cell = view->visualRect(view->Model()->index(3, name));
    const QPoint inBand = view->viewport()->mapTo(view, QPoint(cell.left() + 5, cell.bottom() - 3));
    EXPECT_EQ(image.pixelColor(inBand), sheet.Preview.Color);
    const QPoint inCells = view->viewport()->mapTo(view, QPoint(cell.right() - 3, cell.top() + 1));
    EXPECT_EQ(image.pixelColor(inCells), sheet.ContentOdd.Color);
    // Starts 20 pixels in, and is two pixels shorter than the band to stay clear of its edges.
    const QRect band(
        view->viewport()->mapTo(view, QPoint(cell.left() + 20, cell.bottom() - view->PreviewHeight(3))),
        QSize(60, view->PreviewHeight(3) - 2));
    EXPECT_TRUE(imageHasColor(image, band, sheet.Preview.TextColor)) << "the preview text is drawn";
}

TEST(GridLook, IncrementalSearchTextIsHighlighted)
{
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    ProgramSheet program(&sheet);
    // Twelve rows give N1, N10, N11 and N12 a common start, so the third key is what decides on a
    // single record.
    Notes notes(12);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(notes.source, true);
    view->IncSearchColumn(notes.name);
    shown(grid, *view);
    QKeyEvent n(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("N"));
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    // The keys are sent one by one to the view, as typing does, so the search text builds up from
    // "N" to "N1" to "N12".
    QApplication::sendEvent(view, &n);
    QApplication::sendEvent(view, &one);
    QApplication::sendEvent(view, &two);
    // The row is read from the view and the name from the dataset, so the test also needs the
    // dataset's cursor to follow the search.
    const int row = view->currentIndex().row();
    ASSERT_EQ(notes.name->AsString(), "N12");
    const int name = columnOf(*view, notes.name);
    // The match is a number of characters, here the three of "N12". Row 0 holds "N1" and still
    // gives 0.
    EXPECT_EQ(view->IncSearchMatch(view->Model()->index(row, name)), 3);
    EXPECT_EQ(view->IncSearchMatch(view->Model()->index(0, name)), 0) << "only the focused row";
    const QImage image = view->grab().toImage();
    const QRect cell = view->visualRect(view->Model()->index(row, name));
    EXPECT_TRUE(imageHasColor(image, QRect(view->viewport()->mapTo(view, cell.topLeft()), cell.size()),
                              sheet.IncSearch.Color));
}

TEST(GridLook, TreeListTakesItsStyleSheet)
{
    data::ClientDataSet ds;
    ds.CreateField("MSGID", FieldType::Integer);
    // Never filled below, so no record names a parent and the three records are read as top-level
    // nodes.
    ds.CreateField("PARENTID", FieldType::Integer)->setVisible(false);
    ds.CreateField("TITLE", FieldType::String)->setSize(20);
    ds.CreateDataSet();
    for (int id = 1; id <= 3; ++id) {
        ds.Append();
        ds.FieldByName("MSGID")->setAsInteger(id);
        ds.FieldByName("TITLE")->setAsString(QStringLiteral("主旨%1").arg(id));
        ds.Post();
    }
    TevDBTreeList tree;
    tree.KeyField = "MSGID";
    tree.ParentField = "PARENTID";
    tree.SetDataSource(ds.NewDataSource());
    tree.LoadColumn();
    const TreeListStyleSheetStyles& sheet = TreeListStyleSheet();
    // Each call must hand out the same object, not a fresh copy.
    EXPECT_EQ(&sheet, &TreeListStyleSheet());
    EXPECT_EQ(tree.header()->font(), ui::kaiFont(12));
    EXPECT_EQ(sheet.BandHeader.Font, ui::kaiFont(12, true));
    tree.resize(400, 300);
    tree.show();
    // As in shown(), a selected row would be painted over its own colour.
    tree.clearSelection();
    QApplication::processEvents();
    const QImage image = tree.grab().toImage();
    // Builds the index without a parent, so it reaches top-level nodes only. The point is near the
    // cell's top right corner, clear of the left-aligned title.
    auto inRow = [&](int row) {
        const QRect r = tree.visualRect(tree.Nodes()->index(row, 1));
        return tree.viewport()->mapTo(&tree, r.topRight() + QPoint(-4, 2));
    };
    EXPECT_EQ(image.pixelColor(inRow(0)), sheet.ContentEven.Color);
    EXPECT_EQ(image.pixelColor(inRow(1)), sheet.ContentOdd.Color);
    EXPECT_EQ(image.pixelColor(inRow(2)), sheet.ContentEven.Color);
    // Thirty pixels below the third node there are no more rows, and the height of 300 leaves the
    // background visible there.
    const QRect last = tree.visualRect(tree.Nodes()->index(2, 0));
    EXPECT_EQ(image.pixelColor(tree.viewport()->mapTo(&tree, last.bottomLeft() + QPoint(3, 30))),
              sheet.Background.Color);
    EXPECT_EQ(image.pixelColor(tree.header()->mapTo(&tree, QPoint(4, 3))), sheet.ColumnHeader.Color);
}

namespace {

// Floors as a case frame lists them, wider than the grid that shows them: a count under the level
// and sums under the height and the two areas.
struct WideFloors {
    data::ClientDataSet ds;
    data::Field *level, *height, *use, *original, *applied;
    data::DataSource* source;

    WideFloors()
    {
        level = ds.CreateField("BLEVEL", FieldType::String);
        level->setSize(10);
        level->setDisplayLabel("樓層");
        height = number("HEIGHT", "樓層高度");
        use = ds.CreateField("PURPOSE", FieldType::String);
        // A 40 character text column does most to make the columns wider than the 420 pixel grid,
        // which the scrolling steps depend on.
        use->setSize(40);
        use->setDisplayLabel("用途說明");
        original = number("AREA_ORIGINAL", "原有面積");
        applied = number("AREA_APPLY", "申請面積");
        ds.CreateDataSet();
        for (int i = 0; i < 8; ++i) {
            ds.Append();
            // Pads the number to two digits: i = 0 gives "01F" and i = 7 gives "08F".
            level->setAsString(QStringLiteral("%1F").arg(i + 1, 2, 10, QLatin1Char('0')));
            height->setAsString(QStringLiteral("3.2"));
            original->setAsString(QStringLiteral("120.5"));
            // Over the eight floors the sums come to 25.60 for the height, 964.00 for the original
            // area and 8650.00 for the applied area, short texts inside wide columns.
            applied->setAsString(QStringLiteral("1081.25"));
            ds.Post();
        }
        ds.MergeChangeLog();
        ds.First();
        source = ds.NewDataSource();
    }
    // Makes a decimal field of up to 12 digits with 3 after the point, enough for the 1081.25
    // stored above. It uses ds, so it may be called only after ds is constructed.
    data::Field* number(const char* name, const char* label)
    {
        data::Field* f = ds.CreateField(name, FieldType::Bcd);
        f->setPrecision(12);
        f->setSize(3);
        f->setDisplayLabel(QString::fromUtf8(label));
        return f;
    }
};

}  // namespace

// The footer's sums stand under their columns however these move: the grid scrolled sideways
// (End on a floor's row, the scroll bar, Home back), a column widened, moved, hidden and shown
// again. Read off the screen as painted after each step (not painted afresh for the test), the
// footer's text lies under the cells of a column with a sum, inside its edges, under each such
// column in view, ending at its right edge as the figures above it do (a sum drawn as far to the
// left as the row indicator is wide still lies inside a wide column), and nowhere beside the row
// indicator.
TEST(GridLook, TheFooterStaysUnderItsColumnsAsTheyScrollAndChange)
{
    const GridTableViewStyleSheet sheet = casedesk::testing::testGridSheet();
    ProgramSheet program(&sheet);
    WideFloors floors;
    TevGrid grid;
    TevRecordGridInsert* view = grid.NewRecordInsert(floors.source);
    view->SetColumnFooter(floors.level, skCount, "0");
    for (const data::Field* f : {floors.height, floors.original, floors.applied})
        view->SetColumnFooter(f, skSum, "0.00");
    // Much narrower than the columns together, so that there is something to scroll.
    grid.resize(420, 260);
    grid.show();
    // The checks read the real screen, so the window has to be exposed before the first one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QWidget* footer = view->FooterWidget();
    ASSERT_TRUE(footer->isVisible());
    // Tells whether a footer text is expected under a column. A column number without a column, a
    // column without a footer kind and a hidden one all count as no.
    const auto summed = [&](int column) {
        const TevGridColumn* c = view->Model()->columnAt(column);
        return c && c->FooterKind != skNone && !view->isColumnHidden(column);
    };

    // Allowance in pixels for the blank side of the last glyph when the right edge is checked.
    constexpr int kGlyphSide = 3;
    const auto footerUnderItsColumns = [&]() -> ::testing::AssertionResult {
        // Delivers repaints that are already due but asks for none, so a footer that missed an
        // update is caught with its old pixels.
        QCoreApplication::processEvents();
        // Reads the pixels on the screen; QWidget::grab() would paint the footer anew and hide a
        // missed repaint.
        const QImage screen = grid.screen()->grabWindow(grid.winId()).toImage();
        const QPoint origin = footer->mapTo(&grid, QPoint(0, 0));
        // The distance from the footer's left edge to the first cell. With 30, footer x 130 is
        // cell x 100, and x below 30 lies beside the row indicator.
        const int cellsLeft = view->viewport()->mapTo(&grid, QPoint(0, 0)).x() - origin.x();
        std::map<int, int> inked;  // the columns with footer text on screen: its rightmost x in the cells
        for (int x = 0; x < cellsLeft + view->viewport()->width(); ++x)
            for (int y = 2; y < footer->height() - 1; ++y) {
                // Whatever differs from the footer's plain colour counts as text. The first rows
                // and the last one are left out so that border lines are not taken for it.
                if (screen.pixelColor(origin + QPoint(x, y)) == sheet.Footer.Color)
                    continue;
                const int inCells = x - cellsLeft;
                const int column = view->columnAt(inCells);
                // A negative inCells is text beside the indicator, and columnAt gives -1 beyond
                // the last column. Both fail here, as does a column without a footer.
                if (inCells < 0 || column < 0 || !summed(column))
                    return ::testing::AssertionFailure() << "footer text at x " << x << " under no sum";
                const int left = view->columnViewportPosition(column);
                // For a column at 100 that is 80 wide, text may lie from 101 to 178; 100 and 179
                // count as its edges.
                if (inCells <= left || inCells >= left + view->columnWidth(column) - 1)
                    return ::testing::AssertionFailure()
                           << "footer text at x " << x << " on the edge of column " << column;
                // x runs from left to right, so the last value stored for a column is its
                // rightmost text pixel. One such pixel per x is enough, hence the break.
                inked[column] = inCells;
                break;
            }
        for (int c = 0; c < view->Model()->columnCount(); ++c) {
            const int left = view->columnViewportPosition(c);
            const int right = left + view->columnWidth(c);
            // A column cut off by the viewport may have its text cut off too, so neither its
            // presence nor its right end can be judged.
            if (!summed(c) || left < 0 || right > view->viewport()->width())
                continue;  // a column out of view, or partly
            if (!inked.count(c))
                return ::testing::AssertionFailure() << "no footer text under column " << c;
            // Right-aligned two pixels in from the edge; a glyph's own side takes a pixel or two.
            if (inked[c] < right - 2 - kGlyphSide)
                return ::testing::AssertionFailure()
                       << "the sum under column " << c << " ends at x " << inked[c]
                       << ", short of the column's right edge at " << right;
        }
        return ::testing::AssertionSuccess();
    };
    // These are logical column numbers, so they stay valid after the applied area's column is
    // moved.
    const int level = columnOf(*view, floors.level), applied = columnOf(*view, floors.applied);
    // If all columns fitted, End, Home and the scroll bar would move nothing and the checks after
    // them would be empty.
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0) << "the floors are wider than the grid";
    // A sum drawn too far left by the indicator's width must miss by more than the allowance, or
    // the right edge check would let it pass.
    ASSERT_GT(view->IndicatorWidth(), kGlyphSide) << "a sum beside the row indicator is told apart";
    EXPECT_TRUE(footerUnderItsColumns()) << "as shown";

    // The click gives row 2 the current cell and the view the focus, so that End and Home act on
    // that row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->Model()->index(2, level)).center());
    QTest::keyClick(view, Qt::Key_End);
    ASSERT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum());
    EXPECT_TRUE(footerUnderItsColumns()) << "End on a floor's row";
    QTest::keyClick(view, Qt::Key_Home);
    ASSERT_EQ(view->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(footerUnderItsColumns()) << "Home, back at the start";
    // Half way, columns can be cut at both sides of the viewport, unlike at either end of the
    // range.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    EXPECT_TRUE(footerUnderItsColumns()) << "the scroll bar half way";
    // Done while scrolled, so the columns after the level shift by 40 pixels and the footer has to
    // follow without a scroll step.
    view->horizontalHeader()->resizeSection(level, view->columnWidth(level) + 40);  // as a drag does
    EXPECT_TRUE(footerUnderItsColumns()) << "the level's column widened";
    view->horizontalScrollBar()->setValue(0);
    // moveSection takes places on screen, not logical numbers, hence visualIndex; place 1 is the
    // second from the left.
    view->horizontalHeader()->moveSection(view->horizontalHeader()->visualIndex(applied), 1);
    EXPECT_TRUE(footerUnderItsColumns()) << "the applied area's column moved second";
    view->horizontalHeader()->hideSection(level);
    EXPECT_TRUE(footerUnderItsColumns()) << "the level's column hidden";
    view->horizontalHeader()->showSection(level);
    EXPECT_TRUE(footerUnderItsColumns()) << "and shown again";
    // Hides a column through the view's own method, where the steps above went straight to the
    // header; the footer has to follow both ways.
    view->SetColumnVisible(columnOf(*view, floors.height), false);
    EXPECT_TRUE(footerUnderItsColumns()) << "the height taken away with the column chooser";
}

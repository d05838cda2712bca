// The grid's built-in header and footer menus and the column chooser: what the menus offer for a
// view's state, what choosing an entry does to the view, and which menu a right-click opens.
#include "framework/gui/grids/gridmenus.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/gridprint.h"
#include "framework/gui/grids/grids.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/data/field.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using data::FieldType;

namespace {

// Three cases: a key, a case number (text), an amount (a number shown as "#,##0") and a memo.
struct Cases {
    // The field pointers and source below come from ds. The tests declare Cases before the grid,
    // so the grid is destroyed first and its views do not outlive the dataset they show.
    data::ClientDataSet ds;
    data::Field *id, *no, *amount, *memo;
    data::DataSource* source;

    Cases()
    {
        id = ds.CreateField("ID", FieldType::Integer);
        id->setProviderFlags(data::kKeyProviderFlags);
        id->setDisplayLabel("序號");
        id->setDisplayWidth(4);
        no = ds.CreateField("CASENO", FieldType::String);
        no->setDisplayWidth(20);
        no->setDisplayLabel("案件編號");
        amount = ds.CreateField("AMOUNT", FieldType::Integer);
        amount->setDisplayFormat("#,##0");
        amount->setDisplayLabel("金額");
        memo = ds.CreateField("NOTE", FieldType::Memo);
        memo->setDisplayLabel("說明");
        ds.CreateDataSet();
        // The amounts become 1,000, 2,000 and 3,000, so the footer checks can expect a count of 3,
        // a sum of 6,000 and an average of 2,000.
        for (int i = 0; i < 3; ++i) {
            ds.Append();
            id->setAsInteger(i + 1);
            no->setAsString(QString("C%1").arg(i + 1));
            amount->setAsInteger((i + 1) * 1000);
            ds.Post();
        }
        ds.First();
        source = ds.NewDataSource();
    }
};

// Follows the order of the CreateField calls in Cases, since the values serve as view columns,
// model columns and positions in the chooser's action list. Moving a field there means moving it
// here.
enum Col { cId, cNo, cAmount, cMemo };

// The result refers into the vector passed in. With a temporary such as HeaderMenuEntries(...), it
// is valid only until the end of that full statement, so such calls are used in place and not
// stored. Entries other than summaries are found by the default skNone, so they must carry that
// kind too.
const GridMenuEntry& entryOf(const std::vector<GridMenuEntry>& entries, GridMenuCommand command,
                             TcxSummaryKind summary = skNone)
{
    for (const GridMenuEntry& e : entries)
        if (e.command == command && e.summary == summary)
            return e;
    // gtest reports the exception as a failure of the running test, so a missing entry cannot pass
    // unnoticed.
    throw std::runtime_error("no such entry");
}

// Reads the first row through the view's model rather than the dataset, so it shows the view's
// sort order and the field's display format, such as "3,000".
QString firstAmount(const TevBaseGridView& view)
{
    return view.Model()->data(view.Model()->index(0, cAmount)).toString();
}

// What a right-click opened: the menu's name and entries; `choose` is picked as a user would
// (highlighted, then Enter), otherwise the menu is closed.
struct Opened {
    // Stays empty when no menu opened, which is what the tests check for that case.
    QString name;
    QStringList entries;
    // Good for comparing identity only; the menu is already closed when the caller sees it.
    QMenu* menu = nullptr;
};

// An open menu holds up sendEvent in its own event loop, so the code that answers it must be
// queued beforehand. The zero timer fires inside that loop, records the menu and ends it by
// choosing or closing; only then does sendEvent return and the result is complete.
Opened rightClick(QWidget* target, const QPoint& at, const QString& choose = QString())
{
    Opened seen;
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.name = menu->objectName();
        seen.menu = menu;
        QAction* pick = nullptr;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) {
                // Separators are left out, so the expected lists name just the entries a user can
                // read.
                seen.entries << a->text();
                if (a->text() == choose)
                    pick = a;
            }
        if (pick) {
            // Enter acts on the highlighted action, so the highlight has to be set first.
            menu->setActiveAction(pick);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        } else {
            // Without this the menu's loop would keep running and the test would hang.
            menu->close();
        }
    });
    watch.start(0);
    // The position is in the target's own coordinates, so the helpers below must return points
    // relative to the same widget that is passed as target.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // If no menu opened, no event loop ran and the timer is still pending; it must not fire after
    // the locals it refers to are gone.
    watch.stop();
    return seen;
}

// The middle of a column's header, in the coordinates of the header's viewport, with scrolling
// taken into account. The column must be shown and laid out.
QPoint headerPoint(TevBaseGridView& view, int column)
{
    QHeaderView* header = view.horizontalHeader();
    return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2};
}

QPoint footerPoint(TevBaseGridView& view, int column)
{
    QWidget* footer = view.FooterWidget();
    // Column positions count from the viewport's left edge, so the viewport's own offset is added
    // to get view coordinates. With a viewport at x 30 and a column at 100 that is 60 wide, x is
    // 30 + 100 + 30 = 160.
    const QPoint inView(
        view.viewport()->x() + view.columnViewportPosition(column) + view.columnWidth(column) / 2,
        footer->y() + footer->height() / 2);
    // mapFrom needs the view to be an ancestor of the footer widget.
    return footer->mapFrom(&view, inView);
}

QPoint cellPoint(TevBaseGridView& view, int row, int column)
{
    return view.visualRect(view.Model()->index(row, column)).center();
}

}  // namespace

TEST(GridMenus, HeaderMenuSortsTheViewAndShowsTheSortState)
{
    Cases cases;
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);

    // The entries are a snapshot of the view's state; after a change they have to be built again
    // to show new ticks or enabled flags.
    std::vector<GridMenuEntry> entries = HeaderMenuEntries(MenuStateOf(*view), cAmount);
    QStringList captions;
    for (const GridMenuEntry& e : entries)
        if (e.command != GridMenuCommand::Separator)
            captions << e.caption;
    EXPECT_EQ(captions, QStringList({"遞增排序", "遞減排序", "清除排序", "顯示頁尾", "移除此欄", "選擇欄位…",
                                     "最適欄寬", "全部欄位最適欄寬"}));
    EXPECT_FALSE(entryOf(entries, GridMenuCommand::ClearSorting).enabled) << "nothing sorted yet";

    RunGridMenuEntry(*view, cAmount, entryOf(entries, GridMenuCommand::SortDescending));
    EXPECT_EQ(firstAmount(*view), "3,000");
    EXPECT_EQ(cases.ds.IndexFieldNames(), QString()) << "the dataset's own order is untouched";
    entries = HeaderMenuEntries(MenuStateOf(*view), cAmount);
    EXPECT_TRUE(entryOf(entries, GridMenuCommand::SortDescending).checked);
    EXPECT_FALSE(entryOf(entries, GridMenuCommand::SortAscending).checked);
    EXPECT_TRUE(entryOf(entries, GridMenuCommand::ClearSorting).enabled);
    EXPECT_FALSE(entryOf(HeaderMenuEntries(MenuStateOf(*view), cNo), GridMenuCommand::SortDescending).checked)
        << "the sort shows on its own column only";

    // Uses the list built after the sort, where this entry is enabled; the one from the first list
    // was disabled and would do nothing.
    RunGridMenuEntry(*view, cAmount, entryOf(entries, GridMenuCommand::ClearSorting));
    EXPECT_EQ(firstAmount(*view), "1,000");

    // The footer entry shows and hides an empty footer.
    RunGridMenuEntry(*view, cAmount, entryOf(entries, GridMenuCommand::ShowFooter));
    EXPECT_TRUE(view->FooterShown());
    EXPECT_TRUE(entryOf(HeaderMenuEntries(MenuStateOf(*view), cAmount), GridMenuCommand::ShowFooter).checked);
    // The same entry, built while the footer was hidden, is run a second time and now hides it.
    // The toggle goes by the view's present state, not by the entry's stored tick.
    RunGridMenuEntry(*view, cAmount, entryOf(entries, GridMenuCommand::ShowFooter));
    EXPECT_FALSE(view->FooterShown());

    // Best fit keeps a memo column within its best-fit maximum.
    cases.ds.First();
    cases.ds.Edit();
    // Long enough that its natural width would pass the maximum, so the exact 1024 below shows the
    // cap at work.
    cases.memo->setAsString(QString(400, QChar('x')));
    cases.ds.Post();
    RunGridMenuEntry(*view, cMemo, entryOf(entries, GridMenuCommand::BestFitAll));
    EXPECT_EQ(view->columnWidth(cMemo), 1024);
    // The column object must agree with the width on screen.
    EXPECT_EQ(view->GetColumn(cases.memo)->Width, 1024);
    EXPECT_LT(view->columnWidth(cId), 100);
}

TEST(GridMenus, FooterMenuChangesTheSummaryAndOffersNumbersOnlyForNumbers)
{
    Cases cases;
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    view->SetColumnFooter(cases.amount, skCount, QString());
    ASSERT_EQ(view->FooterText(view->GetColumn(cases.amount)), "3");

    std::vector<GridMenuEntry> entries = FooterMenuEntries(MenuStateOf(*view), cAmount);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_TRUE(entryOf(entries, GridMenuCommand::Summary, skCount).checked);
    EXPECT_FALSE(entryOf(entries, GridMenuCommand::Summary, skNone).checked);
    RunGridMenuEntry(*view, cAmount, entryOf(entries, GridMenuCommand::Summary, skSum));
    EXPECT_EQ(view->FooterText(view->GetColumn(cases.amount)), "6,000") << "in the field's format";
    EXPECT_TRUE(
        entryOf(FooterMenuEntries(MenuStateOf(*view), cAmount), GridMenuCommand::Summary, skSum).checked);

    // Per kind: enabled on the number column, on the text column, and on the unbound tick column.
    TevGridColumn* tick = view->NewCheckColumn("選取", "ID");
    // A new column goes to the end, so its index is the count less one.
    const int cTick = static_cast<int>(view->Columns().size()) - 1;
    // Taken after the tick column was added, so one state serves for the three columns compared
    // below.
    const GridMenuState state = MenuStateOf(*view);
    struct Case {
        TcxSummaryKind kind;
        bool onNumber, onText, onTick;
    };
    // No summary and count suit text as well as numbers, the other kinds need a number, and the
    // tick column gets none at all.
    for (const Case& c : {Case{skNone, true, true, false}, Case{skSum, true, false, false},
                          Case{skMin, true, false, false}, Case{skMax, true, false, false},
                          Case{skCount, true, true, false}, Case{skAverage, true, false, false}}) {
        // Names the kind in a failure message, since the same checks run for six of them.
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(entryOf(FooterMenuEntries(state, cAmount), GridMenuCommand::Summary, c.kind).enabled,
                  c.onNumber);
        EXPECT_EQ(entryOf(FooterMenuEntries(state, cNo), GridMenuCommand::Summary, c.kind).enabled, c.onText);
        EXPECT_EQ(entryOf(FooterMenuEntries(state, cTick), GridMenuCommand::Summary, c.kind).enabled,
                  c.onTick);
    }
    // A disabled entry does nothing even when run.
    RunGridMenuEntry(*view, cNo, entryOf(FooterMenuEntries(state, cNo), GridMenuCommand::Summary, skSum));
    EXPECT_EQ(view->GetColumn(cases.no)->FooterKind, skNone);
    EXPECT_EQ(tick->FooterKind, skNone);

    // Through the footer itself: a right-click under the amount, then "平均值".
    grid.resize(900, 300);
    grid.show();
    // Lets the show and layout events run, as the click points are computed from the real
    // geometry.
    QApplication::processEvents();
    EXPECT_TRUE(rightClick(view->FooterWidget(), footerPoint(*view, cAmount)).name.isEmpty())
        << "the grid's own menus are off until NewPopupMenu";
    grid.NewPopupMenu();
    const Opened opened = rightClick(view->FooterWidget(), footerPoint(*view, cAmount), "平均值");
    EXPECT_EQ(opened.name, "gridFooterMenu");
    EXPECT_EQ(opened.entries, QStringList({"無", "加總", "最小值", "最大值", "筆數", "平均值"}));
    // Average of the three amounts: 6,000 / 3 = 2,000, again in the field's format.
    EXPECT_EQ(view->FooterText(view->GetColumn(cases.amount)), "2,000");
}

TEST(GridMenus, RemovedColumnComesBackThroughTheChooser)
{
    Cases cases;
    TevGrid grid;
    grid.resize(800, 300);
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    view->AutoMemoWidth();
    view->SetColumnFooter(cases.no, skCount, QString());
    // Both widths are taken before the removal, to prove later that the column gets its old width
    // back and the memo gives up what it gained.
    const int noWidth = view->columnWidth(cNo);
    const int memoWidth = view->columnWidth(cMemo);

    RunGridMenuEntry(*view, cNo,
                     entryOf(HeaderMenuEntries(MenuStateOf(*view), cNo), GridMenuCommand::RemoveColumn));
    EXPECT_TRUE(view->isColumnHidden(cNo));
    EXPECT_FALSE(view->GetColumn(cases.no)->Visible);
    EXPECT_EQ(view->columnWidth(cMemo), memoWidth + noWidth) << "the memo column takes the freed width";
    EXPECT_EQ(view->ExportContent().headers, QStringList({"序號", "金額", "說明"}));
    EXPECT_EQ(PrintTableOf(*view).headers, QStringList({"序號", "金額", "說明"}));
    // Asks for a sum while the column is hidden; the count set earlier must survive and reappear
    // with the column as "3".
    view->SetColumnFooter(cases.no, skSum, QString());
    EXPECT_EQ(view->GetColumn(cases.no)->FooterKind, skCount) << "a hidden column's footer is left alone";

    // The chooser lists every column, the removed one unticked; ticking brings it back as it was.
    GridColumnChooserMenu chooser(view);
    chooser.Refresh();
    QStringList captions;
    QAction* caseNo = nullptr;
    for (QAction* a : chooser.actions()) {
        captions << a->text();
        if (a->text() == "案件編號")
            caseNo = a;
    }
    EXPECT_EQ(captions, QStringList({"序號", "案件編號", "金額", "說明"}));
    ASSERT_TRUE(caseNo);
    EXPECT_FALSE(caseNo->isChecked());
    // The action is held from before the trigger and read after it, so the chooser must update its
    // actions in place here rather than rebuild them.
    caseNo->trigger();
    EXPECT_TRUE(caseNo->isChecked());
    EXPECT_FALSE(view->isColumnHidden(cNo));
    EXPECT_EQ(view->columnWidth(cNo), noWidth);
    EXPECT_EQ(view->columnWidth(cMemo), memoWidth);
    EXPECT_EQ(view->ExportContent().headers, QStringList({"序號", "案件編號", "金額", "說明"}));
    EXPECT_EQ(view->FooterText(view->GetColumn(cases.no)), "3");

    // The last column shown cannot go; a column without a field is listed by its caption; the
    // preview row's column is not offered.
    for (int c : {cId, cNo, cAmount})
        view->SetColumnVisible(c, false);
    // Added as column 4 and then hidden like the three before it, leaving the memo as the only
    // column shown.
    view->NewCheckColumn("選取", "ID");
    view->SetColumnVisible(4, false);
    EXPECT_FALSE(
        entryOf(HeaderMenuEntries(MenuStateOf(*view), cMemo), GridMenuCommand::RemoveColumn).enabled);
    // The chooser was filled before the tick column existed; it has to be refreshed to list five.
    chooser.Refresh();
    ASSERT_EQ(chooser.actions().size(), 5);
    EXPECT_EQ(chooser.actions()[4]->text(), "選取");
    EXPECT_FALSE(chooser.actions()[cMemo]->isEnabled()) << "the last column shown";
    // Brings back a second column, so the memo may be hidden again; its action is enabled without
    // another Refresh.
    chooser.actions()[cAmount]->trigger();
    EXPECT_TRUE(chooser.actions()[cMemo]->isEnabled()) << "follows at once";
    view->MoveToPreview(cases.memo);
    // Five columns less the one moved to the preview row.
    EXPECT_EQ(ColumnChooserEntries(MenuStateOf(*view)).size(), 4u);
}

TEST(GridMenus, HiddenColumnsAreLeftOutOfTheAutoWidth)
{
    Cases cases;
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    view->AutoWidth();
    const int all = grid.width();
    view->SetColumnVisible(cNo, false);
    view->AutoWidth();
    // Hiding the column keeps its Width, so it can still be read here. The grid shrinks by that
    // and one pixel more: a Width of 160 makes it 161 narrower.
    EXPECT_EQ(grid.width(), all - view->GetColumn(cases.no)->Width - 1);
}

TEST(GridMenus, RightClicksOpenTheBuiltInMenusOrTheScreensOwn)
{
    Cases cases;
    TevGrid grid;
    grid.resize(900, 300);
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    grid.show();
    QApplication::processEvents();
    // The click goes to the header's viewport, the widget whose coordinates headerPoint uses.
    QWidget* header = view->horizontalHeader()->viewport();
    EXPECT_TRUE(rightClick(header, headerPoint(*view, cAmount)).name.isEmpty()) << "off until NewPopupMenu";

    grid.NewPopupMenu();
    const Opened opened = rightClick(header, headerPoint(*view, cAmount), "遞減排序");
    EXPECT_EQ(opened.name, "gridHeaderMenu");
    EXPECT_EQ(firstAmount(*view), "3,000");
    EXPECT_TRUE(rightClick(view->viewport(), cellPoint(*view, 0, cNo)).name.isEmpty())
        << "no built-in cell menu";

    // The corner button sits over the row indicator, below nothing and beside the headers.
    auto* corner = view->findChild<GridColumnChooserButton*>();
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->isVisible());
    EXPECT_EQ(corner->geometry(), QRect(view->verticalHeader()->x(), view->horizontalHeader()->y(),
                                        view->verticalHeader()->width(), view->horizontalHeader()->height()));

    // A screen's own menu turns the built-in ones off for its view: cells only.
    QAction open("開啟"), remove("刪除");
    // The null between the actions adds no readable entry, so rightClick still reports two.
    // gvhtCell limits the menu to cells, which is why the header click below opens nothing.
    QMenu* own = NewGridViewPopupMenu(view, {&open, nullptr, &remove}, gvhtCell);
    const Opened overCell = rightClick(view->viewport(), cellPoint(*view, 1, cNo));
    EXPECT_EQ(overCell.menu, own);
    EXPECT_EQ(overCell.entries, QStringList({"開啟", "刪除"}));
    EXPECT_EQ(view->currentIndex().row(), 1) << "the row under the click is focused";
    EXPECT_TRUE(rightClick(header, headerPoint(*view, cAmount)).name.isEmpty());
    // A second call must not bring the built-in menus back for a view that has its own.
    grid.NewPopupMenu();
    EXPECT_FALSE(view->BuiltInMenusEnabled()) << "stays off";

    // Views added to a grid after NewPopupMenu get the built-in menus.
    TevGrid later;
    // Called while the grid has no view yet, so the setting has to be kept and applied when one is
    // added.
    later.NewPopupMenu();
    EXPECT_TRUE(later.NewSelectView(cases.source)->BuiltInMenusEnabled());
}

/*
 * Builds and runs the right-click menus of a grid's column headers and footer, and the drop-down
 * list that shows or hides columns. A point is first resolved to an area and column, and the
 * view's condition is copied into a plain state. Pure functions then turn that state into menu
 * entries or column choices, deciding what is ticked and enabled without touching the view. The
 * chosen entry is finally carried out on the view itself. Column numbers are positions in the
 * view's column list throughout, and -1 or any other number outside it yields no entries and no
 * action.
 */
#include "framework/gui/grids/gridmenus.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "platform/data/field.h"

#include <QActionGroup>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace casedesk {

// ------------------------------------------------------------------------------------------
// Hits

GridHit GridHitAt(const TevBaseGridView& view, const QPoint& viewPos)
{
    // The area stays gvhtNone unless a column or cell is really hit, so the empty stretch past the
    // last column counts as no hit even inside the header or footer.
    GridHit hit;
    hit.area = gvhtNone;
    const QHeaderView* header = view.horizontalHeader();
    if (!header->isHidden() && header->geometry().contains(viewPos)) {
        // The header answers in its own coordinates, hence the mapping; the logical index stays
        // the column's own number when the header is scrolled or its sections are moved.
        const int column = header->logicalIndexAt(header->mapFrom(&view, viewPos));
        if (column >= 0) {
            hit.area = gvhtHeader;
            hit.column = column;
        }
        return hit;
    }
    const QWidget* footer = view.FooterWidget();
    if (view.FooterShown() && footer && footer->geometry().contains(viewPos)) {
        // columnAt expects an x inside the viewport, which starts to the right of the row
        // indicator. With the viewport at x = 40, a click at x = 100 asks for position 60.
        const int column = view.columnAt(viewPos.x() - view.viewport()->x());
        if (column >= 0) {
            hit.area = gvhtFooter;
            hit.column = column;
        }
        return hit;
    }
    if (view.viewport()->geometry().contains(viewPos)) {
        // The index is invalid below the last row or right of the last column, and the hit then
        // stays gvhtNone.
        const QModelIndex index = view.indexAt(view.viewport()->mapFrom(&view, viewPos));
        if (index.isValid()) {
            hit.area = gvhtCell;
            hit.column = index.column();
        }
    }
    return hit;
}

// ------------------------------------------------------------------------------------------
// State and entries

int GridMenuState::VisibleCount() const
{
    return static_cast<int>(
        std::count_if(columns.begin(), columns.end(), [](const GridColumnState& c) { return c.visible; }));
}

GridMenuState MenuStateOf(const TevBaseGridView& view)
{
    // One state column is pushed for each view column, in the same order and with none skipped, so
    // an index into the state is also an index into the view's columns.
    GridMenuState state;
    const QString preview = view.PreviewFieldName();
    for (const TevGridColumn* column : view.Columns()) {
        GridColumnState c;
        c.caption = column->HeaderText();
        c.visible = column->Visible;
        const data::Field* field = column->Field();
        c.hasField = field != nullptr;
        c.numeric = field && gridrules::IsNumericField(*field);
        // Field names are compared without regard to case. An unbound check column is never taken
        // for the preview column, even if its field name matches.
        c.preview = !preview.isEmpty() && !column->UnboundCheck &&
                    column->FieldName.compare(preview, Qt::CaseInsensitive) == 0;
        c.footerKind = column->FooterKind;
        state.columns.push_back(c);
    }
    // Without a model the sort column and order keep the defaults of a fresh state.
    if (const GridDataModel* model = view.Model()) {
        state.sortColumn = model->sortColumn();
        state.sortOrder = model->sortOrder();
    }
    state.sorting = view.ColumnSorting();
    state.footerShown = view.FooterShown();
    return state;
}

namespace {

GridMenuEntry entry(GridMenuCommand command, const QString& caption, bool enabled = true)
{
    GridMenuEntry e;
    e.command = command;
    e.caption = caption;
    e.enabled = enabled;
    return e;
}

GridMenuEntry checkEntry(GridMenuCommand command, const QString& caption, bool checked, bool enabled = true)
{
    GridMenuEntry e = entry(command, caption, enabled);
    e.checkable = true;
    e.checked = checked;
    return e;
}

GridMenuEntry separator()
{
    return entry(GridMenuCommand::Separator, QString());
}

bool validColumn(const GridMenuState& state, int column)
{
    // Both menu builders index the state right after this test, so it has to turn away the -1 of a
    // missed hit as well as numbers past the end.
    return column >= 0 && column < static_cast<int>(state.columns.size());
}

}  // namespace

std::vector<GridMenuEntry> HeaderMenuEntries(const GridMenuState& state, int column)
{
    if (!validColumn(state, column))
        return {};
    // Only the column the grid is sorted by gets a tick, and only there can the sorting be
    // cleared; on the other columns both directions show unticked.
    const bool sortedHere = state.sortColumn == column;
    const bool shown = state.columns[static_cast<size_t>(column)].visible;
    // Entries that cannot apply are greyed out rather than left out, so the menu keeps the same
    // layout for every column. FillGridMenu stores positions in this list, separators included.
    return {
        checkEntry(GridMenuCommand::SortAscending, QStringLiteral("遞增排序"),
                   sortedHere && state.sortOrder == Qt::AscendingOrder, state.sorting),
        checkEntry(GridMenuCommand::SortDescending, QStringLiteral("遞減排序"),
                   sortedHere && state.sortOrder == Qt::DescendingOrder, state.sorting),
        entry(GridMenuCommand::ClearSorting, QStringLiteral("清除排序"), sortedHere && state.sorting),
        separator(),
        checkEntry(GridMenuCommand::ShowFooter, QStringLiteral("顯示頁尾"), state.footerShown),
        separator(),
        // The last column shown stays: a grid without columns has no header to right-click.
        entry(GridMenuCommand::RemoveColumn, QStringLiteral("移除此欄"), shown && state.VisibleCount() > 1),
        entry(GridMenuCommand::ColumnChooser, QStringLiteral("選擇欄位…")),
        separator(),
        entry(GridMenuCommand::BestFit, QStringLiteral("最適欄寬"), shown),
        entry(GridMenuCommand::BestFitAll, QStringLiteral("全部欄位最適欄寬"), state.VisibleCount() > 0),
    };
}

std::vector<GridMenuEntry> FooterMenuEntries(const GridMenuState& state, int column)
{
    if (!validColumn(state, column))
        return {};
    const GridColumnState& c = state.columns[static_cast<size_t>(column)];
    struct Kind {
        TcxSummaryKind kind;
        const char16_t* caption;
        // Marks summaries that need a numeric field; none and count work on any field.
        bool numbersOnly;
    };
    static const Kind kinds[] = {
        {skNone, u"無", false},   {skSum, u"加總", true},    {skMin, u"最小值", true},
        {skMax, u"最大值", true}, {skCount, u"筆數", false}, {skAverage, u"平均值", true},
    };
    std::vector<GridMenuEntry> entries;
    for (const Kind& k : kinds) {
        // A text column offers none and count, with sum, minimum, maximum and average greyed out.
        // A column without a field has all six greyed out, since a footer is set through the
        // field. The tick marks the kind in force.
        GridMenuEntry e = checkEntry(GridMenuCommand::Summary, QString::fromUtf16(k.caption),
                                     c.footerKind == k.kind, c.hasField && (!k.numbersOnly || c.numeric));
        e.summary = k.kind;
        entries.push_back(e);
    }
    return entries;
}

std::vector<GridColumnChoice> ColumnChooserEntries(const GridMenuState& state)
{
    std::vector<GridColumnChoice> choices;
    const int visible = state.VisibleCount();
    for (int c = 0; c < static_cast<int>(state.columns.size()); ++c) {
        const GridColumnState& column = state.columns[static_cast<size_t>(c)];
        // The preview column is not offered. Each choice therefore carries its own column number:
        // with columns 0, 1 and 2 and the preview at 1, the two choices hold 0 and 2.
        if (column.preview)
            continue;
        GridColumnChoice choice;
        choice.column = c;
        choice.caption = column.caption;
        choice.checked = column.visible;
        // A hidden column can be ticked at any time; a shown one can be unticked only while more
        // than one column is visible, so the grid cannot be emptied from here.
        choice.enabled = !column.visible || visible > 1;
        choices.push_back(choice);
    }
    return choices;
}

// ------------------------------------------------------------------------------------------
// Carrying out

void BestFitColumn(TevBaseGridView& view, int column)
{
    // Hidden columns are passed over, which lets the caller that fits all columns run through
    // every index without checking.
    if (column < 0 || column >= static_cast<int>(view.Columns().size()) || view.isColumnHidden(column))
        return;
    TevGridColumn* col = view.Columns()[static_cast<size_t>(column)];
    view.resizeColumnToContents(column);
    // The measured width is raised to the minimum first and cut to the maximum last, so the
    // maximum wins if the two conflict: contents of 30 with a minimum of 50 give 50, and a maximum
    // of 40 then gives 40. A maximum of 0 or less sets no limit.
    int width = std::max(view.columnWidth(column), col->MinWidth);
    if (col->BestFitMaxWidth > 0)
        width = std::min(width, col->BestFitMaxWidth);
    view.setColumnWidth(column, width);
    // The column object keeps its own width, which has to agree with the one just given to the
    // view.
    col->Width = width;
}

void RunGridMenuEntry(TevBaseGridView& view, int column, const GridMenuEntry& entry)
{
    const int count = static_cast<int>(view.Columns().size());
    // Disabled entries are refused here too, so a caller that does not come through a menu gets
    // the same rules.
    if (column < 0 || column >= count || !entry.enabled)
        return;
    TevGridColumn* col = view.Columns()[static_cast<size_t>(column)];
    switch (entry.command) {
        case GridMenuCommand::SortAscending:
            view.SortByColumn(column, Qt::AscendingOrder);
            break;
        case GridMenuCommand::SortDescending:
            view.SortByColumn(column, Qt::DescendingOrder);
            break;
        case GridMenuCommand::ClearSorting:
            // Column -1 stands for no sorting; the order passed with it is only a filler.
            view.SortByColumn(-1, Qt::AscendingOrder);
            break;
        case GridMenuCommand::ShowFooter:
            // Flips what the view shows at this moment and does not consult the entry's tick.
            view.SetFooterShown(!view.FooterShown());
            break;
        case GridMenuCommand::RemoveColumn:
            // Counted again on the live view, as the entry may have been built from an older state
            // in which more columns were shown.
            if (MenuStateOf(view).VisibleCount() > 1)
                view.SetColumnVisible(column, false);
            break;
        case GridMenuCommand::BestFit:
            BestFitColumn(view, column);
            break;
        case GridMenuCommand::BestFitAll:
            // Painting is held back while every column is resized, so the grid is redrawn once at
            // the end and not after each column.
            view.setUpdatesEnabled(false);
            for (int c = 0; c < count; ++c)
                BestFitColumn(view, c);
            view.setUpdatesEnabled(true);
            break;
        case GridMenuCommand::Summary:
            // The kind changes, the column's footer format stays (the field's when it has none).
            if (const data::Field* field = col->Field())
                view.SetColumnFooter(field, entry.summary, col->FooterFormat);
            break;
        // The chooser is a menu of its own, which ExecBuiltInMenu opens; a separator does nothing.
        case GridMenuCommand::ColumnChooser:
        case GridMenuCommand::Separator:
            break;
    }
}

void FillGridMenu(QMenu& menu, const std::vector<GridMenuEntry>& entries)
{
    QActionGroup* summaries = nullptr;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const GridMenuEntry& e = entries[static_cast<size_t>(i)];
        if (e.command == GridMenuCommand::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(e.caption);
        // The action remembers its position in the entries, which is how the chosen action leads
        // back to its command and summary kind. The caller must keep the same list, unchanged,
        // until the menu has returned.
        action->setData(i);
        action->setEnabled(e.enabled);
        // Checkable has to come before checked, because Qt ignores a tick on an action that is not
        // checkable.
        action->setCheckable(e.checkable);
        action->setChecked(e.checked);
        if (e.command == GridMenuCommand::Summary) {
            // The group is made at the first summary entry and belongs to the menu. Action groups
            // are exclusive by default, so the summary kinds behave as one choice.
            if (!summaries)
                summaries = new QActionGroup(&menu);
            summaries->addAction(action);
        }
    }
}

// ------------------------------------------------------------------------------------------
// Column chooser

GridColumnChooserMenu::GridColumnChooserMenu(TevBaseGridView* view, QWidget* parent)
    : QMenu(parent ? parent : view), m_view(view)
{
    setObjectName(QStringLiteral("columnChooserMenu"));
    // The list is filled each time it is about to show, so it reflects columns changed since it
    // was last open.
    connect(this, &QMenu::aboutToShow, this, &GridColumnChooserMenu::Refresh);
}

void GridColumnChooserMenu::Refresh()
{
    // Clearing also deletes the old actions that the menu owns, and their connections go with
    // them.
    clear();
    if (!m_view)
        return;
    for (const GridColumnChoice& choice : ColumnChooserEntries(MenuStateOf(*m_view))) {
        QAction* action = addAction(choice.caption);
        action->setCheckable(true);
        action->setChecked(choice.checked);
        action->setEnabled(choice.enabled);
        action->setData(choice.column);
        // Qt flips the tick before it emits triggered, so toggle reads the wanted state from the
        // action and not the former one.
        connect(action, &QAction::triggered, this, [this, action] { toggle(action); });
    }
}

void GridColumnChooserMenu::toggle(QAction* action)
{
    if (!m_view)
        return;
    m_view->SetColumnVisible(action->data().toInt(), action->isChecked());
    // Ticks and the last-column rule follow the view; the list stays as it is.
    const std::vector<GridColumnChoice> choices = ColumnChooserEntries(MenuStateOf(*m_view));
    // Unticking the second-last shown column greys out the one that remains, and ticking another
    // frees it again. Actions are matched by stored column number, not by position, because the
    // preview column is missing from the list. setChecked does not emit triggered, so this loop
    // cannot call toggle again.
    for (QAction* a : actions())
        for (const GridColumnChoice& choice : choices)
            if (choice.column == a->data().toInt()) {
                a->setChecked(choice.checked);
                a->setEnabled(choice.enabled);
            }
}

void GridColumnChooserMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class would close the menu after triggering, so releases over a tick entry are
    // handled here and not passed on. A release over a greyed entry is swallowed and the list
    // stays open.
    QAction* action = actionAt(event->position().toPoint());
    if (action && action->isCheckable()) {
        // Ticking does not close the list.
        if (action->isEnabled())
            action->trigger();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void GridColumnChooserMenu::keyPressEvent(QKeyEvent* event)
{
    QAction* action = activeAction();
    const int key = event->key();
    // Space, Return and Enter tick the current entry with the list left open, as a click does.
    // Other keys, such as the arrows and Escape, and all keys on a greyed entry keep the menu's
    // usual behaviour.
    if (action && action->isCheckable() && action->isEnabled() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        action->trigger();
        return;
    }
    QMenu::keyPressEvent(event);
}

// ------------------------------------------------------------------------------------------
// Corner button

GridColumnChooserButton::GridColumnChooserButton(TevBaseGridView* view) : QAbstractButton(view), m_view(view)
{
    setObjectName(QStringLiteral("columnChooser"));
    setToolTip(QStringLiteral("選擇欄位"));
    // A click on the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // The button is in no layout; it follows the two headers by watching their events. The call to
    // place at the end sets the first position, before any such event arrives.
    view->horizontalHeader()->installEventFilter(this);
    view->verticalHeader()->installEventFilter(this);
    connect(this, &QAbstractButton::clicked, this, &GridColumnChooserButton::ShowChooser);
    place();
}

void GridColumnChooserButton::ShowChooser()
{
    GridColumnChooserMenu menu(m_view);
    // exec blocks until the list closes, so the menu can live on the stack. It opens just below
    // the button.
    menu.exec(mapToGlobal(rect().bottomLeft()));
    setDown(false);
}

bool GridColumnChooserButton::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // Only looks on: the event goes through to the header, whose own handling is
            // unchanged.
            place();
            break;
        default:
            break;
    }
    return QAbstractButton::eventFilter(watched, event);
}

void GridColumnChooserButton::place()
{
    // Over the corner where the row indicator meets the column headers.
    const QHeaderView* columns = m_view->horizontalHeader();
    const QHeaderView* rows = m_view->verticalHeader();
    // isHidden tells whether a header was switched off, not whether it is on screen yet, so the
    // corner is also found before the window is first shown. A row indicator of zero width leaves
    // no corner to cover.
    const bool corner =
        !columns->isHidden() && !rows->isHidden() && rows->width() > 0 && columns->height() > 0;
    if (corner) {
        // Both headers and the button are children of the view, so their coordinates can be mixed
        // without mapping: x and width come from the row indicator, y and height from the column
        // header.
        setGeometry(rows->x(), columns->y(), rows->width(), columns->height());
        // Brings the button above its siblings in the view, which may cover the same corner.
        raise();
    }
    setVisible(corner);
}

void GridColumnChooserButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionHeader header;
    header.initFrom(this);
    header.rect = rect();
    // Drawn as a lone header section in the current style, so the corner matches headers that have
    // the style's own look.
    header.position = QStyleOptionHeader::OnlyOneSection;
    header.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (underMouse())
        header.state |= QStyle::State_MouseOver;
    style()->drawControl(QStyle::CE_HeaderSection, &header, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    // The arrow is the smallest of width, height and 14, less 4, but at least 5: a 40 by 22 button
    // gives 14 - 4 = 10, and one only 8 high gives 4, raised to 5.
    const int side = std::max(5, std::min({width(), height(), 14}) - 4);
    arrow.rect = QRect(0, 0, side, side);
    arrow.rect.moveCenter(rect().center());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

// ------------------------------------------------------------------------------------------
// Built-in menus

bool ExecBuiltInMenu(TevBaseGridView& view, const GridHit& hit, const QPoint& globalPos)
{
    const GridMenuState state = MenuStateOf(view);
    std::vector<GridMenuEntry> entries;
    if (hit.area == gvhtHeader)
        entries = HeaderMenuEntries(state, hit.column);
    else if (hit.area == gvhtFooter)
        entries = FooterMenuEntries(state, hit.column);
    // Hits on a cell, on nothing or on an unknown column have no entries. False tells the caller
    // that no menu was shown; every other way out returns true, even when the user dismissed the
    // menu.
    if (entries.empty())
        return false;
    QPointer<TevBaseGridView> guard(&view);
    QMenu menu(&view);
    menu.setObjectName(hit.area == gvhtHeader ? QStringLiteral("gridHeaderMenu")
                                              : QStringLiteral("gridFooterMenu"));
    FillGridMenu(menu, entries);
    const QAction* chosen = menu.exec(globalPos);
    if (!chosen || !guard)
        return true;
    // The stored number indexes the same entries the menu was filled from, with separators
    // counted.
    const GridMenuEntry& e = entries[static_cast<size_t>(chosen->data().toInt())];
    try {
        // Opened at the point of the right-click once the first menu has closed.
        if (e.command == GridMenuCommand::ColumnChooser) {
            GridColumnChooserMenu chooser(&view);
            chooser.exec(globalPos);
        } else {
            RunGridMenuEntry(view, hit.column, e);
        }
    } catch (...) {
        // An error from carrying out the entry is handled here and goes no further, so the caller
        // still learns that a menu was shown.
        HandleCurrentException();
    }
    return true;
}

}  // namespace casedesk

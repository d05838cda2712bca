#pragma once
// The grid's built-in menus and the quick customization of a view's column set.
//
// A right-click on a column header offers sorting, the footer, removing the column, the column
// chooser and best fit; a right-click on the footer under a column offers its summary kind.
// The corner button over the row indicator drops down the view's columns with a tick each:
// unticking hides a column, ticking shows it again.
//
// What a menu offers (captions, enabled and ticked states) is computed from a plain snapshot of
// the view (GridMenuState), so it can be checked without a screen; the widgets below only draw
// the entries and carry out the chosen one (RunGridMenuEntry).

#include "framework/gui/grids/gridrules.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <vector>

namespace casedesk {

class TevBaseGridView;

// What a point of a view is over: the hit area (GridHitType of grids.h) and the column under it.
struct GridHit {
    int area = 0;  // gvhtCell, gvhtHeader, gvhtFooter or gvhtNone
    int column = -1;
};
// The hit at a point in the view's own coordinates.
GridHit GridHitAt(const TevBaseGridView& view, const QPoint& viewPos);

// One column as the menus see it.
struct GridColumnState {
    QString caption;
    bool visible = true;
    bool hasField = false;  // bound to a field of the dataset (summaries need one)
    bool numeric = false;   // the field is a number (sum, min, max and average apply)
    bool preview = false;   // the source of the preview row (not offered in the column chooser)
    TcxSummaryKind footerKind = skNone;
};

// The part of a view's state the menus are made from.
struct GridMenuState {
    std::vector<GridColumnState> columns;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    bool sorting = true;  // the view sorts from the header
    bool footerShown = false;

    int VisibleCount() const;
};
GridMenuState MenuStateOf(const TevBaseGridView& view);

enum class GridMenuCommand {
    Separator,
    SortAscending,
    SortDescending,
    ClearSorting,
    ShowFooter,  // toggles the footer
    RemoveColumn,
    ColumnChooser,
    BestFit,
    BestFitAll,
    Summary,  // sets the footer summary to `summary`
};

struct GridMenuEntry {
    GridMenuCommand command = GridMenuCommand::Separator;
    QString caption;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    TcxSummaryKind summary = skNone;  // for Summary
};

// The header menu of a column.
std::vector<GridMenuEntry> HeaderMenuEntries(const GridMenuState& state, int column);
// The footer menu of a column: the summary kinds, the current one ticked; the kinds that
// compute on numbers only enabled for numeric fields, none enabled for a column without field.
std::vector<GridMenuEntry> FooterMenuEntries(const GridMenuState& state, int column);

// One line of the column chooser.
struct GridColumnChoice {
    int column = -1;
    QString caption;
    bool checked = false;
    bool enabled = true;  // the last visible column cannot be unticked
};
std::vector<GridColumnChoice> ColumnChooserEntries(const GridMenuState& state);

// Carries out an entry on a column of the view (ColumnChooser is carried out by the widgets).
void RunGridMenuEntry(TevBaseGridView& view, int column, const GridMenuEntry& entry);
// Fits a column to its header and content, within the column's best-fit maximum.
void BestFitColumn(TevBaseGridView& view, int column);

// Draws entries into a menu; each action's data is the entry's index.
void FillGridMenu(QMenu& menu, const std::vector<GridMenuEntry>& entries);

// The column chooser: the view's columns, ticked when shown. It stays open while columns are
// ticked and unticked.
class GridColumnChooserMenu : public QMenu {
    Q_OBJECT
public:
    explicit GridColumnChooserMenu(TevBaseGridView* view, QWidget* parent = nullptr);
    // Rebuilds the list from the view (done before every showing).
    void Refresh();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(QAction* action);

    QPointer<TevBaseGridView> m_view;
};

// The button in the header's corner that drops down the column chooser.
class GridColumnChooserButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GridColumnChooserButton(TevBaseGridView* view);
    // Opens the chooser under the button.
    void ShowChooser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    TevBaseGridView* m_view;
};

// Shows the built-in menu of a header or footer hit (modal); false when the hit has none.
bool ExecBuiltInMenu(TevBaseGridView& view, const GridHit& hit, const QPoint& globalPos);

}  // namespace casedesk

#pragma once
// What a person sees chosen in a grid of a window, and the click that chooses a row: the rows
// highlighted, the row the row indicator marks, where the dataset stands, and whether a cell shows
// on the screen.
//
//   TevBaseGridView* grid = GridViewOf(*frame, frame->cdCAMAtts->ClientDataSet());
//   BringToFront(*grid);
//   ClickRow(*grid, 2);
//   EXPECT_EQ(ChosenRows(*grid), (RowsChosen{2, 2, 2}));

#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "platform/data/clientdataset.h"

#include <QCoreApplication>
#include <QList>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace casedesk::test {

// The one grid view of the window showing the dataset (null when there is none or several).
inline TevBaseGridView* GridViewOf(QWidget& window, const data::ClientDataSet* dataSet)
{
    TevBaseGridView* found = nullptr;
    for (TevBaseGridView* view : window.findChildren<TevBaseGridView*>())
        if (view->DataSet() == dataSet) {
            if (found)
                return nullptr;
            found = view;
        }
    return found;
}

// Brings the pages holding the view to the front of their tabs, as a person clicks the tabs.
inline void BringToFront(QWidget& view)
{
    for (QWidget* w = &view; w; w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
            tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
    QCoreApplication::processEvents();
}

// The rows of one choice as the grid shows it: highlighted (the selected row, -1 none or
// several), marked by the row indicator ("▶", -1 none), and the dataset's current record's row.
struct RowsChosen {
    int highlighted = -1;
    int marked = -1;
    int current = -1;
    bool operator==(const RowsChosen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RowsChosen& rows)
{
    return out << "highlighted " << rows.highlighted << ", marked " << rows.marked
               << ", current record's row " << rows.current;
}

inline RowsChosen ChosenRows(const TevBaseGridView& view)
{
    RowsChosen rows;
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    if (selected.size() == 1)
        rows.highlighted = selected.front().row();
    const GridDataModel* model = view.Model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->IndicatorMark(r) == QStringLiteral("▶"))
            rows.marked = r;
    const data::ClientDataSet* ds = view.DataSet();
    if (ds && ds->Active() && !ds->IsEmpty())
        rows.current = model->rowOfRecord(ds->CurrentIndex());
    return rows;
}

// All three on the row.
inline RowsChosen ChosenRow(int row)
{
    return {row, row, row};
}

// A click on the row's first cell that shows, as a person chooses the row.
inline void ClickRow(TevBaseGridView& view, int row)
{
    for (int column = 0; column < view.Model()->columnCount(); ++column) {
        const QModelIndex cell = view.Model()->index(row, column);
        view.scrollTo(cell);
        if (view.isColumnHidden(column) || view.visualRect(cell).isEmpty())
            continue;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
        QCoreApplication::processEvents();
        return;
    }
    ADD_FAILURE() << "row " << row << " shows no cell to click";
}

// The cell, with its editor while one is open there, shows whole on the screen: inside the view's
// rows and inside every scroll area that holds the view (a case frame taller than its window).
inline ::testing::AssertionResult CellShows(const QAbstractItemView& view, const QModelIndex& cell)
{
    if (!cell.isValid())
        return ::testing::AssertionFailure() << "no cell";
    const auto onScreen = [](const QWidget& w, const QRect& r) {
        return QRect(w.mapToGlobal(r.topLeft()), r.size());
    };
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1×%2 at %3,%4")
            .arg(r.width())
            .arg(r.height())
            .arg(r.x())
            .arg(r.y())
            .toStdString();
    };
    const QWidget& rows = *view.viewport();
    QRect cellRect = view.visualRect(cell);
    const QWidget* editor = view.indexWidget(cell);
    if (editor)
        cellRect |= editor->geometry();
    const QRect wanted = onScreen(rows, cellRect);
    QRect shown = onScreen(rows, rows.rect());
    if (const QScreen* screen = view.screen())
        shown &= screen->geometry();
    for (const QWidget* w = view.parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(w))
            shown &= onScreen(*area->viewport(), area->viewport()->rect());
    if (!wanted.isEmpty() && shown.contains(wanted))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "row " << cell.row() << ", column " << cell.column() << (editor ? " with its editor" : "")
           << ", " << text(wanted) << ", where " << text(shown) << " shows";
}

inline ::testing::AssertionResult CurrentCellShows(const QAbstractItemView& view)
{
    return CellShows(view, view.currentIndex());
}

}  // namespace casedesk::test

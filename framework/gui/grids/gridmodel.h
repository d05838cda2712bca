#pragma once
// The rows and columns a table view shows: the rows of a dataset's view (in the view's own sort
// order when a header sorts it), the columns the view made, and on insert views a new-item row
// on top. A record started in the new-item row shows there until it is posted. Grouped by a
// field, the records stand in groups of equal values (the groups in ascending order), each
// headed by a group row that holds no record.
//
// The model answers a change of the dataset's rows by reading them again (a reset of the view),
// except for the changes the grid makes itself as a person types (a value set in a cell, a record
// started in the new-item row, the record left posted as the current cell goes to another, one
// finished off the new-item row's last cell, one taken back with Esc): those change the rows by
// the one record they start, post, move or drop, and the view is told just that, so the editor it
// is closing, its current cell and its selection stay its own.
//
// A new record begun other than by a value typed into the new-item row (the Insert key, or a
// window's button appending or inserting one) is announced (newRecordBegun), so that the view can
// put its current cell on it.

#include "platform/data/clientdataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

namespace casedesk::data {
class ClientDataSet;
class DataSource;
class Field;
}  // namespace casedesk::data

namespace casedesk {

class TevGridColumn;

class GridDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridDataModel(data::DataSource* source, QObject* parent);

    data::ClientDataSet* DataSet() const;
    void setColumns(std::vector<TevGridColumn*> columns);
    const std::vector<TevGridColumn*>& columns() const { return m_columns; }
    TevGridColumn* columnAt(int column) const;

    // Editing allowed at all (false on the read-only and select views).
    void setCellEditing(bool on) { m_cellEditing = on; }
    void setNewItemRow(bool on);
    bool hasNewItemRow() const { return m_newItemRow; }
    bool isNewItemRow(int row) const { return m_newItemRow && row == 0; }
    // True while the dataset inserts the record started in the new-item row.
    bool insertingNewItem() const;

    // The dataset view index of a model row (-1 for the new-item row or out of range), and back.
    int recordIndex(int row) const;
    int rowOfRecord(int recordIndex) const;

    // Groups the records by the field's display text; an empty name: no groups.
    void setGroupField(const QString& name);
    QString groupField() const { return m_groupField; }
    // A group row heads a group: "label : value" in the first visible column, no record.
    bool isGroupRow(int row) const;
    QString groupCaption(int row) const;

    // Sorts the rows by a column (Qt::AscendingOrder / DescendingOrder); column -1 clears.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The row indicator's mark: "▶" on the current record's row (on the new-item row while the
    // view's current cell is there, before anything is typed into it), "✎" while it is edited or
    // inserted, "*" on the new-item row, nothing elsewhere.
    QString IndicatorMark(int row) const;
    // Every mark the indicator shows.
    static QStringList IndicatorMarks();

    // Posts the record of the new-item row when one is being inserted.
    void postNewItem();
    // The record of the new-item row done with, as leaving the row does: posted when something was
    // typed into it, dropped when nothing was. The new-item row stays empty for the next one.
    void finishNewItem();
    // Takes back the record being typed (Esc with no cell being typed): one begun is dropped, one
    // edited gets back what it held. False when no record was being typed.
    bool cancelRecord();
    // Begins a new record as the Insert key does: in the new-item row where there is one (a record
    // typed there so far posted first; one still untouched stays), else appended to the dataset.
    void beginNewRecord();
    // The first column from the left whose cell in the row a person types into or ticks (the
    // first visible column when none is).
    int firstEditableColumn(int row) const;
    // The dataset goes to the record of the view's current row (in the new-item row the record
    // starts with the first value typed, and the row indicator marks that row meanwhile); the
    // record left is posted first.
    void moveToRecordOf(int row);
    // Reads the rows again (a reset of the view), once aboutToReload has been answered: what the
    // dataset does while it is answered (an editor's text written) is read with the rest.
    void reload();
    void refreshColumnsLayout();
    // A step of the grid's own is under way (a value set in a cell, a record started, posted or
    // dropped as the current cell moves).
    bool inOwnStep() const { return m_ownSteps > 0; }
    // How many times the model went over its rows: put them in order (a reset, the rows read again
    // in place after a step of its own) or kept the records they show for such a step. Kept for
    // tests: a move from row to row in browse mode goes over none.
    int RowPasses() const { return m_rowPasses; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void aboutToReload();
    void reloaded();
    // The dataset began a new record, not by a value typed into the new-item row.
    void newRecordBegun();

private:
    class OwnStep;
    // Whether the row's field already holds the value a cell's editor gives back.
    bool holdsAlready(int row, const data::Field& field, const QVariant& value) const;
    // The rows in the view's order, as the records they show.
    std::vector<data::Bookmark> rowRecords() const;
    // In a step of the grid's own, before the dataset is asked for what may change its rows (a
    // post, a new record, one dropped): the rows the view knows, kept once for the step.
    void keepStepRows();
    // Reads the rows again in place after a step of the grid's own when they changed only as such
    // a step changes them; false when they changed otherwise (the caller resets).
    bool reloadInPlace();
    void currentRecordChanged();
    void stateChanged();
    int currentRow() const;
    void setNewItemRowCurrent(bool on);
    void moveIndicator();
    // The rows in the view's order, and the row of every record (found at once on every move).
    void rebuildOrder();
    void orderRecords();
    void groupRecords();
    // The rows of records, group rows included (not the new-item row).
    int dataRows() const { return m_identityOrder ? m_recordsSeen : static_cast<int>(m_order.size()); }
    int firstVisibleColumn() const;
    bool moveTo(int row);
    QVariant cellValue(int row, const TevGridColumn* column, int role) const;

    QPointer<data::DataSource> m_source;
    std::vector<TevGridColumn*> m_columns;
    // Unsorted, ungrouped and with every record shown, row r is record r: the two maps below stay
    // empty until a sort, a group or a record held back in the new-item row asks for them.
    bool m_identityOrder = false;
    std::vector<int> m_order;        // model data row -> dataset view index; -1 - g: group row g
    std::vector<int> m_rowOfRecord;  // dataset view index -> model data row (-1: not shown)
    bool m_cellEditing = true;
    bool m_newItemRow = false;
    bool m_newItemStarted = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_groupField;
    QStringList m_groupCaptions;
    int m_recordsSeen = -1;
    int m_indicatorRow = -1;
    bool m_newItemRowCurrent = false;  // the view's current cell is in the new-item row
    bool m_insertSeen = false;         // the dataset was last seen inserting a record
    bool m_typingNewItem = false;      // a value typed into the new-item row starts its record
    int m_ownSteps = 0;                // steps of the grid's own under way (nested)
    bool m_aboutToReload = false;      // aboutToReload is being answered
    // The rows the view knows during one, once the step has kept them.
    std::optional<std::vector<data::Bookmark>> m_stepRecords;
    mutable int m_rowPasses = 0;  // RowPasses (rowRecords is const)
};

}  // namespace casedesk

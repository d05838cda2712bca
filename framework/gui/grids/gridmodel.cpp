/*
 * Presents the records of a dataset as table rows for a view, adding an optional new-item row on
 * top and group headings between records. Rows are translated to record numbers by rebuildOrder
 * and looked up through recordIndex and rowOfRecord; edits go the other way, from setData through
 * moveTo into the dataset's fields. Signals of the data source lead back in through reload,
 * currentRecordChanged and stateChanged. When the grid itself caused the change, an OwnStep must
 * be alive and keepStepRows called before the dataset is touched. The reload can then be announced
 * as one row inserted, removed or moved instead of a model reset.
 */
#include "framework/gui/grids/gridmodel.h"

#include "platform/data/bcd.h"

#include "framework/gui/grids/grids.h"
#include "framework/gui/grids/gridrules.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/datasource.h"
#include "platform/data/field.h"
#include "platform/ui/lookandfeel.h"

#include <QBrush>
#include <QCollator>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace casedesk {

using data::Bookmark;
using data::ClientDataSet;
using data::DataSetState;
using data::FieldType;

// While one lives, what the dataset's rows do is a step of the grid's own. The rows the view
// knows are kept (keepStepRows) only as the step asks the dataset for what may change them, for
// reloadInPlace to compare with: a step that only moves in browse mode, or finds the dataset on
// its record already, reads no row.
class GridDataModel::OwnStep {
public:
    // A counter and not a flag, because steps can nest: a signal raised during one step may lead
    // the view to start another.
    explicit OwnStep(GridDataModel& model) : m_model(model) { ++m_model.m_ownSteps; }
    ~OwnStep()
    {
        // Only the outermost step drops the kept rows; an inner one ending early must leave the
        // outer one its rows to compare with.
        if (--m_model.m_ownSteps == 0)
            m_model.m_stepRecords.reset();
    }
    OwnStep(const OwnStep&) = delete;
    OwnStep& operator=(const OwnStep&) = delete;

private:
    GridDataModel& m_model;
};

namespace {

// How the rows of a step of the grid's own came out, compared by the records they show: the
// same rows, one row more (the new item posted), one row fewer (a new record left untouched,
// dropped), or one row moved (a posted record the dataset's order puts elsewhere). Anything else
// is read again whole.
struct RowsChange {
    // Other is the default, so an empty RowsChange means that no simple change was recognized.
    enum Kind { Same, Inserted, Removed, Moved, Other } kind = Other;
    int from = -1;  // Removed, Moved: the row the record left
    int to = -1;    // Inserted, Moved: the row it is in now
};

// A record being inserted among the rows (not in the new-item row) has no bookmark until it is
// posted: the rows before name it by the one record the rows after have and they did not.
void NamePostedRecord(std::vector<Bookmark>& before, const std::vector<Bookmark>& after)
{
    // An empty bookmark stands for the record without a name. Nothing is renamed if there is no
    // such row, more than one, or still one in the rows after, since the match would not be
    // certain.
    const auto pending = std::find(before.begin(), before.end(), Bookmark());
    if (pending == before.end() || std::find(pending + 1, before.end(), Bookmark()) != before.end() ||
        std::find(after.begin(), after.end(), Bookmark()) != after.end())
        return;
    // With before {A, -, B} and after {A, B, C}, only C is unknown, so the unnamed row becomes C.
    // CompareRows then sees {A, C, B} turn into {A, B, C}, a move from row 1 to row 2.
    const QSet<Bookmark> known(before.begin(), before.end());
    const Bookmark* posted = nullptr;
    for (const Bookmark& record : after)
        if (!known.contains(record)) {
            // A second unknown record makes the choice ambiguous; the rows before are left as they
            // were.
            if (posted)
                return;
            posted = &record;
        }
    if (posted)
        *pending = *posted;
}

// Skips the rows both lists share at the start, then tests whether a single insertion, removal or
// move explains the rest. Rows are counted without the new-item row.
RowsChange CompareRows(const std::vector<Bookmark>& before, const std::vector<Bookmark>& after)
{
    const auto n = static_cast<std::ptrdiff_t>(before.size());
    const auto m = static_cast<std::ptrdiff_t>(after.size());
    std::ptrdiff_t first = 0;  // the first row that differs
    while (first < n && first < m && before[first] == after[first])
        ++first;
    const auto b = before.begin(), a = after.begin();
    if (m == n) {
        if (first == n)
            return {RowsChange::Same};
        std::ptrdiff_t last = n - 1;  // the last row that differs
        while (last > first && before[last] == after[last])
            --last;
        // A move down: {A, B, C, D} to {A, C, D, B} gives first 1 and last 3. B is now at 3, and
        // C, D have each gone up one, so the result is Moved from 1 to 3.
        if (after[last] == before[first] && std::equal(b + first + 1, b + last + 1, a + first))
            return {RowsChange::Moved, int(first), int(last)};
        // A move up is the mirror case: {A, B, C, D} to {A, D, B, C} gives Moved from 3 to 1.
        if (after[first] == before[last] && std::equal(b + first, b + last, a + first + 1))
            return {RowsChange::Moved, int(last), int(first)};
        return {};
    }
    // {A, C} to {A, B, C} differs first at row 1, and the old rows from there match the new ones
    // from row 2: Inserted at 1.
    if (m == n + 1 && std::equal(b + first, before.end(), a + first + 1))
        return {RowsChange::Inserted, -1, int(first)};
    // The same test with the lists exchanged: {A, B, C} to {A, C} is Removed from 1.
    if (m + 1 == n && std::equal(a + first, after.end(), b + first + 1))
        return {RowsChange::Removed, int(first), -1};
    return {};
}

}  // namespace

GridDataModel::GridDataModel(data::DataSource* source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source)
{
    if (source) {
        connect(source, &data::DataSource::activeChanged, this, &GridDataModel::reload);
        connect(source, &data::DataSource::dataSetChanged, this, &GridDataModel::reload);
        connect(source, &data::DataSource::recordChanged, this, [this] { currentRecordChanged(); });
        connect(source, &data::DataSource::stateChanged, this, &GridDataModel::stateChanged);
        connect(source, &data::DataSource::dataSetScrolled, this, &GridDataModel::moveIndicator);
        // A reset can put the current record on another row, so the indicator is worked out again
        // after each one.
        connect(this, &GridDataModel::modelReset, this, &GridDataModel::moveIndicator);
    }
    reload();
}

// The row, in the model's numbering, that the view should treat as current, or -1. The new-item
// row can be current while the dataset still stands on another record, so it is tested before the
// dataset's position.
int GridDataModel::currentRow() const
{
    const ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return -1;
    if (m_newItemRowCurrent && m_newItemRow)
        return 0;
    // An empty dataset still has a current row while its first record is being typed into the
    // new-item row.
    if (ds->IsEmpty() && !insertingNewItem())
        return -1;
    return rowOfRecord(ds->CurrentIndex());
}

void GridDataModel::setNewItemRowCurrent(bool on)
{
    if (m_newItemRowCurrent == on)
        return;
    m_newItemRowCurrent = on;
    moveIndicator();
}

// Refreshes the rows before the indicator, because a state change can add or drop a row and the
// indicator's row must be looked up in the new rows.
void GridDataModel::stateChanged()
{
    currentRecordChanged();
    moveIndicator();
    const ClientDataSet* ds = DataSet();
    const bool inserting = ds && ds->Active() && ds->State() == DataSetState::Insert;
    // True just on the change into the insert state; further state signals during the same
    // insertion are not a new beginning.
    const bool begun = inserting && !m_insertSeen;
    // Stored before the signal goes out, so a listener that causes another state change does not
    // get newRecordBegun twice for one record.
    m_insertSeen = inserting;
    if (begun && !m_typingNewItem)
        emit newRecordBegun();
}

// Repaints the row left and the row entered, even when they are the same, since the mark may
// change from current to editing in place.
void GridDataModel::moveIndicator()
{
    const int before = m_indicatorRow;
    m_indicatorRow = currentRow();
    const int rows = rowCount();
    // The old row may lie past the end after rows were removed, so both are checked against the
    // present count.
    for (int row : {before, m_indicatorRow})
        if (row >= 0 && row < rows)
            emit headerDataChanged(Qt::Vertical, row, row);
}

ClientDataSet* GridDataModel::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

// Takes the columns in display order. The same non-empty list given again still resets the model;
// just empty to empty is skipped.
void GridDataModel::setColumns(std::vector<TevGridColumn*> columns)
{
    if (columns == m_columns && columns.empty())
        return;
    // Columns added after the present ones change no row while no sort column or group is set:
    // the rows stay as they are (a reset would have every view lay out all of its rows again).
    const bool appended = m_sortColumn < 0 && m_groupField.isEmpty() && columns.size() > m_columns.size() &&
                          std::equal(m_columns.begin(), m_columns.end(), columns.begin());
    if (appended) {
        // Going from 3 columns to 5 announces the insertion of columns 3 to 4; Qt wants inclusive
        // bounds, and before the list changes.
        beginInsertColumns(QModelIndex(), static_cast<int>(m_columns.size()),
                           static_cast<int>(columns.size()) - 1);
        m_columns = std::move(columns);
        endInsertColumns();
        return;
    }
    beginResetModel();
    m_columns = std::move(columns);
    // The sort column is an index into the list, so it is dropped when the new list is too short
    // for it.
    if (m_sortColumn >= static_cast<int>(m_columns.size()))
        m_sortColumn = -1;
    // The sort index may now point to a different column, so the order is worked out again within
    // the reset.
    rebuildOrder();
    endResetModel();
}

void GridDataModel::refreshColumnsLayout()
{
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

TevGridColumn* GridDataModel::columnAt(int column) const
{
    return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(column)]
                                                                      : nullptr;
}

// The new-item row is no entry of m_order. It is always row 0, and rowCount and the lookups add
// one to the rows below it.
void GridDataModel::setNewItemRow(bool on)
{
    beginResetModel();
    m_newItemRow = on;
    endResetModel();
}

// m_newItemStarted tells a record begun in the new-item row from one inserted among the rows. Both
// have the dataset in the insert state, but only the first is shown in row 0.
bool GridDataModel::insertingNewItem() const
{
    const ClientDataSet* ds = DataSet();
    return m_newItemRow && m_newItemStarted && ds && ds->Active() && ds->State() == DataSetState::Insert;
}

// Builds both directions of the mapping: m_order gives the record of a row, m_rowOfRecord the row
// of a record. Must run whenever the dataset's rows, the sorting or the grouping change, between
// the begin and end calls of a reset or under reloadInPlace's exchange.
void GridDataModel::rebuildOrder()
{
    ++m_rowPasses;
    orderRecords();
    groupRecords();
    // When rows and records have the same numbers, neither list is needed and the lookups use the
    // number itself.
    if (m_identityOrder) {
        m_rowOfRecord.clear();
        return;
    }
    // Records without a row, such as the one shown in the new-item row, keep -1. For m_order {-1,
    // 2, 0, -2, 1} the result is {2, 4, 1}; the negative entries are headings and are passed over.
    m_rowOfRecord.assign(static_cast<size_t>(std::max(m_recordsSeen, 0)), -1);
    for (size_t row = 0; row < m_order.size(); ++row)
        if (m_order[row] >= 0)
            m_rowOfRecord[static_cast<size_t>(m_order[row])] = static_cast<int>(row);
}

// Sorts the ordered records by the group field's display text and puts a heading before each run
// of equal text. Needs m_order filled, which orderRecords does whenever a group field is set. An
// unknown field name leaves the rows ungrouped.
void GridDataModel::groupRecords()
{
    m_groupCaptions.clear();
    ClientDataSet* ds = DataSet();
    const data::Field* field =
        ds && ds->Active() && !m_groupField.isEmpty() ? ds->FindField(m_groupField) : nullptr;
    if (!field)
        return;
    std::vector<QString> keys(static_cast<size_t>(std::max(m_recordsSeen, 0)));
    for (int i : m_order)
        keys[static_cast<size_t>(i)] = ds->DisplayTextAt(i, field);
    QCollator collator;
    // A stable sort keeps the order of the sort column within each group.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return collator.compare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]) < 0;
    });
    std::vector<int> grouped;
    // At worst each record is a group of its own and needs a heading, hence twice the size.
    grouped.reserve(m_order.size() * 2);
    const QString* group = nullptr;
    for (int i : m_order) {
        const QString& key = keys[static_cast<size_t>(i)];
        if (!group || key != *group) {
            m_groupCaptions << field->DisplayLabel() + QStringLiteral(" : ") + key;
            // Headings are stored as negative numbers so that they cannot be taken for records:
            // the first group is -1, the second -2.
            grouped.push_back(-static_cast<int>(m_groupCaptions.size()));
            group = &key;
        }
        grouped.push_back(i);
    }
    m_order = std::move(grouped);
}

void GridDataModel::setGroupField(const QString& name)
{
    beginResetModel();
    m_groupField = name;
    rebuildOrder();
    endResetModel();
}

bool GridDataModel::isGroupRow(int row) const
{
    // For the new-item row this is -1, which the range check below turns into false.
    const int r = row - (m_newItemRow ? 1 : 0);
    return !m_identityOrder && r >= 0 && r < static_cast<int>(m_order.size()) &&
           m_order[static_cast<size_t>(r)] < 0;
}

QString GridDataModel::groupCaption(int row) const
{
    if (!isGroupRow(row))
        return QString();
    // Undoes the numbering of groupRecords: entry -1 is caption 0, entry -2 is caption 1.
    const int g = -1 - m_order[static_cast<size_t>(row - (m_newItemRow ? 1 : 0))];
    return m_groupCaptions.value(g);
}

// Falls back to column 0 when no column is visible, so the result is not a test for visible
// columns.
int GridDataModel::firstVisibleColumn() const
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c]->Visible)
            return static_cast<int>(c);
    return 0;
}

// Fills m_order with record numbers in the sort column's order, or sets m_identityOrder when the
// rows simply follow the dataset.
void GridDataModel::orderRecords()
{
    m_order.clear();
    m_identityOrder = false;
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active()) {
        // -1 means no active dataset, as distinct from 0 for an empty one; reloadInPlace refuses
        // to compare in that case.
        m_recordsSeen = -1;
        return;
    }
    const bool inserting = ds->State() == DataSetState::Insert;
    // A record being inserted is counted on top of RecordCount, so 5 records and one insertion
    // make 6 numbers, 0 to 5.
    const int records = ds->RecordCount() + (inserting ? 1 : 0);
    m_recordsSeen = records;
    // The record typed into the new-item row is shown there and must not appear a second time
    // among the rows.
    const int skip = insertingNewItem() ? ds->CurrentIndex() : -1;
    const TevGridColumn* column = columnAt(m_sortColumn);
    const data::Field* field = column ? column->Field() : nullptr;
    if (!field && skip < 0 && m_groupField.isEmpty()) {
        m_identityOrder = true;
        return;
    }
    m_order.resize(static_cast<size_t>(records - (skip >= 0 && skip < records ? 1 : 0)));
    auto next = m_order.begin();
    for (int i = 0; i < records; ++i)
        if (i != skip)
            *next++ = i;
    if (!field)
        return;
    QCollator collator;
    collator.setNumericMode(false);
    // The values are read once per record, before sorting, so that the comparisons do not go back
    // to the dataset. The list is indexed by record number, not by row.
    std::vector<QVariant> keys(static_cast<size_t>(records));
    for (int i : m_order)
        keys[static_cast<size_t>(i)] = ds->ValueAt(i, field);
    auto less = [&](int a, int b) {
        const QVariant& x = keys[static_cast<size_t>(a)];
        const QVariant& y = keys[static_cast<size_t>(b)];
        // Records without a value come before the others in ascending order. Two without a value
        // count as equal, as a sort needs for a consistent order.
        if (!x.isValid() || !y.isValid())
            return !x.isValid() && y.isValid();
        if (x.typeId() == QMetaType::QString)
            return collator.compare(x.toString(), y.toString()) < 0;
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    };
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), less);
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return less(b, a); });
}

// Has to be called before the dataset call that may change rows. The first call in a step does the
// reading; later ones, and calls outside a step, do nothing.
void GridDataModel::keepStepRows()
{
    if (m_ownSteps > 0 && !m_stepRecords)
        m_stepRecords = rowRecords();
}

// Rebuilds the rows after the dataset changed, in place if a step of the grid's own allows it,
// otherwise by a model reset.
void GridDataModel::reload()
{
    // A listener of aboutToReload may touch the dataset and bring a reload in again. That inner
    // call returns, as the outer one is about to read the rows anyway.
    if (m_aboutToReload || (m_ownSteps > 0 && m_stepRecords && reloadInPlace()))
        return;
    {
        const QScopedValueRollback<bool> answering(m_aboutToReload, true);
        emit aboutToReload();
    }
    beginResetModel();
    // The view puts its current cell on the dataset's record again.
    m_newItemRowCurrent = false;
    // A flag left from an insertion that has ended would make a later insertion among the rows
    // look like the new item's.
    ClientDataSet* ds = DataSet();
    if (m_newItemStarted && !(ds && ds->Active() && ds->State() == DataSetState::Insert))
        m_newItemStarted = false;
    if (!ds || !ds->Active())
        m_insertSeen = false;
    // The columns get the dataset before rebuildOrder asks the sort column for its field.
    for (TevGridColumn* column : m_columns)
        column->m_dataSet = ds;
    rebuildOrder();
    endResetModel();
    // A step may bring more than one change; the next one has to be compared with the rows as this
    // reset left them.
    if (m_stepRecords)
        m_stepRecords = rowRecords();
    emit reloaded();
}

// One bookmark per row below the new-item row. Group headings and records that have no bookmark
// yet give an empty one.
std::vector<Bookmark> GridDataModel::rowRecords() const
{
    std::vector<Bookmark> records;
    const ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return records;
    ++m_rowPasses;
    const int first = m_newItemRow ? 1 : 0;
    records.reserve(static_cast<size_t>(std::max(0, rowCount() - first)));
    for (int row = first; row < rowCount(); ++row) {
        const int record = recordIndex(row);
        records.push_back(record >= 0 ? ds->BookmarkAt(record) : Bookmark());
    }
    return records;
}

// Works out the new rows, puts the old ones back, announces the difference and only then installs
// the new ones. Returns false when the change is not a simple one; reload then resets the model.
// Needs m_stepRecords to be set.
bool GridDataModel::reloadInPlace()
{
    ClientDataSet* ds = DataSet();
    // Group rows are headings, not records: a grouped view is read again whole.
    if (!ds || !ds->Active() || m_recordsSeen < 0 || !m_groupField.isEmpty())
        return false;
    struct Rows {
        bool identity;
        std::vector<int> order, rowOfRecord;
        int recordsSeen;
        bool newItemStarted;
    };
    // These five belong together: rowCount, recordIndex and rowOfRecord would disagree if just
    // some of them were exchanged.
    auto put = [this](Rows&& rows) {
        m_identityOrder = rows.identity;
        m_order = std::move(rows.order);
        m_rowOfRecord = std::move(rows.rowOfRecord);
        m_recordsSeen = rows.recordsSeen;
        m_newItemStarted = rows.newItemStarted;
    };
    Rows known{m_identityOrder, m_order, m_rowOfRecord, m_recordsSeen, m_newItemStarted};
    // Must be cleared before rebuilding, so that a record posted from the new-item row counts as
    // an ordinary row.
    if (m_newItemStarted && ds->State() != DataSetState::Insert)
        m_newItemStarted = false;
    rebuildOrder();
    std::vector<Bookmark> records = rowRecords();
    NamePostedRecord(*m_stepRecords, records);
    const RowsChange change = CompareRows(*m_stepRecords, records);
    Rows now{m_identityOrder, std::move(m_order), std::move(m_rowOfRecord), m_recordsSeen, m_newItemStarted};
    // The view hears of the change while the rows still stand as it knows them.
    put(std::move(known));
    // The comparison leaves out the new-item row, while the model's row numbers include it.
    const int shift = m_newItemRow ? 1 : 0;
    switch (change.kind) {
        case RowsChange::Same:
            put(std::move(now));
            break;
        case RowsChange::Inserted:
            beginInsertRows(QModelIndex(), change.to + shift, change.to + shift);
            put(std::move(now));
            endInsertRows();
            break;
        case RowsChange::Removed:
            beginRemoveRows(QModelIndex(), change.from + shift, change.from + shift);
            put(std::move(now));
            endRemoveRows();
            break;
        case RowsChange::Moved:
            // Qt names the row before which the moved one is to stand, in the old numbering. A
            // move down from 1 to 3 therefore passes 4, a move up from 3 to 1 passes 1.
            if (!beginMoveRows(QModelIndex(), change.from + shift, change.from + shift, QModelIndex(),
                               (change.to > change.from ? change.to + 1 : change.to) + shift))
                return false;
            put(std::move(now));
            endMoveRows();
            break;
        case RowsChange::Other:
            return false;
    }
    // Becomes the base for the next change within the same step.
    m_stepRecords = std::move(records);
    // The step may have changed values too (the record posted, the new item's defaults).
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // No modelReset is emitted on this path, so the indicator has to be updated here.
    moveIndicator();
    return true;
}

// Repaints the current record's row, or reloads when the signal turns out to mean that rows came
// or went.
void GridDataModel::currentRecordChanged()
{
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    const int records = ds->RecordCount() + (ds->State() == DataSetState::Insert ? 1 : 0);
    // The count alone misses a posted new item: 5 records and an insertion are 6, and so are the 6
    // records after posting. The ended insertion shows through m_newItemStarted instead.
    if (records != m_recordsSeen || (m_newItemStarted && ds->State() != DataSetState::Insert)) {
        reload();
        return;
    }
    if (m_columns.empty())
        return;
    const int row = insertingNewItem() ? 0 : rowOfRecord(ds->CurrentIndex());
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The record number shown in a row, or -1 for a heading, a row out of range and the new-item row
// before its record has begun.
int GridDataModel::recordIndex(int row) const
{
    if (m_newItemRow) {
        if (row == 0) {
            const ClientDataSet* ds = DataSet();
            return insertingNewItem() ? ds->CurrentIndex() : -1;
        }
        --row;
    }
    if (m_identityOrder)
        return row >= 0 && row < m_recordsSeen ? row : -1;
    // Group entries can be -2 or lower; they are raised to -1 so that callers get one value for no
    // record.
    return row >= 0 && row < static_cast<int>(m_order.size())
               ? std::max(m_order[static_cast<size_t>(row)], -1)
               : -1;
}

// The reverse of recordIndex. A record number beyond those last seen gives -1, which can happen
// when the dataset has grown and the rows are not yet rebuilt.
int GridDataModel::rowOfRecord(int recordIndex) const
{
    if (recordIndex < 0)
        return -1;
    // Tested first because this record was left out of m_order and the table would answer -1.
    if (insertingNewItem() && recordIndex == DataSet()->CurrentIndex())
        return 0;
    const int row = m_identityOrder ? (recordIndex < m_recordsSeen ? recordIndex : -1)
                    : recordIndex < static_cast<int>(m_rowOfRecord.size())
                        ? m_rowOfRecord[static_cast<size_t>(recordIndex)]
                        : -1;
    return row < 0 ? -1 : row + (m_newItemRow ? 1 : 0);
}

// Column -1 removes the sorting, as columnAt then finds no column and orderRecords keeps the
// dataset's order.
void GridDataModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    rebuildOrder();
    endResetModel();
}

int GridDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : dataRows() + (m_newItemRow ? 1 : 0);
}

int GridDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// Expects an active dataset, which data() checks. Errors of the dataset pass through and are
// caught there.
QVariant GridDataModel::cellValue(int row, const TevGridColumn* column, int role) const
{
    ClientDataSet* ds = DataSet();
    const int record = recordIndex(row);
    if (column->UnboundCheck) {
        if (role != Qt::CheckStateRole || record < 0)
            return QVariant();
        const auto* view = qobject_cast<const TevBaseGridView*>(parent());
        Q_UNUSED(view);
        // The tick is kept in the column under the record's key values, not in the dataset.
        // setData must build the key in exactly the same way, or ticks would not be found again.
        QStringList key;
        for (const QString& name : data::SplitFieldNames(column->FieldName))
            if (const data::Field* f = ds->FindField(name))
                key << ds->ValueAt(record, f).toString();
        // The separator keeps keys apart that would join to the same text, such as "1" with "23"
        // and "12" with "3".
        return column->CheckedKeys.value(key.join(QChar(0x1f)), false) ? Qt::Checked : Qt::Unchecked;
    }
    const data::Field* field = column->Field();
    if (!field || record < 0)
        return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            // These cells show their value as a tick, so they return no text to stand beside it.
            if (column->CheckBox || field->DataType() == FieldType::Boolean)
                return QVariant();
            return ds->DisplayTextAt(record, field);
        case Qt::EditRole:
            // Every cell is edited as the field's editing text, in a line editor that reads it as
            // the screens' editors do (GridCellDelegate): no editor of Qt's own rounds a number
            // to its two decimals or takes a date in its own sections.
            if (field->DataType() == FieldType::Boolean)
                return ds->ValueAt(record, field);
            return ds->TextAt(record, field);
        case Qt::CheckStateRole:
            if (column->CheckBox)
                return gridrules::IsTicked(ds->ValueAt(record, field)) ? Qt::Checked : Qt::Unchecked;
            if (field->DataType() == FieldType::Boolean)
                return ds->ValueAt(record, field).toBool() ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        default:
            return QVariant();
    }
}

QVariant GridDataModel::data(const QModelIndex& index, int role) const
{
    ClientDataSet* ds = DataSet();
    const TevGridColumn* column = columnAt(index.column());
    if (!index.isValid() || !column || !ds || !ds->Active())
        return QVariant();
    // Headings have no record, so they are answered before anything asks for a cell value. The
    // caption goes into the first visible column.
    if (isGroupRow(index.row())) {
        if (role == Qt::DisplayRole && index.column() == firstVisibleColumn())
            return groupCaption(index.row());
        return QVariant();
    }
    if (role == Qt::BackgroundRole) {
        if (column->ReadOnlyStyle && m_cellEditing)
            return QBrush(ui::ReadOnlyColumnColor());
        return QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        const data::Field* field = column->Field();
        // A Bcd field shown as a check box is left out here so that the next test centres it.
        if (field && (field->DataType() == FieldType::Integer || field->DataType() == FieldType::Float ||
                      (field->DataType() == FieldType::Bcd && !column->CheckBox)))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (column->CheckBox || column->UnboundCheck)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    }
    if (role == Qt::ToolTipRole)
        return QVariant();
    // Views call this while painting, and an exception must not travel through Qt. The message is
    // shown in the cell in place of its text.
    try {
        return cellValue(index.row(), column, role);
    } catch (const data::DataSetError& e) {
        return role == Qt::DisplayRole ? QVariant(e.message()) : QVariant();
    }
}

// Brings the dataset to the record of a row, beginning a new one for the new-item row. Returns
// true only if it arrived there. The dataset must be active, and errors from posting are passed on
// to the caller.
bool GridDataModel::moveTo(int row)
{
    ClientDataSet* ds = DataSet();
    if (isNewItemRow(row)) {
        if (!insertingNewItem()) {
            keepStepRows();
            // A row still being edited is posted first: posting it inside Append would end
            // the new item as it starts.
            if (ds->State() != DataSetState::Browse)
                ds->Post();
            // Set before Append, so that signals arriving during the call already find the record
            // in the new-item row.
            m_newItemStarted = true;
            try {
                ds->Append();
            } catch (...) {
                // Without this, a failed Append would leave the mark on for the next insertion.
                m_newItemStarted = false;
                throw;
            }
            // Append may return without an insertion having begun; the row then has no record to
            // type into.
            if (ds->State() != DataSetState::Insert) {
                m_newItemStarted = false;
                return false;
            }
            reload();
        }
        return true;
    }
    const int record = recordIndex(row);
    if (record < 0)
        return false;
    if (ds->CurrentIndex() == record)
        return true;
    // Moving posts the record left, which may move records in the dataset's order: the record
    // is found again by its bookmark. In browse mode nothing is posted and the rows stay.
    if (ds->State() != DataSetState::Browse)
        keepStepRows();
    // Taken before moving, while the record number is still valid for this record.
    const Bookmark target = ds->BookmarkAt(record);
    if (target.isEmpty()) {
        // Without a bookmark the number is all there is; setRecNo counts from 1, the model from 0.
        ds->setRecNo(record + 1);
        return ds->CurrentIndex() == record;
    }
    ds->GotoBookmark(target);
    return ds->GetBookmark() == target;
}

// Follows the view's current cell. Entering the new-item row just marks it as current, while
// moveTo would begin a record there at once.
void GridDataModel::moveToRecordOf(int row)
{
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    if (isNewItemRow(row)) {
        // Its record starts with the first value typed; the record left is done with.
        if (ds->State() != DataSetState::Browse && !insertingNewItem()) {
            const OwnStep step(*this);
            keepStepRows();
            ds->CheckBrowseMode();
        }
        setNewItemRowCurrent(true);
        return;
    }
    // On a group heading the dataset and the indicator stay where they are.
    if (recordIndex(row) < 0)
        return;
    {
        const OwnStep step(*this);
        moveTo(row);
    }
    setNewItemRowCurrent(false);
}

// Tells whether writing the value would change nothing. Text is compared with the field's editing
// text, the same that EditRole hands out, so an editor closed untouched compares equal.
bool GridDataModel::holdsAlready(int row, const data::Field& field, const QVariant& value) const
{
    const auto text = [](const QVariant& v) { return v.isValid() ? v.toString() : QString(); };
    const bool textual = !value.isValid() || value.typeId() == QMetaType::QString;
    const int record = recordIndex(row);
    // There is no record to compare with yet, so just an empty text counts as unchanged; anything
    // else has to begin the record.
    if (record < 0)  // the new-item row before anything is typed into it
        return textual && text(value).isEmpty();
    const ClientDataSet* ds = DataSet();
    if (textual)
        return text(value) == ds->TextAt(record, &field);
    return value == ds->ValueAt(record, &field);
}

// Writes a cell: ticks of unbound columns into the column, everything else into the dataset's
// record, which is moved to and put into edit state first. The record is not posted here.
bool GridDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TevGridColumn* column = columnAt(index.column());
    ClientDataSet* ds = DataSet();
    if (!index.isValid() || !column || !ds || !ds->Active())
        return false;
    if (column->UnboundCheck) {
        const int record = recordIndex(index.row());
        if (role != Qt::CheckStateRole || record < 0)
            return false;
        QStringList key;
        for (const QString& name : data::SplitFieldNames(column->FieldName))
            if (const data::Field* f = ds->FindField(name))
                key << ds->ValueAt(record, f).toString();
        column->CheckedKeys.insert(key.join(QChar(0x1f)), value.toInt() == Qt::Checked);
        emit dataChanged(index, index);
        return true;
    }
    // Applies the same rules as the view, so a call from code cannot write to a read-only field or
    // a heading either.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    data::Field* field = column->Field();
    if (!field || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    // A cell passed through without a change writes nothing: its record is not edited, nor one
    // begun in the new-item row.
    if (role == Qt::EditRole && holdsAlready(index.row(), *field, value))
        return true;
    // Spans both the move and the write, as moving may post the record left and change the rows.
    const OwnStep step(*this);
    {
        // Keeps stateChanged from emitting newRecordBegun when the insertion comes from typing
        // into a cell.
        const QScopedValueRollback<bool> typing(m_typingNewItem, true);
        if (!moveTo(index.row()))
            return false;
    }
    // In the edit or insert state the record already accepts values, as after moving to the
    // new-item row.
    if (ds->State() == DataSetState::Browse)
        ds->Edit();
    if (role == Qt::CheckStateRole) {
        // A check box column stores 1 or 0, and an invalid value clears the field, so that no
        // value stays distinct from unticked. A boolean field takes the truth value itself.
        if (column->CheckBox) {
            if (value.isValid())
                field->setValue(value.toInt() == Qt::Checked ? 1 : 0);
            else
                field->Clear();
        } else {
            field->setValue(value.toInt() == Qt::Checked);
        }
    } else if (value.typeId() == QMetaType::QString) {
        field->setText(value.toString());
    } else {
        field->setValue(value);
    }
    // No dataChanged is emitted here; the source's recordChanged leads to it through
    // currentRecordChanged.
    return true;
}

void GridDataModel::postNewItem()
{
    ClientDataSet* ds = DataSet();
    if (!insertingNewItem())
        return;
    const OwnStep step(*this);
    keepStepRows();
    ds->Post();
}

// Unlike postNewItem, this leaves the outcome to CheckBrowseMode, by which a new record left
// untouched is dropped rather than posted.
void GridDataModel::finishNewItem()
{
    ClientDataSet* ds = DataSet();
    if (!insertingNewItem())
        return;
    const OwnStep step(*this);
    keepStepRows();
    ds->CheckBrowseMode();
}

// Returns false when nothing is being edited or inserted, so the caller can use the key or command
// for something else.
bool GridDataModel::cancelRecord()
{
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active() || (ds->State() != DataSetState::Edit && ds->State() != DataSetState::Insert))
        return false;
    const OwnStep step(*this);
    // A record begun goes from the rows (or from the new-item row); one edited keeps its row.
    if (ds->State() == DataSetState::Insert)
        keepStepRows();
    ds->Cancel();
    return true;
}

// Without a new-item row the record is appended among the rows; with one it is begun in row 0.
void GridDataModel::beginNewRecord()
{
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    const OwnStep step(*this);
    if (!m_newItemRow) {
        keepStepRows();
        ds->Append();
        return;
    }
    if (insertingNewItem()) {
        // A new item still untouched is the new record asked for, so it is kept instead of posting
        // an empty one.
        if (!ds->Modified())
            return;
        keepStepRows();
        // If posting fails, the error leaves the method here and the values typed are not followed
        // by another new record.
        ds->Post();
    }
    moveTo(0);
}

// Where editing of a row can start. If no visible cell accepts input, the first visible column is
// returned, so the caller still has to check the flags.
int GridDataModel::firstEditableColumn(int row) const
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c]->Visible &&
            (flags(index(row, static_cast<int>(c))) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return static_cast<int>(c);
    return firstVisibleColumn();
}

QVariant GridDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return IndicatorMark(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    }
    const TevGridColumn* column = columnAt(section);
    if (!column)
        return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return column->HeaderText();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case Qt::UserRole:
            return column->FieldName;
        default:
            return QVariant();
    }
}

namespace {
const char16_t kCurrentMark[] = u"▶";
const char16_t kEditingMark[] = u"✎";
const char16_t kNewItemMark[] = u"*";
}  // namespace

QString GridDataModel::IndicatorMark(int row) const
{
    // Uses the row last announced by moveIndicator, not currentRow, so painting agrees with the
    // repaints requested. The current mark takes precedence: the new-item row shows its star only
    // while it is not current.
    if (row == m_indicatorRow) {
        const ClientDataSet* ds = DataSet();
        const bool editing = ds && (ds->State() == DataSetState::Edit || ds->State() == DataSetState::Insert);
        return QString::fromUtf16(editing ? kEditingMark : kCurrentMark);
    }
    return isNewItemRow(row) ? QString::fromUtf16(kNewItemMark) : QString();
}

// Has to list each mark IndicatorMark can return.
QStringList GridDataModel::IndicatorMarks()
{
    return {QString::fromUtf16(kCurrentMark), QString::fromUtf16(kEditingMark),
            QString::fromUtf16(kNewItemMark)};
}

// Decides which cells accept input; setData and firstEditableColumn rely on it as well as the
// views.
Qt::ItemFlags GridDataModel::flags(const QModelIndex& index) const
{
    const TevGridColumn* column = columnAt(index.column());
    if (!index.isValid() || !column)
        return Qt::NoItemFlags;
    // Headings are enabled but not selectable, and take no edits or ticks.
    if (isGroupRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const ClientDataSet* ds = DataSet();
    // Tested before the editing rules: these ticks do not touch the dataset, so they work even
    // when it is read-only.
    if (column->UnboundCheck)
        return f | Qt::ItemIsUserCheckable;
    if (!m_cellEditing || !column->Editing || !ds || ds->ReadOnly())
        return f;
    const data::Field* field = column->Field();
    // Fields of another kind than Data are shown but not written.
    if (!field || field->ReadOnly() || field->Kind() != data::FieldKind::Data)
        return f;
    // Checkable without editable, so that the view toggles the tick and opens no line editor.
    if (column->CheckBox || field->DataType() == FieldType::Boolean)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

}  // namespace casedesk

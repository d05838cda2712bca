// Reading one field down every row of a dataset's view (footer summaries and the like).
#include "platform/data/clientdataset.h"

#include "platform/data/recordstore.h"

namespace casedesk::data {

bool ClientDataSet::readsStoredValues(const Field* field) const
{
    return field->DataSet() == this && field->Kind() == FieldKind::Data && field->column() >= 0;
}

// ValueAt reads the current row through the field (the edit buffer or the row being inserted)
// unless a row is in scope; every other row from its stored values.
const std::vector<QVariant>* ClientDataSet::storedValuesAt(int index,
                                                           const std::vector<QVariant>* current) const
{
    if (index == m_pos && !m_scopeValues)
        return current;
    return &m_view[static_cast<size_t>(index)]->values;
}

// Each row and its values are heap blocks of their own, so a pass down a column waits on memory
// at every row unless it asks ahead: the row far ahead, and the value of the row nearer ahead
// (whose row has come in by then).
void ClientDataSet::prefetchStoredValue(int index, int rows, size_t column) const
{
    constexpr int kValueAhead = 16;
    constexpr int kRowAhead = 2 * kValueAhead;
    if (index + kRowAhead < rows)
        __builtin_prefetch(m_view[static_cast<size_t>(index + kRowAhead)]);
    if (index + kValueAhead < rows)
        __builtin_prefetch(m_view[static_cast<size_t>(index + kValueAhead)]->values.data() + column);
}

// The stored values of one column that are not null, over the view's rows; counted once and kept
// until the view or its rows change (every change of a row's values stamps its set).
int ClientDataSet::storedCount(size_t column) const
{
    const detail::RowSet* set = m_viewSet;
    const quint64 setVersion = set ? set->version : 0;
    StoredCounts& counts = m_storedCounts;
    if (counts.set != set || counts.setVersion != setVersion || counts.viewSerial != m_viewSerial ||
        counts.perColumn.size() != m_schema->columns.size()) {
        counts.set = set;
        counts.setVersion = setVersion;
        counts.viewSerial = m_viewSerial;
        counts.perColumn.assign(m_schema->columns.size(), -1);
    }
    int& count = counts.perColumn[column];
    if (count < 0) {
        const int rows = static_cast<int>(m_view.size());
        count = countPass(column, rows,
                          m_pos >= 0 && m_pos < rows ? &m_view[static_cast<size_t>(m_pos)]->values : nullptr);
    }
    return count;
}

// The values of one column that are not null over the first `rows` rows of the view, the
// current row's read from `current`.
int ClientDataSet::countPass(size_t column, int rows, const std::vector<QVariant>* current) const
{
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        prefetchStoredValue(r, rows, column);
        const std::vector<QVariant>* values = storedValuesAt(r, current);
        if (values && (*values)[column].isValid())
            ++count;
    }
    return count;
}

int ClientDataSet::CountValues(const Field* field) const
{
    const int rows = RecordCount();
    if (!readsStoredValues(field)) {
        int count = 0;
        for (int r = 0; r < rows; ++r)
            if (ValueAt(r, field).isValid())
                ++count;
        return count;
    }
    const auto column = static_cast<size_t>(field->column());
    if (rows == 0)
        return 0;
    if (!m_scopeValues && !m_pending) {
        // The row being edited reads its edit buffer, not its stored values.
        int count = storedCount(column);
        if (m_state == DataSetState::Edit && m_pos >= 0 && m_pos < rows)
            count += (m_editBuffer[column].isValid() ? 1 : 0) -
                     (m_view[static_cast<size_t>(m_pos)]->values[column].isValid() ? 1 : 0);
        return count;
    }
    return countPass(column, rows, m_scopeValues ? nullptr : activeValues());
}

void ClientDataSet::ForEachValue(const Field* field, const std::function<void(const QVariant&)>& visit) const
{
    const int rows = RecordCount();
    if (!readsStoredValues(field)) {
        for (int r = 0; r < rows; ++r)
            visit(ValueAt(r, field));
        return;
    }
    const auto column = static_cast<size_t>(field->column());
    const std::vector<QVariant>* current = m_scopeValues ? nullptr : activeValues();
    const QVariant none;
    for (int r = 0; r < rows; ++r) {
        prefetchStoredValue(r, rows, column);
        const std::vector<QVariant>* values = storedValuesAt(r, current);
        visit(values ? (*values)[column] : none);
    }
}

}  // namespace casedesk::data

#include "platform/data/recordstore.h"

namespace casedesk::data::detail {

int Schema::indexOf(const QString& name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Table::Table(std::shared_ptr<Schema> s) : schema(std::move(s)) {}

Table::~Table() = default;

void Table::touch(Row& row)
{
    row.stamp = nextStamp();
    if (row.owner)
        row.owner->version = nextStamp();
}

std::unique_ptr<Row> Table::newRow(const Schema& s)
{
    auto row = std::make_unique<Row>();
    row->values.resize(s.columns.size());
    row->nested.resize(static_cast<size_t>(s.nestedCount));
    for (auto& set : row->nested) {
        set = std::make_unique<RowSet>();
        set->ownerRow = row.get();
        set->version = nextStamp();
    }
    row->stamp = nextStamp();
    return row;
}

void Table::registerRow(Row& row)
{
    if (row.id == 0)
        row.id = m_nextId++;
    if (row.id >= m_byId.size())
        m_byId.resize(row.id + 1, nullptr);
    m_byId[row.id] = &row;
    for (auto& set : row.nested)
        for (auto& child : set->rows)
            registerRow(*child);
}

void Table::unregisterRow(Row& row)
{
    if (row.id < m_byId.size())
        m_byId[row.id] = nullptr;
    for (auto& set : row.nested)
        for (auto& child : set->rows)
            unregisterRow(*child);
}

Row* Table::findRow(quint64 id) const
{
    return id < m_byId.size() ? m_byId[id] : nullptr;
}

const Schema& Table::schemaOf(const RowSet& set) const
{
    if (!set.ownerRow)
        return *schema;
    const Row& master = *set.ownerRow;
    const Schema& masterSchema = schemaOf(*master.owner);
    for (const Column& c : masterSchema.columns)
        if (c.nestedOrdinal >= 0 && master.nested[static_cast<size_t>(c.nestedOrdinal)].get() == &set)
            return *c.child;
    return *schema;  // not reached for a well-formed tree
}

namespace {

bool rowHasChanges(const Row& row)
{
    if (row.status != RowStatus::Unchanged)
        return true;
    for (const auto& set : row.nested)
        if (HasChanges(*set))
            return true;
    return false;
}

void eraseRow(Table& table, RowSet& set, Row& row)
{
    table.unregisterRow(row);
    for (auto it = set.rows.begin(); it != set.rows.end(); ++it)
        if (it->get() == &row) {
            set.rows.erase(it);
            break;
        }
    table.touch(set);
}

}  // namespace

void EraseRow(Table& table, Row& row)
{
    eraseRow(table, *row.owner, row);
}

void MergeSingleRow(Table& table, Row& row)
{
    if (row.status == RowStatus::Deleted) {
        eraseRow(table, *row.owner, row);
        return;
    }
    if (row.status != RowStatus::Unchanged) {
        row.status = RowStatus::Unchanged;
        row.original.clear();
        table.touch(row);
    }
}

int CountChanges(const RowSet& set)
{
    int n = 0;
    for (const auto& row : set.rows) {
        if (row->status != RowStatus::Unchanged)
            ++n;
        for (const auto& child : row->nested)
            n += CountChanges(*child);
    }
    return n;
}

bool HasChanges(const RowSet& set)
{
    for (const auto& row : set.rows)
        if (rowHasChanges(*row))
            return true;
    return false;
}

void MergeRow(Table& table, Row& row)
{
    for (auto& child : row.nested)
        MergeChanges(table, *child);
    if (row.status == RowStatus::Deleted) {
        eraseRow(table, *row.owner, row);
        return;
    }
    if (row.status != RowStatus::Unchanged) {
        row.status = RowStatus::Unchanged;
        row.original.clear();
        table.touch(row);
    }
}

void MergeChanges(Table& table, RowSet& set)
{
    std::vector<Row*> rows;
    rows.reserve(set.rows.size());
    for (auto& row : set.rows)
        if (rowHasChanges(*row))
            rows.push_back(row.get());
    for (Row* row : rows)
        MergeRow(table, *row);
}

void RevertRow(Table& table, Row& row)
{
    switch (row.status) {
        case RowStatus::Inserted:
            eraseRow(table, *row.owner, row);
            return;
        case RowStatus::Modified:
            row.values = std::move(row.original);
            row.original.clear();
            break;
        case RowStatus::Deleted:
            if (row.statusBeforeDelete == RowStatus::Modified)
                row.values = std::move(row.original);
            row.original.clear();
            break;
        case RowStatus::Unchanged:
            break;
    }
    row.status = RowStatus::Unchanged;
    for (auto& child : row.nested)
        CancelChanges(table, *child);
    table.touch(row);
}

void CancelChanges(Table& table, RowSet& set)
{
    std::vector<Row*> rows;
    for (auto& row : set.rows)
        if (rowHasChanges(*row))
            rows.push_back(row.get());
    for (Row* row : rows)
        RevertRow(table, *row);
}

}  // namespace casedesk::data::detail

#pragma once
// Inside the engine: the rows of a table and their change log, shared by every cursor (clone)
// on it. Not for use outside platform/data.

#include "platform/data/fieldtypes.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <QSet>
#include <vector>

namespace casedesk::data {
class ClientDataSet;
}

namespace casedesk::data::detail {

struct Schema;

struct Column {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    int precision = 0;
    ProviderFlags flags = kDefaultProviderFlags;
    bool required = false;
    int nestedOrdinal = -1;         // for nested columns: index into Row::nested
    std::shared_ptr<Schema> child;  // for nested columns
};

struct Schema {
    std::vector<Column> columns;
    int nestedCount = 0;
    int indexOf(const QString& name) const;  // case-insensitive; -1 when absent
};

enum class RowStatus { Unchanged, Inserted, Modified, Deleted };

struct RowSet;

struct Row {
    quint64 id = 0;
    RowStatus status = RowStatus::Unchanged;
    RowStatus statusBeforeDelete = RowStatus::Unchanged;
    quint64 stamp = 0;  // changes whenever the row's values change
    std::vector<QVariant> values;
    std::vector<QVariant> original;  // the values as fetched, while modified or deleted
    std::vector<std::unique_ptr<RowSet>> nested;
    RowSet* owner = nullptr;

    bool live() const { return status != RowStatus::Deleted; }
};

struct RowSet {
    std::vector<std::unique_ptr<Row>> rows;  // physical order; deleted rows stay until merged
    Row* ownerRow = nullptr;                 // the master row of a nested set
    quint64 version = 0;                     // changes whenever rows come, go or change
};

// The rows of one top-level table and everything nested in them.
class Table {
public:
    explicit Table(std::shared_ptr<Schema> schema);
    ~Table();

    std::shared_ptr<Schema> schema;
    RowSet root;
    bool logChanges = true;
    QSet<QString> fetchedLinkKeys;        // master-link keys fetched (packet records 0)
    std::vector<ClientDataSet*> cursors;  // every open cursor on the table

    quint64 nextStamp() { return ++m_clock; }
    void touch(RowSet& set) { set.version = nextStamp(); }
    void touch(Row& row);  // the row and the set that holds it

    // A new row owned by nobody yet, with empty nested sets for its schema.
    std::unique_ptr<Row> newRow(const Schema& schema);
    void registerRow(Row& row);    // with its nested rows
    void unregisterRow(Row& row);  // with its nested rows
    Row* findRow(quint64 id) const;

    // Schema of the set that holds the row (walks up through nested owners).
    const Schema& schemaOf(const RowSet& set) const;

private:
    quint64 m_clock = 0;
    quint64 m_nextId = 1;
    std::vector<Row*> m_byId;  // by id (ids are this table's own, from 1 on); null: none
};

// Change log over a set and its nested sets.
int CountChanges(const RowSet& set);
bool HasChanges(const RowSet& set);
void MergeChanges(Table& table, RowSet& set);
void CancelChanges(Table& table, RowSet& set);
// Backs one row's change out (the row and its nested sets); a row inserted is removed.
void RevertRow(Table& table, Row& row);
// Accepts one row's change (and its nested changes).
void MergeRow(Table& table, Row& row);
// Accepts one row's own change only (a deleted row goes, with what is nested in it).
void MergeSingleRow(Table& table, Row& row);
// Removes a row and what is nested in it from its set, unlogged.
void EraseRow(Table& table, Row& row);

}  // namespace casedesk::data::detail

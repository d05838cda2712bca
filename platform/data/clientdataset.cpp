/*
 * Holds rows in memory as a cursor over a shared Table and shows them through a filtered, sorted
 * view of row pointers. Rows come from a provider's packet or start empty; edits wait in a buffer
 * or a pending row until Post stores them and keeps the values as read, from which ApplyUpdates
 * writes a delta. Nested details share the master's table, while datasets linked through a
 * DataSource hold their own and narrow it by the master's values. Code that changes rows marks the
 * view stale, and readers go through ensureView. Moves settle open edits before the cursor leaves
 * the row.
 */
#include "platform/data/clientdataset.h"

#include "platform/data/datasource.h"
#include "platform/data/dataerror.h"
#include "platform/data/packetstream.h"
#include "platform/data/providerconnection.h"
#include "platform/data/recordstore.h"
#include "platform/text/cp950.h"

#include <QtEndian>

#include <algorithm>
#include <unordered_set>

namespace casedesk::data {

using detail::Column;
using detail::Row;
using detail::RowSet;
using detail::RowStatus;
using detail::Schema;
using detail::Table;

namespace {

// A text value's string where it lies; a value of another type is converted into `scratch`.
const QString& textOf(const QVariant& v, QString& scratch)
{
    // The reference points into `v` itself, so a search over many rows copies no text. It must not
    // outlive the variant.
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    // Here the result lives in `scratch`, so a second conversion into the same scratch overwrites
    // the first.
    scratch = v.toString();
    return scratch;
}

// The one test of "same value" behind deltas, key checks, searches, ranges and conflicts. An
// invalid variant is this code's null.
bool valuesEqual(const QVariant& a, const QVariant& b)
{
    // Each variant's type asked once: a delta compares every field of every modified row.
    const QMetaType ta = a.metaType();
    const QMetaType tb = b.metaType();
    // A variant without a type interface holds nothing, which is cheaper to see here than by
    // comparing.
    const bool va = ta.iface() != nullptr, vb = tb.iface() != nullptr;
    // Null equals null and nothing else: null with null gives true, null with 0 gives false. Past
    // this point both values are real.
    if (!va || !vb)
        return va == vb;
    // Text, most values there are, compared without going through the variants' type; a value
    // left alone while its row was edited still shares its characters with its original.
    if (ta == QMetaType::fromType<QString>() && tb == QMetaType::fromType<QString>()) {
        const auto& x = *static_cast<const QString*>(a.constData());
        const auto& y = *static_cast<const QString*>(b.constData());
        return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
    }
    if (ta == QMetaType::fromType<Bcd>() && tb == QMetaType::fromType<Bcd>())
        return a.value<Bcd>() == b.value<Bcd>();
    if (ta == QMetaType::fromType<QDateTime>() && tb == QMetaType::fromType<QDateTime>())
        return *static_cast<const QDateTime*>(a.constData()) == *static_cast<const QDateTime*>(b.constData());
    // Values of other or differing types go to QVariant's own comparison, which converts between
    // numbers: an int 1 equals a double 1.0.
    return a == b;
}

// Order of two stored values of one type; nulls first.
int compareValues(const QVariant& a, const QVariant& b, FieldType type, bool caseInsensitive)
{
    // Null sorts before a value, even before an empty text: null against "" gives -1, and two
    // nulls give 0.
    const bool an = !a.isValid(), bn = !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (type) {
        case FieldType::String:
        case FieldType::Memo: {
            // Narrow text is ordered by its encoded bytes, not by Unicode code points. sortKey and
            // compareKeys use the same bytes for a whole sort, and the two ways must agree,
            // because a posted row is placed by binary search in a view sorted by keys.
            const QString x = caseInsensitive ? a.toString().toUpper() : a.toString();
            const QString y = caseInsensitive ? b.toString().toUpper() : b.toString();
            const QByteArray bx = text::toAnsi(x), by = text::toAnsi(y);
            const int c = std::memcmp(bx.constData(), by.constData(),
                                      static_cast<size_t>(std::min(bx.size(), by.size())));
            if (c != 0)
                return c < 0 ? -1 : 1;
            // With the shared bytes equal, the shorter text comes first: "AB" before "ABC".
            return bx.size() == by.size() ? 0 : (bx.size() < by.size() ? -1 : 1);
        }
        case FieldType::WideString:
            return a.toString().compare(b.toString(),
                                        caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        case FieldType::Integer: {
            const int x = a.toInt(), y = b.toInt();
            // Compared rather than subtracted: the difference of two ints far apart can overflow
            // and turn the sign around.
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldType::Float: {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldType::Bcd:
            return Bcd::compare(a.value<Bcd>(), b.value<Bcd>());
        case FieldType::TimeStamp:
        case FieldType::DateTime: {
            const QDateTime x = a.toDateTime(), y = b.toDateTime();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case FieldType::Boolean:
            // False is 0 and true is 1, so false sorts first.
            return int(a.toBool()) - int(b.toBool());
        case FieldType::Blob:
        case FieldType::Graphic: {
            const QByteArray x = a.toByteArray(), y = b.toByteArray();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Row sets have no order; resolveIndex refuses such a field in an index.
        case FieldType::DataSet:
            break;
    }
    return 0;
}

// A sort key for one value: narrow text as its CP950 bytes, computed once per row.
QVariant sortKey(const QVariant& v, FieldType type, bool caseInsensitive)
{
    // A null stays invalid so that compareKeys can still tell it from an empty text.
    if (!v.isValid())
        return v;
    // Case folding and encoding happen here, once per row, instead of in each of the many
    // comparisons a sort makes.
    if (type == FieldType::String || type == FieldType::Memo)
        return text::toAnsi(caseInsensitive ? v.toString().toUpper() : v.toString());
    // compareKeys asks for a case sensitive comparison, so folding has to be in the key already.
    if (type == FieldType::WideString && caseInsensitive)
        return v.toString().toUpper();
    return v;
}

// Compares two results of sortKey. Narrow text arrives as bytes rather than as a string, so it
// needs its own branch; keys of the other types are still plain values and go to compareValues.
int compareKeys(const QVariant& a, const QVariant& b, FieldType type)
{
    if (type == FieldType::String || type == FieldType::Memo) {
        const bool an = !a.isValid(), bn = !b.isValid();
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        // These are the bytes sortKey made, so nothing is encoded again here.
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        const int c =
            std::memcmp(x.constData(), y.constData(), static_cast<size_t>(std::min(x.size(), y.size())));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    }
    return compareValues(a, b, type, false);
}

// A bookmark is the row's id in eight bytes, highest first: id 258 becomes six zero bytes, then 1
// and 2. It names the row, not its place, so it still fits after sorting.
Bookmark bookmarkOf(quint64 id)
{
    Bookmark b(8, Qt::Uninitialized);
    qToBigEndian(id, b.data());
    return b;
}

// Bytes of another length give 0, which the callers take as "no row".
quint64 idOf(const Bookmark& b)
{
    if (b.size() != 8)
        return 0;
    return qFromBigEndian<quint64>(b.constData());
}

// Builds the stored layout from a packet's field list, going down into nested fields. Nested
// columns are numbered among themselves in column order: for A, Lines (nested), B, Notes (nested),
// Lines gets 0 and Notes gets 1. Plain columns keep their default number, which the readers test
// as negative.
std::shared_ptr<Schema> schemaFromMetas(const FieldMetaList& fields)
{
    auto schema = std::make_shared<Schema>();
    for (const FieldMeta& f : fields) {
        Column c;
        c.name = f.name;
        c.type = f.type;
        c.size = f.size;
        c.precision = f.precision;
        c.flags = f.flags;
        c.required = f.required;
        if (f.type == FieldType::DataSet) {
            // This number is the index into a row's `nested` list, not the column's index among
            // the values.
            c.nestedOrdinal = schema->nestedCount++;
            c.child = schemaFromMetas(f.fields);
        }
        schema->columns.push_back(std::move(c));
    }
    return schema;
}

// The way back from a layout to a field list. Nested numbers are left out, since schemaFromMetas
// counts them again from the column order.
FieldMetaList metasFromSchema(const Schema& schema)
{
    FieldMetaList out;
    for (const Column& c : schema.columns) {
        FieldMeta f;
        f.name = c.name;
        f.type = c.type;
        f.size = c.size;
        f.precision = c.precision;
        f.flags = c.flags;
        f.required = c.required;
        if (c.child)
            f.fields = metasFromSchema(*c.child);
        out.push_back(std::move(f));
    }
    return out;
}

// Appends packet rows to a set, going down through their nested rows, and takes the values out of
// the packet. It doesn't register the rows with the table; the caller does that afterwards, for
// the rows it added.
void fillRowSet(Table& table, const Schema& schema, RowSet& set, PacketRows&& rows)
{
    set.rows.reserve(set.rows.size() + rows.size());
    for (PacketRow& p : rows) {
        auto row = std::make_unique<Row>();
        row->values = std::move(p.values);
        // The back pointer is the set's address, so a set has to stay where it is once it has
        // rows. Nested sets are held by pointer for that.
        row->owner = &set;
        // calcValue keeps calculated values per row and compares this stamp to see whether they
        // are still good.
        row->stamp = table.nextStamp();
        row->nested.resize(static_cast<size_t>(schema.nestedCount));
        for (const Column& c : schema.columns) {
            if (c.nestedOrdinal < 0)
                continue;
            // A nested set is made even when the packet brings no rows for it. Other code indexes
            // and dereferences `nested` without a test and depends on that.
            auto child = std::make_unique<RowSet>();
            child->ownerRow = row.get();
            child->version = table.nextStamp();
            if (static_cast<size_t>(c.nestedOrdinal) < p.nested.size())
                fillRowSet(table, *c.child, *child,
                           std::move(p.nested[static_cast<size_t>(c.nestedOrdinal)]));
            row->nested[static_cast<size_t>(c.nestedOrdinal)] = std::move(child);
        }
        set.rows.push_back(std::move(row));
    }
    // Comes after the rows are in, so that views built on the earlier version of the set are seen
    // as old.
    table.touch(set);
}

void registerAll(Table& table, RowSet& set)
{
    for (auto& row : set.rows)
        table.registerRow(*row);
}

// Copies the live rows with their values as they stand now. Rows marked deleted are kept in the
// set for the delta and are left out here, and what was changed is not told.
PacketRows packetRowsOf(const RowSet& set, const Schema& schema)
{
    PacketRows out;
    out.reserve(set.rows.size());
    for (const auto& row : set.rows) {
        if (!row->live())
            continue;
        PacketRow p;
        p.values = row->values;
        // Walking the columns in order puts the nested sets at the positions their nested numbers
        // give.
        for (const Column& c : schema.columns)
            if (c.nestedOrdinal >= 0)
                p.nested.push_back(
                    packetRowsOf(*row->nested[static_cast<size_t>(c.nestedOrdinal)], *c.child));
        out.push_back(std::move(p));
    }
    return out;
}

// Whether something in the row's nested sets changed.
bool nestedChanges(const Row& row)
{
    for (const auto& set : row.nested)
        if (detail::HasChanges(*set))
            return true;
    return false;
}

// A set's changed rows written from their stored values: a modified row's values as fetched and
// the ones changed since, an unchanged row holding changes its values, each row's nested sets
// when something in them changed.
void writeDeltaRows(DeltaStreamWriter& out, const RowSet& set, const Schema& schema,
                    std::vector<quint64>* sent)
{
    // The rows that go (changed, or holding changed rows), found in one pass over the set.
    struct Going {
        const Row* row;
        bool nested;  // something in its nested sets changed
    };
    // The stream wants the number of rows before the first one, so the rows that go are gathered
    // before writing starts.
    std::vector<Going> going;
    const bool nests = schema.nestedCount > 0;
    for (const auto& row : set.rows) {
        // An unchanged master goes along when a detail row under it changed, because the detail
        // can only be written inside its master.
        const bool nested = nests && nestedChanges(*row);
        if (row->status != RowStatus::Unchanged || nested)
            going.push_back({row.get(), nested});
    }
    out.beginRows(going.size());
    const std::vector<Column>& columns = schema.columns;
    const size_t width = columns.size();
    // A row of no fields has no value lists at all.
    const auto values = [&](const std::vector<QVariant>& v) {
        // Writes a full list. A nested column gets a null to hold its position, so that the values
        // after it still line up with their columns.
        for (size_t i = 0; i < width; ++i) {
            if (columns[i].type == FieldType::DataSet)
                out.appendNull();
            else
                out.appendValue(columns[i].type, v[i], columns[i].name);
        }
    };
    // The values sent as new: every one of an inserted row (`old` null), else those that differ
    // from `old`; nested columns are never sent here.
    const auto newValues = [&](const std::vector<QVariant>& v, const std::vector<QVariant>* old) {
        // "Undefined" means the field was not touched, which is different from a change to null.
        // From (7, "A", null) to (7, "B", null) this writes undefined, "B", undefined.
        for (size_t i = 0; i < width; ++i) {
            if (columns[i].type == FieldType::DataSet || (old && valuesEqual(v[i], (*old)[i])))
                out.appendUndefined();
            else
                out.appendValue(columns[i].type, v[i], columns[i].name);
        }
    };
    for (const auto& [row, nested] : going) {
        // The ids come out in stream order and include nested rows and unchanged masters that only
        // carry them. reconcile uses the list to know what this apply covered.
        if (sent)
            sent->push_back(row->id);
        // `original` is filled at the first logged change. While it is empty, the current values
        // are the values as read.
        const std::vector<QVariant>& old = row->original.empty() ? row->values : row->original;
        switch (row->status) {
            // Such a row is here for its details alone: its values are written as old ones and no
            // new ones follow.
            case RowStatus::Unchanged:
                out.beginRow(row->id, UpdateKind::Unmodified);
                if (width > 0) {
                    out.beginOld(width);
                    values(row->values);
                }
                break;
            case RowStatus::Inserted:
                out.beginRow(row->id, UpdateKind::Insert);
                if (width > 0) {
                    out.beginNew(width);
                    newValues(row->values, nullptr);
                }
                break;
            case RowStatus::Modified:
                out.beginRow(row->id, UpdateKind::Modify);
                if (width > 0) {
                    out.beginOld(width);
                    values(old);
                    out.beginNew(width);
                    newValues(row->values, &old);
                }
                break;
            // The values as read are sent, not later edits: a field read as "A", changed to "B"
            // and then deleted with its row goes out as "A".
            case RowStatus::Deleted:
                out.beginRow(row->id, UpdateKind::Delete);
                if (width > 0) {
                    out.beginOld(width);
                    values(old);
                }
                break;
        }
        if (nested) {
            // The number covers the nested columns, not the changed sets. A set without changes is
            // still written, with zero rows, so that the sets after it keep their place.
            out.beginNested(static_cast<quint64>(schema.nestedCount));
            for (const Column& c : columns)
                if (c.nestedOrdinal >= 0)
                    writeDeltaRows(out, *row->nested[static_cast<size_t>(c.nestedOrdinal)], *c.child, sent);
        }
        out.endRow();
    }
}

// Whether the fields a provider names are the schema's: the same names, types and nesting.
bool sameFields(const FieldMetaList& fields, const Schema& schema)
{
    // Fields are matched by position, so the same fields in another order are refused. The callers
    // then use one index for both sides. Sizes, precision and flags are not compared.
    if (fields.size() != schema.columns.size())
        return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Column& c = schema.columns[i];
        if (fields[i].name.compare(c.name, Qt::CaseInsensitive) != 0 || fields[i].type != c.type)
            return false;
        if (c.child && !sameFields(fields[i].fields, *c.child))
            return false;
    }
    return true;
}

// Whether a value the server reports is the stored value, once read as a value of its type.
bool sameAsStored(FieldType type, const QVariant& reported, const QVariant& stored)
{
    QVariant v;
    // A reported value that cannot be read as the column's type counts as different.
    return NormaliseValue(type, reported, v) && valuesEqual(v, stored);
}

// The value the server holds in a column of a row becomes the row's value as read from it, the
// old value the next apply sends. Where this user left the field alone the row shows it too, and
// so do the values being edited (`editing`, when the row is being edited) where the edit left it
// alone; a change made here stays, now against the server's value. A row inserted here has
// nothing on the server to take from.
void takeServerValue(Row& row, size_t column, const QVariant& value, std::vector<QVariant>* editing)
{
    if (row.status == RowStatus::Inserted)
        return;
    QVariant& shown = row.values[column];
    // Asked before `shown` changes; afterwards an untouched edit would look like a change. With 5
    // stored, 5 in the edit and 8 from the server, the edit becomes 8 too; with 6 in the edit, the
    // 6 stays.
    const bool editLeftAlone = editing && valuesEqual((*editing)[column], shown);
    if (row.status == RowStatus::Unchanged) {
        // An unchanged row has no separate original: its values are the values as read.
        shown = value;
    } else {
        // Read as 5, still 5 here, server says 8: both become 8. Read as 5, changed here to 6: the
        // row shows 6 and the original becomes 8, so the next delta sends old 8 and new 6.
        if (valuesEqual(shown, row.original[column]))
            shown = value;
        row.original[column] = value;
    }
    if (editLeftAlone)
        (*editing)[column] = shown;
}

}  // namespace

// Points the field accessors at another row for the length of a read.
class ClientDataSet::ActiveScope {
public:
    ActiveScope(const ClientDataSet& ds, Row* row) : m_ds(const_cast<ClientDataSet&>(ds))
    {
        // The former scope is kept and put back on leaving, so scopes can nest, as when a filter
        // reads a field that reads another row of the same dataset. The destructor does it, so a
        // throwing handler cannot leave the accessors on the wrong row.
        m_oldValues = m_ds.m_scopeValues;
        m_oldRow = m_ds.m_scopeRow;
        m_ds.m_scopeRow = row;
        // With no row the values are null as well, and the accessors fall back to the current
        // record.
        m_ds.m_scopeValues = row ? &row->values : nullptr;
    }
    ~ActiveScope()
    {
        m_ds.m_scopeValues = m_oldValues;
        m_ds.m_scopeRow = m_oldRow;
    }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;

private:
    ClientDataSet& m_ds;
    const std::vector<QVariant>* m_oldValues;
    Row* m_oldRow;
};

// reconcile fills in a current value only where the server's differs from what was read, or for a
// refused insert, so one filled entry is enough to make a conflict.
bool ReconcileRecord::HasConflict() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.curValue.has_value(); });
}

// Notes a correction without touching the row. The row takes it only if the handler answers
// Correct; with several for one field the last one stands, since they are applied in order.
void ReconcileRecord::setNewValue(Field* field, const QVariant& value)
{
    for (Entry& e : m_entries)
        if (e.field == field)
            e.newValue = value;
    m_corrections.emplace_back(field, value);
}

// Construction -------------------------------------------------------------------------------

ClientDataSet::ClientDataSet(QObject* parent) : QObject(parent) {}

ClientDataSet::~ClientDataSet()
{
    // No events from a dataset being destroyed.
    BeforeClose = AfterClose = BeforeCancel = AfterCancel = Event();
    // Details show rows that lie inside this dataset's rows, so they are closed first. Unlinking
    // them matters too: they would otherwise keep a pointer to a field that is about to be
    // destroyed.
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details)) {
        d->closeQuietly();
        d->m_parent = nullptr;
        d->m_dataSetField = nullptr;
    }
    m_details.clear();
    if (m_parent)
        m_parent->detachDetail(this);
    // The other direction: the master's field must forget this detail before it is gone.
    if (m_dataSetField)
        m_dataSetField->m_nested = nullptr;
    closeQuietly();
    // Bound controls and models let go of the fields now.
    const std::vector<DataSource*> sources = std::move(m_sources);
    m_sources.clear();
    for (DataSource* s : sources) {
        // Cut off before the signal, so a handler that asks the source for its dataset finds none
        // instead of one half destroyed.
        s->m_dataSet = nullptr;
        emit s->activeChanged();
    }
}

// Gives up the table without events or signals. Close adds those around it; the destructor uses it
// bare.
void ClientDataSet::closeQuietly()
{
    m_pending.reset();
    m_editBuffer.clear();
    if (m_table) {
        // A clone or a detail can keep the table alive after this cursor leaves, and
        // notifyOtherCursors calls whatever is on the list. Staying on it would lead to calls into
        // a closed or destroyed dataset.
        auto& cursors = m_table->cursors;
        cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    }
    m_table.reset();
    m_schema.reset();
    // The view holds bare pointers to rows, which may go with the table released above.
    m_view.clear();
    viewChanged();
    m_viewSet = nullptr;
    m_state = DataSetState::Inactive;
}

// Fields ---------------------------------------------------------------------------------------

Field* ClientDataSet::CreateField(const QString& name, FieldType type, FieldKind kind, int index)
{
    // Fields are bound to columns on opening, so the set of fields may change only while the
    // dataset is closed.
    checkInactive();
    if (name.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("Field name missing"));
    // Names are compared without regard to case: "Id" is refused when "ID" exists.
    if (FindField(name))
        throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(name));
    auto field = std::make_unique<Field>(this, name, type, kind);
    Field* raw = field.get();
    // An index outside the list means "at the end": with three fields, 1 puts the new one before
    // the second, while -1 or 4 appends it.
    if (index < 0 || index > FieldCount())
        m_fields.push_back(std::move(field));
    else
        m_fields.insert(m_fields.begin() + index, std::move(field));
    return raw;
}

// A field that isn't this dataset's own is passed over without an error.
void ClientDataSet::RemoveField(Field* field)
{
    checkInactive();
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        if (it->get() == field) {
            // The detail bound to this field is closed and unlinked first, since it holds a
            // pointer to the field erased below.
            if (field->m_nested)
                field->m_nested->setDataSetField(nullptr);
            m_fields.erase(it);
            return;
        }
}

Field* ClientDataSet::FindField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field* ClientDataSet::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return f;
    throw DataSetError(msg::FieldNotFound(name));
}

// Keeps the order of the names, which pairs the fields with key values in findRow. One unknown
// name makes the whole call throw.
std::vector<Field*> ClientDataSet::GetFieldList(const QString& names) const
{
    std::vector<Field*> out;
    for (const QString& name : SplitFieldNames(names))
        out.push_back(FieldByName(name));
    return out;
}

// Allowed while open, because a field finds its value by its column number and not by its place in
// this list.
void ClientDataSet::MoveField(Field* field, int index)
{
    const int from = field->Index();
    if (from < 0)
        return;
    index = std::clamp(index, 0, FieldCount() - 1);
    // The index counts places after the field is taken out: moving A to 2 in A, B, C leaves B, C
    // and then gives B, C, A.
    auto owned = std::move(m_fields[static_cast<size_t>(from)]);
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + index, std::move(owned));
    notifyDataSetChanged();
}

FieldMetaList ClientDataSet::FieldMetas() const
{
    // An open top-level dataset answers from its table's columns, including ones that no field
    // shows. Otherwise the field objects are what there is to go by.
    if (m_schema && Active() && !m_dataSetField)
        return metasFromSchema(*m_schema);
    return metasFromSchema(*schemaFromFields());
}

// Makes a layout from the data fields; calculated and lookup fields are worked out when read and
// get no column.
std::shared_ptr<Schema> ClientDataSet::schemaFromFields() const
{
    auto schema = std::make_shared<Schema>();
    for (const auto& f : m_fields) {
        if (f->Kind() != FieldKind::Data)
            continue;
        Column c;
        c.name = f->FieldName();
        c.type = f->DataType();
        c.size = f->Size();
        c.precision = f->Precision();
        c.flags = f->providerFlags();
        c.required = f->Required();
        if (c.type == FieldType::DataSet) {
            c.nestedOrdinal = schema->nestedCount++;
            // The nested layout comes from the detail dataset linked to the field, so details have
            // to be linked before the table is created. Without one the nested rows have no
            // columns.
            c.child =
                f->NestedDataSet() ? f->NestedDataSet()->schemaFromFields() : std::make_shared<Schema>();
        }
        schema->columns.push_back(std::move(c));
    }
    return schema;
}

// Ties the fields to the layout: data fields get a column number, calculated ones a slot. It
// throws on a field with no column or of an unsuitable type, leaving the work half done, and
// openTable clears up after it.
void ClientDataSet::bindFields()
{
    const Schema& schema = *m_schema;
    if (std::none_of(m_fields.begin(), m_fields.end(),
                     [](const auto& f) { return f->Kind() == FieldKind::Data; })) {
        // No persistent data fields: make them from the table's columns, before any others.
        int at = 0;
        for (const Column& c : schema.columns) {
            auto field = std::make_unique<Field>(this, c.name, c.type, FieldKind::Data);
            field->m_size = c.size;
            field->m_precision = c.precision;
            field->m_providerFlags = c.flags;
            field->m_required = c.required;
            // The mark by which closing finds these fields again, so that the next open can make
            // new ones from another layout.
            field->m_dynamic = true;
            m_fields.insert(m_fields.begin() + at++, std::move(field));
        }
    }
    int calc = 0;
    for (auto& f : m_fields) {
        // Persistent fields live through close and open, so numbers from the previous table are
        // wiped before new ones are given.
        f->m_column = -1;
        f->m_calcSlot = -1;
        if (f->Kind() == FieldKind::Calculated) {
            f->m_calcSlot = calc++;
            continue;
        }
        if (f->Kind() != FieldKind::Data)
            continue;
        const int col = schema.indexOf(f->FieldName());
        if (col < 0)
            throw DataSetError(msg::FieldNotFound(f->FieldName()));
        const Column& c = schema.columns[static_cast<size_t>(col)];
        // A field may differ from its column inside one family: String with WideString, TimeStamp
        // with DateTime, one binary type with another. Memo pairs only with Memo.
        const bool textPair = IsTextType(c.type) && IsTextType(f->DataType()) && c.type != FieldType::Memo &&
                              f->DataType() != FieldType::Memo;
        const bool datePair = (c.type == FieldType::TimeStamp || c.type == FieldType::DateTime) &&
                              (f->DataType() == FieldType::TimeStamp || f->DataType() == FieldType::DateTime);
        const bool blobPair = IsBinaryType(c.type) && IsBinaryType(f->DataType());
        if (c.type != f->DataType() && !textPair && !datePair && !blobPair)
            throw DataSetError(
                QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                    .arg(f->FieldName(), FieldTypeWireName(f->DataType()), FieldTypeWireName(c.type)));
        f->m_column = col;
    }
    m_calcCount = calc;
    m_calcValues.assign(static_cast<size_t>(calc), QVariant());
    m_calcDirty = true;
    // The cached lists belong to rows of the previous table and are as long as its number of
    // calculated fields.
    m_calcCache.clear();
    // Has to come last, since an index part takes its column number from the field bound above.
    resolveIndex();
}

// Runs on closing and after a failed open. Fields created by the user of the dataset are not
// marked dynamic and stay.
void ClientDataSet::removeDynamicFields()
{
    m_fields.erase(
        std::remove_if(m_fields.begin(), m_fields.end(), [](const auto& f) { return f->m_dynamic; }),
        m_fields.end());
}

// Nested details -------------------------------------------------------------------------------

void ClientDataSet::setDataSetField(Field* field)
{
    if (field == m_dataSetField)
        return;
    // The open table is the old master's, so the dataset is closed before the link changes.
    if (Active())
        Close();
    if (field && field->DataType() != FieldType::DataSet)
        throw DataSetError(QStringLiteral("Field '%1' is not a dataset field").arg(field->FieldName()));
    if (field && field->DataSet() == this)
        throw DataSetError(msg::CircularLink());
    // The tests above throw before the links are touched: a refused field leaves the old link in
    // place, though the dataset is closed by then.
    if (m_parent)
        m_parent->detachDetail(this);
    if (m_dataSetField)
        m_dataSetField->m_nested = nullptr;
    m_dataSetField = field;
    m_parent = field ? field->DataSet() : nullptr;
    if (field) {
        field->m_nested = this;
        m_parent->attachDetail(this);
        // Linking to an open master opens the detail at once, as the master's own opening would
        // have done.
        if (m_parent->Active())
            Open();
    }
}

ClientDataSet* ClientDataSet::ParentDataSet() const
{
    return m_parent.data();
}

ClientDataSet* ClientDataSet::TopLevelDataSet()
{
    ClientDataSet* ds = this;
    while (ds->m_parent)
        ds = ds->m_parent;
    return ds;
}

void ClientDataSet::attachDetail(ClientDataSet* d)
{
    if (std::find(m_details.begin(), m_details.end(), d) == m_details.end())
        m_details.push_back(d);
}

void ClientDataSet::detachDetail(ClientDataSet* d)
{
    m_details.erase(std::remove(m_details.begin(), m_details.end(), d), m_details.end());
}

// Opening and closing ------------------------------------------------------------------------

void ClientDataSet::checkInactive() const
{
    if (Active())
        throw DataSetError(msg::DataSetOpen());
}

void ClientDataSet::checkActive() const
{
    if (!Active())
        throw DataSetError(msg::DataSetClosed());
}

// Takes its rows from one of three places: the master's table for a nested detail, the provider
// when one is named, else OpenWithoutProvider. The common steps follow once a table is there.
void ClientDataSet::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    ControlsHold hold(*this);
    if (m_dataSetField) {
        if (!m_parent || !m_parent->Active())
            throw DataSetError(msg::DataSetClosed());
        // The master's field leads to its column, and the column to the nested number and the
        // child layout. The detail opens on the master's own table, so changes on both levels end
        // up in one delta.
        const Column& c = m_parent->m_schema->columns[static_cast<size_t>(m_dataSetField->column())];
        m_nestedOrdinal = c.nestedOrdinal;
        openTable(m_parent->m_table, c.child);
    } else if (m_remoteServer && !m_providerName.isEmpty()) {
        // Link values are put into a copy, so they don't stay behind in the dataset's own
        // parameters.
        ParamList params = m_params;
        // A packet size of 0 together with a master link means fetching rows for one master at a
        // time; fetchForMaster gets the others as the master moves.
        const bool perMaster = m_packetRecords == 0 && masterLinkActive();
        QString key;
        if (perMaster)
            key = addLinkParams(params);
        DataPacket packet =
            DataPacket::decode(m_remoteServer->GetRecords(m_providerName, params, m_packetRecords));
        loadPacket(std::move(packet));
        // Noted only after loading, because loading makes a new table. An empty key means that
        // some link value was missing, and such a fetch is not remembered.
        if (perMaster && !key.isEmpty())
            m_table->fetchedLinkKeys.insert(key);
    } else {
        OpenWithoutProvider();
        if (!Active())
            return;
    }
    afterOpenSteps();
}

// Open allows for an implementation that returns without a table and then stops quietly. This one
// refuses instead.
void ClientDataSet::OpenWithoutProvider()
{
    throw DataSetError(msg::NoDataProvider());
}

// Makes the table but runs none of the steps after opening. It is meant to be called from inside
// Open, which runs them next; CreateDataSet does both by itself.
void ClientDataSet::OpenEmptyTable()
{
    if (std::none_of(m_fields.begin(), m_fields.end(),
                     [](const auto& f) { return f->Kind() == FieldKind::Data; }))
        throw DataSetError(QStringLiteral("No fields defined. Cannot create dataset"));
    auto schema = schemaFromFields();
    openTable(std::make_shared<Table>(schema), schema);
}

void ClientDataSet::DoAfterOpen() {}

void ClientDataSet::DoBeforeClose() {}

// Puts the cursor on a table, whether new or shared. The state turns to Browse at the very end, so
// a failure on the way leaves the dataset closed.
void ClientDataSet::openTable(std::shared_ptr<Table> table, std::shared_ptr<Schema> schema)
{
    m_table = std::move(table);
    m_schema = std::move(schema);
    try {
        bindFields();
    } catch (...) {
        // A binding that failed halfway may have made fields already. They go, and so does the
        // table, and the caller sees the same error.
        removeDynamicFields();
        m_table.reset();
        m_schema.reset();
        throw;
    }
    // A nested detail works in its master's table and must not change how that table logs.
    if (!m_dataSetField)
        m_table->logChanges = m_logChangesSetting;
    // Listed only after binding succeeded, so a failed open leaves no stale entry behind.
    m_table->cursors.push_back(this);
    m_view.clear();
    viewChanged();
    m_viewSet = nullptr;
    m_viewDirty = true;
    m_currentId = 0;
    m_pos = -1;
    m_state = DataSetState::Browse;
}

void ClientDataSet::loadPacket(DataPacket packet)
{
    auto schema = schemaFromMetas(packet.fields);
    // A new table for each load, so the earlier change log ends here. A clone on the old table
    // keeps that one.
    auto table = std::make_shared<Table>(schema);
    fillRowSet(*table, *schema, table->root, std::move(packet.rows));
    registerAll(*table, table->root);
    openTable(std::move(table), std::move(schema));
}

// The order counts: range values before the view, because rowInRange reads them; lookup datasets
// before the view, because a filter may read lookup fields; the first row before the details,
// because they show rows of the current one. Events come after all of that.
void ClientDataSet::afterOpenSteps()
{
    if (masterLinkActive())
        m_rangeValues = masterValues();
    for (const auto& f : m_fields)
        if (f->Kind() == FieldKind::Lookup && f->LookupDataSet() && !f->LookupDataSet()->Active() &&
            f->LookupDataSet() != this)
            f->LookupDataSet()->Open();
    ensureView();
    m_pos = m_view.empty() ? -1 : 0;
    m_currentId = m_pos >= 0 ? m_view[0]->id : 0;
    m_bof = true;
    m_eof = m_view.empty();
    m_calcDirty = true;
    // Opened from a copy of the list, because an event handler may link or unlink details
    // meanwhile.
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
        if (!d->Active())
            d->Open();
    if (AfterOpen)
        AfterOpen(*this);
    DoAfterOpen();
    notifyActiveChanged();
    // Sent directly and not through notifyControls: linked datasets must follow even while the
    // controls are held still.
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->masterMoved();
    if (AfterScroll)
        AfterScroll(*this);
}

// An unposted edit is dropped, not posted. Posted changes that were not applied go with the table
// unless another cursor holds it.
void ClientDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    DoBeforeClose();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        Cancel();
    // Details reach their rows through this dataset, so they close while it still has its table.
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
        d->Close();
    closeQuietly();
    removeDynamicFields();
    m_calcCache.clear();
    if (AfterClose)
        AfterClose(*this);
    notifyActiveChanged();
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->masterMoved();
}

void ClientDataSet::CreateDataSet()
{
    if (Active())
        Close();
    if (std::none_of(m_fields.begin(), m_fields.end(),
                     [](const auto& f) { return f->Kind() == FieldKind::Data; }))
        throw DataSetError(QStringLiteral("No fields defined. Cannot create dataset"));
    // Nested rows exist only inside a master's rows, so the master's dataset has to be the one
    // created.
    if (m_dataSetField)
        throw DataSetError(QStringLiteral("Cannot create a nested dataset on its own"));
    auto schema = schemaFromFields();
    openTable(std::make_shared<Table>(schema), schema);
    afterOpenSteps();
}

// Gives the stored rows whatever the filter, range or sorting. A nested detail gives the rows
// under the current master only, and an edit in progress is not in it.
DataPacket ClientDataSet::DataPacketOf() const
{
    checkActive();
    DataPacket p;
    p.fields = metasFromSchema(*m_schema);
    if (const RowSet* set = rowSet())
        p.rows = packetRowsOf(*set, *m_schema);
    return p;
}

QByteArray ClientDataSet::Data() const
{
    return DataPacketOf().encode();
}

void ClientDataSet::setData(const QByteArray& packet)
{
    setDataPacket(DataPacket::decode(packet));
}

// Opens the dataset on the given rows and asks no provider, even when one is set. The events are
// those of a normal opening.
void ClientDataSet::setDataPacket(DataPacket packet)
{
    if (m_dataSetField)
        throw DataSetError(QStringLiteral("Cannot load data into a nested dataset"));
    if (Active())
        Close();
    if (BeforeOpen)
        BeforeOpen(*this);
    ControlsHold hold(*this);
    loadPacket(std::move(packet));
    afterOpenSteps();
}

// Erases the rows outright instead of marking them deleted, so the delta will hold no deletions
// for them. On a nested detail this empties the sets under all the masters, not just under the
// current one.
void ClientDataSet::EmptyDataSet()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        Cancel();
    for (RowSet* set : allRowSets()) {
        // The loop ends because EraseRow takes the row out of its set.
        while (!set->rows.empty())
            detail::EraseRow(*m_table, *set->rows.back());
    }
    m_viewDirty = true;
    m_calcCache.clear();
    setPosition(0);
    m_bof = true;
    m_eof = true;
    changed(true);
}

// Rows and the view ----------------------------------------------------------------------------

RowSet* ClientDataSet::rowSet() const
{
    if (!m_table)
        return nullptr;
    // Without a parent and a nested number the dataset is top-level and shows the root set.
    if (m_nestedOrdinal < 0 && !m_parent)
        return &m_table->root;
    // It has a nested number but its master is gone, so there are no rows to show.
    if (!m_parent)
        return nullptr;
    // While the master is inserting, its current row is the pending one, so details can be entered
    // before the master is posted.
    Row* master = m_parent->currentRow();
    if (!master || m_nestedOrdinal < 0 || static_cast<size_t>(m_nestedOrdinal) >= master->nested.size())
        return nullptr;
    return master->nested[static_cast<size_t>(m_nestedOrdinal)].get();
}

// The sets this dataset could show under any master row, found by going up to the root and down
// again. Masters that are filtered out or marked deleted count too, which whole-log operations
// need.
std::vector<RowSet*> ClientDataSet::allRowSets() const
{
    std::vector<RowSet*> out;
    if (!m_table)
        return out;
    if (!m_parent) {
        out.push_back(&m_table->root);
        return out;
    }
    for (RowSet* masterSet : m_parent->allRowSets())
        for (auto& row : masterSet->rows)
            out.push_back(row->nested[static_cast<size_t>(m_nestedOrdinal)].get());
    // A row being inserted is in no set until it is posted, yet detail rows may already lie in it.
    if (Row* pending = m_parent->m_pending.get())
        out.push_back(pending->nested[static_cast<size_t>(m_nestedOrdinal)].get());
    return out;
}

// Brings the view up to date if it is marked stale, if the master moved to another set, or if the
// set's version changed. Otherwise it costs a few comparisons, so readers can call it freely
// before touching m_view or m_pos.
void ClientDataSet::ensureView() const
{
    if (!m_table)
        return;
    const RowSet* set = rowSet();
    if (!m_viewDirty && set == m_viewSet && (!set || set->version == m_viewVersion))
        return;
    // The position is worth keeping only within the same set; under another master the cursor
    // starts at the first row.
    const bool sameSet = set == m_viewSet;
    const_cast<ClientDataSet*>(this)->rebuildView(sameSet);
}

// Makes the view anew and finds the cursor's place in it. The new list is built on the side and
// replaces the old one once the filter and the sort are through.
void ClientDataSet::rebuildView(bool keepPosition)
{
    const RowSet* set = rowSet();
    std::vector<Row*> view;
    if (set) {
        view.reserve(set->rows.size());
        const bool range = masterLinkActive();
        for (const auto& row : set->rows) {
            if (!row->live())
                continue;
            if (range && !rowInRange(*row))
                continue;
            // The filter comes last because it runs the user's handler; rows dropped by the
            // cheaper tests never reach it.
            if (m_filtered && OnFilterRecord && !rowPassesFilter(*row))
                continue;
            view.push_back(row.get());
        }
        if (!m_index.empty())
            sortView(view);
    }
    if (m_pending) {
        // The row being inserted keeps its place before the row it was inserted at.
        auto at = view.end();
        // If the row it was to stand before is no longer in the view, the new row goes to the end.
        if (m_insertBeforeId != 0)
            at = std::find_if(view.begin(), view.end(), [this](Row* r) { return r->id == m_insertBeforeId; });
        // Taken before the insertion below, which makes the iterator invalid.
        m_pos = static_cast<int>(at - view.begin());
        view.insert(at, m_pending.get());
    } else if (keepPosition && m_currentId != 0) {
        // The row is found by its id, since sorting or filtering may have moved it. If it is gone,
        // the cursor keeps its index as far as there are rows: index 4 with 3 rows left becomes 2,
        // and with none becomes -1.
        const auto it =
            std::find_if(view.begin(), view.end(), [this](Row* r) { return r->id == m_currentId; });
        if (it != view.end())
            m_pos = static_cast<int>(it - view.begin());
        else
            m_pos = std::min(m_pos, static_cast<int>(view.size()) - 1);
    } else {
        m_pos = view.empty() ? -1 : 0;
        m_bof = true;
        m_eof = view.empty();
    }
    // Covers a cursor that stood nowhere because the view was empty before and has rows now.
    if (m_pos < 0 && !view.empty())
        m_pos = 0;
    m_view = std::move(view);
    viewChanged();
    m_viewSet = set;
    m_viewVersion = set ? set->version : 0;
    m_viewDirty = false;
    m_currentId =
        m_pos >= 0 && m_pos < static_cast<int>(m_view.size()) ? m_view[static_cast<size_t>(m_pos)]->id : 0;
    // Id 0 says that the cursor is on a row not stored yet, one that can't be found again by its
    // id.
    if (m_pending && m_pos >= 0)
        m_currentId = 0;
    m_calcDirty = true;
}

// Makes the keys once per row, sorts those and writes the rows back. The sort is stable: rows with
// equal keys stay in the order in which the set holds them.
void ClientDataSet::sortView(std::vector<Row*>& view) const
{
    struct Keyed {
        Row* row;
        std::vector<QVariant> keys;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(view.size());
    for (Row* r : view) {
        Keyed k{r, {}};
        k.keys.reserve(m_index.size());
        for (const IndexPart& p : m_index)
            k.keys.push_back(sortKey(r->values[static_cast<size_t>(p.column)], p.type, p.caseInsensitive));
        keyed.push_back(std::move(k));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
        for (size_t i = 0; i < m_index.size(); ++i) {
            const int c = compareKeys(a.keys[i], b.keys[i], m_index[i].type);
            // Descending turns the whole comparison round, nulls included, so they come last
            // there.
            if (c != 0)
                return m_index[i].descending ? c > 0 : c < 0;
        }
        return false;
    });
    for (size_t i = 0; i < view.size(); ++i)
        view[i] = keyed[i].row;
}

// The index order for two single rows, straight from their values. It saves making keys when just
// one row has to find its place.
int ClientDataSet::compareRows(const Row& a, const Row& b) const
{
    for (const IndexPart& p : m_index) {
        const int c = compareValues(a.values[static_cast<size_t>(p.column)],
                                    b.values[static_cast<size_t>(p.column)], p.type, p.caseInsensitive);
        if (c != 0)
            return p.descending ? -c : c;
    }
    return 0;
}

bool ClientDataSet::rowPassesFilter(Row& row) const
{
    // The handler reads fields as if this row were the current one; the scope makes that so
    // without moving the cursor.
    ActiveScope scope(*this, &row);
    return OnFilterRecord(const_cast<ClientDataSet&>(*this));
}

// The row under the cursor: the pending one while inserting, null when the view is empty. While
// editing it is still the stored row, whose values don't have the edit yet.
Row* ClientDataSet::currentRow() const
{
    // Answered before ensureView, since the pending row is known without a view.
    if (m_state == DataSetState::Insert)
        return m_pending.get();
    ensureView();
    if (m_pos < 0 || m_pos >= static_cast<int>(m_view.size()))
        return nullptr;
    return m_view[static_cast<size_t>(m_pos)];
}

// Decides which values a field reads. A scope wins over everything, so a filter or a grid can read
// other rows in the middle of an edit; then comes the edit buffer, then the pending row, then the
// stored row.
const std::vector<QVariant>* ClientDataSet::activeValues() const
{
    if (m_scopeValues)
        return m_scopeValues;
    if (m_state == DataSetState::Edit)
        return &m_editBuffer;
    if (m_state == DataSetState::Insert)
        return m_pending ? &m_pending->values : nullptr;
    if (m_state == DataSetState::Inactive)
        return nullptr;
    Row* row = currentRow();
    return row ? &row->values : nullptr;
}

Row* ClientDataSet::activeRow() const
{
    if (m_scopeValues)
        return m_scopeRow;
    return currentRow();
}

// Position -----------------------------------------------------------------------------------------

void ClientDataSet::setPosition(int index)
{
    // Moves without events and without setting the begin and end flags, which are the callers'
    // business. An index out of range goes to the nearest row, and an empty view gives -1.
    ensureView();
    const int n = static_cast<int>(m_view.size());
    m_pos = n == 0 ? -1 : std::clamp(index, 0, n - 1);
    m_currentId = m_pos >= 0 ? m_view[static_cast<size_t>(m_pos)]->id : 0;
    m_calcDirty = true;
}

// Runs before each cursor move. Settling may post the record, and posting can move rows, so
// callers work out their target after this. It can also throw, in which case the cursor stays
// where it is.
void ClientDataSet::prepareMove()
{
    checkActive();
    CheckBrowseMode();
    // Linked datasets get the chance to post their own edits while this row is still the current
    // one.
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->masterAboutToMove();
}

void ClientDataSet::settleDetails()
{
    // A detail row being edited belongs to the current master row: post or drop it before the
    // master's current row changes.
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
        if (d->Active())
            d->CheckBrowseMode();
}

// The move itself, with its events. Callers have settled the edit already and set the begin and
// end flags afterwards.
void ClientDataSet::moveTo(int index)
{
    ensureView();
    if (BeforeScroll)
        BeforeScroll(*this);
    // Compared by id, not by index, so details are reloaded only when the cursor is really on
    // another row.
    const quint64 before = m_currentId;
    setPosition(index);
    afterMove(before != m_currentId);
}

void ClientDataSet::afterMove(bool rowChanged, bool keepDetailRecords)
{
    // Nested details are told by a direct call and linked datasets by a signal. Both come before
    // the scroll notice, so controls find the details already showing the new master's rows.
    if (rowChanged) {
        for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
            d->nestedMasterMoved(keepDetailRecords);
        for (DataSource* s : std::vector<DataSource*>(m_sources))
            emit s->masterMoved();
    }
    if (AfterScroll)
        AfterScroll(*this);
    notifyScrolled();
}

void ClientDataSet::First()
{
    prepareMove();
    moveTo(0);
    // First marks the beginning at once, while Prior arriving on the first row does not: that
    // takes one more Prior.
    m_bof = true;
    m_eof = m_view.empty();
}

void ClientDataSet::Last()
{
    prepareMove();
    moveTo(static_cast<int>(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

// The end is marked by the attempt to go past the last row, not by reaching it. With three rows,
// two calls arrive at the third with Eof still false and the next call sets it, so a loop until
// Eof sees the last row too.
void ClientDataSet::Next()
{
    prepareMove();
    ensureView();
    if (m_pos + 1 < static_cast<int>(m_view.size())) {
        moveTo(m_pos + 1);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataSet::Prior()
{
    prepareMove();
    ensureView();
    if (m_pos > 0) {
        moveTo(m_pos - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

// Returns how far the cursor really went, with its sign. From index 1 of 5 rows, 10 goes to index
// 4, returns 3 and marks the end; -1 goes to index 0, returns -1 and does not mark the beginning.
int ClientDataSet::MoveBy(int distance)
{
    prepareMove();
    ensureView();
    const int n = static_cast<int>(m_view.size());
    if (n == 0 || distance == 0)
        return 0;
    const int target = std::clamp(m_pos + distance, 0, n - 1);
    const int moved = target - m_pos;
    if (moved != 0)
        moveTo(target);
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    return moved;
}

bool ClientDataSet::Bof() const
{
    return !Active() || m_bof;
}

bool ClientDataSet::Eof() const
{
    if (!Active())
        return true;
    // Brought up to date first, since a filter or a new master may have left no rows.
    ensureView();
    return m_eof || m_view.empty();
}

bool ClientDataSet::IsEmpty() const
{
    if (!Active())
        return true;
    ensureView();
    return m_view.empty();
}

int ClientDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    ensureView();
    // The row being inserted is in the view so that grids can show it, but it is no record yet.
    return static_cast<int>(m_view.size()) - (m_pending ? 1 : 0);
}

// Counts from 1; 0 means there is no current row.
int ClientDataSet::RecNo() const
{
    if (!Active())
        return 0;
    ensureView();
    return m_pos < 0 ? 0 : m_pos + 1;
}

void ClientDataSet::setRecNo(int recNo)
{
    prepareMove();
    ensureView();
    // A number out of range moves nothing, though the record being edited has been settled by
    // then.
    if (recNo < 1 || recNo > static_cast<int>(m_view.size()))
        return;
    moveTo(recNo - 1);
    m_bof = m_eof = false;
}

int ClientDataSet::CurrentIndex() const
{
    if (!Active())
        return -1;
    ensureView();
    return m_pos;
}

// Editing --------------------------------------------------------------------------------------------

void ClientDataSet::checkCanModify() const
{
    checkActive();
    if (m_readOnly)
        throw DataSetError(msg::DataSetReadOnly());
    // Nested rows are part of the master's record, so a read-only master protects them as well.
    if (m_parent && m_parent->ReadOnly())
        throw DataSetError(msg::DataSetReadOnly());
}

void ClientDataSet::checkParentState()
{
    // A nested detail belongs to its master's current row: an empty master starts a new row for it.
    if (!m_parent)
        return;
    // Edit on an empty dataset turns into an insert, and the pending row it makes then counts as
    // the master's current row.
    if (!m_parent->currentRow())
        m_parent->Edit();
    if (!m_parent->currentRow())
        throw DataSetError(msg::DataSetEmpty());
}

void ClientDataSet::Edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    ensureView();
    // With no record to edit, a new one is begun instead, and Insert does its own checks and
    // events.
    if (!currentRow()) {
        Insert();
        return;
    }
    checkCanModify();
    if (BeforeEdit)
        BeforeEdit(*this);
    // The edit works on a copy. Cancel just drops it, and other cursors on the table see the old
    // values until Post.
    m_editBuffer = currentRow()->values;
    // CheckBrowseMode posts an edit that changed something and cancels one that did not; this flag
    // is how it knows.
    m_modified = false;
    // Follows the filling of the buffer, because the notice makes controls read fields, and in
    // this state they read the buffer.
    setState(DataSetState::Edit);
    m_calcDirty = true;
    if (AfterEdit)
        AfterEdit(*this);
}

void ClientDataSet::Insert()
{
    beginInsert(false);
}

void ClientDataSet::Append()
{
    beginInsert(true);
}

// Starts a new row, before the current one or at the end. The row stays out of the table's sets
// until Post and shows only in this dataset's view.
void ClientDataSet::beginInsert(bool append)
{
    checkActive();
    // Settles the previous record first, since only one row can be pending or in edit at a time.
    CheckBrowseMode();
    checkCanModify();
    checkParentState();
    if (BeforeInsert)
        BeforeInsert(*this);
    ensureView();
    Row* at = append ? nullptr : currentRow();
    // An id and not a pointer: the row it names may be gone by the time the new one is posted.
    m_insertBeforeId = at ? at->id : 0;
    m_pending = m_table->newRow(*m_schema);
    auto pos = append || !at ? m_view.end() : m_view.begin() + m_pos;
    m_pos = static_cast<int>(pos - m_view.begin());
    // Put straight into the view, so starting an insert needs no rebuild.
    m_view.insert(pos, m_pending.get());
    viewChanged();
    m_currentId = 0;
    m_state = DataSetState::Insert;
    m_bof = m_eof = false;
    m_calcDirty = true;
    // The details now turn to the new row, whose nested sets are their own.
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
        d->nestedMasterMoved();
    // Link values first, then the dataset's own defaults.
    if (masterLinkActive()) {
        // The first master field goes with the first index field, and so on: master fields A;B
        // with index X;Y put A's value into X and B's into Y. Without this the new row would fall
        // outside the very range it was entered in.
        const std::vector<QVariant> values = masterValues();
        for (size_t i = 0; i < values.size() && i < m_index.size(); ++i)
            m_pending->values[static_cast<size_t>(m_index[i].column)] = values[i];
    }
    // A nested row links to its master by the master's key fields of the same name.
    if (m_parent)
        for (const auto& f : m_fields)
            if (const Field* key = f->column() >= 0 ? m_parent->FindField(f->FieldName()) : nullptr;
                key && key->IsData() && (key->providerFlags() & pfInKey))
                m_pending->values[static_cast<size_t>(f->column())] = f->convert(key->Value());
    // Comes after the link values, so defaults set here replace them where both name the same
    // field.
    InitNewRecord();
    try {
        if (OnNewRecord)
            OnNewRecord(*this);
    } catch (...) {
        // A handler that throws takes the new row with it; the dataset is back in browse state
        // when the error reaches the caller.
        cancelInsert();
        throw;
    }
    // Defaults set by the handler raised this flag. Lowering it lets a new row that the user never
    // touched be dropped instead of posted.
    m_modified = false;
    m_calcDirty = true;
    if (AfterInsert)
        AfterInsert(*this);
    notifyDataSetChanged();
    notifyStateChanged();
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->masterMoved();
}

// The way to set defaults in a new row. It skips the read-only check, the modified flag and the
// notices of setFieldValue, and does nothing outside an insert.
void ClientDataSet::SetNewRecordValue(Field* field, const QVariant& value)
{
    if (m_state != DataSetState::Insert || !field || field->column() < 0)
        return;
    m_pending->values[static_cast<size_t>(field->column())] = field->convert(value);
}

void ClientDataSet::UpdateRecord()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    settleControls();
}

void ClientDataSet::settleControls()
{
    // Not a display notification: what an editor holds goes into the record whether or not the
    // controls show the dataset's changes meanwhile. A copy: a control may detach its source.
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        if (s->Enabled())
            emit s->updateData();
}

// Throws at the first thing wrong and changes nothing, so Post can call it while the input is
// still in place. "Missing" here means null.
void ClientDataSet::validateRecord(const Row* self, const std::vector<QVariant>& values) const
{
    for (const auto& f : m_fields)
        if (f->Kind() == FieldKind::Data && f->Required() && !f->ReadOnly() &&
            f->DataType() != FieldType::DataSet && !values[static_cast<size_t>(f->column())].isValid())
            throw DataSetError(msg::FieldRequired(f->DisplayName()));
    const Schema& schema = *m_schema;
    // The layout is checked as well: a required column may have no field, or a field that is not
    // marked required itself.
    for (size_t i = 0; i < schema.columns.size(); ++i)
        if (schema.columns[i].required && schema.columns[i].type != FieldType::DataSet &&
            !values[i].isValid())
            throw DataSetError(msg::FieldValueRequired());
    // Key checks need the set the row belongs to; a detail without a master row has none.
    if (const RowSet* set = rowSet())
        checkKey(*set, self, values);
}

// Looks for another live row with the same key by going through the whole set, rows hidden by a
// filter or range included. Rows marked deleted don't count, so their key can be used again at
// once.
void ClientDataSet::checkKey(const RowSet& set, const Row* self, const std::vector<QVariant>& values) const
{
    // An edited row whose key did not change cannot collide with another.
    const bool editing = self && self != m_pending.get() && self->values.size() == values.size();
    bool keyChanged = !editing;
    std::vector<size_t> key;
    for (size_t i = 0; i < m_schema->columns.size(); ++i)
        if (m_schema->columns[i].flags.testFlag(pfInKey) && m_schema->columns[i].type != FieldType::DataSet) {
            if (!values[i].isValid())
                return;  // an incomplete key is checked by the provider
            key.push_back(i);
            if (editing && !valuesEqual(self->values[i], values[i]))
                keyChanged = true;
        }
    if (key.empty() || !keyChanged)
        return;
    for (const auto& row : set.rows) {
        if (row.get() == self || !row->live())
            continue;
        bool same = true;
        for (size_t i : key)
            if (!valuesEqual(row->values[i], values[i])) {
                same = false;
                break;
            }
        if (same)
            throw DataSetError(msg::KeyViolation());
    }
}

// Stores the pending row or the edit buffer in the table. Validation comes before any change, so
// an error leaves the dataset in its state with the input kept.
void ClientDataSet::Post()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DataSetError(msg::NotEditing());
    // Controls hand over what is typed before the handler and the validation look at the record.
    UpdateRecord();
    if (BeforePost)
        BeforePost(*this);
    // The handler may have cancelled or posted the record itself, which leaves nothing to do.
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    RowSet* set = rowSet();
    if (m_state == DataSetState::Insert) {
        if (m_parent && !set)
            throw DataSetError(msg::DataSetEmpty());
        validateRecord(m_pending.get(), m_pending->values);
        // Asked before the set is touched. The view already holds this row, so if it was up to
        // date it stays so, and taking over the new version number further down saves a rebuild.
        const bool viewWasCurrent = !m_viewDirty && m_viewSet == set && set && set->version == m_viewVersion;
        // Ownership passes to the set. The view's pointer to the row stays good, because the row
        // itself does not move.
        Row* row = m_pending.release();
        // Without logging the row counts as unchanged from the start and doesn't appear in a
        // delta.
        row->status = m_table->logChanges ? RowStatus::Inserted : RowStatus::Unchanged;
        row->owner = set;
        // Stored where the view shows it: before the row it was inserted at, or at the end if
        // there was none or it is gone.
        auto at = set->rows.end();
        if (m_insertBeforeId != 0)
            at = std::find_if(set->rows.begin(), set->rows.end(),
                              [this](const auto& r) { return r->id == m_insertBeforeId; });
        set->rows.insert(at, std::unique_ptr<Row>(row));
        m_table->registerRow(*row);
        m_table->touch(*row);
        // From here on the cursor can be found again by the row's id, which was 0 while the row
        // was pending.
        m_currentId = row->id;
        m_state = DataSetState::Browse;
        if (viewWasCurrent)
            m_viewVersion = set->version;
        placeRowInView(row);
    } else {
        Row* row = currentRow();
        validateRecord(row, m_editBuffer);
        const bool viewWasCurrent = !m_viewDirty && m_viewSet == set && set && set->version == m_viewVersion;
        // The original is taken at the first change only. Read as 5, posted as 6 and then as 7,
        // the row keeps 5, which is what the server still holds. A row inserted here stays
        // inserted when it is edited.
        if (m_table->logChanges && row->status == RowStatus::Unchanged) {
            row->original = row->values;
            row->status = RowStatus::Modified;
        }
        row->values = std::move(m_editBuffer);
        m_editBuffer.clear();
        m_table->touch(*row);
        m_state = DataSetState::Browse;
        if (viewWasCurrent)
            m_viewVersion = set->version;
        placeRowInView(row);
    }
    m_modified = false;
    m_calcDirty = true;
    // Other cursors on the table are marked for a rebuild; this one has just put its own view
    // right.
    changed(false);
    if (AfterPost)
        AfterPost(*this);
    notifyStateChanged();
}

// Puts one posted row in its right place, so that a post does not sort the whole view again.
void ClientDataSet::placeRowInView(Row* row)
{
    const bool range = masterLinkActive();
    const bool filter = m_filtered && OnFilterRecord;
    // A stale view is rebuilt anyway, and without sorting, range or filter the row is already
    // where it belongs.
    if (m_viewDirty || (m_index.empty() && !range && !filter))
        return;
    // After a post the row is nearly always under the cursor, which spares the search.
    auto it =
        m_pos >= 0 && m_pos < static_cast<int>(m_view.size()) && m_view[static_cast<size_t>(m_pos)] == row
            ? m_view.begin() + m_pos
            : std::find(m_view.begin(), m_view.end(), row);
    if (it == m_view.end())
        return;
    if ((range && !rowInRange(*row)) || (filter && !rowPassesFilter(*row))) {
        // A row that no longer belongs to the view leaves it; the cursor stays at its place.
        m_view.erase(it);
        viewChanged();
        // The same index now holds the next row, or the last one if the row left was at the end.
        setPosition(m_pos);
        return;
    }
    if (m_index.empty())
        return;
    // Taken out before the search: binary search needs the remaining rows in order, and this row
    // with its new values may break that.
    m_view.erase(it);
    viewChanged();
    // Upper bound: equal keys keep the new row after the ones already there.
    auto pos = std::upper_bound(m_view.begin(), m_view.end(), row,
                                [this](Row* a, Row* b) { return compareRows(*a, *b) < 0; });
    // The cursor goes along with the row to its new place.
    m_pos = static_cast<int>(m_view.insert(pos, row) - m_view.begin());
}

void ClientDataSet::Cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    if (m_state == DataSetState::Insert) {
        cancelInsert();
    } else {
        // The stored row was never changed by the edit, so dropping the copy is all there is to
        // undo.
        m_editBuffer.clear();
        m_state = DataSetState::Browse;
        m_modified = false;
        m_calcDirty = true;
        notifyRecordChanged(nullptr);
    }
    if (AfterCancel)
        AfterCancel(*this);
    notifyStateChanged();
}

// Drops the pending row. Cancel calls it, and so does beginInsert when the handler for a new
// record throws.
void ClientDataSet::cancelInsert()
{
    // A detail in edit works in a set inside the pending row, so it has to stop before that row is
    // destroyed.
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
        if (d->State() == DataSetState::Insert || d->State() == DataSetState::Edit)
            d->Cancel();
    // The view's pointer goes before the row does.
    const auto it = std::find(m_view.begin(), m_view.end(), m_pending.get());
    if (it != m_view.end())
        m_view.erase(it);
    viewChanged();
    m_table->unregisterRow(*m_pending);  // detail rows posted into it go with it
    m_pending.reset();
    m_state = DataSetState::Browse;
    m_modified = false;
    // The index now points to the row the new one was put before, so the cursor is back where the
    // insert began, or on the last row after an append.
    setPosition(m_pos);
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
        d->nestedMasterMoved();
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->masterMoved();
    notifyDataSetChanged();
}

// Leaves the dataset in browse state: a changed record is posted, an untouched one is cancelled. A
// post can fail, and then the error reaches whoever wanted to move, close or search.
void ClientDataSet::CheckBrowseMode()
{
    if (!Active())
        return;
    // Details go first. Posting a detail row marks the master as modified, and the test below has
    // to see that, or a master in edit would be cancelled.
    settleDetails();
    // Also in browse state: a grid's cell editor holds what is typed before its record is edited.
    settleControls();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

// While inserting, the pending row is simply cancelled; there is nothing stored to delete.
void ClientDataSet::Delete()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        Cancel();
    ensureView();
    if (!currentRow())
        throw DataSetError(msg::DataSetEmpty());
    checkCanModify();
    settleDetails();
    if (BeforeDelete)
        BeforeDelete(*this);
    // The handler may have moved the cursor or changed rows, so the row is fetched again rather
    // than assumed.
    ensureView();
    Row* row = currentRow();
    if (!row)
        return;
    // Position, set and the state of the view are noted now, because deleting a row inserted here
    // destroys it and `row` can't be used afterwards.
    const int pos = m_pos;
    RowSet* set = row->owner;
    const bool viewWasCurrent = !m_viewDirty && m_viewSet == set && set->version == m_viewVersion;
    deleteRow(*row);
    // Taken out by position for the same reason.
    m_view.erase(m_view.begin() + pos);
    viewChanged();
    if (viewWasCurrent)
        m_viewVersion = set->version;
    // The cursor lands on the row that followed, or on the new last one: after deleting index 4 of
    // 5 it is on 3.
    setPosition(pos);
    changed(true);
    if (AfterDelete)
        AfterDelete(*this);
    afterMove(true);
}

// Deletes a row with all that hangs under it, either by marking it or by erasing it.
void ClientDataSet::deleteRow(Row& row)
{
    // Nested detail rows go with their master, so the delta holds their deletions too.
    for (auto& set : row.nested) {
        // Listed first, since deleting a child that was inserted here takes it out of the set
        // being walked.
        std::vector<Row*> live;
        for (auto& child : set->rows)
            if (child->live())
                live.push_back(child.get());
        for (Row* child : live)
            deleteRow(*child);
    }
    // The server doesn't know a row inserted here, so there is no deletion to report and the row
    // just goes. The same holds when changes are not logged.
    if (row.status == RowStatus::Inserted || !m_table->logChanges) {
        detail::EraseRow(*m_table, row);
        return;
    }
    // A modified row has its original already, and that one must stay: the delta identifies the
    // row by the values as read.
    if (row.status == RowStatus::Unchanged)
        row.original = row.values;
    row.statusBeforeDelete = row.status;
    row.status = RowStatus::Deleted;
    m_table->touch(row);
}

// Field values -----------------------------------------------------------------------------------------

QVariant ClientDataSet::fieldValue(const Field* field) const
{
    // Where a field's value comes from depends on its kind: worked out, looked up, or read from
    // the active row's column.
    switch (field->Kind()) {
        case FieldKind::Calculated:
            return calcValue(field);
        case FieldKind::Lookup:
            return lookupValue(field);
        case FieldKind::Data:
            break;
    }
    // No column means the field is not bound, as before the dataset is opened.
    if (field->column() < 0)
        return QVariant();
    const std::vector<QVariant>* values = activeValues();
    return values ? (*values)[static_cast<size_t>(field->column())] : QVariant();
}

void ClientDataSet::setFieldValue(Field* field, const QVariant& value)
{
    // Writes into the edit buffer or the pending row, not into a stored row. Calculated fields can
    // be set only inside OnCalcFields, and data fields only outside it.
    checkActive();
    if (field->Kind() == FieldKind::Calculated) {
        if (m_inCalc) {
            m_calcTarget->at(static_cast<size_t>(field->calcSlot())) = field->convert(value);
            return;
        }
        throw DataSetError(msg::NotEditing());
    }
    if (field->Kind() == FieldKind::Lookup)
        throw DataSetError(msg::FieldReadOnly(field->FieldName()));
    if (m_inCalc || (m_state != DataSetState::Edit && m_state != DataSetState::Insert))
        throw DataSetError(msg::NotEditing());
    if (field->ReadOnly())
        throw DataSetError(msg::FieldReadOnly(field->FieldName()));
    if (field->DataType() == FieldType::DataSet)
        throw DataSetError(msg::InvalidEditValue());
    // Converted before anything is stored, so a value that does not fit leaves the record as it
    // was.
    const QVariant v = field->convert(value);
    std::vector<QVariant>& values = m_state == DataSetState::Edit ? m_editBuffer : m_pending->values;
    values[static_cast<size_t>(field->column())] = v;
    m_modified = true;
    m_calcDirty = true;
    notifyRecordChanged(field);
    // A linked dataset listens for this and selects its rows anew when one of its link fields
    // changes, even before the master is posted.
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->masterFieldChanged(field);
}

// The value as read from the server. During the first edit of a row that is its stored value,
// since the edit sits in the buffer. A row inserted here has none.
QVariant ClientDataSet::fieldOldValue(const Field* field) const
{
    if (field->Kind() != FieldKind::Data || field->column() < 0)
        return QVariant();
    Row* row = activeRow();
    if (!row || row == m_pending.get() || row->status == RowStatus::Inserted)
        return QVariant();
    const auto& values = row->original.empty() ? row->values : row->original;
    return values[static_cast<size_t>(field->column())];
}

std::optional<QVariant> ClientDataSet::fieldCurValue(const Field* field) const
{
    // The server's current value is known only while OnReconcileError runs; at other times there
    // is nothing to report.
    if (!m_reconciling)
        return std::nullopt;
    for (const auto& e : m_reconciling->Entries())
        if (e.field == field)
            return e.curValue;
    return std::nullopt;
}

// Calculated values are kept in two places: m_calcValues for the active record, good until
// m_calcDirty is set, and m_calcCache for rows read through a scope, good while the row's stamp is
// the same.
QVariant ClientDataSet::calcValue(const Field* field) const
{
    const size_t slot = static_cast<size_t>(field->calcSlot());
    if (field->calcSlot() < 0)
        return QVariant();
    // Inside the handler a calculated field gives what the handler has set so far. Running the
    // handler again here would never end.
    if (m_inCalc)
        return m_calcTarget->at(slot);
    if (m_scopeValues) {
        Row* row = m_scopeRow;
        if (!row)
            return QVariant();
        auto it = m_calcCache.find(row->id);
        // Missing or out of date: a row that was touched since has another stamp.
        if (it == m_calcCache.end() || it->second.first != row->stamp) {
            std::vector<QVariant> values(static_cast<size_t>(m_calcCount));
            runCalc(values);
            it = m_calcCache.insert_or_assign(row->id, std::make_pair(row->stamp, std::move(values))).first;
        }
        return it->second.second[slot];
    }
    if (m_calcDirty) {
        m_calcValues.assign(static_cast<size_t>(m_calcCount), QVariant());
        // Without an active row the handler isn't run and the fields read as null.
        if (activeValues())
            runCalc(m_calcValues);
        // Cleared only after the handler succeeded, so one that threw is tried again at the next
        // read.
        m_calcDirty = false;
    }
    return m_calcValues[slot];
}

// Runs OnCalcFields with its results going to `target`. The former target is kept, since the
// handler may read fields of another row and so start a second run inside the first.
void ClientDataSet::runCalc(std::vector<QVariant>& target) const
{
    if (!OnCalcFields)
        return;
    auto* self = const_cast<ClientDataSet*>(this);
    std::vector<QVariant>* previous = m_calcTarget;
    const bool wasInCalc = m_inCalc;
    m_calcTarget = &target;
    m_inCalc = true;
    try {
        OnCalcFields(*self);
    } catch (...) {
        // Put back on an error too: a flag left standing would make State report CalcFields and
        // setFieldValue refuse edits from then on.
        m_inCalc = wasInCalc;
        m_calcTarget = previous;
        throw;
    }
    m_inCalc = wasInCalc;
    m_calcTarget = previous;
}

// Reads a result from another dataset by this record's key fields, without moving that dataset's
// cursor.
QVariant ClientDataSet::lookupValue(const Field* field) const
{
    ClientDataSet* list = field->LookupDataSet();
    if (!list || !list->Active())
        return QVariant();
    const std::vector<Field*> keys = GetFieldList(field->KeyFields());
    QVariantList values;
    for (Field* k : keys) {
        const QVariant v = k->Value();
        // A key with a null part refers to nothing, so no search is made.
        if (!v.isValid())
            return QVariant();
        values << v;
    }
    // findRow expects a single key value by itself and several as a list.
    return list->Lookup(field->LookupKeyFields(), keys.size() == 1 ? values.first() : QVariant(values),
                        field->LookupResultField());
}

// A value from any row of the view, as a grid needs it, with the cursor left alone. An index
// outside the view gives null.
QVariant ClientDataSet::ValueAt(int index, const Field* field) const
{
    if (!Active())
        return QVariant();
    ensureView();
    if (index < 0 || index >= static_cast<int>(m_view.size()))
        return QVariant();
    // The current record is read without a scope, so that an edit in progress shows. Inside a
    // scope this shortcut would read the scope's row instead of the one asked for.
    if (index == m_pos && !m_scopeValues)
        return field->Value();
    ActiveScope scope(*this, m_view[static_cast<size_t>(index)]);
    return field->Value();
}

// The same choice of row as in ValueAt, for the texts a field makes of its value. `text` is called
// while the scope stands, so it must read the field then and not before.
template <typename Text>
QString ClientDataSet::textAt(int index, Text text) const
{
    if (!Active())
        return QString();
    ensureView();
    if (index < 0 || index >= static_cast<int>(m_view.size()))
        return QString();
    if (index == m_pos && !m_scopeValues)
        return text();
    ActiveScope scope(*this, m_view[static_cast<size_t>(index)]);
    return text();
}

QString ClientDataSet::DisplayTextAt(int index, const Field* field) const
{
    return textAt(index, [field] { return field->DisplayText(); });
}

QString ClientDataSet::TextAt(int index, const Field* field) const
{
    return textAt(index, [field] { return field->Text(); });
}

// Change log ---------------------------------------------------------------------------------------

bool ClientDataSet::LogChanges() const
{
    return m_table ? m_table->logChanges : m_logChangesSetting;
}

void ClientDataSet::setLogChanges(bool log)
{
    // Remembered for the next open and passed to the open table. A nested detail doesn't pass it
    // on, since the table is its master's.
    m_logChangesSetting = log;
    if (m_table && !m_parent)
        m_table->logChanges = log;
}

// Counts over the sets of all masters, so a detail reports more than what is on screen.
int ClientDataSet::ChangeCount() const
{
    int n = 0;
    for (RowSet* set : allRowSets())
        n += detail::CountChanges(*set);
    return n;
}

void ClientDataSet::CancelUpdates()
{
    checkActive();
    // Unposted edits go first, here and in the details, because undoing the log can remove the
    // rows they belong to.
    Cancel();
    for (ClientDataSet* d : m_details)
        if (d->Active())
            d->Cancel();
    for (RowSet* set : allRowSets())
        detail::CancelChanges(*m_table, *set);
    m_viewDirty = true;
    changed(true);
    afterMove(true);
}

void ClientDataSet::MergeChangeLog()
{
    checkActive();
    CheckBrowseMode();
    for (RowSet* set : allRowSets())
        detail::MergeChanges(*m_table, *set);
    m_viewDirty = true;
    changed(true);
}

void ClientDataSet::RevertRecord()
{
    // Undoes the posted changes of the current row. Edits under way, in the details and then here,
    // are settled or dropped before the row is touched.
    checkActive();
    settleDetails();
    Cancel();
    Row* row = currentRow();
    if (!row)
        return;
    detail::RevertRow(*m_table, *row);
    m_viewDirty = true;
    changed(true);
    afterMove(true);
}

// Tells of the log, not of the edit: a row changed for the first time still reads as unmodified
// until it is posted. The pending row counts as an insert.
UpdateKind ClientDataSet::UpdateStatus() const
{
    Row* row = activeRow();
    if (!row || row == m_pending.get())
        return m_state == DataSetState::Insert ? UpdateKind::Insert : UpdateKind::Unmodified;
    switch (row->status) {
        case RowStatus::Inserted:
            return UpdateKind::Insert;
        case RowStatus::Modified:
            return UpdateKind::Modify;
        case RowStatus::Deleted:
            return UpdateKind::Delete;
        case RowStatus::Unchanged:
            break;
    }
    return UpdateKind::Unmodified;
}

// The delta starts at the top-level dataset whichever dataset is asked, because detail changes are
// written inside their masters. Edits not posted are not in it.
QByteArray ClientDataSet::writeDelta(std::vector<quint64>* sent) const
{
    const ClientDataSet* top = this;
    while (top->m_parent)
        top = top->m_parent;
    top->checkActive();
    DeltaStreamWriter out(metasFromSchema(*top->m_schema));
    writeDeltaRows(out, top->m_table->root, *top->m_schema, sent);
    return out.finish();
}

QByteArray ClientDataSet::Delta() const
{
    return writeDelta(nullptr);
}

// Encodes the delta and decodes it again, so the result is what a reader of the bytes would get.
DeltaPacket ClientDataSet::DeltaPacketOf() const
{
    return DeltaPacket::decode(Delta());
}

// Sends the changes, then settles what came back and returns the number of refused rows. A detail
// passes the call up, since there is one log for the whole tree.
int ClientDataSet::ApplyUpdates(int maxErrors)
{
    ClientDataSet* top = TopLevelDataSet();
    if (top != this)
        return top->ApplyUpdates(maxErrors);
    checkActive();
    ControlsHold hold(*this);
    // Posts open edits on all levels so that they are in the delta; an edit that can't be posted
    // stops the apply here.
    checkBrowseModeTree();
    std::vector<quint64> sent;
    const QByteArray delta = writeDelta(&sent);
    // Without changes there is no call to the server, and no error for a missing provider either.
    if (sent.empty())
        return 0;
    if (!m_remoteServer || m_providerName.isEmpty())
        throw DataSetError(msg::NoDataProvider());
    const ApplyResult result = m_remoteServer->ApplyUpdates(m_providerName, delta, maxErrors);
    const ApplyErrors errors = ApplyErrors::decode(result.errors);
    // The count and the list of errors may not agree, so the larger is believed; an error without
    // details still counts.
    const int refused = std::max(result.errorCount, static_cast<int>(errors.errors.size()));
    // More refusals than allowed: the provider applied nothing.
    const bool committed = maxErrors < 0 || refused <= maxErrors;
    reconcile(errors, committed, sent);
    return refused;
}

// Reads the current record anew from the provider and keeps changes made here. The rows are
// fetched as for an open and searched, and everything that can fail comes before the row is
// touched.
void ClientDataSet::RefreshRecord()
{
    checkActive();
    // Details have no provider request of their own; their rows come inside their master's.
    if (m_parent || !m_remoteServer || m_providerName.isEmpty())
        throw DataSetError(msg::NoDataProvider());
    // What an editor holds is an edit of the record, not something to show the server's value over.
    settleControls();
    Row* row = m_state == DataSetState::Insert ? nullptr : currentRow();
    if (!row || row->status == RowStatus::Inserted)
        return;
    ParamList params = m_params;
    const bool perMaster = m_packetRecords == 0 && masterLinkActive();
    if (perMaster)
        addLinkParams(params);
    DataPacket packet =
        DataPacket::decode(m_remoteServer->GetRecords(m_providerName, params, perMaster ? 0 : -1));
    const Schema& schema = *m_schema;
    // The code below uses one column number for both the packet and the row, which holds only if
    // the fields match in order and type.
    if (!sameFields(packet.fields, schema))
        throw PacketError(
            msg::InvalidPacket(QStringLiteral("the server's rows are of other fields than the dataset's")));
    // The row is known by its key, or, for a provider without one, by the values it is located by.
    std::vector<size_t> key;
    for (size_t i = 0; i < schema.columns.size(); ++i)
        if (schema.columns[i].flags & pfInKey)
            key.push_back(i);
    if (key.empty())
        for (size_t i = 0; i < schema.columns.size(); ++i)
            if ((schema.columns[i].flags & pfInWhere) && schema.columns[i].type != FieldType::DataSet &&
                !IsBlobType(schema.columns[i].type))
                key.push_back(i);
    // The row is sought by the values as read. A key changed here is not known to the server yet
    // and would find nothing.
    const std::vector<QVariant>& read = row->original.empty() ? row->values : row->original;
    const auto sameRow = [&](const PacketRow& r) {
        // With no columns to go by, no row matches and the record counts as not found, rather than
        // the first row being taken.
        return !key.empty() && std::all_of(key.begin(), key.end(),
                                           [&](size_t i) { return valuesEqual(r.values[i], read[i]); });
    };
    const auto found = std::find_if(packet.rows.begin(), packet.rows.end(), sameRow);
    if (found == packet.rows.end())
        throw DataSetError(msg::RecordNotFound());
    // With the buffer passed along, fields the edit has not touched take the server's value and
    // the others keep what was typed.
    std::vector<QVariant>* editing = m_state == DataSetState::Edit ? &m_editBuffer : nullptr;
    for (size_t i = 0; i < schema.columns.size(); ++i)
        if (schema.columns[i].type != FieldType::DataSet)
            takeServerValue(*row, i, found->values[i], editing);
    m_table->touch(*row);
    m_calcDirty = true;
    changed(false);
}

// Settles the deepest details first, so that the rows they post mark their masters as modified
// before those decide between post and cancel.
void ClientDataSet::checkBrowseModeTree()
{
    for (ClientDataSet* d : m_details)
        if (d->Active())
            d->checkBrowseModeTree();
    CheckBrowseMode();
}

// Finds the dataset that shows a given set, by climbing to the root and coming down through the
// linked details. Called on the top-level dataset. Null means no detail is linked there, and then
// a refusal is reported without fields.
ClientDataSet* ClientDataSet::datasetForSet(const RowSet& set)
{
    if (!set.ownerRow)
        return this;
    // The nested column that holds the set, and the detail dataset bound to it.
    const Row& master = *set.ownerRow;
    ClientDataSet* masterDs = datasetForSet(*master.owner);
    const Schema& masterSchema = m_table->schemaOf(*master.owner);
    for (const Column& c : masterSchema.columns)
        if (c.nestedOrdinal >= 0 && master.nested[static_cast<size_t>(c.nestedOrdinal)].get() == &set) {
            if (masterDs)
                if (Field* f = masterDs->FindField(c.name);
                    f && f->NestedDataSet() && f->NestedDataSet()->m_schema)
                    return f->NestedDataSet();
            return nullptr;
        }
    return nullptr;
}

// Works in a fixed order: ask about refused rows, check the server's values, merge what was
// applied, take those values, then show the result. The last two steps depend on the row states
// that the ones before them leave.
void ClientDataSet::reconcile(const ApplyErrors& errors, bool committed, const std::vector<quint64>& sent)
{
    std::unordered_set<quint64> refused;
    for (const RowError& e : errors.errors)
        refused.insert(e.id);
    // After Abort no more questions are asked. The remaining refused rows keep their changes for a
    // later apply, while the rows that went through are still merged.
    bool aborted = false;
    for (const RowError& e : errors.errors) {
        // Found by id for each error, because an answer to an earlier one may have removed the
        // row.
        Row* row = m_table->findRow(e.id);
        if (!row || aborted)
            continue;
        ClientDataSet* ds = datasetForSet(*row->owner);
        ReconcileRecord rec;
        rec.m_dataSet = ds;
        rec.m_kind = e.kind;
        rec.m_message = e.message;
        rec.m_context = e.context;
        rec.m_errorCode = e.errorCode;
        const std::vector<QVariant>& old = row->original.empty() ? row->values : row->original;
        if (ds) {
            for (const auto& f : ds->m_fields) {
                if (f->Kind() != FieldKind::Data || f->DataType() == FieldType::DataSet || f->column() < 0)
                    continue;
                const size_t col = static_cast<size_t>(f->column());
                ReconcileRecord::Entry entry;
                entry.field = f.get();
                // An inserted row reports all its values as new, a modified one only the fields
                // that changed, and a deleted one none.
                if (e.kind == UpdateKind::Insert)
                    entry.newValue = row->values[col];
                else if (e.kind == UpdateKind::Modify && !valuesEqual(row->values[col], old[col]))
                    entry.newValue = row->values[col];
                if (e.kind != UpdateKind::Insert)
                    entry.oldValue = old[col];
                // Only what the server holds otherwise than the row was read is a conflict: the
                // fields it holds as read are not in question.
                if (col < e.current.size() && e.current[col] &&
                    (e.kind == UpdateKind::Insert || !sameAsStored(f->DataType(), *e.current[col], old[col])))
                    entry.curValue = *e.current[col];
                rec.m_entries.push_back(entry);
            }
        }
        // With no handler a refused row is left as it is, still changed, and goes out with the
        // next apply.
        ReconcileAction action = ReconcileAction::Skip;
        if (OnReconcileError) {
            // Lets fieldCurValue answer during the handler. It points to a local record, so it is
            // cleared on the way out, errors included.
            m_reconciling = &rec;
            try {
                action = OnReconcileError(rec);
            } catch (...) {
                m_reconciling = nullptr;
                throw;
            }
            m_reconciling = nullptr;
        }
        const Schema& schema = m_table->schemaOf(*row->owner);
        switch (action) {
            case ReconcileAction::Skip:
                break;
            case ReconcileAction::Abort:
                aborted = true;
                break;
            case ReconcileAction::Cancel:
                detail::RevertRow(*m_table, *row);
                break;
            case ReconcileAction::Refresh: {
                // Noted before the revert, because a row inserted here is not there to use after
                // it, and there is nothing on the server to show in its place.
                const bool wasInsert = row->status == RowStatus::Inserted;
                detail::RevertRow(*m_table, *row);
                // After the revert the row holds its values as read, and the server's current ones
                // go on top. A value that can't be read as the column's type is left out.
                if (!wasInsert)
                    for (size_t i = 0; i < e.current.size() && i < schema.columns.size(); ++i)
                        if (e.current[i] && schema.columns[i].type != FieldType::DataSet) {
                            QVariant v;
                            if (NormaliseValue(schema.columns[i].type, *e.current[i], v))
                                row->values[i] = v;
                        }
                break;
            }
            case ReconcileAction::Merge:
                // The server's current values become the row's as read. A field this user left
                // alone takes the server's value too: sending the value read before would undo the
                // other user's change.
                for (size_t i = 0; i < e.current.size() && i < schema.columns.size(); ++i)
                    if (e.current[i] && schema.columns[i].type != FieldType::DataSet) {
                        QVariant v;
                        if (NormaliseValue(schema.columns[i].type, *e.current[i], v))
                            takeServerValue(*row, i, v, nullptr);
                    }
                m_table->touch(*row);
                break;
            case ReconcileAction::Correct:
                // A deleted row has no new values to correct.
                if (row->status == RowStatus::Inserted || row->status == RowStatus::Modified)
                    for (const auto& [field, value] : rec.m_corrections)
                        if (field && field->column() >= 0)
                            row->values[static_cast<size_t>(field->column())] =
                                value.typeId() == QMetaType::QString ? field->parseText(value.toString())
                                                                     : field->convert(value);
                m_table->touch(*row);
                break;
        }
    }
    std::vector<ServerValue> serverValues;
    QString serverValuesRefused;
    // Checked before the merge, because it asks whether a row is still marked inserted or
    // modified, and merging ends that.
    if (committed && !errors.serverValues.rows.empty())
        serverValuesRefused = findServerValues(errors.serverValues, sent, refused, serverValues);
    // When the provider applied nothing, every change stays in the log as it was.
    if (committed) {
        for (quint64 id : sent) {
            if (refused.count(id))
                continue;
            // The row may be gone already, so the id is looked up again instead of keeping
            // pointers from before.
            if (Row* row = m_table->findRow(id))
                detail::MergeSingleRow(*m_table, *row);
        }
    }
    // Taken as the rows' values as stored, not as changes.
    for (const ServerValue& v : serverValues) {
        // After the merge the rows are unchanged, so the value simply becomes the stored one.
        // Before it, an inserted row would have been passed over.
        takeServerValue(*v.row, v.column, v.value, nullptr);
        m_table->touch(*v.row);
    }
    m_viewDirty = true;
    changed(true);
    // The rows may have changed (a refusal reverted), so the details are shown their masters'
    // rows again; but an apply moves no one: each detail stays on the record it was on.
    afterMove(true, true);
    // What was applied is merged; only the values that do not fit were left out.
    if (!serverValuesRefused.isEmpty())
        throw PacketError(msg::InvalidPacket(serverValuesRefused));
}

// Checks values the server sent back for rows just written, such as ones it filled in itself. All
// or nothing: `found` is filled only if every row fits, and otherwise the text returned says why.
QString ClientDataSet::findServerValues(const DeltaPacket& serverValues, const std::vector<quint64>& sent,
                                        const std::unordered_set<quint64>& refused,
                                        std::vector<ServerValue>& found) const
{
    if (!sameFields(serverValues.fields, *m_schema))
        return QStringLiteral("the server's values are of other fields than the dataset's");
    const std::unordered_set<quint64> sentIds(sent.begin(), sent.end());
    std::vector<ServerValue> values;
    QString refusal;
    // The rows of one set (`set` holds them) with their fields' schema.
    const std::function<bool(const std::vector<DeltaRow>&, const RowSet&, const Schema&)> take =
        [&](const std::vector<DeltaRow>& rows, const RowSet& set, const Schema& schema) {
            for (const DeltaRow& r : rows) {
                Row* row = m_table->findRow(r.id);
                // Only a row sent as an insert or a modification can have values of its own. Other
                // rows may appear without values, to hold their details' rows.
                const bool written =
                    row && (row->status == RowStatus::Inserted || row->status == RowStatus::Modified);
                bool valued = false;
                for (const auto& v : r.newValues)
                    valued = valued || v.has_value();
                // A row must lie in the set at this very place in the tree, have been sent, and
                // not have been refused. Lists that are present must be as long as the layout
                // says, as they are indexed without a test below.
                if (!row || row->owner != &set || !sentIds.count(r.id) || refused.count(r.id) ||
                    (valued && !written) ||
                    (!r.newValues.empty() && r.newValues.size() != schema.columns.size()) ||
                    (!r.nested.empty() && r.nested.size() != static_cast<size_t>(schema.nestedCount))) {
                    refusal = QStringLiteral("the server's values name row %1, which the apply did not write")
                                  .arg(r.id);
                    return false;
                }
                for (size_t i = 0; i < r.newValues.size(); ++i)
                    if (r.newValues[i] && schema.columns[i].type != FieldType::DataSet)
                        values.push_back({row, i, *r.newValues[i]});
                for (const Column& c : schema.columns)
                    if (c.nestedOrdinal >= 0 && static_cast<size_t>(c.nestedOrdinal) < r.nested.size() &&
                        !take(r.nested[static_cast<size_t>(c.nestedOrdinal)],
                              *row->nested[static_cast<size_t>(c.nestedOrdinal)], *c.child))
                        return false;
            }
            return true;
        };
    if (!take(serverValues.rows, m_table->root, *m_schema))
        return refusal;
    found = std::move(values);
    return {};
}

// Bookmarks -------------------------------------------------------------------------------------------

Bookmark ClientDataSet::GetBookmark() const
{
    if (!Active())
        return Bookmark();
    Row* row = currentRow();
    // A row not posted yet can't be found again by its id, so it gives an empty bookmark.
    if (!row || row == m_pending.get())
        return Bookmark();
    return bookmarkOf(row->id);
}

Bookmark ClientDataSet::BookmarkAt(int index) const
{
    if (!Active())
        return Bookmark();
    ensureView();
    if (index < 0 || index >= static_cast<int>(m_view.size()))
        return Bookmark();
    const Row* row = m_view[static_cast<size_t>(index)];
    return row == m_pending.get() ? Bookmark() : bookmarkOf(row->id);
}

// A walk through the view, so -1 also means a row that exists but is filtered out, outside the
// range or deleted.
int ClientDataSet::indexOfId(quint64 id) const
{
    ensureView();
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_view[i]->id == id)
            return static_cast<int>(i);
    return -1;
}

bool ClientDataSet::BookmarkValid(const Bookmark& bookmark) const
{
    const quint64 id = idOf(bookmark);
    if (!Active() || id == 0)
        return false;
    // The table is asked first, which settles the case of a row that is gone without going through
    // the view.
    Row* row = m_table->findRow(id);
    return row && row->live() && indexOfId(id) >= 0;
}

void ClientDataSet::GotoBookmark(const Bookmark& bookmark)
{
    checkActive();
    const quint64 id = idOf(bookmark);
    if (id == 0)
        throw DataSetError(msg::RecordNotFound());
    // Comes before the search for the index, since posting the current record may move rows.
    prepareMove();
    const int index = indexOfId(id);
    if (index < 0)
        throw DataSetError(msg::RecordNotFound());
    moveTo(index);
    m_bof = m_eof = false;
}

// Orders by place in the current view, not by id. A bookmark whose row is not in the view gets -1
// and so comes before those that are.
int ClientDataSet::CompareBookmarks(const Bookmark& a, const Bookmark& b) const
{
    const int x = indexOfId(idOf(a)), y = indexOfId(idOf(b));
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Searching -----------------------------------------------------------------------------------------

int ClientDataSet::findRow(const QString& keyFields, const QVariant& keyValues, LocateOptions options) const
{
    // Searches the view from the top and returns the first match or -1, with the cursor left
    // alone. Rows hidden by the filter or range are not found.
    checkActive();
    const std::vector<Field*> fields = GetFieldList(keyFields);
    if (fields.empty())
        return -1;
    QVariantList wanted;
    if (fields.size() == 1)
        wanted << keyValues;
    else
        wanted = keyValues.toList();
    // A single value given for two fields ends up here, since it makes no list of two.
    if (wanted.size() != static_cast<qsizetype>(fields.size()))
        throw DataSetError(QStringLiteral("Wrong number of key values for '%1'").arg(keyFields));
    // A wanted text is made once (an empty one stands for none); stored texts are compared where
    // they lie.
    std::vector<QVariant> normal(fields.size());
    std::vector<QString> wantedText(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldType t = fields[i]->DataType();
        const QVariant& given = wanted[static_cast<qsizetype>(i)];
        if (IsTextType(t)) {
            // An empty wanted text is treated like null and finds rows where the field is null.
            if (given.isValid() && !given.isNull())
                wantedText[i] = given.toString();
            if (!wantedText[i].isEmpty())
                normal[i] = wantedText[i];
        } else if (!NormaliseValue(t, given, normal[i])) {
            return -1;
        }
    }
    ensureView();
    const auto cs = options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QVariant computed;
    QString scratch;
    for (size_t r = 0; r < m_view.size(); ++r) {
        Row* row = m_view[r];
        bool match = true;
        for (size_t i = 0; i < fields.size() && match; ++i) {
            const Field* f = fields[i];
            const QVariant* v = &computed;
            // Stored values are compared where they lie. The row in edit or insert goes through
            // ValueAt, because its values are in the buffer, and so do calculated and lookup
            // fields.
            if (f->Kind() == FieldKind::Data && f->column() >= 0 &&
                !(static_cast<int>(r) == m_pos && m_state != DataSetState::Browse))
                v = &row->values[static_cast<size_t>(f->column())];
            else
                computed = ValueAt(static_cast<int>(r), f);
            const QVariant& w = normal[i];
            // Null matches null and nothing else, partial search included.
            if (!w.isValid() || !v->isValid()) {
                match = !w.isValid() && !v->isValid();
            } else if (IsTextType(f->DataType())) {
                const QString& s = textOf(*v, scratch);
                const QString& t = wantedText[i];
                // Partial search applies to text alone: "Ta" finds "Taipei", while numbers must
                // match in full.
                match = options.testFlag(loPartialKey) ? s.startsWith(t, cs) : s.compare(t, cs) == 0;
            } else {
                match = valuesEqual(*v, w);
            }
        }
        if (match)
            return static_cast<int>(r);
    }
    return -1;
}

// Settles the current record before searching, so what was typed can be found. When nothing
// matches the cursor stays, but the record has been posted or cancelled all the same.
bool ClientDataSet::Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    const int index = findRow(keyFields, keyValues, options);
    if (index < 0)
        return false;
    prepareMove();
    moveTo(index);
    m_bof = m_eof = false;
    return true;
}

// Reads from a matching row without moving, without events and without ending an edit. One result
// field gives its value, several give a list in the order named, and no match gives null.
QVariant ClientDataSet::Lookup(const QString& keyFields, const QVariant& keyValues,
                               const QString& resultFields)
{
    if (!Active())
        return QVariant();
    const int index = findRow(keyFields, keyValues, {});
    if (index < 0)
        return QVariant();
    const std::vector<Field*> results = GetFieldList(resultFields);
    if (results.size() == 1)
        return ValueAt(index, results.front());
    QVariantList out;
    for (Field* f : results)
        out << ValueAt(index, f);
    return out;
}

// Index, filter, range ------------------------------------------------------------------------------

void ClientDataSet::setIndexFieldNames(const QString& names)
{
    // On a closed dataset the names are just kept; binding the fields resolves them at the next
    // open.
    m_indexFieldNames = names;
    if (!Active())
        return;
    // Settled first, since the edited row is about to move with the others.
    CheckBrowseMode();
    resolveIndex();
    m_viewDirty = true;
    ensureView();
    notifyDataSetChanged();
}

// Turns "NAME:DN;CODE" into index parts. After the colon, D means descending and N means without
// regard to case, in either letter case and order. An unknown name or a field without an order
// throws.
void ClientDataSet::resolveIndex()
{
    m_index.clear();
    for (const QString& part : SplitFieldNames(m_indexFieldNames)) {
        const qsizetype colon = part.indexOf(u':');
        const QString name = colon < 0 ? part : part.left(colon).trimmed();
        const QString opts = colon < 0 ? QString() : part.mid(colon + 1).toUpper();
        Field* f = FieldByName(name);
        if (f->Kind() != FieldKind::Data || f->column() < 0 || IsBinaryType(f->DataType()) ||
            f->DataType() == FieldType::DataSet)
            throw DataSetError(QStringLiteral("Field '%1' cannot be used in an index").arg(name));
        IndexPart p;
        p.column = f->column();
        // The column's type decides, because that is how the values are stored; a String field may
        // sit on a WideString column.
        p.type = m_schema->columns[static_cast<size_t>(p.column)].type;
        p.descending = opts.contains(u'D');
        p.caseInsensitive = opts.contains(u'N');
        m_index.push_back(p);
    }
}

void ClientDataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (Active())
        Refresh();
}

// Filters and sorts the rows already held; nothing is fetched. Useful when the filter handler
// would now answer differently.
void ClientDataSet::Refresh()
{
    checkActive();
    CheckBrowseMode();
    m_viewDirty = true;
    ensureView();
    notifyDataSetChanged();
    afterMove(true);
}

bool ClientDataSet::masterLinkActive() const
{
    return m_masterSource && !m_masterFields.isEmpty();
}

// Reads the link values as the master shows them now, edits in progress included. Without a master
// record it returns nulls and raises m_masterEmpty, which keeps rowInRange from matching rows
// whose link fields are null.
std::vector<QVariant> ClientDataSet::masterValues() const
{
    std::vector<QVariant> out;
    ClientDataSet* master = m_masterSource ? m_masterSource->DataSet() : nullptr;
    const QStringList names = SplitFieldNames(m_masterFields);
    if (!master || !master->Active() || !master->activeValues()) {
        m_masterEmpty = true;
        out.resize(static_cast<size_t>(names.size()));
        return out;
    }
    m_masterEmpty = false;
    for (const QString& name : names)
        out.push_back(master->FieldByName(name)->Value());
    return out;
}

// A row belongs when its first index columns equal the master's values, pair by pair. So the index
// has to begin with the link fields, in the order of the master fields.
bool ClientDataSet::rowInRange(const Row& row) const
{
    if (m_masterEmpty)
        return false;
    for (size_t i = 0; i < m_rangeValues.size() && i < m_index.size(); ++i) {
        const IndexPart& p = m_index[i];
        const QVariant& v = row.values[static_cast<size_t>(p.column)];
        QVariant w;
        // A master value that can't be read as the column's type matches no row.
        if (!NormaliseValue(p.type, m_rangeValues[i], w))
            return false;
        if (!valuesEqual(v, w))
            return false;
    }
    return true;
}

// Puts the link values into the request's parameters, named after the index fields, and returns a
// key that stands for them. The key is empty when a value is missing, which tells the callers not
// to remember the fetch.
QString ClientDataSet::addLinkParams(ParamList& params) const
{
    const std::vector<QVariant> values = masterValues();
    const QStringList names = SplitFieldNames(m_indexFieldNames);
    QStringList keyParts;
    bool complete = !m_masterEmpty;
    for (size_t i = 0; i < values.size(); ++i) {
        QString name = i < static_cast<size_t>(names.size()) ? names[static_cast<qsizetype>(i)] : QString();
        // Sort options are no part of the name: "CODE:D" asks for the parameter CODE.
        if (const qsizetype colon = name.indexOf(u':'); colon >= 0)
            name = name.left(colon).trimmed();
        // A BCD key travels as its text, which a parameter of any type reads as that number.
        QVariant value = values[i];
        if (value.typeId() == qMetaTypeId<Bcd>())
            value = value.value<Bcd>().toString();
        if (Param* p = params.FindParam(name))
            p->setValue(value);
        else
            params.CreateParam(value.typeId() == QMetaType::Int ? ParamType::Integer : ParamType::String,
                               name, value);
        if (!value.isValid())
            complete = false;
        keyParts << value.toString();
    }
    // A separator between the parts keeps ("1", "23") apart from ("12", "3"), which would both
    // read "123" without it.
    return complete ? keyParts.join(QChar(0x1f)) : QString();
}

// Fetches the rows for the present master values unless they were fetched before. Rows for several
// masters gather in one table, so changes under one master survive a move to another, and the
// range picks out what to show.
void ClientDataSet::fetchForMaster()
{
    if (!m_remoteServer || m_providerName.isEmpty() || m_packetRecords != 0 || !m_table)
        return;
    ParamList params = m_params;
    const QString key = addLinkParams(params);
    if (key.isEmpty() || m_table->fetchedLinkKeys.contains(key))
        return;
    DataPacket packet = DataPacket::decode(m_remoteServer->GetRecords(m_providerName, params, 0));
    // The rows join the ones already held, column by column.
    const Schema& schema = *m_table->schema;
    // For each column of the table, where the packet has it: columns A, B, C and a packet with C,
    // A give 1, -1, 0. A column that is not there stays null.
    std::vector<int> map;
    for (const Column& c : schema.columns) {
        int found = -1;
        for (size_t i = 0; i < packet.fields.size(); ++i)
            if (packet.fields[i].name.compare(c.name, Qt::CaseInsensitive) == 0 &&
                packet.fields[i].type == c.type)
                found = static_cast<int>(i);
        map.push_back(found);
    }
    PacketRows rows;
    rows.reserve(packet.rows.size());
    for (PacketRow& p : packet.rows) {
        PacketRow r;
        r.values.resize(schema.columns.size());
        for (size_t i = 0; i < map.size(); ++i)
            if (map[i] >= 0 && schema.columns[i].type != FieldType::DataSet)
                r.values[i] = std::move(p.values[static_cast<size_t>(map[i])]);
        rows.push_back(std::move(r));
    }
    // Marks where the new rows begin, so that the ones already known are not registered a second
    // time.
    const size_t before = m_table->root.rows.size();
    fillRowSet(*m_table, schema, m_table->root, std::move(rows));
    for (size_t i = before; i < m_table->root.rows.size(); ++i)
        m_table->registerRow(*m_table->root.rows[i]);
    // Noted last, so that a request that failed is made again next time.
    m_table->fetchedLinkKeys.insert(key);
    notifyOtherCursors();
}

void ClientDataSet::setMasterSource(DataSource* source)
{
    if (source && source->DataSet() == this)
        throw DataSetError(msg::CircularLink());
    // The old source must stop reporting here before the new one is connected.
    for (auto& c : m_masterConnections)
        disconnect(c);
    m_masterSource = source;
    if (source) {
        m_masterConnections[0] = connect(source, &DataSource::masterMoved, this, [this] { masterChanged(); });
        // Posts this dataset's edit while the master is still on the row that the edit belongs to.
        m_masterConnections[1] = connect(source, &DataSource::masterAboutToMove, this, [this] {
            if (Active())
                CheckBrowseMode();
        });
        // Typing in one of the master's link fields selects the rows anew at once; other fields
        // change nothing here.
        m_masterConnections[2] = connect(source, &DataSource::masterFieldChanged, this, [this](Field* f) {
            for (const QString& name : SplitFieldNames(m_masterFields))
                if (f && f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                    masterChanged();
                    return;
                }
        });
    }
    // Run at once, so an open dataset shows the new master's rows without waiting for a move.
    masterChanged();
}

void ClientDataSet::setMasterFields(const QString& names)
{
    m_masterFields = names;
    masterChanged();
}

void ClientDataSet::LinkToMaster(DataSource* source, const std::vector<Field*>& masterFields,
                                 const std::vector<Field*>& fields, int packetRecords)
{
    QStringList m, d;
    for (Field* f : masterFields)
        m << f->FieldName();
    for (Field* f : fields)
        d << f->FieldName();
    m_masterFields = m.join(u';');
    setIndexFieldNames(d.join(u';'));
    m_packetRecords = packetRecords;
    // Comes last, because it selects and perhaps fetches the rows, and needs the link fields, the
    // index and the packet size in place for that.
    setMasterSource(source);
}

// Follows the master to its new values. The guard matters because settling or fetching can raise
// signals that lead back here.
void ClientDataSet::masterChanged()
{
    if (!Active() || m_masterChanging)
        return;
    m_masterChanging = true;
    try {
        // The edit is settled under the old range values, before they are replaced.
        CheckBrowseMode();
        m_rangeValues = masterValues();
        if (masterLinkActive())
            fetchForMaster();
    } catch (...) {
        // Lowered on an error as well; left standing, it would stop the dataset from following its
        // master for good.
        m_masterChanging = false;
        throw;
    }
    m_masterChanging = false;
    m_viewDirty = true;
    showMastersRows();
}

// Shows the rows of the present master and puts the cursor on the first, or on the row `stayOn`
// names if it is still there. The details below are told in the same manner.
void ClientDataSet::showMastersRows(quint64 stayOn)
{
    ensureView();
    const int at = stayOn != 0 ? indexOfId(stayOn) : -1;
    setPosition(at < 0 ? 0 : at);
    m_bof = at <= 0;
    m_eof = m_view.empty();
    for (ClientDataSet* d : std::vector<ClientDataSet*>(m_details))
        d->nestedMasterMoved(stayOn != 0);
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        emit s->masterMoved();
    notifyDataSetChanged();
    if (AfterScroll)
        AfterScroll(*this);
}

// Called by the master when its current row changes. Ordinary moves have settled this dataset's
// edit before, so one still open here belongs to a row that is gone or no longer shown, and is
// dropped without events.
void ClientDataSet::nestedMasterMoved(bool keepRecord)
{
    if (!Active())
        return;
    const quint64 was = keepRecord ? m_currentId : 0;  // none while a new row was being inserted
    if (m_state == DataSetState::Insert) {
        // The master row that held the new detail row is gone (its insert was cancelled).
        m_pending.reset();
        m_state = DataSetState::Browse;
    } else if (m_state == DataSetState::Edit) {
        m_editBuffer.clear();
        m_state = DataSetState::Browse;
    }
    m_viewDirty = true;
    // Forgetting the set makes the rebuild start afresh, whatever row the old position stood for.
    m_viewSet = nullptr;
    showMastersRows(was);
}

// Clones ---------------------------------------------------------------------------------------------

void ClientDataSet::CloneCursor(ClientDataSet& source, bool reset, bool keepSettings)
{
    if (&source == this)
        return;
    if (Active())
        Close();
    source.checkActive();
    if (std::none_of(m_fields.begin(), m_fields.end(),
                     [](const auto& f) { return f->Kind() == FieldKind::Data; })) {
        // Without data fields of its own the clone copies the source's, with their labels and
        // formats; marked dynamic, they go when it closes.
        int at = 0;
        for (const auto& sf : source.m_fields) {
            if (sf->Kind() != FieldKind::Data)
                continue;
            auto f = std::make_unique<Field>(this, sf->FieldName(), sf->DataType(), FieldKind::Data);
            f->m_displayLabel = sf->m_displayLabel;
            f->m_displayWidth = sf->m_displayWidth;
            f->m_displayFormat = sf->m_displayFormat;
            f->m_editFormat = sf->m_editFormat;
            f->m_size = sf->m_size;
            f->m_precision = sf->m_precision;
            f->m_required = sf->m_required;
            f->m_readOnly = sf->m_readOnly;
            f->m_visible = sf->m_visible;
            f->m_providerFlags = sf->m_providerFlags;
            f->m_dynamic = true;
            m_fields.insert(m_fields.begin() + at++, std::move(f));
        }
    }
    // A clone of a nested detail follows the same master through this pointer and finds its rows
    // by the nested number.
    m_parent = source.m_parent;
    m_nestedOrdinal = source.m_nestedOrdinal;
    m_remoteServer = source.m_remoteServer;
    m_providerName = source.m_providerName;
    m_readOnly = source.m_readOnly;
    if (keepSettings && !reset) {
        m_indexFieldNames = source.m_indexFieldNames;
        m_filtered = source.m_filtered;
        OnFilterRecord = source.OnFilterRecord;
        m_masterFields = source.m_masterFields;
        m_packetRecords = source.m_packetRecords;
    } else {
        m_indexFieldNames.clear();
        m_filtered = false;
    }
    openTable(source.m_table, source.m_schema);
    m_logChangesSetting = source.m_table->logChanges;
    if (keepSettings && !reset && source.m_masterSource) {
        m_masterSource = nullptr;
        setMasterSource(source.m_masterSource);
    }
    ensureView();
    // Starts on the source's record, or on the first row when a reset is asked for, or when the
    // source has no bookmark or its row is not in this view.
    const int at = reset ? -1 : indexOfId(source.GetBookmark().isEmpty() ? 0 : idOf(source.GetBookmark()));
    setPosition(at < 0 ? 0 : at);
    m_bof = at <= 0;
    m_eof = m_view.empty();
    notifyActiveChanged();
}

// Controls and notifications ----------------------------------------------------------------------

void ClientDataSet::DisableControls()
{
    ++m_disableCount;
}

void ClientDataSet::EnableControls()
{
    // A release too many is ignored, or the count would go negative and a later hold would not
    // hold.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        notifyControls([](DataSource* s) {
            // What happened during the hold was not reported, so the controls are told to read
            // everything again.
            emit s->dataSetChanged();
            emit s->stateChanged();
        });
}

DataSource* ClientDataSet::NewDataSource()
{
    return new DataSource(this, this);
}

template <typename Emit>
void ClientDataSet::notifyControls(Emit emitTo)
{
    // Only display notices pass through here and are dropped during a hold. The master signals and
    // the request for typed data go out directly.
    if (m_disableCount > 0)
        return;
    // A copy: a control may detach its source while it is told.
    for (DataSource* s : std::vector<DataSource*>(m_sources))
        if (s->Enabled())
            emitTo(s);
}

void ClientDataSet::notifyDataSetChanged()
{
    notifyControls([](DataSource* s) { emit s->dataSetChanged(); });
}

void ClientDataSet::notifyScrolled()
{
    notifyControls([](DataSource* s) { emit s->dataSetScrolled(); });
}

void ClientDataSet::notifyRecordChanged(Field* field)
{
    notifyControls([field](DataSource* s) { emit s->recordChanged(field); });
}

void ClientDataSet::notifyStateChanged()
{
    notifyControls([](DataSource* s) { emit s->stateChanged(); });
}

void ClientDataSet::notifyActiveChanged()
{
    notifyControls([](DataSource* s) {
        emit s->activeChanged();
        emit s->dataSetChanged();
    });
}

void ClientDataSet::changed(bool structural)
{
    Q_UNUSED(structural);
    // A detail row changed under a master being edited or inserted: the master's record changed
    // too, so moving on posts it rather than dropping it.
    if (m_parent && (m_parent->m_state == DataSetState::Edit || m_parent->m_state == DataSetState::Insert))
        m_parent->m_modified = true;
    // The whole cache goes, not just the changed row's entry, since a calculated field may depend
    // on more than its own row.
    m_calcCache.clear();
    viewChanged();
    notifyDataSetChanged();
    notifyOtherCursors();
}

// Clones and details on the same table are marked stale and told; they rebuild when next read. The
// walk uses a copy, because a listener may open or close a cursor.
void ClientDataSet::notifyOtherCursors()
{
    if (!m_table)
        return;
    for (ClientDataSet* c : std::vector<ClientDataSet*>(m_table->cursors))
        if (c != this) {
            c->m_viewDirty = true;
            c->m_calcCache.clear();
            c->notifyDataSetChanged();
        }
}

void ClientDataSet::setState(DataSetState state)
{
    m_state = state;
    notifyStateChanged();
}

// While OnCalcFields runs the dataset reports that state, whatever it was doing before, and
// setFieldValue takes calculated fields alone.
DataSetState ClientDataSet::State() const
{
    return m_inCalc ? DataSetState::CalcFields : m_state;
}

}  // namespace casedesk::data

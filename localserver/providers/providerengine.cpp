#include "localserver/providers/providerengine.h"

#include "platform/data/bcd.h"
#include "platform/data/dataerror.h"
#include "platform/data/packetstream.h"
#include "platform/rpc/errors.h"
#include "platform/text/cp950.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace casedesk::localserver {

using data::FieldMeta;
using data::FieldType;
using data::UpdateKind;
using data::WireDeltaRow;
using data::WireValue;

QString RecordChangedMessage()
{
    return QStringLiteral("Record not found or changed by another user");
}

RowRefused::RowRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

StoredValueError::StoredValueError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

// Whether a value for an integer field lies outside its 32 bits (text that is no number is left
// to the conversion).
bool OutsideIntegerRange(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok &&
           !(number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max());
}

QString IntegerOutOfRangeMessage(const QString& field, const QVariant& value)
{
    return QStringLiteral("欄位 %1 的內容 %2 超出整數的範圍").arg(field, value.toString());
}

QString NotChangeableMessage()
{
    return QStringLiteral("您沒有異動這筆資料的權限");
}

[[noreturn]] void Refuse(const QString& message)
{
    throw rpc::RemoteException(QLatin1String(kProviderErrorClass), message);
}

// A failed statement: the driver's text, and whether a unique or primary key was violated.
class StatementFailed : public std::runtime_error {
public:
    StatementFailed(const QString& text, bool keyViolation)
        : std::runtime_error(text.toStdString()), m_text(text), m_keyViolation(keyViolation)
    {
    }
    const QString& text() const { return m_text; }
    bool keyViolation() const { return m_keyViolation; }

private:
    QString m_text;
    bool m_keyViolation;
};

// A row refused for a conflict: its current values are reported (read after the rollback).
class RowConflict : public RowRefused {
public:
    explicit RowConflict(qint64 rowId) : RowRefused(RecordChangedMessage()), m_rowId(rowId) {}
    qint64 rowId() const { return m_rowId; }

private:
    qint64 m_rowId;
};

QSqlQuery Run(QSqlDatabase& db, const QString& sql, const QVariantList& values, bool forwardOnly = true)
{
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        throw StatementFailed(q.lastError().text(), false);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        const QString text = q.lastError().text();
        throw StatementFailed(text, text.contains(QLatin1String("UNIQUE constraint")) ||
                                        text.contains(QLatin1String("PRIMARY KEY")));
    }
    return q;
}

// BEGIN IMMEDIATE; rolled back unless committed.
class ApplyTransaction {
public:
    explicit ApplyTransaction(QSqlDatabase& db) : m_db(db)
    {
        Run(m_db, QStringLiteral("BEGIN IMMEDIATE"), {});
    }
    ~ApplyTransaction()
    {
        if (m_open) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    ApplyTransaction(const ApplyTransaction&) = delete;
    ApplyTransaction& operator=(const ApplyTransaction&) = delete;
    void commit()
    {
        Run(m_db, QStringLiteral("COMMIT"), {});
        m_open = false;
    }
    void rollback()
    {
        Run(m_db, QStringLiteral("ROLLBACK"), {});
        m_open = false;
    }

private:
    QSqlDatabase& m_db;
    bool m_open = true;
};

bool IsIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString Upper(const QString& s)
{
    return s.toUpper();
}

bool IsNested(const FieldMeta& m)
{
    return m.type == FieldType::DataSet;
}

bool IsDisplayOnly(const ProviderRule& rule, const FieldMeta& m)
{
    return !rule.expressions.isEmpty() && rule.expressions.contains(Upper(m.name));
}

// A real column of the rule's table that the client may send (provider flag in update).
bool IsStoredUpdate(const ProviderRule& rule, const FieldMeta& m)
{
    return !IsNested(m) && !IsDisplayOnly(rule, m) && (m.flags & data::pfInUpdate);
}

QString Expression(const ProviderRule& rule, const FieldMeta& m)
{
    const auto it = rule.expressions.constFind(Upper(m.name));
    return it != rule.expressions.constEnd() ? it.value() : rule.alias + u'.' + m.name;
}

QString From(const ProviderRule& rule)
{
    QString from = QStringLiteral(" FROM ") + rule.table + u' ' + rule.alias;
    if (!rule.joins.isEmpty())
        from += u' ' + rule.joins;
    return from;
}

QString SelectList(const ProviderRule& rule)
{
    QStringList list;
    for (const FieldMeta& m : rule.fields)
        if (!IsNested(m))
            list << Expression(rule, m);
    return list.join(QStringLiteral(", "));
}

QString OrderBy(const ProviderRule& rule)
{
    if (!rule.orderBy.isEmpty())
        return rule.orderBy;
    QStringList keys;
    for (const FieldMeta& m : rule.fields)
        if ((m.flags & data::pfInKey) && !IsNested(m))
            keys << Expression(rule, m);
    if (keys.isEmpty())
        keys << rule.alias + QStringLiteral(".rowid");
    return keys.join(QStringLiteral(", "));
}

int FieldIndex(const ProviderRule& rule, const QString& name)
{
    for (size_t i = 0; i < rule.fields.size(); ++i)
        if (rule.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

SqlFragment Visible(const ProviderRule& rule, const TKaUserInfo& user)
{
    return rule.visible ? rule.visible(user) : SqlFragment{};
}

QVariant ParamValue(const rpc::Value& value)
{
    switch (value.type()) {
        case rpc::ValueType::Ansi:
        case rpc::ValueType::Wide:
        case rpc::ValueType::Utf8:
            return value.text();
        case rpc::ValueType::Integer:
            return value.toInt();
        case rpc::ValueType::Double:
            return value.toDouble();
        case rpc::ValueType::Boolean:
            return value.toBool() ? 1 : 0;
        case rpc::ValueType::DateTime:
            return StoredDateTimeText(value.toDateTime());
        default:
            break;
    }
    Refuse(QStringLiteral("參數的型別 %1 不能用來選取資料").arg(rpc::typeTag(value.type())));
}

bool SameMetas(const data::FieldMetaList& a, const data::FieldMetaList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0 || a[i].type != b[i].type)
            return false;
        if (IsNested(a[i]) && !SameMetas(a[i].fields, b[i].fields))
            return false;
    }
    return true;
}

int NestedCount(const data::FieldMetaList& fields)
{
    int n = 0;
    for (const FieldMeta& m : fields)
        n += IsNested(m) ? 1 : 0;
    return n;
}

// Every row's value lists and nested lists are as long as the provider's fields say.
bool RowsFit(const std::vector<WireDeltaRow>& rows, const data::FieldMetaList& fields)
{
    const size_t n = fields.size();
    const size_t nested = static_cast<size_t>(NestedCount(fields));
    for (const WireDeltaRow& r : rows) {
        if (r.kind != UpdateKind::Insert && r.oldValues.size() != n)
            return false;
        if ((r.kind == UpdateKind::Insert || r.kind == UpdateKind::Modify) && r.newValues.size() != n)
            return false;
        if (!r.nested.empty() && r.nested.size() != nested)
            return false;
        size_t k = 0;
        for (const FieldMeta& m : fields) {
            if (!IsNested(m))
                continue;
            if (k < r.nested.size() && !RowsFit(r.nested[k], m.fields))
                return false;
            ++k;
        }
    }
    return true;
}

int CountRows(const std::vector<std::vector<WireDeltaRow>>& nested)
{
    int n = 0;
    for (const auto& rows : nested)
        for (const WireDeltaRow& r : rows)
            n += 1 + CountRows(r.nested);
    return n;
}

// Fetching -------------------------------------------------------------------------------------------

QString SelectSql(const ProviderRule& rule, const SqlFragment& where)
{
    QString sql = QStringLiteral("SELECT ") + SelectList(rule) + From(rule);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    return sql + QStringLiteral(" ORDER BY ") + OrderBy(rule);
}

// The select column of each field; -1 for a nested column.
std::vector<int> SelectColumns(const ProviderRule& rule)
{
    std::vector<int> columns;
    int k = 0;
    for (const FieldMeta& m : rule.fields)
        columns.push_back(IsNested(m) ? -1 : k++);
    return columns;
}

// The connection's own SQLite handle (the server's databases are QSQLITE connections).
sqlite3* SqliteHandle(QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw StatementFailed(QStringLiteral("the database is not SQLite"), false);
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    if (!sqlite)
        throw StatementFailed(QStringLiteral("the database is not open"), false);
    return sqlite;
}

// The values for a statement's marks, in order: nulls, numbers, views of text and bytes, or
// values bound as the Qt driver binds them. Views and values must live until the statement runs
// again.
class Params {
public:
    void null() { add(Type::Null); }
    void integer(qint64 value) { add(Type::Integer).integer = value; }
    void real(double value) { add(Type::Real).real = value; }
    void text(QByteArrayView utf8) { add(Type::Text).bytes = utf8; }
    void blob(QByteArrayView bytes) { add(Type::Blob).bytes = bytes; }
    void variant(const QVariant& value) { add(Type::Variant).variant = &value; }
    void variants(const QVariantList& values)
    {
        for (const QVariant& v : values)
            variant(v);
    }
    // A value bound as the Qt driver binds it, converted once: its text or bytes are kept in
    // `kept`, whose strings must live while the marks are used.
    void converted(const QVariant& value, std::vector<QByteArray>& kept)
    {
        if (!value.isValid() || value.isNull())
            return null();
        switch (value.typeId()) {
            case QMetaType::QByteArray:
                return blob(kept.emplace_back(value.toByteArray()));
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                return integer(value.toLongLong());
            case QMetaType::Double:
            case QMetaType::Float:
                return real(value.toDouble());
            default:
                return text(kept.emplace_back(value.toString().toUtf8()));
        }
    }
    void append(const Params& other)
    {
        m_params.insert(m_params.end(), other.m_params.begin(), other.m_params.end());
    }
    // A delta value as ToSqlValue gives it for a field type, straight from its wire form: text as
    // its UTF-8 bytes (a leading byte order mark dropped, as text read into a QString drops it),
    // a date as its stored text (the first 19 characters of its wire text), numbers as they are.
    void wire(FieldType type, const WireValue& value)
    {
        using Kind = WireValue::Kind;
        switch (value.kind) {
            case Kind::Undefined:
            case Kind::Null:
                return null();
            case Kind::Text:
                if (type == FieldType::TimeStamp || type == FieldType::DateTime)
                    return text(value.bytes.first(19));
                if (value.bytes.size() >= 3 && std::memcmp(value.bytes.data(), "\xEF\xBB\xBF", 3) == 0)
                    return text(value.bytes.sliced(3));
                return text(value.bytes);
            case Kind::Integer:
            case Kind::Boolean:
                return integer(value.integer);
            case Kind::Float:
                return real(value.real);
            case Kind::Bcd:
                if (value.scale == 0)
                    return integer(value.integer);
                return real(data::Bcd(value.integer, value.scale).toDouble());
            case Kind::Bytes:
                return blob(value.bytes);
        }
    }
    size_t size() const { return m_params.size(); }
    void clear() { m_params.clear(); }

private:
    friend class SqliteStatement;
    enum class Type : quint8 { Null, Integer, Real, Text, Blob, Variant };
    struct Param {
        Type type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
        const QVariant* variant = nullptr;
    };
    Param& add(Type type)
    {
        Param& p = m_params.emplace_back();
        p.type = type;
        return p;
    }

    std::vector<Param> m_params;
};

// One prepared statement on the connection's handle, run again with new values; finalised when
// it goes. Failures carry SQLite's text with the Qt driver's words after it, as before.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_stmt, nullptr) !=
            SQLITE_OK)
            fail("Unable to execute statement");
    }
    ~SqliteStatement() { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }

    // Runs the statement with the values bound to its marks, up to its first row (if any).
    void exec(const QVariantList& values)
    {
        sqlite3_reset(m_stmt);
        if (values.size() < sqlite3_bind_parameter_count(m_stmt))
            sqlite3_clear_bindings(m_stmt);
        m_texts.clear();  // every mark is bound again below (or cleared above)
        m_texts.reserve(static_cast<size_t>(values.size()));
        for (int i = 0; i < values.size(); ++i)
            if (bind(i + 1, values[i]) != SQLITE_OK)
                fail("Unable to bind parameters");
        m_hasRow = stepOnce();
        m_started = false;
    }
    void exec(const Params& params)
    {
        sqlite3_reset(m_stmt);
        const int count = static_cast<int>(params.m_params.size());
        if (count < sqlite3_bind_parameter_count(m_stmt))
            sqlite3_clear_bindings(m_stmt);
        m_texts.clear();  // every mark is bound again below (or cleared above)
        m_texts.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            if (bind(i + 1, params.m_params[static_cast<size_t>(i)]) != SQLITE_OK)
                fail("Unable to bind parameters");
        m_hasRow = stepOnce();
        m_started = false;
    }
    // True on the next row (the first one after exec); false at the end.
    bool next()
    {
        if (!m_started)
            m_started = true;
        else if (m_hasRow)
            m_hasRow = stepOnce();
        return m_hasRow;
    }
    // Rows the last write changed; the row id of the last insert.
    int changes() const { return sqlite3_changes(m_db); }
    qint64 lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

    // A column as the Qt driver reads it: integer, real, text, bytes or null.
    QVariant value(int column) const
    {
        switch (sqlite3_column_type(m_stmt, column)) {
            case SQLITE_INTEGER:
                return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
            case SQLITE_FLOAT:
                return QVariant(sqlite3_column_double(m_stmt, column));
            case SQLITE_BLOB: {
                const void* bytes = sqlite3_column_blob(m_stmt, column);
                return QVariant(
                    QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(m_stmt, column)));
            }
            case SQLITE_NULL:
                return QVariant();
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
                return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
            }
        }
    }

private:
    int bind(int index, const Params::Param& p)
    {
        const auto size = [&p] { return static_cast<int>(p.bytes.size()); };
        const char* bytes = p.bytes.data() ? p.bytes.data() : "";  // empty, not null
        switch (p.type) {
            case Params::Type::Null:
                return sqlite3_bind_null(m_stmt, index);
            case Params::Type::Integer:
                return sqlite3_bind_int64(m_stmt, index, p.integer);
            case Params::Type::Real:
                return sqlite3_bind_double(m_stmt, index, p.real);
            case Params::Type::Text:
                return sqlite3_bind_text(m_stmt, index, bytes, size(), SQLITE_STATIC);
            case Params::Type::Blob:
                return sqlite3_bind_blob(m_stmt, index, bytes, size(), SQLITE_STATIC);
            case Params::Type::Variant:
                break;
        }
        return bind(index, *p.variant);
    }
    // Values bound as the Qt driver binds them.
    int bind(int index, const QVariant& value)
    {
        if (!value.isValid() || value.isNull())
            return sqlite3_bind_null(m_stmt, index);
        switch (value.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                return sqlite3_bind_blob(m_stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                                         SQLITE_TRANSIENT);
            }
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                return sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            case QMetaType::Double:
            case QMetaType::Float:
                return sqlite3_bind_double(m_stmt, index, value.toDouble());
            default: {
                // Kept until the statement runs again, so SQLite need not copy it.
                const QByteArray& text =
                    m_texts.emplace_back(value.typeId() == QMetaType::QString
                                             ? static_cast<const QString*>(value.constData())->toUtf8()
                                             : value.toString().toUtf8());
                return sqlite3_bind_text(m_stmt, index, text.constData(), static_cast<int>(text.size()),
                                         SQLITE_STATIC);
            }
        }
    }
    bool stepOnce()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail("Unable to fetch row");
        return false;
    }
    [[noreturn]] void fail(const char* what) const
    {
        const QString text = QString::fromUtf8(sqlite3_errmsg(m_db)) + u' ' + QLatin1String(what);
        const int code = sqlite3_extended_errcode(m_db);
        throw StatementFailed(text, code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY);
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<QByteArray> m_texts;  // the bound texts
    bool m_hasRow = false;
    bool m_started = false;
};

// Whether an SQL condition stands as a statement of its own, naming no column of an outer one.
bool StandsAlone(sqlite3* db, const QString& condition)
{
    const QByteArray sql = (QStringLiteral("SELECT 1 WHERE (") + condition + u')').toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

// While it lives, notes the row id of the row an UPDATE on the connection changes (-1: none). The
// server's connections have no other use for SQLite's update hook.
class ChangedRowWatch {
public:
    ChangedRowWatch(sqlite3* db, qint64& rowId) : m_db(db)
    {
        rowId = -1;
        sqlite3_update_hook(m_db, &ChangedRowWatch::changed, &rowId);
    }
    ~ChangedRowWatch() { sqlite3_update_hook(m_db, nullptr, nullptr); }
    ChangedRowWatch(const ChangedRowWatch&) = delete;
    ChangedRowWatch& operator=(const ChangedRowWatch&) = delete;

private:
    static void changed(void* rowId, int operation, const char*, const char*, sqlite3_int64 row)
    {
        if (operation == SQLITE_UPDATE)
            *static_cast<qint64*>(rowId) = row;
    }

    sqlite3* m_db;
};

// What statements prepared while it lives read and write, as SQLite's authorizer reports it: the
// columns they read, the columns they update and the tables whose rows they insert or delete,
// their triggers' statements included. The server's connections set no authorizer of their own.
class AccessWatch {
public:
    struct Access {
        QString table;
        // Empty: the table's rows as a whole (a read of no column values, as in "SELECT count(*)",
        // sees only rows come and go).
        QString column;
    };

    explicit AccessWatch(sqlite3* db) : m_db(db) { sqlite3_set_authorizer(m_db, &AccessWatch::noted, this); }
    ~AccessWatch() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    AccessWatch(const AccessWatch&) = delete;
    AccessWatch& operator=(const AccessWatch&) = delete;

    std::vector<Access> reads;
    std::vector<Access> writes;

    // Whether any of `writes` can change what any of `reads` read.
    static bool Touches(const std::vector<Access>& writes, const std::vector<Access>& reads)
    {
        for (const Access& w : writes)
            for (const Access& r : reads)
                if (w.table.compare(r.table, Qt::CaseInsensitive) == 0 &&
                    (w.column.isEmpty() ||
                     (!r.column.isEmpty() && w.column.compare(r.column, Qt::CaseInsensitive) == 0)))
                    return true;
        return false;
    }

private:
    static int noted(void* self, int action, const char* table, const char* column, const char*, const char*)
    {
        auto* watch = static_cast<AccessWatch*>(self);
        switch (action) {
            case SQLITE_READ:
                watch->reads.push_back({QString::fromUtf8(table), QString::fromUtf8(column)});
                break;
            case SQLITE_UPDATE:
                watch->writes.push_back({QString::fromUtf8(table), QString::fromUtf8(column)});
                break;
            case SQLITE_INSERT:
            case SQLITE_DELETE:
                watch->writes.push_back({QString::fromUtf8(table), {}});
                break;
            default:
                break;
        }
        return SQLITE_OK;
    }

    sqlite3* m_db;
};

data::PacketRows Fetch(QSqlDatabase& db, const ProviderRule& rule, const SqlFragment& where);

// The detail rows of a nested column for one master row; masterValue(i): the master's value of
// field i. No rows when the rule has no detail rule for the column.
template <typename MasterValue>
data::PacketRows FetchDetails(QSqlDatabase& db, const ProviderRule& rule, const FieldMeta& field,
                              const MasterValue& masterValue)
{
    const NestedRule* nested = nullptr;
    for (const NestedRule& n : rule.nested)
        if (n.field.compare(field.name, Qt::CaseInsensitive) == 0)
            nested = &n;
    if (!nested)
        return {};
    SqlFragment link;
    QStringList parts;
    for (int c = 0; c < nested->masterColumns.size(); ++c) {
        const int mi = FieldIndex(rule, nested->masterColumns[c]);
        parts << nested->rule->alias + u'.' + nested->detailColumns[c] + QStringLiteral(" = ?");
        link.values << ToSqlValue(rule.fields[static_cast<size_t>(mi)].type, masterValue(mi));
    }
    link.sql = parts.join(QStringLiteral(" AND "));
    return Fetch(db, *nested->rule, link);
}

data::PacketRows Fetch(QSqlDatabase& db, const ProviderRule& rule, const SqlFragment& where)
{
    SqliteStatement q(SqliteHandle(db), SelectSql(rule, where));
    q.exec(where.values);
    const std::vector<int> columns = SelectColumns(rule);
    const int nestedCount = NestedCount(rule.fields);
    data::PacketRows rows;
    while (q.next()) {
        data::PacketRow row;
        row.values.resize(rule.fields.size());
        for (size_t i = 0; i < rule.fields.size(); ++i)
            if (columns[i] >= 0)
                row.values[i] = FromSqlValue(rule.fields[i], q.value(columns[i]));
        row.nested.resize(static_cast<size_t>(nestedCount));
        rows.push_back(std::move(row));
    }
    // Nested details: the detail rows of each master row.
    for (data::PacketRow& row : rows) {
        size_t ordinal = 0;
        for (const FieldMeta& m : rule.fields)
            if (IsNested(m))
                row.nested[ordinal++] =
                    FetchDetails(db, rule, m, [&row](int mi) { return row.values[static_cast<size_t>(mi)]; });
    }
    return rows;
}

int DigitValue(QChar c)
{
    return c.isDigit() ? c.digitValue() : -1;
}
int DigitValue(QLatin1Char c)
{
    return c.toLatin1() >= '0' && c.toLatin1() <= '9' ? c.toLatin1() - '0' : -1;
}

// "yyyy/mm/dd[ hh:nn[:ss[.zzz]]]" (also with "-"): the fields of the wall-clock time it names;
// false when it names none (digits missing, or no such date or time).
// Text: QStringView, or QLatin1StringView of stored text that is all ASCII.
template <typename Text>
bool StoredDateTimeParts(Text s, data::DateTimeParts& parts)
{
    const auto num = [&s](qsizetype pos, int width, bool& ok) {
        int v = 0;
        for (int i = 0; i < width; ++i) {
            const int digit = pos + i < s.size() ? DigitValue(s[pos + i]) : -1;
            if (digit < 0) {
                ok = false;
                return 0;
            }
            v = v * 10 + digit;
        }
        return v;
    };
    bool ok = true;
    if (s.size() < 10)
        return false;
    parts = data::DateTimeParts{num(0, 4, ok), num(5, 2, ok), num(8, 2, ok)};
    if (s.size() >= 16) {
        parts.hour = num(11, 2, ok);
        parts.minute = num(14, 2, ok);
    }
    if (s.size() >= 19)
        parts.second = num(17, 2, ok);
    if (s.size() >= 23)
        parts.msec = num(20, 3, ok);
    return ok && parts.isValid();
}

// The same as a local QDateTime, as a packet reads it: stored times are the local wall-clock
// times the client sent.
QDateTime ParseStoredDateTime(QStringView s)
{
    data::DateTimeParts p;
    if (!StoredDateTimeParts(s, p))
        return {};
    return data::LocalDateTime(p);
}

bool IsDateTimeType(FieldType type)
{
    return type == FieldType::TimeStamp || type == FieldType::DateTime;
}

// Whether a text column's value is all ASCII (dates are read from its bytes then).
bool IsAscii(sqlite3_stmt* stmt, int column)
{
    const auto* text = sqlite3_column_text(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return std::all_of(text, text + size, [](unsigned char c) { return c < 0x80; });
}

// The rule's rows straight from the statement into the packet: text and integer columns as they
// are stored, every other value through FromSqlValue; nested columns with their detail rows.
void StreamRows(QSqlDatabase& db, const ProviderRule& rule, const SqlFragment& where,
                data::PacketStreamWriter& out)
{
    SqliteStatement q(SqliteHandle(db), SelectSql(rule, where));
    q.exec(where.values);
    sqlite3_stmt* stmt = q.get();
    const std::vector<int> columns = SelectColumns(rule);
    while (q.next()) {
        out.beginRow();
        for (size_t i = 0; i < rule.fields.size(); ++i) {
            const FieldMeta& meta = rule.fields[i];
            if (IsNested(meta)) {
                out.appendNestedRows(FetchDetails(db, rule, meta, [&](int master) {
                    return FromSqlValue(rule.fields[static_cast<size_t>(master)],
                                        q.value(columns[static_cast<size_t>(master)]));
                }));
                continue;
            }
            const int column = columns[i];
            const int stored = sqlite3_column_type(stmt, column);
            if (stored == SQLITE_NULL) {
                out.appendNull();
            } else if (stored == SQLITE_TEXT && data::IsTextType(meta.type)) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                out.appendUtf8(text, sqlite3_column_bytes(stmt, column));
            } else if (stored == SQLITE_TEXT && IsDateTimeType(meta.type) && IsAscii(stmt, column)) {
                data::DateTimeParts when;
                if (StoredDateTimeParts(
                        QLatin1StringView(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)),
                        when))
                    out.appendDateTime(when);
                else
                    out.appendNull();
            } else if (stored == SQLITE_INTEGER && meta.type == FieldType::Integer &&
                       sqlite3_column_int64(stmt, column) == sqlite3_column_int(stmt, column)) {
                out.appendInteger(sqlite3_column_int(stmt, column));
            } else {
                out.appendValue(FromSqlValue(meta, q.value(column)));
            }
        }
        out.endRow();
    }
}

// Applying ---------------------------------------------------------------------------------------------

class Applier {
public:
    // savepoints: each row in its own savepoint, so that a refused row leaves the others (not
    // needed when the first refusal rolls the whole call back).
    Applier(QSqlDatabase& db, const TKaUserInfo& user, int authorityIndex, bool savepoints)
        : m_db(db),
          m_user(user),
          m_authorityIndex(authorityIndex),
          m_savepoints(savepoints),
          m_sqlite(SqliteHandle(db))
    {
    }

    // The refused rows, and the values the server set itself on the rows it applied
    // (errors.serverValues.rows; its fields are the caller's to name).
    data::ApplyErrors errors;
    int refused = 0;

    // A top-level (or independent nested) row in its own savepoint. link: the detail columns'
    // values of the master row (nested rows only). When the row is applied and the server set
    // values of its own on it or on its nested rows, the row goes into `serverSet` with them.
    void applyInSavepoint(const ProviderRule& rule, const WireDeltaRow& row, const QVariantMap* link,
                          std::vector<data::DeltaRow>& serverSet)
    {
        const QString sp = m_savepoints ? QStringLiteral("row%1").arg(++m_savepointCount) : QString();
        if (m_savepoints)
            run(QStringLiteral("SAVEPOINT ") + sp);
        const auto undo = [&] {
            if (m_savepoints) {
                run(QStringLiteral("ROLLBACK TO ") + sp);
                run(QStringLiteral("RELEASE ") + sp);
            }
        };
        try {
            std::optional<data::DeltaRow> set = apply(rule, row, link, true);
            if (m_savepoints)
                run(QStringLiteral("RELEASE ") + sp);
            if (set)
                serverSet.push_back(std::move(*set));
        } catch (const RowRefused& e) {
            undo();
            const auto* conflict = dynamic_cast<const RowConflict*>(&e);
            record(rule, row, e.message(), conflict ? conflict->rowId() : -1);
            recordNested(row, e.message());
        } catch (const StatementFailed& e) {
            undo();
            const QString message = e.keyViolation() ? data::msg::KeyViolation() : e.text();
            record(rule, row, message, -1);
            recordNested(row, message);
        }
    }

private:
    void record(const ProviderRule& rule, const WireDeltaRow& row, const QString& message,
                qint64 conflictRowId)
    {
        data::RowError error;
        error.id = row.id;
        error.kind = row.kind;
        error.message = message;
        if (conflictRowId >= 0)
            error.current = currentValues(rule, conflictRowId);
        errors.errors.push_back(std::move(error));
        ++refused;
    }

    // The nested rows of a refused row were not applied either.
    void recordNested(const WireDeltaRow& row, const QString& message)
    {
        for (const auto& rows : row.nested)
            for (const WireDeltaRow& r : rows) {
                data::RowError error;
                error.id = r.id;
                error.kind = r.kind;
                error.message = message;
                errors.errors.push_back(std::move(error));
                ++refused;
                recordNested(r, message);
            }
    }

    std::vector<std::optional<QVariant>> currentValues(const ProviderRule& rule, qint64 rowId)
    {
        std::vector<std::optional<QVariant>> current(rule.fields.size());
        SqliteStatement& q = run(QStringLiteral("SELECT ") + SelectList(rule) + From(rule) +
                                     QStringLiteral(" WHERE ") + rule.alias + QStringLiteral(".rowid = ?"),
                                 {rowId});
        if (!q.next())
            return {};
        int k = 0;
        for (size_t i = 0; i < rule.fields.size(); ++i)
            if (!IsNested(rule.fields[i]))
                current[i] = FromSqlValue(rule.fields[i], q.value(k++));
        return current;
    }

    // The key columns' fields; for a provider without key fields, its "in where" columns' (memos,
    // blobs and display-only fields aside), so that a row is never located by visibility alone.
    static std::vector<size_t> KeyFields(const ProviderRule& rule)
    {
        std::vector<size_t> key;
        for (size_t i = 0; i < rule.fields.size(); ++i)
            if ((rule.fields[i].flags & data::pfInKey) && !IsNested(rule.fields[i]))
                key.push_back(i);
        if (key.empty())
            for (size_t i = 0; i < rule.fields.size(); ++i) {
                const FieldMeta& m = rule.fields[i];
                if ((m.flags & data::pfInWhere) && !IsNested(m) && !IsDisplayOnly(rule, m) &&
                    !data::IsBlobType(m.type))
                    key.push_back(i);
            }
        return key;
    }

    // A delta value in its SQL form, as ToSqlValue gives it.
    static QVariant SqlValue(FieldType type, const WireValue& value)
    {
        return ToSqlValue(type, data::WireValueToVariant(type, value).value_or(QVariant()));
    }

    // The marks' values of some fields of a row, in the order given.
    static void AddValues(Params& params, const ProviderRule& rule, const std::vector<size_t>& fields,
                          std::span<const WireValue> values)
    {
        for (const size_t i : fields)
            params.wire(rule.fields[i].type, values[i]);
    }

    // The statement that finds the row by key (and link) among the rows the user may see; the
    // values for its marks go to `params`.
    const QString& locator(const ProviderRule& rule, std::span<const WireValue> old, const QVariantMap* link,
                           Params& params)
    {
        const RuleSql& shared = sqlOf(rule);
        const QString* sql = &shared.locate;
        if (link) {
            // A detail's rows are located within their master: the link columns join the key.
            QString& linked = m_linkedLocates[{&rule, link->keys()}];
            if (linked.isEmpty()) {
                QStringList parts = shared.keyMatch;
                for (auto it = link->cbegin(); it != link->cend(); ++it)
                    parts << rule.alias + u'.' + it.key() + QStringLiteral(" IS ?");
                linked = locateSql(rule, parts, shared.visible);
            }
            sql = &linked;
        }
        AddValues(params, rule, shared.keyFields, old);
        if (link)
            for (auto it = link->cbegin(); it != link->cend(); ++it)
                params.variant(it.value());
        params.append(shared.visibleMarks);
        return *sql;
    }

    // The row by key (and link), among the rows the user may see; -1 when there is none.
    qint64 locate(const ProviderRule& rule, std::span<const WireValue> old, const QVariantMap* link)
    {
        Params params;
        const QString& sql = locator(rule, old, link, params);
        SqliteStatement& q = run(sql, params);
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    // The row the delta row names, checked as before any change: refused when it is gone or not
    // the user's to change.
    qint64 locateChangeable(const ProviderRule& rule, const WireDeltaRow& row, const QVariantMap* link)
    {
        const qint64 rowId = locate(rule, row.oldValues, link);
        if (rowId < 0)
            throw RowRefused(RecordChangedMessage());
        checkChangeable(rule, rowId);
        return rowId;
    }

    void checkChangeable(const ProviderRule& rule, qint64 rowId)
    {
        if (!rule.changeable)
            throw RowRefused(QStringLiteral("這份資料不可異動"));
        const RuleSql& shared = sqlOf(rule);
        if (shared.changeableCheck.isEmpty())
            return;
        Params values;
        values.integer(rowId);
        values.append(shared.changeableMarks);
        SqliteStatement& q = run(shared.changeableCheck, values);
        if (!q.next())
            throw RowRefused(NotChangeableMessage());
    }

    // The client's value for the column of field i, checked: writable, within size.
    void checkClientValue(const ProviderRule& rule, size_t i, const WireValue& value)
    {
        const FieldMeta& m = rule.fields[i];
        if (!sqlOf(rule).writable[i])
            throw RowRefused(data::msg::FieldReadOnly(m.name));
        // A character takes no more narrow bytes than UTF-8 bytes: only longer text is counted.
        if (value.kind == WireValue::Kind::Text && m.type == FieldType::String && m.size > 0 &&
            value.bytes.size() > m.size && text::ansiLength(QString::fromUtf8(value.bytes)) > m.size)
            throw RowRefused(QStringLiteral("欄位 %1 的內容超過 %2 個位元組").arg(m.name).arg(m.size));
    }

    // The same, as its SQL value.
    QVariant clientValue(const ProviderRule& rule, size_t i, const WireValue& value)
    {
        checkClientValue(rule, i, value);
        return SqlValue(rule.fields[i].type, value);
    }

    // The values to be written into integer fields' columns (the client's and the rule's) fit them.
    static void CheckIntegerRange(const ProviderRule& rule, const QVariantMap& values)
    {
        if (values.isEmpty())
            return;
        for (const FieldMeta& m : rule.fields) {
            if (m.type != FieldType::Integer)
                continue;
            const auto it = values.constFind(Upper(m.name));
            if (it != values.cend() && OutsideIntegerRange(it.value()))
                throw RowRefused(IntegerOutOfRangeMessage(m.name, it.value()));
        }
    }

    void checkRequired(const ProviderRule& rule, const RowWrite& w) const
    {
        for (const FieldMeta& m : rule.fields) {
            if (!m.required || IsNested(m) || IsDisplayOnly(rule, m))
                continue;
            const QString col = Upper(m.name);
            const QVariant v = w.serverValues.contains(col) ? w.serverValues.value(col) : w.values.value(col);
            if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                throw RowRefused(data::msg::FieldRequired(m.name));
        }
    }

    // The values written into a row other than as the client sent them (`sent`: the client's
    // values as SQL values, before the rule saw them), as the row's fields hold them: the rule's
    // own values, and the client's values it replaced or added. Empty when there are none.
    static std::vector<std::optional<QVariant>> ServerSet(const ProviderRule& rule, const QVariantMap& sent,
                                                          const RowWrite& w)
    {
        std::vector<std::optional<QVariant>> set;
        const auto take = [&](const QString& column, const QVariant& value) {
            const int i = FieldIndex(rule, column);
            if (i < 0 || IsNested(rule.fields[size_t(i)]) || IsDisplayOnly(rule, rule.fields[size_t(i)]))
                return;  // not a column the client has
            if (set.empty())
                set.resize(rule.fields.size());
            set[size_t(i)] = FromSqlValue(rule.fields[size_t(i)], value);
        };
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            if (const auto was = sent.constFind(it.key()); was == sent.cend() || was.value() != it.value())
                take(it.key(), it.value());
        for (auto it = w.serverValues.cbegin(); it != w.serverValues.cend(); ++it)
            take(it.key(), it.value());
        return set;
    }

    // The row as stored, for the rules: each stored column (blobs aside) -> its value in the
    // form a client's value takes (ToSqlValue). Never the old values a client sends: those
    // only tell whether the row changed meanwhile.
    QVariantMap storedRow(const ProviderRule& rule, qint64 rowId)
    {
        std::vector<size_t> fields;
        QStringList columns;
        for (size_t i = 0; i < rule.fields.size(); ++i) {
            const FieldMeta& m = rule.fields[i];
            if (IsNested(m) || IsDisplayOnly(rule, m) || data::IsBlobType(m.type))
                continue;
            fields.push_back(i);
            columns << m.name;
        }
        QVariantMap map;
        if (fields.empty())
            return map;
        SqliteStatement& q =
            run(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    rule.table + QStringLiteral(" WHERE rowid = ?"),
                {rowId});
        if (!q.next())
            throw RowRefused(RecordChangedMessage());
        for (size_t k = 0; k < fields.size(); ++k) {
            const FieldMeta& m = rule.fields[fields[k]];
            map.insert(Upper(m.name), ToSqlValue(m.type, FromSqlValue(m, q.value(static_cast<int>(k)))));
        }
        return map;
    }

    // Returns the values the server wrote other than as the client sent them (ServerSet).
    std::vector<std::optional<QVariant>> insertRow(const ProviderRule& rule, const WireDeltaRow& row,
                                                   const QVariantMap* link)
    {
        if (!rule.canInsert)
            throw RowRefused(QStringLiteral("這份資料不可新增"));
        RowWrite w;
        w.kind = UpdateKind::Insert;
        w.authorityIndex = m_authorityIndex;
        QVariantMap sentLinks;  // what the client sent for the columns the master gives
        for (size_t i = 0; i < rule.fields.size(); ++i) {
            const FieldMeta& m = rule.fields[i];
            if (!IsStoredUpdate(rule, m) || !row.newValues[i].sent() || row.newValues[i].isNull())
                continue;
            if (link && link->contains(Upper(m.name))) {
                sentLinks.insert(Upper(m.name), SqlValue(m.type, row.newValues[i]));
                continue;  // taken from the master below
            }
            w.values.insert(Upper(m.name), clientValue(rule, i, row.newValues[i]));
        }
        QVariantMap sent;
        if (link || rule.prepare) {
            sent = w.values;
            sent.insert(sentLinks);
        }
        if (link)
            for (auto it = link->cbegin(); it != link->cend(); ++it)
                w.values.insert(it.key(), it.value());
        if (rule.prepare)
            rule.prepare(m_db, m_user, w);
        checkRequired(rule, w);

        QVariantMap all = w.values;
        for (auto it = w.serverValues.cbegin(); it != w.serverValues.cend(); ++it)
            all.insert(it.key(), it.value());
        CheckIntegerRange(rule, all);
        // The key must be new.
        QStringList keyParts;
        QVariantList keyValues;
        for (const FieldMeta& m : rule.fields)
            if ((m.flags & data::pfInKey) && !IsNested(m) && !IsDisplayOnly(rule, m)) {
                keyParts << m.name + QStringLiteral(" IS ?");
                keyValues << all.value(Upper(m.name));
            }
        if (!keyParts.isEmpty()) {
            SqliteStatement& q = run(QStringLiteral("SELECT 1 FROM ") + rule.table +
                                         QStringLiteral(" WHERE ") + keyParts.join(QStringLiteral(" AND ")),
                                     keyValues);
            if (q.next())
                throw RowRefused(data::msg::KeyViolation());
        }
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        SqliteStatement& q =
            run(QStringLiteral("INSERT INTO ") + rule.table + QStringLiteral(" (") + columns.join(u',') +
                    QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                values);
        checkChangeable(rule, q.lastInsertId());
        return link || rule.prepare ? ServerSet(rule, sent, w) : std::vector<std::optional<QVariant>>();
    }

    // The usual modify is one UPDATE that finds the row by key among the visible rows, only while
    // the user may change it and its "in where" columns still hold the old values, and one look
    // whether the user may still change it afterwards. Only a refusal looks again, to say why in
    // the order the checks are made: gone, not the user's, the client's values, the rule's own
    // checks, changed meanwhile.
    // Returns the values the server wrote other than as the client sent them (ServerSet).
    std::vector<std::optional<QVariant>> modifyRow(const ProviderRule& rule, const WireDeltaRow& row,
                                                   const QVariantMap* link)
    {
        if (!rule.changeable)
            locateChangeable(rule, row, link);  // refuses the row
        const RuleSql& shared = sqlOf(rule);
        RowWrite w;
        w.kind = UpdateKind::Modify;
        w.authorityIndex = m_authorityIndex;
        // The columns set and their values: the client's straight from the delta when no rule's
        // check needs them as values, else the checked values and the server's own.
        // Both kept from row to row, so that they do not grow again.
        UpdateKey& sets = m_modifySets;
        sets.fields.clear();
        sets.columns.clear();
        Params& values = m_modifyValues;
        values.clear();
        QVariantMap sent;  // the client's values, before the rule saw them
        // The rule's own checks read the row as stored: found first (gone and not the user's
        // say so before anything else).
        if (rule.prepare)
            w.old = storedRow(rule, locateChangeable(rule, row, link));
        try {
            for (size_t i = 0; i < rule.fields.size(); ++i) {
                const WireValue& v = row.newValues[i];
                if (!shared.storedUpdate[i] || !v.sent())
                    continue;
                const QString& column = shared.upper[i];
                checkClientValue(rule, i, v);
                const bool linked = link && link->contains(column);
                if (linked || rule.prepare) {
                    QVariant sql = SqlValue(rule.fields[i].type, v);
                    if (linked && sql != link->value(column))
                        throw RowRefused(data::msg::FieldReadOnly(rule.fields[i].name));
                    if (rule.prepare) {
                        w.values.insert(column, std::move(sql));
                        continue;
                    }
                }
                sets.fields.push_back(i);
                values.wire(rule.fields[i].type, v);
            }
            if (rule.prepare) {
                sent = w.values;
                rule.prepare(m_db, m_user, w);
                CheckIntegerRange(rule, w.values);
                CheckIntegerRange(rule, w.serverValues);
            }
        } catch (...) {
            locateChangeable(rule, row, link);  // a row gone or not the user's says so first
            throw;
        }
        for (const QVariantMap* map : {&w.values, &w.serverValues})
            for (auto it = map->cbegin(); it != map->cend(); ++it) {
                sets.columns << it.key();
                values.variant(it.value());
            }
        if (sets.fields.empty() && sets.columns.isEmpty()) {
            const qint64 rowId = locateChangeable(rule, row, link);
            values.integer(rowId);
            AddValues(values, rule, shared.oldMatchFields, row.oldValues);
            SqliteStatement& q = run(QStringLiteral("SELECT 1 FROM ") + rule.table +
                                         QStringLiteral(" WHERE rowid = ?") + shared.oldMatch,
                                     values);
            if (!q.next())
                throw RowConflict(rowId);
            return {};
        }
        const QString& where = locator(rule, row.oldValues, link, values);
        AddValues(values, rule, shared.updateMatchFields, row.oldValues);
        values.append(shared.changeableMarks);
        sets.rule = &rule;
        sets.where = &where;
        UpdateStatement& update = updateOf(sets);
        qint64 rowId = -1;
        {
            const ChangedRowWatch watch(m_sqlite, rowId);
            update.statement->exec(values);
        }
        if (rowId < 0)
            throw RowConflict(locateChangeable(rule, row, link));
        // The row as changed must still be the user's to change: looked at again when the change
        // (or what it sets off) writes what the may-change condition reads.
        if (update.recheck)
            checkChangeable(rule, rowId);
        return rule.prepare ? ServerSet(rule, sent, w) : std::vector<std::optional<QVariant>>();
    }

    void deleteRow(const ProviderRule& rule, const WireDeltaRow& row, const QVariantMap* link)
    {
        if (!rule.canDelete)
            throw RowRefused(QStringLiteral("這份資料不可刪除"));
        const qint64 rowId = locateChangeable(rule, row, link);
        Params values;
        values.integer(rowId);
        AddValues(values, rule, sqlOf(rule).oldMatchFields, row.oldValues);
        {
            SqliteStatement& q = run(QStringLiteral("SELECT 1 FROM ") + rule.table +
                                         QStringLiteral(" WHERE rowid = ?") + sqlOf(rule).oldMatch,
                                     values);
            if (!q.next())
                throw RowConflict(rowId);
        }
        // The nested details go first, inside this row: any refusal refuses the master too.
        try {
            applyNested(rule, row, row.oldValues, false);
        } catch (const RowRefused& e) {
            throw RowRefused(e.message());  // a detail's conflict names a detail row, not this one
        }
        if (rule.beforeDelete)
            rule.beforeDelete(m_db, storedRow(rule, rowId));
        run(QStringLiteral("DELETE FROM ") + rule.table + QStringLiteral(" WHERE rowid = ?"), {rowId});
    }

    // The row applied, with its nested rows; returns it with the values the server set itself on
    // it (as new values) and on its nested rows, or nothing when the server set none.
    std::optional<data::DeltaRow> apply(const ProviderRule& rule, const WireDeltaRow& row,
                                        const QVariantMap* link, bool)
    {
        std::vector<std::optional<QVariant>> set;
        std::vector<std::vector<data::DeltaRow>> nested;
        switch (row.kind) {
            case UpdateKind::Insert:
                set = insertRow(rule, row, link);
                nested = applyNested(rule, row, row.newValues, true);
                break;
            case UpdateKind::Modify: {
                set = modifyRow(rule, row, link);
                if (row.nested.empty())
                    break;
                std::vector<WireValue> now(row.oldValues.begin(), row.oldValues.end());
                for (size_t i = 0; i < now.size(); ++i)
                    if (row.newValues[i].sent())
                        now[i] = row.newValues[i];
                nested = applyNested(rule, row, now, true);
                break;
            }
            case UpdateKind::Unmodified: {
                locateChangeable(rule, row, link);
                nested = applyNested(rule, row, row.oldValues, true);
                break;
            }
            case UpdateKind::Delete:
                deleteRow(rule, row, link);
                break;
        }
        if (set.empty() && nested.empty())
            return std::nullopt;
        data::DeltaRow applied;
        applied.id = row.id;
        // A row that only holds rows with values travels as an unmodified one, as in a delta.
        applied.kind = set.empty() ? UpdateKind::Unmodified : row.kind;
        applied.newValues = std::move(set);
        applied.nested = std::move(nested);
        return applied;
    }

    // The nested rows of a row whose values are `master`: each in its own savepoint when
    // independent, else inside the master's (any refusal propagates). Returns, per nested column,
    // the rows on which the server set values of its own; nothing when it set none.
    std::vector<std::vector<data::DeltaRow>> applyNested(const ProviderRule& rule, const WireDeltaRow& row,
                                                         std::span<const WireValue> master, bool independent)
    {
        std::vector<std::vector<data::DeltaRow>> serverSet;
        const auto into = [&](int column) -> std::vector<data::DeltaRow>& {
            if (serverSet.empty())
                serverSet.resize(
                    static_cast<size_t>(std::count_if(rule.fields.begin(), rule.fields.end(), IsNested)));
            return serverSet[static_cast<size_t>(column)];
        };
        int ordinal = 0;
        for (size_t i = 0; i < rule.fields.size(); ++i) {
            if (!IsNested(rule.fields[i]))
                continue;
            const int k = ordinal++;
            if (static_cast<size_t>(k) >= row.nested.size() || row.nested[static_cast<size_t>(k)].empty())
                continue;
            const NestedRule* nested = nullptr;
            for (const NestedRule& n : rule.nested)
                if (n.field.compare(rule.fields[i].name, Qt::CaseInsensitive) == 0)
                    nested = &n;
            if (!nested)
                throw RowRefused(QStringLiteral("明細 %1 不可異動").arg(rule.fields[i].name));
            QVariantMap link;
            for (int c = 0; c < nested->masterColumns.size(); ++c) {
                const int mi = FieldIndex(rule, nested->masterColumns[c]);
                link.insert(
                    Upper(nested->detailColumns[c]),
                    SqlValue(rule.fields[static_cast<size_t>(mi)].type, master[static_cast<size_t>(mi)]));
            }
            for (const WireDeltaRow& detail : row.nested[static_cast<size_t>(k)]) {
                if (independent) {
                    std::vector<data::DeltaRow> set;
                    applyInSavepoint(*nested->rule, detail, &link, set);
                    for (data::DeltaRow& r : set)
                        into(k).push_back(std::move(r));
                } else if (std::optional<data::DeltaRow> set = apply(*nested->rule, detail, &link, false)) {
                    into(k).push_back(std::move(*set));
                }
            }
        }
        return serverSet;
    }

    // What every row of a rule shares within the call, made on its first row: the user's
    // visibility and change filters (functions of the user alone) and the statement texts built
    // from them and from the rule's columns.
    struct RuleSql {
        SqlFragment visible;
        SqlFragment changeable;
        // The values of their marks, converted once, and those values' text and bytes.
        Params visibleMarks;
        Params changeableMarks;
        std::vector<QByteArray> markBytes;
        std::vector<QString> upper;          // each field's column name in upper case
        std::vector<bool> storedUpdate;      // each field: a column the client may send
        std::vector<bool> writable;          // each field: a column the client may write
        std::vector<size_t> keyFields;       // the fields that locate a row
        QStringList keyMatch;                // "M.KEY IS ?" of those fields, in that order
        QString locate;                      // the row id by key among the visible rows
        QString changeableCheck;             // the row among those the user may change; empty: every row
        QString changeableOfRow;             // " AND ..." of the same for the row an UPDATE is at
        QString oldMatch;                    // " AND COL IS ?" of each "in where" column
        std::vector<size_t> oldMatchFields;  // those columns' fields, in that order
        QString updateMatch;                 // the same of those that are not key fields
        std::vector<size_t> updateMatchFields;
        std::vector<AccessWatch::Access> changeableReads;  // what the may-change condition reads
    };

    // What tells a rule's UPDATEs apart: the locate statement and the columns set, the client's
    // by field and the others by name.
    struct UpdateKey {
        const ProviderRule* rule = nullptr;
        const QString* where = nullptr;
        std::vector<size_t> fields;
        QStringList columns;

        bool operator==(const UpdateKey& other) const
        {
            return rule == other.rule && where == other.where && fields == other.fields &&
                   columns == other.columns;
        }
        bool operator<(const UpdateKey& other) const
        {
            return std::tie(rule, where, fields, columns) <
                   std::tie(other.rule, other.where, other.fields, other.columns);
        }
    };

    // An UPDATE prepared once per call, and whether the row it changed needs the may-change look.
    struct UpdateStatement {
        std::unique_ptr<SqliteStatement> statement;
        bool recheck = true;
    };

    static QString locateSql(const ProviderRule& rule, QStringList parts, const SqlFragment& visible)
    {
        if (!visible.isEmpty())
            parts << u'(' + visible.sql + u')';
        return QStringLiteral("SELECT ") + rule.alias + QStringLiteral(".rowid") + From(rule) +
               QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }

    const RuleSql& sqlOf(const ProviderRule& rule)
    {
        if (&rule == m_lastRule)
            return *m_lastRuleSql;
        std::unique_ptr<RuleSql>& slot = m_ruleSql[&rule];
        if (slot) {
            m_lastRule = &rule;
            m_lastRuleSql = slot.get();
            return *slot;
        }
        auto made = std::make_unique<RuleSql>();
        made->visible = Visible(rule, m_user);
        if (rule.changeable)
            made->changeable = rule.changeable(m_user);
        for (const QVariant& v : made->visible.values)
            made->visibleMarks.converted(v, made->markBytes);
        for (const QVariant& v : made->changeable.values)
            made->changeableMarks.converted(v, made->markBytes);
        for (const FieldMeta& m : rule.fields) {
            made->upper.push_back(Upper(m.name));
            made->storedUpdate.push_back(IsStoredUpdate(rule, m));
            made->writable.push_back(rule.writable.contains(made->upper.back()));
        }
        made->keyFields = KeyFields(rule);
        for (const size_t i : made->keyFields)
            made->keyMatch << rule.alias + u'.' + made->upper[i] + QStringLiteral(" IS ?");
        made->locate = locateSql(rule, made->keyMatch, made->visible);
        if (!made->changeable.isEmpty()) {
            const auto ofRow = [&](const QString& rowId) {
                return QStringLiteral("SELECT 1") + From(rule) + QStringLiteral(" WHERE ") + rule.alias +
                       QStringLiteral(".rowid = ") + rowId + QStringLiteral(" AND (") + made->changeable.sql +
                       u')';
            };
            made->changeableCheck = ofRow(QStringLiteral("?"));
            // The UPDATE's look at the row it is at. Inside the select the table goes by its
            // alias, so its own name is the updated row; a condition that names nothing of the row
            // (it stands as a statement of its own) needs no select when the rule has no joins.
            if (rule.joins.isEmpty() && StandsAlone(m_sqlite, made->changeable.sql))
                made->changeableOfRow = QStringLiteral(" AND (") + made->changeable.sql + u')';
            else
                made->changeableOfRow =
                    QStringLiteral(" AND EXISTS (") + ofRow(rule.table + QStringLiteral(".rowid")) + u')';
            // Prepared here, under the watch, to learn what the condition reads (again when
            // another rule of the call has the same statement).
            const AccessWatch access(m_sqlite);
            std::unique_ptr<SqliteStatement>& slot = m_statements[made->changeableCheck];
            if (slot) {
                const SqliteStatement again(m_sqlite, made->changeableCheck);
            } else {
                slot = std::make_unique<SqliteStatement>(m_sqlite, made->changeableCheck);
            }
            made->changeableReads = access.reads;
        }
        for (size_t i = 0; i < rule.fields.size(); ++i) {
            const FieldMeta& m = rule.fields[i];
            if (IsNested(m) || IsDisplayOnly(rule, m) || !(m.flags & data::pfInWhere) ||
                data::IsBlobType(m.type))
                continue;
            made->oldMatch += QStringLiteral(" AND ") + m.name + QStringLiteral(" IS ?");
            made->oldMatchFields.push_back(i);
            if (std::find(made->keyFields.begin(), made->keyFields.end(), i) == made->keyFields.end()) {
                made->updateMatch += QStringLiteral(" AND ") + m.name + QStringLiteral(" IS ?");
                made->updateMatchFields.push_back(i);
            }
        }
        slot = std::move(made);
        return *slot;
    }

    // The UPDATE of a rule that sets these columns of the row its locate statement finds, while
    // the row still holds the old values (the key's were matched by the locate) and the user may
    // change it. The one of the row before is most often the one again.
    UpdateStatement& updateOf(const UpdateKey& key)
    {
        if (m_lastUpdate && m_lastUpdate->first == key)
            return m_lastUpdate->second;
        auto [it, made] = m_updates.try_emplace(key);
        m_lastUpdate = &*it;
        UpdateStatement& update = it->second;
        if (!made)
            return update;
        const ProviderRule& rule = *key.rule;
        const RuleSql& shared = sqlOf(rule);
        QStringList columns;
        for (const size_t i : key.fields)
            columns << shared.upper[i];
        columns << key.columns;
        const QString sql = QStringLiteral("UPDATE ") + rule.table + QStringLiteral(" SET ") +
                            columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE rowid = (") +
                            *key.where + u')' + shared.updateMatch + shared.changeableOfRow;
        const AccessWatch access(m_sqlite);
        update.statement = std::make_unique<SqliteStatement>(m_sqlite, sql);
        update.recheck = AccessWatch::Touches(access.writes, shared.changeableReads);
        return update;
    }

    // Statements prepared once per call and run again with new values; the statement's rows stay
    // readable until it runs again.
    SqliteStatement& run(const QString& sql, const Params& values = {})
    {
        std::unique_ptr<SqliteStatement>& slot = m_statements[sql];
        if (!slot)
            slot = std::make_unique<SqliteStatement>(m_sqlite, sql);
        slot->exec(values);
        return *slot;
    }
    SqliteStatement& run(const QString& sql, const QVariantList& values)
    {
        Params params;
        params.variants(values);
        return run(sql, params);
    }

    QSqlDatabase& m_db;
    const TKaUserInfo& m_user;
    int m_authorityIndex;
    bool m_savepoints;
    int m_savepointCount = 0;
    sqlite3* m_sqlite;
    std::unordered_map<QString, std::unique_ptr<SqliteStatement>> m_statements;
    std::unordered_map<const ProviderRule*, std::unique_ptr<RuleSql>> m_ruleSql;
    const ProviderRule* m_lastRule = nullptr;  // the rule of the last sqlOf that found one
    const RuleSql* m_lastRuleSql = nullptr;
    std::map<std::pair<const ProviderRule*, QStringList>, QString> m_linkedLocates;
    std::map<UpdateKey, UpdateStatement> m_updates;
    std::pair<const UpdateKey, UpdateStatement>* m_lastUpdate = nullptr;  // the last one used
    UpdateKey m_modifySets;  // the columns the modify at hand sets
    Params m_modifyValues;   // the marks' values of the modify at hand
};

void Validate(const ProviderRule& rule)
{
    const auto bad = [&](const QString& why) {
        throw std::invalid_argument(QStringLiteral("provider %1: %2").arg(rule.name, why).toStdString());
    };
    if (rule.name.isEmpty() || !IsIdentifier(rule.table) || !IsIdentifier(rule.alias) || rule.fields.empty())
        bad(QStringLiteral("name, table, alias and fields are needed"));
    for (const FieldMeta& m : rule.fields)
        if (!IsIdentifier(m.name))
            bad(QStringLiteral("field name %1").arg(m.name));
    for (const QString& w : rule.writable) {
        const int i = FieldIndex(rule, w);
        if (i < 0 || !IsStoredUpdate(rule, rule.fields[static_cast<size_t>(i)]))
            bad(QStringLiteral("%1 cannot be writable").arg(w));
    }
    for (auto it = rule.expressions.cbegin(); it != rule.expressions.cend(); ++it)
        if (FieldIndex(rule, it.key()) < 0 || it.key() != it.key().toUpper())
            bad(QStringLiteral("expression for unknown field %1").arg(it.key()));
    for (auto it = rule.params.cbegin(); it != rule.params.cend(); ++it) {
        if (it.key() != it.key().toUpper())
            bad(QStringLiteral("parameter names are upper case"));
        if (it.value().count(u'?') > 1)
            bad(QStringLiteral("parameter %1 takes one value").arg(it.key()));
    }
    for (const NestedRule& n : rule.nested) {
        const int i = FieldIndex(rule, n.field);
        if (i < 0 || !IsNested(rule.fields[static_cast<size_t>(i)]) || !n.rule ||
            n.masterColumns.size() != n.detailColumns.size() || n.masterColumns.isEmpty())
            bad(QStringLiteral("nested %1").arg(n.field));
        for (const QString& c : n.masterColumns)
            if (FieldIndex(rule, c) < 0)
                bad(QStringLiteral("link column %1").arg(c));
        if (!SameMetas(n.rule->fields, rule.fields[static_cast<size_t>(i)].fields))
            bad(QStringLiteral("nested %1 fields differ from the class").arg(n.field));
        Validate(*n.rule);
    }
}

}  // namespace

// Values ------------------------------------------------------------------------------------------------

QString StoredDateTimeText(const QDateTime& value)
{
    // The wall-clock fields of the value, whatever its time zone.
    const QDate d = value.date();
    const QTime t = value.time();
    if (d.isValid() && t.isValid() && d.year() >= 0 && d.year() <= 9999) {
        // Written digit by digit: applies and lists turn many values into this text.
        char16_t text[19] = {u'0', u'0', u'0', u'0', u'/', u'0', u'0', u'/', u'0', u'0',
                             u' ', u'0', u'0', u':', u'0', u'0', u':', u'0', u'0'};
        const auto put = [&text](int end, int value) {
            for (int i = end; value > 0; --i, value /= 10)
                text[i] = static_cast<char16_t>(u'0' + value % 10);
        };
        put(3, d.year());
        put(6, d.month());
        put(9, d.day());
        put(12, t.hour());
        put(15, t.minute());
        put(18, t.second());
        return QString(reinterpret_cast<const QChar*>(text), 19);
    }
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QSet<QString> Columns(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* n : names)
        set.insert(QString::fromLatin1(n).toUpper());
    return set;
}

QString StoredNow()
{
    return StoredDateTimeText(QDateTime::currentDateTime());
}

QSqlQuery ExecSql(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

QVariant ToSqlValue(FieldType type, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo:
            return value.toString();
        case FieldType::Integer:
            return value.toInt();
        case FieldType::Float:
            return value.toDouble();
        case FieldType::Bcd: {
            if (value.typeId() == qMetaTypeId<data::Bcd>()) {
                const data::Bcd b = value.value<data::Bcd>();
                if (b.scale() == 0)
                    return b.unscaled();
                return b.toDouble();
            }
            return value.toDouble();
        }
        case FieldType::TimeStamp:
        case FieldType::DateTime:
            if (value.typeId() == QMetaType::QString)
                return value.toString();
            return StoredDateTimeText(value.toDateTime());
        case FieldType::Boolean:
            return value.toBool() ? 1 : 0;
        case FieldType::Blob:
        case FieldType::Graphic:
            return value.toByteArray();
        case FieldType::DataSet:
            break;
    }
    return QVariant();
}

QVariant FromSqlValue(const FieldMeta& meta, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (meta.type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo:
            return value.toString();
        case FieldType::Integer:
            if (OutsideIntegerRange(value))
                throw StoredValueError(IntegerOutOfRangeMessage(meta.name, value));
            return value.toInt();
        case FieldType::Float:
            return value.toDouble();
        case FieldType::Bcd: {
            std::optional<data::Bcd> b;
            if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
                b = data::Bcd(value.toLongLong(), 0).rescaled(meta.size);
            else if (value.typeId() == QMetaType::Double)
                b = data::Bcd::fromDouble(value.toDouble(), meta.size);
            else if (const auto parsed = data::Bcd::fromString(value.toString().trimmed()))
                b = parsed->rescaled(meta.size);
            return b ? QVariant::fromValue(*b) : QVariant();
        }
        case FieldType::TimeStamp:
        case FieldType::DateTime: {
            const QDateTime dt = ParseStoredDateTime(value.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        case FieldType::Boolean: {
            const QString s = value.toString();
            return s == QLatin1String("1") || s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
                   s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        case FieldType::Blob:
        case FieldType::Graphic:
            return value.toByteArray();
        case FieldType::DataSet:
            break;
    }
    return QVariant();
}

// The engine --------------------------------------------------------------------------------------------

void ProviderEngine::add(ProviderRule rule)
{
    // Nested rules take their fields from the class's nested metas when not given.
    for (NestedRule& n : rule.nested) {
        const int i = FieldIndex(rule, n.field);
        if (n.rule && n.rule->fields.empty() && i >= 0)
            n.rule->fields = rule.fields[static_cast<size_t>(i)].fields;
    }
    Validate(rule);
    if (find(rule.name))
        throw std::invalid_argument(QStringLiteral("provider %1 added twice").arg(rule.name).toStdString());
    m_rules.push_back(std::make_shared<ProviderRule>(std::move(rule)));
}

const ProviderRule* ProviderEngine::find(const QString& provider) const
{
    for (const auto& r : m_rules)
        if (r->name.compare(provider, Qt::CaseInsensitive) == 0)
            return r.get();
    return nullptr;
}

QStringList ProviderEngine::names() const
{
    QStringList names;
    for (const auto& r : m_rules)
        names << r->name;
    return names;
}

QByteArray ProviderEngine::GetRecords(QSqlDatabase& db, const TKaUserInfo& user,
                                      const rpc::GetRecordsCall& call) const
{
    const ProviderRule* rule = find(call.provider);
    if (!rule)
        Refuse(QStringLiteral("資料模組 %1 沒有提供者 %2").arg(m_module, call.provider));

    QList<SqlFragment> parts;
    parts << Visible(*rule, user);
    QSet<QString> given;
    for (const rpc::Field& p : call.params) {
        const QString name = Upper(p.name);
        const auto it = rule->params.constFind(name);
        if (it == rule->params.constEnd())
            Refuse(QStringLiteral("提供者 %1 沒有參數 %2").arg(rule->name, p.name));
        const QString& sql = it.value();
        parts << SqlFragment{sql.contains(u'?') ? sql : sql + QStringLiteral(" = ?"), {ParamValue(p.value)}};
        given.insert(name);
    }
    // A provider that selects by its parameters answers nothing without them.
    for (auto it = rule->params.cbegin(); it != rule->params.cend(); ++it)
        if (!given.contains(it.key()))
            parts << SqlFragment{QStringLiteral("1 = 0"), {}};
    if (!call.conditions.isEmpty()) {
        if (!rule->acceptsConditions)
            Refuse(QStringLiteral("提供者 %1 不接受查詢條件").arg(rule->name));
        QHash<QString, QString> columns;
        for (const FieldMeta& m : rule->fields)
            if (!IsNested(m))
                columns.insert(Upper(m.name), Expression(*rule, m));
        const ConditionParser parser(columns, rule->alias);
        for (const QString& condition : call.conditions) {
            try {
                parts << parser.parse(condition);
            } catch (const ConditionError& e) {
                Refuse(e.message());
            }
        }
    }
    data::PacketStreamWriter packet(rule->fields);
    try {
        StreamRows(db, *rule, SqlFragment::allOf(parts), packet);
    } catch (const StatementFailed& e) {
        Refuse(QStringLiteral("提供者 %1 讀取資料失敗: %2").arg(rule->name, e.text()));
    } catch (const StoredValueError& e) {
        Refuse(QStringLiteral("提供者 %1 讀取資料失敗: %2").arg(rule->name, e.message()));
    }
    return packet.finish();
}

qint32 ProviderEngine::ApplyUpdates(QSqlDatabase& db, const TKaUserInfo& user,
                                    const rpc::ApplyUpdatesCall& call, QByteArray& errors,
                                    int authorityIndex) const
{
    errors.clear();
    const ProviderRule* rule = find(call.provider);
    if (!rule)
        Refuse(QStringLiteral("資料模組 %1 沒有提供者 %2").arg(m_module, call.provider));
    if (!rule->changeable)
        Refuse(QStringLiteral("提供者 %1 的資料不可異動").arg(rule->name));
    data::WireDelta delta;
    try {
        delta = data::WireDelta::decode(call.delta);
    } catch (const data::DataSetError& e) {
        Refuse(e.message());
    }
    if (!SameMetas(delta.fields, rule->fields) || !RowsFit(delta.rows, rule->fields))
        Refuse(QStringLiteral("異動資料的欄位與提供者 %1 的欄位不符").arg(rule->name));

    try {
        ApplyTransaction transaction(db);
        Applier applier(db, user, authorityIndex, call.maxErrors != 0);
        data::DeltaPacket& serverSet = applier.errors.serverValues;
        for (const WireDeltaRow& row : delta.rows) {
            applier.applyInSavepoint(*rule, row, nullptr, serverSet.rows);
            if (call.maxErrors >= 0 && applier.refused > call.maxErrors)
                break;
        }
        if (call.maxErrors >= 0 && applier.refused > call.maxErrors) {
            transaction.rollback();
            serverSet.rows.clear();  // nothing was applied
        } else {
            transaction.commit();
        }
        if (!serverSet.rows.empty())
            serverSet.fields = rule->fields;
        if (!applier.errors.errors.empty() || !serverSet.rows.empty())
            errors = applier.errors.encode();
        return applier.refused;
    } catch (const StatementFailed& e) {
        Refuse(QStringLiteral("提供者 %1 無法寫入資料: %2").arg(rule->name, e.text()));
    } catch (const StoredValueError& e) {
        Refuse(QStringLiteral("提供者 %1 無法寫入資料: %2").arg(rule->name, e.message()));
    }
}

}  // namespace casedesk::localserver

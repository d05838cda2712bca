#pragma once
// The provider engine: one server data module's providers, each declared once from the client's
// dataset class (its fields, in order, with their types, sizes and flags) plus the server's own
// rule: table and joins for display-only fields, named parameters, whether condition texts are
// accepted, which rows the session user may see and change, which columns the client may write
// and the values the server sets itself.
//
// GetRecords: the visible rows that match the named parameters and every condition text (parsed,
// never pasted), with nested details per master row. ApplyUpdates: one SQLite transaction per
// call; each row located by key plus the old values of its "in where" fields; a mismatch is
// refused with the server's current values; display-only and [] fields are never written; a
// column the client may not write refuses the row, as does a value outside an integer field's
// range (the client's or one the server sets). When more rows are refused than maxErrors
// allows (0: any; -1: no limit) nothing is applied. The answer names, besides the refused rows,
// each row applied on which the server wrote values other than the client's (its own values and
// the client's values a rule replaced), with those values, so that the client shows them at once.

#include "localserver/providers/conditionparser.h"
#include "platform/data/packet.h"
#include "platform/rpc/datamodule.h"
#include "services/kauserinfo.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace casedesk::localserver {

// The class of the exception a provider answers a refused request with.
inline constexpr const char* kProviderErrorClass = "EProviderError";

// The platform's text for a row that is gone or was changed meanwhile.
QString RecordChangedMessage();

// Raised by a rule to refuse one row of an apply with its message.
class RowRefused : public std::runtime_error {
public:
    explicit RowRefused(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One row being written: the column values (upper-case names; SQL-ready values) the client sent
// for writable columns, and the values the server sets itself.
struct RowWrite {
    data::UpdateKind kind = data::UpdateKind::Modify;
    QVariantMap values;  // written from the client
    // Written by the server (may name [] columns such as UDATE); those of the provider's fields
    // go back to the client with the apply's answer.
    QVariantMap serverValues;
    // Modify: the row as stored before the write (column -> SQL value; blobs aside), never the
    // old values the client sent.
    QVariantMap old;
    int authorityIndex = 0;  // the authority the user logged in at (its module path's place)
};

struct ProviderRule;

struct NestedRule {
    QString field;                       // the nested dataset field ("qCAMFloor")
    std::shared_ptr<ProviderRule> rule;  // the detail's rule (its fields: the nested metas)
    QStringList masterColumns;           // link: master columns ...
    QStringList detailColumns;           // ... equal to these detail columns
};

struct ProviderRule {
    QString name;                // "pEMan"
    data::FieldMetaList fields;  // from the dataset class, in order
    QString table;               // "KaUSER"
    QString alias = QStringLiteral("M");
    QString joins;  // after "FROM <table> M": "LEFT JOIN KaCOMP C ON C.KaCOMPID = M.KaCOMPID"
    QHash<QString, QString> expressions;  // display-only fields: upper name -> SQL expression
    // Accepted named parameters: upper name -> an SQL expression the value must equal, or a
    // condition with one "?" for the value ("M.LASTPOST >= ?").
    QHash<QString, QString> params;
    bool acceptsConditions = false;
    QString orderBy;  // SQL over the select's expressions; default: the key columns

    // Rows the user may read; an empty fragment: every row.
    std::function<SqlFragment(const TKaUserInfo&)> visible;
    // Rows the user may change (also checked after the change); unset: the provider is read-only.
    std::function<SqlFragment(const TKaUserInfo&)> changeable;
    bool canInsert = true;
    bool canDelete = true;
    QSet<QString> writable;  // upper names of the columns the client may write
    // Server-set values and row checks before writing; throw RowRefused to refuse the row.
    std::function<void(QSqlDatabase&, const TKaUserInfo&, RowWrite&)> prepare;
    // Runs before a row is deleted (within the row's savepoint), e.g. to remove dependent rows;
    // storedRow: the row as stored, as RowWrite::old.
    std::function<void(QSqlDatabase&, const QVariantMap& storedRow)> beforeDelete;

    std::vector<NestedRule> nested;
};

// Upper-case column names, as ProviderRule::writable holds them.
QSet<QString> Columns(std::initializer_list<const char*> names);

// A rule for one provider of a module's dataset class list (entries with `provider` and `make`,
// as pubrm::PubRMProviderClasses gives them): its name, table and the class's fields.
// std::invalid_argument when the list has no class for the provider.
template <class Classes>
ProviderRule RuleFromClasses(const Classes& classes, const char* provider, const char* table)
{
    ProviderRule rule;
    rule.name = QLatin1String(provider);
    rule.table = QLatin1String(table);
    for (const auto& c : classes)
        if (c.provider == rule.name)
            rule.fields = c.make()->ClientDataSet()->FieldMetas();
    if (rule.fields.empty())
        throw std::invalid_argument(("no dataset class for " + rule.name).toStdString());
    return rule;
}

class ProviderEngine {
public:
    explicit ProviderEngine(QString moduleName) : m_module(std::move(moduleName)) {}

    const QString& moduleName() const { return m_module; }
    // Adds a provider; std::invalid_argument for a rule that does not hold together.
    void add(ProviderRule rule);
    const ProviderRule* find(const QString& provider) const;
    QStringList names() const;

    // Both raise rpc::RemoteException (class kProviderErrorClass) for a request they refuse as a
    // whole: unknown provider or parameter, a refused condition, a delta of other fields, a stored
    // value its field cannot hold (StoredValueError).
    QByteArray GetRecords(QSqlDatabase& db, const TKaUserInfo& user, const rpc::GetRecordsCall& call) const;
    // authorityIndex: the authority of the user's session, for the rules that differ by authority.
    qint32 ApplyUpdates(QSqlDatabase& db, const TKaUserInfo& user, const rpc::ApplyUpdatesCall& call,
                        QByteArray& errors, int authorityIndex = 0) const;

private:
    QString m_module;
    std::vector<std::shared_ptr<ProviderRule>> m_rules;
};

// A stored value its field cannot hold (an integer wider than an integer field's 32 bits): read
// as an error, never cut to fit. The engine refuses the request with its message.
class StoredValueError : public std::runtime_error {
public:
    explicit StoredValueError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Values between packets and SQLite: time stamps as "yyyy/mm/dd hh:nn:ss" text, BCD as integer or
// real, Booleans as 0/1, blobs as bytes. FromSqlValue raises StoredValueError for a value of an
// integer field outside its range.
QVariant ToSqlValue(data::FieldType type, const QVariant& value);
QVariant FromSqlValue(const data::FieldMeta& meta, const QVariant& value);
// "yyyy/MM/dd HH:mm:ss" of a wall-clock time.
QString StoredDateTimeText(const QDateTime& value);
// The local time now, as stored.
QString StoredNow();

// Runs one statement with its values bound in order; std::runtime_error with the driver's text.
// The query is positioned before its first row.
QSqlQuery ExecSql(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

}  // namespace casedesk::localserver

#pragma once
// The condition texts a list provider receives (unnamed string parameters such as
// "M.CBMNAME LIKE '%大樓%'") parsed by a small grammar into parameterised SQL. Nothing of the
// text is pasted into SQL: columns come from the provider's allow-list, values are bound.
//
//   condition := or
//   or        := and { OR and }
//   and       := unary { AND unary }
//   unary     := NOT unary | '(' or ')' | predicate
//   predicate := operand ( '=' | '<>' | '<' | '<=' | '>' | '>=' ) operand
//              | column [NOT] LIKE string
//              | column [NOT] IN '(' literal { ',' literal } ')'
//              | column IS [NOT] NULL
//   operand   := column | literal
//   column    := [ 'M' '.' ] name            (a name of the allow-list, any case)
//   literal   := 'text' ('' for a quote) | integer | decimal (optionally negative)
//
// LIKE patterns keep "%" and "_" as wildcards; the bracket escapes "[_]", "[%]", "[[]" and "[]]"
// stand for the literal character and become an ESCAPE clause. Quoted dates compare as text
// against the stored "yyyy/mm/dd hh:nn:ss". Anything else (";", comments, sub-selects, function
// calls, unknown columns or aliases, other operators) is refused with ConditionError.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <stdexcept>

namespace casedesk::localserver {

class ConditionError : public std::runtime_error {
public:
    explicit ConditionError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A piece of WHERE text with "?" placeholders and the values bound to them, in order.
struct SqlFragment {
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }
    // "(a) AND (b)"; an empty side drops out.
    static SqlFragment allOf(const QList<SqlFragment>& parts);
};

class ConditionParser {
public:
    // columns: the names a condition may use (upper case) and the SQL expression each stands
    // for ("KACOMPNAME" -> "C.CNAME"). alias: the one table alias a column may carry.
    explicit ConditionParser(QHash<QString, QString> columns, QString alias = QStringLiteral("M"));

    // Parses one condition text; raises ConditionError naming what was refused.
    SqlFragment parse(const QString& text) const;

    static constexpr int kMaxLength = 8000;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxListItems = 1000;

private:
    QHash<QString, QString> m_columns;
    QString m_alias;
};

// The LIKE pattern of a condition with its bracket escapes turned into "\" escapes for
// "LIKE ? ESCAPE '\'"; raises ConditionError for any other bracket use.
QString TranslateLikePattern(const QString& pattern);

}  // namespace casedesk::localserver

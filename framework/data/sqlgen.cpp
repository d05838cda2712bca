/*
 * Assembles search conditions and whole SELECT statements as text. The Where methods and
 * AddParamWhere hand their condition texts to addCondition, which joins them onto the main text,
 * or onto a separate buffer while an OR group is open. SQLEndOR folds that buffer into the main
 * text, so it has to run before GenWhere or GenSQL, which read only the main text.
 */
#include "framework/data/sqlgen.h"

#include "framework/core/dates.h"
#include "framework/core/textformat.h"
#include "platform/text/commatext.h"

namespace casedesk {

bool SkipLikeEscape = false;

QString EscapeLikeText(const QString& value)
{
    if (SkipLikeEscape)
        return value;
    QString out;
    // Each bracketed character adds two to the length, so the spare six covers three of them;
    // beyond that the string simply grows.
    out.reserve(value.size() + 6);
    // Whole characters of the text: a Chinese character whose second CP950 byte happens to be
    // "_" or "]" is one QChar here and is never touched.
    for (const QChar ch : value) {
        // A bracketed underscore stands for itself in the pattern: "a_b" becomes "a[_]b" and no
        // longer matches "axb".
        if (ch == u'[' || ch == u']' || ch == u'_') {
            out += u'[';
            out += ch;
            out += u']';
        } else {
            out += ch;
        }
    }
    return out;
}

QString QuotedStr(const QString& text)
{
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

void TBaseSQLGen::addCondition(const QString& text)
{
    // Empty text is dropped before a joiner is written, so no AND or OR is left without a
    // right-hand side.
    if (text.isEmpty())
        return;
    QString& target = FInOR ? FORWhere : FWhere;
    if (!target.isEmpty())
        target += FInOR ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    target += text;
}

void TBaseSQLGen::Where(const QString& cPar)
{
    addCondition(cPar);
}

void TBaseSQLGen::WhereIn(const QString& cFld, const QString& cPar)
{
    if (!cPar.isEmpty())
        addCondition(u' ' + cFld + QStringLiteral(" IN (") + QuotedCommaList(cPar) + u')');
}

void TBaseSQLGen::WhereNotIn(const QString& cFld, const QString& cPar)
{
    if (!cPar.isEmpty())
        addCondition(u' ' + cFld + QStringLiteral(" NOT IN (") + QuotedCommaList(cPar) + u')');
}

QString TBaseSQLGen::likeTerm(const QString& cFld, bool negated, const QString& pattern)
{
    return cFld + (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
           QuotedStr(EscapeLikeText(pattern));
}

void TBaseSQLGen::WhereLike(const QString& cFld, const QString& cPar)
{
    if (!cPar.isEmpty())
        addCondition(u' ' + likeTerm(cFld, false, cPar));
}

void TBaseSQLGen::WhereNotLike(const QString& cFld, const QString& cPar)
{
    if (!cPar.isEmpty())
        addCondition(u' ' + likeTerm(cFld, true, cPar));
}

void TBaseSQLGen::WhereLikeAnyOf(const QString& cFld, const QString& cPar)
{
    QStringList terms;
    for (const QString& item : text::splitCommaText(cPar))
        terms.append(likeTerm(cFld, false, u'%' + item + u'%'));
    if (!terms.isEmpty())
        addCondition(u'(' + terms.join(QStringLiteral(" OR ")) + u')');
}

void TBaseSQLGen::WhereBool(const QString& cFld, const QString& cPar)
{
    if (cPar == QLatin1String("True"))
        addCondition(cFld + QStringLiteral(" = ") + QuotedStr(QStringLiteral("Y")));
}

void TBaseSQLGen::WhereBetweenDate(const QString& cFld, const QDate& dDat1, const QDate& dDat2)
{
    if (!IsNoDate(dDat1))
        addCondition(cFld + QStringLiteral(" >= ") + QuotedDateText(dDat1));
    // The half-open bound keeps times during the last day: for 2024/03/31 the condition is "<
    // '2024/04/01'", which still admits 23:59 on the 31st.
    if (!IsNoDate(dDat2))
        addCondition(cFld + QStringLiteral(" < ") + QuotedDateText(dDat2.addDays(1)));
}

void TBaseSQLGen::SQLBeginOR()
{
    FInOR = true;
}

void TBaseSQLGen::SQLEndOR()
{
    // With "a" collected before and "b OR c" in the group, the result is "a AND (b OR c)". The
    // parentheses are needed because AND binds tighter than OR. A group that collected nothing
    // adds nothing.
    if (!FORWhere.isEmpty()) {
        if (!FWhere.isEmpty())
            FWhere += QStringLiteral(" AND ");
        FWhere += u'(' + FORWhere + u')';
    }
    FORWhere.clear();
    FInOR = false;
}

void TBaseSQLGen::AddParamWhere(const data::ParamList& aParams, bool AllowEmpty)
{
    // "1 = 0" holds for no row, so a query given no conditions comes back empty instead of reading
    // everything.
    if (aParams.isEmpty() && !AllowEmpty)
        addCondition(QStringLiteral("1 = 0"));
    for (int i = 0; i < aParams.Count(); ++i)
        addCondition(aParams[i].AsString());
}

void TBaseSQLGen::SetParamCondition(data::ParamList& aParams, const QString& cCond)
{
    // Conditions set earlier are discarded even when cCond is empty. The parameter needs no name
    // because AddParamWhere reads the list by position.
    aParams.Clear();
    if (!cCond.isEmpty())
        aParams.CreateParam(data::ParamType::String, QString(), cCond);
}

QString TBaseSQLGen::FieldWithAlias(const QString& cAlias, const QString& cField)
{
    return cAlias + u'.' + cField;
}

QString TBaseSQLGen::TableWithAlias(const QString& cTable, const QString& cAlias)
{
    return cTable + u' ' + cAlias;
}

void TBaseSQLGen::Join(const QString& cSQL)
{
    // Joins are compared as exact text, so the same join spelled differently is added a second
    // time.
    if (!Joins.contains(cSQL))
        Joins.append(cSQL);
}

void TBaseSQLGen::OuterJoin(const QString& cSQL)
{
    Join(QStringLiteral("LEFT OUTER ") + cSQL);
}

QString TBaseSQLGen::GenSQL() const
{
    const QChar lf(10);
    QString sql = FSelect;
    for (const QString& join : Joins)
        sql += lf + join;
    if (!FWhere.isEmpty())
        sql += lf + QStringLiteral("WHERE") + lf + FWhere;
    if (!FGroupBy.isEmpty())
        sql += lf + QStringLiteral("GROUP BY ") + FGroupBy;
    if (!FHaving.isEmpty())
        sql += lf + QStringLiteral("HAVING ") + FHaving;
    if (!FOrderBy.isEmpty())
        sql += lf + QStringLiteral("ORDER BY ") + FOrderBy;
    return sql;
}

}  // namespace casedesk

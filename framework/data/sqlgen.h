#pragma once
// The SQL condition builder of the search windows: conditions joined with AND, optional OR
// groups, and for a whole statement the select list, joins, grouping, having and ordering.
//
// Every value a caller hands in enters the text only as a literal: strings in single quotes with
// each inner single quote doubled, dates as a quoted "yyyy/mm/dd". The server never trusts this
// quoting; it parses every condition text it receives (see localserver/providers).

#include "platform/data/params.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace casedesk {

// Process-wide: true leaves LIKE values unescaped. The shell sets it after every login from the
// chosen authority; false at start.
extern bool SkipLikeEscape;

// The value with each "[", "]" and "_" bracketed ("_" becomes "[_]") unless SkipLikeEscape is on.
// "%" is left alone: callers put their own wildcards in.
QString EscapeLikeText(const QString& value);

// The text in single quotes with each inner single quote doubled.
QString QuotedStr(const QString& text);

class TBaseSQLGen {
public:
    TBaseSQLGen() = default;

    const QString& Select() const { return FSelect; }
    void setSelect(const QString& select) { FSelect = select; }
    const QString& GroupBy() const { return FGroupBy; }
    void setGroupBy(const QString& groupBy) { FGroupBy = groupBy; }
    const QString& OrderBy() const { return FOrderBy; }
    void setOrderBy(const QString& orderBy) { FOrderBy = orderBy; }
    const QString& Having() const { return FHaving; }
    void setHaving(const QString& having) { FHaving = having; }

    // A condition the caller wrote; the caller quotes any value in it.
    void Where(const QString& cPar);
    // " cFld IN ('a','b')" from the comma text cPar; nothing when cPar is empty.
    void WhereIn(const QString& cFld, const QString& cPar);
    void WhereNotIn(const QString& cFld, const QString& cPar);
    // " cFld LIKE '<escaped cPar>'"; nothing when cPar is empty.
    void WhereLike(const QString& cFld, const QString& cPar);
    void WhereNotLike(const QString& cFld, const QString& cPar);
    // "(cFld LIKE '%a%' OR cFld LIKE '%b%')", one escaped term per item of the comma text cPar
    // (an empty item gives '%%'); nothing when cPar holds no item.
    void WhereLikeAnyOf(const QString& cFld, const QString& cPar);
    // "cFld = 'Y'" when cPar is exactly "True"; nothing otherwise.
    void WhereBool(const QString& cFld, const QString& cPar);
    // cFld >= the first day and cFld < the day after the last; a missing date leaves its bound out.
    void WhereBetweenDate(const QString& cFld, const QDate& dDat1, const QDate& dDat2);

    // Conditions between the two calls are alternatives of each other.
    void SQLBeginOR();
    void SQLEndOR();

    // Every parameter's text as one condition; an empty list without AllowEmpty gives "1 = 0".
    void AddParamWhere(const data::ParamList& aParams, bool AllowEmpty);
    // Clears the list and adds cCond as one unnamed string parameter when it is not empty.
    static void SetParamCondition(data::ParamList& aParams, const QString& cCond);

    static QString FieldWithAlias(const QString& cAlias, const QString& cField);
    static QString TableWithAlias(const QString& cTable, const QString& cAlias);

    // Joins in the order of their first addition; a repeated join is not added again.
    void Join(const QString& cSQL);
    void OuterJoin(const QString& cSQL);
    QStringList Joins;

    // The accumulated condition without the keyword WHERE.
    QString GenWhere() const { return FWhere; }
    // Select, joins, WHERE, GROUP BY, HAVING, ORDER BY, one per line (line feed).
    QString GenSQL() const;

private:
    void addCondition(const QString& text);
    // "cFld LIKE '<escaped pattern>'" (or NOT LIKE).
    static QString likeTerm(const QString& cFld, bool negated, const QString& pattern);

    QString FSelect;
    QString FGroupBy;
    QString FWhere;
    QString FORWhere;
    QString FOrderBy;
    QString FHaving;
    bool FInOR = false;
};

}  // namespace casedesk

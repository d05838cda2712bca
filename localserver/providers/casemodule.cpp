#include "localserver/providers/casemodule.h"

#include "cases/cam_cbm/caserules.h"
#include "localserver/providers/providerengine.h"
#include "localserver/providers/userscopes.h"

namespace casedesk::localserver {

using cases::CaseStatus;
using cases::StatusText;

const CaseModuleNames& PlanReviewNames()
{
    static const CaseModuleNames names{QStringLiteral("CAM"), QStringLiteral("CAMFILESGUID")};
    return names;
}

SqlFragment CaseVisible(const QString& alias, const TKaUserInfo& user)
{
    if (IsProfessional(user))
        return {alias + QStringLiteral(".KaUSERID = ?"), {user.UserID()}};
    if (IsAssistant(user))
        return {alias + QStringLiteral(".KaSUBUSERID = ?"), {user.UserID()}};
    return {alias + QStringLiteral(".KaCOMPID = ?"), {CompanyOf(user)}};
}

SqlFragment CaseLive(const QString& alias)
{
    return {QStringLiteral("COALESCE(%1.ISHISTORY, 0) <> 1").arg(alias), {}};
}

SqlFragment CaseEditable(const QString& alias)
{
    return And(CaseLive(alias), {alias + QStringLiteral(".STATUS NOT IN (?, ?, ?, ?)"),
                                 {StatusText(CaseStatus::AwaitingSignature), StatusText(CaseStatus::Signed),
                                  StatusText(CaseStatus::AwaitingClose), StatusText(CaseStatus::Closed)}});
}

SqlFragment CaseReachable(const CaseModuleNames& names, const QString& keyExpression, const TKaUserInfo& user,
                          bool editable)
{
    const SqlFragment condition =
        SqlFragment::allOf({CaseVisible(QStringLiteral("RC"), user),
                            editable ? CaseEditable(QStringLiteral("RC")) : CaseLive(QStringLiteral("RC"))});
    return {QStringLiteral("EXISTS (SELECT 1 FROM %1 RC WHERE RC.%2 = %3 AND %4)")
                .arg(names.table(), names.key(), keyExpression, condition.sql),
            condition.values};
}

namespace {

std::optional<StoredCase> ReadCaseWhere(QSqlDatabase& db, const CaseModuleNames& names, const QString& join,
                                        const QString& where, const QString& value)
{
    QSqlQuery q =
        ExecSql(db,
                QStringLiteral("SELECT C.%1, C.STATUS, C.ISHISTORY, C.USERID, C.%2, C.KaUSERID FROM %3 C")
                        .arg(names.key(), names.number(), names.table()) +
                    join + QStringLiteral(" WHERE ") + where,
                {value});
    if (!q.next())
        return std::nullopt;
    return StoredCase{
        q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3), q.value(4), q.value(5)};
}

}  // namespace

std::optional<StoredCase> ReadCase(QSqlDatabase& db, const CaseModuleNames& names, const QString& key)
{
    return ReadCaseWhere(db, names, QString(), QStringLiteral("C.%1 = ?").arg(names.key()), key);
}

std::optional<StoredCase> ReadCaseOfAttachment(QSqlDatabase& db, const CaseModuleNames& names,
                                               const QString& attachmentKey)
{
    return ReadCaseWhere(db, names,
                         QStringLiteral(" JOIN %1 A ON A.%2 = C.%2").arg(names.attachments(), names.key()),
                         QStringLiteral("A.%1 = ?").arg(names.attachmentKey()), attachmentKey);
}

QStringList HistoryKinds(QSqlDatabase& db, const CaseModuleNames& names, const QString& key)
{
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("SELECT HKIND FROM %1 WHERE %2 = ? ORDER BY HDATE DESC")
                              .arg(names.history(), names.key()),
                          {key});
    QStringList kinds;
    while (q.next())
        kinds << q.value(0).toString();
    return kinds;
}

}  // namespace casedesk::localserver

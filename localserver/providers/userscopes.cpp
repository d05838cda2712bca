#include "localserver/providers/userscopes.h"

namespace casedesk::localserver {

bool IsProfessional(const TKaUserInfo& u)
{
    return u.UserKind() == TKaUserKind_KaUSER;
}
bool IsAssistant(const TKaUserInfo& u)
{
    return u.UserKind() == TKaUserKind_KaSUBUSER;
}
QString CompanyOf(const TKaUserInfo& u)
{
    return u.CompID().isEmpty() ? u.UserID() : u.CompID();
}

SqlFragment Nothing()
{
    return {QStringLiteral("1 = 0"), {}};
}

// Professionals the user may see, as a condition on the column holding a professional's ID.
SqlFragment ProfessionalScope(const QString& column, const TKaUserInfo& u)
{
    if (IsProfessional(u))
        return {column + QStringLiteral(" = ? OR ") + column +
                    QStringLiteral(
                        " IN (SELECT P.KaUSERID FROM KaUSER P JOIN KaUSER ME ON ME.KaCOMPID = P.KaCOMPID"
                        " WHERE ME.KaUSERID = ? AND P.ACTIVE = 'Y')"),
                {u.UserID(), u.UserID()}};
    if (IsAssistant(u))
        return {column +
                    QStringLiteral(" IN (SELECT P.KaUSERID FROM KaUSER P JOIN KaUSERLINK L"
                                   " ON L.KaUSERID = P.KaUSERID WHERE L.KaSUBUSERID = ? AND P.ACTIVE = 'Y')"),
                {u.UserID()}};
    return {column + QStringLiteral(
                         " IN (SELECT P.KaUSERID FROM KaUSER P WHERE P.KaCOMPID = ? AND P.ACTIVE = 'Y')"),
            {CompanyOf(u)}};
}

// Companies the user may see.
SqlFragment CompanyScope(const QString& column, const TKaUserInfo& u)
{
    if (IsProfessional(u))
        return {column + QStringLiteral(" IN (SELECT KaCOMPID FROM KaUSER WHERE KaUSERID = ?)"),
                {u.UserID()}};
    if (IsAssistant(u))
        return {column +
                    QStringLiteral(" IN (SELECT P.KaCOMPID FROM KaUSER P JOIN KaUSERLINK L"
                                   " ON L.KaUSERID = P.KaUSERID WHERE L.KaSUBUSERID = ? AND P.ACTIVE = 'Y')"),
                {u.UserID()}};
    return {column + QStringLiteral(" = ?"), {CompanyOf(u)}};
}

// Links between a professional and an assistant the user may see.
SqlFragment LinkScope(const QString& professionalColumn, const QString& assistantColumn, const TKaUserInfo& u)
{
    if (IsProfessional(u))
        return Own(professionalColumn, u);
    if (IsAssistant(u))
        return And(Own(assistantColumn, u), ProfessionalScope(professionalColumn, u));
    return ProfessionalScope(professionalColumn, u);
}

// Assistants the user may pick.
SqlFragment AssistantScope(const QString& column, const TKaUserInfo& u)
{
    if (IsProfessional(u))
        return {column + QStringLiteral(" IN (SELECT KaSUBUSERID FROM KaUSERLINK WHERE KaUSERID = ?)"),
                {u.UserID()}};
    if (IsAssistant(u))
        return {column + QStringLiteral(" = ?"), {u.UserID()}};
    return {column + QStringLiteral(" IN (SELECT L.KaSUBUSERID FROM KaUSERLINK L JOIN KaUSER P"
                                    " ON P.KaUSERID = L.KaUSERID WHERE P.KaCOMPID = ?)"),
            {CompanyOf(u)}};
}

SqlFragment Own(const QString& column, const TKaUserInfo& u)
{
    return {column + QStringLiteral(" = ?"), {u.UserID()}};
}

bool IsCompany(const TKaUserInfo& u)
{
    return u.UserKind() == TKaUserKind_KaCOMPANY;
}

SqlFragment And(SqlFragment a, const SqlFragment& b)
{
    return SqlFragment::allOf({a, b});
}

SqlFragment Maintainer(const TKaUserInfo& u)
{
    return {QStringLiteral("EXISTS (SELECT 1 FROM CMMAINTAINER W WHERE W.USERID = ?)"), {u.UserID()}};
}

}  // namespace casedesk::localserver

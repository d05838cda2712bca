#include "localserver/siteinspectionadmin.h"

#include "cases/cam_cbm/caserules.h"
#include "localserver/caseadmin.h"

namespace casedesk::localserver {
namespace {

// The proofread attachments' contents of an archived case move to the archive too.
void ArchiveProofreadContents(Database& database, const QString& key)
{
    const QString ofCase = QStringLiteral("CBMPROFGUID IN (SELECT CBMPROFGUID FROM CBMPROF WHERE CBMID = ?)");
    database.exec(QStringLiteral("INSERT OR REPLACE INTO CBMPROFFILESHIS (CBMPROFGUID, CBMPROFFILE)"
                                 " SELECT CBMPROFGUID, CBMPROFFILE FROM CBMPROFFILES WHERE ") +
                      ofCase,
                  {key});
    database.exec(QStringLiteral("DELETE FROM CBMPROFFILES WHERE ") + ofCase, {key});
}

void limit(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {}, {QStringLiteral("--clear")});
    const QString key = ResolveCaseKey(database, {SiteInspectionNames().code}, line.positional[0]);
    const QString status =
        database.scalar(QStringLiteral("SELECT STATUS FROM CBM WHERE CBMID = ?"), {key}).toString();
    if (status.isEmpty())
        throw AdminError(QStringLiteral("沒有這個案件: %1").arg(key));
    if (line.flags.contains(QStringLiteral("--clear"))) {
        database.exec(QStringLiteral("DELETE FROM CBMLIMIT WHERE CBMID = ?"), {key});
        out << QStringLiteral("%1 退件文件已領取,可以掛號").arg(key) << '\n';
        return;
    }
    if (status != cases::StatusText(cases::CaseStatus::Returned))
        throw AdminError(QStringLiteral("案件 %1 單況為「%2」,不是退件案件").arg(key, status));
    database.exec(QStringLiteral("INSERT OR IGNORE INTO CBMLIMIT (CBMID) VALUES (?)"), {key});
    out << QStringLiteral("%1 退件文件未領取,不能掛號").arg(key) << '\n';
}

}  // namespace

void AddSiteInspectionCommands(AdminCommands& commands)
{
    AddTwinCaseCommands(commands, {SiteInspectionNames(), QStringLiteral("cbm"), ArchiveProofreadContents});
    commands.add(QStringLiteral("cbm-limit"), QStringLiteral("cbm-limit CASE [--clear]"), limit);
}

}  // namespace casedesk::localserver

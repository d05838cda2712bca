#include "localserver/inspectionreportadmin.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "localserver/caseadmin.h"
#include "localserver/officersigner.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/ccmrmmodule.h"
#include "localserver/providers/providerengine.h"
#include "localserver/serverstate.h"

namespace casedesk::localserver {
namespace {

using ccmrm::CCMStatus;
using ccmrm::CCMStatusText;

// One command's work on one case, in one transaction.
class ReportCommand {
public:
    // given: the case as the command names it (ResolveCaseKey).
    ReportCommand(Database& database, const QString& given)
        : m_database(database),
          m_transaction(database),
          m_now(StoredDateTimeText(ServerState(database).now()))
    {
        const QString key = ResolveCaseKey(database, {InspectionReportNames().code, false}, given);
        QSqlQuery q = database.exec(
            QStringLiteral(
                "SELECT CCMID, KaSTATUS, ISHISTORY, CDATE, USERID, M1ED, M2ED, ADATE, KaUSERID, KaCOMPID"
                " FROM CCM WHERE CCMID = ?"),
            {key});
        if (!q.next())
            throw AdminError(QStringLiteral("沒有這個案件: %1").arg(key));
        for (int i = 0; i < 10; ++i)
            m_row << q.value(i);
    }

    QString key() const { return m_row[0].toString(); }
    QString status() const { return m_row[1].toString(); }
    bool archived() const { return cases::IsArchivedCase(m_row[2]); }
    QVariant value(int column) const { return m_row[column]; }
    const QString& now() const { return m_now; }
    Database& database() { return m_database; }

    // Refuses the command unless the case is in one of the statuses and not archived.
    void require(std::initializer_list<CCMStatus> statuses, const QString& action) const
    {
        bool ok = false;
        for (CCMStatus s : statuses)
            ok = ok || status() == CCMStatusText(s);
        if (!ok || archived())
            throw AdminError(
                QStringLiteral("案件 %1 申報狀態為「%2」%3,不能%4")
                    .arg(key(), status(), archived() ? QStringLiteral("(已歸檔)") : QString(), action));
    }

    QSqlQuery exec(const QString& sql, const QVariantList& values = {})
    {
        return m_database.exec(sql, values);
    }
    void commit() { m_transaction.commit(); }

private:
    Database& m_database;
    Transaction m_transaction;
    QString m_now;
    QVariantList m_row;
};

QString Text(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toString().isEmpty() ? QStringLiteral("-") : v.toString();
}

void show(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    ReportCommand command(database, line.positional[0]);
    const char* names[] = {
        nullptr,   "status",       nullptr,  "filed", "officer", "officer-signed", "professional-signed",
        "decided", "professional", "company"};
    for (int i = 1; i < 10; ++i)
        if (names[i])
            out << names[i] << '\t' << Text(command.value(i)) << '\n';
    out << "archived\t" << (command.archived() ? "Y" : "N") << '\n';
    const QString files = command.archived() ? QStringLiteral("CCMFILESHIS") : QStringLiteral("CCMFILES");
    QSqlQuery q =
        command.exec(QStringLiteral("SELECT A.CCMSEQ, A.CCMATTSID, A.CCMATTSKIND, A.FILENAME, A.EXT,"
                                    " LENGTH(F.CCMM1SIG), LENGTH(F.CCMM2SIG), LENGTH(F.CCMM3SIG)"
                                    " FROM CCMATTS A LEFT JOIN %1 F ON F.CCMGUID = A.CCMATTSID"
                                    " WHERE A.CCMID = ? ORDER BY A.CCMSEQ, A.rowid")
                         .arg(files),
                     {command.key()});
    while (q.next()) {
        QString signatures;
        for (int role = 1; role <= 3; ++role)
            if (q.value(4 + role).toInt() > 0)
                signatures += QStringLiteral("M%1").arg(role);
        out << "attachment\t" << Text(q.value(0)) << '\t' << q.value(1).toString() << '\t' << Text(q.value(2))
            << '\t' << q.value(3).toString() << '.' << q.value(4).toString() << '\t' << Text(signatures)
            << '\n';
    }
}

void accept(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 2, {QStringLiteral("--result")});
    ReportCommand command(database, line.positional[0]);
    command.require({CCMStatus::Filed}, QStringLiteral("受理"));
    const QString officer = RequireOfficer(database, line.positional[1]).id;
    const QString result = line.values.value(QStringLiteral("--result"), QStringLiteral("准予備查"));
    command.exec(
        QStringLiteral("UPDATE CCM SET KaSTATUS = ?, USERID = ?, ADATE = ?, KaRESULT = ? WHERE CCMID = ?"),
        {CCMStatusText(CCMStatus::Accepted), officer, command.now(), result, command.key()});
    command.commit();
    out << QStringLiteral("%1 %2 承辦人 %3").arg(command.key(), CCMStatusText(CCMStatus::Accepted), officer)
        << '\n';
}

void returnReport(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 2, {QStringLiteral("--memo")});
    ReportCommand command(database, line.positional[0]);
    command.require({CCMStatus::Filed}, QStringLiteral("退件"));
    const auto [officer, name] = RequireOfficer(database, line.positional[1]);
    const QString memo = line.values.value(QStringLiteral("--memo"), QStringLiteral("退件"));
    // The record's key is the case and the second it was made: the first free one from now.
    QDateTime at = QDateTime::fromString(command.now(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    QString backDate = command.now();
    while (database
               .scalar(QStringLiteral("SELECT 1 FROM CCMHISTORY WHERE CCMID = ? AND BACKDATE = ?"),
                       {command.key(), backDate})
               .isValid()) {
        at = at.addSecs(1);
        backDate = StoredDateTimeText(at);
    }
    command.exec(QStringLiteral("INSERT INTO CCMHISTORY (CCMID, BACKDATE, SENDDATE, BACKUSER, BACKMEMO)"
                                " VALUES (?, ?, ?, ?, ?)"),
                 {command.key(), backDate, command.value(3), name, memo});
    command.exec(
        QStringLiteral("UPDATE CCM SET KaSTATUS = ?, USERID = ?, ADATE = ?, KaRESULT = ? WHERE CCMID = ?"),
        {CCMStatusText(CCMStatus::Returned), officer, command.now(), memo, command.key()});
    command.commit();
    out << QStringLiteral("%1 %2 %3").arg(command.key(), CCMStatusText(CCMStatus::Returned), memo) << '\n';
}

void archive(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    ReportCommand command(database, line.positional[0]);
    command.require({CCMStatus::Accepted}, QStringLiteral("歸檔"));
    const ArchivedContents moved = ArchiveCase(database.connection(), InspectionReportNames(), command.key());
    command.commit();
    out << QStringLiteral("%1 已歸檔 (附件檔案 %2 筆, 憑證 %3 筆)")
               .arg(command.key())
               .arg(moved.files)
               .arg(moved.certificates)
        << '\n';
}

void officerSign(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line =
        ParseAdminCommandLine(args, 1, {QStringLiteral("--key"), QStringLiteral("--cert")});
    for (const char* option : {"--key", "--cert"})
        if (!line.values.contains(QLatin1String(option)))
            throw AdminError(QStringLiteral("ccm-officer-sign 需要 %1").arg(QLatin1String(option)));
    ReportCommand command(database, line.positional[0]);
    command.require({CCMStatus::Filed, CCMStatus::Accepted}, QStringLiteral("承辦人員簽章"));
    const OfficerSigner signer = OfficerSigner::fromFiles(line.values.value(QStringLiteral("--key")),
                                                          line.values.value(QStringLiteral("--cert")));

    QList<std::pair<QString, QByteArray>> contents;
    QSqlQuery q = command.exec(QStringLiteral("SELECT A.CCMATTSID, F.CCMFILE FROM CCMATTS A"
                                              " JOIN CCMFILES F ON F.CCMGUID = A.CCMATTSID"
                                              " WHERE A.CCMID = ? ORDER BY A.CCMSEQ, A.rowid"),
                               {command.key()});
    while (q.next())
        contents.append({q.value(0).toString(), q.value(1).toByteArray()});
    q.finish();
    if (contents.isEmpty())
        throw AdminError(QStringLiteral("案件 %1 沒有附件檔案可簽章").arg(command.key()));
    for (const auto& [attachment, content] : contents)
        command.exec(QStringLiteral("UPDATE CCMFILES SET CCMM1SIG = ? WHERE CCMGUID = ?"),
                     {signer.sign(content), attachment});
    command.exec(QStringLiteral("INSERT INTO CCMCER (CCMID, CCMM1CER) VALUES (?, ?)"
                                " ON CONFLICT (CCMID) DO UPDATE SET CCMM1CER = excluded.CCMM1CER"),
                 {command.key(), signer.certificateDer()});
    command.exec(QStringLiteral("UPDATE CCM SET M1ED = 'Y' WHERE CCMID = ?"), {command.key()});
    command.commit();
    out << QStringLiteral("%1 承辦人員簽章 %2 個檔案").arg(command.key()).arg(contents.size()) << '\n';
}

// Every M2 signature, and every M3 signature when the company has signed the filing (a case with
// a company that is filed or accepted), checked against the stored certificates; the officer's
// where present.
void verify(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    ReportCommand command(database, line.positional[0]);
    const bool companySigned =
        !command.value(9).toString().isEmpty() && (command.status() == CCMStatusText(CCMStatus::Filed) ||
                                                   command.status() == CCMStatusText(CCMStatus::Accepted));
    VerifyCaseSignatures(database, InspectionReportNames(), command.key(), command.archived(),
                         QStringLiteral("A.FILENAME || '.' || A.EXT"), companySigned ? QList{2, 3} : QList{2},
                         out);
}

}  // namespace

void AddInspectionReportCommands(AdminCommands& commands)
{
    commands.add(QStringLiteral("ccm-show"), QStringLiteral("ccm-show CASE"), show);
    commands.add(QStringLiteral("ccm-accept"), QStringLiteral("ccm-accept CASE OFFICER [--result TEXT]"),
                 accept);
    commands.add(QStringLiteral("ccm-return"), QStringLiteral("ccm-return CASE OFFICER [--memo TEXT]"),
                 returnReport);
    commands.add(QStringLiteral("ccm-archive"), QStringLiteral("ccm-archive CASE"), archive);
    commands.add(QStringLiteral("ccm-officer-sign"),
                 QStringLiteral("ccm-officer-sign CASE --key PEMFILE --cert CERTFILE"), officerSign);
    commands.add(QStringLiteral("ccm-verify"), QStringLiteral("ccm-verify CASE"), verify);
    DescribeCaseArguments(commands);
    commands.describe(
        QStringLiteral("PEMFILE"),
        QStringLiteral("承辦人的私鑰檔: 未加密的 RSA 私鑰 (PEM), 例如示範資料夾的 cards/officer/key.pem"));
    commands.describe(
        QStringLiteral("CERTFILE"),
        QStringLiteral("承辦人的憑證檔: X.509 憑證 (DER 或 PEM), 例如示範資料夾的 cards/officer/cert.der"));
}

}  // namespace casedesk::localserver

#include "localserver/supervisionadmin.h"

#include "cases/ccm_cdm/cdmrules.h"
#include "localserver/caseadmin.h"
#include "localserver/providers/cdmrmmodule.h"
#include "localserver/providers/providerengine.h"
#include "localserver/serverstate.h"

namespace casedesk::localserver {
namespace {

using cdm::CDMStatus;
using cdm::StatusText;

const QString kMemo = QStringLiteral("--memo");

// One command's work on one supervision case, in one transaction.
class SupervisionCommand {
public:
    // given: the case as the command names it (ResolveCaseKey).
    SupervisionCommand(Database& database, const QString& given)
        : m_database(database),
          m_transaction(database),
          m_now(StoredDateTimeText(ServerState(database).now()))
    {
        const QString key = ResolveCaseKey(database, {QStringLiteral("CDM")}, given);
        QSqlDatabase db = database.connection();
        std::optional<StoredSupervision> found = ReadSupervision(db, key);
        if (!found)
            throw AdminError(QStringLiteral("沒有這個監造案件: %1").arg(key));
        m_case = *found;
    }

    const StoredSupervision& stored() const { return m_case; }
    const QString& key() const { return m_case.key; }
    const QString& now() const { return m_now; }

    // Refuses the command unless the case is in one of the statuses.
    void require(std::initializer_list<CDMStatus> statuses, const QString& action) const
    {
        const std::optional<CDMStatus> status = cdm::StatusFromText(m_case.status);
        for (CDMStatus s : statuses)
            if (status == s)
                return;
        throw AdminError(QStringLiteral("案件 %1 單況為「%2」,不能%3").arg(key(), m_case.status, action));
    }

    QSqlQuery exec(const QString& sql, const QVariantList& values = {})
    {
        return m_database.exec(sql, values);
    }

    // The new status, processed now.
    void setStatus(CDMStatus status)
    {
        exec(QStringLiteral("UPDATE CDM SET CDMSTATUS = ?, CDATE = ? WHERE CDMID = ?"),
             {StatusText(status), m_now, key()});
    }

    // A history row in the officer's name; it becomes the case's latest.
    void addHistory(const QString& kind, const QString& memo)
    {
        const QString date = AddHistoryRow(m_database, QStringLiteral("CDMHISTORY"), QStringLiteral("CDMID"),
                                           key(), m_now, kind, memo, OfficerName(m_database, m_case.officer));
        exec(QStringLiteral("UPDATE CDM SET LHDATE = ?, LHKIND = ? WHERE CDMID = ?"), {date, kind, key()});
    }

    void noteOfficer(const QString& officer) { m_case.officer = officer; }

    void commit() { m_transaction.commit(); }

private:
    Database& m_database;
    Transaction m_transaction;
    QString m_now;
    StoredSupervision m_case;
};

QString Shown(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toString().isEmpty() ? QStringLiteral("-") : v.toString();
}

void show(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    SupervisionCommand command(database, line.positional[0]);
    const StoredSupervision& c = command.stored();
    out << "status\t" << c.status << '\n'
        << "number\t" << Shown(c.number) << '\n'
        << "officer\t" << Shown(c.officer) << '\n';
    QSqlQuery documents = command.exec(QStringLiteral("SELECT CDMATTSID, CDMATTSKIND, MEMODATE, CDMATTSNAME "
                                                      "FROM CDMATTS WHERE CDMID = ? ORDER BY rowid"),
                                       {c.key});
    while (documents.next())
        out << "document\t" << documents.value(0).toString() << '\t' << Shown(documents.value(1)) << '\t'
            << Shown(documents.value(2)) << '\t' << documents.value(3).toString() << '\n';
    QSqlQuery work = command.exec(
        QStringLiteral("SELECT CDMEDATE, CDMSDATE FROM CDMWORK WHERE CDMID = ? ORDER BY CDMUDATE, CDMEDATE"),
        {c.key});
    for (int n = 1; work.next(); ++n)
        out << "work\t" << n << '\t' << work.value(0).toString() << '\t' << Shown(work.value(1)) << '\n';
}

void accept(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 2, {QStringLiteral("--number"), kMemo});
    SupervisionCommand command(database, line.positional[0]);
    command.require({CDMStatus::Registered}, QStringLiteral("受理"));
    const QString officer = RequireOfficer(database, line.positional[1]).id;
    int number = 0;
    if (line.values.contains(QStringLiteral("--number"))) {
        const QString given = line.values.value(QStringLiteral("--number"));
        bool ok = false;
        number = given.toInt(&ok);
        if (!ok || number <= 0 || number > 999999)
            throw AdminError(QStringLiteral("案件號必須是 1 到 999999 的整數: %1").arg(given));
        if (database.scalar(QStringLiteral("SELECT 1 FROM CDM WHERE CDMNUM = ?"), {number}).isValid())
            throw AdminError(QStringLiteral("案件號 %1 已使用").arg(number));
    } else {
        number = database.scalar(QStringLiteral("SELECT COALESCE(MAX(CDMNUM), 0) + 1 FROM CDM")).toInt();
    }
    command.setStatus(CDMStatus::Supervising);
    command.exec(QStringLiteral("UPDATE CDM SET CDMNUM = ?, USERID = ? WHERE CDMID = ?"),
                 {number, officer, command.key()});
    command.noteOfficer(officer);
    command.addHistory(cdm::history::Acceptance(), line.values.value(kMemo));
    command.commit();
    out << QStringLiteral("%1 %2 案件號 %3 承辦人 %4")
               .arg(command.key(), StatusText(CDMStatus::Supervising))
               .arg(number)
               .arg(officer)
        << '\n';
}

// One of the authority's status moves with its history row.
void move(Database& database, const QStringList& args, QTextStream& out, CDMStatus from, CDMStatus to,
          const QString& kind)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {kMemo});
    SupervisionCommand command(database, line.positional[0]);
    command.require({from}, kind);
    command.setStatus(to);
    command.addHistory(kind, line.values.value(kMemo));
    command.commit();
    out << command.key() << ' ' << StatusText(to) << '\n';
}

void returnCase(Database& database, const QStringList& args, QTextStream& out)
{
    move(database, args, out, CDMStatus::Registered, CDMStatus::Returned, cdm::history::Return());
}

void refuseCase(Database& database, const QStringList& args, QTextStream& out)
{
    move(database, args, out, CDMStatus::Registered, CDMStatus::Refused, cdm::history::Refusal());
}

void closeCase(Database& database, const QStringList& args, QTextStream& out)
{
    move(database, args, out, CDMStatus::Closing, CDMStatus::Closed, cdm::history::Closing());
}

// The authority annotates only what it has: not a case still being edited.
void requireRegisteredOnce(const SupervisionCommand& command)
{
    command.require({CDMStatus::Registered, CDMStatus::Supervising, CDMStatus::Returned, CDMStatus::Refused,
                     CDMStatus::Closing, CDMStatus::Closed},
                    QStringLiteral("註記"));
}

void noteDocument(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 3, {});
    const QString& document = line.positional[0];
    const QVariant caseKey =
        database.scalar(QStringLiteral("SELECT CDMID FROM CDMATTS WHERE CDMATTSID = ?"), {document});
    if (!caseKey.isValid())
        throw AdminError(QStringLiteral("沒有這個監造檔案: %1").arg(document));
    SupervisionCommand command(database, caseKey.toString());
    requireRegisteredOnce(command);
    const QString officerName = RequireOfficer(database, line.positional[1]).name;
    command.exec(
        QStringLiteral(
            "UPDATE CDMATTS SET MEMOUSERNAME = ?, CDMATTSMEMO = ?, MEMODATE = ? WHERE CDMATTSID = ?"),
        {officerName, line.positional[2], command.now(), document});
    command.commit();
    out << QStringLiteral("%1 檔案 %2 已註記").arg(command.key(), document) << '\n';
}

void noteWork(Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 4, {});
    SupervisionCommand command(database, line.positional[0]);
    requireRegisteredOnce(command);
    const QString& row = line.positional[1];
    QSqlQuery q = command.exec(
        QStringLiteral("SELECT CDMEDATE FROM CDMWORK WHERE CDMID = ? ORDER BY CDMUDATE, CDMEDATE"),
        {command.key()});
    bool byNumber = false;
    const int wanted = row.toInt(&byNumber);
    QString editTime;
    for (int n = 1; q.next() && editTime.isEmpty(); ++n)
        if (byNumber ? n == wanted : q.value(0).toString() == row)
            editTime = q.value(0).toString();
    q.finish();
    if (editTime.isEmpty())
        throw AdminError(QStringLiteral("案件 %1 沒有進度 %2").arg(command.key(), row));
    const QString officerName = RequireOfficer(database, line.positional[2]).name;
    command.exec(
        QStringLiteral(
            "UPDATE CDMWORK SET CDMSNAME = ?, CDEMSMEMO = ?, CDMSDATE = ? WHERE CDMID = ? AND CDMEDATE = ?"),
        {officerName, line.positional[3], command.now(), command.key(), editTime});
    command.commit();
    out << QStringLiteral("%1 進度 %2 已註記").arg(command.key(), editTime) << '\n';
}

}  // namespace

void AddSupervisionCommands(AdminCommands& commands)
{
    commands.add(QStringLiteral("cdm-show"), QStringLiteral("cdm-show CASE"), show);
    commands.add(QStringLiteral("cdm-accept"),
                 QStringLiteral("cdm-accept CASE OFFICER [--number NUMBER] [--memo TEXT]"), accept);
    commands.add(QStringLiteral("cdm-return"), QStringLiteral("cdm-return CASE [--memo TEXT]"), returnCase);
    commands.add(QStringLiteral("cdm-refuse"), QStringLiteral("cdm-refuse CASE [--memo TEXT]"), refuseCase);
    commands.add(QStringLiteral("cdm-close"), QStringLiteral("cdm-close CASE [--memo TEXT]"), closeCase);
    commands.add(QStringLiteral("cdm-note-document"),
                 QStringLiteral("cdm-note-document DOCUMENT OFFICER MEMO"), noteDocument);
    commands.add(QStringLiteral("cdm-note-work"), QStringLiteral("cdm-note-work CASE ROW OFFICER MEMO"),
                 noteWork);
    DescribeCaseArguments(commands);
    commands.describe(QStringLiteral("DOCUMENT"),
                      QStringLiteral("監造檔案: cdm-show 的 document 列的第二欄 (檔案代碼)"));
    commands.describe(QStringLiteral("ROW"),
                      QStringLiteral("進度: cdm-show 的 work 列的第二欄 (序號) 或第三欄 (編輯時間)"));
    commands.describe(QStringLiteral("MEMO"), QStringLiteral("註記的文字 (有空白時加上引號)"));
}

}  // namespace casedesk::localserver

/*
 * Carries out the case commands a module shares with its twin: showing, receiving, returning,
 * refusing, reviewing, asking for signatures, closing, archiving and verifying a case.
 * AddTwinCaseCommands binds each handler to one module's table and column names, so the same SQL
 * templates serve whichever module is passed in. A handler parses its arguments and builds a
 * CaseCommand, which opens the transaction and reads the case. The handlers that change a case
 * then call require() first, make their updates, add a history row and call commit() before they
 * print the result. show and verify never commit and take a case in any status.
 */
#include "localserver/caseadmin.h"

#include "cases/cam_cbm/caserules.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/providerengine.h"
#include "localserver/serverstate.h"

namespace casedesk::localserver {
namespace {

using cases::CaseStatus;
using cases::StatusText;

// One command's work on one case, in one transaction.
class CaseCommand {
public:
    // given: the case as the command names it (ResolveCaseKey).
    CaseCommand(Database& database, const CaseModuleNames& names, const QString& given)
        : m_database(database),
          m_names(names),
          m_transaction(database),
          m_now(StoredDateTimeText(ServerState(database).now()))
    {
        // The transaction is already open here, so the status that require() tests and the updates
        // that follow belong to one unit of work. m_now is also taken just once, which gives every
        // row a command writes the same base time.
        const QString key = ResolveCaseKey(database, {m_names.code}, given);
        QSqlDatabase db = database.connection();
        std::optional<StoredCase> found = ReadCase(db, m_names, key);
        // A key without a case row ends the command in the constructor, so the handlers can use
        // stored() without checking for a missing case.
        if (!found)
            throw AdminError(QStringLiteral("沒有這個案件: %1").arg(key));
        // This is a snapshot: setStatus() does not refresh it. require() therefore has to run
        // before the status is changed, and updateReceipt() goes by the number the case had when
        // the command began.
        m_case = *found;
    }

    const StoredCase& stored() const { return m_case; }
    const QString& key() const { return m_case.key; }
    const QString& now() const { return m_now; }

    // Refuses the command unless the case is in one of the statuses (and not archived).
    void require(std::initializer_list<CaseStatus> statuses, const QString& action) const
    {
        // A status text that StatusFromText does not know yields no value and refuses the command,
        // just as an archived case does even when its status is one of those listed.
        const std::optional<CaseStatus> status = cases::StatusFromText(m_case.status);
        bool ok = status && !cases::IsArchivedCase(m_case.isHistory);
        if (ok) {
            ok = false;
            for (CaseStatus s : statuses)
                ok = ok || *status == s;
        }
        // The four texts go into one arg() call, so a percent sign inside the key or the stored
        // status is not taken for a further place marker.
        if (!ok)
            throw AdminError(
                QStringLiteral("案件 %1 單況為「%2」%3,不能%4")
                    .arg(key(), m_case.status,
                         cases::IsArchivedCase(m_case.isHistory) ? QStringLiteral("(已歸檔)") : QString(),
                         action));
    }

    QSqlQuery exec(const QString& sql, const QVariantList& values = {})
    {
        return m_database.exec(sql, values);
    }

    void setStatus(CaseStatus status)
    {
        // Only the case's own row changes here. A step that must also show on the receipt record
        // calls updateReceipt() as well.
        exec(QStringLiteral("UPDATE %1 SET STATUS = ? WHERE %2 = ?").arg(m_names.table(), m_names.key()),
             {StatusText(status), key()});
    }

    // A history row at the first free second from now, in the officer's name.
    void addHistory(const QString& kind, const QString& memo)
    {
        // The name comes from the officer in the snapshot, so a command that assigns a new officer
        // must call noteOfficer() before this.
        AddHistoryRow(m_database, m_names.history(), m_names.key(), key(), m_now, kind, memo,
                      OfficerName(m_database, m_case.officer));
    }

    // The current receipt record takes the new state and the time in a date column.
    void updateReceipt(CaseStatus status, const QString& dateColumn)
    {
        // A case that was never given a number has no receipt to update; returning a freshly
        // registered case passes through here without an error.
        if (!m_case.number.isValid() || m_case.number.isNull())
            return;
        // Matching on both key and number leaves other receipts of the same case, under other
        // numbers, as they were.
        exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = ?")
                 .arg(m_names.numbers(), m_names.numberStatus(), dateColumn, m_names.key(), m_names.number()),
             {StatusText(status), m_now, key(), m_case.number});
    }

    // The officer the command assigned (history rows name him).
    void noteOfficer(const QString& officer) { m_case.officer = officer; }

    void commit() { m_transaction.commit(); }

private:
    Database& m_database;
    const CaseModuleNames& m_names;
    // Members are initialised in the order of their declaration, so the transaction must stay
    // above m_now and m_case: it has to be open before the clock and the case are read.
    Transaction m_transaction;
    QString m_now;
    StoredCase m_case;
};

// The statuses from which a case can still be returned or refused; once it awaits signature,
// sendBack() no longer accepts it. The list object keeps its backing array alive for as long as it
// exists itself, so using it from the handlers is valid.
const std::initializer_list<CaseStatus> kBeforeReview = {CaseStatus::Registered, CaseStatus::Received,
                                                         CaseStatus::Scheduled};

void show(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    // There is no require() here, so archived and closed cases can be shown too.
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    CaseCommand command(database, module.names, line.positional[0]);
    const StoredCase& c = command.stored();
    // Only a null or invalid value becomes "-"; an empty but non-null text is printed as an empty
    // column.
    const auto text = [](const QVariant& v) {
        return v.isNull() || !v.isValid() ? QStringLiteral("-") : v.toString();
    };
    out << "status\t" << c.status << '\n'
        << "number\t" << text(c.number) << '\n'
        << "officer\t" << text(c.officer) << '\n'
        << "archived\t" << (cases::IsArchivedCase(c.isHistory) ? "Y" : "N") << '\n';
    // rowid settles the order of attachments with equal sequence numbers. The sequence and key
    // columns printed here are what the review command accepts as its attachment argument.
    QSqlQuery q =
        command.exec(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? ORDER BY %1, rowid")
                         .arg(module.names.sequence(), module.names.attachmentKey(), module.names.review(),
                              module.names.attachmentName(), module.names.attachments(), module.names.key()),
                     {c.key});
    while (q.next())
        out << "attachment\t" << text(q.value(0)) << '\t' << q.value(1).toString() << '\t' << text(q.value(2))
            << '\t' << q.value(3).toString() << '\n';
}

void receive(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(
        args, 2, {QStringLiteral("--number"), QStringLiteral("--depnum")}, {QStringLiteral("--scheduled")});
    CaseCommand command(database, module.names, line.positional[0]);
    // Status, officer and number are all checked before the first UPDATE, so a refused receipt has
    // written nothing.
    command.require({CaseStatus::Registered}, QStringLiteral("收件"));
    const QString officer = RequireOfficer(database, line.positional[1]).id;
    int number = 0;
    // A number given by hand must parse as a whole number from 1 to 999999, so "0", "12a" and
    // "1000000" are refused, and it must not occur in the receipt table yet.
    if (line.values.contains(QStringLiteral("--number"))) {
        bool ok = false;
        number = line.values.value(QStringLiteral("--number")).toInt(&ok);
        if (!ok || number <= 0 || number > 999999)
            throw AdminError(
                QStringLiteral("案件號必須是 1 到 999999 的整數: %1").arg(line.values.value("--number")));
        if (database
                .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                            .arg(module.names.numbers(), module.names.number()),
                        {number})
                .isValid())
            throw AdminError(QStringLiteral("案件號 %1 已使用").arg(number));
    } else {
        // The next number is one above the highest in either the receipt or the case table: with
        // 41 and 57 as the two maxima it is 58. If both tables hold no number, MAX gives NULL,
        // toInt() makes that 0 and the first number is 1.
        number = database
                     .scalar(QStringLiteral("SELECT MAX(N) FROM (SELECT MAX(%1) AS N FROM %2 UNION ALL"
                                            " SELECT MAX(%1) FROM %3)")
                                 .arg(module.names.number(), module.names.numbers(), module.names.table()))
                     .toInt() +
                 1;
    }
    // Without --depnum the text is derived from the number just chosen, so this must come after
    // the number is settled.
    const QString depNumber =
        line.values.value(QStringLiteral("--depnum"), module.names.depNumberText(number));
    const CaseStatus status =
        line.flags.contains(QStringLiteral("--scheduled")) ? CaseStatus::Scheduled : CaseStatus::Received;
    command.exec(
        QStringLiteral("UPDATE %1 SET STATUS = ?, USERID = ?, %2 = ?, %3 = ? WHERE %4 = ?")
            .arg(module.names.table(), module.names.number(), module.names.depNumber(), module.names.key()),
        {StatusText(status), officer, number, depNumber, command.key()});
    // The new receipt copies the key and ADATE from the case row and takes BDATE from this
    // command. The placeholders bind in the order number, receipt text, time, status, key.
    // updateReceipt() could not do this: it changes an existing record and looks for the number
    // from the snapshot, not the new one.
    command.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, ADATE, BDATE, %5) SELECT %2, ?, ?, ADATE, ?, ?"
                                " FROM %6 WHERE %2 = ?")
                     .arg(module.names.numbers(), module.names.key(), module.names.number(),
                          module.names.depNumber(), module.names.numberStatus(), module.names.table()),
                 {number, depNumber, command.now(), StatusText(status), command.key()});
    // This has to precede addHistory(), or the history row would name the officer the case had
    // before.
    command.noteOfficer(officer);
    command.addHistory(QStringLiteral("收件"), QStringLiteral("收文字號 %1").arg(depNumber));
    command.commit();
    // Each arg() call fills the lowest markers left: key and status take %1 and %2, the number %3,
    // then the receipt text and officer %4 and %5.
    out << QStringLiteral("%1 %2 案件號 %3 收文字號 %4 承辦人 %5")
               .arg(command.key(), StatusText(status))
               .arg(number)
               .arg(depNumber, officer)
        << '\n';
}

// Return ("退件") or refusal ("不受理") of a case that is not yet being reviewed to a close.
void sendBack(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out,
              CaseStatus status, const QString& kind)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {QStringLiteral("--memo")});
    CaseCommand command(database, module.names, line.positional[0]);
    // kind serves twice, as the action named in the refusal message and as the kind of the history
    // row.
    command.require(kBeforeReview, kind);
    command.setStatus(status);
    // BDATE, which receive() set to the time of receipt, is overwritten with the time of the
    // return or refusal.
    command.updateReceipt(status, QStringLiteral("BDATE"));
    command.addHistory(kind, line.values.value(QStringLiteral("--memo")));
    command.commit();
    out << command.key() << ' ' << StatusText(status) << '\n';
}

void returnCase(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    sendBack(module, database, args, out, CaseStatus::Returned, cases::history::Return());
}

void refuseCase(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    sendBack(module, database, args, out, CaseStatus::Refused, cases::history::Refusal());
}

void review(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 3, {QStringLiteral("--memo")});
    CaseCommand command(database, module.names, line.positional[0]);
    command.require({CaseStatus::Received, CaseStatus::Scheduled}, QStringLiteral("審查"));
    const QString& attachment = line.positional[1];
    const QString result = line.positional[2];
    if (result != QStringLiteral("已審核") && result != QStringLiteral("有缺失"))
        throw AdminError(QStringLiteral("審查結果必須是「已審核」或「有缺失」: %1").arg(result));
    // An argument that parses as an integer is looked up as a sequence number, anything else as an
    // attachment key: "3" finds the attachment with sequence 3, "A3" the one with that key. The
    // case key is part of the condition either way, so an attachment of another case is not found.
    bool bySequence = false;
    const int sequence = attachment.toInt(&bySequence);
    QSqlQuery q =
        command.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
                         .arg(module.names.attachmentKey(), module.names.sequence(),
                              module.names.attachmentName(), module.names.attachments(), module.names.key(),
                              bySequence ? module.names.sequence() : module.names.attachmentKey()),
                     {command.key(), bySequence ? QVariant(sequence) : QVariant(attachment)});
    if (!q.next())
        throw AdminError(QStringLiteral("案件 %1 沒有附件 %2").arg(command.key(), attachment));
    // The values are copied out before finish(), which ends the read so that it is not left open
    // during the updates; q.value() cannot be used afterwards.
    const QString attachmentKey = q.value(0).toString();
    const QString name = q.value(2).toString();
    const QString seq = q.value(1).toString();
    q.finish();
    const QString memo = line.values.value(QStringLiteral("--memo"));
    // An empty memo is stored as NULL and replaces the memo of an earlier review. The attachment
    // key alone is enough here because the query above has tied it to this case. The case's own
    // status does not change.
    command.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                     .arg(module.names.attachments(), module.names.review(), module.names.reviewDate(),
                          module.names.reviewMemo(), module.names.attachmentKey()),
                 {result, command.now(), memo.isEmpty() ? QVariant() : QVariant(memo), attachmentKey});
    // Without a memo the pattern leaves a trailing space, which trimmed() removes.
    command.addHistory(QStringLiteral("審查"), QStringLiteral("%1 %2 %3").arg(name, result, memo).trimmed());
    command.commit();
    out << QStringLiteral("%1 附件 %2 %3 %4").arg(command.key(), seq, name, result) << '\n';
}

void askSignature(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    CaseCommand command(database, module.names, line.positional[0]);
    command.require({CaseStatus::Received, CaseStatus::Scheduled}, QStringLiteral("要求簽章"));
    // One attachment marked 有缺失 or 有更正 is enough to block the request. A later review with 已審核
    // replaces the mark and lifts the block; an attachment whose review is NULL does not match the
    // IN list and does not block.
    if (database
            .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 IN ('有缺失', '有更正')")
                        .arg(module.names.attachments(), module.names.key(), module.names.review()),
                    {command.key()})
            .isValid())
        throw AdminError(QStringLiteral("案件 %1 尚有缺失或更正未審的附件,不能要求簽章").arg(command.key()));
    command.setStatus(CaseStatus::AwaitingSignature);
    command.addHistory(StatusText(CaseStatus::AwaitingSignature), QString());
    command.commit();
    out << command.key() << ' ' << StatusText(CaseStatus::AwaitingSignature) << '\n';
}

void closeCase(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {}, {QStringLiteral("--pending")});
    CaseCommand command(database, module.names, line.positional[0]);
    const bool pending = line.flags.contains(QStringLiteral("--pending"));
    // A signed case can be closed directly or in two steps, first with --pending and then without.
    // Asking for --pending again on a case already awaiting closure is refused.
    if (pending)
        command.require({CaseStatus::Signed}, QStringLiteral("待結案"));
    else
        command.require({CaseStatus::Signed, CaseStatus::AwaitingClose}, QStringLiteral("結案"));
    const CaseStatus status = pending ? CaseStatus::AwaitingClose : CaseStatus::Closed;
    command.setStatus(status);
    if (!pending) {
        // COALESCE fills the closing date only where it is NULL; a date already on the case stays.
        command.exec(QStringLiteral("UPDATE %1 SET CDATE = COALESCE(CDATE, ?) WHERE %2 = ?")
                         .arg(module.names.table(), module.names.key()),
                     {command.now(), command.key()});
        // The receipt follows only the real closing; the pending step leaves its state and dates
        // alone.
        command.updateReceipt(status, QStringLiteral("CDATE"));
    }
    command.addHistory(pending ? StatusText(status) : QStringLiteral("結案"), QString());
    command.commit();
    out << command.key() << ' ' << StatusText(status) << '\n';
}

void archive(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    CaseCommand command(database, module.names, line.positional[0]);
    // require() also refuses a case already marked as archived, so this step cannot be repeated on
    // it.
    command.require({CaseStatus::Closed}, QStringLiteral("歸檔"));
    const ArchivedContents moved = ArchiveCase(database.connection(), module.names, command.key());
    // The module's own archiving is optional. It runs before commit(), so an exception from it
    // ends the command before the archiving is committed.
    if (module.archiveOwn)
        module.archiveOwn(database, command.key());
    command.addHistory(QStringLiteral("歸檔"), QString());
    command.commit();
    out << QStringLiteral("%1 已歸檔 (附件檔案 %2 筆, 憑證 %3 筆)")
               .arg(command.key())
               .arg(moved.files)
               .arg(moved.certificates)
        << '\n';
}

void verify(const TwinCaseAdmin& module, Database& database, const QStringList& args, QTextStream& out)
{
    // No status is required, and the archived flag is handed on so that the check can take an
    // archived case into account.
    const AdminCommandLine line = ParseAdminCommandLine(args, 1, {});
    CaseCommand command(database, module.names, line.positional[0]);
    // The officer's and the company's signatures are optional; the professional's is not.
    VerifyCaseSignatures(database, module.names, command.key(),
                         cases::IsArchivedCase(command.stored().isHistory),
                         QStringLiteral("A.") + module.names.attachmentName(), {2}, out);
}

}  // namespace

void AddTwinCaseCommands(AdminCommands& commands, const TwinCaseAdmin& module)
{
    // module is captured by value because the handlers run after this function has returned, and
    // each CaseCommand keeps a reference to the names inside that copy. commands is used only
    // while registering, so a reference is enough.
    const auto command = [&commands, module](
                             const char* name, const char* arguments,
                             void (*run)(const TwinCaseAdmin&, Database&, const QStringList&, QTextStream&)) {
        // A prefix of "cam" and the name "show" give "cam-show". The argument text is decoded as
        // UTF-8 since the usage of review contains Chinese.
        const QString full = module.prefix + u'-' + QLatin1String(name);
        commands.add(full, full + QString::fromUtf8(arguments),
                     [module, run](Database& database, const QStringList& args, QTextStream& out) {
                         run(module, database, args, out);
                     });
    };
    command("show", " CASE", show);
    command("receive", " CASE OFFICER [--number NUMBER] [--depnum TEXT] [--scheduled]", receive);
    command("return", " CASE [--memo TEXT]", returnCase);
    command("refuse", " CASE [--memo TEXT]", refuseCase);
    command("review", " CASE ATTACHMENT 已審核|有缺失 [--memo TEXT]", review);
    command("ask-sign", " CASE", askSignature);
    command("close", " CASE [--pending]", closeCase);
    command("archive", " CASE", archive);
    command("verify", " CASE", verify);
    DescribeCaseArguments(commands);
    commands.describe(
        QStringLiteral("ATTACHMENT"),
        QStringLiteral("附件: cam-show、cbm-show 的 attachment 列的第二欄 (序號) 或第三欄 (附件代碼)"));
}

}  // namespace casedesk::localserver

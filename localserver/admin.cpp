/*
 * Turns an admin command line into one change to, or one report from, the server's database.
 * RunAdminCommand looks up the first word in the table that ServerAdminCommands builds once, and
 * the matching function gets the whole argument list, name included. The functions here check
 * their arguments before they write through ServerState, AccountStore, SessionStore or plain SQL.
 * Refusals travel as AdminError, some with the usage text, which is made from the same table.
 * Other modules add their commands to that table and can split their arguments with
 * ParseAdminCommandLine.
 */
#include "localserver/admin.h"

#include "framework/core/dates.h"
#include "localserver/accounts.h"
#include "localserver/demosignatures.h"
#include "localserver/inspectionreportadmin.h"
#include "localserver/planreviewadmin.h"
#include "localserver/serverstate.h"
#include "localserver/sessions.h"
#include "localserver/siteinspectionadmin.h"
#include "localserver/supervisionadmin.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace casedesk::localserver {
namespace {

// About a hundred years either way: enough for any test, and every date stays valid.
constexpr qint64 kMaxClockSkewSeconds = 100LL * 366 * 24 * 3600;

// The count includes the command's name at index 0, so "version 2.75" is checked against 2. Call
// this before indexing args: the callers read args[1] and args[2] without another check.
void expectCount(const QStringList& args, qsizetype count)
{
    if (args.size() != count)
        throw AdminError(
            QStringLiteral("參數數目不符: %1\n%2").arg(args.join(QLatin1Char(' ')), AdminUsage()));
}

void setVersion(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 2);
    bool ok = false;
    // The C locale fixes the decimal point, so 2.75 reads the same whatever the machine's
    // language. The conversion also accepts words such as inf, which isfinite turns away before
    // they reach the database.
    const double version = QLocale::c().toDouble(args[1], &ok);
    if (!ok || !std::isfinite(version))
        throw AdminError(QStringLiteral("服務版本必須是數字: %1").arg(args[1]));
    ServerState(database).setServiceVersion(version);
    // The value is read back from the store, so the line reports what was saved and not what was
    // typed. With 17 significant digits no two different doubles print alike: 2.75 prints as 2.75,
    // but 2.1 prints as 2.1000000000000001.
    out << QStringLiteral("服務版本已設為 %1").arg(ServerState(database).serviceVersion(), 0, 'g', 17)
        << '\n';
}

void setClockSkew(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 2);
    bool ok = false;
    // A copy is edited, so that the refusal below can still quote the argument as typed. "+90"
    // becomes "90", while "-90" is parsed as it stands.
    QString text = args[1];
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    const qint64 seconds = text.toLongLong(&ok);
    // Both ends of the range are allowed. The limit is 3,162,240,000 seconds, more than 32 bits
    // hold, so the parsing and the comparison have to stay 64-bit.
    if (!ok || std::llabs(seconds) > kMaxClockSkewSeconds)
        throw AdminError(QStringLiteral("時鐘偏移必須是 -%1 到 %1 之間的整數秒數: %2")
                             .arg(kMaxClockSkewSeconds)
                             .arg(args[1]));
    ServerState(database).setClockSkewSeconds(seconds);
    out << QStringLiteral("時鐘偏移已設為 %1 秒").arg(seconds) << '\n';
}

// Shared by add-user and approve-account, so both take the same three words. The match is exact:
// "Company" is refused like an unknown kind.
TKaUserKind accountKind(const QString& kind)
{
    if (kind == QLatin1String("professional"))
        return TKaUserKind_KaUSER;
    if (kind == QLatin1String("assistant"))
        return TKaUserKind_KaSUBUSER;
    if (kind == QLatin1String("company"))
        return TKaUserKind_KaCOMPANY;
    throw AdminError(QStringLiteral("帳號種類必須是 professional, assistant 或 company: %1").arg(kind));
}

void addUser(Database& database, const QStringList& args, QTextStream& out)
{
    // A minimum and not an exact count, because options may follow: the name, the kind, the ID and
    // the NAME make 4.
    if (args.size() < 4)
        throw AdminError(QStringLiteral("參數不足: %1\n%2").arg(args.join(QLatin1Char(' ')), AdminUsage()));
    NewAccount account;
    const QString kind = args[1];
    account.kind = accountKind(kind);
    account.id = args[2];
    account.name = args[3];
    for (qsizetype i = 4; i < args.size(); ++i) {
        const QString& option = args[i];
        // Takes the argument after the current option and moves the loop's own i onto it, so the
        // loop does not read the value as an option. With --professional at index 4, the value is
        // args[5], i becomes 5 and the loop goes on at 6. The reference named option was bound
        // before the move and still names the option.
        auto value = [&]() {
            if (i + 1 >= args.size())
                throw AdminError(QStringLiteral("%1 之後缺少值").arg(option));
            return args[++i];
        };
        // The kind is part of the test for --company and --professional, so either one given for
        // another kind of account ends in the refusal at the bottom. When such an option is
        // repeated, the last value stays.
        if (option == QLatin1String("--tester"))
            account.tester = true;
        else if (option == QLatin1String("--inactive"))
            account.active = false;
        else if (option == QLatin1String("--company") && account.kind == TKaUserKind_KaUSER)
            account.companyId = value();
        else if (option == QLatin1String("--professional") && account.kind == TKaUserKind_KaSUBUSER)
            account.professionalId = value();
        else
            throw AdminError(QStringLiteral("%1 帳號不接受選項 %2").arg(kind, option));
    }
    // Can only be checked after the loop, since the option may stand anywhere behind the name. An
    // empty value is refused like a missing option.
    if (account.kind == TKaUserKind_KaSUBUSER && account.professionalId.isEmpty())
        throw AdminError(QStringLiteral("助理帳號需要 --professional 專技人員身分證號"));
    // The store gets the ID and the name as typed; the trimming and uppercasing below shape only
    // the printed line.
    AccountStore(database).add(account);
    out << QStringLiteral("已新增帳號 %1 %2 (%3%4)")
               .arg(account.id.trimmed().toUpper(), account.name.trimmed(), KaUserKindName(account.kind),
                    account.active ? QString() : QStringLiteral(", 停用"))
        << '\n';
}

void approveAccount(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 3);
    const TKaUserKind kind = accountKind(args[1]);
    // The store answers the account's name, which the operator did not type, so the printed line
    // shows whose account was enabled.
    const QString name = AccountStore(database).approve(kind, args[2]);
    out << QStringLiteral("已核准帳號 %1 %2 (%3)").arg(args[2].trimmed(), name, KaUserKindName(kind)) << '\n';
}

void listSessions(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 1);
    // The header is written by hand: its eight names must stay in the order in which the loop
    // writes the fields. With no sessions the header still appears alone.
    out << "CLIENTID\tMODULEPATH\tUSERKIND\tUSERID\tUSERNAME\tCOMPID\tTESTER\tLOGINTIME\n";
    for (const Session& s : SessionStore(database).list())
        out << s.clientId.toString(QUuid::WithBraces).toUpper() << '\t' << s.modulePath << '\t'
            << KaUserKindName(s.user.UserKind()) << '\t' << s.user.UserID() << '\t' << s.user.UserName()
            << '\t' << s.user.CompID() << '\t' << (s.user.Tester() ? "Y" : "N") << '\t'
            << s.loginTime.toString(QLatin1String(kDateTimeFormat)) << '\n';
}

void endSession(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 2);
    SessionStore sessions(database);
    // Tested before the identifier is parsed, because "--all" is no UUID and would be refused as
    // malformed. Ending zero sessions this way is no error, unlike naming one session that does
    // not exist.
    if (args[1] == QLatin1String("--all")) {
        out << QStringLiteral("已結束 %1 個連線").arg(sessions.endAll()) << '\n';
        return;
    }
    const QUuid clientId = QUuid::fromString(args[1]);
    // fromString answers a null UUID for malformed text. It reads the braced, uppercase form that
    // list-sessions prints, so that column can be pasted here.
    if (clientId.isNull())
        throw AdminError(QStringLiteral("用戶端識別碼格式錯誤: %1").arg(args[1]));
    if (!sessions.end(clientId))
        throw AdminError(QStringLiteral("沒有這個連線: %1").arg(args[1]));
    out << QStringLiteral("已結束連線 %1").arg(clientId.toString(QUuid::WithBraces).toUpper()) << '\n';
}

// The accounts that keep the shared files (the public data module's CMMAINTAINER).
void addMaintainer(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 2);
    const QString id = args[1].trimmed().toUpper();
    // One ID is looked up in all three account tables and the counts are added, so a match in any
    // of them is enough. The ID is bound three times, once for each question mark.
    const bool known = database
                           .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM KaUSER WHERE KaUSERID = ?) +"
                                                  " (SELECT COUNT(*) FROM KaSUBUSER WHERE KaSUBUSERID = ?) +"
                                                  " (SELECT COUNT(*) FROM KaCOMP WHERE KaCOMPID = ?)"),
                                   {id, id, id})
                           .toInt() > 0;
    if (!known)
        throw AdminError(QStringLiteral("沒有這個帳號: %1").arg(args[1]));
    database.exec(QStringLiteral("INSERT OR IGNORE INTO CMMAINTAINER (USERID) VALUES (?)"), {id});
    out << QStringLiteral("%1 可以維護共用檔案").arg(id) << '\n';
}

void removeMaintainer(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 2);
    const QString id = args[1].trimmed().toUpper();
    // The number of deleted rows doubles as the existence check, so a second removal is refused.
    // The account tables are not asked, so the right can be taken away even when the account
    // itself is no longer there.
    if (database.exec(QStringLiteral("DELETE FROM CMMAINTAINER WHERE USERID = ?"), {id}).numRowsAffected() ==
        0)
        throw AdminError(QStringLiteral("%1 本來就不能維護共用檔案").arg(args[1]));
    out << QStringLiteral("%1 不再能維護共用檔案").arg(id) << '\n';
}

}  // namespace

// The text is kept twice: as UTF-8 for what(), so that handlers of std::exception can print it,
// and as a QString for message().
AdminError::AdminError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

AdminCommandLine ParseAdminCommandLine(const QStringList& args, qsizetype positional,
                                       const QSet<QString>& valueOptions, const QSet<QString>& flagOptions)
{
    AdminCommandLine line;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // A value is taken without looking at it, so "--memo --x" stores "--x" as the memo. A
        // repeated option keeps its last value. Only a leading "--" marks an option, so "-5"
        // counts as positional.
        if (valueOptions.contains(a)) {
            if (i + 1 >= args.size())
                throw AdminError(QStringLiteral("%1 之後缺少值").arg(a));
            line.values.insert(a, args[++i]);
        } else if (flagOptions.contains(a)) {
            line.flags.insert(a);
        } else if (a.startsWith(QStringLiteral("--"))) {
            throw AdminError(QStringLiteral("%1 不接受選項 %2").arg(args.first(), a));
        } else {
            line.positional << a;
        }
    }
    if (line.positional.size() != positional)
        throw AdminError(QStringLiteral("參數數目不符: %1\n%2").arg(args.join(u' '), AdminUsage()));
    return line;
}

void AdminCommands::add(const QString& name, const QString& usage, AdminCommand command)
{
    // A duplicate name is a mistake in the program and not in the operator's input, hence
    // std::invalid_argument and not AdminError. Entries keep the order they were added in, which
    // is also their order in the usage.
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            throw std::invalid_argument(QStringLiteral("admin 指令 %1 已存在").arg(name).toStdString());
    }
    m_entries.append({name, usage, std::move(command)});
}

void AdminCommands::describe(const QString& argument, const QString& meaning)
{
    // Several command groups may describe the same argument. The same text again is ignored, and a
    // different text throws, so the usage cannot hold two meanings for one name.
    for (const auto& [name, text] : m_arguments) {
        if (name != argument)
            continue;
        if (text != meaning)
            throw std::invalid_argument(
                QStringLiteral("admin 參數 %1 已有不同的說明").arg(argument).toStdString());
        return;
    }
    m_arguments.append({argument, meaning});
}

void AdminCommands::run(Database& database, const QStringList& command, QTextStream& out) const
{
    if (command.isEmpty())
        throw AdminError(QStringLiteral("請指定指令\n%1").arg(usage()));
    for (const Entry& entry : m_entries) {
        if (entry.name == command.first()) {
            entry.command(database, command, out);
            return;
        }
    }
    throw AdminError(QStringLiteral("沒有這個指令: %1\n%2").arg(command.first(), usage()));
}

QString AdminCommands::usage() const
{
    QString text = QStringLiteral("admin 指令:");
    for (const Entry& entry : m_entries)
        text += QStringLiteral("\n  ") + entry.usage;
    if (m_arguments.isEmpty())
        return text;
    // The longest name sets the column: with CLIENTID as the longest, N is padded to 8 characters
    // before the two spaces and its meaning.
    qsizetype width = 0;
    for (const auto& argument : m_arguments)
        width = std::max(width, argument.first.size());
    text += QStringLiteral("\n參數:");
    for (const auto& [name, meaning] : m_arguments)
        text += QStringLiteral("\n  %1  %2").arg(name.leftJustified(width), meaning);
    return text;
}

void AddAccountAndStateCommands(AdminCommands& commands)
{
    commands.add(QStringLiteral("version"), QStringLiteral("version N"), setVersion);
    commands.add(QStringLiteral("clock-skew"), QStringLiteral("clock-skew SECONDS"), setClockSkew);
    // usage() indents only the first line of an entry, so the further lines bring their own two
    // spaces.
    commands.add(QStringLiteral("add-user"),
                 QStringLiteral("add-user professional ID NAME [--company COMPID] [--tester] [--inactive]\n"
                                "  add-user assistant ID NAME --professional ID [--tester] [--inactive]\n"
                                "  add-user company COMPID NAME [--tester] [--inactive]"),
                 addUser);
    commands.add(QStringLiteral("approve-account"),
                 QStringLiteral("approve-account professional|assistant|company ID"), approveAccount);
    commands.add(QStringLiteral("list-sessions"), QStringLiteral("list-sessions"), listSessions);
    commands.add(QStringLiteral("end-session"), QStringLiteral("end-session CLIENTID | --all"), endSession);
    commands.add(QStringLiteral("add-maintainer"), QStringLiteral("add-maintainer ID"), addMaintainer);
    commands.add(QStringLiteral("remove-maintainer"), QStringLiteral("remove-maintainer ID"),
                 removeMaintainer);
    commands.describe(QStringLiteral("N"), QStringLiteral("服務版本號: 數字 (例如 2.75)"));
    commands.describe(QStringLiteral("SECONDS"), QStringLiteral("秒數: 整數 (可以是負數)"));
    commands.describe(QStringLiteral("ID"),
                      QStringLiteral("帳號: 身分證字號 (專技人員、助理) 或統一編號 (公司)"));
    commands.describe(QStringLiteral("NAME"), QStringLiteral("姓名 (專技人員、助理) 或名稱 (公司)"));
    commands.describe(QStringLiteral("COMPID"), QStringLiteral("公司的統一編號 (8 位數字)"));
    commands.describe(QStringLiteral("CLIENTID"),
                      QStringLiteral("用戶端識別碼: list-sessions 的 CLIENTID 欄"));
}

const AdminCommands& ServerAdminCommands()
{
    // Built on the first call and constant afterwards; the order of the groups is their order in
    // the usage. The functions called here must not call AdminUsage or ServerAdminCommands, since
    // entering a static's initialization again from within it is undefined.
    static const AdminCommands commands = [] {
        AdminCommands table;
        AddAccountAndStateCommands(table);
        AddPlanReviewCommands(table);
        AddSiteInspectionCommands(table);
        AddSupervisionCommands(table);
        AddInspectionReportCommands(table);
        AddDemoSignatureCommand(table);
        return table;
    }();
    return commands;
}

QString AdminUsage()
{
    return ServerAdminCommands().usage();
}

void RunAdminCommand(Database& database, const QStringList& command, QTextStream& out)
{
    ServerAdminCommands().run(database, command, out);
}

}  // namespace casedesk::localserver

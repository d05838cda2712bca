#include "localserver/admin.h"

#include "framework/core/dates.h"
#include "localserver/accounts.h"
#include "localserver/serverstate.h"
#include "localserver/sessions.h"

#include <QLocale>

#include <cmath>
#include <functional>
#include <map>

namespace casedesk::localserver {
namespace {

// About a hundred years either way: enough for any test, and every date stays valid.
constexpr qint64 kMaxClockSkewSeconds = 100LL * 366 * 24 * 3600;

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
    const double version = QLocale::c().toDouble(args[1], &ok);
    if (!ok || !std::isfinite(version))
        throw AdminError(QStringLiteral("服務版本必須是數字: %1").arg(args[1]));
    ServerState(database).setServiceVersion(version);
    out << QStringLiteral("服務版本已設為 %1").arg(ServerState(database).serviceVersion(), 0, 'g', 17)
        << '\n';
}

void setClockSkew(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 2);
    bool ok = false;
    QString text = args[1];
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    const qint64 seconds = text.toLongLong(&ok);
    if (!ok || std::llabs(seconds) > kMaxClockSkewSeconds)
        throw AdminError(QStringLiteral("時鐘偏移必須是 -%1 到 %1 之間的整數秒數: %2")
                             .arg(kMaxClockSkewSeconds)
                             .arg(args[1]));
    ServerState(database).setClockSkewSeconds(seconds);
    out << QStringLiteral("時鐘偏移已設為 %1 秒").arg(seconds) << '\n';
}

void addUser(Database& database, const QStringList& args, QTextStream& out)
{
    if (args.size() < 4)
        throw AdminError(QStringLiteral("參數不足: %1\n%2").arg(args.join(QLatin1Char(' ')), AdminUsage()));
    NewAccount account;
    const QString kind = args[1];
    if (kind == QLatin1String("professional"))
        account.kind = TKaUserKind_KaUSER;
    else if (kind == QLatin1String("assistant"))
        account.kind = TKaUserKind_KaSUBUSER;
    else if (kind == QLatin1String("company"))
        account.kind = TKaUserKind_KaCOMPANY;
    else
        throw AdminError(QStringLiteral("帳號種類必須是 professional, assistant 或 company: %1").arg(kind));
    account.id = args[2];
    account.name = args[3];
    for (qsizetype i = 4; i < args.size(); ++i) {
        const QString& option = args[i];
        auto value = [&]() {
            if (i + 1 >= args.size())
                throw AdminError(QStringLiteral("%1 之後缺少值").arg(option));
            return args[++i];
        };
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
    if (account.kind == TKaUserKind_KaSUBUSER && account.professionalId.isEmpty())
        throw AdminError(QStringLiteral("助理帳號需要 --professional 專技人員身分證號"));
    AccountStore(database).add(account);
    out << QStringLiteral("已新增帳號 %1 %2 (%3%4)")
               .arg(account.id.trimmed().toUpper(), account.name.trimmed(), KaUserKindName(account.kind),
                    account.active ? QString() : QStringLiteral(", 停用"))
        << '\n';
}

void listSessions(Database& database, const QStringList& args, QTextStream& out)
{
    expectCount(args, 1);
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
    if (args[1] == QLatin1String("--all")) {
        out << QStringLiteral("已結束 %1 個連線").arg(sessions.endAll()) << '\n';
        return;
    }
    const QUuid clientId = QUuid::fromString(args[1]);
    if (clientId.isNull())
        throw AdminError(QStringLiteral("用戶端識別碼格式錯誤: %1").arg(args[1]));
    if (!sessions.end(clientId))
        throw AdminError(QStringLiteral("沒有這個連線: %1").arg(args[1]));
    out << QStringLiteral("已結束連線 %1").arg(clientId.toString(QUuid::WithBraces).toUpper()) << '\n';
}

}  // namespace

AdminError::AdminError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString AdminUsage()
{
    return QStringLiteral(
        "admin 指令:\n"
        "  version N\n"
        "  clock-skew SECONDS\n"
        "  add-user professional ID NAME [--company COMPID] [--tester] [--inactive]\n"
        "  add-user assistant ID NAME --professional ID [--tester] [--inactive]\n"
        "  add-user company COMPID NAME [--tester] [--inactive]\n"
        "  list-sessions\n"
        "  end-session CLIENTID | --all");
}

void RunAdminCommand(Database& database, const QStringList& command, QTextStream& out)
{
    using Command = std::function<void(Database&, const QStringList&, QTextStream&)>;
    static const std::map<QString, Command> commands{
        {QStringLiteral("version"), setVersion},     {QStringLiteral("clock-skew"), setClockSkew},
        {QStringLiteral("add-user"), addUser},       {QStringLiteral("list-sessions"), listSessions},
        {QStringLiteral("end-session"), endSession},
    };
    if (command.isEmpty())
        throw AdminError(QStringLiteral("請指定指令\n%1").arg(AdminUsage()));
    const auto it = commands.find(command.first());
    if (it == commands.end())
        throw AdminError(QStringLiteral("沒有這個指令: %1\n%2").arg(command.first(), AdminUsage()));
    it->second(database, command, out);
}

}  // namespace casedesk::localserver

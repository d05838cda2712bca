#include "localserver/sessions.h"

#include "framework/core/dates.h"
#include "platform/rpc/crypto.h"
#include "services/qrakalibrary.h"

namespace casedesk::localserver {
namespace {

QString clientKey(const QUuid& clientId)
{
    return clientId.toString(QUuid::WithBraces).toUpper();
}

const QString kSelect = QStringLiteral(
    "SELECT CLIENTID, MODULEPATH, USERID, USERKIND, USERNAME, COMPID, TESTER, LOGINTIME FROM SESSIONS");

// "yyyy/MM/dd HH:mm:ss" read by position: QDateTime::fromString with a format costs more than
// the rest of a session look-up together.
QDateTime parseTimeStamp(const QString& text)
{
    if (text.size() != 19)
        return {};
    auto number = [&](int from, int length) { return QStringView(text).mid(from, length).toInt(); };
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)),
                     QTime(number(11, 2), number(14, 2), number(17, 2)));
}

TKaUserKind UserKind(int kind)
{
    return kind == TKaUserKind_KaSUBUSER   ? TKaUserKind_KaSUBUSER
           : kind == TKaUserKind_KaCOMPANY ? TKaUserKind_KaCOMPANY
                                           : TKaUserKind_KaUSER;
}

Session readSession(const QSqlQuery& query)
{
    Session session;
    session.clientId = QUuid::fromString(query.value(0).toString());
    session.modulePath = query.value(1).toString();
    session.user.setUserID(query.value(2).toString());
    session.user.setUserKind(UserKind(query.value(3).toInt()));
    session.user.setUserName(query.value(4).toString());
    session.user.setCompID(query.value(5).toString());
    session.user.setTester(query.value(6).toInt() != 0);
    session.loginTime = parseTimeStamp(query.value(7).toString());
    return session;
}

}  // namespace

QByteArray SessionStore::bind(const QUuid& clientId, const QString& modulePath, const TKaUserInfo& user,
                              const QDateTime& at)
{
    const QByteArray secret = rpc::RandomBytes(rpc::kSessionSecretSize);
    m_database.exec(
        QStringLiteral("INSERT OR REPLACE INTO SESSIONS"
                       " (CLIENTID, MODULEPATH, USERID, USERKIND, USERNAME, COMPID, TESTER, LOGINTIME)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {clientKey(clientId), modulePath, user.UserID(), static_cast<int>(user.UserKind()), user.UserName(),
         user.CompID(), user.Tester() ? 1 : 0, at.toString(QLatin1String(kDateTimeFormat))});
    m_live.insert(clientId, Live{rpc::Sha256(secret), 0});
    return secret;
}

std::optional<Session> SessionStore::find(const QUuid& clientId) const
{
    // Every call looks its session up: the statement stays prepared.
    const QByteArray key = clientId.toByteArray(QUuid::WithBraces).toUpper();
    KeptQuery query(m_database,
                    "SELECT CLIENTID, MODULEPATH, USERID, USERKIND, USERNAME, COMPID, TESTER FROM SESSIONS"
                    " WHERE CLIENTID = ?",
                    {key});
    if (!query.next())
        return std::nullopt;
    Session session;
    session.clientId = QUuid::fromString(query.text(0));
    session.modulePath = query.text(1);
    session.user.setUserID(query.text(2));
    session.user.setUserKind(UserKind(query.integer(3)));
    session.user.setUserName(query.text(4));
    session.user.setCompID(query.text(5));
    session.user.setTester(query.integer(6) != 0);
    return session;
}

std::optional<Session> SessionStore::admit(const rpc::CallContext& context)
{
    if (context.clientId.isNull() || !context.session)
        return std::nullopt;
    const auto live = m_live.find(context.clientId);
    if (live == m_live.end() || !rpc::SameBytes(rpc::Sha256(context.session->secret), live->secretDigest) ||
        context.session->seq <= live->lastSeq)
        return std::nullopt;
    // The stored binding decides: an admin command may have ended it.
    std::optional<Session> session = find(context.clientId);
    if (!session) {
        m_live.erase(live);
        return std::nullopt;
    }
    if (session->modulePath != context.path)
        return std::nullopt;
    live->lastSeq = context.session->seq;
    return session;
}

Session SessionStore::require(const rpc::CallContext& context)
{
    std::optional<Session> session = admit(context);
    if (!session)
        throw ERRNOTLOGIN(QString::fromUtf16(kNotLoggedInMessage));
    return *session;
}

bool SessionStore::end(const QUuid& clientId)
{
    m_live.remove(clientId);
    return m_database.exec(QStringLiteral("DELETE FROM SESSIONS WHERE CLIENTID = ?"), {clientKey(clientId)})
               .numRowsAffected() > 0;
}

int SessionStore::endAll()
{
    m_live.clear();
    return m_database.exec(QStringLiteral("DELETE FROM SESSIONS")).numRowsAffected();
}

QList<Session> SessionStore::list() const
{
    QList<Session> sessions;
    QSqlQuery query = m_database.exec(kSelect + QStringLiteral(" ORDER BY LOGINTIME, CLIENTID"));
    while (query.next())
        sessions.append(readSession(query));
    return sessions;
}

}  // namespace casedesk::localserver

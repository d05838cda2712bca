#pragma once
// Sessions: a login binds the client identifier that every envelope carries to the user and to
// the module path (the authority) it logged in at, and gives the client a random session secret.
// The bindings are kept in the database, so the admin commands can list and end them while the
// server runs. The secret's digest and the number of the last call taken are kept here, in this
// server's memory only: a call is the session's when it carries the secret and a number greater
// than the last one taken (the client identifier travels in the clear and proves nothing; a call
// sent again has an old number). A session the server did not give out since it started, or
// that an admin command ended, takes no call: its client logs in again.

#include "localserver/database.h"
#include "platform/rpc/dispatcher.h"
#include "services/kauserinfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>

namespace casedesk::localserver {

struct Session {
    QUuid clientId;
    QString modulePath;
    TKaUserInfo user;
    QDateTime loginTime;  // read by list() only
};

class SessionStore {
public:
    explicit SessionStore(Database& database) : m_database(database) {}

    // Binds the client to the user, replacing any session the client had, and answers the new
    // session's secret (rpc::kSessionSecretSize random bytes) for the login's reply.
    QByteArray bind(const QUuid& clientId, const QString& modulePath, const TKaUserInfo& user,
                    const QDateTime& at);
    // The client's session as stored, without its login time (whatever a call carries).
    std::optional<Session> find(const QUuid& clientId) const;
    // The caller's session when the call carries its secret and a number greater than the last
    // one taken, at the module path the session was made at; the call's number is then taken.
    // Call it once per call.
    std::optional<Session> admit(const rpc::CallContext& context);
    // admit(), raising ERRNOTLOGIN when the call is not the session's.
    Session require(const rpc::CallContext& context);

    // True when there was a session to end.
    bool end(const QUuid& clientId);
    int endAll();
    QList<Session> list() const;

private:
    struct Live {
        QByteArray secretDigest;
        quint64 lastSeq = 0;
    };

    Database& m_database;
    QHash<QUuid, Live> m_live;
};

// The message of ERRNOTLOGIN.
inline constexpr const char16_t* kNotLoggedInMessage = u"使用者未登入";

}  // namespace casedesk::localserver

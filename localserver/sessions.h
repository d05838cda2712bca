#pragma once
// Sessions: a login binds the client identifier that every envelope carries to the user and to
// the module path (the authority) it logged in at. Kept in the database, so the admin commands
// can list and end them while the server runs.

#include "localserver/database.h"
#include "platform/rpc/dispatcher.h"
#include "services/kauserinfo.h"

#include <QDateTime>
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

    // Binds the client to the user, replacing any session the client had.
    void bind(const QUuid& clientId, const QString& modulePath, const TKaUserInfo& user, const QDateTime& at);
    // The client's session, without its login time.
    std::optional<Session> find(const QUuid& clientId) const;
    // The client's session when it was made at this module path.
    std::optional<Session> find(const rpc::CallContext& context) const;
    // Raises ERRNOTLOGIN when the client holds no session at this module path.
    Session require(const rpc::CallContext& context) const;

    // True when there was a session to end.
    bool end(const QUuid& clientId);
    int endAll();
    QList<Session> list() const;

private:
    Database& m_database;
};

// The message of ERRNOTLOGIN.
inline constexpr const char16_t* kNotLoggedInMessage = u"使用者未登入";

}  // namespace casedesk::localserver

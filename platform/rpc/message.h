#pragma once
// The binary message: a request names library, service, operation and its parameters in wire
// order; a reply carries the result and the out parameters, or the server's exception. Bodies
// are CBOR:
//   request  {"lib": text, "svc": text, "op": text, "params": [[name, type, value], ...],
//             "session": bytes, "seq": unsigned (both absent before a login)}
//   reply    {"result": [type, value] (absent without result), "out": [[name, type, value], ...],
//             "session": bytes (a login's reply only)}
//            or {"exc": {"class": text, "message": text}}
// Decoding checks everything and raises MessageError for anything that does not fit.
//
// Sessions: the login's reply gives the client a random secret of kSessionSecretSize bytes;
// every later call of that client identifier carries it and a number one more than the call
// before (1, 2, 3 ...), inside the sealed body, so that the identifier alone (it travels in the
// clear) grants nothing and a call sent again is known.

#include "platform/rpc/value.h"

#include <QByteArray>
#include <QUuid>

#include <optional>

namespace casedesk::rpc {

inline constexpr qsizetype kSessionSecretSize = 16;

// What a call shows of its session: the secret and the call's number.
struct SessionTicket {
    QByteArray secret;
    quint64 seq = 0;
};

struct Request {
    QString library;
    QString service;
    QString operation;
    FieldList params;
    std::optional<SessionTicket> session{};
};

struct RemoteFault {
    QString className;
    QString message;
};

struct Reply {
    std::optional<Value> result;
    FieldList out;
    std::optional<RemoteFault> fault;  // when set, result, out and session are empty
    QByteArray session;                // a new session's secret (a login's reply); empty: none
};

QByteArray EncodeRequest(const Request& request);
Request DecodeRequest(QByteArrayView body);
QByteArray EncodeReply(const Reply& reply);
Reply DecodeReply(QByteArrayView body);
// The same, keeping the body's memory for a result of bytes instead of copying it out.
Reply DecodeReply(QByteArray&& body);

// The message object of a session: the client identifier that every envelope carries, and the
// session the server gave it at login. A new message has a new random identifier; the session
// makes one per run, and every channel and proxy that shares it shares one numbering of calls.
class BinMessage {
public:
    BinMessage();
    explicit BinMessage(const QUuid& clientId);
    BinMessage(const BinMessage&) = delete;
    BinMessage& operator=(const BinMessage&) = delete;

    QUuid clientId() const { return m_clientId; }
    // Another identifier has no session.
    void setClientId(const QUuid& clientId);

    bool hasSession() const { return !m_secret.isEmpty(); }
    // The session of a login's reply: its calls are numbered from 1 again.
    void setSession(const QByteArray& secret);
    void clearSession();
    // The ticket of the next call: the secret and a number one more than the last; none without
    // a session.
    std::optional<SessionTicket> nextTicket();

private:
    QUuid m_clientId;
    QByteArray m_secret;
    quint64 m_lastSeq = 0;
};

}  // namespace casedesk::rpc

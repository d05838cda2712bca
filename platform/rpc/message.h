#pragma once
// The binary message: a request names library, service, operation and its parameters in wire
// order; a reply carries the result and the out parameters, or the server's exception. Bodies
// are CBOR:
//   request  {"lib": text, "svc": text, "op": text, "params": [[name, type, value], ...]}
//   reply    {"result": [type, value] (absent without result), "out": [[name, type, value], ...]}
//            or {"exc": {"class": text, "message": text}}
// Decoding checks everything and raises MessageError for anything that does not fit.

#include "platform/rpc/value.h"

#include <QByteArray>
#include <QUuid>

#include <optional>

namespace casedesk::rpc {

struct Request {
    QString library;
    QString service;
    QString operation;
    FieldList params;
};

struct RemoteFault {
    QString className;
    QString message;
};

struct Reply {
    std::optional<Value> result;
    FieldList out;
    std::optional<RemoteFault> fault;  // when set, result and out are empty
};

QByteArray EncodeRequest(const Request& request);
Request DecodeRequest(QByteArrayView body);
QByteArray EncodeReply(const Reply& reply);
Reply DecodeReply(QByteArrayView body);
// The same, keeping the body's memory for a result of bytes instead of copying it out.
Reply DecodeReply(QByteArray&& body);

// The message object of a session: the client identifier that every envelope carries.
// A new message has a new random identifier; the session makes one per run.
class BinMessage {
public:
    BinMessage();
    explicit BinMessage(const QUuid& clientId);

    QUuid clientId() const { return m_clientId; }
    void setClientId(const QUuid& clientId) { m_clientId = clientId; }

private:
    QUuid m_clientId;
};

}  // namespace casedesk::rpc

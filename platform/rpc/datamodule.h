#pragma once
// The data-module call path: every module path also answers service "AppServer" of library
// "AppServer", through which a client dataset fetches its provider's records and applies its
// changes. Packets and deltas are opaque bytes here; the dataset engine defines them.
//
//   GetRecords   "Module" ansi, "Provider" ansi, "Params" struct, "PacketRecords" int
//                -> Result packet
//   ApplyUpdates "Module" ansi, "Provider" ansi, "Delta" packet, "MaxErrors" int
//                -> Result int (refused rows), out "Errors" packet (the refused rows, and the
//                   values the provider set itself on the rows it applied)
// "Params" holds the named parameters as fields, then each unnamed condition text as a field
// without name of type ansi, in order.

#include "platform/rpc/dispatcher.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"

#include <QPointer>
#include <QStringList>

namespace casedesk::rpc {

inline constexpr const char* kAppServerLibrary = "AppServer";
inline constexpr const char* kAppServerService = "AppServer";

// A connection to one server data module over a message and a channel.
class DataModuleConnection {
public:
    // The message and channel must outlive the connection.
    DataModuleConnection(BinMessage& message, HttpChannel& channel, const QString& serverName = QString());

    QString serverName() const { return m_serverName; }
    void setServerName(const QString& name) { m_serverName = name; }
    BinMessage& message() const { return m_message; }
    HttpChannel& channel() const;

    QByteArray GetRecords(const QString& provider, const FieldList& params, const QStringList& conditions,
                          qint32 packetRecords);
    // Returns the number of refused rows; errors receives their packet.
    qint32 ApplyUpdates(const QString& provider, const QByteArray& delta, qint32 maxErrors,
                        QByteArray& errors);

private:
    BinMessage& m_message;
    QPointer<HttpChannel> m_channel;
    QString m_serverName;
};

// The server's view of the two calls.
struct GetRecordsCall {
    QString module;
    QString provider;
    FieldList params;        // the named parameters
    QStringList conditions;  // the unnamed condition texts, in order
    qint32 packetRecords = -1;
};

struct ApplyUpdatesCall {
    QString module;
    QString provider;
    QByteArray delta;
    qint32 maxErrors = 0;
};

GetRecordsCall ReadGetRecords(FieldReader& params);
ApplyUpdatesCall ReadApplyUpdates(FieldReader& params);

using GetRecordsHandler = std::function<QByteArray(const CallContext& context, const GetRecordsCall& call)>;
// Returns the refused rows' count and fills their errors packet.
using ApplyUpdatesHandler =
    std::function<qint32(const CallContext& context, const ApplyUpdatesCall& call, QByteArray& errors)>;

// Registers the two AppServer operations on a dispatcher.
void AddAppServer(Dispatcher& dispatcher, GetRecordsHandler getRecords, ApplyUpdatesHandler applyUpdates);

}  // namespace casedesk::rpc

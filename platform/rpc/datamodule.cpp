#include "platform/rpc/datamodule.h"

#include "platform/rpc/errors.h"

namespace casedesk::rpc {
namespace {

const QString kGetRecords = QStringLiteral("GetRecords");
const QString kApplyUpdates = QStringLiteral("ApplyUpdates");

}  // namespace

DataModuleConnection::DataModuleConnection(BinMessage& message, HttpChannel& channel,
                                           const QString& serverName)
    : m_message(message), m_channel(&channel), m_serverName(serverName)
{
}

HttpChannel& DataModuleConnection::channel() const
{
    if (!m_channel)
        throw TransportError(QStringLiteral("資料模組 %1 的連線已被關閉").arg(m_serverName));
    return *m_channel;
}

QByteArray DataModuleConnection::GetRecords(const QString& provider, const FieldList& params,
                                            const QStringList& conditions, qint32 packetRecords)
{
    FieldList packed;
    packed.reserve(params.size() + conditions.size());
    for (const Field& param : params) {
        if (param.name.isEmpty())
            throw MessageError(QStringLiteral("資料集參數必須有名稱 (%1.%2)").arg(m_serverName, provider));
        packed.append(param);
    }
    for (const QString& condition : conditions)
        packed.append(Field{QString(), Value::ansi(condition)});

    const Request request{QLatin1String(kAppServerLibrary),
                          QLatin1String(kAppServerService),
                          kGetRecords,
                          {{QStringLiteral("Module"), Value::ansi(m_serverName)},
                           {QStringLiteral("Provider"), Value::ansi(provider)},
                           {QStringLiteral("Params"), Value::structure(packed)},
                           {QStringLiteral("PacketRecords"), Value::integer(packetRecords)}}};
    const Reply reply = channel().Dispatch(m_message, request);
    if (!reply.result || reply.result->type() != ValueType::Packet)
        throw MessageError(QStringLiteral("資料模組 %1 的 %2 沒有傳回資料封包").arg(m_serverName, provider));
    return reply.result->bytes();
}

qint32 DataModuleConnection::ApplyUpdates(const QString& provider, const QByteArray& delta, qint32 maxErrors,
                                          QByteArray& errors)
{
    errors.clear();
    const Request request{QLatin1String(kAppServerLibrary),
                          QLatin1String(kAppServerService),
                          kApplyUpdates,
                          {{QStringLiteral("Module"), Value::ansi(m_serverName)},
                           {QStringLiteral("Provider"), Value::ansi(provider)},
                           {QStringLiteral("Delta"), Value::packet(delta)},
                           {QStringLiteral("MaxErrors"), Value::integer(maxErrors)}}};
    const Reply reply = channel().Dispatch(m_message, request);
    if (!reply.result || reply.result->type() != ValueType::Integer)
        throw MessageError(QStringLiteral("資料模組 %1 的 %2 沒有傳回錯誤筆數").arg(m_serverName, provider));
    FieldReader out(reply.out, QStringLiteral("%1.ApplyUpdates").arg(m_serverName));
    errors = out.readPacket(QStringLiteral("Errors"));
    out.finish();
    return reply.result->toInt();
}

GetRecordsCall ReadGetRecords(FieldReader& params)
{
    GetRecordsCall call;
    call.module = params.readAnsi(QStringLiteral("Module"));
    call.provider = params.readAnsi(QStringLiteral("Provider"));
    const FieldList& packed = params.readStruct(QStringLiteral("Params"));
    call.packetRecords = params.readInteger(QStringLiteral("PacketRecords"));
    for (const Field& field : packed) {
        if (!field.name.isEmpty()) {
            if (!call.conditions.isEmpty())
                throw MessageError(QStringLiteral("具名參數 \"%1\" 必須在條件文字之前").arg(field.name));
            call.params.append(field);
        } else if (field.value.type() != ValueType::Ansi) {
            throw MessageError(
                QStringLiteral("條件文字必須是 ansi, 收到 %1").arg(typeTag(field.value.type())));
        } else {
            call.conditions.append(field.value.text());
        }
    }
    return call;
}

ApplyUpdatesCall ReadApplyUpdates(FieldReader& params)
{
    ApplyUpdatesCall call;
    call.module = params.readAnsi(QStringLiteral("Module"));
    call.provider = params.readAnsi(QStringLiteral("Provider"));
    call.delta = params.readPacket(QStringLiteral("Delta"));
    call.maxErrors = params.readInteger(QStringLiteral("MaxErrors"));
    return call;
}

void AddAppServer(Dispatcher& dispatcher, GetRecordsHandler getRecords, ApplyUpdatesHandler applyUpdates)
{
    const QString lib = QLatin1String(kAppServerLibrary);
    const QString svc = QLatin1String(kAppServerService);
    dispatcher.add(
        lib, svc, kGetRecords,
        [getRecords = std::move(getRecords)](const CallContext& context, FieldReader& params, Reply& reply) {
            const GetRecordsCall call = ReadGetRecords(params);
            reply.result = Value::packet(getRecords(context, call));
        });
    dispatcher.add(lib, svc, kApplyUpdates,
                   [applyUpdates = std::move(applyUpdates)](const CallContext& context, FieldReader& params,
                                                            Reply& reply) {
                       const ApplyUpdatesCall call = ReadApplyUpdates(params);
                       QByteArray errors;
                       reply.result = Value::integer(applyUpdates(context, call, errors));
                       reply.out.append(Field{QStringLiteral("Errors"), Value::packet(errors)});
                   });
}

}  // namespace casedesk::rpc

#include "platform/rpc/message.h"

#include "platform/rpc/errors.h"
#include "platform/text/cp950.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QCborValue>

#include <limits>

namespace casedesk::rpc {
namespace {

constexpr const char* kDateTimeFormat = "yyyy/MM/dd HH:mm:ss.zzz";
constexpr int kMaxStructDepth = 32;

[[noreturn]] void fail(const QString& what)
{
    throw MessageError(QStringLiteral("遠端訊息內容錯誤: %1").arg(what));
}

// ---- writing ----

void writeText(QCborStreamWriter& w, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    w.appendTextString(utf8.constData(), utf8.size());
}

void writeFields(QCborStreamWriter& w, const FieldList& fields, int depth);

void writeTypedValue(QCborStreamWriter& w, const Value& value, int depth)
{
    writeText(w, typeTag(value.type()));
    switch (value.type()) {
    case ValueType::Ansi:
        if (!text::isAnsiEncodable(value.text()))
            fail(QStringLiteral("文字 \"%1\" 含有 Big5 無法表示的字元").arg(value.text()));
        writeText(w, value.text());
        break;
    case ValueType::Wide:
    case ValueType::Utf8:
    case ValueType::Enum:
        writeText(w, value.text());
        break;
    case ValueType::Boolean:
        w.append(value.toBool());
        break;
    case ValueType::Integer:
        w.append(static_cast<qint64>(value.toInt()));
        break;
    case ValueType::Double:
        w.append(value.toDouble());
        break;
    case ValueType::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            fail(QStringLiteral("日期時間無效"));
        writeText(w, dt.toLocalTime().toString(QLatin1String(kDateTimeFormat)));
        break;
    }
    case ValueType::Binary:
    case ValueType::Packet: {
        const QByteArray bytes = value.bytes();
        w.appendByteString(bytes.constData(), bytes.size());
        break;
    }
    case ValueType::Struct:
        if (depth >= kMaxStructDepth)
            fail(QStringLiteral("結構層次過深"));
        writeFields(w, value.fields(), depth + 1);
        break;
    }
}

void writeFields(QCborStreamWriter& w, const FieldList& fields, int depth)
{
    w.startArray(static_cast<quint64>(fields.size()));
    for (const Field& field : fields) {
        w.startArray(3);
        writeText(w, field.name);
        writeTypedValue(w, field.value, depth);
        w.endArray();
    }
    w.endArray();
}

// ---- reading ----

QCborValue parseBody(QByteArrayView body)
{
    QCborStreamReader reader(body.toByteArray());
    const QCborValue root = QCborValue::fromCbor(reader);
    const QCborError error = reader.lastError();
    if (error.c != QCborError::NoError) {
        if (error.c == QCborError::EndOfFile)
            fail(QStringLiteral("訊息不完整"));
        fail(QStringLiteral("不是正確的 CBOR (%1)").arg(error.toString()));
    }
    if (reader.currentOffset() != body.size())
        fail(QStringLiteral("訊息後有多餘的資料"));
    if (!root.isMap())
        fail(QStringLiteral("訊息不是對照表"));
    return root;
}

void checkKeys(const QCborMap& map, std::initializer_list<const char*> allowed, const QString& what)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().isString())
            fail(QStringLiteral("%1 的鍵不是文字").arg(what));
        bool known = false;
        for (const char* name : allowed)
            known = known || it.key().toString() == QLatin1String(name);
        if (!known)
            fail(QStringLiteral("%1 有不明的鍵 \"%2\"").arg(what, it.key().toString()));
    }
}

QString requireText(const QCborMap& map, const char* key, const QString& what)
{
    const QCborValue v = map.value(QLatin1String(key));
    if (!v.isString())
        fail(QStringLiteral("%1 缺少文字 \"%2\"").arg(what, QLatin1String(key)));
    return v.toString();
}

FieldList readFields(const QCborValue& v, const QString& what, int depth);

Value readTypedValue(const QCborValue& tagValue, const QCborValue& v, const QString& what, int depth)
{
    if (!tagValue.isString())
        fail(QStringLiteral("%1 的型別不是文字").arg(what));
    ValueType type;
    if (!typeFromTag(tagValue.toString(), type))
        fail(QStringLiteral("%1 的型別 \"%2\" 不明").arg(what, tagValue.toString()));
    auto mismatch = [&]() -> void { fail(QStringLiteral("%1 的值不是 %2").arg(what, tagValue.toString())); };
    switch (type) {
    case ValueType::Ansi:
        if (!v.isString())
            mismatch();
        if (!text::isAnsiEncodable(v.toString()))
            fail(QStringLiteral("%1 含有 Big5 無法表示的字元").arg(what));
        return Value::ansi(v.toString());
    case ValueType::Wide:
        if (!v.isString())
            mismatch();
        return Value::wide(v.toString());
    case ValueType::Utf8:
        if (!v.isString())
            mismatch();
        return Value::utf8(v.toString());
    case ValueType::Enum:
        if (!v.isString())
            mismatch();
        return Value::enumeration(v.toString());
    case ValueType::Boolean:
        if (!v.isBool())
            mismatch();
        return Value::boolean(v.toBool());
    case ValueType::Integer: {
        if (!v.isInteger())
            mismatch();
        const qint64 n = v.toInteger();
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("%1 的整數 %2 超出範圍").arg(what).arg(n));
        return Value::integer(static_cast<qint32>(n));
    }
    case ValueType::Double:
        if (!v.isDouble())
            mismatch();
        return Value::real(v.toDouble());
    case ValueType::DateTime: {
        if (!v.isString())
            mismatch();
        const QDateTime dt = QDateTime::fromString(v.toString(), QLatin1String(kDateTimeFormat));
        if (!dt.isValid())
            fail(QStringLiteral("%1 的日期時間 \"%2\" 無效").arg(what, v.toString()));
        return Value::dateTime(dt);
    }
    case ValueType::Binary:
        if (!v.isByteArray())
            mismatch();
        return Value::binary(v.toByteArray());
    case ValueType::Packet:
        if (!v.isByteArray())
            mismatch();
        return Value::packet(v.toByteArray());
    case ValueType::Struct:
        if (depth >= kMaxStructDepth)
            fail(QStringLiteral("結構層次過深"));
        return Value::structure(readFields(v, what, depth + 1));
    }
    fail(QStringLiteral("%1 的型別不明").arg(what));
}

FieldList readFields(const QCborValue& v, const QString& what, int depth)
{
    if (!v.isArray())
        fail(QStringLiteral("%1 不是陣列").arg(what));
    const QCborArray items = v.toArray();
    FieldList fields;
    fields.reserve(items.size());
    for (const QCborValue& item : items) {
        const QCborArray triple = item.toArray();
        if (!item.isArray() || triple.size() != 3 || !triple.at(0).isString())
            fail(QStringLiteral("%1 的項目不是 [名稱, 型別, 值]").arg(what));
        const QString name = triple.at(0).toString();
        const QString where = QStringLiteral("%1 的 \"%2\"").arg(what, name);
        fields.append(Field{name, readTypedValue(triple.at(1), triple.at(2), where, depth)});
    }
    return fields;
}

}  // namespace

QByteArray EncodeRequest(const Request& request)
{
    QByteArray body;
    QCborStreamWriter w(&body);
    w.startMap(4);
    writeText(w, QStringLiteral("lib"));
    writeText(w, request.library);
    writeText(w, QStringLiteral("svc"));
    writeText(w, request.service);
    writeText(w, QStringLiteral("op"));
    writeText(w, request.operation);
    writeText(w, QStringLiteral("params"));
    writeFields(w, request.params, 0);
    w.endMap();
    return body;
}

Request DecodeRequest(QByteArrayView body)
{
    const QCborMap map = parseBody(body).toMap();
    const QString what = QStringLiteral("要求");
    checkKeys(map, {"lib", "svc", "op", "params"}, what);
    Request request;
    request.library = requireText(map, "lib", what);
    request.service = requireText(map, "svc", what);
    request.operation = requireText(map, "op", what);
    if (!map.contains(QLatin1String("params")))
        fail(QStringLiteral("要求缺少 \"params\""));
    request.params = readFields(map.value(QLatin1String("params")), QStringLiteral("參數"), 0);
    return request;
}

QByteArray EncodeReply(const Reply& reply)
{
    QByteArray body;
    QCborStreamWriter w(&body);
    if (reply.fault) {
        w.startMap(1);
        writeText(w, QStringLiteral("exc"));
        w.startMap(2);
        writeText(w, QStringLiteral("class"));
        writeText(w, reply.fault->className);
        writeText(w, QStringLiteral("message"));
        writeText(w, reply.fault->message);
        w.endMap();
        w.endMap();
        return body;
    }
    w.startMap(reply.result ? 2 : 1);
    if (reply.result) {
        writeText(w, QStringLiteral("result"));
        w.startArray(2);
        writeTypedValue(w, *reply.result, 0);
        w.endArray();
    }
    writeText(w, QStringLiteral("out"));
    writeFields(w, reply.out, 0);
    w.endMap();
    return body;
}

Reply DecodeReply(QByteArrayView body)
{
    const QCborMap map = parseBody(body).toMap();
    const QString what = QStringLiteral("回覆");
    Reply reply;
    if (map.contains(QLatin1String("exc"))) {
        checkKeys(map, {"exc"}, what);
        const QCborValue exc = map.value(QLatin1String("exc"));
        if (!exc.isMap())
            fail(QStringLiteral("例外不是對照表"));
        const QCborMap excMap = exc.toMap();
        const QString excWhat = QStringLiteral("例外");
        checkKeys(excMap, {"class", "message"}, excWhat);
        reply.fault = RemoteFault{requireText(excMap, "class", excWhat), requireText(excMap, "message", excWhat)};
        if (reply.fault->className.isEmpty())
            fail(QStringLiteral("例外沒有類別名稱"));
        return reply;
    }
    checkKeys(map, {"result", "out"}, what);
    if (map.contains(QLatin1String("result"))) {
        const QCborArray result = map.value(QLatin1String("result")).toArray();
        if (!map.value(QLatin1String("result")).isArray() || result.size() != 2)
            fail(QStringLiteral("\"result\" 不是 [型別, 值]"));
        reply.result = readTypedValue(result.at(0), result.at(1), QStringLiteral("結果"), 0);
    }
    if (!map.contains(QLatin1String("out")))
        fail(QStringLiteral("回覆缺少 \"out\""));
    reply.out = readFields(map.value(QLatin1String("out")), QStringLiteral("傳回參數"), 0);
    return reply;
}

BinMessage::BinMessage() : m_clientId(QUuid::createUuid()) {}

BinMessage::BinMessage(const QUuid& clientId) : m_clientId(clientId) {}

}  // namespace casedesk::rpc

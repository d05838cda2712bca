#include "platform/rpc/message.h"

#include "platform/rpc/errors.h"
#include "platform/text/cp950.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>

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

// About the encoded size, so the body is allocated once.
qsizetype estimateFields(const FieldList& fields);

qsizetype estimateValue(const Value& value)
{
    switch (value.type()) {
        case ValueType::Binary:
        case ValueType::Packet:
            return 16 + value.bytes().size();
        case ValueType::Ansi:
        case ValueType::Wide:
        case ValueType::Utf8:
        case ValueType::Enum:
            return 16 + 3 * value.text().size();
        case ValueType::Struct:
            return 16 + estimateFields(value.fields());
        default:
            return 32;
    }
}

qsizetype estimateFields(const FieldList& fields)
{
    qsizetype size = 8;
    for (const Field& field : fields)
        size += 8 + 3 * field.name.size() + estimateValue(field.value);
    return size;
}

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

// Reads a body straight from its bytes, checking every item on the way.
class BodyReader {
public:
    explicit BodyReader(QByteArrayView body)
        : m_data(body.data()), m_size(body.size()), m_r(body.data(), body.size())
    {
        check();
    }

    void enterMap(const QString& what)
    {
        check();
        if (!m_r.isMap())
            fail(QStringLiteral("%1不是對照表").arg(what));
        m_r.enterContainer();
        check();
    }

    void enterArray(const QString& what)
    {
        check();
        if (!m_r.isArray())
            fail(QStringLiteral("%1不是陣列").arg(what));
        m_r.enterContainer();
        check();
    }

    bool hasNext()
    {
        check();
        return m_r.hasNext();
    }

    void leave(const QString& what)
    {
        if (hasNext())
            fail(QStringLiteral("%1有多餘的項目").arg(what));
        m_r.leaveContainer();
        check();
    }

    bool isText() { return check(), m_r.isString(); }
    bool isBytes() { return check(), m_r.isByteArray(); }

    QString text(const QString& what)
    {
        check();
        if (!m_r.isString())
            fail(QStringLiteral("%1不是文字").arg(what));
        QString text;
        auto chunk = m_r.readString();
        while (chunk.status == QCborStreamReader::Ok) {
            text += chunk.data;
            chunk = m_r.readString();
        }
        check();
        return text;
    }

    // Where the byte string about to be read lies in the body: offset and size. False for one in
    // chunks.
    bool bytesAt(const QString& what, qsizetype& offset, qsizetype& size)
    {
        check();
        if (!m_r.isByteArray())
            fail(QStringLiteral("%1不是位元組串").arg(what));
        const qsizetype at = qsizetype(m_r.currentOffset());
        if (at < 0 || at >= m_size)
            return false;
        const auto first = static_cast<unsigned char>(m_data[at]);
        const int info = first & 0x1f;
        const int lengthSize = info < 24    ? 0
                               : info == 24 ? 1
                               : info == 25 ? 2
                               : info == 26 ? 4
                               : info == 27 ? 8
                                            : -1;
        if (lengthSize < 0 || m_size - at - 1 < lengthSize)
            return false;
        quint64 length = info < 24 ? quint64(info) : 0;
        for (int i = 0; i < lengthSize; ++i)
            length = (length << 8) | static_cast<unsigned char>(m_data[at + 1 + i]);
        const qsizetype start = at + 1 + lengthSize;
        if (length > quint64(m_size - start))
            fail(QStringLiteral("訊息不完整"));
        m_r.next();  // past the string without copying it
        check();
        offset = start;
        size = qsizetype(length);
        return true;
    }

    QByteArray bytes(const QString& what)
    {
        qsizetype offset = 0;
        qsizetype size = 0;
        if (bytesAt(what, offset, size))
            return QByteArray(m_data + offset, size);
        QByteArray bytes;
        auto chunk = m_r.readByteArray();
        while (chunk.status == QCborStreamReader::Ok) {
            bytes += chunk.data;
            chunk = m_r.readByteArray();
        }
        check();
        return bytes;
    }

    bool boolean(const QString& what)
    {
        check();
        if (!m_r.isBool())
            fail(QStringLiteral("%1不是 bool").arg(what));
        const bool value = m_r.toBool();
        m_r.next();
        return value;
    }

    qint32 int32(const QString& what)
    {
        check();
        qint64 value = 0;
        if (m_r.isUnsignedInteger()) {
            const quint64 n = m_r.toUnsignedInteger();
            if (n > quint64(std::numeric_limits<qint32>::max()))
                fail(QStringLiteral("%1的整數 %2 超出範圍").arg(what).arg(n));
            value = qint64(n);
        } else if (m_r.isNegativeInteger()) {
            const quint64 magnitude = quint64(m_r.toNegativeInteger());
            if (magnitude > quint64(std::numeric_limits<qint32>::max()) + 1)
                fail(QStringLiteral("%1的整數超出範圍").arg(what));
            value = -qint64(magnitude);
        } else {
            fail(QStringLiteral("%1不是整數").arg(what));
        }
        m_r.next();
        return static_cast<qint32>(value);
    }

    quint64 unsignedInteger(const QString& what)
    {
        check();
        if (!m_r.isUnsignedInteger())
            fail(QStringLiteral("%1不是正整數").arg(what));
        const quint64 value = m_r.toUnsignedInteger();
        m_r.next();
        return value;
    }

    double real(const QString& what)
    {
        check();
        double value = 0;
        if (m_r.isDouble())
            value = m_r.toDouble();
        else if (m_r.isFloat())
            value = m_r.toFloat();
        else if (m_r.isFloat16())
            value = m_r.toFloat16();
        else
            fail(QStringLiteral("%1不是 double").arg(what));
        m_r.next();
        return value;
    }

    // The whole body must be one item.
    void finish()
    {
        if (m_r.currentOffset() != m_size)
            fail(QStringLiteral("訊息後有多餘的資料"));
    }

private:
    void check()
    {
        const QCborError error = m_r.lastError();
        if (error.c == QCborError::NoError)
            return;
        if (error.c == QCborError::EndOfFile)
            fail(QStringLiteral("訊息不完整"));
        fail(QStringLiteral("不是正確的 CBOR (%1)").arg(error.toString()));
    }

    const char* m_data;
    qsizetype m_size;
    QCborStreamReader m_r;
};

FieldList readFields(BodyReader& r, const QString& what, int depth);

Value readValue(BodyReader& r, const QString& tag, const QString& what, int depth)
{
    ValueType type;
    if (!typeFromTag(tag, type))
        fail(QStringLiteral("%1 的型別 \"%2\" 不明").arg(what, tag));
    const QString valueWhat = QStringLiteral("%1 的值").arg(what);
    switch (type) {
        case ValueType::Ansi: {
            const QString text = r.text(valueWhat);
            if (!text::isAnsiEncodable(text))
                fail(QStringLiteral("%1 含有 Big5 無法表示的字元").arg(what));
            return Value::ansi(text);
        }
        case ValueType::Wide:
            return Value::wide(r.text(valueWhat));
        case ValueType::Utf8:
            return Value::utf8(r.text(valueWhat));
        case ValueType::Enum:
            return Value::enumeration(r.text(valueWhat));
        case ValueType::Boolean:
            return Value::boolean(r.boolean(valueWhat));
        case ValueType::Integer:
            return Value::integer(r.int32(valueWhat));
        case ValueType::Double:
            return Value::real(r.real(valueWhat));
        case ValueType::DateTime: {
            const QString text = r.text(valueWhat);
            const QDateTime dt = QDateTime::fromString(text, QLatin1String(kDateTimeFormat));
            if (!dt.isValid())
                fail(QStringLiteral("%1 的日期時間 \"%2\" 無效").arg(what, text));
            return Value::dateTime(dt);
        }
        case ValueType::Binary:
            return Value::binary(r.bytes(valueWhat));
        case ValueType::Packet:
            return Value::packet(r.bytes(valueWhat));
        case ValueType::Struct:
            if (depth >= kMaxStructDepth)
                fail(QStringLiteral("結構層次過深"));
            return Value::structure(readFields(r, what, depth + 1));
    }
    fail(QStringLiteral("%1 的型別不明").arg(what));
}

FieldList readFields(BodyReader& r, const QString& what, int depth)
{
    r.enterArray(what);
    FieldList fields;
    while (r.hasNext()) {
        const QString item = QStringLiteral("%1 的項目").arg(what);
        r.enterArray(item);
        if (!r.hasNext() || !r.isText())
            fail(QStringLiteral("%1不是 [名稱, 型別, 值]").arg(item));
        const QString name = r.text(item);
        const QString where = QStringLiteral("%1 的 \"%2\"").arg(what, name);
        if (!r.hasNext() || !r.isText())
            fail(QStringLiteral("%1 沒有型別").arg(where));
        const QString tag = r.text(where);
        if (!r.hasNext())
            fail(QStringLiteral("%1 沒有值").arg(where));
        fields.append(Field{name, readValue(r, tag, where, depth)});
        r.leave(item);
    }
    r.leave(what);
    return fields;
}

// Reads the keys of a map in any order; each known key once, no other key.
template <class OnKey>
void readMap(BodyReader& r, const QString& what, std::initializer_list<const char*> known, OnKey onKey)
{
    r.enterMap(what);
    QStringList seen;
    while (r.hasNext()) {
        const QString key = r.text(QStringLiteral("%1的鍵").arg(what));
        bool isKnown = false;
        for (const char* name : known)
            isKnown = isKnown || key == QLatin1String(name);
        if (!isKnown)
            fail(QStringLiteral("%1有不明的鍵 \"%2\"").arg(what, key));
        if (seen.contains(key))
            fail(QStringLiteral("%1的鍵 \"%2\" 重複").arg(what, key));
        seen << key;
        if (!r.hasNext())
            fail(QStringLiteral("%1的鍵 \"%2\" 沒有值").arg(what, key));
        onKey(key);
    }
    r.leave(what);
}

}  // namespace

QByteArray EncodeRequest(const Request& request)
{
    QByteArray body;
    body.reserve(96 + 3 * (request.library.size() + request.service.size() + request.operation.size()) +
                 estimateFields(request.params));
    QCborStreamWriter w(&body);
    w.startMap(request.session ? 6 : 4);
    writeText(w, QStringLiteral("lib"));
    writeText(w, request.library);
    writeText(w, QStringLiteral("svc"));
    writeText(w, request.service);
    writeText(w, QStringLiteral("op"));
    writeText(w, request.operation);
    writeText(w, QStringLiteral("params"));
    writeFields(w, request.params, 0);
    if (request.session) {
        writeText(w, QStringLiteral("session"));
        w.appendByteString(request.session->secret.constData(), request.session->secret.size());
        writeText(w, QStringLiteral("seq"));
        w.append(request.session->seq);
    }
    w.endMap();
    return body;
}

Request DecodeRequest(QByteArrayView body)
{
    BodyReader r(body);
    Request request;
    QStringList present;
    SessionTicket ticket;
    readMap(r, QStringLiteral("要求"), {"lib", "svc", "op", "params", "session", "seq"},
            [&](const QString& key) {
                present << key;
                if (key == QLatin1String("lib"))
                    request.library = r.text(QStringLiteral("\"lib\""));
                else if (key == QLatin1String("svc"))
                    request.service = r.text(QStringLiteral("\"svc\""));
                else if (key == QLatin1String("op"))
                    request.operation = r.text(QStringLiteral("\"op\""));
                else if (key == QLatin1String("session"))
                    ticket.secret = r.bytes(QStringLiteral("\"session\""));
                else if (key == QLatin1String("seq"))
                    ticket.seq = r.unsignedInteger(QStringLiteral("\"seq\""));
                else
                    request.params = readFields(r, QStringLiteral("參數"), 0);
            });
    r.finish();
    for (const char* key : {"lib", "svc", "op", "params"})
        if (!present.contains(QLatin1String(key)))
            fail(QStringLiteral("要求缺少 \"%1\"").arg(QLatin1String(key)));
    const bool hasSecret = present.contains(QLatin1String("session"));
    if (hasSecret != present.contains(QLatin1String("seq")))
        fail(QStringLiteral("要求的 \"session\" 與 \"seq\" 必須一起出現"));
    if (hasSecret) {
        if (ticket.secret.size() != kSessionSecretSize)
            fail(QStringLiteral("要求的 \"session\" 不是 %1 位元組").arg(kSessionSecretSize));
        if (ticket.seq == 0 || ticket.seq > quint64(std::numeric_limits<qint64>::max()))
            fail(QStringLiteral("要求的 \"seq\" 超出範圍"));
        request.session = ticket;
    }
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
    body.reserve(64 + (reply.result ? estimateValue(*reply.result) : 0) + estimateFields(reply.out) +
                 reply.session.size());
    w.startMap((reply.result ? 2 : 1) + (reply.session.isEmpty() ? 0 : 1));
    if (reply.result) {
        writeText(w, QStringLiteral("result"));
        w.startArray(2);
        writeTypedValue(w, *reply.result, 0);
        w.endArray();
    }
    writeText(w, QStringLiteral("out"));
    writeFields(w, reply.out, 0);
    if (!reply.session.isEmpty()) {
        writeText(w, QStringLiteral("session"));
        w.appendByteString(reply.session.constData(), reply.session.size());
    }
    w.endMap();
    return body;
}

namespace {

// owned: the body itself, when the reply may keep its memory: a result of bytes (a data packet,
// most often the whole body but for a few bytes) is then the body cut to it, not a copy.
Reply decodeReply(QByteArrayView body, QByteArray* owned)
{
    BodyReader r(body);
    Reply reply;
    qsizetype resultOffset = -1;
    qsizetype resultSize = 0;
    ValueType resultType = ValueType::Packet;
    bool hasOut = false;
    bool hasSession = false;
    readMap(r, QStringLiteral("回覆"), {"result", "out", "exc", "session"}, [&](const QString& key) {
        if (key == QLatin1String("exc")) {
            RemoteFault fault;
            bool hasClass = false;
            bool hasMessage = false;
            readMap(r, QStringLiteral("例外"), {"class", "message"}, [&](const QString& excKey) {
                if (excKey == QLatin1String("class")) {
                    fault.className = r.text(QStringLiteral("例外類別"));
                    hasClass = true;
                } else {
                    fault.message = r.text(QStringLiteral("例外訊息"));
                    hasMessage = true;
                }
            });
            if (!hasClass || fault.className.isEmpty() || !hasMessage)
                fail(QStringLiteral("例外缺少類別名稱或訊息"));
            reply.fault = fault;
        } else if (key == QLatin1String("result")) {
            const QString what = QStringLiteral("結果");
            r.enterArray(what);
            if (!r.hasNext() || !r.isText())
                fail(QStringLiteral("\"result\" 不是 [型別, 值]"));
            const QString tag = r.text(what);
            if (!r.hasNext())
                fail(QStringLiteral("\"result\" 不是 [型別, 值]"));
            if (owned && typeFromTag(tag, resultType) &&
                (resultType == ValueType::Packet || resultType == ValueType::Binary) &&
                r.bytesAt(QStringLiteral("%1 的值").arg(what), resultOffset, resultSize)) {
                // taken from the body once the whole reply is checked
            } else {
                resultOffset = -1;
                reply.result = readValue(r, tag, what, 0);
            }
            r.leave(what);
        } else if (key == QLatin1String("session")) {
            reply.session = r.bytes(QStringLiteral("\"session\""));
            hasSession = true;
        } else {
            reply.out = readFields(r, QStringLiteral("傳回參數"), 0);
            hasOut = true;
        }
    });
    r.finish();
    if (reply.fault) {
        if (reply.result || hasOut || hasSession)
            fail(QStringLiteral("回覆同時有例外與結果"));
        return reply;
    }
    if (!hasOut)
        fail(QStringLiteral("回覆缺少 \"out\""));
    if (hasSession && reply.session.size() != kSessionSecretSize)
        fail(QStringLiteral("回覆的 \"session\" 不是 %1 位元組").arg(kSessionSecretSize));
    if (resultOffset >= 0) {
        QByteArray bytes = std::move(*owned);
        bytes.truncate(resultOffset + resultSize);
        bytes.remove(0, resultOffset);  // drops the front without copying the rest
        reply.result = resultType == ValueType::Packet ? Value::packet(bytes) : Value::binary(bytes);
    }
    return reply;
}

}  // namespace

Reply DecodeReply(QByteArrayView body)
{
    return decodeReply(body, nullptr);
}

Reply DecodeReply(QByteArray&& body)
{
    return decodeReply(body, &body);
}

BinMessage::BinMessage() : m_clientId(QUuid::createUuid()) {}

BinMessage::BinMessage(const QUuid& clientId) : m_clientId(clientId) {}

void BinMessage::setClientId(const QUuid& clientId)
{
    if (clientId != m_clientId)
        clearSession();
    m_clientId = clientId;
}

void BinMessage::setSession(const QByteArray& secret)
{
    m_secret = secret;
    m_lastSeq = 0;
}

void BinMessage::clearSession()
{
    m_secret.clear();
    m_lastSeq = 0;
}

std::optional<SessionTicket> BinMessage::nextTicket()
{
    if (m_secret.isEmpty())
        return std::nullopt;
    return SessionTicket{m_secret, ++m_lastSeq};
}

}  // namespace casedesk::rpc

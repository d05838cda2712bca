// The message body: every value type round-trips with its name, order and type; the wire holds
// what the format says; anything malformed is a MessageError, never a crash.

#include "platform/rpc/errors.h"
#include "platform/rpc/message.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <limits>

using namespace casedesk::rpc;

namespace {

FieldList everyType()
{
    return {
        {QStringLiteral("a"), Value::ansi(QStringLiteral("消防 ABC"))},
        {QStringLiteral("w"), Value::wide(QStringLiteral("𠀀 wide"))},
        {QStringLiteral("u"), Value::utf8(QStringLiteral("訊息 é"))},
        {QStringLiteral("b"), Value::boolean(true)},
        {QStringLiteral("i"), Value::integer(std::numeric_limits<qint32>::min())},
        {QStringLiteral("d"), Value::real(3.25)},
        {QStringLiteral("t"), Value::dateTime(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5, 678)))},
        {QStringLiteral("x"), Value::binary(QByteArray("\x00\x01\xff", 3))},
        {QStringLiteral("e"), Value::enumeration(QStringLiteral("KaCOMPANY"))},
        {QStringLiteral("s"), Value::structure({{QStringLiteral("inner"), Value::integer(7)},
                                                {QString(), Value::ansi(QStringLiteral("A = 'x'"))}})},
        {QStringLiteral("p"), Value::packet(QByteArray(5000, 'p'))},
    };
}

QByteArray cbor(const QCborValue& v)
{
    return v.toCbor();
}

QCborArray triple(const char* name, const char* type, const QCborValue& value)
{
    return QCborArray{QString::fromLatin1(name), QString::fromLatin1(type), value};
}

// An array of the items (a braced list of one array would copy that array instead).
QCborArray items(std::initializer_list<QCborValue> values)
{
    QCborArray array;
    for (const QCborValue& v : values)
        array.append(v);
    return array;
}

QByteArray requestWith(std::initializer_list<QCborValue> paramList)
{
    const QCborArray params = items(paramList);
    return cbor(QCborMap{{QStringLiteral("lib"), QStringLiteral("L")},
                         {QStringLiteral("svc"), QStringLiteral("S")},
                         {QStringLiteral("op"), QStringLiteral("O")},
                         {QStringLiteral("params"), params}});
}

}  // namespace

TEST(Message, RequestRoundTripKeepsNamesOrderTypesAndValues)
{
    const Request request{QStringLiteral("QRAKaLibrary"), QStringLiteral("QRAKaService"),
                          QStringLiteral("LoginByCDC"), everyType()};
    const Request back = DecodeRequest(EncodeRequest(request));
    EXPECT_EQ(back.library, request.library);
    EXPECT_EQ(back.service, request.service);
    EXPECT_EQ(back.operation, request.operation);
    EXPECT_EQ(back.params, request.params);
}

TEST(Message, ReplyRoundTripWithAndWithoutResultAndWithFault)
{
    Reply reply;
    reply.result = Value::binary(QByteArray(100, 'r'));
    reply.out = everyType();
    Reply back = DecodeReply(EncodeReply(reply));
    ASSERT_TRUE(back.result);
    EXPECT_EQ(*back.result, *reply.result);
    EXPECT_EQ(back.out, reply.out);
    EXPECT_FALSE(back.fault);

    // A packet result, given in one piece or in chunks, reads the same whether the body is lent
    // or handed over (then the result keeps the body's memory).
    reply.result = Value::packet(QByteArray(5000, 'p'));
    const QByteArray body = EncodeReply(reply);
    QByteArray chunked;
    {
        QCborStreamWriter w(&chunked);
        w.startMap(2);
        w.append(QLatin1String("result"));
        w.startArray(2);
        w.append(typeTag(ValueType::Packet));
        w.endArray();
        w.append(QLatin1String("out"));
        w.startArray(0);
        w.endArray();
        w.endMap();
    }
    chunked.insert(chunked.indexOf("\x66packet") + 7, QByteArray::fromHex("5f4161420203ff"));
    for (const QByteArray& given : {body, chunked}) {
        const Reply lent = DecodeReply(QByteArrayView(given));
        const Reply handed = DecodeReply(QByteArray(given));
        ASSERT_TRUE(lent.result && handed.result);
        EXPECT_EQ(*handed.result, *lent.result);
        EXPECT_EQ(handed.out, lent.out);
    }
    EXPECT_EQ(*DecodeReply(QByteArray(body)).result, *reply.result);
    EXPECT_EQ(DecodeReply(QByteArray(chunked)).result->bytes(), QByteArray::fromHex("610203"));

    back = DecodeReply(EncodeReply(Reply{}));
    EXPECT_FALSE(back.result);
    EXPECT_TRUE(back.out.isEmpty());

    Reply fault;
    fault.fault = RemoteFault{QStringLiteral("ERRNOTLOGIN"), QStringLiteral("使用者未登入")};
    back = DecodeReply(EncodeReply(fault));
    ASSERT_TRUE(back.fault);
    EXPECT_EQ(back.fault->className, QStringLiteral("ERRNOTLOGIN"));
    EXPECT_EQ(back.fault->message, QStringLiteral("使用者未登入"));
}

TEST(Message, WireLayoutIsTheDocumentedOne)
{
    const QByteArray body = EncodeRequest(
        Request{QStringLiteral("L"),
                QStringLiteral("S"),
                QStringLiteral("O"),
                {{QStringLiteral("When"), Value::dateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)))},
                 {QStringLiteral("N"), Value::integer(-5)}}});
    const QCborMap map = QCborValue::fromCbor(body).toMap();
    EXPECT_EQ(map.keys().size(), 4);
    EXPECT_EQ(map.value(QStringLiteral("lib")).toString(), QStringLiteral("L"));
    const QCborArray params = map.value(QStringLiteral("params")).toArray();
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params.at(0).toArray(), triple("When", "datetime", QStringLiteral("2024/01/02 03:04:05.006")));
    EXPECT_EQ(params.at(1).toArray(), triple("N", "int", -5));

    Reply reply;
    reply.result = Value::boolean(true);
    const QCborMap replyMap = QCborValue::fromCbor(EncodeReply(reply)).toMap();
    EXPECT_EQ(replyMap.value(QStringLiteral("result")).toArray(), (QCborArray{QStringLiteral("bool"), true}));
    EXPECT_TRUE(replyMap.value(QStringLiteral("out")).isArray());
}

TEST(Message, SessionsTravelInsideTheBodyAndAreChecked)
{
    const QByteArray secret(kSessionSecretSize, '\x7f');
    Request request{QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("O"), {}};
    request.session = SessionTicket{secret, 42};
    const QByteArray body = EncodeRequest(request);
    const QCborMap map = QCborValue::fromCbor(body).toMap();
    EXPECT_EQ(map.keys().size(), 6);
    EXPECT_EQ(map.value(QStringLiteral("session")).toByteArray(), secret);
    EXPECT_EQ(map.value(QStringLiteral("seq")).toInteger(), 42);
    const Request back = DecodeRequest(body);
    ASSERT_TRUE(back.session);
    EXPECT_EQ(back.session->secret, secret);
    EXPECT_EQ(back.session->seq, 42u);
    EXPECT_FALSE(DecodeRequest(EncodeRequest(Request{
                                   QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("O"), {}}))
                     .session);

    const auto withSession = [](std::initializer_list<std::pair<const char*, QCborValue>> extra) {
        QCborMap map{{QStringLiteral("lib"), QStringLiteral("L")},
                     {QStringLiteral("svc"), QStringLiteral("S")},
                     {QStringLiteral("op"), QStringLiteral("O")},
                     {QStringLiteral("params"), QCborArray{}}};
        for (const auto& [key, value] : extra)
            map.insert(QString::fromLatin1(key), value);
        return cbor(map);
    };
    const struct {
        const char* what;
        QByteArray body;
    } bad[] = {
        {"secret without number", withSession({{"session", secret}})},
        {"number without secret", withSession({{"seq", 1}})},
        {"short secret", withSession({{"session", secret.left(15)}, {"seq", 1}})},
        {"secret as text", withSession({{"session", QString::fromLatin1(secret)}, {"seq", 1}})},
        {"number zero", withSession({{"session", secret}, {"seq", 0}})},
        {"negative number", withSession({{"session", secret}, {"seq", -1}})},
        {"number as text", withSession({{"session", secret}, {"seq", QStringLiteral("1")}})},
    };
    for (const auto& c : bad)
        EXPECT_THROW(DecodeRequest(c.body), MessageError) << c.what;

    // A login's reply gives the secret beside its result and out parameters.
    Reply reply;
    reply.result = Value::boolean(true);
    reply.session = secret;
    const Reply login = DecodeReply(EncodeReply(reply));
    EXPECT_EQ(login.session, secret);
    EXPECT_TRUE(login.result->toBool());
    EXPECT_TRUE(DecodeReply(EncodeReply(Reply{})).session.isEmpty());
    EXPECT_THROW(DecodeReply(cbor(QCborMap{{QStringLiteral("out"), QCborArray{}},
                                           {QStringLiteral("session"), secret.left(8)}})),
                 MessageError);
    EXPECT_THROW(DecodeReply(cbor(QCborMap{
                     {QStringLiteral("exc"), QCborMap{{QStringLiteral("class"), QStringLiteral("E")},
                                                      {QStringLiteral("message"), QStringLiteral("m")}}},
                     {QStringLiteral("session"), secret}})),
                 MessageError);
}

TEST(Message, AnsiTextMustHaveBig5Form)
{
    const Request request{QStringLiteral("L"),
                          QStringLiteral("S"),
                          QStringLiteral("O"),
                          {{QStringLiteral("a"), Value::ansi(QStringLiteral("😀"))}}};
    EXPECT_THROW(EncodeRequest(request), MessageError);
    EXPECT_THROW(DecodeRequest(requestWith({triple("a", "ansi", QStringLiteral("😀"))})), MessageError);
    EXPECT_NO_THROW(DecodeRequest(requestWith({triple("a", "wide", QStringLiteral("😀"))})));
}

TEST(Message, MalformedBodiesAreMessageErrors)
{
    const QByteArray good = EncodeRequest(Request{QStringLiteral("L"),
                                                  QStringLiteral("S"),
                                                  QStringLiteral("O"),
                                                  {{QStringLiteral("n"), Value::integer(1)}}});
    const struct {
        const char* what;
        QByteArray body;
    } cases[] = {
        {"empty", QByteArray()},
        {"not CBOR", QByteArray("\xff\xff\xff", 3)},
        {"cut short", good.left(good.size() - 3)},
        {"trailing bytes", good + "x"},
        {"not a map", cbor(QCborArray{1, 2})},
        {"missing params", cbor(QCborMap{{QStringLiteral("lib"), QStringLiteral("L")},
                                         {QStringLiteral("svc"), QStringLiteral("S")},
                                         {QStringLiteral("op"), QStringLiteral("O")}})},
        {"unknown key", cbor(QCborMap{{QStringLiteral("lib"), QStringLiteral("L")},
                                      {QStringLiteral("svc"), QStringLiteral("S")},
                                      {QStringLiteral("op"), QStringLiteral("O")},
                                      {QStringLiteral("params"), QCborArray{}},
                                      {QStringLiteral("x"), 1}})},
        {"unknown type", requestWith({triple("n", "int64", 1)})},
        {"value of another type", requestWith({triple("n", "int", QStringLiteral("1"))})},
        {"int beyond 32 bits", requestWith({triple("n", "int", qint64(1) << 31)})},
        {"two-item field", requestWith({QCborArray{QStringLiteral("n"), QStringLiteral("int")}})},
        {"params not an array", cbor(QCborMap{{QStringLiteral("lib"), QStringLiteral("L")},
                                              {QStringLiteral("svc"), QStringLiteral("S")},
                                              {QStringLiteral("op"), QStringLiteral("O")},
                                              {QStringLiteral("params"), 3}})},
        {"field not an array", requestWith({QStringLiteral("n")})},
        {"bad date", requestWith({triple("t", "datetime", QStringLiteral("2024-01-02"))})},
        {"bool as int", requestWith({triple("b", "bool", 1)})},
        {"struct not an array", requestWith({triple("s", "struct", 1)})},
    };
    for (const auto& c : cases)
        EXPECT_THROW(DecodeRequest(c.body), MessageError) << c.what;

    QByteArray duplicate;
    QCborStreamWriter w(&duplicate);
    w.startMap(5);
    for (const char* key : {"lib", "svc", "op", "op"}) {
        w.append(QLatin1String(key));
        w.append(QLatin1String("x"));
    }
    w.append(QLatin1String("params"));
    w.startArray(0);
    w.endArray();
    w.endMap();
    EXPECT_THROW(DecodeRequest(duplicate), MessageError);

    const QByteArray badReplies[] = {
        cbor(QCborMap{{QStringLiteral("exc"), QCborMap{{QStringLiteral("message"), QStringLiteral("m")}}}}),
        cbor(QCborMap{{QStringLiteral("exc"), QCborMap{{QStringLiteral("class"), QStringLiteral("E")},
                                                       {QStringLiteral("message"), QStringLiteral("m")}}},
                      {QStringLiteral("out"), QCborArray{}}}),
        cbor(QCborMap{{QStringLiteral("result"), QCborArray{QStringLiteral("bool")}},
                      {QStringLiteral("out"), QCborArray{}}}),
        cbor(QCborMap{{QStringLiteral("result"), QCborArray{QStringLiteral("bool"), true}}}),
    };
    for (const QByteArray& body : badReplies)
        EXPECT_THROW(DecodeReply(body), MessageError);
}

TEST(Message, DeeplyNestedStructIsRefused)
{
    QCborValue nested = QCborArray{};
    for (int i = 0; i < 20; ++i)
        nested = items({triple("s", "struct", nested)});
    EXPECT_NO_THROW(DecodeRequest(requestWith({triple("s", "struct", nested)})));
    for (int i = 0; i < 20; ++i)
        nested = items({triple("s", "struct", nested)});
    EXPECT_THROW(DecodeRequest(requestWith({triple("s", "struct", nested)})), MessageError);
}

TEST(FieldReader, ChecksNameTypeOrderAndLeftovers)
{
    const FieldList fields{{QStringLiteral("A"), Value::ansi(QStringLiteral("x"))},
                           {QStringLiteral("B"), Value::integer(2)}};
    {
        FieldReader reader(fields, QStringLiteral("ctx"));
        EXPECT_EQ(reader.readAnsi(QStringLiteral("A")), QStringLiteral("x"));
        EXPECT_EQ(reader.readInteger(QStringLiteral("B")), 2);
        EXPECT_NO_THROW(reader.finish());
        EXPECT_THROW(reader.readInteger(QStringLiteral("C")), MessageError);
    }
    {
        FieldReader reader(fields, QStringLiteral("ctx"));
        try {
            reader.readAnsi(QStringLiteral("B"));
            FAIL() << "order not checked";
        } catch (const MessageError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"B\""))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("ctx"))) << e.what();
        }
    }
    {
        FieldReader reader(fields, QStringLiteral("ctx"));
        EXPECT_THROW(reader.readWide(QStringLiteral("A")), MessageError);  // ansi is not wide
    }
    {
        FieldReader reader(fields, QStringLiteral("ctx"));
        reader.readAnsi(QStringLiteral("A"));
        EXPECT_THROW(reader.finish(), MessageError);
    }
}

TEST(Value, AccessorsRefuseOtherTypes)
{
    EXPECT_THROW(Value::integer(1).text(), MessageError);
    EXPECT_THROW(Value::ansi(QStringLiteral("1")).toInt(), MessageError);
    EXPECT_THROW(Value::binary("x").fields(), MessageError);
    EXPECT_EQ(Value::packet("pk").bytes(), QByteArray("pk"));
    EXPECT_EQ(Value::enumeration(QStringLiteral("KaUSER")).text(), QStringLiteral("KaUSER"));
    EXPECT_FALSE(Value::ansi(QStringLiteral("x")) == Value::wide(QStringLiteral("x")));
}

TEST(Message, CutOrAlteredBodiesNeverCrash)
{
    FieldList fields = everyType();
    fields.last().value = Value::packet(QByteArray(50, 'p'));
    const QByteArray body =
        EncodeRequest(Request{QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("O"), fields});
    for (qsizetype cut = 0; cut < body.size(); ++cut)
        EXPECT_THROW(DecodeRequest(body.left(cut)), MessageError) << cut;
    QRandomGenerator gen(11);
    for (int round = 0; round < 2000; ++round) {
        QByteArray altered = body;
        for (int flips = 1 + round % 4; flips > 0; --flips)
            altered[gen.bounded(int(altered.size()))] = static_cast<char>(gen.bounded(256));
        try {
            DecodeRequest(altered);
        } catch (const MessageError&) {
        }
        try {
            DecodeReply(altered);
        } catch (const MessageError&) {
        }
        try {
            DecodeReply(QByteArray(altered));
        } catch (const MessageError&) {
        }
    }
}

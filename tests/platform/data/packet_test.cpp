// Data packets, deltas and error lists: exact round trips and clear errors for damaged input.

#include "fakeprovider.h"

#include "platform/data/bcd.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/displayformat.h"
#include "platform/data/packet.h"
#include "platform/data/packetstream.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <limits>

using namespace casedesk::data;
using namespace casedesk::data::testing;

namespace {

// The first row holds values that are easy to spoil and the second holds nulls. The DataSet field
// is null among the row's values, because its rows travel separately in the row's nested lists.
DataPacket EveryType()
{
    DataPacket p;
    p.fields = EveryTypeFields();
    // One field is made required so that a non-default attribute has to survive the round trip
    // too.
    p.fields[2].required = true;
    const QByteArray blob = EveryByte();
    // The first 𠀋 needs a surrogate pair in UTF-16, 0.1 has no exact binary form, and the line
    // text mixes in a carriage return. The smallest 32-bit integer is written as a subtraction
    // because the literal 2147483648 does not fit an int.
    p.rows = {Row({QStringLiteral("消防"), QStringLiteral("𠀋 wide"), -2147483647 - 1, 0.1,
                   QVariant::fromValue(Bcd(-123456789012LL, 3)),
                   QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 999)),
                   QDateTime(QDate(1899, 12, 30), QTime(0, 0)), true, QStringLiteral("line1\r\nline2"), blob,
                   QVariant()},
                  {{Row({1, QByteArray("\x89PNG", 4)}), Row({2, QVariant()})}}),
              Row({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant()},
                  {{}})};
    return p;
}

// The process's local time zone set to a POSIX rule for one test (no zone files needed).
class ScopedTimeZone {
public:
    // The old setting is read before the body overwrites it. Whether it existed is kept apart,
    // since qgetenv returns an empty array both for an unset variable and for one set to nothing.
    explicit ScopedTimeZone(const char* rule) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", rule);
        // This must follow the change of TZ: it makes the C library read the new rule. The
        // destructor repeats both calls after putting the old value back.
        tzset();
        ForgetLocalTimeOffsets();
    }
    // Being a destructor, this also runs when a failed ASSERT returns early, so the zone does not
    // leak into later tests. A variable that was not there is removed and not set empty, as the C
    // library treats the two differently.
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
        ForgetLocalTimeOffsets();
    }
    // A copy would put the old zone back a second time, perhaps while the first object still needs
    // its own.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

// Returns the refusal's message, or a null string when the bytes decode. Only PacketError is
// caught, so an exception of another type escapes and fails the test.
QString ErrorOf(const QByteArray& bytes)
{
    try {
        DataPacket::decode(bytes);
    } catch (const PacketError& e) {
        return e.message();
    }
    return QString();
}

}  // namespace

TEST(PacketCodec, EveryTypeRoundTripsExactly)
{
    const DataPacket p = EveryType();
    const QByteArray bytes = p.encode();
    const DataPacket back = DataPacket::decode(bytes);
    EXPECT_EQ(back.fields, p.fields);
    EXPECT_EQ(DumpPacket(back), DumpPacket(p));
    // Encoding the decoded packet must give the same bytes, which catches a loss that neither the
    // field comparison nor the dump shows.
    EXPECT_EQ(back.encode(), bytes);
    // The number is kept as -123456789012 with three decimals, hence -123456789.012.
    EXPECT_EQ(back.rows[0].values[4].value<Bcd>().toString(), QStringLiteral("-123456789.012"));
    EXPECT_EQ(back.rows[0].values[5].toDateTime().time().msec(), 999);
    EXPECT_EQ(back.rows[0].values[9].toByteArray().size(), 256);
    // A null integer has to stay null and not turn into 0.
    EXPECT_FALSE(back.rows[1].values[2].isValid());
    // The indexes pick the first DataSet field, its first row and that row's second value. The
    // length 4 is given so the bytes count as data, not as text.
    EXPECT_EQ(back.rows[0].nested[0][0].values[1].toByteArray(), QByteArray("\x89PNG", 4));

    // Through a dataset: the same packet comes out again.
    ClientDataSet ds;
    ds.setData(bytes);
    EXPECT_EQ(DumpPacket(DataPacket::decode(ds.Data())), DumpPacket(p));
}

TEST(PacketCodec, StreamedRowsMakeTheSameBytes)
{
    const DataPacket p = EveryType();
    // The writer learns the fields at the start. A row is then beginRow, one append per field in
    // field order, and endRow, and finish returns the whole packet.
    PacketStreamWriter out(p.fields);
    for (const PacketRow& row : p.rows) {
        out.beginRow();
        for (size_t i = 0; i < p.fields.size(); ++i) {
            const QVariant& v = row.values[i];
            // This comes before the null check because a DataSet field's entry among the values is
            // null. Tested the other way round, it would be written as a null and its rows would
            // be lost. Using nested[0] is enough, as there is one such field.
            if (p.fields[i].type == FieldType::DataSet) {
                out.appendNestedRows(row.nested[0]);
            } else if (!v.isValid()) {
                out.appendNull();
            } else if (p.fields[i].type == FieldType::String) {
                // The length passed is in bytes, not characters: 消防 is two characters but six
                // bytes of UTF-8.
                const QByteArray utf8 = v.toString().toUtf8();
                out.appendUtf8(utf8.constData(), utf8.size());
            } else if (p.fields[i].type == FieldType::Integer) {
                out.appendInteger(v.toInt());
            } else if (p.fields[i].type == FieldType::TimeStamp || p.fields[i].type == FieldType::DateTime) {
                out.appendDateTime(v.toDateTime());
            } else {
                out.appendValue(v);
            }
        }
        out.endRow();
    }
    EXPECT_EQ(out.finish(), p.encode());

    // Text that is not UTF-8 is read with replacement characters, as a text conversion would;
    // a value of the wrong kind or a row of the wrong length is refused.
    const FieldMetaList fields = {Meta("S", FieldType::String, 10), Meta("I", FieldType::Integer)};
    PacketStreamWriter bad(fields);
    bad.beginRow();
    // The eight bytes hold three kinds of bad UTF-8 around "ok": 0xFF, which never occurs, c0 80,
    // an overlong zero, and ed a0 80, an encoded surrogate.
    bad.appendUtf8("\xff\xc0\x80ok\xed\xa0\x80", 8);
    // A refused append does not use up the field. The integer is still due afterwards, endRow is
    // refused for a row with one value of two, and appending 7 then completes the same row.
    EXPECT_THROW(bad.appendUtf8("1", 1), DataSetError) << "an integer field";
    EXPECT_THROW(bad.endRow(), DataSetError);
    bad.appendInteger(7);
    bad.endRow();
    const DataPacket back = DataPacket::decode(bad.finish());
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0].values[0].toString(), QString::fromUtf8("\xff\xc0\x80ok\xed\xa0\x80"));
    EXPECT_EQ(back.rows[0].values[1].toInt(), 7);
    PacketStreamWriter empty(fields);
    const DataPacket none{fields, {}};
    // A writer finished without a row makes the same bytes as encoding a packet that has no rows.
    EXPECT_EQ(empty.finish(), none.encode());
}

TEST(PacketCodec, DeltaAndErrorsRoundTrip)
{
    DeltaPacket d;
    d.fields = EveryType().fields;
    DeltaRow r;
    r.id = 42;
    r.kind = UpdateKind::Modify;
    r.oldValues.assign(d.fields.size(), QVariant());
    r.oldValues[0] = QStringLiteral("K");
    r.oldValues[4] = QVariant::fromValue(Bcd(100, 2));
    // An entry without a value means the field is unchanged, whereas an entry holding a null
    // QVariant means it was set to null. The encoding has to keep the two apart.
    r.newValues.assign(d.fields.size(), std::nullopt);
    r.newValues[4] = QVariant();  // set to null, which is not "unchanged"
    r.newValues[9] = QByteArray("x");
    // Nested changes are rows in their own right, with an id and kind of their own, held in one
    // list per DataSet field of the parent.
    DeltaRow child;
    child.id = 43;
    child.kind = UpdateKind::Insert;
    child.newValues = {QVariant(7), QVariant()};
    r.nested = {{child}};
    d.rows = {r};
    const DeltaPacket back = DeltaPacket::decode(d.encode());
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0].id, 42u);
    EXPECT_TRUE(back.rows[0].newValues[4].has_value());
    EXPECT_FALSE(back.rows[0].newValues[4]->isValid());
    EXPECT_FALSE(back.rows[0].newValues[0].has_value());
    // 100 with two decimals is 1.00, which compares equal to 1 with none.
    EXPECT_EQ(back.rows[0].oldValues[4].value<Bcd>(), Bcd(1, 0));
    EXPECT_EQ(back.rows[0].nested[0][0].newValues[0]->toInt(), 7);
    EXPECT_EQ(back.encode(), d.encode());

    ApplyErrors errors;
    RowError e;
    e.id = 43;
    e.kind = UpdateKind::Insert;
    e.message = QStringLiteral("Key violation.");
    // The entries cover a text, no value, a null, a number and a date. Nothing in the error list
    // describes the fields here, so the values are written without their metadata.
    e.current = {QVariant(QStringLiteral("x")), std::nullopt, QVariant(), QVariant(5),
                 QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))};
    errors.errors = {e};
    const ApplyErrors eback = ApplyErrors::decode(errors.encode());
    ASSERT_EQ(eback.errors.size(), 1u);
    EXPECT_EQ(eback.errors[0].message, e.message);
    EXPECT_EQ(eback.errors[0].current.size(), 5u);
    EXPECT_FALSE(eback.errors[0].current[1].has_value());
    EXPECT_FALSE(eback.errors[0].current[2]->isValid());
    EXPECT_EQ(eback.errors[0].current[4]->toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(eback.serverValues.rows.empty());
    // The three items are the tag, the version and the errors. Server values add a fourth item
    // only when there are some.
    EXPECT_EQ(QCborValue::fromCbor(errors.encode()).toArray().size(), 3) << "as before when none are set";

    // With the values the provider set on the rows it applied, in the delta's nesting.
    DeltaRow holder;
    // The outer row is unmodified and has no values of its own. It is there only to show under
    // which parent row 44 lies.
    holder.id = 41;
    holder.kind = UpdateKind::Unmodified;
    DeltaRow stamped;
    stamped.id = 44;
    stamped.kind = UpdateKind::Insert;
    // The first field has no value, meaning the provider did not set it, and the second carries
    // the bytes it did set.
    stamped.newValues = {std::nullopt, QVariant(QByteArray("p"))};
    holder.nested = {{stamped}};
    errors.serverValues.fields = d.fields;
    errors.serverValues.rows = {holder};
    const ApplyErrors sback = ApplyErrors::decode(errors.encode());
    ASSERT_EQ(sback.errors.size(), 1u);
    ASSERT_EQ(sback.serverValues.rows.size(), 1u);
    EXPECT_EQ(sback.serverValues.fields, d.fields);
    EXPECT_EQ(sback.serverValues.rows[0].id, 41u);
    EXPECT_TRUE(sback.serverValues.rows[0].newValues.empty());
    ASSERT_EQ(sback.serverValues.rows[0].nested.at(0).size(), 1u);
    const DeltaRow& stampedBack = sback.serverValues.rows[0].nested[0][0];
    EXPECT_EQ(stampedBack.id, 44u);
    EXPECT_FALSE(stampedBack.newValues[0].has_value());
    EXPECT_EQ(stampedBack.newValues[1]->toByteArray(), QByteArray("p"));
    EXPECT_EQ(sback.encode(), errors.encode());

    // Damaged values are refused with the whole reply.
    const QByteArray delta = errors.serverValues.encode();
    // The reason is compared only as the start of the message, since the reader may add detail
    // after it.
    const struct {
        const char* name;
        QCborValue values;
        const char* reason;
    } refused[] = {
        {"not a byte string", QCborValue(QStringLiteral("x")), "the server's values is not a byte string"},
        {"not a delta", QCborValue(QByteArray("not cbor")), "the packet is not a list"},
        {"a data packet", QCborValue(EveryType().encode()), "not a CDDD packet"},
        {"a delta cut short", QCborValue(delta.left(delta.size() - 3)), "damaged or truncated"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QString message;
        try {
            // The reply is put together by hand, with tag, version, no errors and then the values,
            // because the writer would not produce these.
            ApplyErrors::decode(
                QCborArray{QStringLiteral("CDDE"), 1, QCborArray{}, c.values}.toCborValue().toCbor());
        } catch (const PacketError& e) {
            message = e.message();
        }
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Invalid data packet: %1").arg(QLatin1String(c.reason))))
            << message.toStdString();
    }
}

// An error list reads back every value it writes and writes again every value it reads: the
// server's current values at the edges of 32 and 64 bits, the error codes at theirs. A number
// past those edges is refused with its reason, never cut to fit.
TEST(PacketCodec, ErrorListsReadWhatTheyWriteAtTheEdges)
{
    using Int32 = std::numeric_limits<qint32>;
    using Int64 = std::numeric_limits<qint64>;
    // The limits are widened to 64 bits before the step past them, as taking 1 from the smallest
    // 32-bit integer in 32 bits would overflow. Values and codes are paired so that both are tried
    // at their edges.
    const struct {
        const char* name;
        QVariant current;
        int code;
    } kept[] = {
        {"smallest 32-bit", QVariant(Int32::min()), Int32::min()},
        {"largest 32-bit", QVariant(Int32::max()), Int32::max()},
        {"one below 32 bits", QVariant(qint64(Int32::min()) - 1), -1},
        {"one above 32 bits", QVariant(qint64(Int32::max()) + 1), 0},
        {"smallest 64-bit", QVariant(Int64::min()), 1},
        {"largest 64-bit", QVariant(Int64::max()), Int32::max() - 1},
        {"64-bit zero", QVariant(qint64(0)), Int32::min() + 1},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.name);
        ApplyErrors errors;
        RowError e;
        e.id = 7;
        e.kind = UpdateKind::Modify;
        e.message = QStringLiteral("changed by another user");
        e.errorCode = c.code;
        e.current = {c.current, QVariant(QStringLiteral("x"))};
        errors.errors = {e};
        QByteArray bytes;
        ASSERT_NO_THROW(bytes = errors.encode());
        ApplyErrors back;
        ASSERT_NO_THROW(back = ApplyErrors::decode(bytes));
        ASSERT_EQ(back.errors.size(), 1u);
        EXPECT_EQ(back.errors[0].errorCode, c.code);
        ASSERT_EQ(back.errors[0].current.size(), 2u);
        // The numbers are compared as 64-bit integers, so the check does not depend on which
        // integer type the reader put in the QVariant.
        EXPECT_EQ(back.errors[0].current[0]->toLongLong(), c.current.toLongLong());
        EXPECT_EQ(back.errors[0].current[1]->toString(), "x");
        QByteArray again;
        ASSERT_NO_THROW(again = back.encode());
        EXPECT_EQ(again, bytes);
    }

    // Builds a reply with one error from raw CBOR values. RowError could not be given these codes,
    // since they do not fit its 32 bits.
    const auto list = [](const QCborValue& code, const QCborValue& current) {
        const QCborMap e{{QStringLiteral("id"), 1},
                         {QStringLiteral("kind"), QStringLiteral("modify")},
                         {QStringLiteral("code"), code},
                         {QStringLiteral("current"), QCborArray{current}}};
        return QCborArray{QStringLiteral("CDDE"), 1, QCborArray{e}}.toCborValue().toCbor();
    };
    // The largest 64-bit integer's head, and the largest integer CBOR carries (2^64 - 1), which
    // QCborValue cannot hold.
    const QByteArray largest = QCborValue(Int64::max()).toCbor();
    const QByteArray widest("\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 9);
    // CBOR stores a negative number as -1 minus the carried value, so these bytes stand for -2^64.
    const QByteArray widestNegative("\x3b\xff\xff\xff\xff\xff\xff\xff\xff", 9);
    // The first three codes fit 64 bits and can be built directly. The numbers past 64 bits are
    // patched into finished bytes, first as a code and then as a current value.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } refused[] = {
        {"code one above 32 bits", list(qint64(Int32::max()) + 1, 0), "an error code is out of range"},
        {"code one below 32 bits", list(qint64(Int32::min()) - 1, 0), "an error code is out of range"},
        {"64-bit code", list(Int64::min(), 0), "an error code is out of range"},
        {"code past 64 bits", list(Int64::max(), 0).replace(largest, widest),
         "an error code is out of range"},
        {"value past 64 bits", list(0, Int64::max()).replace(largest, widest), "a value is out of range"},
        {"negative value past 64 bits", list(0, Int64::max()).replace(largest, widestNegative),
         "a value is out of range"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QString message;
        try {
            ApplyErrors::decode(c.bytes);
        } catch (const PacketError& e) {
            message = e.message();
        }
        EXPECT_EQ(message, QStringLiteral("Invalid data packet: %1").arg(QLatin1String(c.reason)));
    }
}

// A delta's values are read into shared blocks: every row keeps its own, however many rows
// come after it.
TEST(PacketCodec, ManyDeltaRowsKeepTheirValues)
{
    DeltaPacket d;
    d.fields = {Meta("K", FieldType::String, 10, kKeyProviderFlags), Meta("N", FieldType::Integer)};
    // The values are made from the row number, so a value read into the wrong row shows up: row 5
    // has old values "k5" and 5, and a new value of 6.
    for (int i = 0; i < 700; ++i) {
        DeltaRow r;
        r.id = quint64(i);
        r.kind = UpdateKind::Modify;
        r.oldValues = {QStringLiteral("k%1").arg(i), i};
        r.newValues = {std::nullopt, QVariant(i + 1)};
        d.rows.push_back(r);
    }
    const DeltaPacket back = DeltaPacket::decode(d.encode());
    ASSERT_EQ(back.rows.size(), d.rows.size());
    for (size_t i = 0; i < back.rows.size(); ++i) {
        EXPECT_EQ(back.rows[i].oldValues, d.rows[i].oldValues) << i;
        EXPECT_EQ(back.rows[i].newValues, d.rows[i].newValues) << i;
    }
}

// An integer field holds 32 bits: a wider value is refused naming the field and the value,
// however wide (past 64 bits too), wherever it comes (a delta's old or new values, a packet's
// row); the bounds themselves are read as they are.
TEST(PacketCodec, AnIntegerWiderThanItsFieldIsRefusedNamingTheField)
{
    using Int32 = std::numeric_limits<qint32>;
    using Int64 = std::numeric_limits<qint64>;
    const FieldMetaList fields = {Meta("K", FieldType::String, 10, kKeyProviderFlags),
                                  Meta("LINENO", FieldType::Integer)};
    // Each value is put in place of the encoding of the largest 32-bit integer.
    const QByteArray placeholder = QCborValue(qint64(Int32::max())).toCbor();
    // The placeholder may occur only once in the bytes. A modify therefore carries it among the
    // old values and leaves the new LINENO unset, while an insert has it among the new values
    // alone.
    const auto delta = [&](UpdateKind kind) {
        DeltaPacket d;
        d.fields = fields;
        DeltaRow r;
        r.id = 1;
        r.kind = kind;
        if (kind == UpdateKind::Modify) {
            r.oldValues = {QStringLiteral("k"), Int32::max()};
            r.newValues = {QVariant(QStringLiteral("m")), std::nullopt};
        } else {
            r.newValues = {QVariant(QStringLiteral("k")), QVariant(Int32::max())};
        }
        d.rows.push_back(r);
        return d.encode();
    };
    DataPacket packet;
    packet.fields = fields;
    packet.rows = {Row({QStringLiteral("k"), Int32::max()})};
    // What was read in place of the placeholder, or the refusal's message.
    const struct {
        const char* where;
        QByteArray bytes;
        // Decodes the bytes and returns the value at the placeholder's place. For a value that
        // does not fit, the decoding itself throws.
        std::function<QVariant(const QByteArray&)> read;
    } sources[] = {
        {"a delta's old values", delta(UpdateKind::Modify),
         [](const QByteArray& b) { return DeltaPacket::decode(b).rows.at(0).oldValues.at(1); }},
        {"a delta's new values", delta(UpdateKind::Insert),
         [](const QByteArray& b) { return *DeltaPacket::decode(b).rows.at(0).newValues.at(1); }},
        {"a packet's row", packet.encode(),
         [](const QByteArray& b) { return DataPacket::decode(b).rows.at(0).values.at(1); }},
    };
    // The text is both the number expected and what the refusal must quote. The last two go past
    // 64 bits: the first carries 2^64 - 1, and the second is -1 minus that, or
    // -18446744073709551616.
    const struct {
        QByteArray cbor;
        const char* value;
        bool fits;
    } cases[] = {
        {placeholder, "2147483647", true},
        {QCborValue(qint64(Int32::min())).toCbor(), "-2147483648", true},
        {QCborValue(qint64(Int32::max()) + 1).toCbor(), "2147483648", false},
        {QCborValue(qint64(Int32::min()) - 1).toCbor(), "-2147483649", false},
        {QCborValue(Int64::max()).toCbor(), "9223372036854775807", false},
        {QCborValue(Int64::min()).toCbor(), "-9223372036854775808", false},
        {QByteArray("\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 9), "18446744073709551615", false},
        {QByteArray("\x3b\xff\xff\xff\xff\xff\xff\xff\xff", 9), "-18446744073709551616", false},
    };
    for (const auto& source : sources) {
        // If the bytes occurred elsewhere as well, the replacement would spoil an unrelated part
        // and the test would check the wrong thing.
        ASSERT_EQ(source.bytes.count(placeholder), 1) << source.where;
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << source.where << ", " << c.value);
            QByteArray bytes = source.bytes;
            // The number may grow from five bytes to nine. Nothing else needs adjusting, since
            // CBOR arrays count items and not bytes.
            bytes.replace(placeholder, c.cbor);
            if (c.fits) {
                EXPECT_EQ(source.read(bytes), QVariant(QString::fromLatin1(c.value).toInt()));
                continue;
            }
            QString message;
            try {
                source.read(bytes);
            } catch (const PacketError& e) {
                message = e.message();
            }
            EXPECT_EQ(message,
                      QStringLiteral("Invalid data packet: field 'LINENO' holds %1, beyond the 32 bits of an "
                                     "integer field")
                          .arg(QLatin1String(c.value)));
        }
    }
}

// A delta row's keys and kind are read the same however they are encoded (short or long heads,
// in chunks, among keys not known), and checked as texts all the same.
TEST(PacketCodec, DeltaKeysAreReadInAnyEncoding)
{
    DeltaPacket d;
    d.fields = {Meta("K", FieldType::String, 10, kKeyProviderFlags)};
    DeltaRow r;
    r.id = 7;
    r.kind = UpdateKind::Modify;
    r.oldValues = {QStringLiteral("消防")};
    r.newValues = {QVariant(QStringLiteral("ok"))};
    d.rows = {r};
    const QByteArray canonical = d.encode();
    // Patches the canonical bytes and insists that the sought piece occurs exactly once, so an
    // edit cannot miss or strike a second place.
    const auto edited = [&](std::initializer_list<std::pair<QByteArray, QByteArray>> edits) {
        QByteArray bytes = canonical;
        for (const auto& [from, to] : edits) {
            EXPECT_EQ(bytes.count(from), 1) << from.toHex().constData();
            bytes.replace(from, to);
        }
        return bytes;
    };
    const auto errorOf = [](const QByteArray& bytes) {
        try {
            DeltaPacket::decode(bytes);
        } catch (const PacketError& e) {
            return e.message();
        }
        return QString();
    };

    // The head 62 has the length 2 in itself, 78 02 has it in a byte of its own, and 7f to ff
    // encloses a text sent in chunks. The unknown pair is added without touching the map's head,
    // so the test relies on the writer leaving the map's length open. The literal is split after
    // \x65 because the "e" that follows would be read as another hex digit.
    const QByteArray otherwise = edited({{"\x62id", "\x78\x02id"},
                                         {"\x64kind", "\x7f\x62ki\x62nd\xff"},
                                         {"\x66modify", "\x7f\x63mod\x63ify\xff"},
                                         {"\x63old",
                                          "\x65"
                                          "extra\x01\x63old"}});
    // Encoding again returns the usual form, so nothing of the odd heads, the chunks or the
    // unknown key is kept.
    EXPECT_EQ(DeltaPacket::decode(otherwise).encode(), canonical);

    // A damaged key must not pass for an unknown one and be skipped, for then the row's old or new
    // values would go missing unnoticed. In the second case the damage is in the second chunk, so
    // every chunk needs checking.
    const struct {
        QByteArray bytes;
        const char* reason;
    } refused[] = {
        {edited({{"\x63old",
                  "\x63\xc3\x28"
                  "d"}}),
         "a delta attribute is damaged"},
        {edited({{"\x63new", "\x7f\x61n\x62\xedw\xff"}}), "a delta attribute is damaged"},
        {edited({{"\x66modify", "\x66modifx"}}), "unknown update kind"},
        {edited({{"\x66modify", "\x66mod\xe6\xb6"}}), "an update kind is damaged"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(errorOf(c.bytes), QStringLiteral("Invalid data packet: %1").arg(QLatin1String(c.reason)));
}

TEST(PacketCodec, DamagedInputIsAClearError)
{
    // The cuts below start at length 0 and move on by a ninety-seventh of the size, at least one
    // byte, which samples the packet without trying every length.
    const QByteArray good = EveryType().encode();
    // Cut anywhere: always refused, never half a packet.
    for (qsizetype n = 0; n < good.size(); n += std::max<qsizetype>(1, good.size() / 97))
        EXPECT_TRUE(ErrorOf(good.left(n)).startsWith(QStringLiteral("Invalid data packet: "))) << n;
    // A byte left over after a complete packet is refused too.
    EXPECT_FALSE(ErrorOf(good + QByteArray("\x01", 1)).isEmpty());
    EXPECT_EQ(ErrorOf(QByteArray("not cbor at all")).left(20), QStringLiteral("Invalid data packet:"));

    // Rows are appended one by one: a braced QCborArray holding one QCborArray is read as a copy
    // by some compilers and as a nested array by others.
    const auto withRows = [](QCborArray fields, std::initializer_list<QCborArray> rows) {
        QCborArray rowArray;
        for (const QCborArray& row : rows)
            rowArray.append(row);
        // A packet is a list of four items: tag, version, fields and rows. Building it here allows
        // rows that do not fit their fields.
        return QCborArray{QStringLiteral("CDDP"), 1, fields, rowArray}.toCborValue().toCbor();
    };
    const QCborMap idField{{QStringLiteral("name"), QStringLiteral("ID")},
                           {QStringLiteral("type"), QStringLiteral("integer")}};
    DataPacket text;
    text.fields = {Meta("S", FieldType::String, 10)};
    text.rows = {Row({QStringLiteral("ok")})};
    QByteArray notUtf8 = text.encode();
    // The replacement keeps the length at two bytes, so the CBOR around it stays whole and only
    // the check of the text itself can refuse it.
    notUtf8.replace(QByteArray("\x62ok"), QByteArray("\x62\xff\xfe"));
    // A field attribute the reader does not know is skipped, but only when it is whole CBOR.
    QByteArray oddAttribute = withRows(QCborArray{QCborMap{{QStringLiteral("name"), QStringLiteral("A")},
                                                           {QStringLiteral("type"), QStringLiteral("string")},
                                                           {QStringLiteral("x"), QStringLiteral("zz")}}},
                                       {});
    // Being skipped does not spare the value of an unknown attribute: its two bytes are replaced
    // in the same way, and the packet must be refused.
    oddAttribute.replace(QByteArray("\x62zz"), QByteArray("\x62\xff\xfe"));
    struct Case {
        QByteArray bytes;
        const char* reason;
    };
    // Besides damaged bytes, this covers sound CBOR with the wrong content: another tag or
    // version, a row one value short or long, a field named twice and an unknown type. The last
    // number is 2^40, or 1099511627776.
    const Case cases[] = {
        {notUtf8, "a text value is damaged"},
        {oddAttribute, "damaged or truncated (a text that is not UTF-8)"},
        {QCborArray{QStringLiteral("CDDD"), 1, QCborArray{}, QCborArray{}}.toCborValue().toCbor(),
         "not a CDDP packet"},
        {QCborArray{QStringLiteral("CDDP"), 2, QCborArray{}, QCborArray{}}.toCborValue().toCbor(),
         "version 2 is not supported"},
        {withRows(QCborArray{idField}, {QCborArray{QStringLiteral("x")}}),
         "an integer value is not an integer"},
        {withRows(QCborArray{idField}, {QCborArray{}}), "a row has fewer values than fields"},
        {withRows(QCborArray{idField}, {QCborArray{1, 2}}), "unexpected extra items"},
        {withRows(QCborArray{idField, idField}, {}), "field ID appears twice"},
        {withRows(QCborArray{QCborMap{{QStringLiteral("name"), QStringLiteral("X")},
                                      {QStringLiteral("type"), QStringLiteral("money")}}},
                  {}),
         "unknown field type"},
        {withRows(QCborArray{idField}, {QCborArray{QCborValue(qint64(1) << 40)}}),
         "field 'ID' holds 1099511627776, beyond the 32 bits of an integer field"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), QStringLiteral("Invalid data packet: %1").arg(QLatin1String(c.reason)));

    // A dataset refuses a bad packet and keeps what it had.
    ClientDataSet ds;
    ds.setDataPacket(PeoplePacket());
    // Half a packet has to raise PacketError through the dataset as well, not just from the
    // decoder.
    EXPECT_THROW(ds.setData(good.left(good.size() / 2)), PacketError);
}

// Date texts are read by hand: each valid one is the local time it names, as QDateTime makes it;
// any other is refused whole.
TEST(PacketCodec, DateTextsAreReadAsLocalTimes)
{
    // The date goes in as ready-made text, so that forms a date value could never produce can be
    // tried. The type's name comes from FieldTypeWireName and is not repeated here.
    const auto packetWith = [](const char* text) {
        QCborArray rows;
        rows.append(QCborArray{QString::fromLatin1(text)});
        const QCborMap field{{QStringLiteral("name"), QStringLiteral("D")},
                             {QStringLiteral("type"), FieldTypeWireName(FieldType::DateTime)}};
        return QCborArray{QStringLiteral("CDDP"), 1, QCborArray{field}, rows}.toCborValue().toCbor();
    };
    // The year 2000 has a 29 February because it divides by 400, while 1900 does not. The last
    // text puts a sign among the three digits of the milliseconds, which a general number reader
    // might accept.
    const struct {
        const char* text;
        QDateTime local;  // invalid: refused
    } cases[] = {
        {"2024/02/29 23:59:58.999", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 999))},
        {"2000/02/29 00:00:00.000", QDateTime(QDate(2000, 2, 29), QTime(0, 0))},
        {"0001/01/01 00:00:00.000", QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {"9999/12/31 23:59:59.999", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))},
        {"1899/12/30 12:00:00.000", QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {"1970/01/01 00:00:00.000", QDateTime(QDate(1970, 1, 1), QTime(0, 0))},
        {"2023/02/29 00:00:00.000", {}},
        {"1900/02/29 00:00:00.000", {}},
        {"0000/01/01 00:00:00.000", {}},
        {"2024/13/01 00:00:00.000", {}},
        {"2024/04/31 00:00:00.000", {}},
        {"2024/01/00 00:00:00.000", {}},
        {"2024/01/01 24:00:00.000", {}},
        {"2024/01/01 00:60:00.000", {}},
        {"2024/01/01 00:00:60.000", {}},
        {"2024-01-01 00:00:00.000", {}},
        {"2024/01/01T00:00:00.000", {}},
        {"2024/01/01 00:00:00,000", {}},
        {"2024/01/01 00:00:00.00", {}},
        {"2024/01/01 00:00:00.0000", {}},
        {"2024/01/0a 00:00:00.000", {}},
        {"2024/01/01 00:00:00.-01", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A default QDateTime is invalid and marks the texts to be refused.
        if (!c.local.isValid()) {
            EXPECT_EQ(ErrorOf(packetWith(c.text)),
                      QStringLiteral("Invalid data packet: a date value is not yyyy/mm/dd hh:nn:ss.zzz"));
            continue;
        }
        const DataPacket p = DataPacket::decode(packetWith(c.text));
        const QDateTime read = p.rows.at(0).values.at(0).toDateTime();
        EXPECT_EQ(read, c.local);
        // Two QDateTime values are equal when their instants are, even if their offsets differ.
        // The offset, date and time are therefore compared as well.
        EXPECT_EQ(read.offsetFromUtc(), c.local.offsetFromUtc());
        EXPECT_EQ(read.date(), c.local.date());
        EXPECT_EQ(read.time(), c.local.time());
        // The dump shows the date as the same text it was read from.
        EXPECT_TRUE(DumpPacket(p).contains(QLatin1String(c.text)));
    }
    // Any place of a valid text holding a character it may not: a separator or a character just
    // outside the digits where a digit goes, a digit or another separator where a separator goes.
    const QByteArray valid = "2024/02/29 23:59:58.999";
    for (qsizetype at = 0; at < valid.size(); ++at)
        for (char c : {'/', ':', ' ', '.', '?', '@', 'a', '0', '9', '\x7f'}) {
            // '/' comes just before '0' in ASCII and ':' just after '9', so both catch a digit
            // check that is off by one.
            const bool isDigit = valid[at] >= '0' && valid[at] <= '9';
            // Skipped are the character already there and a digit in place of a digit, since that
            // text might still name a valid date.
            if (c == valid[at] || (isDigit && c >= '0' && c <= '9'))
                continue;
            QByteArray text = valid;
            text[at] = c;
            EXPECT_EQ(ErrorOf(packetWith(text.constData())),
                      QStringLiteral("Invalid data packet: a date value is not yyyy/mm/dd hh:nn:ss.zzz"))
                << text.constData();
        }
}

// A packet's date text is the local wall-clock time of the value's instant, whatever zone the
// value was made in, so it reads back as the same instant. The zone here has summer time.
TEST(PacketCodec, DatesKeepTheirInstantWhateverTheirZone)
{
    // The rule puts the zone 5 hours behind UTC in winter and 4 in summer. Clocks go forward on
    // the second Sunday of March, which is 9 March in 2031.
    const ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // The zones move some values to another day or year here. 23:30 on 30 June at 8 hours ahead is
    // 15:30 UTC and 11:30 local. The last one is already in the year 10000 in UTC, but local time
    // is 19:59:59.999 on 31 December 9999, which a packet can hold.
    const QDateTime cases[] = {
        QDateTime(QDate(2031, 2, 28), QTime(23, 59, 58, 999)),  // local time
        QDateTime(QDate(2031, 2, 28), QTime(22, 59, 58, 999), Qt::UTC),
        QDateTime(QDate(2031, 6, 30), QTime(23, 30), Qt::OffsetFromUTC, 8 * 3600),  // summer time here
        QDateTime(QDate(2031, 12, 31), QTime(23, 30), Qt::UTC).toOffsetFromUtc(3600),
        QDateTime(QDate(2032, 1, 1), QTime(3, 15), Qt::UTC)
            .toOffsetFromUtc(-(3 * 3600 + 1800)),  // last year here
        QDateTime(QDate(1869, 12, 30), QTime(0, 0), Qt::OffsetFromUTC, 14 * 3600),
        QDateTime(QDate(2031, 3, 9), QTime(7, 30), Qt::UTC),  // 03:30, just after the clocks go forward
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::OffsetFromUTC, -3600),
    };
    for (const QDateTime& when : cases) {
        // Qt's own conversion to local time supplies the text that must be found in the encoded
        // bytes.
        const QString text = when.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
        SCOPED_TRACE(text.toStdString());
        DataPacket p;
        p.fields = {Meta("T", FieldType::TimeStamp)};
        p.rows = {Row({when})};
        const QByteArray bytes = p.encode();
        EXPECT_TRUE(bytes.contains(text.toLatin1()));
        // Milliseconds since the epoch are compared because only the instant is kept: the value
        // read back no longer knows the zone it was made in.
        EXPECT_EQ(DataPacket::decode(bytes).rows.at(0).values.at(0).toDateTime().toMSecsSinceEpoch(),
                  when.toMSecsSinceEpoch());
    }

    // A time the clocks skip names the instant just after the change, never the same time in UTC.
    DataPacket gap;
    gap.fields = {Meta("T", FieldType::TimeStamp)};
    gap.rows = {Row({QDateTime(QDate(2031, 3, 9), QTime(7, 30), Qt::UTC)})};
    QByteArray bytes = gap.encode();
    // On that day 02:00 jumps to 03:00, so 02:30 does not exist. Read with the winter offset it is
    // 07:30 UTC, which is 03:30 in summer time. The new text is as long as the old, so the packet
    // stays whole.
    bytes.replace("2031/03/09 03:30:00.000", "2031/03/09 02:30:00.000");
    EXPECT_EQ(DataPacket::decode(bytes).rows.at(0).values.at(0).toDateTime(),
              QDateTime(QDate(2031, 3, 9), QTime(7, 30), Qt::UTC));
}

// What a packet cannot carry is refused when written, naming the field, on every writer: never
// written as another value, never written to be refused when read.
TEST(PacketCodec, ValuesAPacketCannotCarryAreRefusedWhenWritten)
{
    // The zone matters for the second case: half past midnight UTC on the first day of year 1 is
    // 19:30 on the day before in local time.
    const ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // Both numbers have 19 digits, the second being 10^18 with a minus sign. The limit is on
    // digits, so neither the sign nor the decimals count.
    const struct {
        FieldType type;
        QVariant value;
        const char* what;
    } cases[] = {
        {FieldType::DateTime, QDateTime(QDate(12024, 1, 1), QTime(0, 0)),
         "a date outside the years 1 to 9999"},
        {FieldType::TimeStamp, QDateTime(QDate(1, 1, 1), QTime(0, 30), Qt::UTC),
         "a date outside the years 1 to 9999"},  // the year 0 here
        {FieldType::DateTime, QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
         "a date outside the years 1 to 9999"},
        {FieldType::Bcd, QVariant::fromValue(Bcd(1234567890123456789LL, 0)),
         "a number of more than 18 digits"},
        {FieldType::Bcd, QVariant::fromValue(Bcd(-1000000000000000000LL, 2)),
         "a number of more than 18 digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString expected =
            QStringLiteral("Field 'V' holds %1, which a data packet cannot carry").arg(QLatin1String(c.what));
        // Runs one of the writers and returns its message, or a null string if nothing was thrown,
        // which then fails the comparison.
        const auto errorOf = [](auto&& write) {
            try {
                write();
            } catch (const DataSetError& e) {
                return e.message();
            }
            return QString();
        };
        DataPacket p;
        p.fields = {Meta("V", c.type, c.type == FieldType::Bcd ? 2 : 0)};
        p.rows = {Row({c.value})};
        EXPECT_EQ(errorOf([&] { p.encode(); }), expected) << "packet";
        EXPECT_EQ(errorOf([&] {
                      PacketStreamWriter out(p.fields);
                      out.beginRow();
                      // The streamed packet is refused at the append itself, before endRow or
                      // finish is called, so the error comes at the offending value.
                      out.appendValue(c.value);
                  }),
                  expected)
            << "streamed packet";
        // The delta writer has to give the same message as the two packet writers for the same
        // value.
        DeltaPacket d;
        d.fields = p.fields;
        DeltaRow row;
        row.id = 1;
        row.kind = UpdateKind::Insert;
        row.newValues = {c.value};
        d.rows = {row};
        EXPECT_EQ(errorOf([&] { d.encode(); }), expected) << "delta";
    }
    // The largest values that fit are written and read back as they are.
    DataPacket fits;
    fits.fields = {Meta("D", FieldType::DateTime), Meta("B", FieldType::Bcd, 18)};
    // This is the last millisecond of the year 9999, and eighteen nines that are all decimals, or
    // -0.999999999999999999.
    fits.rows = {Row({QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
                      QVariant::fromValue(Bcd(-999999999999999999LL, 18))})};
    const DataPacket back = DataPacket::decode(fits.encode());
    EXPECT_EQ(back.rows.at(0).values.at(0).toDateTime(), fits.rows.at(0).values.at(0).toDateTime());
    EXPECT_EQ(back.rows.at(0).values.at(1).value<Bcd>(), Bcd(-999999999999999999LL, 18));
}

TEST(DisplayFormats, DatesAndNumbers)
{
    // Month, day, hour, minute and second all differ, so a format that mixes two of them up gives
    // a wrong text.
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9, 10));
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", t), QStringLiteral("2024/03/05"));
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", t), QStringLiteral("2024/03/05 07:08"));
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", t), QStringLiteral("2024/03/05 07:08:09"));
    // After hh, mm means minutes and gives 08. Elsewhere it is the month, which would have given
    // 03, and nn always means minutes here.
    EXPECT_EQ(FormatDateTime("hh:mm", t), QStringLiteral("07:08"));
    EXPECT_EQ(FormatFloat("##,###,###,##0", 1234567), QStringLiteral("1,234,567"));
    // A # prints nothing where the number has no digit, while the closing 0 forces one, so zero is
    // shown as "0" and not as empty text.
    EXPECT_EQ(FormatFloat("##,###,##0", 0), QStringLiteral("0"));
    EXPECT_EQ(FormatFloat("0.00", 2.5), QStringLiteral("2.50"));
    // The value rounds to zero at two decimals, and the minus sign must go with it.
    EXPECT_EQ(FormatFloat("0.00", -0.001), QStringLiteral("0.00"));
    // The optional decimals stop at the last digit that is not zero, so .5 does not become .50.
    EXPECT_EQ(FormatFloat("#,##0.##", -1234.5), QStringLiteral("-1,234.5"));
    // Semicolons separate the formats for positive, negative and zero. The negative one is given 3
    // without its sign, as the parentheses already show it.
    EXPECT_EQ(FormatFloat("0;(0);zero", -3), QStringLiteral("(3)"));
    // Quoted text in a section is printed as it stands, without the quotes.
    EXPECT_EQ(FormatFloat("0;(0);\"zero\"", 0), QStringLiteral("zero"));
}

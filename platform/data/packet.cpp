#include "platform/data/packet.h"
#include "platform/data/packetstream.h"

#include "platform/data/bcd.h"
#include "platform/data/cbor.h"
#include "platform/data/dataerror.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace casedesk::data {
namespace {

constexpr int kMaxNesting = 16;
const char kPacketMagic[] = "CDDP";
const char kDeltaMagic[] = "CDDD";
const char kErrorsMagic[] = "CDDE";
constexpr int kVersion = 1;

constexpr int kDateTimeTextSize = 23;

constexpr qint64 kMsecsPerDay = 86400000;

// The date and time of day of a count of milliseconds since 1970-01-01 00:00 on a clock (no
// zone: the caller has added its offset); false outside the years 1 to 9999.
bool partsOfClockMSecs(qint64 msecs, DateTimeParts& p)
{
    constexpr qint64 kMsecsAtYear1 = -62135596800000LL;        // 0001-01-01 00:00
    constexpr qint64 kMsecsAfterYear9999 = 253402300800000LL;  // 10000-01-01 00:00
    if (msecs < kMsecsAtYear1 || msecs >= kMsecsAfterYear9999)
        return false;
    qint64 days = msecs / kMsecsPerDay;
    qint64 ofDay = msecs % kMsecsPerDay;
    if (ofDay < 0) {
        ofDay += kMsecsPerDay;
        --days;
    }
    // Days to the Gregorian calendar's year, month and day, in 400-year eras from 0000-03-01.
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 ofEra = z - era * 146097;
    const qint64 yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
    const qint64 dayOfYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 m = (5 * dayOfYear + 2) / 153;  // from March
    p.day = static_cast<int>(dayOfYear - (153 * m + 2) / 5 + 1);
    p.month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    p.year = static_cast<int>(yearOfEra + era * 400 + (p.month <= 2 ? 1 : 0));
    const int ms = static_cast<int>(ofDay);
    p.hour = ms / 3600000;
    p.minute = ms / 60000 % 60;
    p.second = ms / 1000 % 60;
    p.msec = ms % 1000;
    return true;
}

// yyyy/MM/dd HH:mm:ss.zzz from its parts, into buf.
void dateTimeChars(const DateTimeParts& p, char (&buf)[kDateTimeTextSize])
{
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[size_t(2 * i)] = static_cast<char>('0' + i / 10);
            pairs[size_t(2 * i + 1)] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    // The last two digits of a value at pos (of a part that is never negative when valid).
    const auto pair = [&buf](int pos, unsigned value) {
        std::memcpy(buf + pos, kPairs.data() + 2 * (value % 100), 2);
    };
    pair(0, unsigned(p.year) / 100);
    pair(2, unsigned(p.year));
    buf[4] = '/';
    pair(5, unsigned(p.month));
    buf[7] = '/';
    pair(8, unsigned(p.day));
    buf[10] = ' ';
    pair(11, unsigned(p.hour));
    buf[13] = ':';
    pair(14, unsigned(p.minute));
    buf[16] = ':';
    pair(17, unsigned(p.second));
    buf[19] = '.';
    buf[20] = static_cast<char>('0' + unsigned(p.msec) / 100 % 10);
    pair(21, unsigned(p.msec));
}

// Local time's offsets from UTC as dates are written and read. Asking the C library costs a file
// check per call, so the offset of each hour is kept, by its UTC hour for writing and by its
// local hour for reading.
struct LocalOffsets {
    struct ByUtcHour {
        qint64 hour = std::numeric_limits<qint64>::min();  // hours since 1970-01-01 00:00 UTC
        int offset = 0;
        bool wholeHour = false;  // the offset holds for the whole hour
    };
    struct ByLocalHour {
        qint64 hour = -1;  // local hours since the Julian epoch
        int offset = 0;
    };
    std::array<ByUtcHour, 4096> byUtcHour;
    std::array<ByLocalHour, 4096> byLocalHour;
};
thread_local LocalOffsets localOffsets;

// The offset from UTC of local time at an instant, in seconds (a change of offset inside an hour
// is asked for the instant itself).
int localOffsetAt(qint64 msecs)
{
    constexpr qint64 kMsecsPerHour = 3600000;
    using Slot = LocalOffsets::ByUtcHour;
    auto& offsets = localOffsets.byUtcHour;
    const qint64 hour = msecs / kMsecsPerHour - (msecs % kMsecsPerHour < 0 ? 1 : 0);
    Slot& slot = offsets[static_cast<size_t>(hour) % offsets.size()];
    if (slot.hour != hour) {
        const qint64 start = hour * kMsecsPerHour;
        const int first = QDateTime::fromMSecsSinceEpoch(start, Qt::LocalTime).offsetFromUtc();
        const int last =
            QDateTime::fromMSecsSinceEpoch(start + kMsecsPerHour - 1, Qt::LocalTime).offsetFromUtc();
        slot = Slot{hour, first, first == last};
    }
    return slot.wholeHour ? slot.offset
                          : QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).offsetFromUtc();
}

// The text of a date-time as a packet holds it: the local wall-clock time of its instant, so
// that it reads back as the same instant whatever zone it was made in. False when that time
// falls outside the years 1 to 9999 (the text has four digits for the year).
bool dateTimeChars(const QDateTime& dt, char (&buf)[kDateTimeTextSize])
{
    if (!dt.isValid())
        return false;
    if (dt.timeSpec() == Qt::LocalTime) {
        const QDate d = dt.date();
        const QTime t = dt.time();
        const DateTimeParts parts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
        if (!parts.isValid())
            return false;
        dateTimeChars(parts, buf);
        return true;
    }
    // Any other zone (dates read from packets are at a fixed offset): the instant plus the local
    // offset, worked out here; QDateTime works its date out from scratch for each part asked.
    const qint64 msecs = dt.toMSecsSinceEpoch();
    DateTimeParts parts;
    if (!partsOfClockMSecs(msecs + localOffsetAt(msecs) * qint64(1000), parts))
        return false;
    dateTimeChars(parts, buf);
    return true;
}

QString dateTimeText(const QDateTime& dt)
{
    char buf[kDateTimeTextSize];
    if (!dateTimeChars(dt, buf))
        return dt.toString(Qt::ISODateWithMs);
    return QString::fromLatin1(buf, kDateTimeTextSize);
}

constexpr qint64 kUnixEpochJulianDay = 2440588;  // 1970-01-01

// Julian day of a valid date (years 1 to 9999).
qint64 julianDay(int year, int month, int day)
{
    const int a = month < 3 ? 1 : 0;
    const qint64 y = qint64(year) + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 - 32045 + 365 * y + y / 4 - y / 100 + y / 400;
}

// The offset from UTC of local time in the given hour of a day. An hour that the clocks skip
// (put forward) has none: its times are read with the offset before the change, as the clocks
// showed them until then, so they name the instants just after it.
int offsetOfLocalHour(qint64 julianDay, int hour)
{
    const QDateTime probe(QDate::fromJulianDay(julianDay), QTime(hour, 30));
    if (probe.isValid())
        return probe.offsetFromUtc();
    const qint64 asIfUtc =
        (julianDay - kUnixEpochJulianDay) * kMsecsPerDay + (hour * 60 + 30) * qint64(60000);
    return QDateTime::fromMSecsSinceEpoch(asIfUtc - kMsecsPerDay, Qt::LocalTime).offsetFromUtc();
}

constexpr std::array<UpdateKind, 4> kUpdateKinds = {UpdateKind::Modify, UpdateKind::Insert,
                                                    UpdateKind::Delete, UpdateKind::Unmodified};

// Each update kind's wire name as bytes, and as the CBOR text item that carries it; made once,
// indexed by the kind.
struct UpdateKindName {
    QByteArray name;
    QByteArray item;
};

const std::array<UpdateKindName, 4>& UpdateKindNames()
{
    static const std::array<UpdateKindName, 4> names = [] {
        std::array<UpdateKindName, 4> made;
        for (UpdateKind k : kUpdateKinds) {
            UpdateKindName& n = made[static_cast<size_t>(k)];
            n.name = UpdateKindWireName(k).toUtf8();
            CborWriter(n.item).appendText(UpdateKindWireName(k));
        }
        return made;
    }();
    return names;
}

// A date-time text is read as three overlapping words of eight bytes (bytes 0-7, 8-15 and
// 15-22), each checked whole against its pattern: the separators as they are, a digit wherever
// the pattern has '0'.
struct DateWord {
    quint64 pattern;  // the pattern's bytes, the first lowest
    quint64 digits;   // 0xff where a digit goes

    constexpr explicit DateWord(const char (&text)[9]) : pattern(0), digits(0)
    {
        for (int i = 7; i >= 0; --i) {
            pattern = (pattern << 8) | static_cast<unsigned char>(text[i]);
            digits = (digits << 8) | (text[i] == '0' ? 0xffu : 0u);
        }
    }

    // The word's digits as numbers (the separators left as they are); false when it does not
    // fit the pattern.
    bool read(const char* at, quint64& values) const
    {
        const quint64 word = qFromLittleEndian<quint64>(at);
        const quint64 highs = digits & 0xf0f0f0f0f0f0f0f0ULL;
        const quint64 threes = digits & 0x3030303030303030ULL;
        const quint64 sixes = digits & 0x0606060606060606ULL;
        // '0' to '9' are 0x30 to 0x39: a high half of 3, and still 3 once 6 is added to the low.
        if (((word ^ pattern) & ~digits) != 0 || (word & highs) != threes ||
            (((word & digits) + sixes) & highs) != threes)
            return false;
        values = word - threes;
        return true;
    }
};

// The fields of "yyyy/MM/dd HH:mm:ss.zzz"; false when the text is not a valid date and time.
bool dateTimeParts(QByteArrayView s, DateTimeParts& parts)
{
    static constexpr DateWord kDate("0000/00/"), kTime("00 00:00"), kSeconds("0:00.000");
    if (s.size() != kDateTimeTextSize)
        return false;
    quint64 date, time, seconds;
    if (!kDate.read(s.data(), date) || !kTime.read(s.data() + 8, time) ||
        !kSeconds.read(s.data() + 15, seconds))
        return false;
    const auto digit = [](quint64 values, int i) { return static_cast<int>((values >> (8 * i)) & 0xff); };
    const auto pair = [&](quint64 values, int i) { return digit(values, i) * 10 + digit(values, i + 1); };
    parts = DateTimeParts{pair(date, 0) * 100 + pair(date, 2),
                          pair(date, 5),
                          pair(time, 0),
                          pair(time, 3),
                          pair(time, 6),
                          pair(seconds, 2),
                          digit(seconds, 5) * 100 + pair(seconds, 6)};
    return parts.isValid();
}

bool parseDateTime(QByteArrayView s, QDateTime& out)
{
    DateTimeParts parts;
    if (!dateTimeParts(s, parts))
        return false;
    out = LocalDateTime(parts);
    return true;
}

[[noreturn]] void fail(const QString& reason)
{
    throw PacketError(msg::InvalidPacket(reason));
}

// Writing ---------------------------------------------------------------------------------------

// A value a packet cannot carry in its field (it would be read back as another value, or the
// packet refused).
[[noreturn]] void unwritable(QStringView field, const char* what)
{
    throw DataSetError(msg::FieldValueUnwritable(field.toString(), QLatin1String(what)));
}

// A BCD value a packet carries: at most 18 digits, at most 18 of them decimals.
bool carriedByPacket(const Bcd& b)
{
    constexpr qint64 kMost = 999999999999999999LL;
    return b.scale() >= 0 && b.scale() <= Bcd::kMaxDigits && b.unscaled() <= kMost &&
           b.unscaled() >= -kMost && b.fits(0, b.scale());
}

constexpr const char* kDateOutOfRange = "a date outside the years 1 to 9999";

void writeDateTime(CborWriter& w, const QDateTime& when, QStringView field)
{
    char text[kDateTimeTextSize];
    if (!dateTimeChars(when, text))
        unwritable(field, kDateOutOfRange);
    w.appendTextUtf8(text, kDateTimeTextSize);
}

// One value of a field (named for errors) in the field's type.
void writeValue(CborWriter& w, FieldType type, const QVariant& value, QStringView field)
{
    // Text and dates already in their field's form go straight out. (Neither is a pointer type,
    // so the variant's null flag is all that isNull() would look at.)
    const int id = value.typeId();
    const bool null = value.data_ptr().is_null;
    if (id == QMetaType::QString && IsTextType(type) && !null) {
        w.appendText(*static_cast<const QString*>(value.constData()));
        return;
    }
    if (id == QMetaType::QDateTime && (type == FieldType::TimeStamp || type == FieldType::DateTime) &&
        !null) {
        const auto& when = *static_cast<const QDateTime*>(value.constData());
        if (!when.isValid())
            throw DataSetError(msg::InvalidEditValue());
        writeDateTime(w, when, field);
        return;
    }
    QVariant v;
    if (!NormaliseValue(type, value, v))
        throw DataSetError(msg::InvalidEditValue());
    if (!v.isValid()) {
        w.appendNull();
        return;
    }
    switch (type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo:
            w.appendText(*static_cast<const QString*>(v.constData()));
            break;
        case FieldType::Integer:
            w.append(static_cast<qint64>(v.toInt()));
            break;
        case FieldType::Float:
            w.append(v.toDouble());
            break;
        case FieldType::Bcd: {
            const Bcd b = v.value<Bcd>();
            if (!carriedByPacket(b))
                unwritable(field, "a number of more than 18 digits");
            w.appendTag(4);  // decimal fraction
            w.startArray(2);
            w.append(static_cast<qint64>(-b.scale()));
            w.append(b.unscaled());
            break;
        }
        case FieldType::TimeStamp:
        case FieldType::DateTime:
            writeDateTime(w, *static_cast<const QDateTime*>(v.constData()), field);
            break;
        case FieldType::Boolean:
            w.append(v.toBool());
            break;
        case FieldType::Blob:
        case FieldType::Graphic: {
            const auto* bytes = static_cast<const QByteArray*>(v.constData());
            w.appendBytes(bytes->constData(), bytes->size());
            break;
        }
        case FieldType::DataSet:
            w.appendNull();
            break;
    }
}

void writeFields(CborWriter& w, const FieldMetaList& fields)
{
    w.startArray(static_cast<quint64>(fields.size()));
    for (const FieldMeta& f : fields) {
        const bool nested = f.type == FieldType::DataSet;
        w.startMap(nested ? 7 : 6);
        w.appendText(QLatin1StringView("name"));
        w.appendText(f.name);
        w.appendText(QLatin1StringView("type"));
        w.appendText(FieldTypeWireName(f.type));
        w.appendText(QLatin1StringView("size"));
        w.append(static_cast<qint64>(f.size));
        w.appendText(QLatin1StringView("precision"));
        w.append(static_cast<qint64>(f.precision));
        w.appendText(QLatin1StringView("flags"));
        w.append(static_cast<qint64>(f.flags.toInt()));
        w.appendText(QLatin1StringView("required"));
        w.append(f.required);
        if (nested) {
            w.appendText(QLatin1StringView("fields"));
            writeFields(w, f.fields);
        }
    }
}

void writeRows(CborWriter& w, const FieldMetaList& fields, const PacketRows& rows)
{
    w.startArray(static_cast<quint64>(rows.size()));
    for (const PacketRow& row : rows) {
        if (row.values.size() != fields.size())
            throw DataSetError(msg::InvalidPacket(QStringLiteral("a row does not have one value per field")));
        w.startArray(static_cast<quint64>(fields.size()));
        size_t nested = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].type == FieldType::DataSet) {
                static const PacketRows none;
                writeRows(w, fields[i].fields, nested < row.nested.size() ? row.nested[nested] : none);
                ++nested;
            } else {
                writeValue(w, fields[i].type, row.values[i], fields[i].name);
            }
        }
    }
}

void writeDeltaRows(DeltaStreamWriter& out, const FieldMetaList& fields, const std::vector<DeltaRow>& rows)
{
    out.beginRows(static_cast<quint64>(rows.size()));
    for (const DeltaRow& row : rows) {
        out.beginRow(row.id, row.kind);
        if (!row.oldValues.empty()) {
            if (row.oldValues.size() != fields.size())
                throw DataSetError(msg::InvalidPacket(QStringLiteral("old values do not match the fields")));
            out.beginOld(static_cast<quint64>(fields.size()));
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].type == FieldType::DataSet)
                    out.appendNull();
                else
                    out.appendValue(fields[i].type, row.oldValues[i], fields[i].name);
            }
        }
        if (!row.newValues.empty()) {
            if (row.newValues.size() != fields.size())
                throw DataSetError(msg::InvalidPacket(QStringLiteral("new values do not match the fields")));
            out.beginNew(static_cast<quint64>(fields.size()));
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!row.newValues[i] || fields[i].type == FieldType::DataSet)
                    out.appendUndefined();
                else
                    out.appendValue(fields[i].type, *row.newValues[i], fields[i].name);
            }
        }
        if (!row.nested.empty()) {
            out.beginNested(static_cast<quint64>(row.nested.size()));
            size_t n = 0;
            for (const FieldMeta& f : fields) {
                if (f.type != FieldType::DataSet)
                    continue;
                if (n < row.nested.size())
                    writeDeltaRows(out, f.fields, row.nested[n]);
                ++n;
            }
        }
        out.endRow();
    }
}

// Reading ---------------------------------------------------------------------------------------

bool Is(QByteArrayView utf8, const char* word, size_t size)
{
    return utf8.size() == qsizetype(size) && std::memcmp(utf8.data(), word, size) == 0;
}
bool IsMagic(QByteArrayView utf8, const char* magic)
{
    return Is(utf8, magic, std::strlen(magic));
}
// A word spelled out in the code: its length is known.
template <size_t N>
bool Is(QByteArrayView utf8, const char (&word)[N])
{
    return Is(utf8, word, N - 1);
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : r(bytes), input(bytes) {}

    CborReader r;
    QByteArrayView input;

    using Type = CborReader::Type;

    void enterArray(const char* what)
    {
        if (r.type() != Type::Array)
            fail(QStringLiteral("%1 is not a list").arg(QLatin1String(what)));
        r.enterContainer();
    }
    void enterMap(const char* what)
    {
        if (r.type() != Type::Map)
            fail(QStringLiteral("%1 is not a map").arg(QLatin1String(what)));
        r.enterContainer();
    }
    bool hasNext() { return r.hasNext(); }
    void leave() { r.leave(); }

    // A text's UTF-8 bytes, valid until the next read.
    QByteArrayView utf8(const char* what)
    {
        if (r.type() != Type::Text)
            fail(QStringLiteral("%1 is not a text").arg(QLatin1String(what)));
        QByteArrayView bytes;
        if (!r.readUtf8(bytes))
            fail(QStringLiteral("%1 is damaged").arg(QLatin1String(what)));
        return bytes;
    }
    QString text(const char* what)
    {
        if (r.type() != Type::Text)
            fail(QStringLiteral("%1 is not a text").arg(QLatin1String(what)));
        QString text;
        if (!r.readText(text))
            fail(QStringLiteral("%1 is damaged").arg(QLatin1String(what)));
        return text;
    }
    QByteArray bytes(const char* what)
    {
        if (r.type() != Type::Bytes)
            fail(QStringLiteral("%1 is not a byte string").arg(QLatin1String(what)));
        return r.readBytes();
    }
    qint64 integer(const char* what)
    {
        const Type t = r.type();
        if (t != Type::Unsigned && t != Type::Negative)
            fail(QStringLiteral("%1 is not an integer").arg(QLatin1String(what)));
        // A negative integer is -1 - bits: the bits of the smallest qint64 are the largest's.
        const quint64 bits = r.toUnsigned();
        if (bits > quint64(std::numeric_limits<qint64>::max()))
            fail(QStringLiteral("%1 is out of range").arg(QLatin1String(what)));
        return t == Type::Unsigned ? static_cast<qint64>(bits) : -1 - static_cast<qint64>(bits);
    }
    quint64 unsignedInteger(const char* what)
    {
        if (r.type() != Type::Unsigned)
            fail(QStringLiteral("%1 is not a positive integer").arg(QLatin1String(what)));
        return r.toUnsigned();
    }
    bool boolean(const char* what)
    {
        const Type t = r.type();
        if (t != Type::True && t != Type::False)
            fail(QStringLiteral("%1 is not true or false").arg(QLatin1String(what)));
        r.next();
        return t == Type::True;
    }
    void skip() { r.skip(); }

    // The value of an Integer field: a 32-bit integer. A wider one is refused naming the field
    // and the value, however wide (past 64 bits too).
    qint32 int32Value(const QString& field)
    {
        const Type t = r.type();
        if (t != Type::Unsigned && t != Type::Negative)
            fail(QStringLiteral("an integer value is not an integer"));
        // A negative integer is -1 - bits: the bits of the smallest qint32 are the largest's.
        const quint64 bits = r.toUnsigned();
        if (bits > quint64(std::numeric_limits<qint32>::max()))
            fail(msg::IntegerOutOfRange(field,
                                        t == Type::Unsigned ? QString::number(bits) : negativeText(bits)));
        const qint64 v = static_cast<qint64>(bits);
        return static_cast<qint32>(t == Type::Unsigned ? v : -1 - v);
    }
    // -1 - bits as text.
    static QString negativeText(quint64 bits)
    {
        if (bits == std::numeric_limits<quint64>::max())
            return QStringLiteral("-18446744073709551616");
        return u'-' + QString::number(bits + 1);
    }
    // The value of a Float field: a float, or an integer taken as one.
    double floatValue()
    {
        const Type t = r.type();
        if (t == Type::Float)
            return r.toFloat();
        if (t == Type::Unsigned || t == Type::Negative)
            return double(integer("a number"));
        fail(QStringLiteral("a float value is not a number"));
    }
    // The value of a BCD field: a decimal fraction of at most 18 digits.
    Bcd bcdValue()
    {
        if (r.type() != Type::Tag || r.toTag() != 4)  // a decimal fraction
            fail(QStringLiteral("a BCD value is not a decimal fraction"));
        enterArray("a BCD value");
        const qint64 exponent = integer("a BCD exponent");
        const qint64 mantissa = integer("a BCD mantissa");
        leave();
        if (exponent > 0 || exponent < -Bcd::kMaxDigits)
            fail(QStringLiteral("a BCD value has an unsupported scale"));
        const Bcd b(mantissa, static_cast<int>(-exponent));
        if (!carriedByPacket(b))
            fail(QStringLiteral("a BCD value has too many digits"));
        return b;
    }

    // A value of a field type; `undefinedAllowed` for optional values.
    // `field` names the value's field in a refusal of its value.
    std::optional<QVariant> value(FieldType type, bool undefinedAllowed, const QString& field = QString())
    {
        const Type t = r.type();
        if (t == Type::Null) {
            r.next();
            return QVariant();
        }
        if (t == Type::Undefined) {
            if (!undefinedAllowed)
                fail(QStringLiteral("a value is undefined"));
            r.next();
            return std::nullopt;
        }
        switch (type) {
            case FieldType::String:
            case FieldType::WideString:
            case FieldType::Memo:
                return QVariant(text("a text value"));
            case FieldType::Integer:
                return QVariant(int32Value(field));
            case FieldType::Float:
                return QVariant(floatValue());
            case FieldType::Bcd:
                return QVariant::fromValue(bcdValue());
            case FieldType::TimeStamp:
            case FieldType::DateTime: {
                QDateTime dt;
                if (!parseDateTime(utf8("a date value"), dt))
                    fail(QStringLiteral("a date value is not yyyy/mm/dd hh:nn:ss.zzz"));
                return QVariant(dt);
            }
            case FieldType::Boolean:
                return QVariant(boolean("a Boolean value"));
            case FieldType::Blob:
            case FieldType::Graphic:
                return QVariant(bytes("a blob value"));
            case FieldType::DataSet:
                break;
        }
        fail(QStringLiteral("a value has no type"));
    }

    void header(const char* magic)
    {
        enterArray("the packet");
        if (!hasNext() || !IsMagic(utf8("the packet kind"), magic))
            fail(QStringLiteral("not a %1 packet").arg(QLatin1String(magic)));
        if (!hasNext())
            fail(QStringLiteral("no version"));
        const qint64 version = integer("the version");
        if (version != kVersion)
            fail(QStringLiteral("version %1 is not supported").arg(version));
    }

    void finish()
    {
        r.leave();
        if (!r.atEnd())
            fail(QStringLiteral("data after the end"));
    }

    FieldMetaList fields(int depth)
    {
        if (depth > kMaxNesting)
            fail(QStringLiteral("nested too deep"));
        FieldMetaList list;
        enterArray("the field list");
        while (hasNext()) {
            FieldMeta f;
            bool haveName = false, haveType = false;
            enterMap("a field");
            while (hasNext()) {
                const QByteArrayView key = utf8("a field attribute");
                if (!hasNext())
                    fail(QStringLiteral("a field attribute has no value"));
                if (Is(key, "name")) {
                    f.name = text("a field name");
                    haveName = true;
                } else if (Is(key, "type")) {
                    if (!FieldTypeFromWireName(text("a field type"), f.type))
                        fail(QStringLiteral("unknown field type"));
                    haveType = true;
                } else if (Is(key, "size")) {
                    const qint64 v = integer("a field size");
                    if (v < 0 || v > (1 << 30))
                        fail(QStringLiteral("a field size is out of range"));
                    f.size = static_cast<int>(v);
                } else if (Is(key, "precision")) {
                    const qint64 v = integer("a field precision");
                    if (v < 0 || v > 64)
                        fail(QStringLiteral("a field precision is out of range"));
                    f.precision = static_cast<int>(v);
                } else if (Is(key, "flags")) {
                    const qint64 v = integer("field flags");
                    if (v < 0 || v > 7)
                        fail(QStringLiteral("unknown provider flags"));
                    f.flags = ProviderFlags(static_cast<unsigned>(v));
                } else if (Is(key, "required")) {
                    f.required = boolean("a required flag");
                } else if (Is(key, "fields")) {
                    f.fields = fields(depth + 1);
                } else {
                    skip();
                }
            }
            leave();
            if (!haveName || f.name.isEmpty() || !haveType)
                fail(QStringLiteral("a field has no name or type"));
            if (f.type != FieldType::DataSet && !f.fields.empty())
                fail(QStringLiteral("field %1 has nested fields but is not nested").arg(f.name));
            for (const FieldMeta& other : list)
                if (other.name.compare(f.name, Qt::CaseInsensitive) == 0)
                    fail(QStringLiteral("field %1 appears twice").arg(f.name));
            list.push_back(std::move(f));
        }
        leave();
        return list;
    }

    PacketRows rows(const FieldMetaList& fields, int depth)
    {
        if (depth > kMaxNesting)
            fail(QStringLiteral("nested too deep"));
        PacketRows out;
        const qint64 length = r.containerLength();
        if (length > 0)
            out.reserve(static_cast<size_t>(std::min<qint64>(length, 1 << 20)));
        enterArray("the row list");
        size_t nestedCount = 0;
        for (const FieldMeta& f : fields)
            nestedCount += f.type == FieldType::DataSet;
        while (hasNext()) {
            PacketRow row;
            row.values.resize(fields.size());
            row.nested.reserve(nestedCount);
            enterArray("a row");
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!hasNext())
                    fail(QStringLiteral("a row has fewer values than fields"));
                if (fields[i].type == FieldType::DataSet)
                    row.nested.push_back(rows(fields[i].fields, depth + 1));
                else
                    row.values[i] = *value(fields[i].type, false, fields[i].name);
            }
            leave();
            out.push_back(std::move(row));
        }
        leave();
        return out;
    }

    // A value of a field as it travels, with the checks of value(). Text read in chunks and byte
    // strings are kept in `owned`, so that the views outlive the reader.
    WireValue wireValue(const FieldMeta& field, bool undefinedAllowed, std::vector<QByteArray>& owned)
    {
        using Kind = WireValue::Kind;
        WireValue v;
        const Type t = r.type();
        if (t == Type::Null) {
            r.next();
            v.kind = Kind::Null;
            return v;
        }
        if (t == Type::Undefined) {
            if (!undefinedAllowed)
                fail(QStringLiteral("a value is undefined"));
            r.next();
            return v;
        }
        const auto kept = [&](QByteArrayView bytes) {
            if (bytes.data() >= input.data() && bytes.data() + bytes.size() <= input.data() + input.size())
                return bytes;
            return QByteArrayView(owned.emplace_back(bytes.toByteArray()));
        };
        switch (field.type) {
            case FieldType::String:
            case FieldType::WideString:
            case FieldType::Memo:
                v.kind = Kind::Text;
                v.bytes = kept(utf8("a text value"));
                return v;
            case FieldType::Integer:
                v.kind = Kind::Integer;
                v.integer = int32Value(field.name);
                return v;
            case FieldType::Float:
                v.kind = Kind::Float;
                v.real = floatValue();
                return v;
            case FieldType::Bcd: {
                const Bcd b = bcdValue();
                v.kind = Kind::Bcd;
                v.integer = b.unscaled();
                v.scale = b.scale();
                return v;
            }
            case FieldType::TimeStamp:
            case FieldType::DateTime: {
                const QByteArrayView text = utf8("a date value");
                DateTimeParts parts;
                if (!dateTimeParts(text, parts))
                    fail(QStringLiteral("a date value is not yyyy/mm/dd hh:nn:ss.zzz"));
                v.kind = Kind::Text;
                v.bytes = kept(text);
                return v;
            }
            case FieldType::Boolean:
                v.kind = Kind::Boolean;
                v.integer = boolean("a Boolean value") ? 1 : 0;
                return v;
            case FieldType::Blob:
            case FieldType::Graphic:
                v.kind = Kind::Bytes;
                v.bytes = QByteArrayView(owned.emplace_back(bytes("a blob value")));
                return v;
            case FieldType::DataSet:
                break;
        }
        fail(QStringLiteral("a value has no type"));
    }

    // Where a delta's values go as they are read.
    struct DeltaStore {
        std::vector<QByteArray>& owned;
        std::vector<std::vector<WireValue>>& blocks;

        // Room for n values (each undefined) that stays where it is while the delta lives.
        std::span<WireValue> room(size_t n)
        {
            if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < n) {
                const size_t last = blocks.empty() ? 0 : blocks.back().capacity();
                blocks.emplace_back().reserve(std::max({n, 2 * last, size_t(256)}));
            }
            std::vector<WireValue>& block = blocks.back();
            const size_t at = block.size();
            block.resize(at + n);
            return std::span<WireValue>(block.data() + at, n);
        }
    };

    enum class DeltaKey { Id, Kind, Old, New, Nested, Other };

    // The next key of a delta row. The keys as writers write them are known by their bytes
    // (ASCII words, so UTF-8 already); any other is read and checked as a text first.
    DeltaKey deltaKey()
    {
        static constexpr struct {
            const char* cbor;
            qsizetype size;
            DeltaKey key;
        } kKeys[] = {{"\x62id", 3, DeltaKey::Id},
                     {"\x64kind", 5, DeltaKey::Kind},
                     {"\x63old", 4, DeltaKey::Old},
                     {"\x63new", 4, DeltaKey::New},
                     {"\x66nested", 7, DeltaKey::Nested}};
        for (const auto& k : kKeys)
            if (r.takeEncoded(k.cbor, k.size))
                return k.key;
        const QByteArrayView key = utf8("a delta attribute");
        for (const auto& k : kKeys)
            if (Is(key, k.cbor + 1, size_t(k.size - 1)))
                return k.key;
        return DeltaKey::Other;
    }

    // A delta row's update kind: its name known by its bytes, or read and checked as a text.
    UpdateKind updateKind()
    {
        for (UpdateKind k : kUpdateKinds) {
            const QByteArray& item = UpdateKindNames()[static_cast<size_t>(k)].item;
            if (r.takeEncoded(item.constData(), item.size()))
                return k;
        }
        return kindOf(utf8("an update kind"));
    }

    std::vector<WireDeltaRow> deltaRows(const FieldMetaList& fields, int depth, DeltaStore& store)
    {
        if (depth > kMaxNesting)
            fail(QStringLiteral("nested too deep"));
        std::vector<WireDeltaRow> out;
        const qint64 length = r.containerLength();
        if (length > 0)
            out.reserve(static_cast<size_t>(std::min<qint64>(length, 1 << 20)));
        enterArray("the delta rows");
        while (hasNext()) {
            WireDeltaRow& row = out.emplace_back();
            bool haveId = false, haveKind = false, haveOld = false;
            enterMap("a delta row");
            while (hasNext()) {
                const DeltaKey key = deltaKey();
                if (!hasNext())
                    fail(QStringLiteral("a delta attribute has no value"));
                if (key == DeltaKey::Id) {
                    row.id = unsignedInteger("a row id");
                    haveId = true;
                } else if (key == DeltaKey::Kind) {
                    row.kind = updateKind();
                    haveKind = true;
                } else if (key == DeltaKey::Old) {
                    if (haveOld)
                        fail(QStringLiteral("a delta row has old values twice"));
                    haveOld = true;
                    enterArray("old values");
                    const std::span<WireValue> values = store.room(fields.size());
                    for (size_t i = 0; i < fields.size(); ++i) {
                        if (!hasNext())
                            fail(QStringLiteral("old values are fewer than fields"));
                        if (fields[i].type == FieldType::DataSet) {
                            skipNull();
                            values[i].kind = WireValue::Kind::Null;
                        } else {
                            values[i] = wireValue(fields[i], false, store.owned);
                        }
                    }
                    leave();
                    row.oldValues = values;
                } else if (key == DeltaKey::New) {
                    row.newValues = optionalValues(fields, "new values", store);
                } else if (key == DeltaKey::Nested) {
                    enterArray("nested deltas");
                    for (const FieldMeta& f : fields) {
                        if (f.type != FieldType::DataSet)
                            continue;
                        if (!hasNext())
                            fail(QStringLiteral("nested deltas are fewer than nested fields"));
                        row.nested.push_back(deltaRows(f.fields, depth + 1, store));
                    }
                    leave();
                } else {
                    skip();
                }
            }
            leave();
            if (!haveId || !haveKind)
                fail(QStringLiteral("a delta row has no id or kind"));
        }
        leave();
        return out;
    }

    std::span<const WireValue> optionalValues(const FieldMetaList& fields, const char* what,
                                              DeltaStore& store)
    {
        const std::span<WireValue> values = store.room(fields.size());
        enterArray(what);
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!hasNext())
                fail(QStringLiteral("%1 are fewer than fields").arg(QLatin1String(what)));
            if (fields[i].type == FieldType::DataSet)
                skip();  // stays undefined
            else
                values[i] = wireValue(fields[i], true, store.owned);
        }
        leave();
        return values;
    }

    // Values whose types are not known in advance (error lists): any scalar.
    std::vector<std::optional<QVariant>> anyValues()
    {
        std::vector<std::optional<QVariant>> values;
        enterArray("current values");
        while (hasNext()) {
            const Type t = r.type();
            if (t == Type::Undefined) {
                r.next();
                values.emplace_back(std::nullopt);
            } else if (t == Type::Null) {
                r.next();
                values.emplace_back(QVariant());
            } else if (t == Type::Text) {
                const QByteArrayView s = utf8("a value");
                QDateTime dt;
                values.emplace_back(parseDateTime(s, dt) ? QVariant(dt) : QVariant(QString::fromUtf8(s)));
            } else if (t == Type::Bytes) {
                values.emplace_back(bytes("a value"));
            } else if (t == Type::Unsigned || t == Type::Negative) {
                const qint64 v = integer("a value");
                values.emplace_back(v >= std::numeric_limits<int>::min() &&
                                            v <= std::numeric_limits<int>::max()
                                        ? QVariant(int(v))
                                        : QVariant(v));
            } else if (t == Type::True || t == Type::False) {
                values.emplace_back(boolean("a value"));
            } else if (t == Type::Tag) {
                values.push_back(value(FieldType::Bcd, false));
            } else if (t == Type::Float) {
                values.push_back(value(FieldType::Float, false));
            } else {
                fail(QStringLiteral("a current value has an unknown type"));
            }
        }
        leave();
        return values;
    }

    void skipNull()
    {
        if (r.type() != Type::Null)
            fail(QStringLiteral("a nested column has a value"));
        r.next();
    }

    static UpdateKind kindOf(QByteArrayView name)
    {
        for (UpdateKind k : kUpdateKinds)
            if (name == UpdateKindNames()[static_cast<size_t>(k)].name)
                return k;
        fail(QStringLiteral("unknown update kind"));
    }
};

// The values a row of this kind carries for its `fieldCount` fields.
using RowValuesCheck = void (*)(const WireDeltaRow& row, size_t fieldCount);

// The rows of a delta and their nested rows: each row's values by `checkValues`, its nested
// deltas one per nested field.
void checkDeltaShape(const FieldMetaList& fields, const std::vector<WireDeltaRow>& rows,
                     RowValuesCheck checkValues)
{
    size_t nested = 0;
    for (const FieldMeta& f : fields)
        nested += f.type == FieldType::DataSet;
    for (const WireDeltaRow& row : rows) {
        checkValues(row, fields.size());
        if (!row.nested.empty() && row.nested.size() != nested)
            fail(QStringLiteral("nested deltas do not match the nested fields"));
        size_t n = 0;
        for (const FieldMeta& f : fields)
            if (f.type == FieldType::DataSet) {
                if (n < row.nested.size())
                    checkDeltaShape(f.fields, row.nested[n], checkValues);
                ++n;
            }
    }
}

// A client's change: old values but for an insert, new values for an insert or a modify.
void checkChangeValues(const WireDeltaRow& row, size_t fieldCount)
{
    const bool needOld = row.kind != UpdateKind::Insert;
    const bool needNew = row.kind == UpdateKind::Insert || row.kind == UpdateKind::Modify;
    if (needOld && row.oldValues.size() != fieldCount)
        fail(QStringLiteral("a %1 row has no old values").arg(UpdateKindWireName(row.kind)));
    if (needNew && row.newValues.size() != fieldCount)
        fail(QStringLiteral("a %1 row has no new values").arg(UpdateKindWireName(row.kind)));
}

// A provider's own values on a row it applied: new values or none (a row that only holds rows
// with values), never old values, never a deleted row.
void checkServerValues(const WireDeltaRow& row, size_t fieldCount)
{
    if (row.kind == UpdateKind::Delete || !row.oldValues.empty())
        fail(QStringLiteral("a %1 row of the server's values has old values")
                 .arg(UpdateKindWireName(row.kind)));
    if (!row.newValues.empty() && row.newValues.size() != fieldCount)
        fail(QStringLiteral("the server's values are fewer than fields"));
}

}  // namespace

void ForgetLocalTimeOffsets()
{
    localOffsets = LocalOffsets();
}

// A local wall-clock time as a QDateTime with that time's offset from UTC (each local hour's
// offset is kept).
QDateTime LocalDateTime(const DateTimeParts& p)
{
    auto& offsets = localOffsets.byLocalHour;
    const qint64 jd = julianDay(p.year, p.month, p.day);
    const qint64 hour = jd * 24 + p.hour;
    auto& slot = offsets[static_cast<size_t>(hour) % offsets.size()];
    if (slot.hour != hour) {
        slot.offset = offsetOfLocalHour(jd, p.hour);
        slot.hour = hour;
    }
    const qint64 local = (jd - kUnixEpochJulianDay) * kMsecsPerDay +
                         ((p.hour * 60 + p.minute) * 60 + p.second) * qint64(1000) + p.msec;
    QDateTime dt =
        QDateTime::fromMSecsSinceEpoch(local - slot.offset * qint64(1000), Qt::OffsetFromUTC, slot.offset);
    if (!dt.isValid())
        return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
    return dt;
}

bool DateTimeParts::isValid() const
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && msec >= 0 &&
           msec < 1000;
}

bool NormaliseValue(FieldType type, const QVariant& in, QVariant& out)
{
    if (!in.isValid() || in.isNull()) {
        out = QVariant();
        return true;
    }
    const int id = in.typeId();
    switch (type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo:
            if (id == QMetaType::QString) {
                out = in;
                return true;
            }
            if (id == QMetaType::QByteArray || id == QMetaType::QDateTime || id == QMetaType::QDate)
                return false;
            if (in.canConvert<QString>()) {
                out = in.toString();
                return true;
            }
            return false;
        case FieldType::Integer: {
            if (id == QMetaType::Int) {
                out = in;
                return true;
            }
            if (id == QMetaType::Double || id == QMetaType::Float) {
                const double d = in.toDouble();
                if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                    d > std::numeric_limits<int>::max())
                    return false;
                out = static_cast<int>(d);
                return true;
            }
            if (id == qMetaTypeId<Bcd>()) {
                const Bcd b = in.value<Bcd>();
                if (!b.fits(0, 0))
                    return false;
                const auto r = b.rescaled(0);
                if (r->unscaled() < std::numeric_limits<int>::min() ||
                    r->unscaled() > std::numeric_limits<int>::max())
                    return false;
                out = static_cast<int>(r->unscaled());
                return true;
            }
            bool ok = false;
            const qlonglong v =
                id == QMetaType::QString ? in.toString().trimmed().toLongLong(&ok) : in.toLongLong(&ok);
            if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return false;
            out = static_cast<int>(v);
            return true;
        }
        case FieldType::Float: {
            if (id == QMetaType::Double) {
                out = in;
                return true;
            }
            if (id == qMetaTypeId<Bcd>()) {
                out = in.value<Bcd>().toDouble();
                return true;
            }
            if (id == QMetaType::Bool || id == QMetaType::QByteArray || id == QMetaType::QDateTime)
                return false;
            bool ok = false;
            const double d =
                id == QMetaType::QString ? in.toString().trimmed().toDouble(&ok) : in.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                return false;
            out = d;
            return true;
        }
        case FieldType::Bcd: {
            if (id == qMetaTypeId<Bcd>()) {
                out = in;
                return true;
            }
            if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt) {
                out = QVariant::fromValue(Bcd(in.toLongLong(), 0));
                return true;
            }
            if (id == QMetaType::Double || id == QMetaType::Float) {
                const double d = in.toDouble();
                if (!std::isfinite(d))
                    return false;
                QString text = QString::number(d, 'f', 12);
                while (text.endsWith(u'0'))
                    text.chop(1);
                if (text.endsWith(u'.'))
                    text.chop(1);
                auto parsed = Bcd::fromString(text);
                if (!parsed)
                    parsed = Bcd::fromDouble(d, 0);
                if (!parsed)
                    return false;
                out = QVariant::fromValue(*parsed);
                return true;
            }
            if (id == QMetaType::QString) {
                const auto b = Bcd::fromString(in.toString());
                if (!b)
                    return false;
                out = QVariant::fromValue(*b);
                return true;
            }
            return false;
        }
        case FieldType::TimeStamp:
        case FieldType::DateTime:
            if (id == QMetaType::QDateTime) {
                if (!in.toDateTime().isValid())
                    return false;
                out = in;
                return true;
            }
            if (id == QMetaType::QDate) {
                const QDate d = in.toDate();
                if (!d.isValid())
                    return false;
                out = QDateTime(d, QTime(0, 0));
                return true;
            }
            return false;
        case FieldType::Boolean:
            if (id == QMetaType::Bool) {
                out = in;
                return true;
            }
            if (id == QMetaType::Int || id == QMetaType::LongLong) {
                out = in.toLongLong() != 0;
                return true;
            }
            return false;
        case FieldType::Blob:
        case FieldType::Graphic:
            if (id == QMetaType::QByteArray) {
                out = in;
                return true;
            }
            return false;
        case FieldType::DataSet:
            return false;
    }
    return false;
}

QByteArray DataPacket::encode() const
{
    QByteArray bytes;
    CborWriter w(bytes);
    w.startArray(4);
    w.appendText(QLatin1StringView(kPacketMagic));
    w.append(static_cast<qint64>(kVersion));
    writeFields(w, fields);
    writeRows(w, fields, rows);
    return bytes;
}

// The stream writer -----------------------------------------------------------------------------

struct PacketStreamWriter::Writers {
    explicit Writers(QByteArray& rows) : rows(rows) {}
    CborWriter rows;
};

PacketStreamWriter::PacketStreamWriter(FieldMetaList fields) : m_fields(std::move(fields))
{
    // The packet's array and its first three items, then room for the row list's head: the rows
    // follow it, and finish() writes the head in front of them without moving them.
    CborWriter w(m_bytes);
    w.startArray(4);
    w.appendText(QLatin1StringView(kPacketMagic));
    w.append(static_cast<qint64>(kVersion));
    writeFields(w, m_fields);
    m_headSize = m_bytes.size();
    m_bytes.resize(m_headSize + kListHeadRoom);
    m_writers = std::make_unique<Writers>(m_bytes);
}

PacketStreamWriter::~PacketStreamWriter() = default;

const FieldMeta& PacketStreamWriter::nextField() const
{
    if (!m_inRow || m_column >= m_fields.size())
        throw DataSetError(msg::InvalidPacket(QStringLiteral("a value outside a row")));
    return m_fields[m_column];
}

void PacketStreamWriter::beginRow()
{
    if (m_inRow)
        throw DataSetError(msg::InvalidPacket(QStringLiteral("a row inside a row")));
    m_writers->rows.startArray(static_cast<quint64>(m_fields.size()));
    m_inRow = true;
    m_column = 0;
}

void PacketStreamWriter::endRow()
{
    if (!m_inRow || m_column != m_fields.size())
        throw DataSetError(msg::InvalidPacket(QStringLiteral("a row does not have one value per field")));
    m_inRow = false;
    ++m_rowCount;
}

void PacketStreamWriter::appendNull()
{
    nextField();
    m_writers->rows.appendNull();
    ++m_column;
}

void PacketStreamWriter::appendUtf8(const char* utf8, qsizetype size)
{
    const FieldType type = nextField().type;
    if (type != FieldType::String && type != FieldType::WideString && type != FieldType::Memo)
        throw DataSetError(msg::InvalidEditValue());
    if (IsUtf8(utf8, size))
        m_writers->rows.appendTextUtf8(utf8, size);
    else
        m_writers->rows.appendText(QString::fromUtf8(utf8, size));
    ++m_column;
}

void PacketStreamWriter::appendInteger(qint32 value)
{
    if (nextField().type != FieldType::Integer)
        throw DataSetError(msg::InvalidEditValue());
    m_writers->rows.append(static_cast<qint64>(value));
    ++m_column;
}

template <typename When>
void PacketStreamWriter::appendWhen(const When& value)
{
    const FieldType type = nextField().type;
    if ((type != FieldType::TimeStamp && type != FieldType::DateTime) || !value.isValid())
        throw DataSetError(msg::InvalidEditValue());
    if constexpr (std::is_same_v<When, QDateTime>) {
        writeDateTime(m_writers->rows, value, nextField().name);
    } else {
        char text[kDateTimeTextSize];
        dateTimeChars(value, text);
        m_writers->rows.appendTextUtf8(text, kDateTimeTextSize);
    }
    ++m_column;
}

void PacketStreamWriter::appendDateTime(const QDateTime& value)
{
    appendWhen(value);
}

void PacketStreamWriter::appendDateTime(const DateTimeParts& value)
{
    appendWhen(value);
}

void PacketStreamWriter::appendValue(const QVariant& value)
{
    const FieldMeta& field = nextField();
    if (field.type == FieldType::DataSet)
        throw DataSetError(msg::InvalidEditValue());
    writeValue(m_writers->rows, field.type, value, field.name);
    ++m_column;
}

void PacketStreamWriter::appendNestedRows(const PacketRows& rows)
{
    const FieldMeta& field = nextField();
    if (field.type != FieldType::DataSet)
        throw DataSetError(msg::InvalidEditValue());
    writeRows(m_writers->rows, field.fields, rows);
    ++m_column;
}

QByteArray PacketStreamWriter::finish()
{
    if (m_inRow)
        throw DataSetError(msg::InvalidPacket(QStringLiteral("a row was not ended")));
    if (!m_writers)
        throw DataSetError(msg::InvalidPacket(QStringLiteral("the packet was finished before")));
    m_writers.reset();
    QByteArray listHead;  // the row list's head; its rows are already written
    CborWriter(listHead).startArray(m_rowCount);
    // The packet's head moves up to meet the list head, which ends where the rows begin.
    const qsizetype start = kListHeadRoom - listHead.size();
    char* bytes = m_bytes.data();
    std::memmove(bytes + start, bytes, size_t(m_headSize));
    std::memcpy(bytes + start + m_headSize, listHead.constData(), size_t(listHead.size()));
    if (start > 0)
        m_bytes.remove(0, start);  // drops the front without copying the rest
    return std::move(m_bytes);
}

DataPacket DataPacket::decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        fail(QStringLiteral("empty"));
    Reader in(bytes);
    in.header(kPacketMagic);
    DataPacket p;
    if (!in.hasNext())
        fail(QStringLiteral("no field list"));
    p.fields = in.fields(0);
    if (!in.hasNext())
        fail(QStringLiteral("no row list"));
    p.rows = in.rows(p.fields, 0);
    in.finish();
    return p;
}

QByteArray DeltaPacket::encode() const
{
    DeltaStreamWriter out(fields);
    writeDeltaRows(out, fields, rows);
    return out.finish();
}

// The delta stream writer -----------------------------------------------------------------------

struct DeltaStreamWriter::Writers {
    explicit Writers(QByteArray& bytes) : out(bytes) {}
    CborWriter out;
};

DeltaStreamWriter::DeltaStreamWriter(const FieldMetaList& fields)
    : m_writers(std::make_unique<Writers>(m_bytes)), m_width(fields.size())
{
    CborWriter& w = m_writers->out;
    w.startArray(4);
    w.appendText(QLatin1StringView(kDeltaMagic));
    w.append(static_cast<qint64>(kVersion));
    writeFields(w, fields);
}

DeltaStreamWriter::~DeltaStreamWriter() = default;

void DeltaStreamWriter::fail() const
{
    throw DataSetError(msg::InvalidPacket(QStringLiteral("a delta written out of its shape")));
}

void DeltaStreamWriter::expectAfterClosing(Level level)
{
    while (!m_open.empty() && m_open.back().level != Level::Row && m_open.back().left == 0)
        m_open.pop_back();
    if (m_open.empty() || m_open.back().level != level || !m_writers)
        fail();
    if (level != Level::Row)
        --m_open.back().left;
}

void DeltaStreamWriter::beginRows(quint64 count)
{
    if (m_begun) {
        expect(Level::Nested);
    } else {
        if (!m_writers)
            fail();
        // Room for what the rows are likely to take (a changed row's old and new values), so
        // that the bytes are not copied again and again as they grow.
        constexpr quint64 kMostReserved = quint64(1) << 26;
        m_bytes.reserve(m_bytes.size() + qsizetype(std::min(count * (16 + m_width * 32), kMostReserved)));
    }
    m_begun = true;
    m_writers->out.startArray(count);
    m_open.push_back({Level::Rows, count});
}

void DeltaStreamWriter::beginRow(quint64 id, UpdateKind kind)
{
    expect(Level::Rows);
    CborWriter& w = m_writers->out;
    w.appendEncoded("\xbf\x62id", 4);  // an indefinite map, its key "id"
    w.append(id);
    const QByteArray& kindItem = UpdateKindNames()[static_cast<size_t>(kind)].item;
    w.appendEncoded("\x64kind", 5);  // the key "kind"
    w.appendEncoded(kindItem.constData(), kindItem.size());
    m_open.push_back({Level::Row, 0});
}

void DeltaStreamWriter::beginOld(quint64 fieldCount)
{
    expect(Level::Row);
    m_writers->out.appendEncoded("\x63old", 4);  // the key "old"
    m_writers->out.startArray(fieldCount);
    m_open.push_back({Level::Values, fieldCount});
}

void DeltaStreamWriter::beginNew(quint64 fieldCount)
{
    expect(Level::Row);
    m_writers->out.appendEncoded("\x63new", 4);  // the key "new"
    m_writers->out.startArray(fieldCount);
    m_open.push_back({Level::Values, fieldCount});
}

void DeltaStreamWriter::beginNested(quint64 nestedColumnCount)
{
    expect(Level::Row);
    m_writers->out.appendEncoded("\x66nested", 7);  // the key "nested"
    m_writers->out.startArray(nestedColumnCount);
    m_open.push_back({Level::Nested, nestedColumnCount});
}

void DeltaStreamWriter::endRow()
{
    expect(Level::Row);
    m_writers->out.endIndefinite();
    m_open.pop_back();
}

void DeltaStreamWriter::appendValue(FieldType type, const QVariant& value, QStringView field)
{
    expect(Level::Values);
    writeValue(m_writers->out, type, value, field);
}

void DeltaStreamWriter::appendNull()
{
    expect(Level::Values);
    m_writers->out.appendNull();
}

void DeltaStreamWriter::appendUndefined()
{
    expect(Level::Values);
    m_writers->out.appendUndefined();
}

QByteArray DeltaStreamWriter::finish()
{
    while (!m_open.empty() && m_open.back().level != Level::Row && m_open.back().left == 0)
        m_open.pop_back();
    if (!m_begun || !m_open.empty() || !m_writers)
        fail();
    m_writers.reset();
    return std::move(m_bytes);
}

namespace {

std::vector<DeltaRow> ToDeltaRows(const FieldMetaList& fields, const std::vector<WireDeltaRow>& rows)
{
    std::vector<DeltaRow> out;
    out.reserve(rows.size());
    for (const WireDeltaRow& w : rows) {
        DeltaRow row;
        row.id = w.id;
        row.kind = w.kind;
        row.oldValues.reserve(w.oldValues.size());
        for (size_t i = 0; i < w.oldValues.size(); ++i)
            row.oldValues.push_back(WireValueToVariant(fields[i].type, w.oldValues[i]).value_or(QVariant()));
        row.newValues.reserve(w.newValues.size());
        for (size_t i = 0; i < w.newValues.size(); ++i)
            row.newValues.push_back(WireValueToVariant(fields[i].type, w.newValues[i]));
        size_t n = 0;
        for (const FieldMeta& f : fields)
            if (f.type == FieldType::DataSet && n < w.nested.size())
                row.nested.push_back(ToDeltaRows(f.fields, w.nested[n++]));
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace

std::optional<QVariant> WireValueToVariant(FieldType type, const WireValue& value)
{
    using Kind = WireValue::Kind;
    switch (value.kind) {
        case Kind::Undefined:
            return std::nullopt;
        case Kind::Null:
            return QVariant();
        case Kind::Text:
            if (type == FieldType::TimeStamp || type == FieldType::DateTime) {
                QDateTime dt;
                parseDateTime(value.bytes, dt);  // checked when read
                return QVariant(dt);
            }
            return QVariant(QString::fromUtf8(value.bytes));
        case Kind::Integer:
            return QVariant(static_cast<int>(value.integer));
        case Kind::Float:
            return QVariant(value.real);
        case Kind::Bcd:
            return QVariant::fromValue(Bcd(value.integer, value.scale));
        case Kind::Boolean:
            return QVariant(value.integer != 0);
        case Kind::Bytes:
            return QVariant(value.bytes.toByteArray());
    }
    return QVariant();
}

namespace {

// A delta read whole, its rows' values checked by `checkValues`.
WireDelta readDelta(const QByteArray& bytes, RowValuesCheck checkValues)
{
    if (bytes.isEmpty())
        fail(QStringLiteral("empty"));
    WireDelta p;
    p.bytes = bytes;
    Reader in(p.bytes);
    in.header(kDeltaMagic);
    if (!in.hasNext())
        fail(QStringLiteral("no field list"));
    p.fields = in.fields(0);
    if (!in.hasNext())
        fail(QStringLiteral("no delta rows"));
    Reader::DeltaStore store{p.owned, p.values};
    p.rows = in.deltaRows(p.fields, 0, store);
    in.finish();
    checkDeltaShape(p.fields, p.rows, checkValues);
    return p;
}

}  // namespace

WireDelta WireDelta::decode(const QByteArray& bytes)
{
    return readDelta(bytes, checkChangeValues);
}

DeltaPacket DeltaPacket::decode(const QByteArray& bytes)
{
    const WireDelta wire = WireDelta::decode(bytes);
    DeltaPacket p;
    p.fields = wire.fields;
    p.rows = ToDeltaRows(wire.fields, wire.rows);
    return p;
}

QByteArray ApplyErrors::encode() const
{
    QByteArray bytes;
    CborWriter w(bytes);
    w.startArray(serverValues.rows.empty() ? 3 : 4);
    w.appendText(QLatin1StringView(kErrorsMagic));
    w.append(static_cast<qint64>(kVersion));
    w.startArray(static_cast<quint64>(errors.size()));
    for (const RowError& e : errors) {
        w.startMap(6);
        w.appendText(QLatin1StringView("id"));
        w.append(static_cast<quint64>(e.id));
        w.appendText(QLatin1StringView("kind"));
        w.appendText(UpdateKindWireName(e.kind));
        w.appendText(QLatin1StringView("message"));
        w.appendText(e.message);
        w.appendText(QLatin1StringView("context"));
        w.appendText(e.context);
        w.appendText(QLatin1StringView("code"));
        w.append(static_cast<qint64>(e.errorCode));
        w.appendText(QLatin1StringView("current"));
        w.startArray(static_cast<quint64>(e.current.size()));
        for (const auto& v : e.current) {
            if (!v) {
                w.appendUndefined();
                continue;
            }
            const int id = v->typeId();
            if ((id == QMetaType::Int || id == QMetaType::LongLong) && !v->isNull()) {
                // Any 64-bit integer, as the list is read: a current value has no field type.
                w.append(static_cast<qint64>(v->toLongLong()));
                continue;
            }
            FieldType t = FieldType::String;
            if (!v->isValid())
                t = FieldType::String;
            else if (id == QMetaType::Double)
                t = FieldType::Float;
            else if (id == qMetaTypeId<Bcd>())
                t = FieldType::Bcd;
            else if (id == QMetaType::QDateTime || id == QMetaType::QDate)
                t = FieldType::DateTime;
            else if (id == QMetaType::Bool)
                t = FieldType::Boolean;
            else if (id == QMetaType::QByteArray)
                t = FieldType::Blob;
            writeValue(w, t, *v, QStringView());
        }
    }
    if (!serverValues.rows.empty()) {
        const QByteArray delta = serverValues.encode();
        w.appendBytes(delta.constData(), delta.size());
    }
    return bytes;
}

ApplyErrors ApplyErrors::decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    Reader in(bytes);
    in.header(kErrorsMagic);
    ApplyErrors out;
    if (!in.hasNext())
        fail(QStringLiteral("no error list"));
    in.enterArray("the error list");
    while (in.hasNext()) {
        RowError e;
        bool haveId = false;
        in.enterMap("an error");
        while (in.hasNext()) {
            const QByteArrayView key = in.utf8("an error attribute");
            if (!in.hasNext())
                fail(QStringLiteral("an error attribute has no value"));
            if (Is(key, "id")) {
                e.id = in.unsignedInteger("a row id");
                haveId = true;
            } else if (Is(key, "kind")) {
                e.kind = Reader::kindOf(in.utf8("an update kind"));
            } else if (Is(key, "message")) {
                e.message = in.text("a message");
            } else if (Is(key, "context")) {
                e.context = in.text("a context");
            } else if (Is(key, "code")) {
                const qint64 code = in.integer("an error code");
                if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
                    fail(QStringLiteral("an error code is out of range"));
                e.errorCode = static_cast<int>(code);
            } else if (Is(key, "current")) {
                e.current = in.anyValues();
            } else {
                in.skip();
            }
        }
        in.leave();
        if (!haveId)
            fail(QStringLiteral("an error names no row"));
        out.errors.push_back(std::move(e));
    }
    in.leave();
    if (in.hasNext()) {
        const WireDelta values = readDelta(in.bytes("the server's values"), checkServerValues);
        out.serverValues.fields = values.fields;
        out.serverValues.rows = ToDeltaRows(values.fields, values.rows);
    }
    in.finish();
    return out;
}

namespace {

QString dumpValue(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("null");
    const int id = v.typeId();
    if (id == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (id == qMetaTypeId<Bcd>())
        return v.value<Bcd>().toString() + QLatin1Char('d');
    if (id == QMetaType::QDateTime)
        return dateTimeText(v.toDateTime());
    if (id == QMetaType::QByteArray)
        return QStringLiteral("h'") + QString::fromLatin1(v.toByteArray().toHex()) + QLatin1Char('\'');
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (id == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

QString dumpRows(const FieldMetaList& fields, const PacketRows& rows)
{
    QStringList out;
    for (const PacketRow& row : rows) {
        QStringList cells;
        size_t n = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].type == FieldType::DataSet) {
                cells << dumpRows(fields[i].fields, n < row.nested.size() ? row.nested[n] : PacketRows());
                ++n;
            } else {
                cells << dumpValue(i < row.values.size() ? row.values[i] : QVariant());
            }
        }
        out << QLatin1Char('(') + cells.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString dumpFields(const FieldMetaList& fields)
{
    QStringList out;
    for (const FieldMeta& f : fields) {
        QString s = f.name + QLatin1Char(':') + FieldTypeWireName(f.type);
        if (f.size)
            s += QLatin1Char('(') + QString::number(f.size) +
                 (f.precision ? QLatin1Char(',') + QString::number(f.precision) : QString()) +
                 QLatin1Char(')');
        if (f.required)
            s += QLatin1Char('!');
        if (f.type == FieldType::DataSet)
            s += dumpFields(f.fields);
        out << s;
    }
    return QLatin1Char('{') + out.join(QLatin1Char(' ')) + QLatin1Char('}');
}

}  // namespace

QString DumpPacket(const DataPacket& packet)
{
    return dumpFields(packet.fields) + dumpRows(packet.fields, packet.rows);
}

}  // namespace casedesk::data

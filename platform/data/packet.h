#pragma once
// Data packets, deltas and error lists: what travels between a client dataset and its provider,
// in CBOR.
//
//   packet  = ["CDDP", 1, fields, rows]
//   delta   = ["CDDD", 1, fields, deltaRows]
//   errors  = ["CDDE", 1, [rowError...], serverValues?]
//   fields  = [{"name", "type", "size", "precision", "flags", "required", "fields"?}...]
//   rows    = [[value...]...]          a nested column's value is that row's detail rows
//   deltaRow = {"id", "kind", "old"?, "new"?, "nested"?}
//              old: [value...] (modify, delete, unmodified); new: [value or undefined...]
//              (insert: every value; modify: the changed values, undefined for the others);
//              nested: per nested column, its delta rows
//   rowError = {"id", "kind", "message", "context", "code", "current": [value or undefined...]}
//   serverValues = a delta (byte string) of the provider's fields: the rows applied on which the
//              provider set values of its own, each by its id with those as its new values (the
//              rest undefined) and no old values, in the nesting of the delta sent (a row that
//              only holds such rows as "unmodified", without values); absent when it set none
//
// Values: null; text (strings, memos); integer; double (float); decimal fraction, tag 4
// [-scale, mantissa] (BCD); text "yyyy/MM/dd HH:mm:ss.zzz" in local time (time stamps and
// date-times); bool; byte string (blobs, graphics). Every decoder checks the whole input before
// it hands anything back and throws PacketError with the reason.

#include "platform/data/fieldtypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>
#include <vector>

namespace casedesk::data {

class ClientDataSet;

struct FieldMeta {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;       // narrow string: CP950 bytes; wide string: characters; BCD: scale
    int precision = 0;  // BCD digits
    ProviderFlags flags = kDefaultProviderFlags;
    bool required = false;          // the provider refuses a null value
    std::vector<FieldMeta> fields;  // a nested column's own fields

    friend bool operator==(const FieldMeta&, const FieldMeta&) = default;
};
using FieldMetaList = std::vector<FieldMeta>;

struct PacketRow;
using PacketRows = std::vector<PacketRow>;

struct PacketRow {
    std::vector<QVariant> values;    // one per column; a null is an invalid QVariant; nested: unused
    std::vector<PacketRows> nested;  // one entry per nested column, in column order
};

struct DataPacket {
    FieldMetaList fields;
    PacketRows rows;

    QByteArray encode() const;
    static DataPacket decode(const QByteArray& bytes);
};

struct DeltaRow {
    quint64 id = 0;  // the client's row identity; refused-row answers name it
    UpdateKind kind = UpdateKind::Modify;
    std::vector<QVariant> oldValues;                 // modify, delete, unmodified
    std::vector<std::optional<QVariant>> newValues;  // insert: all; modify: changed ones
    std::vector<std::vector<DeltaRow>> nested;       // per nested column
};

struct DeltaPacket {
    FieldMetaList fields;
    std::vector<DeltaRow> rows;

    QByteArray encode() const;
    static DeltaPacket decode(const QByteArray& bytes);
};

// A delta value as it travels, checked against its field's type but not turned into a QVariant:
// text, dates (their wire text) and byte strings are views into the delta's bytes.
struct WireValue {
    enum class Kind : quint8 { Undefined, Null, Text, Integer, Float, Bcd, Boolean, Bytes };
    Kind kind = Kind::Undefined;
    int scale = 0;         // Bcd
    qint64 integer = 0;    // Integer, Boolean (0 or 1), Bcd (the unscaled value)
    double real = 0;       // Float
    QByteArrayView bytes;  // Text, Bytes

    bool sent() const { return kind != Kind::Undefined; }
    bool isNull() const { return kind == Kind::Null; }
};

// Its values are held by the delta it belongs to.
struct WireDeltaRow {
    quint64 id = 0;
    UpdateKind kind = UpdateKind::Modify;
    std::span<const WireValue> oldValues;           // modify, delete, unmodified
    std::span<const WireValue> newValues;           // insert: all; modify: changed ones, Undefined else
    std::vector<std::vector<WireDeltaRow>> nested;  // per nested column
};

// A delta read and checked whole, its values left as they travel; the views stay valid while
// the object lives (and when it is moved; it is not copied).
struct WireDelta {
    FieldMetaList fields;
    std::vector<WireDeltaRow> rows;
    QByteArray bytes;
    std::vector<QByteArray> owned;  // text that came in chunks, and byte strings
    // The rows' values, a few large blocks rather than two small ones per row; a block never
    // grows past the room it was made with, so the rows' spans stay put.
    std::vector<std::vector<WireValue>> values;

    WireDelta() = default;
    WireDelta(WireDelta&&) = default;
    WireDelta& operator=(WireDelta&&) = default;
    WireDelta(const WireDelta&) = delete;
    WireDelta& operator=(const WireDelta&) = delete;

    static WireDelta decode(const QByteArray& bytes);
};

// The value a wire value stands for, as DeltaPacket holds it (nullopt: not sent).
std::optional<QVariant> WireValueToVariant(FieldType type, const WireValue& value);

struct RowError {
    quint64 id = 0;
    UpdateKind kind = UpdateKind::Modify;
    QString message;
    QString context;
    int errorCode = 0;
    // The server's current values of the row's fields (its table's columns), nullopt where the
    // server reports none; empty when it reports nothing at all.
    std::vector<std::optional<QVariant>> current;
};

// What an apply answers: the refused rows, and the values the provider set itself on rows it
// applied (upload times, numbers, authors), for the client to show without reading again.
struct ApplyErrors {
    std::vector<RowError> errors;
    DeltaPacket serverValues;  // no rows when the provider set none

    QByteArray encode() const;
    static ApplyErrors decode(const QByteArray& bytes);
};

// The fields of a time stamp as a packet carries them (its text "yyyy/MM/dd HH:mm:ss.zzz").
struct DateTimeParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;

    // A Gregorian date of the years 1 to 9999 and a time of day (a negative part never is).
    bool isValid() const;
};

// The local wall-clock time of parts as a QDateTime at that time's offset from UTC, as packets
// read date texts (a time the clocks skip names the instant just after the change).
QDateTime LocalDateTime(const DateTimeParts& parts);
// Drops the local time offsets this thread keeps for writing and reading dates, after the
// process's time zone changed.
void ForgetLocalTimeOffsets();

// The checked form of a value for a field type: a null stays invalid; text becomes QString,
// integers int, floats double, BCD Bcd, dates QDateTime, Booleans bool, blobs QByteArray.
// Returns false when the value cannot be of that type.
bool NormaliseValue(FieldType type, const QVariant& in, QVariant& out);

// Canonical one-line text of a packet for tests and logs (types, values, nesting).
QString DumpPacket(const DataPacket& packet);

}  // namespace casedesk::data

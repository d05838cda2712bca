#pragma once
// The typed values a message carries: parameters, results, out parameters and the fields of
// a structure, each with its wire type. Readers check names and types in wire order.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

namespace casedesk::rpc {

enum class ValueType {
    Ansi,  // 8-bit text of the CP950 code page (every character must have a CP950 form)
    Wide,  // Unicode text
    Utf8,  // Unicode text sent as UTF-8
    Boolean,
    Integer,   // signed 32 bits
    Double,    // 64-bit floating point
    DateTime,  // local date and time to the millisecond
    Binary,    // bytes
    Enum,      // the wire name of an enumeration value
    Struct,    // named fields in wire order
    Packet,    // a data packet or delta, opaque at this layer
};

// The type tag on the wire ("ansi", "wide", ...), and back (false for an unknown tag).
QString typeTag(ValueType type);
bool typeFromTag(const QString& tag, ValueType& type);

struct Field;
using FieldList = QList<Field>;

class Value {
public:
    Value();  // an empty Wide text

    static Value ansi(const QString& text);
    static Value wide(const QString& text);
    static Value utf8(const QString& text);
    static Value boolean(bool value);
    static Value integer(qint32 value);
    static Value real(double value);
    static Value dateTime(const QDateTime& value);
    static Value binary(const QByteArray& bytes);
    static Value enumeration(const QString& wireName);
    static Value structure(const FieldList& fields);
    static Value packet(const QByteArray& bytes);

    ValueType type() const { return m_type; }

    // Each accessor raises MessageError when the value is of another type. text() serves the
    // three text types and Enum; bytes() serves Binary and Packet.
    QString text() const;
    bool toBool() const;
    qint32 toInt() const;
    double toDouble() const;
    QDateTime toDateTime() const;
    QByteArray bytes() const;
    const FieldList& fields() const;

    bool operator==(const Value& other) const;

private:
    using Fields = std::shared_ptr<const FieldList>;
    Value(ValueType type, std::variant<QString, bool, qint32, double, QDateTime, QByteArray, Fields> data);
    void expect(ValueType type) const;

    ValueType m_type;
    std::variant<QString, bool, qint32, double, QDateTime, QByteArray, Fields> m_data;
};

struct Field {
    QString name;
    Value value;
    bool operator==(const Field& other) const { return name == other.name && value == other.value; }
};

// Reads a field list in wire order: each read names the field and type it expects next and
// raises MessageError, naming the context and the field, when the list holds anything else.
class FieldReader {
public:
    FieldReader(const FieldList& fields, const QString& context);

    const Value& read(const QString& name, ValueType type);
    QString readAnsi(const QString& name) { return read(name, ValueType::Ansi).text(); }
    QString readWide(const QString& name) { return read(name, ValueType::Wide).text(); }
    QString readUtf8(const QString& name) { return read(name, ValueType::Utf8).text(); }
    bool readBoolean(const QString& name) { return read(name, ValueType::Boolean).toBool(); }
    qint32 readInteger(const QString& name) { return read(name, ValueType::Integer).toInt(); }
    double readDouble(const QString& name) { return read(name, ValueType::Double).toDouble(); }
    QDateTime readDateTime(const QString& name) { return read(name, ValueType::DateTime).toDateTime(); }
    QByteArray readBinary(const QString& name) { return read(name, ValueType::Binary).bytes(); }
    QString readEnum(const QString& name) { return read(name, ValueType::Enum).text(); }
    const FieldList& readStruct(const QString& name) { return read(name, ValueType::Struct).fields(); }
    QByteArray readPacket(const QString& name) { return read(name, ValueType::Packet).bytes(); }

    bool atEnd() const { return m_next >= m_fields.size(); }
    // The next field without consuming it; null at the end.
    const Field* peek() const { return atEnd() ? nullptr : &m_fields[m_next]; }
    // Raises MessageError when fields are left unread.
    void finish() const;

private:
    const FieldList& m_fields;
    QString m_context;
    qsizetype m_next = 0;
};

}  // namespace casedesk::rpc

#include "platform/rpc/value.h"

#include "platform/rpc/errors.h"

#include <array>

namespace casedesk::rpc {
namespace {

constexpr std::array<const char*, 11> kTags = {"ansi",     "wide",   "utf8", "bool",   "int",   "double",
                                               "datetime", "binary", "enum", "struct", "packet"};

}  // namespace

QString typeTag(ValueType type)
{
    return QString::fromLatin1(kTags[static_cast<size_t>(type)]);
}

bool typeFromTag(const QString& tag, ValueType& type)
{
    for (size_t i = 0; i < kTags.size(); ++i) {
        if (tag == QLatin1String(kTags[i])) {
            type = static_cast<ValueType>(i);
            return true;
        }
    }
    return false;
}

Value::Value() : m_type(ValueType::Wide), m_data(QString()) {}

Value::Value(ValueType type, std::variant<QString, bool, qint32, double, QDateTime, QByteArray, Fields> data)
    : m_type(type), m_data(std::move(data))
{
}

Value Value::ansi(const QString& text)
{
    return Value(ValueType::Ansi, text);
}
Value Value::wide(const QString& text)
{
    return Value(ValueType::Wide, text);
}
Value Value::utf8(const QString& text)
{
    return Value(ValueType::Utf8, text);
}
Value Value::boolean(bool value)
{
    return Value(ValueType::Boolean, value);
}
Value Value::integer(qint32 value)
{
    return Value(ValueType::Integer, value);
}
Value Value::real(double value)
{
    return Value(ValueType::Double, value);
}
Value Value::dateTime(const QDateTime& value)
{
    return Value(ValueType::DateTime, value);
}
Value Value::binary(const QByteArray& bytes)
{
    return Value(ValueType::Binary, bytes);
}
Value Value::enumeration(const QString& wireName)
{
    return Value(ValueType::Enum, wireName);
}
Value Value::packet(const QByteArray& bytes)
{
    return Value(ValueType::Packet, bytes);
}

Value Value::structure(const FieldList& fields)
{
    return Value(ValueType::Struct, std::make_shared<const FieldList>(fields));
}

void Value::expect(ValueType type) const
{
    if (m_type != type)
        throw MessageError(
            QStringLiteral("遠端訊息的值型別不符: 應為 %1, 收到 %2").arg(typeTag(type), typeTag(m_type)));
}

QString Value::text() const
{
    if (m_type != ValueType::Ansi && m_type != ValueType::Wide && m_type != ValueType::Utf8 &&
        m_type != ValueType::Enum)
        expect(ValueType::Wide);
    return std::get<QString>(m_data);
}

bool Value::toBool() const
{
    expect(ValueType::Boolean);
    return std::get<bool>(m_data);
}

qint32 Value::toInt() const
{
    expect(ValueType::Integer);
    return std::get<qint32>(m_data);
}

double Value::toDouble() const
{
    expect(ValueType::Double);
    return std::get<double>(m_data);
}

QDateTime Value::toDateTime() const
{
    expect(ValueType::DateTime);
    return std::get<QDateTime>(m_data);
}

QByteArray Value::bytes() const
{
    if (m_type != ValueType::Packet)
        expect(ValueType::Binary);
    return std::get<QByteArray>(m_data);
}

const FieldList& Value::fields() const
{
    expect(ValueType::Struct);
    return *std::get<Fields>(m_data);
}

bool Value::operator==(const Value& other) const
{
    if (m_type != other.m_type)
        return false;
    if (m_type == ValueType::Struct)
        return fields() == other.fields();
    return m_data == other.m_data;
}

FieldReader::FieldReader(const FieldList& fields, const QString& context)
    : m_fields(fields), m_context(context)
{
}

const Value& FieldReader::read(const QString& name, ValueType type)
{
    if (atEnd())
        throw MessageError(QStringLiteral("遠端訊息缺少 %1 的 \"%2\"").arg(m_context, name));
    const Field& field = m_fields[m_next];
    if (field.name != name)
        throw MessageError(QStringLiteral("遠端訊息 %1 的第 %2 項應為 \"%3\", 收到 \"%4\"")
                               .arg(m_context)
                               .arg(m_next + 1)
                               .arg(name, field.name));
    if (field.value.type() != type)
        throw MessageError(QStringLiteral("遠端訊息 %1 的 \"%2\" 型別應為 %3, 收到 %4")
                               .arg(m_context, name, typeTag(type), typeTag(field.value.type())));
    ++m_next;
    return field.value;
}

void FieldReader::finish() const
{
    if (!atEnd())
        throw MessageError(QStringLiteral("遠端訊息 %1 多出 \"%2\"").arg(m_context, m_fields[m_next].name));
}

}  // namespace casedesk::rpc

#include "platform/data/field.h"

#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/displayformat.h"
#include "platform/data/packet.h"
#include "platform/text/cp950.h"

#include <QStringList>

namespace casedesk::data {

QStringList SplitFieldNames(const QString& names)
{
    QStringList out;
    for (const QString& part : names.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

Field::Field(ClientDataSet* dataSet, const QString& name, FieldType type, FieldKind kind)
    : m_dataSet(dataSet), m_name(name), m_type(type), m_kind(kind)
{
    if (type == FieldType::String || type == FieldType::WideString)
        m_size = 20;
    if (type == FieldType::Bcd) {
        m_size = 2;  // decimals
        m_precision = 18;
    }
}

int Field::Index() const
{
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (m_dataSet->Fields(i) == this)
            return i;
    return -1;
}

void Field::setIndex(int index)
{
    m_dataSet->MoveField(this, index);
}

void Field::setSize(int size)
{
    if (m_dataSet->Active() && m_kind == FieldKind::Data)
        throw DataSetError(msg::DataSetOpen());
    m_size = size;
}

int Field::DisplayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
        case FieldType::String:
        case FieldType::WideString:
            return m_size > 0 ? m_size : 20;
        case FieldType::Bcd:
            return m_precision > 0 ? m_precision + 2 : 10;
        case FieldType::TimeStamp:
        case FieldType::DateTime:
            return 18;
        case FieldType::Boolean:
            return 5;
        default:
            return 10;
    }
}

void Field::setLookupDataSet(ClientDataSet* dataSet)
{
    m_lookupDataSet = dataSet;
}

QVariant Field::Value() const
{
    return m_dataSet->fieldValue(this);
}

void Field::setValue(const QVariant& value)
{
    m_dataSet->setFieldValue(this, value);
}

QVariant Field::OldValue() const
{
    return m_dataSet->fieldOldValue(this);
}

std::optional<QVariant> Field::CurValue() const
{
    return m_dataSet->fieldCurValue(this);
}

QVariant Field::convert(const QVariant& value) const
{
    QVariant v;
    if (!NormaliseValue(m_type, value, v))
        throw DataSetError(msg::InvalidEditValue());
    if (!v.isValid())
        return v;
    switch (m_type) {
        case FieldType::String: {
            const QString s = v.toString();
            if (s.isEmpty())
                return QVariant();
            if (m_size > 0 && text::ansiLength(s) > m_size)
                return text::leftAnsi(s, m_size);
            return v;
        }
        case FieldType::WideString: {
            const QString s = v.toString();
            if (s.isEmpty())
                return QVariant();
            if (m_size > 0 && s.size() > m_size)
                return s.left(m_size);
            return v;
        }
        case FieldType::Memo:
            return v.toString().isEmpty() ? QVariant() : v;
        case FieldType::Blob:
        case FieldType::Graphic:
            return v.toByteArray().isEmpty() ? QVariant() : v;
        case FieldType::Bcd: {
            const auto r = v.value<Bcd>().rescaled(m_size);
            if (!r || (m_precision > 0 && r->unscaled() != 0 && !r->fits(m_precision, m_size)))
                throw DataSetError(msg::InvalidEditValue());
            if ((m_minValue != 0 || m_maxValue != 0) &&
                (r->toDouble() < m_minValue || r->toDouble() > m_maxValue))
                throw DataSetError(msg::InvalidEditValue());
            return QVariant::fromValue(*r);
        }
        case FieldType::Integer:
        case FieldType::Float:
            if ((m_minValue != 0 || m_maxValue != 0) &&
                (v.toDouble() < m_minValue || v.toDouble() > m_maxValue))
                throw DataSetError(msg::InvalidEditValue());
            return v;
        default:
            return v;
    }
}

QString Field::AsString() const
{
    return formatValue(Value(), false);
}

void Field::setAsString(const QString& value)
{
    switch (m_type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo:
            setValue(value);
            return;
        case FieldType::Blob:
        case FieldType::Graphic:
            setValue(value.toUtf8());
            return;
        default:
            setText(value);
    }
}

int Field::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == qMetaTypeId<Bcd>())
        return static_cast<int>(v.value<Bcd>().rescaled(0).value_or(Bcd()).unscaled());
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok && v.typeId() == QMetaType::QString)
        throw DataSetError(msg::InvalidEditValue());
    return i;
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().toDouble();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok && v.typeId() == QMetaType::QString)
        throw DataSetError(msg::InvalidEditValue());
    return d;
}

Bcd Field::AsBcd() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return Bcd();
    QVariant b;
    if (!NormaliseValue(FieldType::Bcd, v, b))
        throw DataSetError(msg::InvalidEditValue());
    return b.value<Bcd>();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    return v.isValid() ? v.toDateTime() : QDateTime();
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s.startsWith(u'T') || s.startsWith(u'Y') || s == QLatin1String("1");
    }
    return v.toBool();
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return QByteArray();
    if (v.typeId() == QMetaType::QString)
        return IsNarrowText(m_type) ? text::toAnsi(v.toString()) : v.toString().toUtf8();
    return v.toByteArray();
}

QString Field::formatValue(const QVariant& value, bool forDisplay) const
{
    if (!value.isValid())
        return QString();
    const QString& format = forDisplay ? m_displayFormat : m_editFormat;
    switch (m_type) {
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::Bcd: {
            const double d =
                value.typeId() == qMetaTypeId<Bcd>() ? value.value<Bcd>().toDouble() : value.toDouble();
            if (!format.isEmpty())
                return FormatFloat(format, d);
            if (value.typeId() == qMetaTypeId<Bcd>())
                return value.value<Bcd>().toString();
            if (m_type == FieldType::Integer)
                return QString::number(value.toInt());
            return QString::number(d, 'g', 15);
        }
        case FieldType::TimeStamp:
        case FieldType::DateTime: {
            const QDateTime dt = value.toDateTime();
            if (forDisplay && !format.isEmpty())
                return FormatDateTime(format, dt);
            if (dt.time() == QTime(0, 0))
                return FormatDateTime(QStringLiteral("yyyy/mm/dd"), dt);
            return FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), dt);
        }
        case FieldType::Boolean:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Blob:
        case FieldType::Graphic:
            return forDisplay ? QStringLiteral("(BLOB)") : QString::fromLatin1(value.toByteArray());
        case FieldType::Memo:
            return forDisplay ? QStringLiteral("(MEMO)") : value.toString();
        default:
            return value.toString();
    }
}

QString Field::DisplayText() const
{
    const QVariant v = Value();
    if (m_type == FieldType::Memo)
        return v.toString();
    return formatValue(v, true);
}

QString Field::Text() const
{
    return formatValue(Value(), false);
}

QVariant Field::parseText(const QString& input) const
{
    const QString text = input.trimmed();
    if (text.isEmpty() && !IsTextType(m_type))
        return QVariant();
    switch (m_type) {
        case FieldType::Integer: {
            bool ok = false;
            const qlonglong v = QString(text).remove(u',').toLongLong(&ok);
            if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                throw DataSetError(msg::InvalidEditValue());
            return convert(static_cast<int>(v));
        }
        case FieldType::Float: {
            bool ok = false;
            const double d = QString(text).remove(u',').toDouble(&ok);
            if (!ok)
                throw DataSetError(msg::InvalidEditValue());
            return convert(d);
        }
        case FieldType::Bcd: {
            const auto b = Bcd::fromString(QString(text).remove(u','));
            if (!b)
                throw DataSetError(msg::InvalidEditValue());
            return convert(QVariant::fromValue(*b));
        }
        case FieldType::TimeStamp:
        case FieldType::DateTime: {
            static const char* const formats[] = {"yyyy/MM/dd HH:mm:ss.zzz",
                                                  "yyyy/MM/dd HH:mm:ss",
                                                  "yyyy/MM/dd HH:mm",
                                                  "yyyy/MM/dd",
                                                  "yyyy/M/d H:m:s",
                                                  "yyyy/M/d H:m",
                                                  "yyyy/M/d",
                                                  "yyyy-MM-dd HH:mm:ss",
                                                  "yyyy-MM-dd"};
            for (const char* f : formats) {
                const QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
                if (dt.isValid())
                    return convert(dt);
            }
            throw DataSetError(msg::InvalidEditValue());
        }
        case FieldType::Boolean: {
            const QString s = text.toUpper();
            if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("Y") ||
                s == QLatin1String("1"))
                return true;
            if (s == QLatin1String("FALSE") || s == QLatin1String("F") || s == QLatin1String("N") ||
                s == QLatin1String("0"))
                return false;
            throw DataSetError(msg::InvalidEditValue());
        }
        case FieldType::Blob:
        case FieldType::Graphic:
            return convert(input.toUtf8());
        case FieldType::DataSet:
            throw DataSetError(msg::InvalidEditValue());
        default:
            return convert(input);
    }
}

void Field::setText(const QString& text)
{
    setValue(parseText(text));
}

}  // namespace casedesk::data

/*
 * Builds the texts for dataset errors and translates update kinds and field types into names. The
 * functions in msg only compose and return a QString; throwing or showing it is left to the
 * caller, and DataSetError carries such a text as an exception. Field type names come from one
 * table that is searched in both directions, so writing and reading a type agree on its spelling.
 * Nothing here keeps state between calls, so no order of calls is needed.
 */
#include "platform/data/dataerror.h"

#include "platform/data/fieldtypes.h"

namespace casedesk::data {

// The text is held twice: the base class gets UTF-8 bytes for what(), while m_message keeps the
// QString, so Qt code need not convert it back.
DataSetError::DataSetError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace msg {
QString FieldRequired(const QString& name)
{
    return QStringLiteral("Field '%1' must have a value").arg(name);
}
QString FieldNotFound(const QString& fieldName)
{
    return QStringLiteral("Field '%1' not found").arg(fieldName);
}
QString FieldReadOnly(const QString& fieldName)
{
    return QStringLiteral("Field '%1' cannot be modified").arg(fieldName);
}
QString KeyViolation()
{
    return QStringLiteral("Key violation.");
}
QString FieldValueRequired()
{
    return QStringLiteral("Field value required.");
}
QString InvalidEditValue()
{
    return QStringLiteral("The edit value is invalid");
}
QString DataSetReadOnly()
{
    return QStringLiteral("Cannot modify a read-only dataset");
}
QString DataSetClosed()
{
    return QStringLiteral("Cannot perform this operation on a closed dataset");
}
QString DataSetOpen()
{
    return QStringLiteral("Cannot perform this operation on an open dataset");
}
QString NotEditing()
{
    return QStringLiteral("Dataset not in edit or insert mode");
}
QString DataSetEmpty()
{
    return QStringLiteral("Cannot perform this operation on an empty dataset");
}
QString RecordNotFound()
{
    return QStringLiteral("Record not found");
}
QString RecordChanged()
{
    return QStringLiteral("Record not found or changed by another user");
}
QString NoDataProvider()
{
    return QStringLiteral("Missing data provider or data packet");
}
QString InvalidPacket(const QString& reason)
{
    return QStringLiteral("Invalid data packet: %1").arg(reason);
}
QString FieldValueUnwritable(const QString& fieldName, const QString& what)
{
    // Both values go into a single arg() call, which replaces the markers in one pass. With
    // chained calls, a field named "A%2" would have its own "%2" replaced by the second value.
    return QStringLiteral("Field '%1' holds %2, which a data packet cannot carry").arg(fieldName, what);
}
QString CircularLink()
{
    return QStringLiteral("Circular datalinks are not allowed");
}
QString IntegerOutOfRange(const QString& fieldName, const QString& value)
{
    return QStringLiteral("field '%1' holds %2, beyond the 32 bits of an integer field")
        .arg(fieldName, value);
}
QString InvalidTableFile(const QString& reason)
{
    return QStringLiteral("Invalid table file: %1").arg(reason);
}
// The reasons from here to TableFileFieldType start in lower case and have no full stop, so they
// read on after the colon of InvalidTableFile: "Invalid table file: the file is too short".
QString TableFileTooShort()
{
    return QStringLiteral("the file is too short");
}
QString TableFileTooLarge()
{
    return QStringLiteral("the file is too large");
}
QString NotATableFile()
{
    return QStringLiteral("not a table file");
}
QString TableFileVersion(const QString& version)
{
    return QStringLiteral("version %1 is not supported").arg(version);
}
QString TableFileLength()
{
    return QStringLiteral("the file is truncated or has extra bytes");
}
QString TableFileChecksum()
{
    return QStringLiteral("the checksum does not match");
}
QString TableFileNested()
{
    return QStringLiteral("nested tables are not supported");
}
QString TableFileFieldReserved(const QString& fieldName)
{
    return QStringLiteral("field %1 is reserved").arg(fieldName);
}
QString TableFileFieldMissing(const QString& fieldName)
{
    return QStringLiteral("field %1 is not in the table").arg(fieldName);
}
QString TableFileFieldType(const QString& fieldName)
{
    return QStringLiteral("field %1 has another type").arg(fieldName);
}
QString CannotOpenFile(const QString& fileName, const QString& why)
{
    return QStringLiteral("Cannot open file %1: %2").arg(fileName, why);
}
QString CannotWriteFile(const QString& fileName, const QString& why)
{
    return QStringLiteral("Cannot write file %1: %2").arg(fileName, why);
}
}  // namespace msg

// Gives the Chinese label of a change. Unmodified has none and yields a null QString, as does a
// value outside the enum.
QString UpdateKindName(UpdateKind kind)
{
    switch (kind) {
        case UpdateKind::Modify:
            return QStringLiteral("修改");
        case UpdateKind::Insert:
            return QStringLiteral("新增");
        case UpdateKind::Delete:
            return QStringLiteral("刪除");
        // Listed by name instead of under a default, so compilers that check switches over enums
        // can point out a newly added kind.
        case UpdateKind::Unmodified:
            break;
    }
    return QString();
}

// Unlike UpdateKindName, this never returns an empty text: Unmodified and values outside the enum
// both give "unmodified".
QString UpdateKindWireName(UpdateKind kind)
{
    switch (kind) {
        case UpdateKind::Modify:
            return QStringLiteral("modify");
        case UpdateKind::Insert:
            return QStringLiteral("insert");
        case UpdateKind::Delete:
            return QStringLiteral("delete");
        case UpdateKind::Unmodified:
            break;
    }
    return QStringLiteral("unmodified");
}

namespace {
struct TypeName {
    FieldType type;
    const char* name;
};
// Each type and each name appears once, which makes the mapping reversible: WideString gives
// "wstring", and "wstring" gives WideString again. With a duplicate, the first entry would win.
// Names must stay within Latin-1, since both lookups read them through QLatin1String.
constexpr TypeName kTypeNames[] = {
    {FieldType::String, "string"},     {FieldType::WideString, "wstring"},
    {FieldType::Integer, "integer"},   {FieldType::Float, "float"},
    {FieldType::Bcd, "bcd"},           {FieldType::TimeStamp, "timestamp"},
    {FieldType::DateTime, "datetime"}, {FieldType::Boolean, "boolean"},
    {FieldType::Memo, "memo"},         {FieldType::Blob, "blob"},
    {FieldType::Graphic, "graphic"},   {FieldType::DataSet, "nested"},
};
}  // namespace

// A type without an entry in kTypeNames gives a null QString, so a new FieldType needs its row
// there before it can be named.
QString FieldTypeWireName(FieldType type)
{
    for (const auto& t : kTypeNames)
        if (t.type == type)
            return QLatin1String(t.name);
    return QString();
}

// The comparison is exact and case-sensitive: "string" matches, "String" does not. On false, type
// keeps whatever the caller had in it, so the result must be checked before type is used.
bool FieldTypeFromWireName(const QString& name, FieldType& type)
{
    for (const auto& t : kTypeNames)
        if (name == QLatin1String(t.name)) {
            type = t.type;
            return true;
        }
    return false;
}

}  // namespace casedesk::data

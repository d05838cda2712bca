#include "ebook/bookrecord.h"

namespace casedesk::ebook {

BookFieldNotFound::BookFieldNotFound(const QString& fieldName)
    : std::runtime_error(QStringLiteral("Field '%1' not found").arg(fieldName).toStdString())
{
}

MemoryBookRecord::MemoryBookRecord(std::initializer_list<std::pair<QString, QString>> fields)
{
    for (const auto& [name, value] : fields)
        SetField(name, value);
}

void MemoryBookRecord::SetField(const QString& fieldName, const QString& value)
{
    m_fields.insert(fieldName.toUpper(), value);
}

QString MemoryBookRecord::FieldText(const QString& fieldName) const
{
    const auto it = m_fields.constFind(fieldName.toUpper());
    if (it == m_fields.constEnd())
        throw BookFieldNotFound(fieldName);
    return it.value();
}

}  // namespace casedesk::ebook

#include "platform/report/datasource.h"

#include "platform/report/reporterror.h"

#include <QDate>
#include <QDateTime>

namespace casedesk::report {

DataSource::~DataSource() = default;

RowListSource::RowListSource(QStringList fields, std::vector<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
    for (const QVariantList& row : m_rows)
        if (row.size() != m_fields.size())
            throw ReportError(
                QStringLiteral("資料列的欄位數 %1 與欄位定義 %2 不符").arg(row.size()).arg(m_fields.size()));
}

void RowListSource::first()
{
    m_position = 0;
}

void RowListSource::next()
{
    if (m_position < rowCount())
        ++m_position;
}

bool RowListSource::eof() const
{
    return m_position >= rowCount();
}

QVariant RowListSource::value(const QString& field) const
{
    const qsizetype column = m_fields.indexOf(field);
    if (column < 0)
        throw ReportError(QStringLiteral("報表資料沒有欄位 %1").arg(field));
    if (eof())
        return {};
    return m_rows[static_cast<size_t>(m_position)].at(column);
}

QString RowListSource::displayText(const QString& field) const
{
    return displayTextOf(value(field));
}

QString displayTextOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        default:
            return value.toString();
    }
}

}  // namespace casedesk::report

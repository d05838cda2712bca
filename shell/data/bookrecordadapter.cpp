#include "shell/data/bookrecordadapter.h"

#include "platform/data/dataerror.h"

namespace casedesk {

QString CDSBookRecord::FieldText(const QString& fieldName) const
{
    if (!m_dataSet)
        throw data::DataSetError(data::msg::FieldNotFound(fieldName));
    const data::Field* field = m_dataSet->ClientDataSet()->FieldByName(fieldName);
    if (!m_dataSet->Active())
        return QString();
    return field->AsString();
}

}  // namespace casedesk

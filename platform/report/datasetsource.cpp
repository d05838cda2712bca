#include "platform/report/datasetsource.h"

#include "platform/data/clientdataset.h"
#include "platform/report/reporterror.h"

namespace casedesk::report {

DataSetSource::DataSetSource(data::ClientDataSet* dataSet) : m_dataSet(dataSet)
{
    if (!dataSet)
        throw ReportError(QStringLiteral("報表資料來源沒有資料集"));
}

data::ClientDataSet& DataSetSource::openDataSet() const
{
    if (!m_dataSet)
        throw ReportError(QStringLiteral("報表資料來源的資料集已不存在"));
    if (!m_dataSet->Active())
        throw ReportError(QStringLiteral("報表資料集 %1 尚未開啟").arg(m_dataSet->objectName()));
    return *m_dataSet;
}

data::Field& DataSetSource::field(const QString& name) const
{
    data::Field* found = openDataSet().FindField(name);
    if (!found)
        throw ReportError(QStringLiteral("報表資料沒有欄位 %1").arg(name));
    return *found;
}

void DataSetSource::first()
{
    openDataSet().First();
}

void DataSetSource::next()
{
    openDataSet().Next();
}

bool DataSetSource::eof() const
{
    return openDataSet().Eof();
}

QVariant DataSetSource::value(const QString& name) const
{
    return field(name).Value();
}

QString DataSetSource::displayText(const QString& name) const
{
    return field(name).DisplayText();
}

}  // namespace casedesk::report

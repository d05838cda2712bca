#include "framework/gui/datasetlookuplist.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

namespace casedesk {

DataSetLookupList::DataSetLookupList(data::ClientDataSet* dataSet, QObject* parent)
    : ui::LookupList(parent), m_dataSet(dataSet)
{
    if (dataSet) {
        m_source = dataSet->NewDataSource();
        connect(m_source, &data::DataSource::activeChanged, this, &ui::LookupList::changed);
        connect(m_source, &data::DataSource::dataSetChanged, this, &ui::LookupList::changed);
    }
}

int DataSetLookupList::rowCount() const
{
    return m_dataSet && m_dataSet->Active() ? m_dataSet->RecordCount() : 0;
}

QVariant DataSetLookupList::value(int row, const QString& field) const
{
    if (!m_dataSet || !m_dataSet->Active())
        return {};
    const data::Field* f = m_dataSet->FindField(field);
    if (!f)
        return {};
    const QVariant v = m_dataSet->ValueAt(row, f);
    // Exact decimals compare as their text.
    if (f->DataType() == data::FieldType::Bcd && v.isValid())
        return m_dataSet->DisplayTextAt(row, f);
    return v;
}

QString DataSetLookupList::text(int row, const QString& field) const
{
    if (!m_dataSet || !m_dataSet->Active())
        return {};
    const data::Field* f = m_dataSet->FindField(field);
    return f ? m_dataSet->DisplayTextAt(row, f) : QString();
}

QString DataSetLookupList::displayLabel(const QString& field) const
{
    const data::Field* f = m_dataSet ? m_dataSet->FindField(field) : nullptr;
    return f ? f->DisplayLabel() : field;
}

int DataSetLookupList::displayWidth(const QString& field) const
{
    const data::Field* f = m_dataSet ? m_dataSet->FindField(field) : nullptr;
    return f ? f->DisplayWidth() : 0;
}

}  // namespace casedesk

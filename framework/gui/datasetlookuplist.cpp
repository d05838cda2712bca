#include "framework/gui/datasetlookuplist.h"

#include "framework/data/servergencds.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <algorithm>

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

ui::LookupComboBoxProperties* NewLookupProperties(TServerGenCDS& aDataSet, data::Field* aKey,
                                                  const std::vector<data::Field*>& aList, int nWidth)
{
    auto* item = new ui::LookupComboBoxProperties(&aDataSet);
    item->list = new DataSetLookupList(aDataSet.ClientDataSet(), item);
    item->keyField = aKey->FieldName();
    item->clearKey = Qt::Key_Delete;
    item->dropDownRows = 20;
    item->dropDownWidth = std::max(nWidth, 0);
    item->immediateDropDown = false;
    item->showHeader = true;
    for (const data::Field* field : aList) {
        const int characters =
            std::max(field->DisplayWidth(), 2 * static_cast<int>(field->DisplayLabel().size()));
        item->columns.append({field->FieldName(), (characters + 2) * 8, Qt::AlignHCenter});
    }
    return item;
}

}  // namespace casedesk

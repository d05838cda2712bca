#include "platform/data/datasource.h"

#include "platform/data/clientdataset.h"

#include <algorithm>

namespace casedesk::data {

DataSource::DataSource(ClientDataSet* dataSet, QObject* parent) : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet) {
        auto& list = m_dataSet->m_sources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void DataSource::setDataSet(ClientDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet) {
        auto& list = m_dataSet->m_sources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_dataSet = dataSet;
    if (dataSet)
        dataSet->m_sources.push_back(this);
    emit activeChanged();
    emit masterMoved();
}

}  // namespace casedesk::data

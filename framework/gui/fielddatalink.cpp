#include "framework/gui/fielddatalink.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/data/field.h"

namespace casedesk {

FieldDataLink::FieldDataLink(QObject* editor, data::DataSource* source, const QString& fieldName)
    : QObject(editor), m_source(source), m_fieldName(fieldName)
{
    connectSource();
}

void FieldDataLink::SetDataSource(data::DataSource* source)
{
    if (m_source == source)
        return;
    m_source = source;
    connectSource();
    Reset();
}

void FieldDataLink::SetFieldName(const QString& name)
{
    m_fieldName = name;
    Reset();
}

void FieldDataLink::connectSource()
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (!m_source)
        return;
    auto reload = [this] {
        if (!m_updating)
            Reset();
    };
    auto editing = [this] {
        if (OnEditingChange)
            OnEditingChange();
    };
    m_connections.append(connect(m_source, &data::DataSource::activeChanged, this, [reload, editing] {
        reload();
        editing();
    }));
    m_connections.append(connect(m_source, &data::DataSource::dataSetChanged, this, reload));
    m_connections.append(connect(m_source, &data::DataSource::dataSetScrolled, this, reload));
    m_connections.append(
        connect(m_source, &data::DataSource::recordChanged, this, [this, reload](data::Field* f) {
            // Calculated and lookup fields follow the fields they are made of.
            const data::Field* own = Field();
            if (!f || f == own || (own && !own->IsData()))
                reload();
        }));
    m_connections.append(connect(m_source, &data::DataSource::stateChanged, this, [this, reload, editing] {
        // Leaving edit state (post or cancel) shows the stored value.
        if (!Editing())
            reload();
        editing();
    }));
    m_connections.append(connect(m_source, &data::DataSource::updateData, this, [this] { UpdateRecord(); }));
}

data::ClientDataSet* FieldDataLink::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

bool FieldDataLink::Active() const
{
    const data::ClientDataSet* ds = DataSet();
    return ds && ds->Active();
}

data::Field* FieldDataLink::Field() const
{
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->FindField(m_fieldName);
}

bool FieldDataLink::CanModify() const
{
    const data::Field* f = Field();
    const data::ClientDataSet* ds = DataSet();
    return f && ds && !f->ReadOnly() && !ds->ReadOnly() && f->DataType() != data::FieldType::DataSet;
}

bool FieldDataLink::Editing() const
{
    const data::ClientDataSet* ds = DataSet();
    return ds && (ds->State() == data::DataSetState::Edit || ds->State() == data::DataSetState::Insert);
}

bool FieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    if (!Editing()) {
        // Entering edit state re-reads nothing: the editor keeps what the user typed.
        const bool was = m_updating;
        m_updating = true;
        try {
            DataSet()->Edit();
        } catch (...) {
            m_updating = was;
            throw;
        }
        m_updating = was;
    }
    return Editing();
}

void FieldDataLink::UpdateRecord()
{
    if (!m_modified || !OnUpdateData || !Field())
        return;
    // The field's own notifications do not reach the editor while it writes; it shows the
    // stored value afterwards.
    struct Writing {
        bool& flag;
        explicit Writing(bool& f) : flag(f) { flag = true; }
        ~Writing() { flag = false; }
    };
    {
        Writing writing(m_updating);
        if (!Edit())
            return;
        OnUpdateData();
    }
    Reset();
}

void FieldDataLink::Reset()
{
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

}  // namespace casedesk

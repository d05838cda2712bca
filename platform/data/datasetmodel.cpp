#include "platform/data/datasetmodel.h"

#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/datasource.h"

#include <QSize>

namespace casedesk::data {

DataSetModel::DataSetModel(ClientDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_source(new DataSource(dataSet, this))
{
    connect(m_source, &DataSource::activeChanged, this, &DataSetModel::reload);
    connect(m_source, &DataSource::dataSetChanged, this, &DataSetModel::reload);
    connect(m_source, &DataSource::recordChanged, this, [this] { currentRecordChanged(); });
    connect(m_source, &DataSource::stateChanged, this, [this] { currentRecordChanged(); });
    connect(m_source, &DataSource::dataSetScrolled, this,
            [this] { emit currentRowChanged(DataSet() ? DataSet()->CurrentIndex() : -1); });
    reload();
}

DataSetModel::~DataSetModel() = default;

ClientDataSet* DataSetModel::DataSet() const
{
    return m_source->DataSet();
}

void DataSetModel::reload()
{
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (ClientDataSet* ds = DataSet()) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible() && ds->Fields(i)->DataType() != FieldType::DataSet)
                m_columns.push_back(ds->Fields(i));
        if (ds->Active())
            m_rows = static_cast<int>(ds->RecordCount() + (ds->State() == DataSetState::Insert ? 1 : 0));
    }
    endResetModel();
}

void DataSetModel::currentRecordChanged()
{
    ClientDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return;
    const int rows = ds->RecordCount() + (ds->State() == DataSetState::Insert ? 1 : 0);
    if (rows != m_rows) {
        reload();
        return;
    }
    const int row = ds->CurrentIndex();
    if (row >= 0 && row < m_rows && !m_columns.empty())
        emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
}

Field* DataSetModel::fieldAt(int column) const
{
    return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(column)]
                                                                      : nullptr;
}

int DataSetModel::columnOf(const Field* field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == field)
            return static_cast<int>(i);
    return -1;
}

bool DataSetModel::isFieldEditable(const Field* field)
{
    if (!field || field->ReadOnly() || field->Kind() != FieldKind::Data)
        return false;
    const ProviderFlags flags = field->providerFlags();
    return !(flags == ProviderFlags() || flags == ProviderFlags(pfInUpdate));
}

bool DataSetModel::isCell(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < m_rows &&
           index.column() < static_cast<int>(m_columns.size());
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return QVariant();
    ClientDataSet* ds = DataSet();
    const Field* field = fieldAt(index.column());
    if (!ds || !ds->Active() || !field)
        return QVariant();
    try {
        switch (role) {
            case Qt::DisplayRole:
                if (field->DataType() == FieldType::Boolean)
                    return QVariant();
                return ds->DisplayTextAt(index.row(), field);
            case Qt::EditRole: {
                const QVariant v = ds->ValueAt(index.row(), field);
                return v.isValid() ? v : QVariant(QString());
            }
            case Qt::CheckStateRole:
                if (field->DataType() == FieldType::Boolean)
                    return ds->ValueAt(index.row(), field).toBool() ? Qt::Checked : Qt::Unchecked;
                return QVariant();
            case Qt::TextAlignmentRole:
                switch (field->DataType()) {
                    case FieldType::Integer:
                    case FieldType::Float:
                    case FieldType::Bcd:
                        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
                    default:
                        return QVariant();
                }
            default:
                return QVariant();
        }
    } catch (const DataSetError& e) {
        return role == Qt::DisplayRole ? QVariant(e.message()) : QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isCell(index))
        return false;
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    ClientDataSet* ds = DataSet();
    Field* field = fieldAt(index.column());
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    if (ds->CurrentIndex() != index.row())
        ds->setRecNo(index.row() + 1);
    if (ds->CurrentIndex() != index.row())
        return false;
    ds->Edit();
    if (role == Qt::CheckStateRole)
        field->setValue(value.toInt() == Qt::Checked);
    else if (value.typeId() == QMetaType::QString)
        field->setText(value.toString());
    else
        field->setValue(value);
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_rows)
            return section + 1;
        return QVariant();
    }
    const Field* field = fieldAt(section);
    if (!field)
        return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return field->DisplayLabel();
        case Qt::SizeHintRole:
            return QSize(field->DisplayWidth() * m_charWidth, 0);
        case Qt::UserRole:
            return field->FieldName();
        default:
            return QVariant();
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const Field* field = fieldAt(index.column());
    ClientDataSet* ds = DataSet();
    if (ds && !ds->ReadOnly() && isFieldEditable(field)) {
        f |= Qt::ItemIsEditable;
        if (field->DataType() == FieldType::Boolean)
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

}  // namespace casedesk::data

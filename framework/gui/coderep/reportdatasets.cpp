#include "framework/gui/coderep/reportdatasets.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/report/reporterror.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractProxyModel>

namespace casedesk {

namespace {

// The dataset model under a view's proxies, and a view index mapped down to it.
data::DataSetModel* dataSetModelOf(QAbstractItemModel* model)
{
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    return qobject_cast<data::DataSetModel*>(model);
}

QModelIndex toDataSetModel(QModelIndex index)
{
    while (index.isValid()) {
        auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
        if (!proxy)
            break;
        index = proxy->mapToSource(index);
    }
    return index;
}

}  // namespace

TCodeRepDataSet::TCodeRepDataSet(QObject* aOwner, data::ClientDataSet* aDataSet)
    : TCodeRepDataSet(aOwner, std::make_unique<report::DataSetSource>(aDataSet))
{
}

TCodeRepDataSet::TCodeRepDataSet(QObject* aOwner, std::unique_ptr<report::DataSource> aDataSet)
    : QObject(aOwner), m_source(std::move(aDataSet))
{
    if (!m_source)
        throw report::ReportError(QStringLiteral("報表資料來源沒有資料集"));
}

TCodeRepDataSet::~TCodeRepDataSet() = default;

TGridDataSet::TGridDataSet(QObject* aOwner, QAbstractItemView* aGrid) : QObject(aOwner), m_grid(aGrid)
{
    data::DataSetModel* model = aGrid ? dataSetModelOf(aGrid->model()) : nullptr;
    if (!model || !model->DataSet())
        throw report::ReportError(QStringLiteral("報表資料來源的表格沒有資料集"));
    m_fields = std::make_unique<report::DataSetSource>(model->DataSet());
}

data::ClientDataSet* TGridDataSet::DataSet() const
{
    return m_fields->dataSet();
}

TGridDataSet::~TGridDataSet() = default;

void TGridDataSet::focusRow(int row)
{
    if (!m_grid || !m_grid->model())
        throw report::ReportError(QStringLiteral("報表資料來源的表格已不存在"));
    QAbstractItemModel* model = m_grid->model();
    const QModelIndex root = m_grid->rootIndex();
    if (row < 0 || row >= model->rowCount(root))
        return;
    const int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
    const QModelIndex index = model->index(row, column, root);
    m_grid->setCurrentIndex(index);
    // The dataset follows the focused row.
    data::ClientDataSet* dataSet = DataSet();
    const QModelIndex source = toDataSetModel(index);
    if (dataSet && source.isValid() && dataSet->CurrentIndex() != source.row())
        dataSet->setRecNo(source.row() + 1);
}

void TGridDataSet::First()
{
    m_fields->first();
    if (!m_grid || !m_grid->model())
        throw report::ReportError(QStringLiteral("報表資料來源的表格已不存在"));
    m_rows = m_grid->model()->rowCount(m_grid->rootIndex());
    m_cnt = 1;
    focusRow(0);
}

void TGridDataSet::Next()
{
    ++m_cnt;
    focusRow(m_cnt - 1);
}

void TGridDataSet::Prior()
{
    --m_cnt;
    focusRow(m_cnt - 1);
}

}  // namespace casedesk

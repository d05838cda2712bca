#include "framework/gui/coderep/reportdatasets.h"

#include "platform/report/reporterror.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>

namespace casedesk {

TCodeRepDataSet::TCodeRepDataSet(QObject* aOwner, std::unique_ptr<report::DataSource> aDataSet)
    : QObject(aOwner), m_source(std::move(aDataSet))
{
    if (!m_source)
        throw report::ReportError(QStringLiteral("報表資料來源沒有資料集"));
}

TCodeRepDataSet::~TCodeRepDataSet() = default;

TGridDataSet::TGridDataSet(QObject* aOwner, QAbstractItemView* aGrid, std::unique_ptr<report::DataSource> aFields)
    : QObject(aOwner), m_grid(aGrid), m_fields(std::move(aFields))
{
    if (!aGrid || !aGrid->model() || !m_fields)
        throw report::ReportError(QStringLiteral("報表資料來源沒有表格或資料集"));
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
    m_grid->setCurrentIndex(model->index(row, column, root));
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

#include "framework/gui/pivotgrid.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/gridexport.h"
#include "framework/gui/gridprint.h"
#include "framework/gui/grids.h"
#include "platform/data/field.h"

#include <QHeaderView>

#include <algorithm>
#include <limits>

namespace casedesk {

namespace {

struct Acc {
    double sum = 0, low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    int count = 0;
    void add(double v)
    {
        sum += v;
        low = std::min(low, v);
        high = std::max(high, v);
        ++count;
    }
    double result(TcxPivotGridSummaryType type) const
    {
        switch (type) {
            case stCount:
                return count;
            case stSum:
                return sum;
            case stMin:
                return count ? low : 0;
            case stMax:
                return count ? high : 0;
            case stAverage:
                return count ? sum / count : 0;
        }
        return 0;
    }
};

}  // namespace

PivotResult ComputePivot(const data::ClientDataSet& ds, const std::vector<TcxDBPivotGridField>& fields)
{
    PivotResult result;
    std::vector<const data::Field*> rowFields, colFields, dataFields;
    std::vector<TcxPivotGridSummaryType> types;
    for (const TcxDBPivotGridField& f : fields) {
        const data::Field* field = ds.FindField(f.FieldName);
        if (!field || !f.Visible)
            continue;
        if (f.Area == faRow)
            rowFields.push_back(field);
        else if (f.Area == faColumn)
            colFields.push_back(field);
        else if (f.Area == faData) {
            dataFields.push_back(field);
            types.push_back(f.SummaryType);
        }
    }
    if (!ds.Active())
        return result;
    auto keyOf = [&](int r, const std::vector<const data::Field*>& keyFields) {
        QStringList key;
        for (const data::Field* f : keyFields)
            key << ds.DisplayTextAt(r, f);
        return key;
    };
    std::map<QStringList, int> rowIndex, colIndex;
    const int rows = ds.RecordCount();
    for (int r = 0; r < rows; ++r) {
        rowIndex.emplace(keyOf(r, rowFields), 0);
        colIndex.emplace(keyOf(r, colFields), 0);
    }
    for (auto& [key, index] : rowIndex) {
        index = static_cast<int>(result.rowKeys.size());
        result.rowKeys.push_back(key);
    }
    for (auto& [key, index] : colIndex) {
        index = static_cast<int>(result.columnKeys.size());
        result.columnKeys.push_back(key);
    }
    const size_t nr = result.rowKeys.size() + 1, nc = result.columnKeys.size() + 1, nd = dataFields.size();
    std::vector<std::vector<std::vector<Acc>>> acc(nr,
                                                   std::vector<std::vector<Acc>>(nc, std::vector<Acc>(nd)));
    for (int r = 0; r < rows; ++r) {
        const size_t ri = static_cast<size_t>(rowIndex[keyOf(r, rowFields)]);
        const size_t ci = static_cast<size_t>(colIndex[keyOf(r, colFields)]);
        for (size_t d = 0; d < nd; ++d) {
            const QVariant v = ds.ValueAt(r, dataFields[d]);
            if (!v.isValid())
                continue;
            const double x = v.toString().toDouble();
            for (size_t a : {ri, nr - 1})
                for (size_t b : {ci, nc - 1})
                    acc[a][b][d].add(x);
        }
    }
    result.values.assign(nr, std::vector<std::vector<double>>(nc, std::vector<double>(nd)));
    for (size_t a = 0; a < nr; ++a)
        for (size_t b = 0; b < nc; ++b)
            for (size_t d = 0; d < nd; ++d)
                result.values[a][b][d] = acc[a][b][d].result(types[d]);
    return result;
}

TevDBPivotGrid::TevDBPivotGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TevDBPivotGrid::SetDataSource(data::DataSource* ds)
{
    m_source = ds;
    if (ds) {
        connect(ds, &data::DataSource::activeChanged, this, &TevDBPivotGrid::refresh);
        connect(ds, &data::DataSource::dataSetChanged, this, &TevDBPivotGrid::refresh);
    }
    refresh();
}

TcxDBPivotGridField& TevDBPivotGrid::AddField(const data::Field* aField, TcxPivotGridFieldArea aArea,
                                              TcxPivotGridSummaryType aType)
{
    TcxDBPivotGridField field;
    field.FieldName = aField->FieldName();
    field.Area = aArea;
    field.SummaryType = aType;
    field.Width = aField->DisplayWidth() * 8 + 10;
    m_fields.push_back(field);
    refresh();
    return m_fields.back();
}

bool TevDBPivotGrid::HasRows() const
{
    return !m_result.rowKeys.empty();
}

void TevDBPivotGrid::refresh()
{
    const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    m_result = ds ? ComputePivot(*ds, m_fields) : PivotResult();
    clear();
    const size_t nd =
        m_result.values.empty() || m_result.values[0].empty() ? 0 : m_result.values[0][0].size();
    const int dataCols = static_cast<int>((m_result.columnKeys.size() + 1) * std::max<size_t>(nd, 1));
    setColumnCount(dataCols);
    setRowCount(static_cast<int>(m_result.rowKeys.size()) + (m_result.rowKeys.empty() ? 0 : 1));
    QStringList colHeaders, rowHeaders;
    for (size_t c = 0; c <= m_result.columnKeys.size(); ++c)
        for (size_t d = 0; d < std::max<size_t>(nd, 1); ++d)
            colHeaders << (c < m_result.columnKeys.size() ? m_result.columnKeys[c].join(QStringLiteral(" / "))
                                                          : QStringLiteral("總計"));
    for (size_t r = 0; r < m_result.rowKeys.size(); ++r)
        rowHeaders << m_result.rowKeys[r].join(QStringLiteral(" / "));
    if (!m_result.rowKeys.empty())
        rowHeaders << QStringLiteral("總計");
    setHorizontalHeaderLabels(colHeaders);
    setVerticalHeaderLabels(rowHeaders);
    for (size_t r = 0; r < m_result.values.size() && !m_result.rowKeys.empty(); ++r)
        for (size_t c = 0; c < m_result.values[r].size(); ++c)
            for (size_t d = 0; d < nd; ++d) {
                auto* item = new QTableWidgetItem(QString::number(m_result.values[r][c][d], 'g', 15));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                setItem(static_cast<int>(r), static_cast<int>(c * nd + d), item);
            }
}

void TevDBPivotGrid::ExpandAll()
{
    refresh();
    resizeColumnsToContents();
    if (rowCount() > 0)
        setCurrentCell(0, 0);
}

TevPrintAction* TevDBPivotGrid::NewPrintAction(int aDMPaper, TevPrintStyles aStyles)
{
    auto* action = new TevPrintAction(QStringLiteral("印表預覽"), this);
    action->PaperSize = aDMPaper;
    action->PrintStyles = aStyles;
    action->setEnabled(HasRows());
    connect(action, &QAction::triggered, this, [this, action] {
        try {
            if (action->PrintStyles & psBestFit)
                resizeColumnsToContents();
            PrintPreviewWidget(*this, action->PaperSize, action->PrintStyles);
        } catch (...) {
            HandleCurrentException();
        }
    });
    return action;
}

void TevDBPivotGrid::Print()
{
    PrintPreviewWidget(*this, 9, psLandScape | psFit);
}

void TevDBPivotGrid::SaveToxls()
{
    const QString name = ChooseXlsxFileName(this);
    if (name.isEmpty())
        return;
    SheetTable table;
    table.headers << QString();
    for (int c = 0; c < columnCount(); ++c)
        table.headers << horizontalHeaderItem(c)->text();
    for (int r = 0; r < rowCount(); ++r) {
        std::vector<QVariant> row{verticalHeaderItem(r)->text()};
        for (int c = 0; c < columnCount(); ++c)
            row.emplace_back(item(r, c) ? QVariant(item(r, c)->text().toDouble()) : QVariant());
        table.rows.push_back(row);
    }
    WriteXlsx(table, name);
}

TevAction* TevDBPivotGrid::NewSaveXlsAction()
{
    auto* action = new TevAction(
        QStringLiteral("存檔(xls)"), [this] { SaveToxls(); }, nullptr, this);
    action->OnUpdate = [this, action] { action->setEnabled(HasRows()); };
    action->Update();
    return action;
}

}  // namespace casedesk

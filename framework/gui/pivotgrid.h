#pragma once
// A pivot grid over a dataset: row and column fields group the records, data fields are
// summarised per cell, with grand totals.

#include "framework/gui/actions.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <QPointer>
#include <QTableWidget>

#include <map>
#include <vector>

namespace casedesk {

enum TcxPivotGridFieldArea { faColumn, faRow, faFilter, faData };
enum TcxPivotGridSummaryType { stCount, stSum, stMin, stMax, stAverage };

struct TcxDBPivotGridField {
    QString FieldName;
    TcxPivotGridFieldArea Area = faRow;
    TcxPivotGridSummaryType SummaryType = stSum;
    int Width = 0;
    bool Visible = true;
};

// The computed pivot: row and column keys (each a list of texts) and the cell values.
struct PivotResult {
    std::vector<QStringList> rowKeys, columnKeys;
    // values[row][column][dataField]; the last row and column are the grand totals.
    std::vector<std::vector<std::vector<double>>> values;
};
PivotResult ComputePivot(const data::ClientDataSet& ds, const std::vector<TcxDBPivotGridField>& fields);

class TevDBPivotGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TevDBPivotGrid(QWidget* parent = nullptr);

    void SetDataSource(data::DataSource* ds);
    TcxDBPivotGridField& AddField(const data::Field* aField, TcxPivotGridFieldArea aArea,
                                  TcxPivotGridSummaryType aType);
    void ExpandAll();
    const PivotResult& Result() const { return m_result; }
    TevPrintAction* NewPrintAction(int aDMPaper, TevPrintStyles aStyles);
    TevAction* NewSaveXlsAction();
    void SaveToxls();
    // Preview on A4 landscape fitted to the page (no print action gives it a paper).
    void Print();
    bool HasRows() const;

private:
    void refresh();

    QPointer<data::DataSource> m_source;
    std::vector<TcxDBPivotGridField> m_fields;
    PivotResult m_result;
};

}  // namespace casedesk

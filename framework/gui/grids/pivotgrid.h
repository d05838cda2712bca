#pragma once
// A pivot grid over a dataset: row and column fields group the records, data fields are
// summarised per cell, with subtotals per group and grand totals. Fields in the filter area
// (and any other field) can leave records out by their values; groups of an outer row or
// column field fold into their totals and unfold again.

#include "framework/gui/actions.h"
#include "framework/gui/grids/gridexport.h"
#include "framework/gui/grids/gridprint.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <deque>
#include <set>
#include <vector>

class QFrame;
class QHBoxLayout;
class QTableWidget;

namespace casedesk {

enum TcxPivotGridFieldArea { faColumn, faRow, faFilter, faData };
enum TcxPivotGridSummaryType { stCount, stSum, stMin, stMax, stAverage };

struct TcxDBPivotGridField {
    QString FieldName;
    TcxPivotGridFieldArea Area = faRow;
    TcxPivotGridSummaryType SummaryType = stSum;
    int Width = 0;
    bool Visible = true;
    // Values (display texts) whose records are left out; empty: every record counts.
    QSet<QString> FilterExcluded;
};

// One shown row or column of the pivot. key holds the group values down to its level; the
// grand total has an empty key.
struct PivotLine {
    enum Kind { Value, Total, GrandTotal };
    QStringList key;
    Kind kind = Value;
    bool expandable = false;  // a group of an outer field (has a level below)
    bool collapsed = false;   // folded into its total
    int Level() const { return static_cast<int>(key.size()) - 1; }
};

// Which groups are folded, by their keys.
struct PivotExpansion {
    std::set<QStringList> collapsedRows, collapsedColumns;
};

struct PivotResult {
    int recordCount = 0;  // records that pass the filters
    QStringList rowCaptions, columnCaptions, dataCaptions, dataFormats;
    // The innermost groups and their values: values[row][column][dataField]; the last row and
    // column are the grand totals.
    std::vector<QStringList> rowKeys, columnKeys;
    std::vector<std::vector<std::vector<double>>> values;
    // What is shown: rows carry their group's subtotal on the group's own line (above its
    // members); columns show a group's members, then the group's total. The grand totals come
    // last. cells[row][column][dataField].
    std::vector<PivotLine> rows, columns;
    std::vector<std::vector<std::vector<double>>> cells;
};

// The pivot of the dataset's records that pass every field's filter. Groups are ordered by
// their values (numbers and dates as such, texts by code point).
PivotResult ComputePivot(const data::ClientDataSet& ds, const std::vector<TcxDBPivotGridField>& fields,
                         const PivotExpansion& expansion = {});
// The distinct display texts of a field over all records, in the pivot's order.
QStringList PivotFieldValues(const data::ClientDataSet& ds, const QString& fieldName);
// The header of a shown column: a line per column field (fold marks with marks, else the
// lines joined with " / "), then the data field's caption when there are several.
QString PivotColumnHeader(const PivotResult& result, size_t column, bool marks);
// The text of a summary value: the data field's display format when it has one.
QString PivotValueText(double value, const QString& format);

class TevDBPivotGrid : public QWidget {
    Q_OBJECT
public:
    explicit TevDBPivotGrid(QWidget* parent = nullptr);

    void SetDataSource(data::DataSource* ds);
    // The field stays where it is for the grid's life (the reference stays valid).
    TcxDBPivotGridField& AddField(const data::Field* aField, TcxPivotGridFieldArea aArea,
                                  TcxPivotGridSummaryType aType);
    // Unfolds every group, fits the columns to their content and moves to the first row.
    void ExpandAll();
    const PivotResult& Result() const { return m_result; }

    // Leaves out the records whose value of the field is one of excluded.
    void SetFilter(const QString& fieldName, const QSet<QString>& excluded);
    // The drop-down list of a field's values (as its button in the filter area opens it).
    QWidget* ShowFilterPopup(const QString& fieldName);

    void SetRowExpanded(const QStringList& key, bool expanded);
    void SetColumnExpanded(const QStringList& key, bool expanded);
    // What a click on a row's header, or on a line of a column's header, does (column: the
    // index of the shown column line, not of the table column when there are several data
    // fields).
    void ToggleRow(int row);
    void ToggleColumn(int column, int level);

    TevPrintAction* NewPrintAction(int aDMPaper, TevPrintStyles aStyles);
    TevAction* NewSaveXlsAction();
    void SaveToxls();
    // Preview on A4 landscape fitted to the page (no print action gives it a paper).
    void Print();
    // The data controller has rows: records pass the filters.
    bool HasRows() const;

    // The shown pivot as printed, and the workbook the save writes (every group unfolded).
    PrintTable PrintContent() const;
    SheetTable ExportContent() const;

    QTableWidget* Table() const { return m_table; }
    QWidget* FilterArea() const;

signals:
    // The pivot was computed again.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void showResult();
    void rebuildFilterArea();
    TcxDBPivotGridField* field(const QString& fieldName);
    std::vector<TcxDBPivotGridField> fieldList() const;
    const data::ClientDataSet* dataSet() const;
    int columnHeaderLines() const;
    void printPreview(int paperCode, TevPrintStyles styles);
    void columnHeaderClicked(int column);

    QPointer<data::DataSource> m_source;
    std::deque<TcxDBPivotGridField> m_fields;
    PivotExpansion m_expansion;
    PivotResult m_result;
    QFrame* m_filterArea;
    QHBoxLayout* m_filterButtons;
    QTableWidget* m_table;
    int m_headerPressY = 0;
};

}  // namespace casedesk

#pragma once
// A chart of a dataset: one category field and value series drawn as columns, bars, lines,
// areas or a pie, with value captions placed as the diagram kind wants.

#include "framework/gui/actions.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <QChartView>
#include <QPointer>

namespace casedesk {

enum TevChartDiagram { cdColumn, cdBar, cdStackedColumn, cdStackedBar, cdLine, cdArea, cdStackedArea, cdPie };

class TevGridDBChartView : public QChartView {
    Q_OBJECT
public:
    explicit TevGridDBChartView(QWidget* parent = nullptr);

    void SetDataSource(data::DataSource* ds);
    void SetCategoryField(const QString& fieldName);
    void AddSeriesField(const QString& fieldName);
    void SetDiagram(TevChartDiagram diagram);
    TevChartDiagram Diagram() const { return m_diagram; }
    // Builds the series again from the dataset.
    void Rebuild();
    bool HasRows() const;

    TevPrintAction* NewPrintAction(int aDMPaper, TevPrintStyles aStyles);
    TevAction* NewSaveXlsAction();

private:
    QPointer<data::DataSource> m_source;
    QString m_category;
    QStringList m_series;
    TevChartDiagram m_diagram = cdColumn;
};

}  // namespace casedesk

#pragma once
// Charts on a grid level: categories and value series drawn as columns, bars, lines, areas or
// a pie, with value captions placed as the diagram kind wants. A bound view takes its figures
// from a dataset (one category field, value fields); an unbound view is filled by code. Both
// draw, preview and save through one base.

#include "framework/gui/actions.h"
#include "framework/gui/grids/gridexport.h"
#include "framework/gui/grids/grids.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"

#include <QChartView>
#include <QPointer>

#include <vector>

namespace casedesk {

enum TevChartDiagram { cdColumn, cdBar, cdStackedColumn, cdStackedBar, cdLine, cdArea, cdStackedArea, cdPie };

// The figures of a chart: one value per category in every series.
struct ChartSeriesData {
    QString caption;
    QList<double> values;
};
struct ChartData {
    QString categoryCaption;
    QStringList categories;
    std::vector<ChartSeriesData> series;
};

// Draws the figures on the chart (replacing what it showed). Value captions: outside the end
// for bars and columns (stacked or not), on the points for lines and areas, outside with
// leader lines for a pie (which shows the first series).
void DrawChart(QChart& chart, const ChartData& data, TevChartDiagram diagram);
// The workbook of a chart: the categories down the first column, one column per series.
SheetTable ChartSheet(const ChartData& data);

// What every chart view does with its figures: draw them, preview them and save them.
class TevChartView : public QChartView, public TevGridLevelWorkbook {
    Q_OBJECT
public:
    explicit TevChartView(QWidget* parent = nullptr);

    void SetDiagram(TevChartDiagram diagram);
    TevChartDiagram Diagram() const { return m_diagram; }
    // The figures shown.
    virtual ChartData Data() const = 0;
    virtual bool HasRows() const;
    // Draws the figures again now.
    void Rebuild();

    TevPrintAction* NewPrintAction(int aDMPaper, TevPrintStyles aStyles);
    TevAction* NewSaveXlsAction();
    // Writes the figures to a workbook the user chooses (asks before overwriting).
    void SaveXls() override;

signals:
    // The chart was drawn again.
    void changed();

protected:
    // Draws again once control returns to the event loop (many changes, one drawing).
    void scheduleRebuild();

private:
    TevChartDiagram m_diagram = cdColumn;
    bool m_rebuildPending = false;
};

class TcxGridChartView;

// A series of an unbound chart: a caption and one value per category (0 until set).
class TcxGridChartSeries : public QObject {
    Q_OBJECT
public:
    QString Caption() const { return m_caption; }
    void SetValue(int category, double value);
    double Value(int category) const;
    void SetValues(const QList<double>& values);
    const QList<double>& Values() const { return m_values; }

private:
    friend class TcxGridChartView;
    TcxGridChartSeries(const QString& caption, TcxGridChartView* view);

    QString m_caption;
    QList<double> m_values;
    TcxGridChartView* m_view;
};

// A chart whose categories and series the caller fills by code.
class TcxGridChartView : public TevChartView {
    Q_OBJECT
public:
    explicit TcxGridChartView(QWidget* parent = nullptr);

    // caption: the category column's header in the saved workbook.
    void SetCategories(const QStringList& categories, const QString& caption = QString());
    QStringList Categories() const { return m_categories; }
    // A new series owned by the view, drawn after the ones before it.
    TcxGridChartSeries* AddSeries(const QString& caption);
    QList<TcxGridChartSeries*> Series() const { return m_series; }

    ChartData Data() const override;

private:
    friend class TcxGridChartSeries;

    QString m_categoryCaption;
    QStringList m_categories;
    QList<TcxGridChartSeries*> m_series;
};

// A chart of a dataset: the category field's texts and one series per value field.
class TevGridDBChartView : public TevChartView {
    Q_OBJECT
public:
    explicit TevGridDBChartView(QWidget* parent = nullptr);

    void SetDataSource(data::DataSource* ds);
    void SetCategoryField(const QString& fieldName);
    void AddSeriesField(const QString& fieldName);

    ChartData Data() const override;
    bool HasRows() const override;

private:
    QPointer<data::DataSource> m_source;
    QString m_category;
    QStringList m_series;
};

// Chart levels of a grid, shown beside its other levels.
// An unbound chart on a new level; the caller fills its categories and series.
TcxGridChartView* NewChartView(TevGrid& grid);
// A chart of the data source's records on a new level (set its category and series fields).
TevGridDBChartView* NewDBChartView(TevGrid& grid, data::DataSource* ds);

}  // namespace casedesk

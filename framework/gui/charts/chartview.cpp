#include "framework/gui/charts/chartview.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/grids/gridprint.h"
#include "framework/gui/grids/grids.h"
#include "platform/data/field.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>

namespace casedesk {

namespace {

bool isStacked(TevChartDiagram diagram)
{
    return diagram == cdStackedColumn || diagram == cdStackedBar || diagram == cdStackedArea;
}

double valueOf(const ChartSeriesData& series, qsizetype category)
{
    return category < series.values.size() ? series.values[category] : 0.0;
}

// The top of the value axis: the largest value, or the largest stack when stacked.
double topOf(const ChartData& data, TevChartDiagram diagram)
{
    double top = 0;
    for (qsizetype c = 0; c < data.categories.size(); ++c) {
        double stack = 0;
        for (const ChartSeriesData& s : data.series) {
            const double v = valueOf(s, c);
            stack += std::max(v, 0.0);
            top = std::max(top, isStacked(diagram) ? stack : v);
        }
    }
    return top;
}

void drawPie(QChart& chart, const ChartData& data)
{
    auto* pie = new QPieSeries;
    if (!data.series.empty())
        for (qsizetype c = 0; c < data.categories.size(); ++c) {
            QPieSlice* slice = pie->append(data.categories[c], valueOf(data.series.front(), c));
            slice->setLabel(QStringLiteral("%1: %2").arg(data.categories[c]).arg(slice->value()));
        }
    pie->setLabelsVisible(true);
    pie->setLabelsPosition(QPieSlice::LabelOutside);  // outside the end, with leader lines
    chart.addSeries(pie);
}

QAbstractBarSeries* newBarSeries(TevChartDiagram diagram)
{
    switch (diagram) {
        case cdBar:
            return new QHorizontalBarSeries;
        case cdStackedColumn:
            return new QStackedBarSeries;
        case cdStackedBar:
            return new QHorizontalStackedBarSeries;
        default:
            return new QBarSeries;
    }
}

void drawBars(QChart& chart, const ChartData& data, TevChartDiagram diagram, QAbstractAxis* axisX,
              QAbstractAxis* axisY)
{
    QAbstractBarSeries* bars = newBarSeries(diagram);
    for (const ChartSeriesData& s : data.series) {
        auto* set = new QBarSet(s.caption);
        set->setLabelColor(Qt::black);
        for (qsizetype c = 0; c < data.categories.size(); ++c)
            *set << valueOf(s, c);
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart.addSeries(bars);
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
}

void drawLines(QChart& chart, const ChartData& data, TevChartDiagram diagram, QAbstractAxis* axisX,
               QAbstractAxis* axisY)
{
    std::vector<double> floor(static_cast<size_t>(data.categories.size()), 0.0);
    for (const ChartSeriesData& s : data.series) {
        auto* line = new QLineSeries;
        line->setName(s.caption);
        QLineSeries* lower = nullptr;
        if (diagram == cdStackedArea)
            lower = new QLineSeries;
        for (qsizetype c = 0; c < data.categories.size(); ++c) {
            const double base = diagram == cdStackedArea ? floor[static_cast<size_t>(c)] : 0.0;
            line->append(static_cast<double>(c), base + valueOf(s, c));
            if (lower)
                lower->append(static_cast<double>(c), base);
            floor[static_cast<size_t>(c)] = base + valueOf(s, c);
        }
        line->setPointLabelsVisible(true);  // centred on the points
        line->setPointLabelsFormat(QStringLiteral("@yPoint"));
        QAbstractSeries* series = line;
        if (diagram != cdLine) {
            // The area does not own its edge lines: they go with it.
            auto* area = new QAreaSeries(line, lower);
            line->setParent(area);
            if (lower)
                lower->setParent(area);
            area->setName(s.caption);
            area->setPointLabelsVisible(true);
            series = area;
        }
        chart.addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
}

}  // namespace

void DrawChart(QChart& chart, const ChartData& data, TevChartDiagram diagram)
{
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    if (data.series.empty())
        return;
    if (diagram == cdPie) {
        drawPie(chart, data);
        return;
    }
    auto* axisX = new QBarCategoryAxis;
    axisX->append(data.categories);
    auto* axisY = new QValueAxis;
    const bool horizontal = diagram == cdBar || diagram == cdStackedBar;
    chart.addAxis(axisX, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart.addAxis(axisY, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    if (diagram <= cdStackedBar)
        drawBars(chart, data, diagram, axisX, axisY);
    else
        drawLines(chart, data, diagram, axisX, axisY);
    const double top = topOf(data, diagram);
    axisY->setRange(0, top > 0 ? top * 1.15 : 1);
}

SheetTable ChartSheet(const ChartData& data)
{
    SheetTable table;
    table.headers << data.categoryCaption;
    for (const ChartSeriesData& s : data.series)
        table.headers << s.caption;
    for (qsizetype c = 0; c < data.categories.size(); ++c) {
        std::vector<QVariant> row{data.categories[c]};
        for (const ChartSeriesData& s : data.series)
            row.emplace_back(valueOf(s, c));
        table.rows.push_back(row);
    }
    return table;
}

// The base view

TevChartView::TevChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignRight);
}

void TevChartView::SetDiagram(TevChartDiagram diagram)
{
    m_diagram = diagram;
    Rebuild();
}

bool TevChartView::HasRows() const
{
    return !Data().categories.isEmpty();
}

void TevChartView::Rebuild()
{
    m_rebuildPending = false;
    DrawChart(*chart(), Data(), m_diagram);
    emit changed();
}

void TevChartView::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending)
            Rebuild();
    });
}

TevPrintAction* TevChartView::NewPrintAction(int aDMPaper, TevPrintStyles aStyles)
{
    auto* action = new TevPrintAction(QStringLiteral("印表預覽"), this);
    action->PaperSize = aDMPaper;
    action->PrintStyles = aStyles;
    action->setEnabled(HasRows());
    connect(this, &TevChartView::changed, action, [this, action] { action->setEnabled(HasRows()); });
    connect(action, &QAction::triggered, this, [this, action] {
        try {
            PrintPreviewWidget(*this, action->PaperSize, action->PrintStyles);
        } catch (...) {
            HandleCurrentException();
        }
    });
    return action;
}

void TevChartView::SaveXls()
{
    const QString name = ChooseXlsxFileName(this);
    if (!name.isEmpty())
        WriteXlsx(ChartSheet(Data()), name);
}

TevAction* TevChartView::NewSaveXlsAction()
{
    auto* action = new TevAction(
        QStringLiteral("存檔(xls)"), [this] { SaveXls(); }, nullptr, this);
    action->OnUpdate = [this, action] { action->setEnabled(HasRows()); };
    action->Update();
    connect(this, &TevChartView::changed, action, [action] { action->Update(); });
    return action;
}

// The unbound view

TcxGridChartSeries::TcxGridChartSeries(const QString& caption, TcxGridChartView* view)
    : QObject(view), m_caption(caption), m_view(view)
{
}

void TcxGridChartSeries::SetValue(int category, double value)
{
    if (category < 0)
        throw std::out_of_range("chart category below 0");
    if (category >= m_values.size())
        m_values.resize(category + 1, 0.0);
    m_values[category] = value;
    m_view->scheduleRebuild();
}

double TcxGridChartSeries::Value(int category) const
{
    return category >= 0 && category < m_values.size() ? m_values[category] : 0.0;
}

void TcxGridChartSeries::SetValues(const QList<double>& values)
{
    m_values = values;
    m_view->scheduleRebuild();
}

TcxGridChartView::TcxGridChartView(QWidget* parent) : TevChartView(parent) {}

void TcxGridChartView::SetCategories(const QStringList& categories, const QString& caption)
{
    m_categories = categories;
    m_categoryCaption = caption;
    scheduleRebuild();
}

TcxGridChartSeries* TcxGridChartView::AddSeries(const QString& caption)
{
    auto* series = new TcxGridChartSeries(caption, this);
    m_series << series;
    scheduleRebuild();
    return series;
}

ChartData TcxGridChartView::Data() const
{
    ChartData data;
    data.categoryCaption = m_categoryCaption;
    data.categories = m_categories;
    for (const TcxGridChartSeries* s : m_series) {
        ChartSeriesData series{s->Caption(), s->Values()};
        series.values.resize(m_categories.size(), 0.0);
        data.series.push_back(series);
    }
    return data;
}

// The bound view

TevGridDBChartView::TevGridDBChartView(QWidget* parent) : TevChartView(parent) {}

void TevGridDBChartView::SetDataSource(data::DataSource* ds)
{
    data::BindWholeDataSet(m_source, ds, this, &TevGridDBChartView::Rebuild);
    Rebuild();
}

void TevGridDBChartView::SetCategoryField(const QString& fieldName)
{
    m_category = fieldName;
    Rebuild();
}

void TevGridDBChartView::AddSeriesField(const QString& fieldName)
{
    m_series << fieldName;
    Rebuild();
}

bool TevGridDBChartView::HasRows() const
{
    const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    return ds && ds->Active() && ds->RecordCount() > 0;
}

ChartData TevGridDBChartView::Data() const
{
    ChartData data;
    const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return data;
    const data::Field* category = ds->FindField(m_category);
    data.categoryCaption = category ? category->DisplayLabel() : QString();
    const int rows = ds->RecordCount();
    for (int r = 0; r < rows; ++r)
        data.categories << (category ? ds->DisplayTextAt(r, category) : QString::number(r + 1));
    for (const QString& name : m_series) {
        const data::Field* f = ds->FindField(name);
        if (!f)
            continue;
        ChartSeriesData series{f->DisplayLabel(), {}};
        for (int r = 0; r < rows; ++r)
            series.values << ds->ValueAt(r, f).toString().toDouble();
        data.series.push_back(series);
    }
    return data;
}

TcxGridChartView* NewChartView(TevGrid& grid)
{
    auto* view = new TcxGridChartView(&grid);
    grid.AddLevel(view);
    return view;
}

TevGridDBChartView* NewDBChartView(TevGrid& grid, data::DataSource* ds)
{
    auto* view = new TevGridDBChartView(&grid);
    view->SetDataSource(ds);
    grid.AddLevel(view);
    return view;
}

}  // namespace casedesk

#include "framework/gui/chartview.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/gridexport.h"
#include "framework/gui/gridprint.h"
#include "framework/gui/grids.h"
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
#include <QValueAxis>

namespace casedesk {

TevGridDBChartView::TevGridDBChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignRight);
}

void TevGridDBChartView::SetDataSource(data::DataSource* ds)
{
    m_source = ds;
    if (ds) {
        connect(ds, &data::DataSource::activeChanged, this, &TevGridDBChartView::Rebuild);
        connect(ds, &data::DataSource::dataSetChanged, this, &TevGridDBChartView::Rebuild);
    }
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

void TevGridDBChartView::SetDiagram(TevChartDiagram diagram)
{
    m_diagram = diagram;
    Rebuild();
}

bool TevGridDBChartView::HasRows() const
{
    const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    return ds && ds->Active() && ds->RecordCount() > 0;
}

void TevGridDBChartView::Rebuild()
{
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes())
        c->removeAxis(axis);
    const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
    if (!ds || !ds->Active() || m_series.isEmpty())
        return;
    const data::Field* category = ds->FindField(m_category);
    const int rows = ds->RecordCount();
    QStringList categories;
    for (int r = 0; r < rows; ++r)
        categories << (category ? ds->DisplayTextAt(r, category) : QString::number(r + 1));
    auto valueAt = [&](int r, const data::Field* f) { return ds->ValueAt(r, f).toString().toDouble(); };

    if (m_diagram == cdPie) {
        auto* pie = new QPieSeries;
        const data::Field* f = ds->FindField(m_series.front());
        for (int r = 0; f && r < rows; ++r) {
            QPieSlice* slice = pie->append(categories[r], valueAt(r, f));
            slice->setLabel(QStringLiteral("%1: %2").arg(categories[r]).arg(slice->value()));
        }
        pie->setLabelsVisible(true);
        pie->setLabelsPosition(QPieSlice::LabelOutside);  // outside the end, with leader lines
        c->addSeries(pie);
        return;
    }
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto* axisY = new QValueAxis;
    const bool horizontal = m_diagram == cdBar || m_diagram == cdStackedBar;
    c->addAxis(axisX, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(axisY, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    double top = 0;
    if (m_diagram <= cdStackedBar) {
        QAbstractBarSeries* bars = nullptr;
        switch (m_diagram) {
            case cdBar:
                bars = new QHorizontalBarSeries;
                break;
            case cdStackedColumn:
                bars = new QStackedBarSeries;
                break;
            case cdStackedBar:
                bars = new QHorizontalStackedBarSeries;
                break;
            default:
                bars = new QBarSeries;
                break;
        }
        for (const QString& name : m_series) {
            const data::Field* f = ds->FindField(name);
            if (!f)
                continue;
            auto* set = new QBarSet(f->DisplayLabel());
            set->setLabelColor(Qt::black);
            for (int r = 0; r < rows; ++r) {
                *set << valueAt(r, f);
                top = std::max(top, valueAt(r, f));
            }
            bars->append(set);
        }
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        c->addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
    } else {
        for (const QString& name : m_series) {
            const data::Field* f = ds->FindField(name);
            if (!f)
                continue;
            auto* line = new QLineSeries;
            line->setName(f->DisplayLabel());
            for (int r = 0; r < rows; ++r) {
                line->append(r, valueAt(r, f));
                top = std::max(top, valueAt(r, f));
            }
            line->setPointLabelsVisible(true);  // centred on the points
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            QAbstractSeries* series = line;
            if (m_diagram != cdLine) {
                auto* area = new QAreaSeries(line);
                area->setName(line->name());
                area->setPointLabelsVisible(true);
                series = area;
            }
            c->addSeries(series);
            series->attachAxis(axisX);
            series->attachAxis(axisY);
        }
    }
    axisY->setRange(0, top > 0 ? top * 1.15 : 1);
}

TevPrintAction* TevGridDBChartView::NewPrintAction(int aDMPaper, TevPrintStyles aStyles)
{
    auto* action = new TevPrintAction(QStringLiteral("印表預覽"), this);
    action->PaperSize = aDMPaper;
    action->PrintStyles = aStyles;
    action->setEnabled(HasRows());
    connect(action, &QAction::triggered, this, [this, action] {
        try {
            PrintPreviewWidget(*this, action->PaperSize, action->PrintStyles);
        } catch (...) {
            HandleCurrentException();
        }
    });
    return action;
}

TevAction* TevGridDBChartView::NewSaveXlsAction()
{
    auto* action = new TevAction(
        QStringLiteral("存檔(xls)"),
        [this] {
            const data::ClientDataSet* ds = m_source ? m_source->DataSet() : nullptr;
            const QString name = ds ? ChooseXlsxFileName(this) : QString();
            if (name.isEmpty())
                return;
            SheetTable table;
            std::vector<const data::Field*> fields{ds->FindField(m_category)};
            for (const QString& s : m_series)
                fields.push_back(ds->FindField(s));
            for (const data::Field* f : fields)
                table.headers << (f ? f->DisplayLabel() : QString());
            for (int r = 0; r < ds->RecordCount(); ++r) {
                std::vector<QVariant> row;
                for (const data::Field* f : fields)
                    row.push_back(f ? ds->ValueAt(r, f) : QVariant());
                table.rows.push_back(row);
            }
            WriteXlsx(table, name);
        },
        nullptr, this);
    action->OnUpdate = [this, action] { action->setEnabled(HasRows()); };
    action->Update();
    return action;
}

}  // namespace casedesk

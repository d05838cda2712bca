// A chart view draws a series of a dataset; the picture is written for a look
// (CASEDESK_CHART_SHOT=<file.png>).
#include "framework/gui/charts/chartview.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "tests/framework/sheetreader.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QImage>
#include <QLineSeries>
#include <QPointer>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QPieSeries>
#include <gtest/gtest.h>

using namespace casedesk;
using data::FieldType;

TEST(ChartView, DrawsASeriesOfTheDataset)
{
    data::ClientDataSet ds;
    ds.CreateField("MONTH", FieldType::String)->setDisplayLabel("月份");
    ds.CreateField("CASES", FieldType::Integer)->setDisplayLabel("案件數");
    ds.CreateDataSet();
    for (int m = 1; m <= 6; ++m) {
        ds.Append();
        ds.FieldByName("MONTH")->setAsString(QString("%1月").arg(m));
        ds.FieldByName("CASES")->setAsInteger(m * m);
        ds.Post();
    }
    TevGrid grid;
    TevGridDBChartView& view = *NewDBChartView(grid, ds.NewDataSource());
    EXPECT_EQ(grid.Levels().front(), &view);
    view.resize(640, 400);
    view.SetCategoryField("MONTH");
    view.AddSeriesField("CASES");
    ASSERT_EQ(view.chart()->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(view.chart()->series().front());
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets()[0]->count(), 6);
    EXPECT_EQ(bars->barSets()[0]->at(5), 36);
    EXPECT_EQ(bars->labelsPosition(), QAbstractBarSeries::LabelsOutsideEnd);

    const QImage shot = view.grab().toImage();
    int coloured = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            if (shot.pixelColor(x, y).saturation() > 80)
                ++coloured;
    EXPECT_GT(coloured, 100) << "the bars are drawn";
    if (qEnvironmentVariableIsSet("CASEDESK_CHART_SHOT"))
        shot.save(qEnvironmentVariable("CASEDESK_CHART_SHOT"));

    // A new record follows; a pie shows one slice per record.
    ds.Append();
    ds.FieldByName("MONTH")->setAsString("7月");
    ds.FieldByName("CASES")->setAsInteger(5);
    ds.Post();
    view.SetDiagram(cdPie);
    auto* pie = qobject_cast<QPieSeries*>(view.chart()->series().front());
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->count(), 7);
}

namespace {

// How many sampled pixels of the picture have about this colour.
int pixelsOf(const QImage& shot, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                24)
                ++n;
        }
    return n;
}

}  // namespace

TEST(ChartView, UnboundChartDrawsTheSeriesTheCallerFills)
{
    TevGrid grid;
    TcxGridChartView* view = NewChartView(grid);
    ASSERT_EQ(grid.Levels().size(), 1);
    EXPECT_EQ(grid.Levels().front(), view);
    TevAction* save = view->NewSaveXlsAction();
    TevPrintAction* print = view->NewPrintAction(9, psLandScape | psFit);
    EXPECT_FALSE(save->isEnabled()) << "no categories yet";
    EXPECT_FALSE(print->isEnabled());

    view->SetCategories({"1月", "2月", "3月", "4月"}, "月份");
    TcxGridChartSeries* filed = view->AddSeries("申報");
    filed->SetValues({3, 5, 2, 8});
    TcxGridChartSeries* closed = view->AddSeries("結案");
    closed->SetValue(0, 1);
    closed->SetValue(3, 6);
    EXPECT_THROW(closed->SetValue(-1, 1), std::out_of_range);
    QCoreApplication::processEvents();  // the changes are drawn once, together
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    ASSERT_EQ(view->chart()->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().front());
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_EQ(bars->barSets()[1]->label(), "結案");
    EXPECT_EQ(bars->barSets()[1]->count(), 4);
    EXPECT_EQ(bars->barSets()[1]->at(2), 0) << "an unset value is 0";
    EXPECT_EQ(bars->barSets()[1]->at(3), 6);
    EXPECT_EQ(bars->labelsPosition(), QAbstractBarSeries::LabelsOutsideEnd);

    view->resize(640, 400);
    const QImage shot = view->grab().toImage();
    EXPECT_GT(pixelsOf(shot, bars->barSets()[0]->color()), 200) << "the first series is drawn";
    EXPECT_GT(pixelsOf(shot, bars->barSets()[1]->color()), 100) << "the second series is drawn";
    if (qEnvironmentVariableIsSet("CASEDESK_CHART_SHOT"))
        shot.save(qEnvironmentVariable("CASEDESK_CHART_SHOT").replace(".png", "-unbound.png"));

    // Stacked diagrams make room for the whole stack (8 + 6 in April).
    for (TevChartDiagram diagram : {cdStackedColumn, cdStackedBar, cdStackedArea}) {
        view->SetDiagram(diagram);
        const QList<QAbstractAxis*> axes = view->chart()->axes();
        const auto* values = qobject_cast<QValueAxis*>(axes.size() > 1 ? axes[1] : nullptr);
        ASSERT_TRUE(values) << diagram;
        EXPECT_GE(values->max(), 14) << diagram;
        EXPECT_EQ(view->chart()->series().size(), diagram == cdStackedArea ? 2 : 1) << diagram;
    }
    // The lines an area is drawn between go with it when the chart is drawn again.
    auto* area = qobject_cast<QAreaSeries*>(view->chart()->series().front());
    ASSERT_TRUE(area);
    const QPointer<QLineSeries> upper = area->upperSeries(), lower = area->lowerSeries();
    ASSERT_TRUE(upper && lower);
    view->SetDiagram(cdArea);
    EXPECT_TRUE(upper.isNull());
    EXPECT_TRUE(lower.isNull());

    // The save writes the categories down and one column per series.
    ModalScript script;
    QTemporaryDir dir;
    ModalAnswers::setNextFileName(dir.filePath("cases.xlsx"));
    save->trigger();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join("\n").toStdString();
    const std::vector<QStringList> sheet = casedesk::testing::readWorkbookSheet(dir.filePath("cases.xlsx"));
    ASSERT_EQ(sheet.size(), 5u);
    EXPECT_EQ(sheet[0], QStringList({"月份", "申報", "結案"}));
    EXPECT_EQ(sheet[1], QStringList({"1月", "3", "1"}));
    EXPECT_EQ(sheet[3], QStringList({"3月", "2", "0"}));
    EXPECT_EQ(sheet[4], QStringList({"4月", "8", "6"}));

    // The grid's own save writes the chart its level shows.
    ModalAnswers::setNextFileName(dir.filePath("grid.xlsx"));
    grid.SaveXls();
    EXPECT_EQ(casedesk::testing::readWorkbookSheet(dir.filePath("grid.xlsx")), sheet);
}

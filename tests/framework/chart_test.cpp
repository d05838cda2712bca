// A chart view draws a series of a dataset; the picture is written for a look
// (CASEDESK_CHART_SHOT=<file.png>).
#include "framework/gui/chartview.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QImage>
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
    TevGridDBChartView view;
    view.resize(640, 400);
    view.SetDataSource(ds.NewDataSource());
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

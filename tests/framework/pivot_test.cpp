// A pivot grid sums by its row and column fields, with grand totals.
#include "framework/gui/pivotgrid.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using namespace casedesk;
using data::FieldType;

TEST(PivotGrid, SumsByRowAndColumnFields)
{
    data::ClientDataSet ds;
    data::Field* area = ds.CreateField("AREA", FieldType::String);
    area->setDisplayWidth(6);
    data::Field* kind = ds.CreateField("KIND", FieldType::String);
    data::Field* fee = ds.CreateField("FEE", FieldType::Integer);
    ds.CreateDataSet();
    const std::vector<std::tuple<const char*, const char*, int>> rows{
        {"北區", "甲", 10}, {"北區", "乙", 20}, {"南區", "甲", 5}, {"北區", "甲", 1}};
    for (const auto& [a, k, f] : rows) {
        ds.Append();
        area->setAsString(QString::fromUtf8(a));
        kind->setAsString(QString::fromUtf8(k));
        fee->setAsInteger(f);
        ds.Post();
    }
    TevDBPivotGrid pivot;
    pivot.SetDataSource(ds.NewDataSource());
    EXPECT_EQ(pivot.AddField(area, faRow, stSum).Width, 6 * 8 + 10);
    pivot.AddField(kind, faColumn, stSum);
    pivot.AddField(fee, faData, stSum);
    pivot.ExpandAll();
    const PivotResult& r = pivot.Result();
    ASSERT_EQ(r.rowKeys.size(), 2u);
    ASSERT_EQ(r.columnKeys.size(), 2u);
    // Rows and columns in key order: 北區/南區 by code point, 乙/甲.
    const int north = r.rowKeys[0][0] == "北區" ? 0 : 1, south = 1 - north;
    const int first = r.columnKeys[0][0] == "甲" ? 0 : 1, second = 1 - first;
    EXPECT_EQ(r.values[north][first][0], 11);
    EXPECT_EQ(r.values[north][second][0], 20);
    EXPECT_EQ(r.values[south][first][0], 5);
    EXPECT_EQ(r.values[south][second][0], 0);
    EXPECT_EQ(r.values[north][2][0], 31) << "row total";
    EXPECT_EQ(r.values[2][first][0], 16) << "column total";
    EXPECT_EQ(r.values[2][2][0], 36) << "grand total";
    EXPECT_EQ(pivot.Table()->rowCount(), 3);
    EXPECT_EQ(pivot.Table()->columnCount(), 3);
    EXPECT_EQ(pivot.Table()->item(2, 2)->text(), "36");

    // Counting instead of summing.
    TevDBPivotGrid counts;
    counts.SetDataSource(ds.NewDataSource());
    counts.AddField(area, faRow, stSum);
    counts.AddField(fee, faData, stCount);
    EXPECT_EQ(counts.Result().values[north][0][0], 3);
}

// A pivot grid sums by its row and column fields, with grand totals.
#include "framework/gui/grids/pivotgrid.h"

#include "framework/gui/modal.h"
#include "tests/framework/sheetreader.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace casedesk;
using data::FieldType;

// Two pivots read the same four records: one sums over both axes, the other counts along rows
// alone. The index after the last key holds the totals, here 2 on both axes.
TEST(PivotGrid, SumsByRowAndColumnFields)
{
    data::ClientDataSet ds;
    data::Field* area = ds.CreateField("AREA", FieldType::String);
    // The grid turns this width of 6 into pixels, checked below as 6 * 8 + 10 = 58.
    area->setDisplayWidth(6);
    data::Field* kind = ds.CreateField("KIND", FieldType::String);
    data::Field* fee = ds.CreateField("FEE", FieldType::Integer);
    ds.CreateDataSet();
    // Two records share 北區/甲, so that cell has to add 10 and 1; 南區/乙 has none and has to come out
    // as 0.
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
    // ASSERT rather than EXPECT, because the indexes below would run past the end of a shorter key
    // list.
    ASSERT_EQ(r.rowKeys.size(), 2u);
    ASSERT_EQ(r.columnKeys.size(), 2u);
    // Rows and columns in key order: 北區/南區 by code point, 乙/甲.
    const int north = r.rowKeys[0][0] == "北區" ? 0 : 1, south = 1 - north;
    // The indexes are looked up from the keys, so the checks below hold in either key order.
    const int first = r.columnKeys[0][0] == "甲" ? 0 : 1, second = 1 - first;
    EXPECT_EQ(r.values[north][first][0], 11);
    EXPECT_EQ(r.values[north][second][0], 20);
    EXPECT_EQ(r.values[south][first][0], 5);
    EXPECT_EQ(r.values[south][second][0], 0);
    // Index 2 is one past the two keys and holds the total: 11 + 20 = 31 across 北區, 11 + 5 = 16
    // down 甲, and 31 + 5 = 36 in the corner.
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
    // With no column field the total column stands alone at index 0. 北區 has three records, and the
    // count ignores their fees of 10, 20 and 1. The index north comes from the first pivot and
    // fits here because both have the same row field.
    EXPECT_EQ(counts.Result().values[north][0][0], 3);
}

namespace {

// Fees of cases by area and kind, per year, in three cities.
struct Fees {
    data::ClientDataSet ds;
    data::Field *area, *kind, *year, *fee, *city;
    // Builds the data set: fields first, then CreateDataSet, then one Append and Post for each
    // record. The fees add up to 34 in 北區 and 12 in 南區, or 37 in 2023 and 9 in 2024, 46 in all;
    // the tests below check against these sums.
    Fees()
    {
        area = ds.CreateField("AREA", FieldType::String);
        area->setDisplayLabel("地區");
        kind = ds.CreateField("KIND", FieldType::String);
        kind->setDisplayLabel("種類");
        year = ds.CreateField("YEAR", FieldType::Integer);
        year->setDisplayLabel("年度");
        fee = ds.CreateField("FEE", FieldType::Integer);
        fee->setDisplayLabel("規費");
        // This format gives the grid's cells and the offered filter values one decimal, so 46
        // shows as "46.0"; the saved workbook holds the plain number.
        fee->setDisplayFormat("#,##0.0");
        city = ds.CreateField("CITY", FieldType::String);
        city->setDisplayLabel("縣市");
        ds.CreateDataSet();
        const std::vector<std::tuple<const char*, const char*, int, int, const char*>> rows{
            {"北區", "甲", 2023, 10, "台北"}, {"北區", "乙", 2023, 20, "台北"},
            {"北區", "甲", 2024, 1, "新北"},  {"南區", "甲", 2024, 5, "台南"},
            {"南區", "丙", 2023, 7, "台南"},  {"北區", "乙", 2024, 3, "新北"}};
        for (const auto& [a, k, y, f, c] : rows) {
            ds.Append();
            area->setAsString(QString::fromUtf8(a));
            kind->setAsString(QString::fromUtf8(k));
            year->setAsInteger(y);
            fee->setAsInteger(f);
            city->setAsString(QString::fromUtf8(c));
            ds.Post();
        }
    }
    // Describes a pivot field by name, for calling ComputePivot without a grid. An empty excluded
    // set filters nothing, and the summary type keeps its default, which the tests expect to be a
    // sum.
    static TcxDBPivotGridField field(const char* name, TcxPivotGridFieldArea area,
                                     QSet<QString> excluded = {})
    {
        TcxDBPivotGridField f;
        f.FieldName = name;
        f.Area = area;
        f.FilterExcluded = std::move(excluded);
        return f;
    }
};

// The shown lines as "key/key" texts, a folded group marked "+", a column total "…(計)".
QStringList linesOf(const std::vector<PivotLine>& lines)
{
    QStringList out;
    for (const PivotLine& l : lines)
        out << (l.kind == PivotLine::GrandTotal ? QString("總計")
                                                : l.key.join('/') + (l.collapsed ? "+" : "") +
                                                      (l.kind == PivotLine::Total ? "(計)" : ""));
    return out;
}

}  // namespace

TEST(PivotGrid, FiltersLeaveRecordsOutOfEveryTotal)
{
    Fees f;
    const std::vector<TcxDBPivotGridField> all{Fees::field("AREA", faRow), Fees::field("YEAR", faColumn),
                                               Fees::field("FEE", faData), Fees::field("CITY", faFilter)};
    PivotResult r = ComputePivot(f.ds, all);
    EXPECT_EQ(r.recordCount, 6);
    EXPECT_EQ(r.cells.back().back()[0], 46);

    std::vector<TcxDBPivotGridField> filtered = all;
    // 新北 holds two records with fees of 1 and 3, both in 北區 and 2024. Without them 4 records and
    // 46 - 4 = 42 remain, and 2024 keeps its column through the 南區 fee of 5.
    filtered[3].FilterExcluded = {"新北"};
    r = ComputePivot(f.ds, filtered);
    EXPECT_EQ(r.recordCount, 4);
    EXPECT_EQ(linesOf(r.rows), QStringList({"北區", "南區", "總計"}));
    EXPECT_EQ(linesOf(r.columns), QStringList({"2023", "2024", "總計"}));
    EXPECT_EQ(r.cells[0][2][0], 30) << "北區 without 新北";
    EXPECT_EQ(r.cells[2][1][0], 5) << "2024 column total";
    EXPECT_EQ(r.cells[2][2][0], 42) << "grand total";

    // A filter on a field of another area works the same; leaving out every value empties it.
    filtered[3].FilterExcluded.clear();
    // The two areas cover all six records, so none is left and no row key arises.
    filtered[0].FilterExcluded = {"北區", "南區"};
    r = ComputePivot(f.ds, filtered);
    EXPECT_EQ(r.recordCount, 0);
    EXPECT_TRUE(r.rowKeys.empty());

    // Several data fields: one column each per shown column, captioned with the field.
    std::vector<TcxDBPivotGridField> twoData{Fees::field("AREA", faRow), Fees::field("YEAR", faColumn),
                                             Fees::field("FEE", faData), Fees::field("FEE", faData)};
    twoData[3].SummaryType = stCount;
    r = ComputePivot(f.ds, twoData);
    // The header index runs over shown columns times data fields: column * 2 + field. Index 1 is
    // 2023 with the second field, and index 5 is the total column with it, 2 * 2 + 1. The last
    // argument chooses between one line with a slash and two lines.
    EXPECT_EQ(PivotColumnHeader(r, 1, false), "2023 / 規費");
    EXPECT_EQ(PivotColumnHeader(r, 5, true), "總計\n規費");
    EXPECT_EQ(r.cells[2][2], std::vector<double>({46, 6}));
    EXPECT_EQ(r.dataFormats, QStringList({"#,##0.0", ""})) << "a count shows no money format";

    // The values a filter offers, in the pivot's order: numbers by value.
    EXPECT_EQ(PivotFieldValues(f.ds, "FEE"), QStringList({"1.0", "3.0", "5.0", "7.0", "10.0", "20.0"}));
    // Each city is offered once although it has two records. The fees above show why numbers need
    // their own order: as text, "10.0" would come before "3.0".
    EXPECT_EQ(PivotFieldValues(f.ds, "CITY"), QStringList({"台北", "台南", "新北"}));
}

// A fold is passed in as a key path in PivotExpansion. It decides which lines appear and leaves
// the sums alone, so the same totals are checked before and after folding.
TEST(PivotGrid, FoldedGroupsShowTheirTotals)
{
    Fees f;
    // Rows: a group's line carries its subtotal above its members.
    std::vector<TcxDBPivotGridField> fields{Fees::field("AREA", faRow), Fees::field("KIND", faRow),
                                            Fees::field("YEAR", faColumn), Fees::field("FEE", faData)};
    PivotResult r = ComputePivot(f.ds, fields);
    // Keys sort by code point, which puts 丙 before 乙 and 乙 before 甲. A combination without
    // records, such as 北區/丙, gets no line.
    EXPECT_EQ(linesOf(r.rows),
              QStringList({"北區", "北區/乙", "北區/甲", "南區", "南區/丙", "南區/甲", "總計"}));
    // A line can fold when a further row field lies below it; the innermost level cannot.
    EXPECT_TRUE(r.rows[0].expandable);
    EXPECT_FALSE(r.rows[1].expandable);
    // The 北區 line sums its members: 20 + 3 for 乙 and 10 + 1 for 甲 give 34.
    EXPECT_EQ(r.cells[0][2][0], 34);
    EXPECT_EQ(r.cells[1][0][0], 20) << "北區/乙 in 2023";
    PivotExpansion folded;
    folded.collapsedRows.insert({"北區"});
    r = ComputePivot(f.ds, fields, folded);
    EXPECT_EQ(linesOf(r.rows), QStringList({"北區+", "南區", "南區/丙", "南區/甲", "總計"}));
    EXPECT_EQ(r.cells[0][0][0], 30);
    EXPECT_EQ(r.cells[0][2][0], 34);
    EXPECT_EQ(r.cells[3][1][0], 5);
    EXPECT_EQ(r.cells[4][2][0], 46);

    // Columns: a group's members, then its total.
    fields = {Fees::field("AREA", faRow), Fees::field("YEAR", faColumn), Fees::field("KIND", faColumn),
              Fees::field("FEE", faData)};
    r = ComputePivot(f.ds, fields);
    EXPECT_EQ(linesOf(r.columns), QStringList({"2023/丙", "2023/乙", "2023/甲", "2023(計)", "2024/乙",
                                               "2024/甲", "2024(計)", "總計"}));
    // Column 3 is the 2023 total: 10 + 20 = 30 for 北區, and 37 in the grand total row, where the 7
    // of 南區 joins in.
    EXPECT_EQ(r.cells[0][3][0], 30);
    EXPECT_EQ(r.cells[2][3][0], 37);
    EXPECT_EQ(PivotColumnHeader(r, 0, false), "2023 / 丙");
    EXPECT_EQ(PivotColumnHeader(r, 3, false), "2023 小計");
    // In the two-line form the first column of a group carries the fold sign; the next one repeats
    // the year without it.
    EXPECT_EQ(PivotColumnHeader(r, 0, true), "⊟ 2023\n丙");
    EXPECT_EQ(PivotColumnHeader(r, 1, true), "2023\n乙");
    // Clears the row fold left from the first half, so the column fold acts alone.
    folded = {};
    folded.collapsedColumns.insert({"2023"});
    r = ComputePivot(f.ds, fields, folded);
    EXPECT_EQ(linesOf(r.columns), QStringList({"2023+", "2024/乙", "2024/甲", "2024(計)", "總計"}));
    EXPECT_EQ(r.cells[2][0][0], 37);
    EXPECT_EQ(r.cells[2][4][0], 46);
    // A folded group keeps a second line holding one space, so its header still has two lines like
    // those of its unfolded neighbours.
    EXPECT_EQ(PivotColumnHeader(r, 0, true), "⊞ 2023\n ");
}

namespace {

// A shown pivot over the Fees records, with a field in each area and the two actions. The member f
// stands before pivot, so the data set is built first and destroyed last; the other order would
// leave the pivot over a destroyed data set.
struct FeePivot {
    Fees f;
    TevDBPivotGrid pivot;
    TevPrintAction* print;
    TevAction* save;
    FeePivot()
    {
        pivot.SetDataSource(f.ds.NewDataSource());
        pivot.AddField(f.city, faFilter, stSum);
        pivot.AddField(f.area, faRow, stSum);
        pivot.AddField(f.kind, faRow, stSum);
        pivot.AddField(f.year, faColumn, stSum);
        pivot.AddField(f.fee, faData, stSum);
        pivot.ExpandAll();
        print = pivot.NewPrintAction(9, psLandScape | psFit | psBestFit);
        save = pivot.NewSaveXlsAction();
        pivot.resize(640, 360);
        pivot.show();
    }
    // Reads the bottom right cell, where the grand total stands. An empty pivot has no rows, and
    // the check avoids calling text() on the null item() would return there.
    QString grandTotal() const
    {
        const QTableWidget* t = pivot.Table();
        return t->rowCount() ? t->item(t->rowCount() - 1, t->columnCount() - 1)->text() : QString();
    }
    // Opens the field's list from its button, ticks or unticks the named entries and confirms.
    void filter(const QString& button, const QMap<QString, Qt::CheckState>& ticks)
    {
        pivot.FilterArea()->findChild<QToolButton*>(button)->click();
        auto* list = pivot.findChild<QListWidget*>("filterValues");
        // A failed ASSERT leaves this helper but not the test that called it, whose later checks
        // still run.
        ASSERT_TRUE(list);
        for (auto it = ticks.begin(); it != ticks.end(); ++it) {
            const QList<QListWidgetItem*> found = list->findItems(it.key(), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << it.key().toStdString();
            // Naming "(全部)" alone is enough to tick or untick the whole list.
            found[0]->setCheckState(it.value());
        }
        QTest::mouseClick(pivot.findChild<QPushButton*>("filterOk"), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_FALSE(pivot.findChild<QListWidget*>("filterValues")) << "the list closes";
    }
};

}  // namespace

TEST(PivotGrid, FilterAreaTicksDecideTheRecords)
{
    FeePivot p;
    ASSERT_TRUE(p.pivot.FilterArea()->isVisible());
    auto* button = p.pivot.FilterArea()->findChild<QToolButton*>("filter:CITY");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->text().startsWith("縣市"));
    EXPECT_EQ(p.grandTotal(), "46.0");
    EXPECT_TRUE(p.print->isEnabled());
    EXPECT_TRUE(p.save->isEnabled());
    if (qEnvironmentVariableIsSet("CASEDESK_PIVOT_SHOT"))
        p.pivot.grab().save(qEnvironmentVariable("CASEDESK_PIVOT_SHOT"));

    // Every value is ticked at first; unticking 新北 leaves its records out.
    button->click();
    auto* list = p.pivot.findChild<QListWidget*>("filterValues");
    ASSERT_TRUE(list);
    // Three cities, with the "(全部)" entry in front. The cities follow in sorted order, which puts
    // 新北 at index 3.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), "(全部)");
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << i;
    list->item(3)->setCheckState(Qt::Unchecked);
    // With one of the three values unticked, the entry for all of them is neither on nor off.
    EXPECT_EQ(list->item(0)->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(p.pivot.findChild<QPushButton*>("filterCancel"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.grandTotal(), "46.0") << "cancel keeps the filter as it was";

    p.filter("filter:CITY", {{"新北", Qt::Unchecked}});
    EXPECT_EQ(p.grandTotal(), "42.0");
    // Row 0 is the 北區 subtotal line and column 2 the total after 2023 and 2024: 34 less the 新北
    // fees of 1 and 3 is 30.
    EXPECT_EQ(p.pivot.Table()->item(0, 2)->text(), "30.0") << "北區 subtotal";
    // The pointer was taken before the filter changed, so the filter area has to keep its buttons
    // and not rebuild them.
    EXPECT_TRUE(button->font().bold()) << "a filtering field stands out";

    // Unticking "(全部)" leaves nothing: an empty pivot whose print and save are off.
    p.filter("filter:CITY", {{"(全部)", Qt::Unchecked}});
    EXPECT_EQ(p.pivot.Table()->rowCount(), 0);
    EXPECT_FALSE(p.pivot.HasRows());
    EXPECT_FALSE(p.print->isEnabled());
    EXPECT_FALSE(p.save->isEnabled());

    // Ticking it again brings every record back.
    p.filter("filter:CITY", {{"(全部)", Qt::Checked}});
    EXPECT_EQ(p.grandTotal(), "46.0");
    EXPECT_TRUE(p.print->isEnabled());
    EXPECT_TRUE(p.save->isEnabled());
    EXPECT_FALSE(button->font().bold());
}

TEST(PivotGrid, GroupsFoldFromTheirHeaderAndExpandAllUnfolds)
{
    FeePivot p;
    QTableWidget* t = p.pivot.Table();
    QHeaderView* rows = t->verticalHeader();
    // Two subtotal lines, two members below each, and the grand total: 2 + 4 + 1 = 7.
    ASSERT_EQ(t->rowCount(), 7);
    EXPECT_EQ(rows->model()->headerData(0, Qt::Vertical).toString(), "⊟ 北區");
    EXPECT_EQ(rows->model()->headerData(1, Qt::Vertical).toString(), "    乙");
    // Clicks near the left edge, just inside the top of the row's header. The position is read at
    // each click because folding moves the rows.
    auto clickRow = [rows](int row) {
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          QPoint(6, rows->sectionViewportPosition(row) + 4));
    };
    clickRow(0);
    // Folding hides the two members, 7 - 2 = 5, and 南區 moves from row 3 up to row 1.
    ASSERT_EQ(t->rowCount(), 5) << "北區 shows its subtotal line only";
    EXPECT_EQ(rows->model()->headerData(0, Qt::Vertical).toString(), "⊞ 北區");
    EXPECT_EQ(t->item(0, 0)->text(), "30.0");
    EXPECT_EQ(t->item(0, 2)->text(), "34.0");
    EXPECT_EQ(p.grandTotal(), "46.0");
    clickRow(1);  // 南區 folds too
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->item(1, 2)->text(), "12.0");
    clickRow(2);  // the grand total has no fold
    EXPECT_EQ(t->rowCount(), 3);
    clickRow(0);
    // 北區 opens while 南區 keeps its fold: three lines, one line and the grand total.
    ASSERT_EQ(t->rowCount(), 5) << "北區 unfolds again";
    EXPECT_EQ(rows->model()->headerData(1, Qt::Vertical).toString(), "    乙");

    // The preview prints what is shown, the workbook every level, values as numbers.
    const PrintTable printed = p.pivot.PrintContent();
    // Both row fields share one printed column, while the workbook below gives each its own.
    EXPECT_EQ(printed.headers, QStringList({"地區 / 種類", "2023", "2024", "總計"}));
    ASSERT_EQ(printed.rows.size(), 5u);
    EXPECT_EQ(printed.rows[3], QStringList({"⊞ 南區", "7.0", "5.0", "12.0"}));
    ModalScript script;
    QTemporaryDir dir;
    // The name is set before the save is triggered, and without an ending: the workbook is read
    // back below as fees.xlsx.
    ModalAnswers::setNextFileName(dir.filePath("fees"));
    p.save->trigger();
    // Serves both ways into the preview, the action and Print(). It is handed over before each
    // call, and reject() closes the dialog without printing.
    const auto previewShowsAPage = [](QDialog& d) {
        EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(&d));
        const auto* pages = d.findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->pageCount(), 1);
        EXPECT_EQ(pages->orientation(), QPageLayout::Landscape);
        d.reject();
    };
    ModalAnswers::setNextAnswer(previewShowsAPage);
    p.print->trigger();
    ModalAnswers::setNextAnswer(previewShowsAPage);
    p.pivot.Print();
    if (qEnvironmentVariableIsSet("CASEDESK_PIVOT_PDF")) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(qEnvironmentVariable("CASEDESK_PIVOT_PDF"));
        ConfigurePrinter(printer, 9, psLandScape | psFit);
        RenderTable(p.pivot.PrintContent(), printer, true);
    }
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join("\n").toStdString();
    const std::vector<QStringList> sheet = casedesk::testing::readWorkbookSheet(dir.filePath("fees.xlsx"));
    // A header and all seven lines, though the screen shows five rows: 南區 is folded there and open
    // here.
    ASSERT_EQ(sheet.size(), 8u);
    EXPECT_EQ(sheet[0], QStringList({"地區", "種類", "2023", "2024", "總計"}));
    EXPECT_EQ(sheet[1], QStringList({"北區", "", "30", "4", "34"}));
    EXPECT_EQ(sheet[2], QStringList({"北區", "乙", "20", "3", "23"}));
    // 南區/丙 has no record in 2024, and its cell is written as 0.
    EXPECT_EQ(sheet[5], QStringList({"南區", "丙", "7", "0", "7"}));
    EXPECT_EQ(sheet[7], QStringList({"總計", "", "37", "9", "46"}));
    EXPECT_EQ(t->rowCount(), 5) << "saving leaves the folds on screen";

    // ExpandAll unfolds everything, fits the columns and goes to the first row.
    clickRow(0);
    ASSERT_EQ(t->rowCount(), 3);
    // Spoils the width and moves the current cell, so the checks below can tell what ExpandAll did
    // from the state before it.
    t->setColumnWidth(0, 3);
    t->setCurrentCell(2, 1);
    p.pivot.ExpandAll();
    EXPECT_EQ(t->rowCount(), 7);
    EXPECT_GT(t->columnWidth(0), 3);
    EXPECT_EQ(t->currentRow(), 0);
    EXPECT_EQ(t->currentColumn(), 0);
}

TEST(PivotGrid, ColumnGroupsFoldFromTheirHeaderLine)
{
    Fees f;
    TevDBPivotGrid pivot;
    pivot.SetDataSource(f.ds.NewDataSource());
    pivot.AddField(f.area, faRow, stSum);
    pivot.AddField(f.year, faColumn, stSum);
    pivot.AddField(f.kind, faColumn, stSum);
    pivot.AddField(f.fee, faData, stSum);
    pivot.ExpandAll();
    pivot.resize(900, 300);
    pivot.show();
    QTableWidget* t = pivot.Table();
    // Three kinds in 2023 and two in 2024, a total for each year, and the grand total: 3 + 2 + 2 +
    // 1 = 8.
    ASSERT_EQ(t->columnCount(), 8);
    EXPECT_FALSE(pivot.FilterArea()->isVisible()) << "no filter fields, no filter area";
    QHeaderView* columns = t->horizontalHeader();
    const int line = columns->fontMetrics().lineSpacing();
    // The two text lines are taken as centred in the header. With a line of 16 in a height of 40,
    // top is 4, the middle of the first line lies at 12 and that of the second at 28.
    const int top = (columns->height() - 2 * line) / 2;
    // The second line of a column is the innermost level: no fold there.
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                      QPoint(columns->sectionViewportPosition(1) + 4, top + line + line / 2));
    EXPECT_EQ(t->columnCount(), 8);
    // The first line of any 2023 column folds 2023 into its total.
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                      QPoint(columns->sectionViewportPosition(1) + 4, top + line / 2));
    // The four 2023 columns become one, 8 - 3 = 5, and column 0 now holds the year's total of 37.
    ASSERT_EQ(t->columnCount(), 5);
    if (qEnvironmentVariableIsSet("CASEDESK_PIVOT_SHOT"))
        pivot.grab().save(qEnvironmentVariable("CASEDESK_PIVOT_SHOT").replace(".png", "-columns.png"));
    EXPECT_EQ(t->item(2, 0)->text(), "37.0");
    EXPECT_EQ(t->item(2, 4)->text(), "46.0");
    // Reopens the group by a direct call instead of a click, which brings its three kinds back
    // beside the total.
    pivot.ToggleColumn(0, 0);
    EXPECT_EQ(t->columnCount(), 8);
}

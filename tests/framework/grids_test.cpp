// Grids on a real client dataset: columns from the field rules, footers and the scroll bar beside
// them, multi-selection with the bookmark list, the insert view's new-item row, the row a grid
// tabbed into is on, where Tab goes from a grid, the current cell kept in view in the scroll areas
// that hold the grid, the rows a grid shows at its least height, how often the model goes over its
// rows, header sorting, the workbook export read back from the file, and the print page.
#include "framework/gui/grids/gridexport.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/gridprint.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/modal.h"
#include "platform/data/bcd.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/ui/lookandfeel.h"
#include "tests/framework/sheetreader.h"
#include "tests/support/documentsfolder.h"
#include "tests/support/gridchoice.h"

#include "platform/data/dataerror.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

using namespace casedesk;
using data::FieldType;

namespace {

// Cases: key, case number (width 20, "案件編號"), a 5-character label of width 5, a joined-in
// name (flags []), an amount with a display format, a BCD(1,0) flag, a BCD(2,0) number, a
// hidden field and a nested table.
struct Cases {
    data::ClientDataSet ds;
    data::ClientDataSet nestedDetail;
    data::Field *id, *no, *five, *joined, *amount, *flag, *number, *hidden, *nested;
    data::DataSource* source;

    Cases(int rows = 4)
    {
        id = ds.CreateField("ID", FieldType::Integer);
        id->setProviderFlags(data::kKeyProviderFlags);
        id->setDisplayLabel("序號");
        id->setDisplayWidth(4);
        no = ds.CreateField("CASENO", FieldType::String);
        no->setSize(20);
        no->setDisplayWidth(20);
        no->setDisplayLabel("案件編號");
        five = ds.CreateField("ADDR", FieldType::String);
        five->setSize(5);
        five->setDisplayWidth(5);
        five->setDisplayLabel("建築物地址");
        joined = ds.CreateField("COMPNAME", FieldType::String);
        joined->setProviderFlags(data::ProviderFlags());
        joined->setDisplayLabel("公司");
        amount = ds.CreateField("AMOUNT", FieldType::Integer);
        amount->setDisplayFormat("#,##0");
        amount->setDisplayLabel("金額");
        flag = ds.CreateField("ISOK", FieldType::Bcd);
        flag->setPrecision(1);
        flag->setSize(0);
        flag->setDisplayLabel("合格");
        number = ds.CreateField("FLOORS", FieldType::Bcd);
        number->setPrecision(2);
        number->setSize(0);
        number->setDisplayLabel("樓層");
        hidden = ds.CreateField("SECRET", FieldType::String);
        hidden->setVisible(false);
        nested = ds.CreateField("qFloor", FieldType::DataSet);
        nestedDetail.CreateField("F", FieldType::String);
        nestedDetail.setDataSetField(nested);
        ds.CreateDataSet();
        for (int i = 0; i < rows; ++i) {
            ds.Append();
            id->setAsInteger(i + 1);
            no->setAsString(QString("C%1").arg(i + 1, 3, 10, QChar('0')));
            amount->setAsInteger((i + 1) * 1000);
            flag->setValue(i % 2);
            ds.Post();
        }
        ds.MergeChangeLog();
        ds.First();
        source = ds.NewDataSource();
    }
};

QStringList fieldNames(const TevBaseGridView& view)
{
    QStringList names;
    for (const TevGridColumn* c : view.Columns())
        names << c->FieldName;
    return names;
}

}  // namespace

TEST(Grids, ColumnsFollowTheFieldRules)
{
    Cases cases;
    TevGrid grid;
    TevRecordGridEdit* edit = grid.NewRecordEdit(cases.source);
    EXPECT_EQ(fieldNames(*edit),
              QStringList({"ID", "CASENO", "ADDR", "COMPNAME", "AMOUNT", "ISOK", "FLOORS"}))
        << "hidden and nested fields get no column";
    // Widths: max(W, 2L) × 8 + 6, and 2 more because the dataset is open.
    EXPECT_EQ(edit->GetColumn(cases.no)->Width, 168);
    EXPECT_EQ(edit->GetColumn(cases.five)->Width, 88);
    EXPECT_EQ(gridrules::ColumnWidth("案件編號", 20, false), 166);
    EXPECT_EQ(gridrules::ColumnWidth("建築物地址", 5, false), 86);
    EXPECT_EQ(edit->columnWidth(1), 168);

    const GridDataModel* model = edit->Model();
    const int joined = 3, key = 0;
    EXPECT_FALSE(model->flags(model->index(0, joined)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->data(model->index(0, joined), Qt::BackgroundRole).value<QBrush>().color(),
              ui::ReadOnlyColumnColor());
    EXPECT_TRUE(model->flags(model->index(0, key)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->data(model->index(0, key), Qt::BackgroundRole).isValid());

    // BCD(1,0) is a tick box; BCD(2,0) shows its number.
    EXPECT_TRUE(edit->GetColumn(cases.flag)->CheckBox);
    EXPECT_FALSE(edit->GetColumn(cases.number)->CheckBox);
    EXPECT_EQ(model->data(model->index(1, 5), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->data(model->index(0, 5), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model->data(model->index(1, 5)).toString().isEmpty());
    ASSERT_TRUE(
        const_cast<GridDataModel*>(model)->setData(model->index(0, 5), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(cases.flag->AsString(), "1");
    ASSERT_TRUE(
        const_cast<GridDataModel*>(model)->setData(model->index(0, 5), QVariant(), Qt::CheckStateRole));
    EXPECT_TRUE(cases.flag->IsNull());
    cases.ds.Cancel();

    // A record view edits nothing and styles nothing.
    TevGrid grid2;
    TevRecordGridView* view = grid2.NewRecordView(cases.source, true);
    for (int c = 0; c < view->Model()->columnCount(); ++c) {
        EXPECT_FALSE(view->Model()->flags(view->Model()->index(0, c)) &
                     (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
        EXPECT_FALSE(view->Model()->data(view->Model()->index(0, c), Qt::BackgroundRole).isValid());
    }
    TevRecordGridView* own = grid2.NewRecordView(cases.source, false);
    EXPECT_TRUE(own->Columns().empty());
    own->NewFieldColumn("CASENO");
    EXPECT_EQ(own->Model()->headerData(0, Qt::Horizontal).toString(), "案件編號");
}

TEST(Grids, FootersSumInTheFieldFormatAndCountWithZero)
{
    Cases cases;
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    EXPECT_FALSE(view->FooterShown());
    view->SetColumnFooter(cases.amount, skSum, QString());
    view->SetColumnFooter(cases.no, skCount, QString());
    view->SetColumnFooter(cases.hidden, skCount, QString());  // no column: nothing
    EXPECT_TRUE(view->FooterShown());
    EXPECT_EQ(view->FooterText(view->GetColumn(cases.amount)), "10,000");
    EXPECT_EQ(view->FooterText(view->GetColumn(cases.no)), "4");
    EXPECT_EQ(view->GetColumn(cases.no)->FooterFormat, "0");
    cases.ds.Append();
    cases.id->setAsInteger(9);
    cases.amount->setAsInteger(5);
    cases.ds.Post();
    EXPECT_EQ(view->FooterText(view->GetColumn(cases.amount)), "10,005");
    EXPECT_EQ(view->FooterText(view->GetColumn(cases.no)), "5")
        << "a record without a case number is counted";
    view->SetFirstColumnCount();
    EXPECT_EQ(view->FooterText(view->Columns().front()), "5");

    // The footers follow every change of the rows, however it comes.
    const TevGridColumn* amount = view->GetColumn(cases.amount);
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* sum;
    };
    const Step steps[] = {
        {"a value edited",
         [&] {
             cases.ds.First();
             cases.ds.Edit();
             cases.amount->setAsInteger(1);
         },
         "9,006"},
        {"the edit cancelled", [&] { cases.ds.Cancel(); }, "10,005"},
        {"a record deleted",
         [&] {
             cases.ds.Last();
             cases.ds.Delete();
         },
         "10,000"},
        {"several changes under disabled controls",
         [&] {
             cases.ds.DisableControls();
             cases.ds.First();
             cases.ds.Delete();
             cases.ds.EnableControls();
         },
         "9,000"},
        {"the rows emptied", [&] { cases.ds.EmptyDataSet(); }, ""},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(view->FooterText(amount), step.sum) << step.what;
    }
}

// A record count counts records: a row whose field under the count is empty counts as well (the
// list windows counted 6 of 7 cases, 3 of 4 reports, leaving out those without a 自定編號).
TEST(Grids, ARecordCountCountsTheRowsWithoutAValueThere)
{
    struct Case {
        const char* what;
        int rows;
        std::vector<int> withoutNumber;  // the rows whose case number is emptied
        bool firstColumn;                // counted under the first column, else under the field's
        const char* count;
    };
    const Case table[] = {
        {"seven cases, one without a number, under the number's column", 7, {2}, false, "7"},
        {"four reports, the first without a number, under the first column", 4, {0}, true, "4"},
        {"no row with a number", 2, {0, 1}, true, "2"},
    };
    for (const Case& c : table) {
        Cases cases(c.rows);
        for (int row : c.withoutNumber) {
            cases.ds.setRecNo(row + 1);
            cases.ds.Edit();
            cases.no->Clear();
            cases.ds.Post();
        }
        TevGrid grid;
        TevRecordGridView* view = grid.NewRecordView(cases.source, true);
        if (c.firstColumn) {
            view->SetColumnVisible(0, false);  // the key's column: the case number's comes first
            view->SetFirstColumnCount();
        } else {
            view->SetColumnFooter(cases.no, skCount, QString());
        }
        EXPECT_EQ(view->FooterText(view->GetColumn(cases.no)).toStdString(), c.count) << c.what;
    }
}

TEST(Grids, ExactDecimalsAreSummedInTheFooterAndEditedAsTheirText)
{
    // Heights and areas are exact decimals: their sums show in the footer's picture, and a cell
    // starts its editing from the value's text.
    data::ClientDataSet ds;
    data::Field* level = ds.CreateField("BLEVEL", FieldType::String);
    level->setSize(10);
    data::Field* height = ds.CreateField("HEIGHT", FieldType::Bcd);
    height->setPrecision(6);
    height->setSize(2);
    data::Field* area = ds.CreateField("AREA_APPLY", FieldType::Bcd);
    area->setPrecision(12);
    area->setSize(3);
    ds.CreateDataSet();
    const struct {
        const char* level;
        double height;
        double area;
    } floors[] = {{"B1F", 3.6, 2162.5}, {"01F", 4.25, 100.12}, {"RF", 0, 0}};
    for (const auto& f : floors) {
        ds.Append();
        level->setAsString(f.level);
        if (f.height != 0) {
            height->setAsFloat(f.height);
            area->setAsFloat(f.area);
        }
        ds.Post();
    }
    std::unique_ptr<data::DataSource> source(ds.NewDataSource());
    TevGrid grid;
    TevRecordGridInsert* view = grid.NewRecordInsert(source.get());
    view->SetColumnFooter(level, skCount, "0");
    view->SetColumnFooter(height, skSum, "0.00");
    view->SetColumnFooter(area, skSum, "0.00");
    EXPECT_EQ(view->FooterText(view->GetColumn(level)), "3");
    EXPECT_EQ(view->FooterText(view->GetColumn(height)), "7.85");
    EXPECT_EQ(view->FooterText(view->GetColumn(area)), "2262.62");
    view->SetColumnFooter(height, skMax, "0.00");
    EXPECT_EQ(view->FooterText(view->GetColumn(height)), "4.25");
    const GridDataModel* model = view->Model();
    EXPECT_EQ(model->index(2, 1).data(Qt::EditRole).toString(), "4.25");  // row 0: the new-item row
    EXPECT_EQ(model->index(3, 1).data(Qt::EditRole).toString(), "");
    EXPECT_EQ(gridrules::NumberOf(QVariant::fromValue(data::Bcd(-1250, 3))), -1.25);
    EXPECT_FALSE(gridrules::NumberOf(QVariant()).has_value());
    EXPECT_FALSE(gridrules::NumberOf(QStringLiteral("地下")).has_value());
}

TEST(Grids, MemoWidthSharesTheFreeWidth)
{
    EXPECT_EQ(gridrules::MemoColumnWidth(800, true, 12, 300, 1), 469);
    EXPECT_EQ(gridrules::MemoColumnWidth(800, false, 12, 300, 2), 241);
    EXPECT_EQ(gridrules::MemoColumnWidth(300, true, 12, 300, 1), -1);
}

TEST(Grids, MultiSelectionKeepsSelectionOrderAndSurvivesARefresh)
{
    Cases cases(6);
    TevGrid grid;
    grid.resize(800, 400);
    TevMultiSelectGridView* view = grid.NewMultiSelectView(cases.source);
    view->SelectRow(4, false);
    view->SelectRow(1, true);
    view->SelectRow(3, true);
    view->selectionModel()->setCurrentIndex(view->Model()->index(3, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(view->SelectedRows(), QList<int>({4, 1, 3}));

    // A re-sort of the dataset reloads the rows; the same records stay selected.
    cases.ds.setIndexFieldNames("ID:D");
    EXPECT_EQ(view->SelectedRows(), QList<int>({1, 4, 2}));
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 3);
    cases.ds.setIndexFieldNames(QString());

    std::unique_ptr<TBookmarkList> list = view->GetBookmarkList();
    ASSERT_EQ(list->Count(), 3);
    QList<int> visited;
    while (list->NextBookmark()) {
        visited << cases.id->AsInteger();
        if (visited.size() == 1)
            cases.ds.Delete();  // bookmarks stay valid while other rows go
    }
    EXPECT_EQ(visited, QList<int>({5, 2, 4}));
    EXPECT_FALSE(list->NextBookmark());
    EXPECT_THROW(list->GotoBookmark(3), data::DataSetError);
}

TEST(Grids, SaveActionFollowsTheRows)
{
    Cases cases(0);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    TevAction* save = view->NewSaveXlsAction();
    TevPrintAction* print = view->NewPrintAction(9, psLandScape | psFit);
    EXPECT_EQ(save->text(), "存檔(xls)");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    cases.ds.Append();
    cases.id->setAsInteger(1);
    cases.ds.Post();
    save->Update();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(print->isEnabled());
}

TEST(Grids, NewItemRowPostsARecord)
{
    Cases cases(2);
    TevGrid grid;
    TevRecordGridInsert* view = grid.NewRecordInsert(cases.source);
    GridDataModel* model = view->Model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(model->isNewItemRow(0));
    // Typing the new record and leaving its row reset no rows: the record comes in as one row.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(model->setData(model->index(0, 0), QString("7")));
    ASSERT_TRUE(model->setData(model->index(0, 1), QString("C777")));
    EXPECT_EQ(cases.ds.State(), data::DataSetState::Insert);
    EXPECT_EQ(model->rowCount(), 3) << "the new record shows in the new-item row only";
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "C777");
    view->setCurrentIndex(model->index(0, 1));
    view->setCurrentIndex(model->index(1, 1));
    EXPECT_EQ(cases.ds.State(), data::DataSetState::Browse);
    EXPECT_EQ(cases.ds.RecordCount(), 3);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.front().at(1).toInt(), 3) << "below the others";
    EXPECT_EQ(cases.id->AsInteger(), 1) << "the dataset stands on the current row's record";
    EXPECT_TRUE(cases.ds.Locate("CASENO", QString("C777")));

    // A row changed and left for the new-item row: the new item's cells all go to one record.
    ASSERT_TRUE(model->setData(model->index(1, 1), QString("C778")));
    view->setCurrentIndex(model->index(0, 1));
    ASSERT_TRUE(model->setData(model->index(0, 0), QString("8")));
    ASSERT_TRUE(model->setData(model->index(0, 1), QString("C888")));
    view->setCurrentIndex(model->index(1, 1));
    EXPECT_EQ(cases.ds.RecordCount(), 4);
    ASSERT_TRUE(cases.ds.Locate("CASENO", QString("C888")));
    EXPECT_EQ(cases.id->AsInteger(), 8);
    EXPECT_TRUE(cases.ds.Locate("CASENO", QString("C778")));

    // Ctrl+Delete asks before deleting.
    ModalScript script;
    ModalAnswers::setNextAnswer(mrCancel);
    view->setCurrentIndex(model->index(1, 0));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(view, &del);
    EXPECT_EQ(cases.ds.RecordCount(), 4);
    ModalAnswers::setNextAnswer(mrOk);
    QApplication::sendEvent(view, &del);
    EXPECT_EQ(cases.ds.RecordCount(), 3);
    EXPECT_EQ(ModalAnswers::asked().size(), 2);
}

// A new record begun other than by a value typed into the new-item row is announced, for the view
// to put its current cell on the record's first cell a person types into; begun by the Insert key
// or left untouched and dropped, it changes the rows by its one row.
TEST(Grids, ANewRecordBegunAmongTheRowsIsAnnounced)
{
    Cases cases(2);
    TevGrid grid;
    TevRecordGridAppend* view = grid.NewRecordAppend(cases.source);
    GridDataModel* model = view->Model();
    QSignalSpy begun(model, &GridDataModel::newRecordBegun);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    EXPECT_EQ(model->firstEditableColumn(0), 0);
    view->ColumnReadOnly(cases.id);
    EXPECT_EQ(model->firstEditableColumn(0), 1) << "the key made read-only";
    view->SetColumnVisible(1, false);
    EXPECT_EQ(model->firstEditableColumn(0), 2) << "the case number hidden";
    view->SetColumnVisible(1, true);

    // The Insert key's record, appended: one row more, then posted in place.
    model->beginNewRecord();
    EXPECT_EQ(cases.ds.State(), data::DataSetState::Insert);
    EXPECT_EQ(begun.count(), 1);
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.front().at(1).toInt(), 2);
    ASSERT_TRUE(model->setData(model->index(2, 1), QString("C777")));
    view->setCurrentIndex(model->index(2, 1));
    view->setCurrentIndex(model->index(0, 1));
    EXPECT_EQ(cases.ds.State(), data::DataSetState::Browse);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), "C777");
    // Begun and left untouched: the row goes again.
    model->beginNewRecord();
    EXPECT_EQ(begun.count(), 2);
    view->setCurrentIndex(model->index(3, 1));
    view->setCurrentIndex(model->index(0, 1));
    EXPECT_EQ(cases.ds.RecordCount(), 3);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(resets.count(), 0);

    // Appended by the program: announced too.
    cases.ds.Append();
    EXPECT_EQ(begun.count(), 3);
    cases.ds.Cancel();

    // In the new-item row: a value typed there starts its record unannounced; the Insert key's
    // record is announced, the one typed so far posted first.
    Cases more(2);
    TevRecordGridInsert* insert = grid.NewRecordInsert(more.source);
    GridDataModel* rows = insert->Model();
    QSignalSpy announced(rows, &GridDataModel::newRecordBegun);
    QSignalSpy rowResets(rows, &QAbstractItemModel::modelReset);
    ASSERT_TRUE(rows->setData(rows->index(0, 1), QString("C888")));
    EXPECT_EQ(more.ds.State(), data::DataSetState::Insert);
    EXPECT_EQ(announced.count(), 0);
    rows->beginNewRecord();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(more.ds.State(), data::DataSetState::Insert);
    EXPECT_TRUE(rows->insertingNewItem());
    EXPECT_EQ(more.ds.RecordCount(), 3) << "C888 posted";
    rows->beginNewRecord();
    EXPECT_EQ(announced.count(), 1) << "the new item untouched stays";
    EXPECT_EQ(more.ds.RecordCount(), 3);
    // Posted as leaving the new-item row does.
    ASSERT_TRUE(rows->setData(rows->index(0, 1), QString("C999")));
    rows->postNewItem();
    EXPECT_EQ(more.ds.RecordCount(), 4);
    EXPECT_EQ(rows->rowCount(), 5);
    EXPECT_EQ(rowResets.count(), 0) << "each record posted came in as one row";
}

// How often a grid's model goes over its rows (the rows put in order, or the records they show kept
// for a step of the grid's own), as a person moves and types with the keyboard in a grid of many
// rows: a move from row to row in browse mode goes over none; a reload of the rows outside a step,
// once; a step keeps the rows it knows once however many changes it makes, reads them again in
// place after each, and drops them as it ends.
TEST(Grids, TheRowsAreGoneOverOnlyForTheGridsOwnStepsAndOnceForAReload)
{
    ModalScript script;  // any message box is a failure
    Cases cases(60);
    TevGrid grid;
    grid.resize(900, 400);
    TevRecordGridInsert* view = grid.NewRecordInsert(cases.source);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    GridDataModel* model = view->Model();
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        QCoreApplication::processEvents();
    };
    const auto type = [](const char* text) {  // each key to the widget the one before left the focus in
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    };
    int passes = 0;
    const auto passesSince = [&passes, model] {
        const int since = model->RowPasses() - passes;
        passes = model->RowPasses();
        return since;
    };
    EXPECT_EQ(passesSince(), 1) << "the first paint: the rows put in order once";

    // Browse mode: the keys a person moves with, none of them goes over the rows.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(1, 1)).center());
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_PageDown);
    key(Qt::Key_Up);
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    ASSERT_EQ(cases.ds.State(), data::DataSetState::Browse);
    ASSERT_EQ(view->currentIndex(), model->index(1, 1));
    EXPECT_EQ(cases.ds.CurrentIndex(), 0);
    EXPECT_EQ(passesSince(), 0) << "moves in browse mode";

    // A record typed into the new-item row and finished with Tab off its last cell: the step
    // keeps the rows once before the post and reads them again in place after it.
    key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(view->currentIndex(), model->index(0, 0));
    type("61");
    key(Qt::Key_Tab);
    type("C061");
    const int last = model->columnCount() - 1;
    for (int cells = last; cells > 0 && view->currentIndex().column() < last; --cells)
        key(Qt::Key_Tab);
    ASSERT_EQ(view->currentIndex(), model->index(0, last));
    passesSince();
    key(Qt::Key_Tab);
    ASSERT_EQ(cases.ds.State(), data::DataSetState::Browse);
    ASSERT_EQ(cases.ds.RecordCount(), 61);
    ASSERT_EQ(view->currentIndex(), model->index(0, 0)) << "the new-item row again";
    EXPECT_EQ(passesSince(), 3)
        << "kept once, read again in place (put in order, the records kept) after the post";
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(passesSince(), 0) << "moves in browse mode after a step";

    // Rows appended by the program (an upload) under one hold of the controls: read once.
    cases.ds.DisableControls();
    for (int id : {62, 63}) {
        cases.ds.Append();
        cases.id->setAsInteger(id);
        cases.ds.Post();
    }
    cases.ds.EnableControls();
    QCoreApplication::processEvents();
    ASSERT_EQ(model->rowCount(), 64);
    EXPECT_EQ(passesSince(), 1) << "a reload outside a step of the grid's own";

    // The Insert key on a record half typed into the new-item row: one step posts it and begins
    // the next, keeping the rows once.
    key(Qt::Key_Home, Qt::ControlModifier);
    type("64");
    key(Qt::Key_Escape);  // the cell's editor closed, its value taken back
    key(Qt::Key_Right);
    type("C064");
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    ASSERT_EQ(cases.ds.State(), data::DataSetState::Insert);
    passesSince();
    key(Qt::Key_Insert);
    ASSERT_EQ(cases.ds.State(), data::DataSetState::Insert);
    ASSERT_EQ(cases.ds.RecordCount(), 64) << "C064 posted, the next record begun";
    // Kept once; read again in place after the post, as the new record begins, and once more as the
    // new-item row takes it.
    EXPECT_EQ(passesSince(), 1 + 3 * 2);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

TEST(Grids, RowIndicatorMarksTheCurrentRowAndItsEditing)
{
    Cases cases(3);
    TevGrid grid;
    TevRecordGridInsert* view = grid.NewRecordInsert(cases.source);
    GridDataModel* model = view->Model();
    auto marks = [&] {
        QStringList texts;
        for (int r = 0; r < model->rowCount(); ++r)
            texts << model->headerData(r, Qt::Vertical).toString();
        return texts;
    };
    cases.ds.First();
    EXPECT_EQ(marks(), QStringList({"*", "▶", "", ""}));
    cases.ds.Next();
    EXPECT_EQ(marks(), QStringList({"*", "", "▶", ""}));
    cases.ds.Edit();
    EXPECT_EQ(marks(), QStringList({"*", "", "✎", ""}));
    cases.ds.Cancel();
    EXPECT_EQ(marks(), QStringList({"*", "", "▶", ""}));
    ASSERT_TRUE(model->setData(model->index(0, 1), QString("C9")));
    EXPECT_EQ(marks(), QStringList({"✎", "", "", ""})) << "typing in the new-item row";
    // After a header sort the mark stays on the same record.
    cases.ds.Cancel();
    cases.ds.Last();
    const QString lastNo = cases.no->AsString();
    view->SortByColumn(1, Qt::DescendingOrder);
    const int marked = static_cast<int>(marks().indexOf("▶"));
    ASSERT_GT(marked, 0);
    EXPECT_EQ(model->data(model->index(marked, 1)).toString(), lastNo);
}

// Rows appended by the program (as an upload appends its files) while the person had chosen
// another row: once the rows are read again, the row the view highlights and holds as current is
// the dataset's current record, where the row indicator marks it, whether the rows were appended
// one by one or under one hold of the controls.
TEST(Grids, AfterRowsAreReadAgainTheHighlightedRowIsTheCurrentRecord)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "under DisableControls" : "one by one");
        Cases cases(3);
        TevGrid grid;
        grid.resize(800, 400);
        TevRecordGridView* view = grid.NewRecordView(cases.source, true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        GridDataModel* model = view->Model();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(model->index(1, 1)).center());
        ASSERT_EQ(cases.ds.CurrentIndex(), 1);
        ASSERT_EQ(view->currentIndex().row(), 1);

        if (held)
            cases.ds.DisableControls();
        for (int id : {4, 5}) {
            cases.ds.Append();
            cases.id->setAsInteger(id);
            cases.ds.Post();
        }
        if (held)
            cases.ds.EnableControls();
        QCoreApplication::processEvents();

        ASSERT_EQ(cases.id->AsInteger(), 5);
        const int current = cases.ds.CurrentIndex();
        EXPECT_EQ(model->IndicatorMark(model->rowOfRecord(current)), QStringLiteral("▶"));
        EXPECT_EQ(view->currentIndex().row(), model->rowOfRecord(current));
        QList<int> highlighted;
        for (const QModelIndex& row : view->selectionModel()->selectedRows())
            highlighted << row.row();
        EXPECT_EQ(highlighted, QList<int>{model->rowOfRecord(current)});
    }
}

// Tabbed into before it has a current cell, an editing grid makes the dataset's current record's
// row current (on its first cell that shows), where the row indicator marks it and the window's
// buttons act, not the first row (the new-item row of an insert grid); with no record the
// new-item row is the one. A click's focus leaves the choice to the click.
TEST(Grids, TabbedIntoAGridIsOnTheCurrentRecordsRow)
{
    const struct {
        const char* name;
        bool newItemRow;
        int records;
        Qt::FocusReason reason;
        int row;  // current once the grid has the focus (-1: none)
    } cases[] = {
        {"insert grid, the dataset on its third record", true, 4, Qt::TabFocusReason, 3},
        {"append grid, the dataset on its third record", false, 4, Qt::TabFocusReason, 2},
        {"insert grid without records", true, 0, Qt::TabFocusReason, 0},
        {"insert grid, focus by a click", true, 4, Qt::MouseFocusReason, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cases cases(c.records);
        if (c.records > 2)
            cases.ds.setRecNo(3);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* grid = new TevGrid(&window);
        TevBaseGridView* view = c.newItemRow
                                    ? static_cast<TevBaseGridView*>(grid->NewRecordInsert(cases.source))
                                    : grid->NewRecordAppend(cases.source);
        grid->setGeometry(0, 30, 800, 300);
        window.resize(800, 340);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        ASSERT_FALSE(view->currentIndex().isValid());
        if (c.reason == Qt::TabFocusReason)
            QTest::keyClick(before, Qt::Key_Tab);
        else
            view->setFocus(c.reason);
        ASSERT_EQ(QApplication::focusWidget(), view);
        EXPECT_EQ(view->currentIndex().row(), c.row);
        const GridDataModel* model = view->Model();
        if (c.row >= 0) {
            EXPECT_EQ(view->currentIndex().column(), 0);
            QList<int> marked;
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->IndicatorMark(r) == QStringLiteral("▶"))
                    marked << r;
            EXPECT_EQ(marked, QList<int>{c.row}) << "the row indicator marks it";
        }
        if (c.records > 0) {
            EXPECT_EQ(cases.ds.CurrentIndex(), 2) << "the dataset stays on its record";
        }
    }
}

// Tab and Shift+Tab in a grid of whole rows (a record or select view: no cell is edited there) go
// to the next and the previous control of its window, as from any other control; in a grid whose
// cells are edited they move between its cells and the focus stays in the grid. The focus given to
// the grid (a dialog's first control) goes to the view it shows.
TEST(Grids, TabLeavesAGridOfWholeRowsAndMovesBetweenTheCellsOfAnEditingGrid)
{
    using NewView = TevBaseGridView* (*)(TevGrid&, data::DataSource*);
    const struct {
        const char* name;
        NewView make;
        bool leaves;  // Tab goes to the next control of the window
    } kinds[] = {
        {"record view",
         [](TevGrid& g, data::DataSource* s) -> TevBaseGridView* { return g.NewRecordView(s, true); }, true},
        {"select view",
         [](TevGrid& g, data::DataSource* s) -> TevBaseGridView* { return g.NewSelectView(s); }, true},
        {"multi-select view",
         [](TevGrid& g, data::DataSource* s) -> TevBaseGridView* { return g.NewMultiSelectView(s); }, true},
        {"edit view", [](TevGrid& g, data::DataSource* s) -> TevBaseGridView* { return g.NewRecordEdit(s); },
         false},
        {"insert view",
         [](TevGrid& g, data::DataSource* s) -> TevBaseGridView* { return g.NewRecordInsert(s); }, false},
        {"append view",
         [](TevGrid& g, data::DataSource* s) -> TevBaseGridView* { return g.NewRecordAppend(s); }, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Cases cases(3);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* grid = new TevGrid(&window);
        TevBaseGridView* view = kind.make(*grid, cases.source);
        auto* after = new QLineEdit(&window);
        grid->setGeometry(0, 30, 800, 200);
        after->move(0, 240);
        window.resize(800, 280);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
        };
        grid->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), view) << "the focus given to the grid goes to its view";
        before->setFocus();
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), view) << "Tab comes into the grid";
        const QModelIndex entered = view->currentIndex();
        press(Qt::Key_Tab);
        if (kind.leaves) {
            EXPECT_EQ(QApplication::focusWidget(), after);
            press(Qt::Key_Backtab);
            ASSERT_EQ(QApplication::focusWidget(), view) << "Shift+Tab comes back into the grid";
            EXPECT_EQ(view->currentIndex().row(), entered.row()) << "on the row it was on";
            press(Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), before);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), view);
            EXPECT_EQ(view->currentIndex().row(), entered.row());
            EXPECT_GT(view->currentIndex().column(), entered.column()) << "Tab moved to the next cell";
            press(Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), view);
            EXPECT_EQ(view->currentIndex(), entered) << "Shift+Tab moved back to the cell before";
        }
    }
}

// A grid lower in its window than the window shows, in a scroll area inside another (a case frame
// taller than the screen): Tab into it from the editor above, Shift+Tab from the editor below,
// each key that moves the current cell, and a value typed into the new-item row, scrolls both
// areas until the cell and its editor show. The dataset moved while the focus is elsewhere (a
// grid refreshed or read by the program) scrolls neither.
TEST(Grids, TheCurrentCellShowsInTheScrollAreasThatHoldTheGrid)
{
    Cases cases(30);
    QScrollArea window;
    auto* page = new QWidget;
    auto* before = new QLineEdit(page);
    auto* frame = new QScrollArea(page);
    frame->setFocusPolicy(Qt::NoFocus);  // Tab goes from the editor to the grid
    auto* content = new QWidget;
    auto* grid = new TevGrid(content);
    TevRecordGridInsert* view = grid->NewRecordInsert(cases.source);
    grid->setGeometry(0, 200, 500, 400);
    auto* after = new QLineEdit(content);
    after->move(0, 650);
    content->resize(500, 700);
    frame->setWidget(content);
    frame->setGeometry(0, 100, 520, 300);
    page->resize(540, 600);
    window.setWidget(page);
    window.resize(560, 160);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto scrolled = [&] {
        return QList<int>{window.verticalScrollBar()->value(), frame->verticalScrollBar()->value()};
    };

    before->setFocus();
    cases.ds.Last();
    EXPECT_EQ(view->currentIndex().row(), 30) << "the grid is on the record";
    EXPECT_EQ(scrolled(), (QList<int>{0, 0})) << "a grid nobody works in moves nothing";
    cases.ds.First();

    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    const struct {
        const char* what;
        std::function<void()> keys;
        bool scrolls;             // the cell was out of the areas' view before
        bool fromTheEnd = false;  // the areas were scrolled to their ends with the wheel first
    } steps[] = {
        {"Tab from the editor above into the grid", [&] { press(Qt::Key_Tab); }, true},
        {"Down six times",
         [&] {
             for (int i = 0; i < 6; ++i)
                 press(Qt::Key_Down);
         },
         true},
        {"End, then Tab on to the next row",
         [&] {
             press(Qt::Key_End);
             press(Qt::Key_Tab);
         },
         true},
        {"PgDn", [&] { press(Qt::Key_PageDown); }, true},
        {"Ctrl+End", [&] { press(Qt::Key_End, Qt::ControlModifier); }, true},
        {"Ctrl+Home back to the new-item row", [&] { press(Qt::Key_Home, Qt::ControlModifier); }, true},
        {"Shift+Tab from the editor below back into the grid",
         [&] {
             after->setFocus();
             press(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         true, true},
        {"a value typed there", [&] { QTest::keyClicks(QApplication::focusWidget(), "9"); }, false},
        {"Tab on to the next cell of the new record", [&] { press(Qt::Key_Tab); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.fromTheEnd)
            for (QScrollBar* bar : {window.verticalScrollBar(), frame->verticalScrollBar()})
                bar->setValue(bar->maximum());
        const QList<int> was = scrolled();
        step.keys();
        EXPECT_TRUE(test::CurrentCellShows(*view));
        EXPECT_EQ(scrolled() != was, step.scrolls);
    }
    EXPECT_EQ(cases.ds.State(), data::DataSetState::Insert);
    EXPECT_NE(view->indexWidget(view->currentIndex()), nullptr) << "typed with its editor";
}

// A grid with a footer and more rows than it shows: the vertical scroll bar ends where the footer
// begins, beside the rows alone, with the horizontal scroll bar shown below or not.
TEST(Grids, TheVerticalScrollBarEndsWhereTheFooterBegins)
{
    for (const int width : {800, 200}) {
        SCOPED_TRACE(width == 800 ? "all columns in view" : "a horizontal scroll bar too");
        Cases cases(40);
        TevGrid grid;
        TevRecordGridView* view = grid.NewRecordView(cases.source, true);
        view->SetFirstColumnCount();
        grid.resize(width, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        const QScrollBar* bar = view->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        ASSERT_EQ(view->horizontalScrollBar()->isVisible(), width == 200);
        const QRect barRect(bar->mapTo(view, QPoint(0, 0)), bar->size());
        const QRect footer = view->FooterWidget()->geometry();
        EXPECT_EQ(barRect.bottom() + 1, footer.top());
        EXPECT_EQ(barRect.bottom(), view->viewport()->geometry().bottom()) << "beside the rows";
    }
}

// A grid with a footer laid out at its least height, the five rows of a case frame: the fifth
// row shows whole above the footer.
TEST(Grids, AtItsLeastHeightAGridShowsItsLeastRowsAboveTheFooter)
{
    Cases cases(40);
    TevGrid grid;
    grid.SetMinimumRows(5);
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    view->SetFirstColumnCount();
    ASSERT_TRUE(view->FooterShown());
    grid.resize(800, grid.minimumSizeHint().height());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    const QRect fifth = view->visualRect(view->Model()->index(4, 0));
    EXPECT_LT(view->viewport()->mapTo(view, fifth.bottomLeft()).y(), view->FooterWidget()->geometry().top());
}

TEST(Grids, HeaderSortsAscendingThenDescending)
{
    Cases cases(3);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    const int amount = 4;
    emit view->horizontalHeader()->sectionClicked(amount);
    EXPECT_EQ(view->Model()->data(view->Model()->index(0, amount)).toString(), "1,000");
    emit view->horizontalHeader()->sectionClicked(amount);
    EXPECT_EQ(view->Model()->data(view->Model()->index(0, amount)).toString(), "3,000");
    EXPECT_EQ(cases.ds.IndexFieldNames(), QString()) << "the dataset's own order is untouched";
    view->setCurrentIndex(view->Model()->index(0, 0));
    EXPECT_EQ(cases.id->AsInteger(), 3) << "focusing a row moves the dataset to its record";
}

TEST(Grids, AViewWithoutColumnSortingKeepsTheRowsInTheDatasetsOrder)
{
    Cases cases(3);
    cases.ds.setIndexFieldNames("AMOUNT");
    TevGrid grid;
    TevRecordGridInsert* view = grid.NewRecordInsert(cases.source);
    EXPECT_TRUE(view->ColumnSorting()) << "on by default";
    const int amount = 4, key = 0;
    emit view->horizontalHeader()->sectionClicked(amount);
    ASSERT_EQ(view->Model()->sortColumn(), amount);
    view->SetColumnSorting(false);
    EXPECT_EQ(view->Model()->sortColumn(), -1) << "turning sorting off drops a sort the header made";
    const auto ids = [&] {
        QStringList order;
        for (int r = 1; r < view->Model()->rowCount(); ++r)  // row 0: the new-item row
            order << view->Model()->data(view->Model()->index(r, key)).toString();
        return order;
    };
    const QStringList before = ids();
    EXPECT_EQ(before, QStringList({"1", "2", "3"}));
    for (int section : {amount, key, amount}) {
        emit view->horizontalHeader()->sectionClicked(section);
        EXPECT_EQ(view->Model()->sortColumn(), -1);
        EXPECT_EQ(ids(), before) << "a header click leaves the order alone";
    }
    EXPECT_FALSE(view->horizontalHeader()->isSortIndicatorShown());
    // The dataset's own order still shows as it changes.
    cases.ds.setIndexFieldNames("");
    cases.ds.Last();
    cases.ds.Edit();
    cases.amount->setAsInteger(1);
    cases.ds.Post();
    cases.ds.setIndexFieldNames("AMOUNT");
    EXPECT_EQ(ids(), QStringList({"3", "1", "2"}));
}

TEST(Grids, GroupedRowsStandUnderOneHeadingPerValue)
{
    Cases cases(5);
    // Addresses: C001 Y, C002 empty, C003 X, C004 Y, C005 empty.
    const char* addresses[] = {"Y", "", "X", "Y", ""};
    for (const char* address : addresses) {
        cases.ds.Edit();
        cases.five->setAsString(QString::fromUtf8(address));
        cases.ds.Post();
        cases.ds.Next();
    }
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    view->SortByColumn(1, Qt::DescendingOrder);
    view->GroupByColumn(cases.five);
    const GridDataModel* model = view->Model();
    EXPECT_TRUE(view->isColumnHidden(2)) << "the grouped column";
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << (model->isGroupRow(r) ? model->groupCaption(r) : model->data(model->index(r, 1)).toString());
    // The groups ascending, the records in each in the header's order.
    EXPECT_EQ(rows, QStringList({"建築物地址 : ", "C005", "C002", "建築物地址 : X", "C003", "建築物地址 : Y",
                                 "C004", "C001"}));
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "建築物地址 : ");
    EXPECT_EQ(view->columnSpan(0, 0), 7);
    EXPECT_EQ(model->recordIndex(0), -1);
    EXPECT_EQ(model->flags(model->index(0, 1)) & Qt::ItemIsSelectable, Qt::ItemFlags());
    // Moving to a record finds its row; a group row moves nothing.
    cases.ds.First();
    EXPECT_EQ(model->rowOfRecord(cases.ds.CurrentIndex()), 7);
    view->setCurrentIndex(model->index(3, 1));
    EXPECT_EQ(cases.id->AsInteger(), 1);
    EXPECT_EQ(view->ExportContent().rows.size(), 5u) << "group rows are not exported";
    view->GroupByColumn(nullptr);
    EXPECT_EQ(model->rowCount(), 5);
}

TEST(Grids, PopupMenuHasTheActionsAndSeparators)
{
    Cases cases(1);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    QAction a("甲"), b("乙");
    QMenu* menu = NewGridViewPopupMenu(view, {&a, nullptr, &b}, gvhtCell);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ(menu->parent(), view);
}

TEST(Grids, WorkbookExportReadsBackTheSameValues)
{
    Cases cases(1000);
    TevGrid grid;
    grid.NewRecordView(cases.source, true);
    cases.ds.Last();
    cases.ds.Edit();
    cases.joined->setAsString("消防設備公司");
    cases.ds.Post();
    QTemporaryDir dir;
    const QString file = dir.filePath("cases.xlsx");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    const test::DocumentsFolder documents;
    ModalScript script;
    ModalAnswers::setNextFileName(dir.filePath("cases"));
    ModalAnswers::setNextAnswer(QMessageBox::No);
    grid.SaveXls();
    ASSERT_EQ(ModalAnswers::asked().size(), 2);
    EXPECT_EQ(ModalAnswers::asked()[0].kind, "save");
    EXPECT_EQ(ModalAnswers::asked()[0].filter, "Excel 活頁簿 (*.xlsx)");
    EXPECT_EQ(ModalAnswers::asked()[0].folder, documents.path());
    EXPECT_TRUE(ModalAnswers::asked()[1].text.contains("已存在"));
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old") << "declining the overwrite keeps the user's file";
    check.close();

    ModalAnswers::setNextFileName(file);
    ModalAnswers::setNextAnswer(QMessageBox::Yes);
    grid.SaveXls();
    EXPECT_EQ(ModalAnswers::asked()[2].folder, dir.path()) << "where the user chose last";
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join("\n").toStdString();
    const std::vector<QStringList> rows = casedesk::testing::readWorkbookSheet(file);
    ASSERT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows[0].mid(0, 3), QStringList({"序號", "案件編號", "建築物地址"}));
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_EQ(rows[1][1], "C001");
    EXPECT_EQ(rows[1][4], "1000") << "numbers are written as numbers";
    EXPECT_EQ(rows[2][5], "b1") << "ticks are written as Booleans";
    EXPECT_EQ(rows[1000][0], "1000");
    EXPECT_EQ(rows[1000][1], "C1000");
    EXPECT_EQ(rows[1000][3], "消防設備公司");

    // Cancelling the chooser writes nothing.
    ModalAnswers::setNextFileName(QString());
    grid.SaveXls();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty());
}

TEST(Grids, WorkbookTypesDates)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("d.xlsx");
    WriteXlsx({{"日期", "文字"}, {{QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QString("中文")}}}, file);
    const std::vector<QStringList> rows = casedesk::testing::readWorkbookSheet(file);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "45352") << "2024-03-01 as a serial date";
    EXPECT_EQ(rows[1][1], "中文");
    EXPECT_THROW(WriteXlsx({{"a"}, {}}, dir.filePath("no/such/dir/x.xlsx")), std::runtime_error);
}

namespace {

// While it lives, no file of this process may grow past `bytes`: a write beyond fails as on a
// full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace

TEST(Grids, AWorkbookThatCannotBeWrittenLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("cases.xlsx");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const SheetTable table{{"案件編號"}, {{QString("C001")}, {QString("C002")}}};
    {
        FileSizeLimit full(1024);
        EXPECT_THROW(WriteXlsx(table, file), std::runtime_error);
    }
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old");
    check.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"cases.xlsx"}))
        << "nothing half-written is left beside it";

    WriteXlsx(table, file);
    const std::vector<QStringList> rows = casedesk::testing::readWorkbookSheet(file);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][0], "C002");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"cases.xlsx"}));
}

TEST(Grids, PrintRendersToThePaperAndOrientationAsked)
{
    Cases cases(120);
    TevGrid grid;
    TevRecordGridView* view = grid.NewRecordView(cases.source, true);
    view->SetFirstColumnCount();
    QTemporaryDir dir;
    struct Case {
        int paper;
        TevPrintStyles styles;
        bool landscape;
        QPageSize::PageSizeId size;
    };
    for (const Case& c :
         {Case{9, psLandScape | psFit, true, QPageSize::A4}, Case{8, 0, false, QPageSize::A3}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QString("p%1.pdf").arg(c.paper)));
        ConfigurePrinter(printer, c.paper, c.styles);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.size);
        EXPECT_EQ(printer.pageLayout().orientation() == QPageLayout::Landscape, c.landscape);
        const PrintTable table = PrintTableOf(*view);
        EXPECT_EQ(table.footer.value(0), "120");
        EXPECT_GE(RenderTable(table, printer, c.styles & psFit), 2);
        QFile pdf(printer.outputFileName());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        const QRegularExpressionMatch box =
            QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(bytes));
        ASSERT_TRUE(box.hasMatch());
        EXPECT_EQ(box.captured(1).toDouble() > box.captured(2).toDouble(), c.landscape);
    }
}

TEST(Grids, WidthsDraggedInTheHeaderStayWhenTheColumnsAreAppliedAgain)
{
    Cases cases;
    TevGrid grid;
    TevRecordGridEdit* view = grid.NewRecordEdit(cases.source);
    grid.resize(1000, 300);
    grid.show();
    QApplication::processEvents();
    QHeaderView* header = view->horizontalHeader();
    const int no = 1, key = 0;
    ASSERT_EQ(view->columnWidth(no), 168);
    const int edge = header->sectionViewportPosition(no) + header->sectionSize(no) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
    ASSERT_EQ(view->columnWidth(no), 228) << "the drag resized the column";
    EXPECT_EQ(view->Columns()[no]->Width, 228);

    view->NewFieldColumn("SECRET");  // applies every column again
    EXPECT_EQ(view->columnWidth(no), 228);
    EXPECT_EQ(view->columnWidth(key), view->Columns()[key]->Width) << "other columns keep their own widths";
    EXPECT_EQ(view->Columns()[key]->Width, gridrules::ColumnWidth(*cases.id));
    view->SetColumnVisible(no, false);
    EXPECT_EQ(view->Columns()[no]->Width, 228) << "hiding is not a width";
    view->SetColumnVisible(no, true);
    view->MoveToPreview(cases.joined);
    EXPECT_EQ(view->columnWidth(no), 228);
    header->resizeSection(no, 150);  // as a drag does
    view->ReLoadColumn();
    EXPECT_EQ(view->columnWidth(no), 168) << "reloading makes the columns anew from the fields";
}

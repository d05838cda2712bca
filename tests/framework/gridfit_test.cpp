// The column width rule against the fonts the grids draw with, under the program's own style: a
// value as long as its field's display width stays on one line and a label shows whole in its
// header, in the program's grid font and in a larger one, while the columns keep their widths
// relative to each other; a check combo's column shows its widest text whole. (Its own program:
// the program's style stays installed once set.)
#include "framework/gui/grids/columneditors.h"
#include "framework/gui/grids/gridcells.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/gridrules.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/grids/gridstyles.h"
#include "framework/gui/repository.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/programstyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace casedesk;
using data::FieldType;

namespace {

// A list window's row: a status, a date and time, a number and a code whose label is wider than
// its values, each value as long as its field's display width.
struct ListRows {
    data::ClientDataSet ds;
    data::Field *status, *when, *number, *code;
    std::unique_ptr<data::DataSource> source;

    ListRows()
    {
        const auto text = [&](const char* name, int width, const char* label) {
            data::Field* f = ds.CreateField(name, FieldType::String);
            f->setSize(width);
            f->setDisplayWidth(width);
            f->setDisplayLabel(QString::fromUtf8(label));
            return f;
        };
        status = text("STATUS", 6, "單況");
        when = text("ADATE", 16, "申請日期");
        number = text("CAMNUM", 10, "案件編號");
        code = text("S204", 3, "用途編號");
        source.reset(ds.NewDataSource());
    }

    // The rows come after the grid, as a list window loads its list once it is built (the
    // columns then have no 2 pixels for an open dataset).
    void Load()
    {
        ds.CreateDataSet();
        const char* rows[][4] = {{"未掛號", "2026/12/16 09:00", "1150012345", "G02"},
                                 {"已收件", "2026/01/05 17:30", "9999999999", "A11"}};
        for (const auto& r : rows) {
            ds.Append();
            status->setAsString(QString::fromUtf8(r[0]));
            when->setAsString(QString::fromUtf8(r[1]));
            number->setAsString(QString::fromUtf8(r[2]));
            code->setAsString(QString::fromUtf8(r[3]));
            ds.Post();
        }
        ds.First();
    }
};

GridTableViewStyleSheet sheetOf(int pixels)
{
    GridTableViewStyleSheet sheet;
    sheet.Content.Font = ui::kaiPixelFont(pixels);
    sheet.Header.Font = ui::kaiPixelFont(pixels);
    sheet.Header.Color = QColor(49, 106, 197);
    return sheet;
}

}  // namespace

TEST(GridFit, TheCharacterCellIsHalfAChineseCharacterAndAtLeastADigit)
{
    EXPECT_EQ(CharacterCellWidth(ui::kaiPixelFont(16)), 8) << "the program's grid font: the rule's own cell";
    EXPECT_EQ(CharacterCellWidth(ui::kaiPixelFont(19)), 10);
    EXPECT_EQ(CharacterCellWidth(ui::kaiPixelFont(13)), 7);
    EXPECT_EQ(gridrules::ColumnWidth(QStringLiteral("案件編號"), 20, false, 8), 166);
    EXPECT_EQ(gridrules::ColumnWidth(QStringLiteral("案件編號"), 20, true, 10), 208);
}

TEST(GridFit, AValueOfItsDisplayWidthStaysOnOneLineInTheGridFont)
{
    ui::installProgramStyle();
    for (int pixels : {16, 19}) {
        SCOPED_TRACE(pixels);
        ListRows rows;
        const GridTableViewStyleSheet sheet = sheetOf(pixels);
        const GridTableViewStyleSheet* before = GridStyleSheet;
        GridStyleSheet = &sheet;
        TevGrid grid;
        TevRecordGridView* view = grid.NewRecordView(rows.source.get(), true);
        GridStyleSheet = before;
        rows.Load();
        grid.resize(900, 300);
        grid.show();
        QApplication::processEvents();
        view->grab();

        const int cell = CharacterCellWidth(ui::kaiPixelFont(pixels));
        const int oneLine = view->verticalHeader()->defaultSectionSize();
        for (int r = 0; r < view->Model()->rowCount(); ++r)
            EXPECT_EQ(view->rowHeight(r), oneLine) << "row " << r << " wraps a value";
        const QFontMetrics header(view->horizontalHeader()->font());
        for (int c = 0; c < view->Model()->columnCount(); ++c) {
            const data::Field* field = view->Columns()[static_cast<size_t>(c)]->Field();
            EXPECT_EQ(view->columnWidth(c),
                      gridrules::ColumnWidth(field->DisplayLabel(), field->DisplayWidth(), false, cell))
                << c;
            EXPECT_LE(header.horizontalAdvance(field->DisplayLabel()), view->columnWidth(c) - 5)
                << "the header shows " << field->DisplayLabel().toStdString() << " whole";
        }
        // The widths keep the rule's proportions: (cells × cell + 6) in every font.
        EXPECT_EQ(view->columnWidth(1) - 6, 16 * cell);
        EXPECT_EQ(view->columnWidth(0) - 6, 6 * cell);
        EXPECT_EQ(view->columnWidth(3) - 6, 8 * cell) << "the label's two cells per character";
    }
}

namespace {

// Parties and the ways each is told of his case, as a case frame lists them: a one-digit number
// whose label is wider than its display width, shown by a check combo of "郵件" and "簡訊".
struct Notified {
    data::ClientDataSet ds;
    data::Field *name, *notify, *tel;
    std::unique_ptr<data::DataSource> source;

    Notified()
    {
        name = ds.CreateField("CNAME", FieldType::String);
        name->setSize(20);
        notify = ds.CreateField("CBMNOTIFY", FieldType::Bcd);
        notify->setPrecision(1);
        notify->setSize(0);
        notify->setDisplayLabel(QStringLiteral("案件通知"));
        tel = ds.CreateField("TEL", FieldType::String);
        tel->setSize(12);
        ds.CreateDataSet();
        for (const int ways : {3, 1, 0}) {
            ds.Append();
            name->setAsString(QStringLiteral("王一"));
            if (ways > 0)
                notify->setAsInteger(ways);
            ds.Post();
        }
        ds.First();
        source.reset(ds.NewDataSource());
    }
};

int columnOf(const TevBaseGridView& view, const data::Field* field)
{
    for (size_t c = 0; c < view.Columns().size(); ++c)
        if (view.Columns()[c]->Field() == field)
            return static_cast<int>(c);
    return -1;
}

}  // namespace

// Both ways ticked, "郵件,簡訊" stays on one line in its cell, in a grid that shows the parties
// and in one that edits them, whose cell editor is wide enough for it beside its button; the
// columns beside keep the rule's widths.
TEST(GridFit, ACheckCombosWidestTextStaysOnOneLineAndWholeInItsEditor)
{
    ui::installProgramStyle();
    const GridTableViewStyleSheet sheet = sheetOf(16);
    for (const bool edits : {false, true}) {
        SCOPED_TRACE(edits ? "a grid that edits" : "a grid that shows");
        Notified parties;
        TevGrid grid;
        const GridTableViewStyleSheet* before = GridStyleSheet;
        GridStyleSheet = &sheet;
        TevBaseGridView* view =
            edits ? static_cast<TevBaseGridView*>(grid.NewRecordInsert(parties.source.get()))
                  : grid.NewRecordView(parties.source.get(), true);
        GridStyleSheet = before;
        SetColumnCheckComboEditor(
            view, parties.notify,
            NewIntegerCheckComboBoxItem(view, {QStringLiteral("郵件"), QStringLiteral("簡訊")}));
        grid.resize(900, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        view->grab();

        const int oneLine = view->verticalHeader()->defaultSectionSize();
        for (int r = 0; r < view->Model()->rowCount(); ++r)
            EXPECT_EQ(view->rowHeight(r), oneLine) << "row " << r << " wraps its ways";
        const int cell = view->CharacterCell();
        for (const data::Field* f : {parties.name, parties.tel})
            EXPECT_EQ(view->columnWidth(columnOf(*view, f)), gridrules::ColumnWidth(*f, cell));
        if (!edits)
            continue;
        int both = -1;
        for (int r = 0; r < view->Model()->rowCount() && both < 0; ++r)
            if (view->Model()->index(r, columnOf(*view, parties.notify)).data(Qt::EditRole).toInt() == 3)
                both = r;
        ASSERT_GE(both, 0);
        const QModelIndex ways = view->Model()->index(both, columnOf(*view, parties.notify));
        view->setCurrentIndex(ways);
        view->edit(ways);
        const QWidget* editor = view->indexWidget(ways);
        ASSERT_TRUE(editor);
        EXPECT_GE(editor->width(), editor->minimumSizeHint().width())
            << "the editor shows its widest text whole";
    }
}

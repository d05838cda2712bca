// The reconcile-error form on refusals answered by a provider at the engine's level (a fake
// provider that refuses rows and reports the server's current values): its columns per update
// kind, the actions offered, what each action shows and does, and typed corrections.
#include "framework/gui/modal.h"
#include "framework/gui/reconcileform.h"
#include "platform/data/dataerror.h"
#include "tests/platform/data/fakeprovider.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace casedesk;
using data::ReconcileAction;
using data::UpdateKind;
using data::testing::FakeProvider;

namespace {

struct People {
    FakeProvider server;
    data::ClientDataSet ds;
    People()
    {
        server.serve("people", data::testing::PeoplePacket());
        ds.setRemoteServer(&server);
        ds.setProviderName("people");
        ds.Open();
        ds.OnReconcileError = [](data::ReconcileRecord& r) { return ShowReconcileErrorDialog(r); };
    }
    // The server refuses every row it gets; current: the server's values of each row, or none.
    void refuseAll(const QString& message, std::vector<std::optional<QVariant>> current)
    {
        server.refuse = [message, current](const data::DeltaPacket& delta) {
            data::ApplyErrors errors;
            for (const data::DeltaRow& row : delta.rows)
                errors.errors.push_back({row.id, row.kind, message, QString(), 0, current});
            return errors;
        };
    }
};

QStringList headers(const QTableWidget& grid)
{
    QStringList texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts << grid.horizontalHeaderItem(c)->text();
    return texts;
}

QStringList column(const QTableWidget& grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r)
        texts << (grid.item(r, c) ? grid.item(r, c)->text() : QString());
    return texts;
}

QStringList actionCaptions(const TReconcileErrorForm& form)
{
    QStringList captions;
    for (auto* b : form.findChildren<QAbstractButton*>())
        if (b->inherits("QRadioButton"))
            captions << b->text();
    return captions;
}

// The grid rows the form shows for an action and the two filters.
std::vector<QStringList> rowsOf(TReconcileErrorContent& content, ReconcileAction action, bool onlyConflicts,
                                bool onlyChanged)
{
    content.setAction(action);
    content.setConflictsOnly(onlyConflicts);
    content.setChangedOnly(onlyChanged);
    std::vector<QStringList> rows;
    for (const TReconcileErrorContent::GridRow& row : content.Rows())
        rows.push_back(row.cells);
    return rows;
}

TReconcileErrorForm& formOf(QDialog& d)
{
    return dynamic_cast<TReconcileErrorForm&>(d);
}

}  // namespace

TEST(ReconcileForm, ModifyConflictShowsFourColumnsAndRefreshTakesTheServerValues)
{
    People p;
    p.ds.Edit();
    p.ds.FieldByName("NAME")->setAsString("王大明");
    p.ds.Post();
    p.refuseAll("Record changed by another user", {QVariant("A1"), QVariant("王中明"), QVariant(31)});

    ModalScript script;
    QStringList seenHeaders, seenActions, refreshNew, refreshOld;
    bool onlyConflictsTicked = false;
    QString caption, kind;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        TReconcileErrorForm& form = formOf(d);
        seenHeaders = headers(*form.Grid());
        seenActions = actionCaptions(form);
        onlyConflictsTicked = form.OnlyConflicts()->isEnabled() && form.OnlyConflicts()->isChecked();
        caption = form.windowTitle();
        kind = form.UpdateKindLabel()->text();
        form.OnlyConflicts()->click();  // show every field
        form.SelectAction(ReconcileAction::Refresh);
        refreshNew = column(*form.Grid(), 1);
        refreshOld = column(*form.Grid(), 3);
        form.findChild<QPushButton*>("confirm")->click();
    });
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 1);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();
    EXPECT_EQ(seenHeaders, QStringList({"欄位名稱", "修改 值", "異動值", "原始值"}));
    EXPECT_EQ(seenActions, QStringList({"略過", "取消", "正確", "重讀", "合併"}));
    EXPECT_TRUE(onlyConflictsTicked);
    EXPECT_EQ(caption, "上傳失敗 - ");
    EXPECT_EQ(kind, "修改");
    EXPECT_EQ(refreshNew, QStringList({"<未異動>", "<未異動>", "<未異動>"}));
    EXPECT_EQ(refreshOld, QStringList({"A1", "王中明", "31"}));
    // Refresh backs the change out and takes the server's values.
    EXPECT_EQ(p.ds.ChangeCount(), 0);
    EXPECT_EQ(p.ds.FieldByName("NAME")->AsString(), "王中明");
}

TEST(ReconcileForm, ContentRowsPerActionAndFilters)
{
    People p;
    p.ds.Edit();
    p.ds.FieldByName("AGE")->setAsInteger(33);
    p.ds.Post();
    p.refuseAll("changed", {std::nullopt, std::nullopt, QVariant(35)});
    std::vector<QStringList> conflictsOnly, changedOnly, merged;
    p.ds.OnReconcileError = [&](data::ReconcileRecord& r) {
        TReconcileErrorContent content(r.DataSet(), r.Kind(), r);
        conflictsOnly = rowsOf(content, ReconcileAction::Skip, true, false);
        changedOnly = rowsOf(content, ReconcileAction::Skip, false, true);
        merged = rowsOf(content, ReconcileAction::Merge, false, false);
        return ReconcileAction::Merge;
    };
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 1);
    ASSERT_EQ(conflictsOnly.size(), 1u);
    EXPECT_EQ(conflictsOnly[0], QStringList({"AGE", "33", "35", "30"}));
    ASSERT_EQ(changedOnly.size(), 1u);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[2][3], "35") << "merge shows the current value as the original";
    EXPECT_EQ(merged[1][3], "王小明") << "no current value: the old value";
    // Merge keeps the change with the server's values as the originals.
    EXPECT_EQ(p.ds.ChangeCount(), 1);
    p.server.refuse = nullptr;
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 0);
    EXPECT_EQ(p.server.applied.back().rows[0].oldValues[2].toInt(), 35);
}

TEST(ReconcileForm, InsertKeyViolationShowsTwoColumnsAndCorrectSendsTheTypedValue)
{
    People p;
    p.ds.Append();
    p.ds.FieldByName("ID")->setAsString("D4");  // another user took D4 meanwhile
    p.ds.FieldByName("NAME")->setAsString("新人");
    p.ds.FieldByName("AGE")->setAsInteger(20);
    p.ds.Post();
    p.refuseAll("Key violation.", {});

    ModalScript script;
    QStringList seenHeaders, seenActions;
    bool onlyConflictsEnabled = true, onlyConflictsTicked = true, invalidRefused = false;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        TReconcileErrorForm& form = formOf(d);
        seenHeaders = headers(*form.Grid());
        seenActions = actionCaptions(form);
        onlyConflictsEnabled = form.OnlyConflicts()->isEnabled();
        onlyConflictsTicked = form.OnlyConflicts()->isChecked();
        form.SelectAction(ReconcileAction::Correct);
        TReconcileErrorContent& content = form.Content();
        try {
            content.SetTypedText(2, "二十");  // AGE is an integer
        } catch (const data::DataSetError&) {
            invalidRefused = !content.Entries()[2].typed;
        }
        form.Grid()->setCurrentCell(0, 1);
        form.Grid()->item(0, 1)->setText("Z9");  // the user types the new key
        form.findChild<QPushButton*>("confirm")->click();
    });
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 1);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();
    EXPECT_EQ(seenHeaders, QStringList({"欄位名稱", "新增 值"}));
    EXPECT_EQ(seenActions, QStringList({"略過", "取消", "正確"}));
    EXPECT_FALSE(onlyConflictsEnabled);
    EXPECT_FALSE(onlyConflictsTicked);
    EXPECT_TRUE(invalidRefused);

    // The corrected row goes to the server with the typed key.
    p.server.refuse = nullptr;
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 0);
    EXPECT_EQ(p.server.applied.back().rows[0].newValues[0]->toString(), "Z9");
    EXPECT_EQ(p.ds.ChangeCount(), 0);
}

TEST(ReconcileForm, DeleteRefusalShowsOriginalsAndClosingAborts)
{
    People p;
    p.ds.Delete();
    p.refuseAll("Record is referenced", {});
    ModalScript script;
    QStringList seenHeaders;
    bool onlyChangedEnabled = true;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        TReconcileErrorForm& form = formOf(d);
        seenHeaders = headers(*form.Grid());
        onlyChangedEnabled = form.OnlyChanged()->isEnabled();
        form.findChild<QPushButton*>("cancel")->click();
    });
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(seenHeaders, QStringList({"欄位名稱", "原始值"}));
    EXPECT_FALSE(onlyChangedEnabled);
    EXPECT_EQ(p.ds.ChangeCount(), 1) << "abort keeps the change";

    // Cancel backs the change out.
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        formOf(d).SelectAction(ReconcileAction::Cancel);
        d.findChild<QPushButton*>("confirm")->click();
    });
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(p.ds.ChangeCount(), 0);
    EXPECT_EQ(p.ds.RecordCount(), 3);
}

TEST(ReconcileForm, ValueTexts)
{
    data::ClientDataSet ds;
    data::Field* blob = ds.CreateField("PIC", data::FieldType::Blob);
    data::Field* when = ds.CreateField("WHEN", data::FieldType::DateTime);
    EXPECT_EQ(TReconcileErrorContent::ValueText(blob, std::nullopt), "<未異動>");
    EXPECT_EQ(TReconcileErrorContent::ValueText(blob, QVariant(QByteArray("x"))), "(2進位檔案)");
    EXPECT_EQ(TReconcileErrorContent::ValueText(when, QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))),
              "2024/01/02 03:04:05");
    EXPECT_EQ(TReconcileErrorContent::ValueText(when, QVariant()), "");
}

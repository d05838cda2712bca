// The reconcile-error window on refusals of the real localserver: two clients of the shared-files
// maintainer change the same rows over the real channel; the second client's apply is refused
// (a modify conflict with the server's current values, or a key violation on insert) and the
// installed window is driven as a user would: its columns, each action and what it does to the
// change log and the server, and typed corrections.

#include "tests/localserver/providers/providerserver.h"

#include "framework/data/reconcileform.h"
#include "framework/gui/modal.h"
#include "framework/gui/reconcileform.h"
#include "localserver/providers/pubrmmodule.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pubrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;
using data::ReconcileAction;

namespace {

const QString kFirstFile = QStringLiteral("{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C01}");
const QString kSecondFile = QStringLiteral("{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C02}");
const QString kNewFile = QStringLiteral("{7C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E01}");
const QString kCorrectedFile = QStringLiteral("{7C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E02}");

// What the window showed when it opened.
struct Seen {
    QString title;
    QString kind;
    QString message;
    QStringList headers;
    QStringList actions;
    bool conflictsOnlyEnabled = false;
    bool conflictsOnlyTicked = false;
    std::vector<QStringList> rows;
};

std::vector<QStringList> GridRows(const QTableWidget& grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << (grid.item(r, c) ? grid.item(r, c)->text() : QString());
        rows.push_back(cells);
    }
    return rows;
}

// The grid row of a field, by its caption in column 0 (empty when not shown).
QStringList RowOf(const std::vector<QStringList>& rows, const QString& caption)
{
    for (const QStringList& row : rows)
        if (!row.isEmpty() && row[0] == caption)
            return row;
    return {};
}

int GridRowOf(const QTableWidget& grid, const QString& caption)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.item(r, 0) && grid.item(r, 0)->text() == caption)
            return r;
    return -1;
}

Seen Look(TReconcileErrorForm& form)
{
    Seen seen;
    seen.title = form.windowTitle();
    seen.kind = form.UpdateKindLabel()->text();
    seen.message = form.Content().ErrorMessageText();
    for (int c = 0; c < form.Grid()->columnCount(); ++c)
        seen.headers << form.Grid()->horizontalHeaderItem(c)->text();
    for (auto* b : form.findChildren<QRadioButton*>())
        seen.actions << b->text();
    seen.conflictsOnlyEnabled = form.OnlyConflicts()->isEnabled();
    seen.conflictsOnlyTicked = form.OnlyConflicts()->isChecked();
    seen.rows = GridRows(*form.Grid());
    return seen;
}

TReconcileErrorForm& FormOf(QDialog& d)
{
    auto* form = dynamic_cast<TReconcileErrorForm*>(&d);
    if (!form)
        throw std::runtime_error("the modal window is not the reconcile-error form");
    return *form;
}

// Types into a cell of the grid as the user does: select the cell, then change its text.
void TypeInto(TReconcileErrorForm& form, const QString& caption, const QString& text)
{
    const int row = GridRowOf(*form.Grid(), caption);
    ASSERT_GE(row, 0) << caption.toStdString();
    const int column = form.Content().NewColumn();
    form.Grid()->setCurrentCell(row, column);
    ASSERT_TRUE(form.Grid()->editTriggers() != QAbstractItemView::NoEditTriggers)
        << "the cell is not editable";
    form.Grid()->item(row, column)->setText(text);
}

void Confirm(QDialog& d)
{
    d.findChild<QPushButton*>(QStringLiteral("confirm"))->click();
}

// The real server and two clients of the shared-files maintainer, each with the shared-files
// list open.
struct Scene {
    Scene()
    {
        mine.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
        theirs.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
        myFiles = mine.make<TCMAttsCDS>();
        theirFiles = theirs.make<TCMAttsCDS>();
        myFiles->Open();
        theirFiles->Open();
    }

    QString serverColumn(const char* column, const QString& guid)
    {
        return server
            .scalar(QStringLiteral("SELECT %1 FROM CMATTS WHERE CMATTSGUID = ?").arg(QLatin1String(column)),
                    {guid})
            .toString();
    }
    QString serverFileName(const QString& guid) { return serverColumn("FILENAME", guid); }

    static void Rename(TCMAttsCDS& files, const QString& guid, const QString& name)
    {
        ASSERT_TRUE(files.Locate(QStringLiteral("CMATTSGUID"), guid));
        files.Edit();
        files.FILENAME->setAsString(name);
        files.Post();
    }

    // The other client renames the first file and applies; this client renames it too.
    void MakeConflict()
    {
        Rename(*theirFiles, kFirstFile, QStringLiteral("theirs.pdf"));
        ASSERT_EQ(theirFiles->ApplyUpdates(0), 0);
        Rename(*myFiles, kFirstFile, QStringLiteral("mine.pdf"));
    }

    ProviderServer server;
    PubRMClient mine{server};
    PubRMClient theirs{server};
    TCMAttsCDS* myFiles = nullptr;
    TCMAttsCDS* theirFiles = nullptr;
};

// The reconcile window installed and every modal window scripted.
class ReconcileWindow : public ::testing::Test {
protected:
    ReconcileWindow() { InstallReconcileErrorWindow(); }
    ~ReconcileWindow() override { InstallReconcileFormPresenter(nullptr); }

    ModalScript script;
};

}  // namespace

TEST_F(ReconcileWindow, AModifyConflictShowsFourColumnsAndRefreshTakesTheServersValues)
{
    Scene s;
    const QString original = s.serverFileName(kFirstFile);
    s.MakeConflict();
    Seen seen;
    std::vector<QStringList> refreshed;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        TReconcileErrorForm& form = FormOf(d);
        seen = Look(form);
        form.SelectAction(ReconcileAction::Refresh);
        refreshed = GridRows(*form.Grid());
        Confirm(d);
    });
    EXPECT_EQ(s.myFiles->ApplyUpdates(0), 1);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();

    EXPECT_EQ(seen.title, "上傳失敗 - ");
    EXPECT_EQ(seen.kind, "修改");
    EXPECT_EQ(seen.message,
              "資料已被其他使用者異動或已不存在");  // the provider's English, in the user's words
    EXPECT_EQ(seen.headers, QStringList({"欄位名稱", "修改 值", "異動值", "原始值"}));
    EXPECT_EQ(seen.actions, QStringList({"略過", "取消", "正確", "重讀", "合併"}));
    EXPECT_TRUE(seen.conflictsOnlyEnabled);
    EXPECT_TRUE(seen.conflictsOnlyTicked);
    // Only the conflict is listed: the fields the server holds as they were read are not.
    EXPECT_EQ(seen.rows, std::vector<QStringList>({{"檔名", "mine.pdf", "theirs.pdf", original}}));
    EXPECT_EQ(RowOf(refreshed, "檔名"), QStringList({"檔名", "<未異動>", "theirs.pdf", "theirs.pdf"}));

    // Backed out, with the server's values; the server keeps the other client's change.
    EXPECT_EQ(s.myFiles->ChangeCount(), 0);
    EXPECT_EQ(s.myFiles->FILENAME->AsString(), "theirs.pdf");
    EXPECT_EQ(s.serverFileName(kFirstFile), "theirs.pdf");
}

TEST_F(ReconcileWindow, SkipCancelAndMergeDoWhatTheySay)
{
    struct Case {
        ReconcileAction action;
        int changesAfter;
        const char* localName;  // nullptr: the name this client read
    };
    const Case cases[] = {
        {ReconcileAction::Skip, 1, "mine.pdf"},
        {ReconcileAction::Cancel, 0, nullptr},
        {ReconcileAction::Merge, 1, "mine.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TReconcileErrorContent::ActionName(c.action).toStdString());
        Scene s;
        const QString original = s.serverFileName(kFirstFile);
        // The other client changes the kind and the name; this client only the name.
        ASSERT_TRUE(s.theirFiles->Locate(QStringLiteral("CMATTSGUID"), kFirstFile));
        s.theirFiles->Edit();
        s.theirFiles->UKIND->setAsString("表格");
        s.theirFiles->FILENAME->setAsString("theirs.pdf");
        s.theirFiles->Post();
        ASSERT_EQ(s.theirFiles->ApplyUpdates(0), 0);
        Scene::Rename(*s.myFiles, kFirstFile, QStringLiteral("mine.pdf"));

        ModalAnswers::setNextAnswer([&](QDialog& d) {
            FormOf(d).SelectAction(c.action);
            Confirm(d);
        });
        EXPECT_EQ(s.myFiles->ApplyUpdates(0), 1);
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();
        EXPECT_EQ(s.myFiles->ChangeCount(), c.changesAfter);
        EXPECT_EQ(s.myFiles->FILENAME->AsString(), c.localName ? QString::fromUtf8(c.localName) : original);
        EXPECT_EQ(s.serverFileName(kFirstFile), "theirs.pdf") << "nothing of this client reached the server";

        if (c.action == ReconcileAction::Skip) {
            // Still pending: the next apply is refused again and shows the window again.
            ModalAnswers::setNextAnswer([](QDialog& d) {
                FormOf(d).SelectAction(ReconcileAction::Skip);
                Confirm(d);
            });
            EXPECT_EQ(s.myFiles->ApplyUpdates(0), 1);
            EXPECT_EQ(ModalAnswers::pending(), 0);
            EXPECT_EQ(s.myFiles->ChangeCount(), 1);
        }
        if (c.action == ReconcileAction::Merge) {
            // The change goes onto the server's current row: this client's name and the other
            // client's kind (taken here too), with no window.
            EXPECT_EQ(s.myFiles->UKIND->AsString(), "表格");
            EXPECT_EQ(s.myFiles->ApplyUpdates(0), 0);
            EXPECT_EQ(s.myFiles->ChangeCount(), 0);
            EXPECT_EQ(s.serverFileName(kFirstFile), "mine.pdf");
            EXPECT_EQ(s.serverColumn("UKIND", kFirstFile), "表格")
                << "the merge wrote the other client's change back";
        }
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();
        ModalAnswers::clear();
        ModalAnswers::clearAsked();
    }
}

TEST_F(ReconcileWindow, ClosingTheWindowAbortsTheApply)
{
    // Both files were renamed by the other client; with no limit both refusals come back, and
    // the first one's window is closed without confirming: nothing more is asked or done.
    Scene s;
    Scene::Rename(*s.theirFiles, kFirstFile, QStringLiteral("theirs-1.pdf"));
    Scene::Rename(*s.theirFiles, kSecondFile, QStringLiteral("theirs-2.pdf"));
    ASSERT_EQ(s.theirFiles->ApplyUpdates(0), 0);
    Scene::Rename(*s.myFiles, kFirstFile, QStringLiteral("mine-1.pdf"));
    Scene::Rename(*s.myFiles, kSecondFile, QStringLiteral("mine-2.pdf"));
    ModalAnswers::setNextAnswer(
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("cancel"))->click(); });
    EXPECT_EQ(s.myFiles->ApplyUpdates(-1), 2);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();
    EXPECT_EQ(ModalAnswers::asked().size(), 1) << "the apply went on after the window was closed";
    EXPECT_EQ(s.myFiles->ChangeCount(), 2);
    EXPECT_EQ(s.serverFileName(kFirstFile), "theirs-1.pdf");
    EXPECT_EQ(s.serverFileName(kSecondFile), "theirs-2.pdf");
}

TEST_F(ReconcileWindow, AKeyViolationShowsTwoColumnsAndCorrectSendsTheTypedValues)
{
    // The other client adds a file under a key; this client adds one under the same key.
    Scene s;
    for (TCMAttsCDS* files : {s.theirFiles, s.myFiles}) {
        files->Append();
        files->CMATTSGUID->setAsString(kNewFile);
        files->UKIND->setAsString("法規");
        files->FILENAME->setAsString(files == s.myFiles ? "mine.pdf" : "theirs.pdf");
        files->Post();
    }
    ASSERT_EQ(s.theirFiles->ApplyUpdates(0), 0);

    Seen seen;
    QString afterBadDate;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        TReconcileErrorForm& form = FormOf(d);
        seen = Look(form);
        form.SelectAction(ReconcileAction::Correct);
        TypeInto(form, "上傳日期", "明天");  // not a date: refused with a message, nothing kept
        afterBadDate = RowOf(GridRows(*form.Grid()), "上傳日期").value(1);
        TypeInto(form, "上傳日期", "2024/06/01");
        TypeInto(form, "建值", kCorrectedFile);
        Confirm(d);
    });
    ModalAnswers::setNextAnswer(QMessageBox::Ok);  // the message about the bad date
    EXPECT_EQ(s.myFiles->ApplyUpdates(0), 1);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();

    EXPECT_EQ(seen.kind, "新增");
    EXPECT_EQ(seen.message, "Key violation.");
    EXPECT_EQ(seen.headers, QStringList({"欄位名稱", "新增 值"}));
    EXPECT_EQ(seen.actions, QStringList({"略過", "取消", "正確"}));
    EXPECT_FALSE(seen.conflictsOnlyEnabled);
    EXPECT_FALSE(seen.conflictsOnlyTicked);
    EXPECT_EQ(RowOf(seen.rows, "檔名"), QStringList({"檔名", "mine.pdf"}));
    const QList<ModalAnswers::Asked> asked = ModalAnswers::asked();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].kind, "message");
    EXPECT_EQ(asked[1].text, "The edit value is invalid");
    EXPECT_EQ(afterBadDate, "") << "the refused text stayed in the cell";

    // Corrected in the log, and sent as corrected on the next apply.
    EXPECT_EQ(s.myFiles->CMATTSGUID->AsString(), kCorrectedFile);
    EXPECT_EQ(s.myFiles->ApplyUpdates(0), 0);
    EXPECT_EQ(s.myFiles->ChangeCount(), 0);
    EXPECT_EQ(s.serverFileName(kCorrectedFile), "mine.pdf");
    EXPECT_EQ(s.serverColumn("UDATE", kCorrectedFile), "2024/06/01 00:00:00");
    EXPECT_EQ(s.serverFileName(kNewFile), "theirs.pdf");
}

TEST_F(ReconcileWindow, AutoCancelShowsNoWindowAndBacksTheChangeOut)
{
    Scene s;
    const QString original = s.serverFileName(kFirstFile);
    s.myFiles->AutoCancelReconcileError = true;
    s.MakeConflict();
    EXPECT_EQ(s.myFiles->ApplyUpdates(0), 1);
    EXPECT_TRUE(ModalAnswers::asked().isEmpty());
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join('\n').toStdString();
    EXPECT_EQ(s.myFiles->LastReconcileMessage(), "Record not found or changed by another user");
    EXPECT_EQ(s.myFiles->ChangeCount(), 0);
    EXPECT_EQ(s.myFiles->FILENAME->AsString(), original);
    EXPECT_EQ(s.serverFileName(kFirstFile), "theirs.pdf");
}

// The saved-pages window and the page-selection dialog offscreen against the real localserver
// in-process: the window's tabs and buttons, adding through the name-and-form dialog, copying
// after the question, "新增" without page kinds, the export and import through the file
// choosers with a damaged file refused and unknown kinds named; the dialog's chosen list.

#include "ebook/widgets/frame.h"
#include "ebook/widgets/widgetcontroler.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "localserver/providers/pubrmmodule.h"
#include "pages/widgets/pageselectdialog.h"
#include "pages/widgets/userpageform.h"
#include "tests/localserver/providers/providerserver.h"
#include "tests/support/documentsfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pages;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

class SavedPagesWindow : public ::testing::Test {
protected:
    SavedPagesWindow() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    PubRMSession Session(PubRMClient& who, const QString& id, const QString& name)
    {
        // The session holds pointers to the client's message and channel objects, so the client
        // has to outlive any form opened with it.
        PubRMSession session{&who.message(), &who.channel(), {}};
        session.user.setUserID(id);
        session.user.setUserName(name);
        return session;
    }

    TKaUserPageForm* Open(PubRMClient& who, const QString& id, const QString& name)
    {
        // The form is kept in the global pointer, which is also where TearDown looks for the one
        // to delete.
        KaUserPageForm = TMDIBASE::Create<TKaUserPageForm>(Session(who, id, name));
        return KaUserPageForm;
    }

    // The window's actions by caption, their update handlers run.
    static std::map<QString, bool> Buttons(TKaUserPageForm& form)
    {
        std::map<QString, bool> enabled;
        for (TevAction* action : form.findChildren<TevAction*>()) {
            // The enabled state is as old as the last run of the update handler, so it is
            // refreshed before it is read.
            action->Update();
            enabled[action->text()] = action->isEnabled();
        }
        return enabled;
    }

    // The first argument is what follows FROM, a table name with or without a condition, and the
    // values fill its placeholders in order.
    int Count(const QString& sql, const QVariantList& values = {})
    {
        return server.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, values).toInt();
    }

    void TearDown() override
    {
        // Runs before the members of the fixture are destroyed, so the form goes while its client
        // still exists. If the form has already freed itself the pointer is null, and deleting
        // null does nothing.
        delete KaUserPageForm.data();
        // A dialog that no answer was set for is recorded as a failure and does not wait for
        // input, so it is reported here.
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    // The order of these members matters: the client is built on the server, and destruction runs
    // in reverse.
    ProviderServer server;
    PubRMClient client{server};
    ModalScript script;
};

QStringList Captions(const TevPageControl& pages)
{
    QStringList captions;
    for (int i = 0; i < pages.count(); ++i)
        captions << pages.tabText(i);
    return captions;
}

}  // namespace

TEST_F(SavedPagesWindow, ShowsTheThreeBooksAndItsButtonsFollowTheSavedPagesOfTheTabInFront)
{
    TKaUserPageForm* form = Open(client, seed::kProfessional, "王小明");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("常用頁面設定"));
    EXPECT_EQ(Captions(*form->PageControl()), QStringList({"審查案件", "勘查案件", "檢修申報"}));
    const auto columns = [](TevRecordGridView* view) {
        QStringList captions;
        for (const TevGridColumn* c : view->Columns())
            if (c->Visible)
                captions << c->HeaderText();
        return captions;
    };
    EXPECT_EQ(columns(form->CatalogueView(PageBook::PlanReview)),
              QStringList({"概要表", "版本", "更新日期", "備註"}));
    // With no visible column, value(0) gives an empty string, so the check fails without reading
    // past the end of the list.
    EXPECT_EQ(columns(form->CatalogueView(PageBook::InspectionReport)).value(0), "表名");
    EXPECT_EQ(columns(form->UserPageView(PageBook::PlanReview)), QStringList({"自定頁面"}));

    const std::map<QString, bool> withPages = {{"刪除", true}, {"匯出常用頁面", true}, {"匯入常用頁面", true},
                                               {"新增", true}, {"編輯", true},         {"複製", true}};
    std::map<QString, bool> without = withPages;
    // Deleting, editing and copying need a saved page to act on. Adding, exporting and importing
    // do not, and stay enabled on an empty list.
    without["刪除"] = without["編輯"] = without["複製"] = false;
    EXPECT_EQ(Buttons(*form), without);                      // the first kind has the colleague's page only
    form->ActiveBook().Catalogue()->Locate("CAMCODEID", 2);  // the kind of the user's saved page
    EXPECT_EQ(Buttons(*form), withPages);
    form->ActiveBook().Catalogue()->Last();  // a kind without saved pages
    EXPECT_EQ(Buttons(*form), without);
    // Each tab has its own book, so changing the tab also changes the lists the buttons are judged
    // by.
    form->PageControl()->setCurrentIndex(1);
    EXPECT_EQ(&form->ActiveBook(), &form->Pages().Book(PageBook::SiteInspection));
    EXPECT_EQ(Buttons(*form), withPages);  // its first kind has the user's saved page

    // Closed, it frees itself and the menu entry makes a new one next time.
    form->close();
    // Closing posts a deferred delete, and no event loop runs here to deliver it. Sending it by
    // hand destroys the form, which clears the global pointer.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(KaUserPageForm.isNull());
}

TEST_F(SavedPagesWindow, AddingAsksForANameBeforeTheFormIsStoredAndCopyingAsksFirst)
{
    TKaUserPageForm* form = Open(client, seed::kProfessional, "王小明");
    form->ActiveBook().Catalogue()->Locate("CAMCODEID", 2);
    // The answer is set before AddUserPage because the dialog runs inside that call, which returns
    // once the dialog has been closed.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        // A cast to a reference throws if some other dialog was opened, so the steps below cannot
        // run on the wrong one.
        auto& dialog = dynamic_cast<TKaUserPageDialog&>(d);
        dialog.UpdateFinish();
        // An empty name blocks finishing, and the hint tells why. Both are renewed by
        // UpdateFinish, which is therefore called again after the name is set.
        EXPECT_FALSE(dialog.FinishAction()->isEnabled());
        EXPECT_EQ(dialog.HintMessage(), QStringLiteral("請輸入自定表名"));
        dialog.edPageName->setText(QStringLiteral("地下室"));
        dialog.UpdateFinish();
        EXPECT_TRUE(dialog.FinishAction()->isEnabled());
        EXPECT_EQ(dialog.HintMessage(), QString());
        QLineEdit* first = nullptr;
        // The editors of the form carry their element number as a tag. Number 1 is the one whose
        // value is stored as "1=".
        for (QLineEdit* edit : dialog.EBookFrame()->findChildren<QLineEdit*>())
            if (ebook::ElementTag(edit) == 1)
                first = edit;
        // A fatal assertion leaves only this function, before the null pointer is used. The dialog
        // is then not finished by this answer.
        ASSERT_NE(first, nullptr);
        first->setText(QStringLiteral("B1"));
        dialog.FinishButton()->click();
    });
    form->AddUserPage();
    // Joins the content to its header by the page key and asks for kind 2, so the check covers the
    // name, the kind the page was stored under and its text.
    EXPECT_EQ(server
                  .scalar("SELECT P.PAGEDATA FROM CAMCODEPAGE P JOIN CAMCODEUSER H ON H.PAGEGUID = P.PAGEGUID"
                          " WHERE H.PAGENAME = '地下室' AND H.CAMCODEID = 2")
                  .toString(),
              QStringLiteral("1=B1\r\n"));
    EXPECT_EQ(ModalAnswers::asked().value(0).title, QStringLiteral("滅火器概要表"));

    // Copying asks first; declined, nothing is copied.
    ModalAnswers::setNextAnswer(mrCancel);
    form->CopyUserPage();
    // The count is still the one page added above. After the accepted question it is 2, as the
    // copy keeps the name of its source.
    EXPECT_EQ(Count("CAMCODEUSER WHERE PAGENAME = '地下室'"), 1);
    ModalAnswers::setNextAnswer(mrOk);
    form->CopyUserPage();
    EXPECT_EQ(Count("CAMCODEUSER WHERE PAGENAME = '地下室'"), 2);
    // Entry 0 is the dialog for adding, so entry 1 is the first of the two copy questions.
    EXPECT_EQ(ModalAnswers::asked().value(1).text, QStringLiteral("複製本頁面資料 ?"));
}

TEST_F(SavedPagesWindow, AddingWithoutPageKindsDoesNothing)
{
    // Emptied before the window opens, so the second book has no page kind while a saved page
    // still exists in its table.
    server.exec("DELETE FROM CBMCODE");
    TKaUserPageForm* form = Open(client, seed::kProfessional, "王小明");
    form->PageControl()->setCurrentIndex(1);
    form->AddUserPage();  // no dialog: an unexpected one fails the test
    form->EditUserPage();
    EXPECT_TRUE(ModalAnswers::asked().isEmpty());
    // The saved page that was there from the start is neither changed in number nor joined by a
    // new one.
    EXPECT_EQ(Count("CBMCODEUSER"), 1);
}

TEST_F(SavedPagesWindow, AnExportImportedElsewhereAndADamagedFileRefused)
{
    // Stays in scope for the whole test. The first export is expected to offer this folder.
    const DocumentsFolder documents;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("王小明自訂頁面.exp"));
    TKaUserPageForm* mine = Open(client, seed::kProfessional, "王小明");
    // Answers the file chooser that the next call opens. The choice differs from the folder
    // offered, which lets the later import show which of the two is remembered.
    ModalAnswers::setNextFileName(path);
    mine->ExportUserPages();
    const ModalAnswers::Asked exported = ModalAnswers::asked().value(0);
    EXPECT_EQ(exported.kind, QStringLiteral("save"));
    EXPECT_EQ(exported.folder, documents.path());
    EXPECT_EQ(exported.text, QStringLiteral("王小明自訂頁面.exp"));
    EXPECT_EQ(exported.filter, QStringLiteral("自訂頁面 (*.exp)"));
    // The global pointer holds one form, and TearDown deletes just that one, so the first goes
    // before the second is opened.
    delete mine;

    PubRMClient colleague(server);
    colleague.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
    TKaUserPageForm* theirs = Open(colleague, seed::kColleague, "測試人員");
    ModalAnswers::setNextFileName(path);
    theirs->ImportUserPages();
    // Nothing pending means the file name was taken, so the import really went through the
    // chooser.
    EXPECT_TRUE(ModalAnswers::pending() == 0);
    const ModalAnswers::Asked imported = ModalAnswers::asked().value(1);
    EXPECT_EQ(imported.kind, QStringLiteral("open"));
    // The folder is remembered across forms and users: the import starts where the export was
    // saved, while the suggested name follows the colleague.
    EXPECT_EQ(imported.folder, dir.path()) << "where the export was saved";
    EXPECT_EQ(imported.text, QStringLiteral("測試人員自訂頁面.exp"));
    EXPECT_EQ(Count("CCMCODEUSER WHERE USERID = ? AND PAGENAME = '消防栓常用'", {seed::kColleague}), 1);

    // A damaged file: refused whole, nothing added.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The last two bytes are overwritten in place, so the file keeps its length and only its
    // content is damaged.
    file.seek(file.size() - 2);
    file.write("!!");
    file.close();
    ModalAnswers::setNextFileName(path);
    EXPECT_THROW(theirs->ImportUserPages(), ESavedPagesFile);
    // The one page is from the first, good import. A partly accepted file would have raised the
    // count.
    EXPECT_EQ(Count("CCMCODEUSER WHERE USERID = ?", {seed::kColleague}), 1);

    // Kinds the catalogue does not have are named in a note.
    WriteSavedPagesFile(
        path, {{2, 42, QStringLiteral("舊表"), QString()}, {2, 3, QStringLiteral("新表"), QString()}});
    // Of the two rows written, code 42 has no entry in the catalogue and code 3 has one, so a
    // single import shows both outcomes.
    ModalAnswers::setNextFileName(path);
    ModalAnswers::setNextAnswer(QMessageBox::Ok);
    theirs->ImportUserPages();
    EXPECT_TRUE(ModalAnswers::asked().last().text.contains(QStringLiteral("勘查案件 表單代碼42 舊表")));
    // One page came with the first import and one is the row of code 3. The row of code 42 would
    // have made it 3, so an unknown kind is skipped without stopping the others.
    EXPECT_EQ(Count("CBMCODEUSER WHERE USERID = ?", {seed::kColleague}), 2);
}

TEST_F(SavedPagesWindow, ThePageSelectionGivesThePagesInTheOrderTheyWereAdded)
{
    auto dialog =
        TEvCustomDialog::Create<TCCMPageSelectDialog>(Session(client, seed::kProfessional, "王小明"));
    EXPECT_EQ(dialog->Width(), 780);
    EXPECT_EQ(Captions(*dialog->SourcePages()), QStringList({"標準頁面", "個人自訂頁面", "公司自訂頁面"}));
    dialog->UpdateFinish();
    // With nothing chosen there is nothing to finish with or to remove, so both actions start
    // disabled.
    EXPECT_FALSE(dialog->FinishAction()->isEnabled());
    dialog->RemoveAction()->Update();
    EXPECT_FALSE(dialog->RemoveAction()->isEnabled());

    dialog->Sources().Source(PageSource::Standard)->Last();
    dialog->AddSelectedPage();
    // AddSelectedPage takes the current record of the tab in front, so the tab is changed before
    // each page from another source.
    dialog->SourcePages()->setCurrentIndex(1);
    dialog->AddAction()->Update();
    EXPECT_TRUE(dialog->AddAction()->isEnabled());
    dialog->AddSelectedPage();
    dialog->SourcePages()->setCurrentIndex(0);
    // The standard list still stands on its last record, so the same page is added again and the
    // list reads standard, personal, standard.
    dialog->AddSelectedPage();
    // Row 2 is the repeated page at the end. Removing it leaves the first two in the order they
    // were added.
    dialog->SelectListBox->setCurrentRow(2);
    dialog->RemoveSelectedPage();
    dialog->UpdateFinish();
    EXPECT_TRUE(dialog->FinishAction()->isEnabled());

    // Set before Execute, which runs the dialog modally and returns true once this click has
    // finished it.
    ModalAnswers::setNextAnswer([](QDialog& d) { dynamic_cast<TConfirmDialog&>(d).FinishButton()->click(); });
    ASSERT_TRUE(dialog->Execute());
    ASSERT_EQ(dialog->Selection().Count(), 2);
    EXPECT_EQ(dialog->SelectListBox->item(0)->text(), "自動撒水設備檢查表");
    EXPECT_EQ(dialog->SelectListBox->item(1)->text(), "消防栓常用");
    // The result is read after the dialog has closed. The entry has kind 3 with sequences 2.1,
    // although the page was chosen from the personal tab and not from the catalogue.
    const TPageSelectData& saved = dialog->Selection().Entries()[1].Data;
    EXPECT_EQ(saved.ID, 3);
    EXPECT_EQ(saved.MainSeq, 2);
    EXPECT_EQ(saved.SubSeq, 1);
    EXPECT_EQ(saved.PageData, server
                                  .scalar("SELECT PAGEDATA FROM CCMCODEPAGE WHERE PAGEGUID = ?",
                                          {QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A04}")})
                                  .toString());
}

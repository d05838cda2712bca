// The supervision windows against an in-process casedesk-localserver, logged in with the
// professional's test card: a case's whole life from its plan review to its closing (documents by
// category uploaded, viewed and deleted until annotated, the work log kept), the withdrawal walk,
// the frame's party pickers and its reply, deletion from the list, and the authorization letter
// read back from its PDF.
//
// With CASEDESK_CDM_SHOTS set to a folder, the windows are saved there as pictures.

#include "cases/ccm_cdm/widgets/cdmdialogs.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "cases/ccm_cdm/widgets/cdmframe.h"
#include "cases/ccm_cdm/widgets/cdmletterreport.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/actions.h"
#include "framework/gui/coderep/coderep.h"
#include "framework/gui/pagecontrol.h"
#include "framework/gui/reconcileform.h"
#include "framework/gui/uploaddialog.h"
#include "shell/modulewindows.h"
#include "shell/pickerdialogs.h"
#include "tests/cases/workspace/uploaddialoguser.h"
#include "tests/e2e/clientfixture.h"
#include "tests/platform/report/reporttestsupport.h"
#include "tests/support/gridchoice.h"
#include "tests/support/screenuser.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace casedesk;
using namespace casedesk::cdmrm;
using namespace casedesk::test;

namespace {

const QString kSupervising = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000001}");
const QString kEditing = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}");
const QString kAnnotatedDocument = QStringLiteral("{CD3E5EED-0000-4000-8100-000000000003}");

QPushButton* button(QWidget& window, const QString& caption)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// The list window and the case frames are grabbed in a window of a working size.
void shot(QWidget& widget, const QString& name)
{
    if (!qEnvironmentVariableIsSet("CASEDESK_CDM_SHOTS"))
        return;
    if (CDMForm && (CDMForm == &widget || CDMForm->isAncestorOf(&widget))) {
        CDMForm->window()->resize(1300, 900);
        CDMForm->showMaximized();
        QCoreApplication::processEvents();
    }
    widget.grab().save(QDir(qEnvironmentVariable("CASEDESK_CDM_SHOTS")).filePath(name + ".png"));
}

// Runs an action as its button would: only while its rule enables it.
void run(TevAction* action)
{
    action->Update();
    ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
    action->trigger();
}

// Confirms a confirm dialog once its confirm step allows it.
void confirm(TConfirmDialog& dialog)
{
    dialog.UpdateFinish();
    ASSERT_TRUE(dialog.FinishAction()->isEnabled());
    dialog.FinishAction()->trigger();
}

class CDMWindows : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        RegisterCDMForm();
        InstallReconcileErrorWindow();
        TempFiles::instance().viewerGraceMs = 0;
        SetUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        SetUrlOpener(nullptr);
        InstallReconcileFormPresenter(nullptr);
        ClearModuleWindows();
        ClientTest::TearDown();
    }

    TCDMForm& open(const char* card = "citizen")
    {
        SoftHsmCards::Insert(card);
        answerLogin();
        form = start();
        EXPECT_TRUE(ShowMainForm());
        form->MenuAction(MenuEntry::CDM)->trigger();
        EXPECT_TRUE(CDMForm);
        return *CDMForm;
    }
    QString scalar(const QString& sql, const QString& key)
    {
        return server->database().scalar(sql, {key}).toString();
    }
    QString status(const QString& key) { return scalar("SELECT CDMSTATUS FROM CDM WHERE CDMID = ?", key); }
    QString newestHistory(const QString& key)
    {
        return scalar("SELECT HKIND FROM CDMHISTORY WHERE CDMID = ? ORDER BY HDATE DESC", key);
    }
    // Moves the case's history an hour back, so that the next rows come after it even within the
    // same second.
    void ageHistory(const QString& key)
    {
        server->database().exec(QStringLiteral("UPDATE CDMHISTORY SET HDATE = strftime('%Y/%m/%d %H:%M:%S', "
                                               "replace(HDATE, '/', '-'), '-1 hour') WHERE CDMID = ?"),
                                {key});
    }
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = picked.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    void select(TCDMForm& list, const QString& key)
    {
        list.AcReloadExecute();
        ASSERT_TRUE(list.cdCDMList->Locate("CDMID", key));
    }

    std::unique_ptr<TMainForm> form;
    QStringList opened;
    QTemporaryDir picked;
};

}  // namespace

TEST_F(CDMWindows, ACaseLivesFromItsPlanReviewToItsClosing)
{
    TCDMForm& list = open();
    EXPECT_EQ(list.windowTitle(), "監造案件");
    EXPECT_EQ(list.cdCDMList->RecordCount(), 2);  // the seeded cases, none closed
    shot(list, "list");

    // A new case follows the closed plan review it was picked from.
    ModalAnswers::setNextAnswer([this](QDialog& d) {
        auto& pick = dynamic_cast<TCAMOriDialog&>(d);
        pick.UpdateFinish();
        EXPECT_EQ(pick.HintMessage(), "未選擇原審案");
        pick.edName->setText("信義集合住宅");
        pick.Query();
        shot(pick, "planreview-picker");
        confirm(pick);
    });
    button(list, "新案件")->click();
    ASSERT_EQ(list.pcCDM->count(), 2);
    const QString key = GetPageID(list.pcCDM->currentWidget());
    EXPECT_EQ(status(key), "編輯中");
    EXPECT_EQ(scalar("SELECT SAMNAME FROM CDM WHERE CDMID = ?", key), "信義集合住宅新建工程");
    EXPECT_EQ(scalar("SELECT KaUSERID FROM CDM WHERE CDMID = ?", key), "A123456789");
    EXPECT_EQ(newestHistory(key), QString());  // a new case writes no history
    TCDMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->CanModify);
    shot(*frame, "frame");

    // Site checks by kind: stored with their upload time, the summary waits for the next opening.
    const QStringList files = {writeFile("水池.pdf", "%PDF-1.4 pool"),
                               writeFile("管線.jpg", "not a picture")};
    ModalAnswers::setNextAnswer([&files](QDialog& d) {
        auto& upload = dynamic_cast<TFileUploadWithImageComboDialog&>(d);
        upload.AddFiles(files);
        data::TMemDataSet& rows = upload.cdFiles();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            rows.Edit();
            upload.fKindName->setAsString(rows.RecNo() == 1 ? "4.2" : "4.7");
            rows.Post();
        }
        confirm(upload);
    });
    frame->UploadCategoryFiles(4);
    EXPECT_EQ(frame->cdCDMAtt4->RecordCount(), 2);
    EXPECT_EQ(frame->cdCDMAtx4->RecordCount(), 0);
    EXPECT_EQ(server->database()
                  .scalar("SELECT COUNT(*) FROM CDMATTS WHERE CDMID = ? AND CDMATTSUDATE IS NOT NULL "
                          "AND CDMATTSKIND IN ('4.2', '4.7')",
                          {key})
                  .toInt(),
              2);

    // Viewing: a PDF through its default program, under its name with the extension after the
    // last dot.
    ASSERT_TRUE(frame->cdCDMAtt4->Locate("CDMATTSNAME", "水池.pdf"));
    frame->ViewAttachment(4);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].contains("水池")) << opened[0].toStdString();
    QFile viewed(opened[0]);
    ASSERT_TRUE(viewed.open(QIODevice::ReadOnly));
    EXPECT_EQ(viewed.readAll(), "%PDF-1.4 pool");

    // Deleting asks first, and goes at once.
    ModalAnswers::setNextAnswer(mrOk);
    frame->DeleteAttachment(4);
    EXPECT_EQ(server->database().scalar("SELECT COUNT(*) FROM CDMATTS WHERE CDMID = ?", {key}).toInt(), 1);

    // A general attachment gets its kind from the context menu, sent with "存檔上傳".
    const QString letter = writeFile("委託書.pdf", "%PDF-1.4 letter");
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& upload = dynamic_cast<TUploadFileDialog&>(d);
        upload.AddFiles();
        upload.UpdateButtons();
        upload.bnConfirm->click();
    });
    ModalAnswers::setNextFileName(letter);
    frame->UploadAttachments();
    ASSERT_EQ(frame->cdCDMAtts->RecordCount(), 1);
    const QString general = frame->cdCDMAtts->CDMATTSID->AsString();
    EXPECT_EQ(scalar("SELECT COALESCE(CDMATTSKIND, '-') FROM CDMATTS WHERE CDMATTSID = ?", general), "-");
    frame->SetGeneralKind("1.4");
    EXPECT_TRUE(frame->HasPendingChanges());
    EXPECT_EQ(scalar("SELECT COALESCE(CDMATTSKIND, '-') FROM CDMATTS WHERE CDMATTSID = ?", general), "-");
    frame->SaveAndUpload();
    EXPECT_EQ(scalar("SELECT CDMATTSKIND FROM CDMATTS WHERE CDMATTSID = ?", general), "1.4");

    // The work log, typed into as a user does: a half-typed date and a click on "確認" is refused
    // with the dialog open and the date as typed, to be finished there.
    ModalAnswers::setNextAnswer([this](QDialog& d) {
        auto& work = dynamic_cast<TCDMWorkDialog&>(d);
        auto* date = d.findChild<TevDBDateEdit*>();
        auto* memo = d.findChild<TevDBMemoEdit*>();
        ASSERT_TRUE(date && memo);
        ASSERT_EQ(QApplication::focusWidget(), date);
        QTest::keyClicks(date, "2026/1");
        answerOk();
        const int asked = askedTexts().size();
        QTest::mouseClick(work.FinishButton(), Qt::LeftButton, {}, work.FinishButton()->rect().center());
        ASSERT_TRUE(d.isVisible()) << "the refused date keeps the dialog open";
        EXPECT_EQ(askedTexts().mid(asked), QStringList{"「2026/1」不是正確的日期，請依 yyyy/mm/dd 輸入"});
        EXPECT_EQ(date->text(), "2026/1");
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_TRUE(work.cdCDMWork->CDMUDATE->IsNull());
        shot(d, "work-refused-date");
        QTest::keyClicks(date, "2/1");
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        EXPECT_EQ(date->text(), "2026/12/01");
        QInputMethodEvent typed;
        typed.setCommitString("消防水池配管");
        QCoreApplication::sendEvent(memo, &typed);
        QTest::mouseClick(work.FinishButton(), Qt::LeftButton, {}, work.FinishButton()->rect().center());
        EXPECT_FALSE(d.isVisible());
    });
    frame->AddWorkEntry();
    EXPECT_EQ(scalar("SELECT CDMUNAME FROM CDMWORK WHERE CDMID = ?", key), "王小明");
    EXPECT_EQ(scalar("SELECT CDMUDATE FROM CDMWORK WHERE CDMID = ?", key).left(10), "2026/12/01");
    EXPECT_EQ(scalar("SELECT CDMUMEMO FROM CDMWORK WHERE CDMID = ?", key), "消防水池配管");
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& work = dynamic_cast<TCDMWorkDialog&>(d);
        work.cdCDMWork->CDMUMEMO->setAsString("改了又取消");
        d.reject();
    });
    frame->EditWorkEntry();
    EXPECT_EQ(frame->cdCDMWork->CDMUMEMO->AsString(), "消防水池配管");

    // Registration is refused while the case is open, then goes after the tab closed.
    select(list, key);
    answerOk();
    run(list.AcCDMStart);
    EXPECT_TRUE(askedTexts().contains("案件編輯中...請先上傳及關閉視窗後再申請"));
    EXPECT_EQ(status(key), "編輯中");
    emit list.pcCDM->closeRequested(1);
    ASSERT_EQ(list.pcCDM->count(), 1);
    select(list, key);
    ModalAnswers::setNextAnswer(mrOk);
    run(list.AcCDMStart);
    EXPECT_EQ(status(key), "已掛號");
    EXPECT_EQ(newestHistory(key), "掛號");
    EXPECT_EQ(scalar("SELECT LHKIND FROM CDM WHERE CDMID = ?", key), "掛號");

    // Accepted by the authority; the closing application with its reason; closed.
    admin({"cdm-accept", key, "FD0001"});
    ageHistory(key);
    select(list, key);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& ask = dynamic_cast<TCDMAskDialog&>(d);
        ask.UpdateFinish();
        EXPECT_EQ(ask.HintMessage(), "請輸入申請理由");
        ask.edMemo->setPlainText("工程完工");
        confirm(ask);
    });
    run(list.AcSign);
    EXPECT_EQ(status(key), "結案中");
    EXPECT_EQ(scalar("SELECT HMEMO FROM CDMHISTORY WHERE CDMID = ? AND HKIND = '申請結案'", key), "工程完工");
    admin({"cdm-close", key});
    EXPECT_EQ(status(key), "已結案");

    // Closed: the case shows read only, yet site checks may still be filed.
    list.edClosed->setChecked(true);
    list.edBDate->setValue(QDate::currentDate().addDays(-1));
    select(list, key);
    run(list.AcModCase);
    frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->CanModify);
    EXPECT_FALSE(button(*frame, "存檔上傳"));
    ASSERT_EQ(frame->cdCDMAtx4->RecordCount(), 1);  // the one left after the deletion
    EXPECT_EQ(frame->cdCDMAtx4->AttxKey->AsString(), "4.7");
    shot(*frame, "frame-closed");
}

// The general attachments' grid as its user sees it: the files uploaded with "新增" while a row is
// chosen, the last of them chosen then; a row clicked stays chosen through a kind set with the
// right-click menu and "存檔上傳", and "查看檔案" opens the file of the row highlighted.
TEST_F(CDMWindows, AfterAnUploadAndASaveTheHighlightedRowIsTheOneViewed)
{
    TCDMForm& list = open();
    select(list, kEditing);
    run(list.AcModCase);
    TCDMFrame* frame = list.FrameOf(kEditing);
    ASSERT_TRUE(frame);
    TevBaseGridView* grid = GridViewOf(*frame, frame->cdCDMAtts->ClientDataSet());
    ASSERT_TRUE(grid);
    BringToFront(*grid);
    QWidget* page = grid;
    while (page && !ButtonIn(*page, {}, "查看檔案"))
        page = page->parentWidget();
    ASSERT_TRUE(page) << "the page of the grid with its buttons";
    const QString first = writeFile("委託書.pdf", "%PDF-1.4 letter");
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& upload = dynamic_cast<TUploadFileDialog&>(d);
        upload.AddFiles();
        upload.UpdateButtons();
        upload.bnConfirm->click();
    });
    ModalAnswers::setNextFileName(first);
    ASSERT_TRUE(Pressed(*page, {}, "新增"));
    ClickRow(*grid, 0);
    ASSERT_EQ(ChosenRows(*grid), ChosenRow(0));

    const QStringList files = {writeFile("平面圖A.pdf", "%PDF-1.4 A"),
                               writeFile("平面圖B.pdf", "%PDF-1.4 B")};
    const int before = grid->Model()->rowCount();
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& upload = dynamic_cast<TUploadFileDialog&>(d);
        upload.AddFiles();
        upload.UpdateButtons();
        upload.bnConfirm->click();
    });
    ModalAnswers::setNextFileName(files.join(u'\n'));
    ASSERT_TRUE(Pressed(*page, {}, "新增"));
    ASSERT_EQ(grid->Model()->rowCount(), before + 2);
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(before + 1)) << "the last file uploaded";

    ClickRow(*grid, before);
    ASSERT_EQ(frame->cdCDMAtts->CDMATTSNAME->AsString(), "平面圖A.pdf");
    frame->SetGeneralKind("1.2");  // as its right-click menu sets it
    ASSERT_TRUE(frame->HasPendingChanges());
    ASSERT_TRUE(Pressed(*frame, {}, "存檔上傳"));
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(before));

    ASSERT_TRUE(Pressed(*page, {}, "查看檔案"));
    ASSERT_EQ(opened.size(), 1);
    QFile viewed(opened.back());
    ASSERT_TRUE(viewed.open(QIODevice::ReadOnly));
    EXPECT_EQ(viewed.readAll(), "%PDF-1.4 A") << "the file of the row highlighted";
}

// The upload dialog of a tab whose documents have kinds ("監造報表", "施工重點查核") shows each
// file's kind by its name in the tab's kind list, as the tab's grid shows it, and uploads its code.
TEST_F(CDMWindows, TheUploadDialogShowsTheKindsByTheirNames)
{
    TCDMForm& list = open();
    select(list, kEditing);
    run(list.AcModCase);
    TCDMFrame* frame = list.FrameOf(kEditing);
    ASSERT_TRUE(frame);
    const struct {
        int category;
        const char* chosen;  // in "附件類別"
        const char* typed;   // in the second file's kind cell, to choose ...
        const char* second;  // ... this kind
        QStringList codes;
    } cases[] = {
        {9, "監造報表", "監", "監造報表", {"9.1", "9.1"}},
        {4, "消防水池施工查核", "排", "排煙開口施工查核", {"4.1", "4.3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        TevBaseGridView* grid = GridViewOf(*frame, frame->CategoryDataSet(c.category)->ClientDataSet());
        ASSERT_TRUE(grid);
        BringToFront(*grid);
        QWidget* page = grid;
        while (page && !ButtonIn(*page, {}, "新增"))
            page = page->parentWidget();
        ASSERT_TRUE(page) << "the page of the grid with its buttons";
        const QStringList files = {writeFile(QStringLiteral("第%1類A.pdf").arg(c.category), "%PDF-1.4 A"),
                                   writeFile(QStringLiteral("第%1類B.pdf").arg(c.category), "%PDF-1.4 B")};
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            auto& upload = dynamic_cast<TFileUploadWithImageComboDialog&>(d);
            ASSERT_TRUE(ChooseKind(upload, c.chosen));
            ASSERT_TRUE(AddThroughPicker(upload, files));
            EXPECT_EQ(ShownKinds(upload), QStringList({c.chosen, c.chosen}));
            TypeKind(upload, 1, c.typed);
            EXPECT_EQ(ShownKinds(upload), QStringList({c.chosen, c.second}));
            EXPECT_EQ(StoredKinds(upload), c.codes);
            shot(d, QStringLiteral("upload-kinds-%1").arg(c.category));
            ASSERT_TRUE(Pressed(d, {}, "確認上傳"));
        });
        const int before = grid->Model()->rowCount();
        ASSERT_TRUE(Pressed(*page, {}, "新增"));
        ASSERT_EQ(grid->Model()->rowCount(), before + 2);
        const int kind = ColumnOf(*grid, frame->CategoryDataSet(c.category)->CDMATTSKIND);
        EXPECT_EQ(DisplayedText(*grid, grid->Model()->index(before + 1, kind)), c.second) << "the tab's grid";
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CDMATTSKIND, ',') FROM (SELECT CDMATTSKIND FROM CDMATTS WHERE "
                         "CDMID = ? AND CDMATTSNAME LIKE '第" +
                             QString::number(c.category) + "類%' ORDER BY CDMATTSNAME)",
                         kEditing),
                  c.codes.join(u','));
    }
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// A kind chosen for a general attachment waits for "存檔上傳": closing the tab without it asks
// whether to upload, as for the case record, and sends the kind when the user agrees.
TEST_F(CDMWindows, ClosingTheTabAsksToUploadKindsSetOnGeneralAttachments)
{
    TCDMForm& list = open();
    select(list, kEditing);
    run(list.AcModCase);
    TCDMFrame* frame = list.FrameOf(kEditing);
    ASSERT_TRUE(frame);
    // The own number's hint: "中文" beside the editor, the long one in the status bar.
    QStringList shortHints;
    for (const QWidget* w : frame->findChildren<QWidget*>())
        if (w->statusTip() == "可自行輸入編號方便自行管理，本編號與申報流程無關")
            shortHints << w->toolTip();
    EXPECT_EQ(shortHints, QStringList({"中文"}));

    const QString letter = writeFile("委託書.pdf", "%PDF-1.4 letter");
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& upload = dynamic_cast<TUploadFileDialog&>(d);
        upload.AddFiles();
        upload.UpdateButtons();
        upload.bnConfirm->click();
    });
    ModalAnswers::setNextFileName(letter);
    frame->UploadAttachments();
    ASSERT_TRUE(frame->cdCDMAtts->Locate("CDMATTSNAME", "委託書.pdf"));
    const QString general = frame->cdCDMAtts->CDMATTSID->AsString();
    const QString storedKind = "SELECT COALESCE(CDMATTSKIND, '-') FROM CDMATTS WHERE CDMATTSID = ?";
    EXPECT_FALSE(frame->cdCDM->CheckCanApply()) << "the case record itself is unchanged";

    // Declined: the tab closes and the kind is dropped.
    frame->SetGeneralKind("1.2");
    ModalAnswers::clearAsked();
    ModalAnswers::setNextAnswer(mrCancel);
    emit list.pcCDM->closeRequested(1);
    ASSERT_EQ(list.pcCDM->count(), 1);
    EXPECT_EQ(askedTexts(), QStringList({"資料未上傳, 是否上傳"}));
    EXPECT_EQ(scalar(storedKind, general), "-");

    // Agreed: the kind reaches the server.
    run(list.AcModCase);
    frame = list.FrameOf(kEditing);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->cdCDMAtts->Locate("CDMATTSID", general));
    frame->SetGeneralKind("1.3");
    ModalAnswers::setNextAnswer(mrOk);
    emit list.pcCDM->closeRequested(1);
    ASSERT_EQ(list.pcCDM->count(), 1);
    EXPECT_EQ(scalar(storedKind, general), "1.3");
}

TEST_F(CDMWindows, AWithdrawnRegistrationGoesBackToWhatTheHistoryGives)
{
    TCDMForm& list = open();
    const auto registerCase = [&] {
        ageHistory(kEditing);
        select(list, kEditing);
        ModalAnswers::setNextAnswer(mrOk);
        run(list.AcCDMStart);
        ageHistory(kEditing);
    };
    const auto withdraw = [&] {
        select(list, kEditing);
        ModalAnswers::setNextAnswer(mrOk);
        ModalAnswers::setNextAnswer(mrOk);
        run(list.AcWithdraw);
    };

    registerCase();
    EXPECT_EQ(status(kEditing), "已掛號");
    withdraw();
    EXPECT_EQ(status(kEditing), "編輯中");
    EXPECT_EQ(newestHistory(kEditing), "取消掛件");

    registerCase();
    admin({"cdm-return", kEditing, "--memo", "缺委託書"});
    EXPECT_EQ(status(kEditing), "已退件");
    registerCase();
    withdraw();
    EXPECT_EQ(status(kEditing), "已退件");
    EXPECT_EQ(list.cdCDMList->CDMSTATUS->AsString(), "已退件");  // the list was read again
}

// The professional's parties of a case in editing: his assistant and a company picked, then the
// company cleared, each reaching the server with "存檔上傳"; his own card shown. A case under
// supervision takes a reply: a history row that becomes the case's latest.
TEST_F(CDMWindows, TheFramesPickersSetTheCaseAndAReplyIsItsLatestHistory)
{
    server->database().exec(
        QStringLiteral("UPDATE CDM SET KaSUBUSERID = NULL, KaCOMPID = NULL WHERE CDMID = ?"), {kEditing});
    TCDMForm& list = open();
    select(list, kEditing);
    run(list.AcModCase);
    TCDMFrame* frame = list.FrameOf(kEditing);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(ButtonsIn(*frame, {}, "案件回覆").isEmpty()) << "no reply while editing";

    ModalAnswers::setNextAnswer([](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<TKaSubUserSelectDialog*>(&d)) << d.metaObject()->className();
        confirm(dynamic_cast<TConfirmDialog&>(d));
    });
    ASSERT_TRUE(Pressed(*frame, "助理", "設定"));
    ModalAnswers::setNextAnswer([](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<TKaCompSelectDialog*>(&d)) << d.metaObject()->className();
        confirm(dynamic_cast<TConfirmDialog&>(d));
    });
    ASSERT_TRUE(Pressed(*frame, "檢修公司", "設定"));
    EXPECT_EQ(frame->cdCDM->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
    QString card;
    ModalAnswers::setNextAnswer([&card](QDialog& d) {
        auto* man = dynamic_cast<TKaManDialog*>(&d);
        ASSERT_TRUE(man) << d.metaObject()->className();
        card = man->cdEMan->CNAME->AsString();
        confirm(*man);
    });
    ASSERT_TRUE(Pressed(*frame, "專技人員", "查詢"));
    EXPECT_EQ(card, "王小明");
    ASSERT_TRUE(Pressed(*frame, {}, "存檔上傳"));
    EXPECT_EQ(scalar("SELECT KaSUBUSERID || '|' || KaCOMPID FROM CDM WHERE CDMID = ?", kEditing),
              "H221304585|12345675");

    ModalAnswers::setNextAnswer([](QDialog& d) {
        TevButton* clear = ButtonIn(d, {}, "清除設定");
        ASSERT_TRUE(clear) << d.metaObject()->className();
        clear->click();
    });
    ASSERT_TRUE(Pressed(*frame, "檢修公司", "設定"));
    ASSERT_TRUE(Pressed(*frame, {}, "存檔上傳"));
    EXPECT_EQ(scalar("SELECT COALESCE(KaCOMPID, '-') FROM CDM WHERE CDMID = ?", kEditing), "-");

    ageHistory(kSupervising);
    select(list, kSupervising);
    run(list.AcModCase);
    frame = list.FrameOf(kSupervising);
    ASSERT_TRUE(frame);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* reply = dynamic_cast<TCDMAnsDialog*>(&d);
        ASSERT_TRUE(reply) << d.metaObject()->className();
        reply->UpdateFinish();
        EXPECT_EQ(reply->HintMessage(), "請輸入案件回覆");
        reply->edMemo->setPlainText("消防水池已完成配管");
        confirm(*reply);
    });
    ASSERT_TRUE(Pressed(*frame, {}, "案件回覆"));
    EXPECT_EQ(newestHistory(kSupervising), "案件回覆");
    EXPECT_EQ(scalar("SELECT HMEMO || '|' || USERNAME FROM CDMHISTORY WHERE CDMID = ? AND HKIND = '案件回覆'",
                     kSupervising),
              "消防水池已完成配管|王小明");
    EXPECT_EQ(scalar("SELECT LHKIND FROM CDM WHERE CDMID = ?", kSupervising), "案件回覆");
}

// The company's parties: it picks the professional (who brings his company along) and is shown its
// own card.
TEST_F(CDMWindows, TheCompanyPicksTheProfessionalAndSeesItsCard)
{
    TCDMForm& list = open("company");
    select(list, kEditing);
    run(list.AcModCase);
    TCDMFrame* frame = list.FrameOf(kEditing);
    ASSERT_TRUE(frame);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* picker = dynamic_cast<TKaManSelectDialog*>(&d);
        ASSERT_TRUE(picker) << d.metaObject()->className();
        ASSERT_TRUE(picker->cdKaUserList->Locate("KaUSERID", "T128055466"));  // 測試人員 of the company
        confirm(*picker);
    });
    ASSERT_TRUE(Pressed(*frame, "專技人員", "設定"));
    EXPECT_EQ(frame->cdCDM->KaUSERNAME->AsString(), "測試人員");
    EXPECT_EQ(frame->cdCDM->KaCOMPID->AsString(), "12345675");
    QString company;
    ModalAnswers::setNextAnswer([&company](QDialog& d) {
        auto* card = dynamic_cast<TKaCompDialog*>(&d);
        ASSERT_TRUE(card) << d.metaObject()->className();
        company = card->cdEComp->IDNO->AsString();
        confirm(*card);
    });
    ASSERT_TRUE(Pressed(*frame, "檢修公司", "查詢"));
    EXPECT_EQ(company, "消檢字第0001號");
    ASSERT_TRUE(Pressed(*frame, {}, "存檔上傳"));
    EXPECT_EQ(scalar("SELECT KaUSERID FROM CDM WHERE CDMID = ?", kEditing), "T128055466");
}

// "刪除案件" asks, closes the case's open tab and deletes the case; a case under supervision cannot
// be deleted.
TEST_F(CDMWindows, DeletingACaseClosesItsTabAfterAsking)
{
    TCDMForm& list = open();
    select(list, kSupervising);
    EXPECT_TRUE(Disabled(list, {}, "刪除案件"));
    select(list, kEditing);
    run(list.AcModCase);
    ASSERT_EQ(list.pcCDM->count(), 2);
    ASSERT_TRUE(list.cdCDMList->Locate("CDMID", kEditing));
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    ASSERT_TRUE(Pressed(list, {}, "刪除案件"));
    EXPECT_EQ(askedTexts().last(), "刪除本筆資料 ?");
    EXPECT_EQ(list.pcCDM->count(), 1);
    EXPECT_EQ(server->database().scalar("SELECT COUNT(*) FROM CDM WHERE CDMID = ?", {kEditing}).toInt(), 0);
}

TEST_F(CDMWindows, TheAuthorizationLetterNamesTheCaseAndTheAuthority)
{
    TCDMForm& list = open();
    select(list, kSupervising);
    run(list.AcModCase);
    TCDMFrame* frame = list.FrameOf(kSupervising);
    ASSERT_TRUE(frame);
    // The annotated site check stays.
    ASSERT_TRUE(frame->cdCDMAtt4->Locate("CDMATTSID", kAnnotatedDocument));
    EXPECT_FALSE(frame->CanDeleteAttachment(4));
    EXPECT_EQ(frame->cdCDMAtx4->RecordCount(), 1);
    EXPECT_EQ(frame->cdCDMAtx4->AttxCnt->AsInteger(), 2);

    for (TevPageControl* pc : frame->findChildren<TevPageControl*>())
        for (int i = 0; i < pc->count(); ++i)
            if (const QString tab = pc->tabText(i); tab == "施工重點查核" || tab == "消防工程進度登錄" ||
                                                    tab == "關聯會審資料" || tab == "處理歷程") {
                pc->setCurrentIndex(i);
                shot(*frame, "frame-" + tab);
            }

    QPushButton* letter = button(*frame, "監造人委託書");
    ASSERT_TRUE(letter);
    letter->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/監造人委託書.pdf"));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", opened[0], "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(QRegularExpression("\\s"));
    for (const char* expected : {"監造人委託書", "茲委託王小明消防設備師", "信義集合住宅新建工程",
                                 "臺北市信義區松仁路88號", "此致", "10207版"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    if (qEnvironmentVariableIsSet("CASEDESK_CDM_SHOTS"))
        QFile::copy(opened[0], QDir(qEnvironmentVariable("CASEDESK_CDM_SHOTS")).filePath("letter.pdf"));
}

TEST(CDMLetter, EveryBlockShowsAllItsLines)
{
    test::installReportFonts();
    AuthorizationLetterData d;
    d.KaUSERNAME = "王小明";
    d.SAMNAME = "信義集合住宅新建工程";
    d.SAMADDR = "臺北市信義區松仁路88號";
    d.CAMBUILDLIC = "112建字第0120號";
    d.FireDepName = "臺北市政府消防局";
    d.CNAME = "幸福建設股份有限公司";
    d.INVOICE_NO = "12345675";
    d.TEL = "02-23456789";
    d.ADDR = "臺北市信義區松仁路88號";
    const std::unique_ptr<TCodeRep> letter = NewAuthorizationLetterReport(d);
    EXPECT_EQ(test::boxesCutShort(*letter->Prepared()), QStringList());
}

// The plan-review list window offscreen, logged in to localserver in-process as the seed's
// professional: the list and its filters, opening, copying and deleting cases, the online
// registration (failures listed, then a good registration with its form and history), its
// withdrawal, the application form's preview and the case record, and the required-equipment
// calculator of the second authority.

#include "cases/cam_cbm/widgets/camform.h"

#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/equipmentdialog.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/programfiles.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/repository.h"
#include "framework/gui/statusbar.h"
#include "framework/gui/web/bulletinpanel.h"
#include "shell/authority.h"
#include "shell/modulewindows.h"
#include "tests/cases/cam_cbm/widgets/caselistformtest.h"
#include "tests/platform/report/reporttestsupport.h"
#include "tests/support/documentsfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QSqlQuery>
#include <QUrl>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;

namespace {

const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");         // 未掛號
const QString kRegisteredCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000002}");  // 已掛號
const QString kReceivedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}");    // 已收件

class CAMFormTest : public CaseListFormTest {
protected:
    CAMFormTest() : CaseListFormTest(MenuEntry::CAM, &RegisterCAMForm, "CASEDESK_CAM_SHOTS") {}
    void TearDown() override
    {
        delete CAMForm.data();
        CaseListFormTest::TearDown();
    }

    TCAMForm& form()
    {
        openFromMenu();
        return *CAMForm;
    }
    void select(TCAMForm& f, const QString& camId)
    {
        ASSERT_TRUE(f.cdCAMList->Locate(QStringLiteral("CAMID"), camId));
    }
};

TEST_F(CAMFormTest, ListsOpensCopiesAndDeletesCases)
{
    TCAMForm& f = form();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("審查案件"));
    EXPECT_TRUE(f.findChild<BulletinPanel*>());  // the first authority's bulletin, in the window
    EXPECT_TRUE(opened.isEmpty());               // and in no browser
    EXPECT_EQ(f.cdCAMList->RecordCount(), 6);    // the case closed 700 days ago is left out
    f.edAllCase->setChecked(true);
    f.QueryCases();
    EXPECT_EQ(f.cdCAMList->RecordCount(), 7);
    f.edCAMNum->setValue(1004);
    f.edCAMName->setText(QStringLiteral("不存在"));
    f.QueryCases();
    EXPECT_EQ(f.cdCAMList->RecordCount(), 1);
    f.edCAMNum->setValue(0);
    f.edCAMName->clear();
    f.edAllCase->setChecked(false);
    f.QueryCases();
    main->resize(1280, 760);
    main->show();
    f.showMaximized();
    QCoreApplication::processEvents();
    shot(*main, QStringLiteral("camform.png"));

    // Open: a tab of the case; a copy of an open case is refused.
    select(f, kNewCase);
    EXPECT_TRUE(enabled(f, u"編輯案件"));
    trigger(f, u"編輯案件");
    ASSERT_EQ(f.pcCAM->count(), 2);
    EXPECT_EQ(f.pcCAM->tabText(1), QStringLiteral("案件:幸福大樓新建工程"));
    ASSERT_NE(f.FrameOf(kNewCase), nullptr);
    select(f, kNewCase);
    ModalAnswers::setNextAnswer(QMessageBox::Ok);
    trigger(f, u"另存新案件");
    EXPECT_TRUE(askedTexts().join(u'|').contains(QStringLiteral("案件開啟中...請先上傳及關閉視窗後再複製")));

    // Closing the tab reads the list again, standing on the closed case.
    f.cdCAMList->First();
    EXPECT_TRUE(f.CanCloseCaseTab(1));
    EXPECT_EQ(f.cdCAMList->CAMID->AsString(), kNewCase);
    delete f.pcCAM->widget(1);

    // Copy: a new case in "未掛號", opened in a tab.
    const int cases = f.cdCAMList->RecordCount();
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"另存新案件");
    EXPECT_EQ(f.cdCAMList->RecordCount(), cases + 1);
    const QString copy = f.cdCAMList->CAMID->AsString();
    EXPECT_NE(copy, kNewCase);
    EXPECT_EQ(f.cdCAMList->STATUS->AsString(), QStringLiteral("未掛號"));
    EXPECT_NE(f.FrameOf(copy), nullptr);

    // Delete: the copy goes; a registered case cannot be deleted.
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"刪除案件");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAM WHERE CAMID = ?"), {copy}).toInt(), 0);
    select(f, kRegisteredCase);
    EXPECT_FALSE(enabled(f, u"刪除案件"));
}

// "申請書預覽" first stores the selected case as the first authority keeps it ("臺" for "台", the
// case area as the floors' sum, no leading zero on a permit), then opens the server's form of that
// case (a save offered only when no program opens it); "案件記錄" shows the selected case's
// history under its name.
TEST_F(CAMFormTest, ThePreviewAndTheRecordShowTheSelectedCase)
{
    exec(QStringLiteral("UPDATE CAM SET ADDR = '台北市大安區信義路三段100號', USELIC = '0112使字第0001號',"
                        " CASEAREA = 1 WHERE CAMID = ?"),
         {kNewCase});
    TCAMForm& f = form();
    QStringList names, texts;
    SetUrlOpener([&](const QUrl& url) {
        names << url.fileName();
        texts << pdfText(url.toLocalFile());
        return true;
    });
    select(f, kNewCase);
    trigger(f, u"申請書預覽");
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0], QStringLiteral("審查案件申請書.pdf"));
    for (const QString& text :
         {QStringLiteral("審查案件申請書"), QStringLiteral("工程名稱: 幸福大樓新建工程"),
          QStringLiteral("建築地址: 臺北市大安區信義路三段100號")})
        EXPECT_TRUE(texts[0].contains(text)) << text.toStdString() << "\n" << texts[0].toStdString();
    QSqlQuery stored = server->database().exec(
        QStringLiteral("SELECT ADDR, CASEAREA, USELIC FROM CAM WHERE CAMID = ?"), {kNewCase});
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), QStringLiteral("臺北市大安區信義路三段100號"));
    EXPECT_DOUBLE_EQ(stored.value(1).toDouble(), 2162.75 + 3 * 2162.5);
    EXPECT_EQ(stored.value(2).toString(), QStringLiteral("112使字第0001號"));

    // No program opens it: one question, and on yes the save chooser in the user's documents
    // folder with the form's name (not the working folder).
    const DocumentsFolder documents;
    SetUrlOpener([](const QUrl&) { return false; });
    ModalAnswers::clearAsked();
    ModalAnswers::setNextAnswer(QMessageBox::Yes);  // "無法執行預設程式, 是否存檔 ?"
    ModalAnswers::setNextFileName(QString());       // and the save cancelled
    trigger(f, u"申請書預覽");
    const QList<ModalAnswers::Asked> asked = ModalAnswers::asked();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, QStringLiteral("無法執行預設程式, 是否存檔 ?"));
    EXPECT_EQ(asked[1].kind, QStringLiteral("save"));
    EXPECT_EQ(asked[1].folder, documents.path());
    EXPECT_EQ(asked[1].text, QStringLiteral("審查案件申請書.pdf"));

    select(f, kReceivedCase);
    QString caption;
    QStringList cells;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        caption = d.windowTitle();
        auto* view = d.findChild<TevRecordGridView*>();
        ASSERT_TRUE(view);
        for (int row = 0; row < view->model()->rowCount(); ++row)
            for (int column = 0; column < view->model()->columnCount(); ++column)
                cells << view->model()->index(row, column).data().toString();
        d.accept();
    });
    trigger(f, u"案件記錄");
    EXPECT_EQ(caption, QStringLiteral("光明商場變更設計"));
    EXPECT_TRUE(cells.contains(QStringLiteral("掛號")) && cells.contains(QStringLiteral("收件")))
        << cells.join(u'|').toStdString();
}

class NewCaseForm : public TCAMForm {
protected:
    bool RunNewCaseDialog(TCAMNewDialog& dialog) override
    {
        TCAMCDSEx& cam = *dialog.cdCAM;
        cam.Append();
        cam.KIND->setAsString(QStringLiteral("新建"));
        cam.CAMNAME->setAsString(QStringLiteral("新的案件"));
        cam.BHEIGHT->setAsFloat(10);
        cam.UFLOOR->setAsFloat(3);
        cam.ALLAREA->setAsFloat(300);
        cam.S204->setAsString(QStringLiteral("G02"));
        return true;
    }
};

TEST_F(CAMFormTest, ANewCaseIsStoredAndOpened)
{
    QPointer<NewCaseForm> window;
    NewCaseForm& f = *main->ShowMDIForm(window);
    f.NewCase();
    ASSERT_EQ(f.pcCAM->count(), 2);
    EXPECT_EQ(f.pcCAM->tabText(1), QStringLiteral("新的案件"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT STATUS || KaUSERID FROM CAM WHERE CAMNAME = '新的案件'")).toString(),
        QStringLiteral("未掛號A123456789"));
}

TEST_F(CAMFormTest, RegistrationListsEveryFailureThenRegistersAndIsWithdrawn)
{
    AuthorityIndex = 2;  // neither the checklist nor the calculator
    exec(QStringLiteral("UPDATE CAM SET BUILDLIC = ' ', USERMAN = NULL WHERE CAMID = ?"), {kNewCase});
    exec(QStringLiteral(
             "UPDATE CAMFILES SET CAMFILE = x'' WHERE CAMFILESGUID IN (SELECT CAMATTSGUID FROM CAMATTS"
             " WHERE CAMID = ?)"),
         {kNewCase});
    TCAMForm& f = form();
    select(f, kNewCase);
    ASSERT_TRUE(enabled(f, u"網路掛號"));
    // An expired company accreditation stops it first.
    exec(QStringLiteral("UPDATE KaCOMP SET VALIDTRU = '2000/01/02 00:00:00' WHERE KaCOMPID = '12345675'"));
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"網路掛號");
    EXPECT_EQ(askedTexts().last(), QStringLiteral("機構證照資料已過期(2000/01/02),無法申報案件"));
    exec(QStringLiteral("UPDATE KaCOMP SET VALIDTRU = NULL WHERE KaCOMPID = '12345675'"));
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"網路掛號");
    EXPECT_EQ(askedTexts().last(), QStringLiteral("未輸入建照號碼(無資料請輸入「無」)\n未輸入聯絡人\n"
                                                  "附件消防設備平面圖.pdf檔案大小為零請刪除附件重新上傳"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM CAM WHERE CAMID = ?"), {kNewCase}).toString(),
              QStringLiteral("未掛號"));

    exec(QStringLiteral("UPDATE CAM SET BUILDLIC = '無', USERMAN = '王小明' WHERE CAMID = ?"), {kNewCase});
    exec(QStringLiteral("UPDATE CAMFILES SET CAMFILE = '%PDF' WHERE CAMFILESGUID IN (SELECT CAMATTSGUID FROM"
                        " CAMATTS WHERE CAMID = ?)"),
         {kNewCase});
    select(f, kNewCase);
    ModalAnswers::setNextAnswer(mrOk);  // "是否掛號 ?"
    trigger(f, u"網路掛號");
    EXPECT_EQ(askedTexts().last(), QStringLiteral("是否掛號 ?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM CAM WHERE CAMID = ?"), {kNewCase}).toString(),
              QStringLiteral("已掛號"));
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT F.CAMFILE FROM CAMATTS A JOIN CAMFILES F ON F.CAMFILESGUID = "
                              "A.CAMATTSGUID WHERE A.CAMID = ? AND A.CAMSEQ = 0 AND A.CAMATTSKIND = '00'"),
               {kNewCase})
            .toByteArray()
            .startsWith("%PDF"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT HKIND FROM CAMHISTORY WHERE CAMID = ? ORDER BY HDATE DESC"), {kNewCase})
            .toString(),
        QStringLiteral("掛號"));
    EXPECT_TRUE(main->StatusBar->Hint().isEmpty());

    // The list was read again: the case may be withdrawn by its professional, asked twice (a
    // second later than the registration, as the history is keyed by the second).
    exec(QStringLiteral("UPDATE CAMHISTORY SET HDATE = '2000/01/01 00:00:00' WHERE CAMID = ?"), {kNewCase});
    select(f, kNewCase);
    EXPECT_FALSE(enabled(f, u"網路掛號"));
    ASSERT_TRUE(enabled(f, u"取消掛件"));
    ModalAnswers::setNextAnswer(mrOk);
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"取消掛件");
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM CAM WHERE CAMID = ?"), {kNewCase}).toString(),
              QStringLiteral("未掛號"));
}

TEST_F(CAMFormTest, TheSecondAuthorityConfirmsTheRequiredEquipment)
{
    AuthorityIndex = 1;
    exec(QStringLiteral("INSERT INTO CAMEQP (CAMID, SYA01) VALUES (?, '99')"), {kNewCase});
    exec(QStringLiteral("INSERT INTO CAMFI (CAMID, CAMFI) VALUES (?, 'Y')"), {kNewCase});
    TCAMForm& f = form();
    select(f, kNewCase);
    int calculated = 0;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = static_cast<TCalcSYA01Dialog&>(d);
        EXPECT_EQ(dialog.edLaw->currentIndex(), 0);  // permit date of the seed: recent
        EXPECT_TRUE(dialog.cdCAMEQP->IsEmpty());
        dialog.UpdateFinish();
        EXPECT_FALSE(dialog.FinishAction()->isEnabled());
        EXPECT_EQ(dialog.HintMessage(), QStringLiteral("請按計算產生應設消防設備"));
        dialog.Calculate();
        calculated = dialog.cdCAMEQP->RecordCount();
        dialog.Calculate();  // a second calculation replaces the rows
        EXPECT_EQ(dialog.cdCAMEQP->RecordCount(), calculated);
        shot(d, QStringLiteral("equipment.png"));
        dialog.FinishButton()->click();
    });
    ModalAnswers::setNextAnswer(mrOk);      // "確認應設置以下消防設備"
    ModalAnswers::setNextAnswer(mrCancel);  // "是否掛號 ?"
    trigger(f, u"網路掛號");
    EXPECT_GT(calculated, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAMEQP WHERE CAMID = ?"), {kNewCase}).toInt(),
              calculated);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAMEQP WHERE SYA01 = '99'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM CAM WHERE CAMID = ?"), {kNewCase}).toString(),
              QStringLiteral("未掛號"));
}

}  // namespace

TEST_F(CAMFormTest, TheNewCaseDialogsCaseIsStored)
{
    AuthorityIndex = 2;  // application items as ticked boxes, permits asked for
    TCAMForm& f = form();
    ModalAnswers::setNextAnswer([](QDialog& d) {
        TCAMCDSEx& cam = *dynamic_cast<TCAMNewDialog&>(d).cdCAM;
        cam.Edit();  // the first edit makes the new case
        cam.KIND->setAsString(QStringLiteral("新建"));
        cam.CAMNAME->setAsString(QStringLiteral("對話框的案件"));
        cam.ADDR->setAsString(QStringLiteral("臺北市"));
        cam.BUILDLIC->setAsString(QStringLiteral("無"));
        cam.USELIC->setAsString(QStringLiteral("無"));
        cam.BHEIGHT->setAsFloat(10);
        cam.UFLOOR->setAsFloat(3);
        cam.ALLAREA->setAsFloat(300);
        cam.S204->setAsString(QStringLiteral("G02"));
        auto& dialog = static_cast<TConfirmDialog&>(d);
        dialog.UpdateFinish();
        ASSERT_TRUE(dialog.FinishButton()->isEnabled());
        dialog.FinishButton()->click();
    });
    trigger(f, u"新案件");
    ASSERT_EQ(f.pcCAM->count(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM CAM WHERE CAMNAME = '對話框的案件'")).toString(),
              QStringLiteral("未掛號"));
}

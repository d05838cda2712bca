// The site-inspection list window offscreen, logged in to localserver in-process as the seed's
// professional: the list and its filters, opening, copying and deleting cases, closing a case tab
// with an edit not yet uploaded, the online registration (every failure listed, then a good
// registration with its form and history), its withdrawal, and the site-inspection checks of the
// first and second authorities.

#include "cases/cam_cbm/widgets/cbmform.h"

#include "cases/cam_cbm/widgets/cbmdialogs.h"
#include "cases/cam_cbm/widgets/cbmframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/programfiles.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/statusbar.h"
#include "framework/gui/web/bulletinpanel.h"
#include "shell/authority.h"
#include "shell/modulewindows.h"
#include "tests/cases/cam_cbm/widgets/caselistformtest.h"
#include "tests/platform/report/reporttestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

using namespace casedesk;
using namespace casedesk::cbmrm;
using namespace casedesk::test;

namespace {

QString SeedCase(int n)
{
    return QStringLiteral("{CB3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
const QString kNewCase = SeedCase(1), kReturnedCase = SeedCase(4), kAwaitingSignature = SeedCase(5);

class CBMFormTest : public CaseListFormTest {
protected:
    CBMFormTest() : CaseListFormTest(MenuEntry::CBM, &RegisterCBMForm, "CASEDESK_CBM_SHOTS") {}
    void TearDown() override
    {
        delete CBMForm.data();
        CaseListFormTest::TearDown();
    }

    TCBMForm& form()
    {
        openFromMenu();
        return *CBMForm;
    }
    QString status(const QString& cbmId)
    {
        return scalar(QStringLiteral("SELECT STATUS FROM CBM WHERE CBMID = ?"), {cbmId}).toString();
    }
    void select(TCBMForm& f, const QString& cbmId)
    {
        ASSERT_TRUE(f.cdCBMList->Locate(QStringLiteral("CBMID"), cbmId));
    }
    // Registers the selected case, answering the text dialog or the question; the last text asked.
    QString registerSelected(TCBMForm& f, int answer = mrOk)
    {
        EXPECT_TRUE(enabled(f, u"網路掛號"));
        ModalAnswers::setNextAnswer(answer);
        f.ActionOf(QStringLiteral("網路掛號"))->trigger();
        return askedTexts().isEmpty() ? QString() : askedTexts().last();
    }
};

TEST_F(CBMFormTest, ListsOpensCopiesAndDeletesCases)
{
    TCBMForm& f = form();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("勘查案件"));
    EXPECT_TRUE(f.findChild<BulletinPanel*>());  // the first authority's bulletin, in the window
    EXPECT_TRUE(opened.isEmpty());               // and in no browser
    EXPECT_TRUE(f.cdCBMList->ISPROOFED->Visible());
    EXPECT_FALSE(f.cdCBMList->A02->Visible());
    EXPECT_EQ(f.cdCBMList->RecordCount(), 6);  // the case closed 600 days ago is left out
    f.edAllCase->setChecked(true);
    f.QueryCases();
    EXPECT_EQ(f.cdCBMList->RecordCount(), 7);
    f.edCBMName->setText(QStringLiteral("醫院"));
    f.edCBMAddr->setText(QStringLiteral("仁愛路"));
    f.QueryCases();
    ASSERT_EQ(f.cdCBMList->RecordCount(), 1);
    EXPECT_EQ(f.cdCBMList->CBMID->AsString(), kAwaitingSignature);
    f.edCBMNum->setValue(2004);  // the number alone counts
    f.QueryCases();
    ASSERT_EQ(f.cdCBMList->RecordCount(), 1);
    EXPECT_EQ(f.cdCBMList->CBMNUM->AsInteger(), 2004);
    f.edCBMNum->setValue(0);
    f.edCBMName->clear();
    f.edCBMAddr->clear();
    f.edAllCase->setChecked(false);
    f.QueryCases();
    main->resize(1280, 760);
    main->show();
    f.showMaximized();
    QCoreApplication::processEvents();
    shot(*main, QStringLiteral("cbmform.png"));

    // Open: a tab of the case; a copy of an open case is refused.
    select(f, kNewCase);
    trigger(f, u"編輯案件");
    ASSERT_EQ(f.pcCBM->count(), 2);
    EXPECT_EQ(f.pcCBM->tabText(1), QStringLiteral("案件:幸福大樓竣工勘查"));
    ASSERT_NE(f.FrameOf(kNewCase), nullptr);
    select(f, kNewCase);
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"另存新案件");
    EXPECT_TRUE(askedTexts().join(u'|').contains(QStringLiteral("案件開啟中...請先上傳及關閉視窗後再複製")));
    f.cdCBMList->First();
    EXPECT_TRUE(f.CanCloseCaseTab(1));
    EXPECT_EQ(f.cdCBMList->CBMID->AsString(), kNewCase);  // the list stands on the closed case
    delete f.pcCBM->widget(1);

    // Copy: a new "未掛號" case of the user with the floors' changed and total areas, without the
    // link to the plan-review case; opened in a tab.
    const QString linked = SeedCase(6);
    select(f, linked);
    const int cases = f.cdCBMList->RecordCount();
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"另存新案件");
    EXPECT_EQ(askedTexts().last(), QStringLiteral("複製本案件到新案件編輯 ?"));
    EXPECT_EQ(f.cdCBMList->RecordCount(), cases + 1);
    const QString copy = f.cdCBMList->CBMID->AsString();
    EXPECT_NE(copy, linked);
    EXPECT_EQ(f.cdCBMList->STATUS->AsString(), QStringLiteral("未掛號"));
    EXPECT_NE(f.FrameOf(copy), nullptr);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CAMID FROM CBM WHERE CBMID = ?"), {copy}).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CBMFLOOR C JOIN CBMFLOOR O ON O.BLEVEL = C.BLEVEL"
                                    " WHERE C.CBMID = ? AND O.CBMID = ? AND C.AREA_TOTAL = O.AREA_TOTAL"
                                    " AND C.AREA_CHANGE IS NULL"),
                     {copy, linked})
                  .toInt(),
              3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CBMPAGE WHERE CBMID = ?"), {copy}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ?"), {copy}).toInt(), 0);
    ASSERT_TRUE(f.CanCloseCaseTab(1));
    delete f.pcCBM->widget(1);

    // Delete: the copy goes; a registered case cannot be deleted.
    select(f, copy);
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"刪除案件");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CBM WHERE CBMID = ?"), {copy}).toInt(), 0);
    select(f, SeedCase(2));
    EXPECT_FALSE(enabled(f, u"刪除案件"));
}

// An edit still in the frame's editor (not posted) is not lost when its tab closes: the window
// asks, and uploads it when confirmed.
class NewCaseForm : public TCBMForm {
protected:
    bool RunNewCaseDialog(TCBMNewDialog& dialog) override
    {
        TCBMCDSEx& cbm = *dialog.cdCBM;
        cbm.Edit();
        cbm.CBMNAME->setAsString(QStringLiteral("新的勘查案件"));
        cbm.BHEIGHT->setAsFloat(10);
        cbm.UFLOOR->setAsFloat(3);
        cbm.ALLAREA->setAsFloat(300);
        cbm.S204->setAsString(QStringLiteral("G02"));
        return true;
    }
};

// The site-inspection twin's "申請書預覽" opens its own print service's form of the selected case;
// "案件記錄" shows that case's history under its name.
TEST_F(CBMFormTest, ThePreviewAndTheRecordShowTheSelectedCase)
{
    TCBMForm& f = form();
    QStringList names, texts;
    SetUrlOpener([&](const QUrl& url) {
        names << url.fileName();
        texts << pdfText(url.toLocalFile());
        return true;
    });
    select(f, kReturnedCase);
    trigger(f, u"申請書預覽");
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0], QStringLiteral("勘查案件申請書.pdf"));
    for (const QString& text :
         {QStringLiteral("勘查案件申請書"), QStringLiteral("工程名稱: 長安辦公室竣工勘查"),
          QStringLiteral("案件狀態: 已退件")})
        EXPECT_TRUE(texts[0].contains(text)) << text.toStdString() << "\n" << texts[0].toStdString();

    select(f, kReturnedCase);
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
    EXPECT_EQ(caption, QStringLiteral("長安辦公室竣工勘查"));
    EXPECT_TRUE(cells.contains(QStringLiteral("退件"))) << cells.join(u'|').toStdString();
}

TEST_F(CBMFormTest, ANewCaseIsStoredAndOpened)
{
    QPointer<NewCaseForm> window;
    NewCaseForm& f = *main->ShowMDIForm(window);
    f.NewCase();
    ASSERT_EQ(f.pcCBM->count(), 2);
    EXPECT_EQ(f.pcCBM->tabText(1), QStringLiteral("新的勘查案件"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS || KaUSERID FROM CBM WHERE CBMNAME = '新的勘查案件'"))
                  .toString(),
              QStringLiteral("未掛號A123456789"));
}

TEST_F(CBMFormTest, ClosingACaseTabOffersToUploadAnEditNotYetPosted)
{
    TCBMForm& f = form();
    select(f, kNewCase);
    trigger(f, u"編輯案件");
    TCBMFrame* frame = f.FrameOf(kNewCase);
    ASSERT_NE(frame, nullptr);
    frame->cdCBM->Edit();
    frame->cdCBM->USERMAN->setAsString(QStringLiteral("林大同"));
    ModalAnswers::setNextAnswer(mrOk);
    EXPECT_TRUE(f.CanCloseCaseTab(1));
    EXPECT_EQ(askedTexts().last(), QStringLiteral("資料未上傳, 是否上傳"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT USERMAN FROM CBM WHERE CBMID = ?"), {kNewCase}).toString(),
              QStringLiteral("林大同"));
}

TEST_F(CBMFormTest, RegistrationListsEveryFailureThenRegistersAndIsWithdrawn)
{
    AuthorityIndex = 2;  // the approval document is required; no checklist
    exec(QStringLiteral("UPDATE CBM SET BUILDLIC = ' ' WHERE CBMID = ?"), {kNewCase});
    exec(QStringLiteral(
             "UPDATE CBMFILES SET CBMFILE = x'' WHERE CBMATTSGUID IN (SELECT CBMATTSGUID FROM CBMATTS"
             " WHERE CBMID = ?)"),
         {kNewCase});
    TCBMForm& f = form();
    select(f, kNewCase);
    EXPECT_EQ(registerSelected(f), QStringLiteral("未輸入建照號碼(無資料請輸入「無」)\n未有圖說審查核准公文\n"
                                                  "附件檔案大小為零請刪除附件重新上傳"));
    EXPECT_EQ(status(kNewCase), QStringLiteral("未掛號"));

    exec(QStringLiteral("UPDATE CBM SET BUILDLIC = '無' WHERE CBMID = ?"), {kNewCase});
    exec(QStringLiteral("UPDATE CBMFILES SET CBMFILE = '%PDF' WHERE CBMATTSGUID IN (SELECT CBMATTSGUID FROM"
                        " CBMATTS WHERE CBMID = ?)"),
         {kNewCase});
    exec(QStringLiteral("UPDATE CBMATTS SET CBMATTSKIND = '65' WHERE CBMID = ?"), {kNewCase});
    select(f, kNewCase);
    EXPECT_EQ(registerSelected(f, mrCancel), QStringLiteral("是否掛號 ?"));
    EXPECT_EQ(status(kNewCase), QStringLiteral("未掛號"));
    select(f, kNewCase);
    EXPECT_EQ(registerSelected(f), QStringLiteral("是否掛號 ?"));
    EXPECT_EQ(status(kNewCase), QStringLiteral("已掛號"));
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT F.CBMFILE FROM CBMATTS A JOIN CBMFILES F ON F.CBMATTSGUID = "
                              "A.CBMATTSGUID WHERE A.CBMID = ? AND A.CBMSEQ = 0 AND A.CBMATTSKIND = '00' "
                              "AND A.CBMATTSNAME = '勘查案件申請書.pdf'"),
               {kNewCase})
            .toByteArray()
            .startsWith("%PDF"));
    // The registration row carries no user name.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT HKIND || '/' || IFNULL(USERNAME, '-') FROM CBMHISTORY WHERE CBMID = ?"),
               {kNewCase})
            .toString(),
        QStringLiteral("掛號/-"));
    EXPECT_TRUE(main->StatusBar->Hint().isEmpty());

    // Withdrawn by its professional, asked twice (a second later than the registration, as the
    // history is keyed by the second): back to "未掛號", its row under the user's name.
    exec(QStringLiteral("UPDATE CBMHISTORY SET HDATE = '2000/01/01 00:00:00' WHERE CBMID = ?"), {kNewCase});
    select(f, kNewCase);
    EXPECT_FALSE(enabled(f, u"網路掛號"));
    ASSERT_TRUE(enabled(f, u"取消掛件"));
    ModalAnswers::setNextAnswer(mrOk);
    ModalAnswers::setNextAnswer(mrOk);
    trigger(f, u"取消掛件");
    EXPECT_EQ(status(kNewCase), QStringLiteral("未掛號"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT USERNAME FROM CBMHISTORY WHERE CBMID = ? AND HKIND = '取消掛件'"),
                     {kNewCase})
                  .toString(),
              main->UserInfo->UserName());

    // A second registration reuses the application form's attachment.
    exec(QStringLiteral(
             "UPDATE CBMHISTORY SET HDATE = '2000/01/02 00:00:00' WHERE CBMID = ? AND HKIND = '取消掛件'"),
         {kNewCase});
    select(f, kNewCase);
    EXPECT_EQ(registerSelected(f), QStringLiteral("是否掛號 ?"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ? AND CBMSEQ = 0"), {kNewCase})
            .toInt(),
        1);
}

// The first authority refuses a returned case whose documents were not collected; the second
// needs the construction-phase plan receipt "A1" for kind "91" and its plan check.
TEST_F(CBMFormTest, TheFirstAndSecondAuthoritiesChecksOfTheirOwn)
{
    TCBMForm& f = form();
    select(f, kReturnedCase);
    EXPECT_EQ(registerSelected(f),
              QStringLiteral("已退件案件未完成領件流程,無法掛件,請到消防局領取退件之文件"));
    EXPECT_EQ(status(kReturnedCase), QStringLiteral("已退件"));

    AuthorityIndex = 1;
    exec(QStringLiteral("INSERT INTO CBMKS (CBMID, CBMKDID) VALUES (?, '91')"), {kNewCase});
    select(f, kNewCase);
    EXPECT_EQ(
        registerSelected(f),
        QStringLiteral("施工中防護計畫查核表未填寫，請在案件右方申請類別下的【施工中防護計畫】按鈕填寫\n"
                       "附件未有施工中防護計畫受理單"));
    exec(QStringLiteral("INSERT INTO CBMFI (CBMID) VALUES (?)"), {kNewCase});
    exec(QStringLiteral("UPDATE CBMATTS SET CBMATTSKIND = 'A1' WHERE CBMID = ?"), {kNewCase});
    select(f, kNewCase);
    EXPECT_EQ(registerSelected(f), QStringLiteral("是否掛號 ?"));
    EXPECT_EQ(status(kNewCase), QStringLiteral("已掛號"));
    // The unanswered plan check is removed after the registration.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CBMFI WHERE CBMID = ?"), {kNewCase}).toInt(), 0);
}

}  // namespace

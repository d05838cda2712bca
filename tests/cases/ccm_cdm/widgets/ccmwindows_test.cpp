// The inspection-report windows as a user meets them, offscreen against localserver in-process (a
// main window stands in with its channel, message and user, without the login): the list with
// its query and actions (the server's forms saved and opened, deletion), the case frame (new case,
// copy, parties picked, the holder and site dialogs, pages, attachments, remarks), where Tab and
// Enter go in them, and the second professional read from a SoftHSM card. CASEDESK_CCM_SHOTS names
// a folder for pictures.

#include "cases/ccm_cdm/widgets/ccmdialogs.h"
#include "cases/ccm_cdm/widgets/ccmform.h"
#include "cases/ccm_cdm/widgets/ccmframe.h"

#include "card/cardprompts.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "ebook/controler.h"
#include "ebook/widgets/widgetcontroler.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/core/userprompts.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/baseframe.h"
#include "framework/gui/modal.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "framework/gui/uploaddialog.h"
#include "framework/gui/widgetprompts.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/dataerror.h"
#include "platform/report/prepared.h"
#include "pages/widgets/pageselectdialog.h"
#include "shell/addressdialog.h"
#include "shell/mainform.h"
#include "shell/pickerdialogs.h"
#include "tests/card/softhsmtokens.h"
#include "tests/localserver/providers/providerserver.h"
#include "tests/pages/pagedialogkeys.h"
#include "tests/platform/report/reporttestsupport.h"
#include "tests/shell/mainformhost.h"
#include "tests/shell/testsettings.h"
#include "tests/support/documentsfolder.h"
#include "tests/support/gridchoice.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabBar>
#include <functional>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::ccmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

const QString kEditing = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000001}");
const QString kFiled = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000003}");
const QString kAccepted = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000004}");
const QString kReturned = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000005}");
const QString kColleagues = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000007}");

// The card prompt answered with cancel: no card is waited for.
class NoCardPrompts : public card::CardPrompts {
public:
    void showMessage(const QString&) override {}
    bool askInsertCard() override { return false; }
};

// Shows the window and lets it settle, as a user would see it.
void ShowSettled(QWidget& w)
{
    w.window()->show();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void Shot(QWidget& w, const char* name)
{
    if (!qEnvironmentVariableIsSet("CASEDESK_CCM_SHOTS"))
        return;
    ShowSettled(w);
    w.grab().save(QDir(qEnvironmentVariable("CASEDESK_CCM_SHOTS")).filePath(QString::fromLatin1(name)));
}

void Confirm(QDialog& d)
{
    auto& dialog = static_cast<TConfirmDialog&>(d);
    dialog.UpdateFinish();
    ASSERT_TRUE(dialog.FinishButton()->isEnabled());
    dialog.FinishButton()->click();
}

class CCMWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        card::InstallCardPrompts(std::make_unique<NoCardPrompts>());
        loginAs(QString::fromLatin1(seed::kProfessional), TKaUserKind_KaUSER,
                QString::fromLatin1(seed::kCompany), QStringLiteral("王小明"));
    }
    void TearDown() override
    {
        delete CCMForm.data();
        card::InstallCardPrompts(nullptr);
        EXPECT_EQ(ModalAnswers::pending(), 0) << "answers left unused";
        EXPECT_TRUE(ModalAnswers::failures().isEmpty())
            << ModalAnswers::failures().join(QLatin1Char('\n')).toStdString();
    }

    void loginAs(const QString& userId, TKaUserKind kind, const QString& compId, const QString& name)
    {
        server.login(*host->ROMessage, userId, kind, compId, name);
        host->UserInfo = std::make_unique<TKaUserInfo>();
        host->UserInfo->setUserID(userId);
        host->UserInfo->setUserName(name);
        host->UserInfo->setUserKind(kind);
        host->UserInfo->setCompID(compId);
    }

    TCCMForm* openList()
    {
        host->resize(1400, 1000);
        host->ShowMDIForm(CCMForm);
        CCMForm->resize(1300, 860);
        return CCMForm;
    }

    QStringList listColumn(data::Field* field)
    {
        QStringList values;
        TCCMListCDS* list = CCMForm->cdCCMList;
        for (int row = 0; row < list->RecordCount(); ++row)
            values << list->ClientDataSet()->ValueAt(row, field).toString();
        values.sort();
        return values;
    }

    // The case opened on a tab of the list window.
    TCCMFrame* openCase(const QString& key)
    {
        TCCMForm* form = CCMForm ? CCMForm.data() : openList();
        EXPECT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), key));
        form->EditCase();
        return form->pcCCM->currentWidget()->findChild<TCCMFrame*>();
    }

    QVariant scalar(const char* sql, const QVariantList& values)
    {
        return server.scalar(QString::fromUtf8(sql), values);
    }

    ModalScript script;
    ProviderServer server;
    std::unique_ptr<MainFormHost> host = std::make_unique<MainFormHost>(server);
};

}  // namespace

// The list ------------------------------------------------------------------------------------------

TEST_F(CCMWindows, TheQueryListsOpenCasesOrAcceptedOnesOfThePeriod)
{
    TCCMForm* form = openList();
    EXPECT_EQ(form->windowTitle(), u"檢修申報案件");
    EXPECT_EQ(listColumn(form->cdCCMList->SBMNAME),
              (QStringList{QStringLiteral("光明診所"), QStringLiteral("和平商場"), QStringLiteral("幸福大樓"),
                           QStringLiteral("長安辦公大樓")}));
    Shot(*form, "ccm-list.png");

    // Read again (as after a filing), the list stays on the case the user was on.
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("SBMNAME"), QStringLiteral("幸福大樓")));
    ASSERT_TRUE(Pressed(*form, {}, "重新讀取"));
    EXPECT_EQ(form->cdCCMList->SBMNAME->AsString(), u"幸福大樓");

    form->ed6->setChecked(true);
    form->ed61->setDate(QDate::currentDate().addDays(-40));
    form->AcReloadExecute();
    EXPECT_EQ(listColumn(form->cdCCMList->SBMNAME), QStringList{QStringLiteral("仁愛醫院")});

    form->ed6->setChecked(false);
    form->edSBMName->setText(QStringLiteral("大"));
    form->AcReloadExecute();
    EXPECT_EQ(
        listColumn(form->cdCCMList->SBMNAME),
        (QStringList{QStringLiteral("南海大樓"), QStringLiteral("幸福大樓"), QStringLiteral("長安辦公大樓")}))
        << "a name alone finds cases of any status";
}

// The test marker file (the setting the plan-review list reads) prefills the site name with
// "TEST", and the list is read with it.
TEST_F(CCMWindows, TheTestMarkerPrefillsTheSiteNameFilter)
{
    TestSettingsFile settings;
    QTemporaryDir markers;
    const QString marker = markers.filePath(QStringLiteral("Winter.jpg"));
    settings.set(QStringLiteral("Cases/TestMarkerFile"), marker);
    const struct {
        bool markerExists;
        QString siteName;
        int cases;
    } rows[] = {{true, QStringLiteral("TEST"), 0}, {false, QString(), 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.markerExists ? "marker present" : "marker absent");
        if (row.markerExists) {
            QFile file(marker);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QFile::remove(marker));
        }
        delete CCMForm.data();
        TCCMForm* form = openList();
        EXPECT_EQ(form->edSBMName->text(), row.siteName);
        EXPECT_EQ(form->cdCCMList->RecordCount(), row.cases);
    }
}

TEST_F(CCMWindows, TheListShowsAtMostFiveLinesOfACellAndTheWholeTextInItsTooltip)
{
    QStringList measures;
    for (int line = 1; line <= 30; ++line)
        measures << QStringLiteral("%1. 第%1層滅火器更換並補充藥劑，標示重新張貼").arg(line);
    server.exec(QStringLiteral("UPDATE CCM SET FMETHOD = ? WHERE CCMID = ?"),
                {measures.join(u'\n'), kEditing});
    // In the program's look: its style and the main window's grid sheet.
    InitializeScreenFramework();
    const GridTableViewStyleSheet sheet = MainGridStyleSheet();
    const GridTableViewStyleSheet* before = GridStyleSheet;
    GridStyleSheet = &sheet;
    TCCMForm* form = openList();
    GridStyleSheet = before;
    TevRecordGridView* view = form->GridView;
    ASSERT_EQ(view->CellTextMaxLineCount(), 5);
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kEditing));
    const int row = view->Model()->rowOfRecord(form->cdCCMList->ClientDataSet()->CurrentIndex());
    const QModelIndex measure = view->Model()->index(row, [&] {
        for (size_t c = 0; c < view->Columns().size(); ++c)
            if (view->Columns()[c]->FieldName == u"FMETHOD")
                return static_cast<int>(c);
        return -1;
    }());
    view->grab();
    EXPECT_EQ(view->rowHeight(row), view->CellTextLimitHeight() + 1) << "five lines, not thirty";
    EXPECT_LT(view->rowHeight(row), 6 * QFontMetrics(view->font()).lineSpacing());
    EXPECT_TRUE(view->CellTextIsCut(measure));
    view->scrollTo(measure);
    Shot(*form, "ccm-list-long-measures.png");
}

TEST_F(CCMWindows, CancellingAFilingTakesTheCaseBackToEditing)
{
    TCCMForm* form = openList();
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kFiled));
    ASSERT_TRUE(form->Actions().CancelFiling);
    ModalAnswers::setNextAnswer(mrOk);
    ModalAnswers::setNextAnswer(mrOk);
    form->CancelFiling();
    EXPECT_EQ(scalar("SELECT KaSTATUS FROM CCM WHERE CCMID = ?", {kFiled}).toString(), u"編輯中");
    EXPECT_EQ(scalar("SELECT BACKMEMO FROM CCMHISTORY WHERE CCMID = ?", {kFiled}).toString(), u"取消掛件");
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kFiled));
    EXPECT_EQ(form->cdCCMList->KaSTATUS->AsString(), u"編輯中");
}

TEST_F(CCMWindows, AProfessionalFilingAloneIsAskedAboutHisEmployment)
{
    TCCMForm* form = openList();
    // Filed without a company while his own account names a company with a certificate.
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kFiled));
    ModalAnswers::setNextAnswer(mrOk);  // "非任職"
    form->AskStaffEmployment();
    EXPECT_TRUE(
        scalar("SELECT USERANSWER FROM KAPUBLOG WHERE OPERATION = 'LogKaCompStaffNotify' AND SBMNAME = ?",
               {QStringLiteral("光明診所")})
            .toBool());
    // A case of a company asks nothing (an unexpected window would fail the test).
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kEditing));
    form->AskStaffEmployment();
}

TEST_F(CCMWindows, TheHistoryDialogListsAndPrintsTheReturns)
{
    TCCMForm* form = openList();
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kReturned));
    auto dialog = TEvCustomDialog::Create<THistoryDialog>(kReturned);
    EXPECT_EQ(dialog->cdCCMHistory->RecordCount(), 1);
    EXPECT_EQ(dialog->cdCCMHistory->BACKMEMO->AsString(), u"滅火器改善期限未填");
    const auto report = dialog->NewHistoryReport();
    report->PrepareReport();
    ASSERT_TRUE(report->IsPrepared());
    Shot(*dialog, "ccm-history.png");

    // The printout: its title over the captions; every caption, date and name on one line.
    QHash<QString, const report::PreparedBox*> boxes;
    for (const report::PreparedBand& band : report->Prepared()->pages.at(0).bands)
        for (const report::PreparedBox& box : band.boxes)
            if (box.text && box.text->lineCount() > 0)
                boxes.insert(box.text->lineText(0), &box);
    const report::PreparedBox* title = boxes.value(QStringLiteral("退件記錄"));
    ASSERT_TRUE(title) << "no title";
    TCCMHistoryCDS& history = *dialog->cdCCMHistory;
    for (const QString& text :
         {history.BACKDATE->DisplayLabel(), history.SENDDATE->DisplayLabel(),
          history.BACKUSER->DisplayLabel(), history.BACKMEMO->DisplayLabel(), history.BACKDATE->DisplayText(),
          history.SENDDATE->DisplayText(), history.BACKUSER->DisplayText()}) {
        const report::PreparedBox* box = boxes.value(text);
        ASSERT_TRUE(box) << text.toStdString() << " not on one line";
        EXPECT_EQ(box->text->lineCount(), 1) << text.toStdString();
        EXPECT_GT(box->rect.top(), title->rect.bottom()) << text.toStdString();
    }
    EXPECT_EQ(test::boxesCutShort(*report->Prepared()), QStringList());
}

TEST_F(CCMWindows, ThePlanMarkingWaitsForAChoice)
{
    auto dialog = TEvCustomDialog::Create<TCCMDODialog>(nullptr, kEditing);
    dialog->UpdateFinish();
    EXPECT_FALSE(dialog->FinishButton()->isEnabled());
    EXPECT_EQ(dialog->HintMessage(), u"請選擇平面圖標註");
    dialog->edX->setCurrentIndex(1);
    dialog->UpdateFinish();
    EXPECT_TRUE(dialog->FinishButton()->isEnabled());
    Shot(*dialog, "ccm-planmarking.png");
}

// "受理單" of an accepted case and "申報書預覽" of one in editing: each the server's own document of
// the selected case, opened at once with its default program, nothing asked; only when no program
// opens it one question, "無法執行預設程式, 是否存檔 ?", and on yes the save chooser in the user's
// documents folder with the document's name. "刪除案件" deletes the selected case once asked.
TEST_F(CCMWindows, TheListOpensTheServersFormsOfTheCaseAndDeletesItAfterAsking)
{
    TCCMForm* form = openList();
    const test::DocumentsFolder documents;
    bool programFound = true;
    QStringList opened;
    SetUrlOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return programFound;
    });
    std::unique_ptr<UserPrompts> previousPrompts = InstallPrompts(std::make_unique<WidgetPrompts>());
    const DeleteQuestion previous = InstallDeleteQuestion(AskDelete);  // as the program's start
    const auto restore = qScopeGuard([&] {
        SetUrlOpener({});
        InstallPrompts(std::move(previousPrompts));
        InstallDeleteQuestion(previous);
    });
    // Each document is the server's of the case: its kind, number, site, professional, status and
    // attachments.
    const struct {
        QString key;
        bool accepted;
        const char *button, *other, *document;
        QStringList texts;
    } cases[] = {
        {kAccepted,
         true,
         "受理單",
         "申報書預覽",
         "檢修申報受理單",
         {"案件類別: 消防安全設備檢修申報", "案件編號: R-04", "場所名稱: 仁愛醫院",
          "場所地址: 臺北市大安區仁愛路四段300號", "專技人員: 王小明 (消設師字第0101號)", "申報狀態: 已受理",
          "附件 (3 件):", "1. 檢修申報申請書.pdf", "2. 委託書.pdf", "3. 平面圖.jpg"}},
        {kEditing,
         false,
         "申報書預覽",
         "受理單",
         "檢修申報書",
         {"案件編號: R-01", "場所名稱: 幸福大樓", "場所地址: 臺北市大安區信義路三段100號", "申報狀態: 編輯中",
          "附件 (2 件):", "1. 委託書.pdf", "2. 平面圖.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        form->ed6->setChecked(c.accepted);  // the accepted ones of the last 40 days, or the open ones
        form->ed61->setDate(QDate::currentDate().addDays(-40));
        form->AcReloadExecute();
        ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), c.key));
        EXPECT_TRUE(Disabled(*form, {}, QString::fromUtf8(c.other)));
        const QString fileName = QString::fromUtf8(c.document) + QStringLiteral(".pdf");
        const auto holdsTheForm = [&](const QString& path) {
            const QString text = pdfText(path);
            bool holds = text.contains(QString::fromUtf8(c.document)) && !text.contains(c.key);
            for (const QString& line : c.texts)
                holds = holds && text.contains(line);
            return holds;
        };

        programFound = true;
        ModalAnswers::clearAsked();
        ASSERT_TRUE(Pressed(*form, {}, QString::fromUtf8(c.button)));
        EXPECT_TRUE(ModalAnswers::asked().isEmpty())
            << "nothing is asked: " << ModalAnswers::asked().value(0).kind.toStdString();
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(opened.last(), TempFileName(fileName));
        EXPECT_TRUE(holdsTheForm(opened.last())) << pdfText(opened.last()).toStdString();

        programFound = false;
        ModalAnswers::clearAsked();
        const QString saved = QDir(documents.path()).filePath(fileName);
        ModalAnswers::setNextAnswer(QMessageBox::Yes);  // "無法執行預設程式, 是否存檔 ?"
        ModalAnswers::setNextFileName(saved);
        ASSERT_TRUE(Pressed(*form, {}, QString::fromUtf8(c.button)));
        const QList<ModalAnswers::Asked> asked = ModalAnswers::asked();
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0].kind, u"message");
        EXPECT_EQ(asked[0].text, u"無法執行預設程式, 是否存檔 ?");
        EXPECT_EQ(asked[1].kind, u"save");
        EXPECT_EQ(asked[1].folder, documents.path());
        EXPECT_EQ(asked[1].text, fileName);
        EXPECT_EQ(asked[1].filter, u"PDF檔 (*.pdf)");
        EXPECT_TRUE(holdsTheForm(saved)) << pdfText(saved).toStdString();
    }

    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    ASSERT_TRUE(Pressed(*form, {}, "刪除案件"));
    EXPECT_EQ(ModalAnswers::asked().last().text, u"刪除本筆資料 ?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CCM WHERE CCMID = ?", {kEditing}).toInt(), 0);
    EXPECT_FALSE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kEditing));
}

// The case frame --------------------------------------------------------------------------------------

TEST_F(CCMWindows, ANewCaseStartsWithTheUsersPartiesAndReachesTheServerOnUpload)
{
    TCCMForm* form = openList();
    form->NewCase();
    TCCMFrame* frame = form->pcCCM->currentWidget()->findChild<TCCMFrame*>();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->CanModify);
    EXPECT_NE(frame->cdCCM->CCMID->AsString(), GetPageID(form->pcCCM->currentWidget()));
    EXPECT_EQ(frame->cdCCM->KaSTATUS->AsString(), u"編輯中");
    EXPECT_EQ(frame->cdCCM->MCIDKIND->AsString(), u"身分證號");
    EXPECT_EQ(frame->cdCCM->KaUSERID->AsString(), QString::fromLatin1(seed::kProfessional));
    EXPECT_EQ(frame->cdCCM->KaCOMPID->AsString(), QString::fromLatin1(seed::kCompany)) << "his one company";

    frame->cdCCM->Edit();
    frame->cdCCM->SBMNAME->setAsString(QStringLiteral("新場所"));
    frame->cdCCM->Post();
    EXPECT_EQ(static_cast<TevTabSheet*>(form->pcCCM->currentWidget())->Caption(), u"案件:新場所");
    EXPECT_EQ(frame->Upload(), 0);
    EXPECT_EQ(scalar("SELECT SBMNAME FROM CCM WHERE CCMID = ?", {frame->cdCCM->CCMID->AsString()}).toString(),
              u"新場所");
    Shot(*form, "ccm-frame-new.png");
}

// The frame's parties as the professional sets them: his assistant and a company picked or cleared,
// his own card shown; the holder's identity number checked while typed (a wrong one refused with
// its message) and the site renamed with its address from the tool; a cancelled holder dialog
// keeps nothing. Each reaches the server with "上  傳".
TEST_F(CCMWindows, TheFramesPartiesHolderAndSiteReachTheServer)
{
    server.exec(QStringLiteral("UPDATE CCM SET KaSUBUSERID = NULL, KaCOMPID = NULL WHERE CCMID = ?"),
                {kEditing});
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    TCCMCDS& c = *frame->cdCCM;

    ModalAnswers::setNextAnswer([](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<TKaSubUserSelectDialog*>(&d)) << d.metaObject()->className();
        Confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "助理", "設定"));
    EXPECT_EQ(c.KaSUBUSERNAME->AsString(), u"張雅婷");
    ModalAnswers::setNextAnswer([](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<TKaCompSelectDialog*>(&d)) << d.metaObject()->className();
        Confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "檢修公司", "設定"));
    EXPECT_EQ(c.KaCOMPNAME->AsString(), u"消防檢修股份有限公司");
    QString card;
    ModalAnswers::setNextAnswer([&card](QDialog& d) {
        auto* man = dynamic_cast<TKaManDialog*>(&d);
        ASSERT_TRUE(man) << d.metaObject()->className();
        card = man->cdEMan->CNAME->AsString();
        Confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "專技人員", "查詢"));
    EXPECT_EQ(card, u"王小明");

    ModalAnswers::setNextAnswer([&c](QDialog& d) {
        auto* holder = dynamic_cast<TCCMEditManDialog*>(&d);
        ASSERT_TRUE(holder) << d.metaObject()->className();
        ASSERT_TRUE(TypeInto(d, c.MID, QStringLiteral("A123456788")));
        holder->UpdateFinish();
        EXPECT_FALSE(holder->FinishButton()->isEnabled());
        EXPECT_EQ(holder->HintMessage(), u"身分證號不正確");
        ASSERT_TRUE(TypeInto(d, c.MID, QStringLiteral("B120987653")));
        Confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "管理權人", "編輯"));
    QString address;
    ModalAnswers::setNextAnswer([&c, &address](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<TCCMEditSBMDialog*>(&d)) << d.metaObject()->className();
        ASSERT_TRUE(TypeInto(d, c.SBMNAME, QStringLiteral("幸福大樓A棟")));
        ModalAnswers::setNextAnswer([&address](QDialog& a) {
            auto* parts = dynamic_cast<TAddrDialog*>(&a);
            ASSERT_TRUE(parts) << a.metaObject()->className();
            parts->edA02->setEditText(QStringLiteral("大安區"));
            parts->edA05->setEditText(QStringLiteral("信義路"));
            parts->edA06->setEditText(QStringLiteral("三"));
            parts->edA09->setText(QStringLiteral("102"));
            address = parts->Address();
            parts->cxButton1->click();
        });
        ASSERT_TRUE(Pressed(d, {}, "地址工具"));
        Confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "場所概要", "編輯"));
    EXPECT_EQ(address, u"臺北市大安區信義路三段102號");
    ModalAnswers::setNextAnswer([&c](QDialog& d) {
        ASSERT_TRUE(TypeInto(d, c.MNAME, QStringLiteral("不要的名字")));
        d.reject();
    });
    ASSERT_TRUE(Pressed(*frame, "管理權人", "編輯"));
    EXPECT_EQ(c.MNAME->AsString(), u"陳大同");

    ASSERT_TRUE(Pressed(*frame, {}, "上  傳"));
    QSqlQuery stored = server.server().database().exec(
        QStringLiteral("SELECT KaSUBUSERID, KaCOMPID, MID, MNAME, SBMNAME, SBMADDR FROM CCM WHERE CCMID = ?"),
        {kEditing});
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), u"H221304585");
    EXPECT_EQ(stored.value(1).toString(), u"12345675");
    EXPECT_EQ(stored.value(2).toString(), u"B120987653");
    EXPECT_EQ(stored.value(3).toString(), u"陳大同");
    EXPECT_EQ(stored.value(4).toString(), u"幸福大樓A棟");
    EXPECT_EQ(stored.value(5).toString(), address);

    // "清除設定" takes the company off the case.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        TevButton* clear = ButtonIn(d, {}, "清除設定");
        ASSERT_TRUE(clear) << d.metaObject()->className();
        clear->click();
    });
    ASSERT_TRUE(Pressed(*frame, "檢修公司", "設定"));
    ASSERT_TRUE(Pressed(*frame, {}, "上  傳"));
    EXPECT_TRUE(scalar("SELECT KaCOMPID FROM CCM WHERE CCMID = ?", {kEditing}).isNull());
}

// The holder dialog typed into key by key, the update handlers running after every
// key: nothing is posted or refused while it is typed. The birthday goes into its field when its
// editor is left; the hint and "確認" follow the identity number as it is typed, and the number
// still in its editor is stored on "確認". A half-typed birthday is refused by "確認" with the
// editor's own message, the dialog staying open with the text.
TEST_F(CCMWindows, TheHolderDialogPostsNothingWhileTypedAndFollowsTheTypedIdentityNumber)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    TCCMCDS& c = *frame->cdCCM;
    const QDateTime born = c.MBIRTHDAY->AsDateTime();
    const QString id = c.MID->AsString();
    const auto clickAndSelectAll = [](QWidget* editor) {
        ASSERT_TRUE(editor);
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(8, editor->height() / 2));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    };
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& holder = dynamic_cast<TCCMEditManDialog&>(d);
        clickAndSelectAll(EditorOf<TevDBDateEdit>(d, c.MBIRTHDAY));
        TypeKeysIdle(QStringLiteral("1970/01/01"));
        EXPECT_EQ(c.MBIRTHDAY->AsDateTime(), born) << "nothing is posted while typed";
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(c.MBIRTHDAY->AsDateTime().date(), QDate(1970, 1, 1)) << "the editor left";

        const struct {
            const char* typed;
            const char16_t* hint;
        } ids[] = {{"A123456788", u"身分證號不正確"}, {"B120987653", u""}};
        for (const auto& typed : ids) {
            clickAndSelectAll(EditorOf<TevDBTextEdit>(d, c.MID));
            TypeKeysIdle(QString::fromLatin1(typed.typed));
            EXPECT_EQ(holder.HintMessage(), QString::fromUtf16(typed.hint)) << typed.typed;
            EXPECT_EQ(holder.FinishButton()->isEnabled(), *typed.hint == 0) << typed.typed;
            EXPECT_EQ(c.MID->AsString(), id) << typed.typed << " is not posted while typed";
            if (*typed.hint)
                Shot(d, "ccm-holder-typed-id.png");
        }
        QTest::mouseClick(holder.FinishButton(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_TRUE(Pressed(*frame, "管理權人", "編輯"));
    EXPECT_EQ(c.MID->AsString(), u"B120987653");
    EXPECT_EQ(c.MBIRTHDAY->AsDateTime().date(), QDate(1970, 1, 1));

    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& holder = dynamic_cast<TCCMEditManDialog&>(d);
        auto* birthday = EditorOf<TevDBDateEdit>(d, c.MBIRTHDAY);
        clickAndSelectAll(birthday);
        TypeKeysIdle(QStringLiteral("1980/1"));
        EXPECT_TRUE(holder.FinishButton()->isEnabled());
        const qsizetype asked = ModalAnswers::asked().size();
        ModalAnswers::setNextAnswer(mrOk);
        QTest::mouseClick(holder.FinishButton(), Qt::LeftButton);
        ASSERT_TRUE(d.isVisible()) << "the half-typed birthday keeps the dialog open";
        ASSERT_EQ(ModalAnswers::asked().size(), asked + 1);
        EXPECT_EQ(ModalAnswers::asked().last().text, u"「1980/1」不是正確的日期，請依 yyyy/mm/dd 輸入");
        EXPECT_EQ(birthday->text(), u"1980/1");
        EXPECT_EQ(QApplication::focusWidget(), birthday);
        d.reject();
    });
    ASSERT_TRUE(Pressed(*frame, "管理權人", "編輯"));
    EXPECT_EQ(c.MBIRTHDAY->AsDateTime().date(), QDate(1970, 1, 1));
}

// The holder dialog checks the identity number by the kind chosen in 證件類別, the case not saved:
// an invalid national identity number is refused while "身分證號" is chosen, taken once another
// kind is chosen, and refused again when "身分證號" is chosen back.
TEST_F(CCMWindows, TheHolderDialogChecksTheIdentityNumberByTheKindChosen)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    TCCMCDS& c = *frame->cdCCM;
    ASSERT_EQ(c.MCIDKIND->AsString(), u"身分證號");
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& holder = dynamic_cast<TCCMEditManDialog&>(d);
        ASSERT_TRUE(TypeInto(d, c.MID, QStringLiteral("A123456788")));
        auto* kind = EditorOf<TevDBComboBox>(d, c.MCIDKIND);
        ASSERT_TRUE(kind);
        kind->setFocus(Qt::TabFocusReason);
        const struct {
            Qt::Key key;
            const char16_t* chosen;
            const char16_t* hint;
        } steps[] = {{Qt::Key_Down, u"護照號碼", u""}, {Qt::Key_Up, u"身分證號", u"身分證號不正確"}};
        for (const auto& step : steps) {
            PressKey(step.key);
            ui::runIdleUpdates();
            ASSERT_EQ(kind->currentText(), QString::fromUtf16(step.chosen));
            EXPECT_EQ(scalar("SELECT MCIDKIND FROM CCM WHERE CCMID = ?", {kEditing}).toString(), u"身分證號")
                << "the case is not saved";
            EXPECT_EQ(holder.HintMessage(), QString::fromUtf16(step.hint))
                << kind->currentText().toStdString();
            EXPECT_EQ(holder.FinishButton()->isEnabled(), *step.hint == 0)
                << kind->currentText().toStdString();
        }
        d.reject();
    });
    ASSERT_TRUE(Pressed(*frame, "管理權人", "編輯"));
}

// The company's parties: it picks the professional (who brings his company along) and is shown its
// own card.
TEST_F(CCMWindows, TheCompanyPicksTheProfessionalAndSeesItsCard)
{
    loginAs(QString::fromLatin1(seed::kCompany), TKaUserKind_KaCOMPANY, QString::fromLatin1(seed::kCompany),
            QStringLiteral("消防檢修股份有限公司"));
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* picker = dynamic_cast<TKaManSelectDialog*>(&d);
        ASSERT_TRUE(picker) << d.metaObject()->className();
        ASSERT_TRUE(
            picker->cdKaUserList->Locate(QStringLiteral("KaUSERID"), QString::fromLatin1(seed::kColleague)));
        Confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "專技人員", "設定"));
    EXPECT_EQ(frame->cdCCM->KaUSERNAME->AsString(), u"測試人員");
    EXPECT_EQ(frame->cdCCM->KaCOMPID->AsString(), QString::fromLatin1(seed::kCompany));
    QString company;
    ModalAnswers::setNextAnswer([&company](QDialog& d) {
        auto* card = dynamic_cast<TKaCompDialog*>(&d);
        ASSERT_TRUE(card) << d.metaObject()->className();
        company = card->cdEComp->IDNO->AsString();
        Confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "檢修公司", "查詢"));
    EXPECT_EQ(company, u"消檢字第0001號");
    ASSERT_TRUE(Pressed(*frame, {}, "上  傳"));
    EXPECT_EQ(scalar("SELECT KaUSERID FROM CCM WHERE CCMID = ?", {kEditing}).toString(),
              QString::fromLatin1(seed::kColleague));
}

TEST_F(CCMWindows, ACopyTakesTheSiteAndPagesButNotTheReport)
{
    TCCMForm* form = openList();
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kReturned));
    ModalAnswers::setNextAnswer(mrOk);
    form->CopyToNewCase();
    TCCMFrame* copy = form->pcCCM->currentWidget()->findChild<TCCMFrame*>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->cdCCM->SBMNAME->AsString(), u"長安辦公大樓");
    EXPECT_EQ(copy->cdCCM->MNAME->AsString(), u"陳大同");
    EXPECT_TRUE(copy->cdCCM->FMETHOD->IsNull()) << "the report fields stay empty";
    EXPECT_EQ(copy->cdCCMPage->RecordCount(), 2);
    EXPECT_EQ(copy->cdCCMAtts->RecordCount(), 0);
    EXPECT_EQ(copy->Upload(), 0);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM CCMPAGE WHERE CCMID = ?", {copy->cdCCM->CCMID->AsString()}).toInt(), 2);

    // The source open on a tab cannot be copied.
    form->pcCCM->setCurrentIndex(0);
    openCase(kEditing);
    form->pcCCM->setCurrentIndex(0);
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kEditing));
    EXPECT_THROW(form->CopyToNewCase(), data::DataSetError);
}

// A case made on a tab through "新案件" or "另存新案件" has a key of its own, not its tab's. Once
// uploaded its row is still known open by that key: "編輯案件" goes to its tab instead of opening
// a second, editable one, and "申報簽章" and "另存新案件" refuse while it is open.
TEST_F(CCMWindows, ACaseMadeOnATabIsKnownOpenByItsCaseKey)
{
    TCCMForm* form = openList();
    const auto refusal = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const data::DataSetError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    const struct {
        const char* how;
        std::function<void()> make;
    } ways[] = {{"新案件", [form] { form->NewCase(); }},
                {"另存新案件", [form] {
                     ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), kReturned));
                     ModalAnswers::setNextAnswer(mrOk);
                     form->CopyToNewCase();
                 }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        form->pcCCM->setCurrentIndex(0);
        way.make();
        const int tabs = form->pcCCM->count();
        const int tab = form->pcCCM->currentIndex();
        TCCMFrame* frame = form->pcCCM->currentWidget()->findChild<TCCMFrame*>();
        ASSERT_TRUE(frame);
        frame->cdCCM->Edit();
        frame->cdCCM->SBMNAME->setAsString(QStringLiteral("開著的新案件"));
        frame->cdCCM->Post();
        ASSERT_EQ(frame->Upload(), 0);
        const QString key = frame->cdCCM->CCMID->AsString();
        ASSERT_NE(key, GetPageID(form->pcCCM->currentWidget()));

        form->pcCCM->setCurrentIndex(0);
        form->AcReloadExecute();
        ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), key));
        form->EditCase();
        EXPECT_EQ(form->pcCCM->count(), tabs) << "no second tab of the case";
        EXPECT_EQ(form->pcCCM->currentIndex(), tab);
        form->pcCCM->setCurrentIndex(0);
        ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), key));
        EXPECT_EQ(refusal([form] { form->FileCase(); }), u"案件開啟中...請先上傳及關閉視窗後再申報");
        EXPECT_EQ(refusal([form] { form->CopyToNewCase(); }), u"案件開啟中...請先上傳及關閉視窗後再複製");
    }
}

// The page list is as wide as its two columns: "區域-類型" shows beside "概要表" without scrolling.
// A new case still open on its tab, deleted from the list: its tab closes with it, so nothing is
// left to upload onto a case that is gone.
TEST_F(CCMWindows, ADeletedCaseTakesItsOpenTabWithIt)
{
    TCCMForm* form = openList();
    const DeleteQuestion previous = InstallDeleteQuestion(AskDelete);  // as the program's start
    const auto restore = qScopeGuard([&] { InstallDeleteQuestion(previous); });
    form->NewCase();
    TCCMFrame* frame = form->pcCCM->currentWidget()->findChild<TCCMFrame*>();
    ASSERT_TRUE(frame);
    frame->cdCCM->Edit();
    frame->cdCCM->SBMNAME->setAsString(QStringLiteral("將刪除的場所"));
    ASSERT_EQ(frame->Upload(), 0);
    const QString key = frame->cdCCM->CCMID->AsString();
    ASSERT_EQ(form->pcCCM->count(), 2);

    form->pcCCM->setCurrentIndex(0);
    form->AcReloadExecute();
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), key));
    ModalAnswers::clearAsked();
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    ASSERT_TRUE(Pressed(*form, {}, "刪除案件"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CCM WHERE CCMID = ?", {key}).toInt(), 0);
    EXPECT_EQ(form->pcCCM->count(), 1) << "the case's tab closed";
    EXPECT_EQ(ModalAnswers::asked().size(), 1) << "only the delete question";

    // Declined, the case and its tab stay.
    form->NewCase();
    ASSERT_EQ(form->pcCCM->count(), 2);
    frame = form->pcCCM->currentWidget()->findChild<TCCMFrame*>();
    ASSERT_EQ(frame->Upload(), 0);
    form->pcCCM->setCurrentIndex(0);
    form->AcReloadExecute();
    ASSERT_TRUE(form->cdCCMList->Locate(QStringLiteral("CCMID"), frame->cdCCM->CCMID->AsString()));
    ModalAnswers::setNextAnswer(mrCancel);
    ASSERT_TRUE(Pressed(*form, {}, "刪除案件"));
    EXPECT_EQ(form->pcCCM->count(), 2);
}

TEST_F(CCMWindows, ThePageGridShowsBothColumnsWhole)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    ShowSettled(*frame);
    TevRecordGridView* pages = frame->PageView();
    QStringList shown;
    for (int c = 0; c < pages->Model()->columnCount(); ++c)
        if (!pages->isColumnHidden(c))
            shown << pages->Model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"概要表", "區域-類型"}));
    EXPECT_EQ(pages->horizontalScrollBar()->maximum(), 0) << "no column behind a scroll bar";
}

TEST_F(CCMWindows, PagesAreAddedEditedAndAppliedOneByOne)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    const auto pages = [this] {
        return scalar("SELECT COUNT(*) FROM CCMPAGE WHERE CCMID = ?", {kEditing}).toInt();
    };
    ASSERT_EQ(pages(), 2);

    // Two standard pages chosen: each reaches the server.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& select = static_cast<pages::TBasePageSelectDialog&>(d);
        select.AddSelectedPage();
        select.AddSelectedPage();
        Confirm(d);
    });
    frame->AddPages();
    EXPECT_EQ(pages(), 4);

    // An edited page is stored; an import cancelled afterwards leaves it as it was.
    frame->cdCCMPage->First();
    const QString key = frame->cdCCMPage->CCMPAGEGUID->AsString();
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& edit = static_cast<TCCMPageEditDialog&>(d);
        edit.Document().Controler()->SetElementValue(257, u"2F 滅火器過期");
        Shot(d, "ccm-page-edit.png");
        Confirm(d);
    });
    frame->EditPage();
    const auto stored = [&] {
        return scalar("SELECT CCMDATA FROM CCMPAGE WHERE CCMPAGEGUID = ?", {key}).toString();
    };
    EXPECT_TRUE(stored().contains(u"257=2F 滅火器過期"));

    server.exec(
        QStringLiteral("INSERT INTO CCMCODEUSER (PAGEGUID, CCMCODEID, USERID, PAGENAME) VALUES (?, 1, ?, ?)"),
        {QStringLiteral("{5A7ED000-0000-4000-8000-000000000001}"), QString::fromLatin1(seed::kProfessional),
         QStringLiteral("常用滅火器")});
    server.exec(QStringLiteral("INSERT INTO CCMCODEPAGE (PAGEGUID, OWNERID, PAGEDATA) VALUES (?, ?, ?)"),
                {QStringLiteral("{5A7ED000-0000-4000-8000-000000000001}"),
                 QString::fromLatin1(seed::kProfessional), QStringLiteral("257=匯入的備註\r\n")});
    const QString before = stored();
    QString imported;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& edit = static_cast<TCCMPageEditDialog&>(d);
        ModalAnswers::setNextAnswer([](QDialog& chooser) { Confirm(chooser); });
        edit.ImportUserPage();
        imported = edit.Document().Controler()->GetElementValue(257);
        d.reject();
    });
    frame->EditPage();
    EXPECT_EQ(imported, u"匯入的備註");
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(frame->HasPendingChanges());
}

// The page dialog worked with the keys alone: it opens in 區域-類型, Tab goes on through
// 匯入常用頁面 into the form, and what is typed in the note and in a cell Tab reached is stored.
TEST_F(CCMWindows, ThePageDialogIsWorkedWithTheKeys)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    frame->cdCCMPage->First();
    const QString key = frame->cdCCMPage->CCMPAGEGUID->AsString();
    int typedInto = 0;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& edit = static_cast<TCCMPageEditDialog&>(d);
        ShowSettled(d);
        EXPECT_TRUE(pages::test::TabsThroughTheHead(
            edit, EditorOf<TevDBTextEdit>(edit, frame->cdCCMPage->CCMPAGENOTE)));
        PressKey(Qt::Key_End);
        TypeKeys(QStringLiteral("-B1"));
        const auto inACell = [&] {
            QWidget* focused = QApplication::focusWidget();
            return qobject_cast<QLineEdit*>(focused) && edit.EBookFrame()->isAncestorOf(focused);
        };
        for (int i = 0; i < 20 && !inACell(); ++i)
            PressKey(Qt::Key_Tab);
        typedInto = ebook::ElementTag(QApplication::focusWidget());
        ASSERT_GT(typedInto, 0) << WidgetName(QApplication::focusWidget()).toStdString();
        TypeKeys(QStringLiteral("12"));
        Confirm(d);
    });
    frame->EditPage();
    const QString note = scalar("SELECT CCMPAGENOTE FROM CCMPAGE WHERE CCMPAGEGUID = ?", {key}).toString();
    EXPECT_TRUE(note.endsWith(u"-B1")) << note.toStdString();
    const QString data = scalar("SELECT CCMDATA FROM CCMPAGE WHERE CCMPAGEGUID = ?", {key}).toString();
    EXPECT_TRUE(data.contains(QStringLiteral("%1=12\r\n").arg(typedInto))) << data.toStdString();
}

TEST_F(CCMWindows, RemarksOfEveryPageBecomeTheImprovementMeasures)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    ModalAnswers::setNextAnswer(mrOk);
    frame->CollectRemarks();
    const QString measures = frame->cdCCM->FMETHOD->AsString();
    EXPECT_TRUE(measures.startsWith(u"【")) << measures.toStdString();
    EXPECT_EQ(measures.count(QStringLiteral("\r\n")), 4) << "two pages with one remark each";
    EXPECT_TRUE(measures.contains(QStringLiteral("2F 滅火器一具本體鏽蝕, 已更換合格品")))
        << measures.toStdString();
    EXPECT_TRUE(measures.contains(QStringLiteral("外觀及性能檢查均符合規定"))) << measures.toStdString();
    EXPECT_TRUE(measures.contains(u" 1F-12F】")) << "the page note follows the table name";
    EXPECT_EQ(frame->Upload(), 0);
    EXPECT_EQ(scalar("SELECT FMETHOD FROM CCM WHERE CCMID = ?", {kEditing}).toString(), measures);
    Shot(*CCMForm, "ccm-frame-editing.png");
}

TEST_F(CCMWindows, AttachmentsAreStoredWithAThreeCharacterExtension)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("檢修報告.docx"));
    const QString empty = dir.filePath(QStringLiteral("空白.pdf"));
    {
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("word processor content");
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& upload = static_cast<TUploadFileDialog&>(d);
        EXPECT_EQ(upload.AllowMaxSizeM(), 20);
        ModalAnswers::setNextFileName(report + QLatin1Char('\n') + empty);
        upload.AddFiles();
        upload.bnConfirm->click();
    });
    frame->AddAttachments();
    const QVariant ext = scalar("SELECT EXT FROM CCMATTS WHERE CCMID = ? AND FILENAME = ?",
                                {kEditing, QStringLiteral("檢修報告")});
    EXPECT_EQ(ext.toString(), u"doc");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CCMATTS WHERE CCMID = ?", {kEditing}).toInt(), 3)
        << "the empty file adds nothing";
    const QString key =
        scalar("SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 3", {kEditing}).toString();
    EXPECT_EQ(scalar("SELECT CCMFILE FROM CCMFILES WHERE CCMGUID = ?", {key}).toByteArray(),
              QByteArray("word processor content"))
        << "the next running number";
}

// The attachments' grid as its user sees it: the files uploaded with "新增" while a row is chosen,
// the last of them chosen then; a row clicked stays chosen through a kind set with the right-click
// menu and "上  傳", and "查看檔案" opens the file of the row highlighted.
TEST_F(CCMWindows, AfterAnUploadAndASaveTheHighlightedRowIsTheOneViewed)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    TempFiles::instance().viewerGraceMs = 0;
    QList<QByteArray> viewed;
    SetUrlOpener([&](const QUrl& url) {
        QFile file(url.toLocalFile());
        viewed << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return true;
    });
    const auto restore = qScopeGuard([] { SetUrlOpener({}); });
    TevBaseGridView* grid = frame->AttachmentView();
    ASSERT_TRUE(grid);
    BringToFront(*grid);
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"平面圖A.pdf", "平面圖B.pdf"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(name).left(8));
        files << f.fileName();
    }
    const int before = grid->Model()->rowCount();
    ClickRow(*grid, 0);
    ASSERT_EQ(ChosenRows(*grid), ChosenRow(0));
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& upload = static_cast<TUploadFileDialog&>(d);
        ModalAnswers::setNextFileName(files.join(u'\n'));
        upload.AddFiles();
        upload.bnConfirm->click();
    });
    ASSERT_TRUE(Pressed(*frame, QStringLiteral("附件"), QStringLiteral("新增")));
    ASSERT_EQ(grid->Model()->rowCount(), before + 2);
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(before + 1)) << "the last file uploaded";

    ClickRow(*grid, before);
    ASSERT_EQ(frame->cdCCMAtts->FILENAME->AsString(), u"平面圖A");
    frame->SetAttachmentKind(frame->cdCCMAttsKind->ClientDataSet()
                                 ->ValueAt(1, frame->cdCCMAttsKind->CCMATTSKINDNAME)
                                 .toString());  // as its right-click menu sets it
    ASSERT_TRUE(frame->HasPendingChanges());
    ASSERT_TRUE(Pressed(*frame, {}, QStringLiteral("上  傳")));
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(before));

    ASSERT_TRUE(Pressed(*frame, QStringLiteral("附件"), QStringLiteral("查看檔案")));
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_EQ(viewed.back(), QByteArray("平面圖A.pdf").left(8)) << "the file of the row highlighted";
}

TEST_F(CCMWindows, TheApplicationFormKeepsItsKindAndOpensOnlyOnceAccepted)
{
    TCCMFrame* frame = openCase(kFiled);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->CanModify);
    ASSERT_TRUE(frame->cdCCMAtts->Locate(QStringLiteral("CCMSEQ"), 0));
    EXPECT_FALSE(frame->CanViewAttachment());
    frame->SetAttachmentKind(QStringLiteral("平面圖"));
    EXPECT_EQ(frame->cdCCMAtts->CCMATTSKIND->AsString(), u"00");
    ASSERT_TRUE(frame->cdCCMAtts->Locate(QStringLiteral("CCMSEQ"), 1));
    EXPECT_TRUE(frame->CanViewAttachment());
    Shot(*CCMForm, "ccm-frame-filed.png");
}

// The second professional ------------------------------------------------------------------------------

namespace {

class CCMSecondProfessional : public CCMWindows {
protected:
    static void SetUpTestSuite() { SoftHsmTokens::Make(); }
    void SetUp() override
    {
        ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
        SoftHsmTokens::Insert("citizen");  // 王小明, A123456789
        CCMWindows::SetUp();
    }
    QVariant second(const QString& key)
    {
        return scalar("SELECT KaUSERID FROM CCMKA WHERE CCMID = ?", {key});
    }
};

}  // namespace

TEST_F(CCMSecondProfessional, SetFromTheCardKeptOnEscapeAndClearedOnlyByClear)
{
    loginAs(QStringLiteral("F228451316"), TKaUserKind_KaUSER, QStringLiteral("53212539"),
            QStringLiteral("林美華"));
    TCCMFrame* frame = openCase(kColleagues);
    ASSERT_TRUE(frame);

    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<TKaUSERInsertCard&>(d);
        EXPECT_EQ(dialog.edUserName->text(), u"王小明");
        Shot(d, "ccm-second-professional.png");
        Confirm(d);
    });
    frame->SetSecondProfessional();
    EXPECT_EQ(second(kColleagues).toString(), QString::fromLatin1(seed::kProfessional));
    EXPECT_EQ(frame->cdCCMKa->CNAME->AsString(), u"王小明");

    ModalAnswers::setNextAnswer([](QDialog& d) { d.reject(); });  // Esc or the close box
    frame->SetSecondProfessional();
    EXPECT_EQ(second(kColleagues).toString(), QString::fromLatin1(seed::kProfessional));

    ModalAnswers::setNextAnswer(
        [](QDialog& d) { static_cast<TKaUSERInsertCard&>(d).CancelButton()->click(); });
    frame->SetSecondProfessional();
    EXPECT_FALSE(second(kColleagues).isValid());
}

TEST_F(CCMSecondProfessional, TheCasesOwnProfessionalIsRefused)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        ModalAnswers::setNextAnswer(mrOk);
        static_cast<TConfirmDialog&>(d).FinishButton()->click();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        d.reject();
    });
    frame->SetSecondProfessional();
    QStringList texts;
    for (const ModalAnswers::Asked& a : ModalAnswers::asked())
        texts << a.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("第二專技人員不可以是自己"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(second(kEditing).isValid());
}

// The keyboard ------------------------------------------------------------------------------------

namespace {

// The focused control as the user sees it: a button by its text, an editor by its caption, a grid
// by its group's, a tab row by its first tab.
QString FocusName(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text().simplified();
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
        return QStringLiteral("tabs ") + tabs->tabText(0);
    if (const ui::LayoutItem* item = ui::LayoutControl::itemOf(w); item && !item->caption().isEmpty())
        return item->caption().simplified();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* group = qobject_cast<const ui::LayoutGroup*>(p); group && !group->caption().isEmpty())
            return QString::fromLatin1(w->metaObject()->className()).section(u':', -1) +
                   QStringLiteral(" in ") + group->caption();
    return QString::fromLatin1(w->metaObject()->className());
}

// A control that shows the focus it takes: visible, and no area, group or frame that only holds
// controls.
bool ShowsItsFocus(const QWidget* w)
{
    return w->isVisible() && !qobject_cast<const QScrollArea*>(w) &&
           !qobject_cast<const ui::LayoutElement*>(w) && !qobject_cast<const TBaseFrame*>(w);
}

// Tab pressed round the window from the focused control until the focus comes back to it: every
// press moves the focus, each time to a control of the window that shows it; then Shift+Tab goes
// the same round backwards. The controls met, from the focused one.
testing::AssertionResult TabsRound(const QWidget& window, QList<QWidget*>& round)
{
    round = {QApplication::focusWidget()};
    if (!round.front() || !window.isAncestorOf(round.front()))
        return testing::AssertionFailure()
               << "the focus is not in the window: " << FocusName(round.front()).toStdString();
    for (int presses = 0;; ++presses) {
        if (presses == 200)
            return testing::AssertionFailure()
                   << "Tab never comes back to " << FocusName(round.front()).toStdString();
        PressKey(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == round.back())
            return testing::AssertionFailure() << "Tab stays on " << FocusName(now).toStdString();
        if (!now || !window.isAncestorOf(now) || !ShowsItsFocus(now))
            return testing::AssertionFailure()
                   << "Tab goes from " << FocusName(round.back()).toStdString() << " to "
                   << FocusName(now).toStdString() << ", which shows no focus";
        if (now == round.front())
            break;
        round << now;
    }
    for (qsizetype i = round.size() - 1; i >= 0; --i) {
        PressKey(Qt::Key_Backtab);
        if (QApplication::focusWidget() != round[i])
            return testing::AssertionFailure()
                   << "Shift+Tab goes to " << FocusName(QApplication::focusWidget()).toStdString()
                   << ", not back to " << FocusName(round[i]).toStdString();
    }
    return testing::AssertionSuccess();
}

}  // namespace

// Tab and Shift+Tab go round each window from control to control, as a user presses them: out of a
// grid of rows to the control after it and the one before it (the list, a case frame's sheets and
// attachments, the page choice, which opens in its grid), through every control that shows,
// stopping on no area that holds them, and back the same way.
TEST_F(CCMWindows, TabGoesRoundEachWindowAndOutOfItsGrids)
{
    openList();
    ShowSettled(*CCMForm);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    ShowSettled(*frame);
    const auto gridIn = [](QWidget& window, const QString& group) -> QWidget* {
        for (ui::LayoutGroup* g : window.findChildren<ui::LayoutGroup*>())
            if (g->caption() == group)
                if (auto* view = g->findChild<TevBaseGridView*>(); view && view->isVisible())
                    return view;
        return nullptr;
    };
    // Opens the window the row is about and runs the check in it.
    using InWindow = std::function<void(QWidget&)>;
    const struct {
        const char* window;
        std::function<void(const InWindow&)> open;
        std::function<QWidget*(QWidget&)> start;  // where the user is
        const char16_t* next;                     // what Tab comes to from there
        const char16_t* previous;                 // and Shift+Tab
    } rows[] = {
        {"the case list", [&](const InWindow& check) { CCMForm->pcCCM->setCurrentIndex(0), check(*CCMForm); },
         [](QWidget& w) { return static_cast<TCCMForm&>(w).GridView; }, u"存檔(xls)", u"退件記錄"},
        {"the case frame's sheets",
         [&](const InWindow& check) { CCMForm->pcCCM->setCurrentIndex(1), check(*CCMForm); },
         [&](QWidget& w) { return gridIn(w, QStringLiteral("消防設備檢查表")); }, u"刪除", u"複製"},
        {"the case frame's attachments",
         [&](const InWindow& check) { CCMForm->pcCCM->setCurrentIndex(1), check(*CCMForm); },
         [&](QWidget& w) { return gridIn(w, QStringLiteral("附件")); }, u"檢修結果", u"查看檔案"},
        {"the page choice",
         [&](const InWindow& check) {
             ModalAnswers::setNextAnswer([&check](QDialog& d) {
                 check(d);
                 d.reject();
             });
             frame->AddPages();
         },
         [](QWidget& w) -> QWidget* {
             for (TevBaseGridView* view : w.findChildren<TevBaseGridView*>())
                 if (view->isVisible())
                     return view;
             return nullptr;
         },
         u"加入>>", u"tabs 標準頁面"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        bool checked = false;
        row.open([&](QWidget& window) {
            checked = true;
            ShowSettled(window);
            QWidget* start = row.start(window);
            ASSERT_TRUE(start);
            if (qobject_cast<QDialog*>(&window))
                EXPECT_EQ(QApplication::focusWidget(), start)
                    << "the dialog opens there, not on "
                    << FocusName(QApplication::focusWidget()).toStdString();
            start->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), start);
            QList<QWidget*> round;
            ASSERT_TRUE(TabsRound(window, round));
            ASSERT_GE(round.size(), 3);
            EXPECT_EQ(FocusName(round[1]), QString::fromUtf16(row.next));
            EXPECT_EQ(FocusName(round.back()), QString::fromUtf16(row.previous));
        });
        EXPECT_TRUE(checked) << "the window opened";
    }
}

// The holder dialog opens in its first field. Typed down with Enter, the last field (通知案件進度)
// moves on to 確認, not to 取消, and the next Enter confirms: what was typed reaches the case. Tab
// goes round its fields and both buttons and nothing else.
TEST_F(CCMWindows, EnterOffTheHoldersLastFieldReachesConfirmAndKeepsWhatWasTyped)
{
    TCCMFrame* frame = openCase(kEditing);
    ASSERT_TRUE(frame);
    TCCMCDS& c = *frame->cdCCM;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& holder = dynamic_cast<TCCMEditManDialog&>(d);
        ShowSettled(d);
        ASSERT_EQ(QApplication::focusWidget(), EditorOf<TevDBTextEdit>(d, c.MNAME))
            << "the holder's name first";
        QList<QWidget*> round;
        ASSERT_TRUE(TabsRound(d, round));
        EXPECT_EQ(FocusName(round.back()), u"取 消");
        EXPECT_EQ(FocusName(round[round.size() - 2]), u"確 認");
        QWidget* mail = EditorOf<TevDBTextEdit>(d, c.MEMAIL);
        ASSERT_TRUE(mail);
        mail->setFocus();
        QTest::keyClick(mail, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(QStringLiteral("holder@example.com"));
        PressKey(Qt::Key_Return);
        EXPECT_EQ(FocusName(QApplication::focusWidget()), u"通知案件進度");
        PressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), holder.FinishButton())
            << FocusName(QApplication::focusWidget()).toStdString();
        PressKey(Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << "confirmed";
    });
    ASSERT_TRUE(Pressed(*frame, "管理權人", "編輯"));
    EXPECT_EQ(c.MEMAIL->AsString(), u"holder@example.com");
}

// A case opened from the list with the keys is typed into at once: 新案件 and 編輯案件 pressed with
// Space put the caret in the case's first field (not on the row of tabs, where nothing shows it),
// and a case brought forward again has it back in the field it was left in.
TEST_F(CCMWindows, ACaseOpenedFromTheListIsTypedIntoAtOnce)
{
    openList();
    ShowSettled(*CCMForm);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    const auto press = [this](const char* caption) {
        QList<TevButton*> buttons = ButtonsIn(*CCMForm, {}, QString::fromUtf8(caption));
        ASSERT_EQ(buttons.size(), 1);
        buttons.front()->setFocus(Qt::TabFocusReason);
        PressKey(Qt::Key_Space);
    };
    const auto focusShown = [] { return FocusName(QApplication::focusWidget()); };

    press("新案件");
    ASSERT_EQ(CCMForm->pcCCM->currentIndex(), 1);
    EXPECT_EQ(focusShown(), u"自定編號");
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());

    CCMForm->pcCCM->setCurrentIndex(0);
    ASSERT_TRUE(CCMForm->cdCCMList->Locate(QStringLiteral("CCMID"), kEditing));
    press("編輯案件");
    ASSERT_EQ(CCMForm->pcCCM->currentIndex(), 2);
    EXPECT_EQ(focusShown(), u"自定編號");
    PressKey(Qt::Key_Tab);
    QWidget* left = QApplication::focusWidget();
    ASSERT_NE(FocusName(left), u"自定編號");

    CCMForm->pcCCM->setCurrentIndex(0);
    press("編輯案件");
    ASSERT_EQ(CCMForm->pcCCM->currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), left) << focusShown().toStdString();
}

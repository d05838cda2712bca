// Saves that fail because the server went away, in the inspection-report and supervision windows:
// what the user typed either stays in the open dialog or is visibly pending (the window's save
// enabled by it, the close question counting it, the next save sending it), and nothing that did
// not reach the server looks stored. Each place is tried with the server stopped, then started
// again (the client logs in again on its next call), and the server's records are read at the end.

#include "card/cdcsignature.h"
#include "card/pincopy.h"
#include "cases/ccm_cdm/ccmsign.h"
#include "cases/ccm_cdm/widgets/ccmdialogs.h"
#include "cases/ccm_cdm/widgets/ccmform.h"
#include "cases/ccm_cdm/widgets/ccmframe.h"
#include "cases/ccm_cdm/widgets/cdmdialogs.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "cases/ccm_cdm/widgets/cdmframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "ebook/controler.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/pagecontrol.h"
#include "framework/gui/reconcileform.h"
#include "framework/gui/uploaddialog.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/pkcs11/certificate.h"
#include "pages/widgets/pageselectdialog.h"
#include "shell/mainform.h"
#include "tests/e2e/casescenario.h"
#include "tests/support/gridchoice.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>

#include <functional>

using namespace casedesk;
using namespace casedesk::cdmrm;
using namespace casedesk::ccmrm;
using namespace casedesk::test;
using signing::Signer;

namespace {

const QString kSupervising = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000001}");
// The seed's report in editing, of the professional 王小明 and his company.
const QString kReport = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000001}");

// The widget's text as an input method commits it, as a user types.
void typeInto(QWidget& editor, const QString& text)
{
    editor.setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(&editor, &typed);
}

// What the failed saves of both case kinds share: the server going away and coming back, and the
// user's way with the windows.
class FailedSaves : public CaseScenario {
protected:
    using CaseScenario::CaseScenario;

    // The page of the window that shows the dataset's grid with the button, brought to the front.
    static QWidget& pageOf(QWidget& window, const TServerGenCDS& cds, const char* button)
    {
        TevBaseGridView* grid = GridViewOf(window, cds.ClientDataSet());
        EXPECT_TRUE(grid);
        if (!grid)
            return window;
        BringToFront(*grid);
        QWidget* page = grid;
        while (page && !ButtonIn(*page, {}, QString::fromUtf8(button)))
            page = page->parentWidget();
        EXPECT_TRUE(page) << "the page of the grid with its buttons";
        return page ? *page : window;
    }

    // Confirms the dialog as its confirm button does, once it allows it.
    static void confirmDialog(QDialog& d)
    {
        if (auto* upload = dynamic_cast<TUploadFileDialog*>(&d)) {
            upload->UpdateButtons();
            ASSERT_TRUE(upload->bnConfirm->isEnabled());
            upload->bnConfirm->click();
        } else {
            confirm(dynamic_cast<TConfirmDialog&>(d));
        }
    }

    // The close button of the tab pressed: a failure is shown as the program's event handler
    // shows it.
    static void closeTab(TevPageControl& tabs, int index)
    {
        try {
            emit tabs.closeRequested(index);
        } catch (...) {
            HandleCurrentException();
        }
    }

    // The server goes away; the next call of the client is refused and shown.
    void serverGone()
    {
        stopServer();
        m_askedBefore = ModalAnswers::asked().size();
    }
    // The messages the client showed since the server went away.
    QStringList shownSince() const
    {
        QStringList shown;
        for (const ModalAnswers::Asked& asked : ModalAnswers::asked().mid(m_askedBefore))
            if (asked.kind == QLatin1String("message"))
                shown << asked.text;
        return shown;
    }
    // The server is back; the client's next call logs in again (answers queued after those of the
    // windows that come before that call).
    void serverBack()
    {
        startServerAgain();
        answerOk();  // "伺服器已登出,請重新登入"
        answerLogin();
    }

    // The connection failure the user is shown, one box.
    void expectRefusedConnection()
    {
        const QStringList shown = shownSince();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown.front().contains(QStringLiteral("無法連線伺服器"))) << shown.front().toStdString();
    }

private:
    qsizetype m_askedBefore = 0;
};

class FailedSupervisionSaves : public FailedSaves {
protected:
    FailedSupervisionSaves() : FailedSaves({"CDM", "CDMID", "CDMSTATUS", "CDMHISTORY", "HDATE", "HKIND"}) {}

    // The supervision window with the case open on its tab (the seeded case under supervision).
    TCDMFrame& openCase(const QString& key = kSupervising)
    {
        openModule("citizen", MenuEntry::CDM);
        EXPECT_TRUE(CDMForm);
        TCDMForm& list = *CDMForm;
        EXPECT_TRUE(list.cdCDMList->Locate(QStringLiteral("CDMID"), key));
        run(list.AcModCase);
        TCDMFrame* frame = list.FrameOf(key);
        EXPECT_TRUE(frame);
        return *frame;
    }
};

class FailedInspectionReportSaves : public FailedSaves {
protected:
    FailedInspectionReportSaves()
        : FailedSaves({"CCM", "CCMID", "KaSTATUS", "CCMHISTORY", "BACKDATE", "BACKMEMO"})
    {
    }

    // The inspection reports' window with the report open on its tab.
    TCCMFrame& openReport(const QString& key = kReport)
    {
        openModule("citizen", MenuEntry::CCM);
        EXPECT_TRUE(CCMForm);
        TCCMForm& list = *CCMForm;
        EXPECT_TRUE(list.cdCCMList->Locate(QStringLiteral("CCMID"), key));
        list.EditCase();
        auto* frame = list.pcCCM->currentWidget()->findChild<TCCMFrame*>();
        EXPECT_TRUE(frame);
        return *frame;
    }
};

}  // namespace

// Every place that stores on a dialog's "確認" does so while the dialog shows: confirmed while the
// server is away, the dialog stays open with what was typed and the window shows nothing stored;
// confirmed again once the server is back, it closes and the server has it.
TEST_F(FailedSupervisionSaves, WhatADialogStoresStaysInItUntilTheServerTakesIt)
{
    TCDMFrame* frame = &openCase();
    TCDMForm& list = *CDMForm;
    TCDMWorkCDS& work = *frame->cdCDMWork;
    const auto memoOf = [](QDialog& d) {
        QPlainTextEdit* memo = d.findChild<QPlainTextEdit*>();
        EXPECT_TRUE(memo);
        return memo;
    };
    const auto typeMemo = [&](const char* text) {
        return [&memoOf, text](QDialog& d) {
            QPlainTextEdit* memo = memoOf(d);
            memo->selectAll();
            typeInto(*memo, QString::fromUtf8(text));
        };
    };
    const auto memoKept = [&](const char* text) {
        return [&memoOf, text](QDialog& d) { EXPECT_EQ(memoOf(d)->toPlainText(), QString::fromUtf8(text)); };
    };
    TCDMATTSCDS& general = *frame->cdCDMAtts;
    TCDMATTSCDS& checks = *frame->CategoryDataSet(4);
    const QString letter = writeFile(QStringLiteral("委託書.pdf"), "%PDF-1.4 letter");
    const QString pool = writeFile(QStringLiteral("水池.pdf"), "%PDF-1.4 pool");
    const auto storedContent = [this](const char* name) {
        return value(QStringLiteral("SELECT CAST(F.CDMFILE AS TEXT) FROM CDMATTS A JOIN CDMFILES F ON"
                                    " F.CDMATTSGUID = A.CDMATTSID WHERE A.CDMID = ? AND A.CDMATTSNAME = ?"),
                     {kSupervising, QString::fromUtf8(name)})
            .toString();
    };
    const int generalRows = general.RecordCount();
    const int checkRows = checks.RecordCount();
    const int workRows = work.RecordCount();
    const int historyRows = frame->cdCDMHistory->RecordCount();
    const int caseTabs = list.pcCDM->count();

    struct Place {
        const char* what;
        std::function<void()> press;         // the button that opens the dialog
        std::function<void(QDialog&)> fill;  // what the user types
        std::function<void(QDialog&)> kept;  // after the failed confirm
        std::function<void()> stored;        // once the server took it
    } places[] = {
        {"新增 of 消防工程進度登錄",
         [&] { ASSERT_TRUE(Pressed(pageOf(*frame, work, "新增"), {}, QStringLiteral("新增"))); },
         [&](QDialog& d) {
             work.CDMUDATE->setAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
             typeMemo("消防水池配管")(d);
         },
         [&](QDialog& d) {
             memoKept("消防水池配管")(d);
             EXPECT_EQ(work.ClientDataSet()->State(), data::DataSetState::Insert);
             EXPECT_EQ(work.RecordCount(), workRows) << "no row but the one being typed";
         },
         [&] {
             EXPECT_EQ(work.RecordCount(), workRows + 1);
             EXPECT_EQ(work.CDMUMEMO->AsString(), QStringLiteral("消防水池配管"))
                 << "the row stored is current";
         }},
        {"編輯 of 消防工程進度登錄",
         [&] { ASSERT_TRUE(Pressed(pageOf(*frame, work, "編輯"), {}, QStringLiteral("編輯"))); },
         typeMemo("消防水池配管完成"),
         [&](QDialog& d) {
             memoKept("消防水池配管完成")(d);
             EXPECT_EQ(work.ClientDataSet()->State(), data::DataSetState::Edit);
             EXPECT_EQ(work.RecordCount(), workRows + 1);
         },
         [&] {
             EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CDMUNAME || '|' || CDMUMEMO) FROM CDMWORK"
                                            " WHERE CDMID = ? AND CDMUMEMO LIKE '消防水池%'"),
                             {kSupervising}),
                       QStringLiteral("王小明|消防水池配管完成"));
         }},
        {"新增 of 附件",
         [&] { ASSERT_TRUE(Pressed(pageOf(*frame, general, "監造人委託書"), {}, QStringLiteral("新增"))); },
         [&](QDialog& d) {
             ModalAnswers::setNextFileName(letter);
             dynamic_cast<TUploadFileDialog&>(d).AddFiles();
         },
         [&](QDialog& d) {
             EXPECT_EQ(dynamic_cast<TUploadFileDialog&>(d).Files(), QStringList{letter});
             EXPECT_EQ(general.RecordCount(), generalRows) << "no document shown as stored";
             EXPECT_FALSE(frame->HasPendingChanges());
         },
         [&] {
             EXPECT_EQ(general.RecordCount(), generalRows + 1);
             EXPECT_EQ(storedContent("委託書.pdf"), QStringLiteral("%PDF-1.4 letter"));
         }},
        {"新增 of 施工重點查核",
         [&] { ASSERT_TRUE(Pressed(pageOf(*frame, checks, "刪除"), {}, QStringLiteral("新增"))); },
         [&](QDialog& d) {
             auto& upload = dynamic_cast<TFileUploadWithImageComboDialog&>(d);
             upload.AddFiles({pool});
             upload.cdFiles().Edit();
             upload.fKindName->setAsString(QStringLiteral("4.2"));
             upload.cdFiles().Post();
         },
         [&](QDialog& d) {
             EXPECT_EQ(dynamic_cast<TFileUploadWithImageComboDialog&>(d).cdFiles().RecordCount(), 1);
             EXPECT_EQ(checks.RecordCount(), checkRows) << "no document shown as stored";
             EXPECT_FALSE(frame->HasPendingChanges());
         },
         [&] {
             EXPECT_EQ(checks.RecordCount(), checkRows + 1);
             EXPECT_EQ(storedContent("水池.pdf"), QStringLiteral("%PDF-1.4 pool"));
         }},
        {"案件回覆",
         [&] {
             ageHistory(kSupervising);
             ASSERT_TRUE(
                 Pressed(pageOf(*frame, *frame->cdCDMHistory, "案件回覆"), {}, QStringLiteral("案件回覆")));
         },
         typeMemo("水池已完成配管"),
         [&](QDialog& d) {
             memoKept("水池已完成配管")(d);
             EXPECT_EQ(frame->cdCDMHistory->RecordCount(), historyRows) << "no reply shown as stored";
             EXPECT_EQ(frame->cdCDMHistory->ChangeCount(), 0);
         },
         [&] {
             EXPECT_EQ(frame->cdCDMHistory->RecordCount(), historyRows + 1);
             EXPECT_EQ(value(QStringLiteral("SELECT HMEMO || '|' || LHKIND FROM CDMHISTORY H JOIN CDM C"
                                            " ON C.CDMID = H.CDMID WHERE H.CDMID = ? AND HKIND = '案件回覆'"),
                             {kSupervising}),
                       QStringLiteral("水池已完成配管|案件回覆"));
             EXPECT_FALSE(frame->HasPendingChanges());
             emit list.pcCDM->closeRequested(1);  // the case's tab closes before its closing application
             ASSERT_EQ(list.pcCDM->count(), caseTabs - 1);
             frame = nullptr;
         }},
        {"申請結案",
         [&] {
             ageHistory(kSupervising);
             ASSERT_TRUE(list.cdCDMList->Locate(QStringLiteral("CDMID"), kSupervising));
             run(list.AcSign);
         },
         typeMemo("工程完工"),
         [&](QDialog& d) {
             memoKept("工程完工")(d);
             EXPECT_EQ(list.cdCDMList->CDMSTATUS->AsString(), QStringLiteral("監造中"));
             EXPECT_EQ(list.cdCDMList->ChangeCount(), 0);
         },
         [&] {
             EXPECT_EQ(list.cdCDMList->CDMSTATUS->AsString(), QStringLiteral("結案中"));
             EXPECT_EQ(status(kSupervising), QStringLiteral("結案中"));
             EXPECT_EQ(
                 value(QStringLiteral("SELECT HMEMO FROM CDMHISTORY WHERE CDMID = ? AND HKIND = '申請結案'"),
                       {kSupervising}),
                 QStringLiteral("工程完工"));
         }},
        {"新案件", [&] { run(list.AcNewCase); },
         [](QDialog& d) {
             auto& pick = dynamic_cast<TCAMOriDialog&>(d);
             pick.edName->setText(QStringLiteral("信義集合住宅"));
             pick.Query();
         },
         [&](QDialog& d) {
             EXPECT_EQ(dynamic_cast<TCAMOriDialog&>(d).cdCAMOriList->CAMNAME->AsString(),
                       QStringLiteral("信義集合住宅新建工程"));
             EXPECT_EQ(list.pcCDM->count(), caseTabs - 1) << "no case opened";
         },
         [&] {
             ASSERT_EQ(list.pcCDM->count(), caseTabs);
             EXPECT_EQ(value(QStringLiteral("SELECT SAMNAME FROM CDM WHERE CDMID = ?"),
                             {GetPageID(list.pcCDM->currentWidget())}),
                       QStringLiteral("信義集合住宅新建工程"));
         }},
    };
    for (Place& place : places) {
        step(place.what);
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            place.fill(d);
            serverGone();
            answerOk();  // the connection failure
            confirmDialog(d);
            ASSERT_TRUE(d.isVisible()) << "a store that failed keeps the dialog open";
            expectRefusedConnection();
            place.kept(d);
            serverBack();
            confirmDialog(d);
            EXPECT_FALSE(d.isVisible());
        });
        place.press();
        EXPECT_EQ(ModalAnswers::pending(), 0);
        place.stored();
    }
}

// A single action that writes at once (a deletion, a status step of the list) and fails because the
// server is away changes nothing the window shows: the row is as the server still has it, nothing
// is pending, and the action goes through once the server is back.
TEST_F(FailedSupervisionSaves, AnActionTheServerDidNotTakeLeavesTheRowAsStored)
{
    const QString document = QStringLiteral("{CD3E5EED-0000-4000-8100-0000000000F1}");
    server->database().exec(
        QStringLiteral("INSERT INTO CDMATTS (CDMATTSID, CDMID, CDMATTSKIND, CDMATTSNAME,"
                       " CDMATTSUDATE) VALUES (?, ?, '4.2', '水池.pdf', '2026/05/01 09:30:00')"),
        {document, kSupervising});
    server->database().exec(
        QStringLiteral("INSERT INTO CDMWORK (CDMID, CDMEDATE, CDMUDATE, CDMUMEMO, CDMUNAME)"
                       " VALUES (?, '2026/05/01 10:00:00', '2026/05/01 00:00:00', '配管',"
                       " '王小明')"),
        {kSupervising});
    TCDMFrame* frame = &openCase();
    TCDMForm& list = *CDMForm;
    TCDMATTSCDS& checks = *frame->CategoryDataSet(4);
    TCDMWorkCDS& work = *frame->cdCDMWork;
    const QString editing = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}");
    const auto onRow = [&](TServerGenCDS& cds, const char* field, const QString& key) {
        return [&cds, field, key] { ASSERT_TRUE(cds.Locate(QString::fromUtf8(field), key)); };
    };
    const auto yes = [] { ModalAnswers::setNextAnswer(mrOk); };
    const auto listed = [&](const char* status) {
        return [&list, &editing, status] {
            ASSERT_TRUE(list.cdCDMList->Locate(QStringLiteral("CDMID"), editing));
            EXPECT_EQ(list.cdCDMList->CDMSTATUS->AsString(), QString::fromUtf8(status));
            EXPECT_EQ(list.cdCDMList->ChangeCount(), 0);
        };
    };

    struct Place {
        const char* what;
        std::function<void()> choose;     // the row the action works on
        std::function<void()> questions;  // the questions it asks, answered yes
        std::function<void()> press;
        std::function<void()> shown;  // after the failed action
        std::function<void()> done;   // once the server took it
    } places[] = {
        {"刪除 of 施工重點查核", onRow(checks, "CDMATTSID", document), yes,
         [&] { ASSERT_TRUE(Pressed(pageOf(*frame, checks, "刪除"), {}, QStringLiteral("刪除"))); },
         [&] {
             EXPECT_EQ(checks.CDMATTSID->AsString(), document) << "the document shows again";
             EXPECT_EQ(checks.ChangeCount(), 0);
             EXPECT_FALSE(frame->HasPendingChanges());
         },
         [&] {
             EXPECT_FALSE(checks.Locate(QStringLiteral("CDMATTSID"), document));
             EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDMATTS WHERE CDMATTSID = ?"), {document}),
                       0);
         }},
        {"刪除 of 消防工程進度登錄", onRow(work, "CDMUMEMO", QStringLiteral("配管")), yes,
         [&] { ASSERT_TRUE(Pressed(pageOf(*frame, work, "刪除"), {}, QStringLiteral("刪除"))); },
         [&] {
             EXPECT_EQ(work.CDMUMEMO->AsString(), QStringLiteral("配管")) << "the row shows again";
             EXPECT_EQ(work.ChangeCount(), 0);
             EXPECT_FALSE(frame->HasPendingChanges());
         },
         [&] {
             EXPECT_EQ(
                 value(QStringLiteral("SELECT COUNT(*) FROM CDMWORK WHERE CDMID = ? AND CDMUMEMO = '配管'"),
                       {kSupervising}),
                 0);
             emit list.pcCDM->closeRequested(1);
             frame = nullptr;
         }},
        {"申請監造", onRow(*list.cdCDMList, "CDMID", editing), yes, [&] { run(list.AcCDMStart); },
         listed("編輯中"),
         [&] {
             listed("已掛號")();
             expectRecords(editing, QStringLiteral("已掛號"), {QStringLiteral("掛號")});
             ageHistory(editing);
         }},
        {"取消掛件", onRow(*list.cdCDMList, "CDMID", editing),
         [] {
             ModalAnswers::setNextAnswer(mrOk);
             ModalAnswers::setNextAnswer(mrOk);
         },
         [&] { run(list.AcWithdraw); }, listed("已掛號"),
         [&] {
             listed("編輯中")();
             expectRecords(editing, QStringLiteral("編輯中"),
                           {QStringLiteral("掛號"), QStringLiteral("取消掛件")});
         }},
        {"刪除案件", onRow(*list.cdCDMList, "CDMID", editing), yes, [&] { run(list.AcDelCase); },
         listed("編輯中"),
         [&] {
             EXPECT_FALSE(list.cdCDMList->Locate(QStringLiteral("CDMID"), editing));
             EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CDM WHERE CDMID = ?"), {editing}), 0);
         }},
    };
    for (Place& place : places) {
        step(place.what);
        place.choose();
        serverGone();
        place.questions();
        answerOk();  // the connection failure
        place.press();
        expectRefusedConnection();
        place.shown();
        place.choose();
        place.questions();
        serverBack();
        place.press();
        EXPECT_EQ(ModalAnswers::pending(), 0);
        place.done();
    }
}

// What waits for "存檔上傳" (the parties chosen) and fails to go because the server is away stays
// pending: the button stays enabled, the tab's close question asks for it and its failed upload
// keeps the tab open, and the next save sends it.
TEST_F(FailedSupervisionSaves, APendingChangeTheServerDidNotTakeWaitsForTheNextSave)
{
    const QString editing = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}");
    server->database().exec(
        QStringLiteral("UPDATE CDM SET KaSUBUSERID = NULL, KaCOMPID = NULL WHERE CDMID = ?"), {editing});
    TCDMFrame& frame = openCase(editing);
    TCDMForm& list = *CDMForm;
    for (const char* party : {"助理", "檢修公司"}) {
        ModalAnswers::setNextAnswer([](QDialog& d) { confirm(dynamic_cast<TConfirmDialog&>(d)); });
        ASSERT_TRUE(Pressed(frame, QString::fromUtf8(party), QStringLiteral("設定")));
    }
    ASSERT_TRUE(frame.HasPendingChanges());

    serverGone();
    answerOk();  // the connection failure
    ASSERT_TRUE(Pressed(frame, {}, QStringLiteral("存檔上傳")));
    expectRefusedConnection();
    EXPECT_FALSE(Disabled(frame, {}, QStringLiteral("存檔上傳"))) << "still pending";

    const int tabs = list.pcCDM->count();
    ModalAnswers::setNextAnswer(mrOk);  // "資料未上傳, 是否上傳"
    answerOk();                         // the connection failure
    closeTab(*list.pcCDM, tabs - 1);
    EXPECT_EQ(list.pcCDM->count(), tabs) << "a failed upload keeps the tab open";
    EXPECT_TRUE(askedTexts().contains(QStringLiteral("資料未上傳, 是否上傳")));

    serverBack();
    ASSERT_TRUE(Pressed(frame, {}, QStringLiteral("存檔上傳")));
    EXPECT_FALSE(frame.HasPendingChanges());
    EXPECT_EQ(
        value(QStringLiteral("SELECT KaSUBUSERID || '|' || KaCOMPID FROM CDM WHERE CDMID = ?"), {editing}),
        QStringLiteral("H221304585|12345675"));
}

// A store the server refuses is no success either: its reasons are shown, the dialog stays open
// with what was typed, and the window shows nothing of it stored; cancelled, nothing is left.
TEST_F(FailedSupervisionSaves, ARefusedStoreKeepsItsDialogOpen)
{
    server->database().exec(
        QStringLiteral("INSERT INTO CDMWORK (CDMID, CDMEDATE, CDMUDATE, CDMUMEMO, CDMUNAME)"
                       " VALUES (?, '2026/05/01 10:00:00', '2026/05/01 00:00:00', '配管',"
                       " '張雅婷')"),
        {kSupervising});
    TCDMFrame& frame = openCase();
    TCDMWorkCDS& work = *frame.cdCDMWork;
    TCDMATTSCDS& plan = *frame.CategoryDataSet(2);
    const QString planFile = writeFile(QStringLiteral("監造計劃書.pdf"), "%PDF-1.4 plan");
    const int planRows = plan.RecordCount();
    QStringList refusals;
    const auto answerRefusal = [&refusals] {
        ModalAnswers::setNextAnswer([&refusals](QDialog& d) {
            auto* form = dynamic_cast<TReconcileErrorForm*>(&d);
            refusals << (form ? form->Content().ErrorMessageText()
                              : QStringLiteral("not the reconcile form"));
            d.done(QDialog::Rejected);
        });
    };

    struct Place {
        const char* what;
        std::function<void()> press;
        std::function<void(QDialog&)> fill;
        std::function<void(QDialog&)> kept;
        std::function<void()> nothingLeft;  // once the dialog was cancelled
    } places[] = {
        {"編輯 of 消防工程進度登錄, a row of another's",
         [&] {
             ASSERT_TRUE(work.Locate(QStringLiteral("CDMUMEMO"), QStringLiteral("配管")));
             ASSERT_TRUE(Pressed(pageOf(frame, work, "編輯"), {}, QStringLiteral("編輯")));
         },
         [&](QDialog& d) {
             QPlainTextEdit* memo = d.findChild<QPlainTextEdit*>();
             ASSERT_TRUE(memo);
             memo->selectAll();
             typeInto(*memo, QStringLiteral("配管完成"));
         },
         [&](QDialog& d) {
             EXPECT_EQ(d.findChild<QPlainTextEdit*>()->toPlainText(), QStringLiteral("配管完成"));
             EXPECT_EQ(work.ClientDataSet()->State(), data::DataSetState::Edit);
         },
         [&] {
             EXPECT_EQ(work.CDMUMEMO->AsString(), QStringLiteral("配管"));
             EXPECT_EQ(work.ChangeCount(), 0);
             EXPECT_EQ(
                 value(QStringLiteral("SELECT CDMUMEMO FROM CDMWORK WHERE CDMID = ? AND CDMUNAME = '張雅婷'"),
                       {kSupervising}),
                 QStringLiteral("配管"));
         }},
        {"新增 of 監造計劃書, the case closing meanwhile",
         [&] {
             server->database().exec(QStringLiteral("UPDATE CDM SET CDMSTATUS = '結案中' WHERE CDMID = ?"),
                                     {kSupervising});
             ASSERT_TRUE(Pressed(pageOf(frame, plan, "新增"), {}, QStringLiteral("新增")));
         },
         [&](QDialog& d) {
             ModalAnswers::setNextFileName(planFile);
             dynamic_cast<TUploadFileDialog&>(d).AddFiles();
         },
         [&](QDialog& d) {
             EXPECT_EQ(dynamic_cast<TUploadFileDialog&>(d).Files(), QStringList{planFile});
             EXPECT_EQ(plan.RecordCount(), planRows) << "no document shown as stored";
             EXPECT_TRUE(askedTexts().contains(QStringLiteral("檔案:監造計劃書.pdf上傳失敗")));
         },
         [&] {
             EXPECT_EQ(plan.ChangeCount(), 0);
             EXPECT_FALSE(frame.HasPendingChanges());
             EXPECT_EQ(
                 value(QStringLiteral("SELECT COUNT(*) FROM CDMATTS WHERE CDMID = ? AND CDMATTSKIND = '2.1'"),
                       {kSupervising}),
                 planRows);
         }},
    };
    for (Place& place : places) {
        step(place.what);
        refusals.clear();
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            place.fill(d);
            answerRefusal();
            if (dynamic_cast<TUploadFileDialog*>(&d))
                answerOk();  // why the file was not stored
            confirmDialog(d);
            ASSERT_TRUE(d.isVisible()) << "a refused store keeps the dialog open";
            EXPECT_EQ(refusals.size(), 1) << refusals.join(u'\n').toStdString();
            place.kept(d);
            d.reject();
        });
        place.press();
        EXPECT_EQ(ModalAnswers::pending(), 0);
        place.nothingLeft();
    }
}

// The inspection report's attachments are stored while their upload dialog shows: a file whose
// content did not reach the server stays listed there, and the report shows no attachment the
// server does not have.
TEST_F(FailedInspectionReportSaves, AnAttachmentStaysInItsDialogUntilTheServerTakesIt)
{
    TCCMFrame& frame = openReport();
    TCCMAttsCDSEx& atts = *frame.cdCCMAtts;
    const int rows = atts.RecordCount();
    const QString checklist = writeFile(QStringLiteral("滅火器檢查表.pdf"), "%PDF-1.4 extinguishers");
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& upload = dynamic_cast<TUploadFileDialog&>(d);
        ModalAnswers::setNextFileName(checklist);
        upload.AddFiles();
        serverGone();
        answerOk();  // the connection failure
        confirmDialog(d);
        ASSERT_TRUE(d.isVisible()) << "a store that failed keeps the dialog open";
        expectRefusedConnection();
        EXPECT_EQ(upload.Files(), QStringList{checklist});
        EXPECT_EQ(atts.RecordCount(), rows) << "no attachment shown as stored";
        EXPECT_FALSE(frame.HasPendingChanges());
        serverBack();
        confirmDialog(d);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_TRUE(Pressed(frame, QStringLiteral("附件"), QStringLiteral("新增")));
    EXPECT_EQ(atts.RecordCount(), rows + 1);
    EXPECT_FALSE(frame.HasPendingChanges());
    EXPECT_EQ(
        value(QStringLiteral("SELECT CAST(F.CCMFILE AS TEXT) FROM CCMATTS A JOIN CCMFILES F ON"
                             " F.CCMGUID = A.CCMATTSID WHERE A.CCMID = ? AND A.FILENAME = '滅火器檢查表'"),
              {kReport}),
        QStringLiteral("%PDF-1.4 extinguishers"));
}

// What the report's frame applies at once (the second professional cleared, pages added) or keeps
// for "上  傳" (the holder edited) and fails to send because the server is away stays pending:
// "上  傳" stays enabled, the tab's close question asks for it, and the next upload sends it.
TEST_F(FailedInspectionReportSaves, WhatTheServerDidNotTakeWaitsForTheNextUpload)
{
    server->database().exec(QStringLiteral("INSERT INTO CCMKA (CCMID, KaUSERID) VALUES (?, ?)"),
                            {kReport, QString::fromLatin1(localserver::seed::kOtherProfessional)});
    TCCMFrame& frame = openReport();
    TCCMForm& list = *CCMForm;
    const int pages = frame.cdCCMPage->RecordCount();
    QString page;  // the one edited
    const auto count = [this](const char* sql) { return value(QString::fromUtf8(sql), {kReport}).toInt(); };

    struct Place {
        const char* what;
        bool sentAtOnce;              // by the action itself, when its dialog closed
        ModalAnswers::Actor dialog;   // the action's dialog, answered once the server is away
        std::function<void()> press;  // the action (its failure shown)
        std::function<void()> kept;   // what the frame shows of it while it waits
        std::function<void()> sent;   // once "上  傳" sent it
    } places[] = {
        {"清除 of 第2專技人員", true,
         [](QDialog& d) { dynamic_cast<TKaUSERInsertCard&>(d).CancelButton()->click(); },
         [&] { ASSERT_TRUE(Pressed(frame, QStringLiteral("第2專技人員"), QStringLiteral("設定"))); },
         [&] { EXPECT_TRUE(frame.cdCCMKa->IsEmpty()); },
         [&] { EXPECT_EQ(count("SELECT COUNT(*) FROM CCMKA WHERE CCMID = ?"), 0); }},
        {"新增 of 消防設備檢查表", true,
         [](QDialog& d) {
             auto& select = dynamic_cast<pages::TBasePageSelectDialog&>(d);
             select.AddSelectedPage();
             select.AddSelectedPage();
             confirm(select);
         },
         [&] { ASSERT_TRUE(Pressed(frame, QStringLiteral("消防設備檢查表"), QStringLiteral("新增"))); },
         [&] { EXPECT_EQ(frame.cdCCMPage->RecordCount(), pages + 2) << "both pages chosen"; },
         [&] { EXPECT_EQ(count("SELECT COUNT(*) FROM CCMPAGE WHERE CCMID = ?"), pages + 2); }},
        {"編輯 of 消防設備檢查表", true,
         [](QDialog& d) {
             dynamic_cast<TCCMPageEditDialog&>(d).Document().Controler()->SetElementValue(
                 257, QStringLiteral("2F 滅火器過期"));
             confirm(dynamic_cast<TConfirmDialog&>(d));
         },
         [&] {
             frame.cdCCMPage->First();
             page = frame.cdCCMPage->CCMPAGEGUID->AsString();
             ASSERT_TRUE(Pressed(frame, QStringLiteral("消防設備檢查表"), QStringLiteral("編輯")));
         },
         [&] { EXPECT_TRUE(frame.cdCCMPage->CCMDATA->AsString().contains(QStringLiteral("2F 滅火器過期"))); },
         [&] {
             EXPECT_TRUE(value(QStringLiteral("SELECT CCMDATA FROM CCMPAGE WHERE CCMPAGEGUID = ?"), {page})
                             .toString()
                             .contains(QStringLiteral("2F 滅火器過期")));
         }},
        {"編輯 of 管理權人, then 上  傳", false,
         [&](QDialog& d) {
             ASSERT_TRUE(TypeInto(d, frame.cdCCM->MNAME, QStringLiteral("信義大樓管委會")));
             confirm(dynamic_cast<TConfirmDialog&>(d));
         },
         [&] {
             ASSERT_TRUE(Pressed(frame, QStringLiteral("管理權人"), QStringLiteral("編輯")));
             answerOk();  // the connection failure
             ASSERT_TRUE(Pressed(frame, {}, QStringLiteral("上  傳")));
         },
         [&] { EXPECT_EQ(frame.cdCCM->MNAME->AsString(), QStringLiteral("信義大樓管委會")); },
         [&] {
             EXPECT_EQ(value(QStringLiteral("SELECT MNAME FROM CCM WHERE CCMID = ?"), {kReport}),
                       QStringLiteral("信義大樓管委會"));
         }},
    };
    for (Place& place : places) {
        step(place.what);
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            serverGone();  // the dialog may have read from it
            if (place.sentAtOnce)
                answerOk();  // the connection failure
            place.dialog(d);
        });
        place.press();
        expectRefusedConnection();
        place.kept();
        EXPECT_TRUE(frame.HasPendingChanges());
        EXPECT_FALSE(Disabled(frame, {}, QStringLiteral("上  傳"))) << "pending";
        ModalAnswers::setNextAnswer(mrOk);  // "資料未上傳, 是否上傳"
        answerOk();                         // the connection failure
        closeTab(*list.pcCCM, 1);
        EXPECT_EQ(list.pcCCM->count(), 2) << "a failed upload keeps the tab open";
        serverBack();
        ASSERT_TRUE(Pressed(frame, {}, QStringLiteral("上  傳")));
        EXPECT_FALSE(frame.HasPendingChanges());
        place.sent();
    }
}

// The professional signs every file of the report in one card session. Nothing asks the server
// while it is open: a session the server lost would log in again with the same card and end the
// signing one's login. So every file is read first, and a server that restarts while the card
// signs (its sessions gone) changes nothing of the signing.
TEST_F(FailedInspectionReportSaves, TheProfessionalsCardSignsWithoutAskingTheServerMeanwhile)
{
    openModule("citizen", MenuEntry::CCM);
    auto* connection = NewMainConnection<TCCMRMDataSnapConnection>(main.get());
    TCCMFiling filing(connection, kReport);
    const int files = filing.cdCCMAtts->RecordCount();
    ASSERT_GE(files, 2);
    card::TCDCSignature card;
    int signedFiles = 0;
    filing.Sign(Signer::M2, card, card::PinCopy(QLatin1String(kPin)), [&](const QString&) {
        if (signedFiles++ == 0) {
            stopServer();
            startServerAgain();
        }
    });
    EXPECT_EQ(signedFiles, files);
    EXPECT_EQ(askedTexts().count(TMainForm::LoggedOutMessage()), 0) << "no login again while the card signed";
    const std::unique_ptr<pkcs11::Certificate> certificate =
        pkcs11::Certificate::fromDer(SoftHsmCards::Certificate("citizen"));
    ASSERT_TRUE(certificate);
    for (filing.cdCCMAtts->First(); !filing.cdCCMAtts->Eof(); filing.cdCCMAtts->Next())
        EXPECT_TRUE(certificate->verifiesSha1RsaSignature(filing.cdCCMFiles->CCMFILE->AsBytes(),
                                                          filing.cdCCMFiles->CCMM2SIG->AsBytes()))
            << filing.cdCCMAtts->FILENAME->AsString().toStdString();
}

// The report's filing and the list's actions while the server is away: the floor-plan marking and
// the filing wizard's upload keep their window open, to be confirmed again once the server is back;
// a withdrawal and a deletion leave the row as the server still has it.
TEST_F(FailedInspectionReportSaves, TheFilingAndTheListActionsWaitForTheServer)
{
    openModule("citizen", MenuEntry::CCM);
    ASSERT_TRUE(CCMForm);
    TCCMForm& list = *CCMForm;
    const auto onReport = [&] { ASSERT_TRUE(list.cdCCMList->Locate(QStringLiteral("CCMID"), kReport)); };
    const auto listed = [&](const char* status) {
        onReport();
        EXPECT_EQ(list.cdCCMList->KaSTATUS->AsString(), QString::fromUtf8(status));
        EXPECT_EQ(list.cdCCMList->ChangeCount(), 0);
    };
    // Confirms the window while the server is away: it stays open and says why; once the server is
    // back, confirmed again, it goes on.
    const auto confirmWhileAway = [this](QDialog& d, const std::function<void()>& confirmIt) {
        serverGone();
        answerOk();  // the connection failure
        confirmIt();
        ASSERT_TRUE(d.isVisible()) << "a store that failed keeps the window open";
        expectRefusedConnection();
        serverBack();
        confirmIt();
    };

    step("申報簽章");
    onReport();
    ModalAnswers::setNextAnswer(mrOk);  // the filing's confirmation
    const ModalAnswers::Actor filing = [&](QDialog& wizard) {
        setSigning(wizard, Signer::M3, false);
        nextPage(wizard);
        signOnPage(wizard, Signer::M2);
        confirmWhileAway(wizard, [&] { nextPage(wizard); });  // the finish page: upload
        EXPECT_FALSE(wizard.isVisible());
    };
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& marking = dynamic_cast<TCCMDODialog&>(d);
        marking.edX->setCurrentIndex(1);
        confirmWhileAway(d, [&] { confirm(marking); });
        EXPECT_FALSE(d.isVisible());
        ModalAnswers::setNextAnswer(filing);  // the wizard that follows
    });
    ASSERT_TRUE(Pressed(list, {}, QStringLiteral("申報簽章")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CCMOD WHERE CCMID = ?"), {kReport}).toInt(), 1);
    expectRecords(kReport, QStringLiteral("待簽章"), {});
    listed("待簽章");

    const struct {
        const char* button;
        int questions;
        const char* after;  // the status once the server took it
    } actions[] = {{"取消掛件", 2, "編輯中"}, {"刪除案件", 1, nullptr}};
    for (const auto& action : actions) {
        step(action.button);
        onReport();
        const QString before = list.cdCCMList->KaSTATUS->AsString();
        serverGone();
        for (int i = 0; i < action.questions; ++i)
            ModalAnswers::setNextAnswer(mrOk);
        answerOk();  // the connection failure
        ASSERT_TRUE(Pressed(list, {}, QString::fromUtf8(action.button)));
        expectRefusedConnection();
        listed(before.toUtf8().constData());
        for (int i = 0; i < action.questions; ++i)
            ModalAnswers::setNextAnswer(mrOk);
        serverBack();
        ASSERT_TRUE(Pressed(list, {}, QString::fromUtf8(action.button)));
        if (action.after) {
            listed(action.after);
            EXPECT_EQ(status(kReport), QString::fromUtf8(action.after));
        } else {
            EXPECT_FALSE(list.cdCCMList->Locate(QStringLiteral("CCMID"), kReport));
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CCM WHERE CCMID = ?"), {kReport}).toInt(),
                      0);
        }
    }
}

// An inspection report's whole life: the professional files it with his card and leaves the
// signature to his company, which signs in its own login; the authority returns it; it is filed
// and signed again, accepted, and the professional exports the signed files.

#include "cases/ccm_cdm/widgets/ccmdialogs.h"
#include "cases/ccm_cdm/widgets/ccmform.h"
#include "cases/ccm_cdm/widgets/ccmframe.h"
#include "framework/gui/uploaddialog.h"
#include "framework/gui/pagecontrol.h"
#include "framework/gui/editors.h"
#include "localserver/providers/camrmmodule.h"
#include "signing/widgets/stagedsignature.h"
#include "tests/e2e/casescenario.h"
#include "tests/platform/pkcs11/testcertificates.h"

#include <QDir>
#include <QFile>

using namespace casedesk;
using namespace casedesk::ccmrm;
using namespace casedesk::test;
using signing::Signer;

namespace {

// The seed's report in editing, of the professional 王小明 and his company.
const QString kReport = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000001}");

class InspectionReportLife : public CaseScenario {
protected:
    InspectionReportLife() : CaseScenario({"CCM", "CCMID", "KaSTATUS", "CCMHISTORY", "BACKDATE", "BACKMEMO"})
    {
    }

    // The list window of the one logged in with the card.
    TCCMForm& openReport(const char* card)
    {
        openModule(card, MenuEntry::CCM);
        if (!CCMForm)
            throw std::runtime_error("the inspection reports' window did not open");
        return *CCMForm;
    }
    // The list read again: the status it shows for the report.
    QString listed()
    {
        CCMForm->AcReloadExecute();
        EXPECT_TRUE(CCMForm->cdCCMList->Locate(QStringLiteral("CCMID"), kReport));
        return CCMForm->cdCCMList->KaSTATUS->AsString();
    }

    // The questions before the filing's wizard, answered.
    static void answerFilingQuestions()
    {
        ModalAnswers::setNextAnswer(mrOk);            // the filing's confirmation
        ModalAnswers::setNextAnswer([](QDialog& d) {  // whether the floor plan is marked
            auto* marking = dynamic_cast<TCCMDODialog*>(&d);
            ASSERT_TRUE(marking);
            marking->edX->setCurrentIndex(1);
            confirm(d);
        });
    }
    // The professional files the report alone; his company is left to sign.
    void fileAsProfessional(TCCMForm& list)
    {
        ASSERT_TRUE(list.cdCCMList->Locate(QStringLiteral("CCMID"), kReport));
        answerFilingQuestions();
        ModalAnswers::setNextAnswer([this](QDialog& wizard) {
            setSigning(wizard, Signer::M3, false);
            shot(wizard, QStringLiteral("ccm-filing-settings"));
            nextPage(wizard);
            signOnPage(wizard, Signer::M2, QStringLiteral("ccm-professional-card"));
            shot(wizard, QStringLiteral("ccm-filing-finish"));
            nextPage(wizard);  // the finish page: upload
        });
        list.FileCase();
        shot(list, QStringLiteral("ccm-list"));
        EXPECT_EQ(listed(), QStringLiteral("待簽章"));
    }
    // The company logs in with its card and signs the filing.
    void signAsCompany()
    {
        TCCMForm& list = openReport("company");
        ASSERT_TRUE(list.cdCCMList->Locate(QStringLiteral("CCMID"), kReport));
        ModalAnswers::setNextAnswer(mrOk);  // the signature's confirmation
        ModalAnswers::setNextAnswer([this](QDialog& wizard) {
            nextPage(wizard);
            signOnPage(wizard, Signer::M3, QStringLiteral("ccm-company-card"));
            nextPage(wizard);
        });
        list.FileCase();
        EXPECT_EQ(listed(), QStringLiteral("申報中"));
    }
    // Every file with its content and the signer's signature (2 professional, 3 company).
    int verifiedSignatures(const char* card, int role)
    {
        return expectSignedBy(card, QStringLiteral("SELECT CCMM%1CER FROM CCMCER WHERE CCMID = ?").arg(role),
                              QStringLiteral("SELECT A.FILENAME, F.CCMFILE, F.CCMM%1SIG FROM CCMATTS A JOIN"
                                             " CCMFILES F ON F.CCMGUID = A.CCMATTSID WHERE A.CCMID = ?")
                                  .arg(role),
                              kReport);
    }
    QByteArray applicationForm()
    {
        return value(
                   QStringLiteral("SELECT F.CCMFILE FROM CCMATTS A JOIN CCMFILES F ON F.CCMGUID = A.CCMATTSID"
                                  " WHERE A.CCMID = ? AND A.CCMSEQ = 0"),
                   {kReport})
            .toByteArray();
    }
};

TEST_F(InspectionReportLife, FiledSignedReturnedRefiledAcceptedAndExported)
{
    step("the professional files the report");
    fileAsProfessional(openReport("citizen"));
    expectRecords(kReport, QStringLiteral("待簽章"), {});
    EXPECT_EQ(value(QStringLiteral("SELECT M2ED FROM CCM WHERE CCMID = ?"), {kReport}), QStringLiteral("Y"));
    EXPECT_TRUE(applicationForm().startsWith("%PDF"));
    EXPECT_EQ(verifiedSignatures("citizen", 2), 3);

    step("the company signs in its own login");
    signAsCompany();
    expectRecords(kReport, QStringLiteral("申報中"), {});
    EXPECT_EQ(verifiedSignatures("company", 3), 3);

    step("the authority returns the report");
    authority({QStringLiteral("ccm-return"), kReport, QLatin1String(localserver::seed::kOfficer),
               QStringLiteral("--memo"), QStringLiteral("缺少滅火器檢查表")});
    expectRecords(kReport, QStringLiteral("已退件"), {QStringLiteral("缺少滅火器檢查表")});
    EXPECT_EQ(value(QStringLiteral("SELECT KaRESULT FROM CCM WHERE CCMID = ?"), {kReport}),
              QStringLiteral("缺少滅火器檢查表"));
    EXPECT_EQ(listed(), QStringLiteral("已退件"));

    step("the professional adds what was missing, files and the company signs again");
    TCCMForm& list = openReport("citizen");
    ASSERT_TRUE(list.cdCCMList->Locate(QStringLiteral("CCMID"), kReport));
    list.EditCase();
    auto* frame = list.pcCCM->currentWidget()->findChild<TCCMFrame*>();
    ASSERT_TRUE(frame);
    shot(list, QStringLiteral("ccm-case"));
    const QString checklist = writeFile(QStringLiteral("滅火器檢查表.pdf"), "%PDF-1.4 extinguishers");
    ModalAnswers::setNextAnswer([&checklist](QDialog& d) {
        auto* upload = dynamic_cast<TUploadFileDialog*>(&d);
        ASSERT_TRUE(upload);
        ModalAnswers::setNextFileName(checklist);
        upload->AddFiles();
        upload->bnConfirm->click();
    });
    frame->AddAttachments();
    ASSERT_TRUE(frame->cdCCMAtts->Locate(QStringLiteral("FILENAME"), QStringLiteral("滅火器檢查表")));
    frame->SetAttachmentKind(QStringLiteral("其他"));  // its context menu
    EXPECT_EQ(frame->Upload(), 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM CCMATTS WHERE CCMID = ? AND FILENAME = '滅火器檢查表'"
                             " AND CCMATTSKIND = '99'"),
              {kReport})
            .toInt(),
        1);
    emit list.pcCCM->closeRequested(1);
    ASSERT_EQ(list.pcCCM->count(), 1);
    fileAsProfessional(list);
    signAsCompany();
    expectRecords(kReport, QStringLiteral("申報中"), {QStringLiteral("缺少滅火器檢查表")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 0"), {kReport}),
              1);
    EXPECT_EQ(verifiedSignatures("citizen", 2), 4);
    EXPECT_EQ(verifiedSignatures("company", 3), 4);

    step("the authority accepts the report");
    authority({QStringLiteral("ccm-accept"), kReport, QLatin1String(localserver::seed::kOfficer)});
    expectRecords(kReport, QStringLiteral("已受理"), {QStringLiteral("缺少滅火器檢查表")});
    EXPECT_EQ(value(QStringLiteral("SELECT KaRESULT FROM CCM WHERE CCMID = ?"), {kReport}),
              QStringLiteral("准予備查"));
    EXPECT_FALSE(value(QStringLiteral("SELECT ADATE FROM CCM WHERE CCMID = ?"), {kReport}).isNull());
    EXPECT_TRUE(authority({QStringLiteral("ccm-verify"), kReport})
                    .contains(QStringLiteral("簽章驗證: 8 筆成功, 0 筆失敗")));

    step("the professional exports the signed files");
    TCCMForm& exporter = openReport("citizen");
    exporter.ed6->setChecked(true);  // the reports accepted since yesterday
    exporter.ed61->setDate(QDate::currentDate().addDays(-1));
    EXPECT_EQ(listed(), QStringLiteral("已受理"));
    QTemporaryDir folder;
    ModalAnswers::setNextAnswer([&folder](QDialog& wizard) {
        dynamic_cast<TStagedSignature&>(wizard).SetPath(folder.path());
        nextPage(wizard);
        nextPage(wizard);
    });
    ModalAnswers::setNextAnswer(mrOk);  // what the export wrote
    exporter.ExportCase();
    EXPECT_TRUE(askedTexts().last().startsWith(
        QStringLiteral("匯出完成，已寫入 14 個檔案至 %1:\r\n    專技人員.cer\r\n    專業機構.cer\r\n    01-")
            .arg(folder.path())))
        << askedTexts().last().toStdString();
    QFile form(QDir(folder.path()).filePath(QStringLiteral("01-檢修申報申請書.pdf")));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    EXPECT_EQ(form.readAll(), applicationForm());
    // Beside each file its two signatures, and the signers' certificates: each checks out.
    const QDir exported(folder.path());
    const auto read = [&exported](const QString& name) {
        QFile file(exported.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray professional = read(QStringLiteral("專技人員.cer")),
                     company = read(QStringLiteral("專業機構.cer"));
    EXPECT_EQ(professional, SoftHsmCards::Certificate("citizen"));
    EXPECT_EQ(company, SoftHsmCards::Certificate("company"));
    const QStringList files = exported.entryList({QStringLiteral("0*")}, QDir::Files);
    EXPECT_EQ(files.size(), 12);
    for (const QString& name : files) {
        if (name.endsWith(QStringLiteral(".sig")))
            continue;
        EXPECT_TRUE(verifySha1Signature(professional, read(name), read(name + QStringLiteral(".m2.sig"))))
            << name.toStdString();
        EXPECT_TRUE(verifySha1Signature(company, read(name), read(name + QStringLiteral(".m3.sig"))))
            << name.toStdString();
    }
}

// The demo's filing, as make run offers it: 王小明 logs in with his card in the demo's reader, files
// the report and signs as the professional; when the wizard asks for the company's card he puts it
// into the reader as the demo does (scripts/demo-card company) and signs as the company.
TEST_F(InspectionReportLife, TheDemoUserSignsWithBothCardsSwappingTheCardInTheReader)
{
    ASSERT_EQ(SoftHsmCards::PutInDemoReader("citizen"), QString());
    step("王小明 logs in with the card in the reader and files the report, his company signing too");
    TCCMForm& list = openReport("reader");
    ASSERT_TRUE(list.cdCCMList->Locate(QStringLiteral("CCMID"), kReport));
    answerFilingQuestions();
    ModalAnswers::setNextAnswer([this](QDialog& dialog) {
        auto& wizard = dynamic_cast<TStagedSignature&>(dialog);
        ASSERT_TRUE(wizard.findChild<QCheckBox*>(QStringLiteral("cbM3Cer"))->isChecked());
        nextPage(wizard);
        signOnPage(wizard, Signer::M2);
        ASSERT_EQ(wizard.ActivePageIndex(), int(signing::spM3));
        wizard.ReadCardNow();
        EXPECT_FALSE(wizard.AcNext->isEnabled());
        EXPECT_EQ(wizard.HintMessage(), QStringLiteral("請插入機構消防檢修股份有限公司工商憑證"));
        shot(wizard, QStringLiteral("ccm-demo-company-asked"));

        step("the company's card goes into the reader in place of his");
        ASSERT_EQ(SoftHsmCards::PutInDemoReader("company"), QString());
        signOnPage(wizard, Signer::M3, QStringLiteral("ccm-demo-company-card"));
        nextPage(wizard);  // the finish page: upload
    });
    list.FileCase();
    EXPECT_EQ(listed(), QStringLiteral("申報中"));
    expectRecords(kReport, QStringLiteral("申報中"), {});
    EXPECT_EQ(verifiedSignatures("citizen", 2), 3);
    EXPECT_EQ(verifiedSignatures("company", 3), 3);
}

}  // namespace

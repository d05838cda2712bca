/*
 * Signs, uploads and exports one stored case through a staged wizard. The constructor makes a
 * TCCMFiling over the given message and channel, and the steps here leave the work on the case to
 * it while they drive hints, progress and check boxes. For filing and company signing,
 * DoCheckValid must answer true before Execute, which sets the expected signers and then hands
 * control to the base wizard. The subclasses differ only in which rows they show or lock, and in
 * the company's extra return button. The entry points at the end own each wizard for the length of
 * one call.
 */
#include "cases/ccm_cdm/widgets/ccmsign.h"

#include "framework/gui/buttons.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/questions.h"
#include "services/autoupdate.h"
#include "services/qrakalibrary.h"
#include "shell/mainform.h"
#include "signing/verifytool.h"

namespace casedesk {

using ccmrm::TCCMFiling;
using signing::Signer;

TCCMSignature::TCCMSignature(const QString& caseKey, rpc::BinMessage& message, rpc::HttpChannel& channel,
                             QWidget* parent, const card::CardSettings& cardSettings)
    : TStagedSignature(parent, cardSettings), m_message(message), m_channel(channel)
{
    auto* connection = TBaseGenRODataSnapConnection::CreateByChannel<ccmrm::TCCMRMDataSnapConnection>(
        this, message, channel);
    m_filing = std::make_unique<TCCMFiling>(connection, caseKey);
}

TCCMSignature::~TCCMSignature() = default;

// All problems are joined into one text, so two problems show as two lines. The confirmation
// question is reached only when the list is empty.
bool TCCMSignature::DoCheckValid()
{
    const QStringList problems = Filing().Problems();
    if (!problems.isEmpty()) {
        ShowTextConfirm(problems.join(QStringLiteral("\r\n")));
        return false;
    }
    return AskYesNo(ccmrm::FilingConfirmQuestion(), false, ccmrm::FilingConfirmCaption());
}

// The contents are opened and the three expected signers set before the base run starts, because
// the signing steps are carried out inside it.
bool TCCMSignature::Execute()
{
    Filing().OpenContents();
    M1User = Filing().ExpectedOfficer();
    M2User = Filing().ExpectedProfessional();
    // Only the case's own company may sign for it.
    M3User = Filing().ExpectedCompany();
    return TStagedSignature::Execute();
}

void TCCMSignature::GenerateApplication()
{
    const std::unique_ptr<IQRAKaPrintService> print = CoQRAKaPrintService::Create(m_message, m_channel);
    Filing().StoreApplicationForm(print->PrintCCM(Filing().cdCCM->CCMID->AsString()));
}

// Shared by the three signing steps. The attachment count is taken here, so anything that adds an
// attachment must run before this call or the progress range is too short.
void TCCMSignature::SignAs(Signer signer)
{
    SetHintMessage(QStringLiteral("簽章處理中..."));
    BeginProgress(Filing().AttachmentCount());
    const card::PinCopy pin = SignerPin(signer);
    Filing().Sign(signer, CDCSignature(), pin, [this](const QString& name) { StepProgress(name); });
    EndProgress();
    SetHintMessage(QString());
}

void TCCMSignature::DoM1Signature()
{
    SignAs(Signer::M1);
}

void TCCMSignature::DoM2Signature()
{
    SetHintMessage(QStringLiteral("產生申請書中..."));
    // The form has to be stored before signing, so that it is among the attachments SignAs counts
    // and signs.
    GenerateApplication();
    SignAs(Signer::M2);
}

// Signs the attachments as they stand. Building the form again here would replace the one the
// professional's step had already signed.
void TCCMSignature::DoM3Signature()
{
    SignAs(Signer::M3);
}

void TCCMSignature::DoFillFiles()
{
    const QStringList names = Filing().FileNames();
    BeginProgress(int(names.size()));
    for (const QString& name : names) {
        StepProgress(name);
        lbFiles->addItem(name);
    }
    EndProgress();
}

void TCCMSignature::DoUpload()
{
    // The choice is positional: officer, professional, company. Hidden or disabled boxes still
    // count with the state they hold, which is why the subclasses set the state as well as the
    // visibility.
    const signing::SignerChoice choice{{cbM1Cer->isChecked(), cbM2Cer->isChecked(), cbM3Cer->isChecked()}};
    SetHintMessage(QStringLiteral("資料上傳中..."));
    switch (Filing().Upload(choice)) {
        case TCCMFiling::UploadResult::FilesRefused:
            ShowErrorMessage(ccmrm::FilesRefusedMessage());
            break;
        case TCCMFiling::UploadResult::CertificatesRefused:
            ShowErrorMessage(ccmrm::CertificatesRefusedMessage());
            break;
        case TCCMFiling::UploadResult::Done:
        case TCCMFiling::UploadResult::CaseRefused:  // the refusal was shown while applying
            break;
    }
    SetHintMessage(QString());
    // Reached after every result, refusals included, so the list is read again whatever the server
    // answered.
    ReloadList();
}

void TCCMSignature::DoExport()
{
    const bool withTool = cbExportTool->isChecked();
    // The range covers both parts of the export: with 4 attachments and 3 tool files it is 7, and
    // with the tool box unticked it is 4.
    BeginProgress(Filing().AttachmentCount() + (withTool ? int(signing::VerifyToolFiles().size()) : 0));
    // Read once, so that the attachments, the tool and the report all refer to the same folder.
    const QString folder = Path();
    signing::ExportReport report(folder);
    Filing().Export(report, [this](const QString& name) { StepProgress(name); });
    if (withTool)
        ExportVerifyTool(GetHostUrl(m_channel.targetUrl().toString()), folder + u'/', report);
    EndProgress();
    ShowTextConfirm(report.Text());
}

void TCCMSignature::ReloadList()
{
    // The callback is optional, and calling an empty std::function would throw. ExportCCMCase
    // passes an empty one.
    if (OnReloadList)
        OnReloadList();
}

// The subclasses' settings pages ----------------------------------------------------------------------

void TCCMM2Signature::AfterConstruction()
{
    TCCMSignature::AfterConstruction();
    liM1Cer->SetVisible(false);
    // Ticked and locked: the professional cannot leave out his own signature, and DoUpload still
    // reads the disabled box as chosen.
    cbM2Cer->setChecked(true);
    cbM2Cer->setEnabled(false);
    cbM3Cer->setText(QStringLiteral("專業機構簽章(如您未勾選則需專業機構另行登入後簽章)"));
    cbM3Cer->setFixedWidth(425);
    // Without a company the row is hidden and its box cleared, so DoUpload passes false for it.
    // With one it starts ticked, but the user may clear it and leave that signature for a later
    // login.
    const bool hasCompany = Filing().HasCompany();
    liM3Cer->SetVisible(hasCompany);
    cbM3Cer->setChecked(hasCompany);
    lgExport->setVisible(false);
    // Hiding the group does not change the box, so it is cleared separately.
    cbExport->setChecked(false);
}

void TCCMM3Signature::AfterConstruction()
{
    TCCMSignature::AfterConstruction();
    liM1Cer->SetVisible(false);
    liM2Cer->SetVisible(false);
    cbM3Cer->setChecked(true);
    cbM3Cer->setEnabled(false);
    lgExport->setVisible(false);
    cbExport->setChecked(false);
    // The second function is the enabling rule: the case cannot be returned while a step is in
    // process.
    AcReturn = lcDialog->NewAction(
        QStringLiteral("取消簽章"), [this] { ReturnExecute(); },
        [this] { AcReturn->setEnabled(!InProcess()); });
    bnReturn = lgButtons->NewButton(AcReturn, ahLeft, avTop);
    // Index 0 puts the button ahead of those already in the group.
    lgButtons->moveElement(bnReturn->LayoutItem, 0);
}

void TCCMM3Signature::ReturnExecute()
{
    if (!AskYesNo(ccmrm::ReturnQuestion(), true))
        return;
    // done() ends the modal run but the entry point still owns the wizard, so ReloadList can be
    // called afterwards. It also runs when the return did not succeed.
    if (Filing().ReturnToProfessional())
        done(mrReturned);
    ReloadList();
}

void TCCMExportSignature::AfterConstruction()
{
    TCCMSignature::AfterConstruction();
    liM1Cer->SetVisible(false);
    liM2Cer->SetVisible(false);
    liM3Cer->SetVisible(false);
    liExport->SetVisible(false);
    cbExport->setChecked(true);
    cbExport->setEnabled(false);
}

// Entry points ------------------------------------------------------------------------------------------

namespace {

// The wizard keeps references to the main window's message and channel, so both must exist and
// outlive it. The callback is attached after creation, so nothing can trigger it while the wizard
// is being built.
template <class T>
std::unique_ptr<T> NewMainWizard(QWidget* parent, const QString& caseKey,
                                 const std::function<void()>& reloadList)
{
    auto wizard = TEvCustomDialog::Create<T>(caseKey, *MainForm->ROMessage, *MainForm->ROChannel, parent);
    wizard->OnReloadList = reloadList;
    return wizard;
}

}  // namespace

bool FileCCMCase(QWidget* parent, const QString& caseKey, const std::function<void()>& reloadList,
                 const std::function<bool()>& beforeWizard)
{
    const auto wizard = NewMainWizard<TCCMM2Signature>(parent, caseKey, reloadList);
    // The order matters: a failed check skips the caller's questions, and a false answer from them
    // skips the wizard. An empty beforeWizard counts as consent.
    return wizard->DoCheckValid() && (!beforeWizard || beforeWizard()) && wizard->Execute();
}

bool SignCCMCaseAsCompany(QWidget* parent, const QString& caseKey, const std::function<void()>& reloadList)
{
    const auto wizard = NewMainWizard<TCCMM3Signature>(parent, caseKey, reloadList);
    return wizard->DoCheckValid() && wizard->Execute();
}

bool ReturnCCMCaseToProfessional(QWidget*, const QString& caseKey, const std::function<void()>& reloadList)
{
    if (!AskYesNo(ccmrm::ReturnQuestion(), true))
        return false;
    auto* connection = NewMainConnection<ccmrm::TCCMRMDataSnapConnection>(nullptr);
    // Declared before the filing, so it is destroyed after it and the filing never outlives its
    // connection.
    const std::unique_ptr<ccmrm::TCCMRMDataSnapConnection> owner(connection);
    TCCMFiling filing(connection, caseKey);
    const bool returned = filing.ReturnToProfessional();
    if (reloadList)
        reloadList();
    return returned;
}

bool ExportCCMCase(QWidget* parent, const QString& caseKey)
{
    // No DoCheckValid here, so neither problems nor the preview question appear. The temporary
    // owner lives until Execute has returned.
    return NewMainWizard<TCCMExportSignature>(parent, caseKey, {})->Execute();
}

}  // namespace casedesk

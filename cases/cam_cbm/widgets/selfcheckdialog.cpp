/*
 * Edits a case's self-check report and has it signed by card in two stages. The editor packs the
 * answers into one memo field. The first signature renders that memo as a PDF and stores it with
 * its certificate and signature, and the second signs the same stored bytes. Both go through
 * SignDocument, which reads the document from ms and leaves the signature in mt, so ms must be
 * filled first. A signed report opens read-only until its signatures are reset.
 */
#include "cases/cam_cbm/widgets/selfcheckdialog.h"

#include "cases/cam_cbm/widgets/selfcheckreport.h"
#include "framework/gui/editors.h"
#include "framework/gui/questions.h"
#include "platform/ui/layoutcontrol.h"
#include "signing/documentsigning.h"

#include <QApplication>
#include <QPalette>

namespace casedesk::camrm {

// Goes by the first signature alone. A closed or empty dataset counts as unsigned, and so does a
// file record whose S1SIG is empty; the order of the tests keeps the field from being read without
// a record.
bool SelfCheckRecords::Signed() const
{
    return reportFile->Active() && !reportFile->IsEmpty() && !reportFile->S1SIG->AsBytes().isEmpty();
}

// The editor ----------------------------------------------------------------------------------

TCAMManXDialog::TCAMManXDialog(const SelfCheckRecords& records, QWidget* AOwner)
    : TAskConfirmDialog(AOwner), FRecords(records)
{
}

void TCAMManXDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(700);
    SetHeight(740);
    SetCaption(selfcheck::Title());
    const bool isSigned = FRecords.Signed();
    // The reset action exists just for a report that was signed when the dialog was built;
    // otherwise acReset stays null.
    if (isSigned) {
        acReset = lcDialog->NewAction(
            selfcheck::ResetCaption(), [this] { ResetSignatures(); }, nullptr);
        lcDialog->ButtonGroup()->NewButton(acReset, ahRight, avTop);
    }
    const selfcheck::Memo memo = selfcheck::ParseMemo(FRecords.report->CAMMANMEMO->AsString());
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, selfcheck::Title());
    for (const selfcheck::Point& point : selfcheck::Points()) {
        TevLayoutGroup* row = group->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewBorderLabel(avTop, ahLeft, QString::fromUtf8(point.caption), 200, 35);
        TevMemoEdit* editor = row->NewMemoEdit(avTop, ahClient, QString());
        ui::setControlHeight(editor, 35);
        editor->setObjectName(QLatin1String(point.key));
        editor->setPlainText(selfcheck::Value(memo, QLatin1String(point.key)));
        // Editors are appended in the order of Points(), and DoFinish relies on it: the editor at
        // index 0 is saved under the key of point 0. Skipping a point here would shift the later
        // answers to wrong keys.
        m_editors.append(editor);
    }
    cbResult = group->NewComboBox(avTop, ahClient, selfcheck::ResultCaption());
    cbResult->LoadComboBox(selfcheck::ResultChoices(), false);
    cbResult->setDropDownRows(3);
    cbResult->setCurrentIndex(selfcheck::ResultIndex(selfcheck::Value(memo, selfcheck::ResultKey())));
    if (isSigned) {
        SetReadOnly(true);
        cbResult->setEnabled(false);
    }
    if (!m_editors.isEmpty())
        SetActiveControl(m_editors.front());
}

void TCAMManXDialog::SetReadOnly(bool readOnly)
{
    for (TevMemoEdit* editor : m_editors) {
        editor->setReadOnly(readOnly);
        QPalette palette = editor->palette();
        // Read-only editors take the button colour as background. The way back asks the
        // application's palette, because the editor's own Base colour has been overwritten by
        // then.
        palette.setColor(QPalette::Base, readOnly ? palette.color(QPalette::Button)
                                                  : QApplication::palette(editor).color(QPalette::Base));
        editor->setPalette(palette);
    }
}

// A result must be chosen, whereas empty answers are accepted. The hint is set only when it
// differs from the one showing, which avoids needless updates on repeated checks.
bool TCAMManXDialog::CanFinish()
{
    const QString hint = cbResult->currentIndex() < 0 ? selfcheck::ResultMissing() : QString();
    if (hint != HintMessage())
        SetHintMessage(hint);
    return hint.isEmpty();
}

bool TCAMManXDialog::DoFinish()
{
    QList<std::pair<QString, QString>> points;
    for (int i = 0; i < m_editors.size(); ++i)
        points.append({QLatin1String(selfcheck::Points()[std::size_t(i)].key), m_editors[i]->toPlainText()});
    TCAMManXCDS& report = *FRecords.report;
    const QString memo =
        selfcheck::BuildMemo(points, cbResult->currentIndex(), report.CAMMANMEMO->AsString());
    // Decided before ApplyFilled begins, so that the call and the lambda agree even once a new
    // record is being inserted. An existing record keeps its CAMID.
    const bool append = report.IsEmpty();
    report.ApplyFilled(append, [&] {
        if (append)
            report.CAMID->setAsString(FRecords.cam->CAMID->AsString());
        // Read from the party record that is current at this moment, so the parties dataset must
        // stand on the intended party.
        report.KaUSERID->setAsString(FRecords.parties->INVOICE_NO->AsString());
        report.CAMMANMEMO->setAsString(memo);
    });
    return TAskConfirmDialog::DoFinish();
}

void TCAMManXDialog::ResetSignatures()
{
    if (!AskTwice(selfcheck::ResetQuestion()))
        return;
    TCAMManFilesCDS& file = *FRecords.reportFile;
    // Without a file record there is nothing to delete and the answers simply unlock. If the
    // deletion is not applied, the editors stay read-only, so a report that is still signed cannot
    // have its answers retyped.
    if (!file.IsEmpty() && !ApplyDeletion(*file.ClientDataSet(), true, [&file] { file.Delete(); }))
        return;
    SetReadOnly(false);
}

// The report's signatures -------------------------------------------------------------------------

TCardPinDialog::Texts TCAMManStagedSignature::DialogTexts() const
{
    return {QStringLiteral("簽章"), QStringLiteral("姓    名:"), 550, 210};
}

QString TCAMManStagedSignature::InsertCardHint() const
{
    return selfcheck::InsertCardHint(Expected.name);
}

QString TCAMManStagedSignature::PinHint() const
{
    return selfcheck::PinHint();
}

// Signs the contents of ms with the inserted card, leaving the certificate in FCertificate and the
// signature in mt. Failure is reported by exception, so a caller that gets past this call has both
// to store.
void TCAMManStagedSignature::SignDocument()
{
    const card::PinCopy pin = Pin();
    if (!CDCSignature().BeginSignature(pin.bytes()))
        throw signing::SigningError(signing::VerifyFailedMessage());
    // Declared after BeginSignature has succeeded, so only a session that was started gets ended,
    // also when a later step throws.
    struct End {
        card::TCDCSignature& card;
        ~End()
        {
            // Destructors are noexcept by default, so an exception escaping from here would
            // terminate the program.
            try {
                card.EndSignature();
            } catch (...) {  // the card is gone; what failed before counts
            }
        }
    } end{CDCSignature()};
    // Exported before signing because SignAndVerify needs the certificate.
    FCertificate = signing::ExportCertificate(CDCSignature());
    const QByteArray signature = signing::SignAndVerify(CDCSignature(), ms.data(), FCertificate);
    // An empty result is treated as failure; stored, it would make Signed() report the document as
    // unsigned.
    if (signature.isEmpty())
        throw signing::SigningError(QStringLiteral("電子簽章失敗"));
    // Closed before its contents are replaced, since a QBuffer ignores setData while it is open.
    mt.close();
    mt.setData(signature);
}

TCAMManS1Signature::TCAMManS1Signature(const SelfCheckRecords& records, QWidget* AOwner,
                                       const card::CardSettings& cardSettings)
    : TCAMManStagedSignature(AOwner, cardSettings), FRecords(records)
{
    // The signer is taken from the case's user, the same record whose KaUSERNAME is printed in the
    // report.
    Expected =
        selfcheck::ReportSigner(records.cam->KaUSERID->AsString(), records.cam->KaUSERNAME->AsString());
}

bool TCAMManS1Signature::DoFinish()
{
    if (!TCAMManStagedSignature::DoFinish())
        return false;
    SetHintMessage(QStringLiteral("簽章處理中..."));
    struct ClearHint {
        TCAMManS1Signature& dialog;
        ~ClearHint() { dialog.SetHintMessage(QString()); }
    } clear{*this};
    ms.close();
    // Built anew from the saved memo and today's date, so signing again on another day gives a
    // different file. That is why the PDF is stored together with its signature below.
    ms.setData(BuildSelfCheckReportPdf(
        {FRecords.cam->CAMID->AsString(), FRecords.report->CAMMANMEMO->AsString(),
         FRecords.cam->KaUSERNAME->AsString(), FRecords.parties->CNAME->AsString(), QDate::currentDate()}));
    // An exception here leaves before ApplyFilled, so the file record is not touched.
    SignDocument();
    TCAMManFilesCDS& file = *FRecords.reportFile;
    const bool append = file.IsEmpty();
    // File, certificate, signature and flag are filled in one step, so the record does not pair a
    // new PDF with an older signature.
    file.ApplyFilled(append, [&] {
        if (append)
            file.CAMID->setAsString(FRecords.cam->CAMID->AsString());
        file.CAMMANFILE->setAsBytes(ms.data());
        file.S1CER->setAsBytes(FCertificate);
        file.S1SIG->setAsBytes(mt.data());
        file.S1->setAsInteger(1);
    });
    return true;
}

void TCAMManStagedSignature::OnConfirm()
{
    ShowTextConfirm(selfcheck::SignedMessage());
}

TCAMManS2Signature::TCAMManS2Signature(TLstCAMManXCDS* aLstCAMManX, QWidget* AOwner,
                                       const card::CardSettings& cardSettings)
    : TCAMManStagedSignature(AOwner, cardSettings), cdLstCAMManX(aLstCAMManX)
{
}

bool TCAMManS2Signature::DoFinish()
{
    if (!TCAMManStagedSignature::DoFinish())
        return false;
    ms.close();
    // Signs the stored file rather than a newly rendered one, so that both signatures cover
    // identical bytes.
    ms.setData(cdLstCAMManX->CAMMANFILE->AsBytes());
    SignDocument();
    // Passing false edits the current record instead of adding one, so the list must stay on the
    // report being signed. The file and the first signature are left alone.
    cdLstCAMManX->ApplyFilled(false, [&] {
        cdLstCAMManX->S2CER->setAsBytes(FCertificate);
        cdLstCAMManX->S2SIG->setAsBytes(mt.data());
        cdLstCAMManX->S2->setAsInteger(1);
    });
    return true;
}

}  // namespace casedesk::camrm

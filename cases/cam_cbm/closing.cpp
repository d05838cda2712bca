#include "cases/cam_cbm/closing.h"

#include "card/cdcsignature.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/core/dates.h"
#include "signing/documentsigning.h"

namespace casedesk::camrm {

namespace closing {

QString Caption()
{
    return QStringLiteral("專技人員簽章");
}

QString SigningHint()
{
    return QStringLiteral("簽章處理中...");
}

QString UploadingHint()
{
    return QStringLiteral("資料上傳中...");
}

QString UploadFailed()
{
    return QStringLiteral("簽章結果上傳失敗,請重簽章");
}

QString HistoryMemo()
{
    return QStringLiteral("專技人員簽章");
}

QString NoAttachmentFile(const QString& attachmentName)
{
    return QStringLiteral("附件「%1」沒有檔案內容,無法簽章,結案簽章未完成").arg(attachmentName);
}

QString FileNotSigned(const QString& attachmentName)
{
    return QStringLiteral("附件「%1」簽章失敗,結案簽章未完成").arg(attachmentName);
}

}  // namespace closing

signing::CardIdentity ClosingSigner(const QString& kaUserId, const QString& kaUserName)
{
    return {kaUserId.right(4), kaUserName};
}

TCAMClosing::TCAMClosing(TCAMRMDataSnapConnection* aCon, const QString& aCAMID) : oCon(aCon), FCAMID(aCAMID)
{
    cdCAM = TBaseCAMRMCDS::CreateByConnection<TCAMCDS>(oCon);
    cdCAMAtts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDS>(cdCAM, cdCAM->qCAMAtts);
    cdCAMCER = TBaseCAMRMCDS::CreateByConnection<TCAMCERCDS>(oCon);
    cd_CAMCER = TBaseCAMRMCDS::CreateByConnection<T_CAMCERCDS>(oCon);
    for (TCAMCERCDS* cer : {cdCAMCER, static_cast<TCAMCERCDS*>(cd_CAMCER)})
        cer->LinkToMaster(cdCAM->NewDataSource(), {cdCAM->CAMID}, {cer->CAMID}, 0);
    cdCAMFiles = TBaseCAMRMCDS::CreateByConnection<TCAMFilesCDS>(oCon);
    cd_CAMFiles = TBaseCAMRMCDS::CreateByConnection<T_CAMFilesCDS>(oCon);
    for (TCAMFilesCDS* files : {cdCAMFiles, static_cast<TCAMFilesCDS*>(cd_CAMFiles)})
        files->LinkToMaster(cdCAMAtts->NewDataSource(), {cdCAMAtts->CAMATTSGUID}, {files->CAMFILESGUID}, 0);
    cdCAM->ParamCAMID->setAsString(FCAMID);
    cdCAM->Open();
}

void TCAMClosing::OpenSignatureRecords()
{
    const bool archived = cases::IsArchivedCase(cdCAM->ISHISTORY->Value());
    m_certificates = archived ? cd_CAMCER : cdCAMCER;
    m_files = archived ? cd_CAMFiles : cdCAMFiles;
    m_certificates->Open();
    m_files->Open();
}

signing::CardIdentity TCAMClosing::M2User() const
{
    return ClosingSigner(cdCAM->KaUSERID->AsString(), cdCAM->KaUSERNAME->AsString());
}

void TCAMClosing::Sign(card::TCDCSignature& card, const QByteArray& pin,
                       const std::function<void(const QString&)>& step)
{
    if (!m_files)
        OpenSignatureRecords();
    if (!card.BeginSignature(pin))
        throw signing::SigningError(signing::VerifyFailedMessage());
    try {
        const QByteArray certificate = signing::ExportCertificate(card);
        m_certificates->Edit();  // a new record when the case has none yet
        m_certificates->CAMID->setAsString(FCAMID);
        m_certificates->CAMM2CER->setAsBytes(certificate);
        m_certificates->Post();
        for (cdCAMAtts->First(); !cdCAMAtts->Eof(); cdCAMAtts->Next()) {
            const QString name = cdCAMAtts->CAMATTSNAME->AsString();
            if (step)
                step(name);
            if (m_files->IsEmpty() || m_files->CAMFILE->IsNull())
                throw signing::SigningError(closing::NoAttachmentFile(name));
            const QByteArray signature =
                signing::SignAndVerify(card, m_files->CAMFILE->AsBytes(), certificate);
            if (signature.isEmpty())
                throw signing::SigningError(closing::FileNotSigned(name));
            m_files->Edit();
            m_files->CAMM2SIG->setAsBytes(signature);
            m_files->Post();
        }
        card.EndSignature();
    } catch (...) {
        BackOut();
        try {
            card.EndSignature();
        } catch (...) {  // the card is gone: the failure that brought us here counts
        }
        throw;
    }
}

void TCAMClosing::BackOut()
{
    for (TCAMCERCDS* cer : {cdCAMCER, static_cast<TCAMCERCDS*>(cd_CAMCER)})
        if (cer->Active()) {
            cer->Cancel();
            cer->CancelUpdates();
        }
    for (TCAMFilesCDS* files : {cdCAMFiles, static_cast<TCAMFilesCDS*>(cd_CAMFiles)})
        if (files->Active()) {
            files->Cancel();
            files->CancelUpdates();
        }
}

TCAMClosing::UploadResult TCAMClosing::Upload(const QString& userName)
{
    cdCAM->Edit();
    cdCAM->STATUS->setAsString(cases::StatusText(cases::CaseStatus::Signed));
    cdCAM->CDATE->setAsDateTime(LocalNow());
    cdCAM->Post();
    if (m_files->ApplyUpdates(0) > 0 || m_certificates->ApplyUpdates(0) > 0)
        return UploadResult::SignaturesRefused;
    // The case first: a history row "結案簽章" never stands beside a case the server refused.
    if (cdCAM->ApplyUpdates(0) > 0)
        return UploadResult::CaseRefused;
    auto* history = TBaseCAMRMCDS::CreateByConnection<TCAMHistoryCDS>(oCon);
    const std::unique_ptr<TCAMHistoryCDS> owned(history);
    history->LinkToMaster(cdCAM->NewDataSource(), {cdCAM->CAMID}, {history->CAMID}, 0);
    history->Open();
    history->Append();
    history->CAMID->setAsString(FCAMID);
    history->HDATE->setAsDateTime(LocalNow());
    history->HKIND->setAsString(cases::history::ClosingSignature());
    history->HMEMO->setAsString(closing::HistoryMemo());
    history->USERNAME->setAsString(userName);
    history->Post();
    history->ApplyUpdates(0);
    return UploadResult::Done;
}

}  // namespace casedesk::camrm

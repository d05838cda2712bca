/*
 * Signs a case's attachment files with a card and stores the outcome, working on one set of linked
 * datasets. The constructor opens the case and links the live and the archive signature records to
 * it; one of the two pairs is then opened and kept in m_certificates and m_files. Sign leaves its
 * results as posted but unsent changes in that pair, and Upload sends them before the case itself.
 * Upload uses the pair without opening it, so it has to follow a Sign that succeeded. Field names
 * come through T::Module(), which lets one template serve both twins.
 */
#include "cases/cam_cbm/closing.h"

#include "card/cdcsignature.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/core/dates.h"
#include "signing/documentsigning.h"

#include <vector>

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

template <class T>
TTwinClosing<T>::TTwinClosing(typename T::Connection* aCon, const QString& caseId)
    : m_con(aCon), m_caseId(caseId)
{
    using cases::TwinField;
    const cases::TwinCase& m = T::Module();
    // The dataset class is deduced from the pointer passed in, so each member is created as
    // exactly the type it is declared with.
    const auto make = [aCon]<class D>(D*& into) {
        into = data::NewDataSet<D>(static_cast<TBaseGenRODataSnapConnection*>(aCon));
    };
    make(cdCase);
    // The attachments are nested in the case's data, which is why nothing here opens them
    // separately.
    cdAtts = cases::NestedTwinDataSet<typename T::Atts>(cdCase, m, u"q@Atts");
    make(cdCertificates);
    make(cdArchiveCertificates);
    for (TBaseGenCDS* cer :
         {static_cast<TBaseGenCDS*>(cdCertificates), static_cast<TBaseGenCDS*>(cdArchiveCertificates)})
        cer->LinkToMaster(cdCase->NewDataSource(), {TwinField(*cdCase, m, u"@ID")},
                          {TwinField(*cer, m, u"@ID")}, 0);
    make(cdFiles);
    make(cdArchiveFiles);
    // The file records follow the current attachment: moving cdAtts also moves the opened file
    // dataset to that attachment's record. Both loops in Sign depend on this link.
    for (TBaseGenCDS* files : {static_cast<TBaseGenCDS*>(cdFiles), static_cast<TBaseGenCDS*>(cdArchiveFiles)})
        files->LinkToMaster(cdAtts->NewDataSource(), {TwinField(*cdAtts, m, u"@ATTSGUID")},
                            {TwinField(*files, m, m.filesKey)}, 0);
    cases::TwinParam(*cdCase, m, u"@ID").setAsString(m_caseId);
    cdCase->Open();
}

template <class T>
void TTwinClosing<T>::OpenSignatureRecords()
{
    // The flag is read from the case's current row, so the case must already be open. Only the
    // chosen pair is opened; the other stays inactive.
    const bool archived = cases::IsArchivedCase(cdCase->ISHISTORY->Value());
    m_certificates = archived ? cdArchiveCertificates : cdCertificates;
    m_files = archived ? cdArchiveFiles : cdFiles;
    m_certificates->Open();
    m_files->Open();
}

template <class T>
signing::CardIdentity TTwinClosing<T>::M2User() const
{
    return ClosingSigner(cdCase->KaUSERID->AsString(), cdCase->KaUSERNAME->AsString());
}

template <class T>
void TTwinClosing<T>::Sign(card::TCDCSignature& card, const QByteArray& pin,
                           const std::function<void(const QString&)>& step)
{
    using cases::TwinField;
    const cases::TwinCase& m = T::Module();
    if (!m_files)
        OpenSignatureRecords();
    // These fields belong to the pair chosen above, so they can only be looked up once m_files is
    // set.
    data::Field* attachmentName = TwinField(*cdAtts, m, u"@ATTSNAME");
    data::Field* content = TwinField(*m_files, m, u"@FILE");
    data::Field* professionalSignature = TwinField(*m_files, m, u"@M2SIG");
    // Every file is read before the card's session opens: reading one may ask the server, and a
    // session the server lost logs in again with the same card, which would end this one's login.
    struct File {
        QString name;
        QByteArray content;
    };
    std::vector<File> files;
    for (cdAtts->First(); !cdAtts->Eof(); cdAtts->Next()) {
        const QString name = attachmentName->AsString();
        // An attachment without a file record or with null content ends the run here, before the
        // PIN is used and before any record is changed.
        if (m_files->IsEmpty() || content->IsNull())
            throw signing::SigningError(closing::NoAttachmentFile(name));
        files.push_back({name, content->AsBytes()});
    }
    // A refused PIN is thrown outside the try block: no record has been edited yet, so there is
    // nothing to back out.
    if (!card.BeginSignature(pin))
        throw signing::SigningError(signing::VerifyFailedMessage());
    try {
        // The certificate is exported first because each signature below is checked against it.
        const QByteArray certificate = signing::ExportCertificate(card);
        m_certificates->Edit();  // a new record when the case has none yet
        TwinField(*m_certificates, m, u"@ID")->setAsString(m_caseId);
        TwinField(*m_certificates, m, u"@M2CER")->setAsBytes(certificate);
        m_certificates->Post();
        auto file = files.begin();
        // The second walk visits the attachments in the same order as the first, so the iterator
        // and the cursor stay paired. The content signed comes from memory; the cursor only
        // selects the record that receives the signature.
        for (cdAtts->First(); !cdAtts->Eof() && file != files.end(); cdAtts->Next(), ++file) {
            if (step)
                step(file->name);
            const QByteArray signature = signing::SignAndVerify(card, file->content, certificate);
            if (signature.isEmpty())
                throw signing::SigningError(closing::FileNotSigned(file->name));
            m_files->Edit();
            professionalSignature->setAsBytes(signature);
            m_files->Post();
        }
        card.EndSignature();
    } catch (...) {
        // The records are restored before the session is closed, since closing may throw as well.
        // The inner handler swallows that second failure, so the final throw passes on the
        // original one.
        BackOut();
        try {
            card.EndSignature();
        } catch (...) {  // the card is gone: the failure that brought us here counts
        }
        throw;
    }
}

template <class T>
void TTwinClosing<T>::BackOut()
{
    for (TBaseGenCDS* records :
         {static_cast<TBaseGenCDS*>(cdCertificates), static_cast<TBaseGenCDS*>(cdArchiveCertificates),
          static_cast<TBaseGenCDS*>(cdFiles), static_cast<TBaseGenCDS*>(cdArchiveFiles)})
        if (records->Active()) {
            // Cancel drops an edit still in progress and CancelUpdates drops the changes already
            // posted but not sent. Both are needed, as a failure can strike between Edit and Post
            // or after several files.
            records->Cancel();
            records->CancelUpdates();
        }
}

template <class T>
TCaseClosing::UploadResult TTwinClosing<T>::Upload(const QString& userName)
{
    const cases::TwinCase& m = T::Module();
    cdCase->Edit();
    cdCase->STATUS->setAsString(cases::StatusText(cases::CaseStatus::Signed));
    cdCase->CDATE->setAsDateTime(LocalNow());
    cdCase->Post();
    // ApplyUpdates returns the number of errors, and 0 allows none. The || stops at the first
    // refusal, so the certificate is not sent when a file record was refused.
    if (m_files->ApplyUpdates(0) > 0 || m_certificates->ApplyUpdates(0) > 0)
        return UploadResult::SignaturesRefused;
    // The case first: a history row "結案簽章" never stands beside a case the server refused.
    if (cdCase->ApplyUpdates(0) > 0)
        return UploadResult::CaseRefused;
    auto history = cases::NewTwinDataSet<typename T::History>(m_con);
    history->LinkToMaster(cdCase->NewDataSource(), {cases::TwinField(*cdCase, m, u"@ID")},
                          {cases::TwinField(*history, m, u"@ID")}, 0);
    history->Open();
    history->Append();
    cases::TwinField(*history, m, u"@ID")->setAsString(m_caseId);
    history->HDATE->setAsDateTime(LocalNow());
    history->HKIND->setAsString(cases::history::ClosingSignature());
    history->HMEMO->setAsString(closing::HistoryMemo());
    if (m.closingHistoryNamesUser)
        history->USERNAME->setAsString(userName);
    history->Post();
    history->ApplyUpdates(0);
    return UploadResult::Done;
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so a further twin needs a line in both places.
template class TTwinClosing<cases::PlanReviewTypes>;
template class TTwinClosing<cases::SiteInspectionTypes>;

}  // namespace casedesk::camrm

#pragma once
// The closing signature of a plan-review or site-inspection case, without widgets. When the
// authority has put a case into "待簽章", the case's professional signs the stored content of
// every attachment file with his citizen card; the card's signing certificate goes into the case's
// certificate record, each signature into its file record (the professional's places @M2CER and
// @M2SIG), and the case becomes "已簽章". Both twins run the same steps (TCAMClosing,
// TCBMClosing); the site-inspection history row carries no user name.
//
//   TCAMClosing closing(con, camId);           // the case opened, on the dialog's connection
//   closing.OpenSignatureRecords();            // certificate and file records (archive ones for
//                                              // an archived case)
//   closing.Sign(card, pin, step);             // every file signed and checked, or nothing kept
//   closing.Upload(userName);                  // files, certificate, case, history row
//
// Signing stops at the first file that cannot be signed, naming it, and backs out what was signed
// so far: a case never reaches "已簽章" with a stale or missing signature. Every signature is
// checked against the certificate just exported before anything is stored.

#include "cases/cam_cbm/twincase.h"
#include "signing/signers.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace casedesk::card {
class TCDCSignature;
}

namespace casedesk::camrm {

// The texts of the closing signature, shared by plan review and site inspection.
namespace closing {
QString Caption();        // "專技人員簽章"
QString SigningHint();    // "簽章處理中..."
QString UploadingHint();  // "資料上傳中..."
QString UploadFailed();   // "簽章結果上傳失敗,請重簽章"
QString HistoryMemo();    // "專技人員簽章"
QString NoAttachmentFile(const QString& attachmentName);
QString FileNotSigned(const QString& attachmentName);
}  // namespace closing

// Who must sign a case: the last four characters of the professional's identity number (the whole
// number when shorter) and his name.
signing::CardIdentity ClosingSigner(const QString& kaUserId, const QString& kaUserName);

// The steps the closing-signature dialog runs, the same for both twins.
class TCaseClosing {
public:
    virtual ~TCaseClosing() = default;

    // Opens the certificate record and the file records: the archive ones for an archived case,
    // the live ones for every other. Signing writes into the ones opened.
    virtual void OpenSignatureRecords() = 0;
    // Who must sign (ClosingSigner of the case's professional).
    virtual signing::CardIdentity M2User() const = 0;
    virtual int AttachmentCount() const = 0;

    // Exports the card's signing certificate into the certificate record, then signs each
    // attachment's stored content into its file record, calling step with the attachment's name
    // before each, in one PIN session. A refused PIN raises signing::VerifyFailedMessage(); a file
    // that has no stored content, that the card does not sign, or whose signature does not verify
    // against the certificate raises signing::SigningError naming it. Every failure backs out
    // each change of the run first.
    virtual void Sign(card::TCDCSignature& card, const QByteArray& pin,
                      const std::function<void(const QString&)>& step) = 0;

    enum class UploadResult { Done, SignaturesRefused, CaseRefused };
    // Marks the case "已簽章" with the closing date and stores, each only while the one before
    // was taken whole: the file records, the certificate record, the case, then the history row
    // "結案簽章" (under the user's name where the module writes it). SignaturesRefused leaves the
    // case as it is on the server (the caller shows closing::UploadFailed()); refusals are
    // reconciled as the datasets do.
    virtual UploadResult Upload(const QString& userName) = 0;
};

template <class T>
class TTwinClosing final : public TCaseClosing {
public:
    // The case's datasets on the connection (owned by it); the case is opened for the key.
    TTwinClosing(typename T::Connection* oCon, const QString& caseId);

    void OpenSignatureRecords() override;
    signing::CardIdentity M2User() const override;
    int AttachmentCount() const override { return cdAtts->RecordCount(); }
    void Sign(card::TCDCSignature& card, const QByteArray& pin,
              const std::function<void(const QString&)>& step) override;
    UploadResult Upload(const QString& userName) override;

    const QString& CaseID() const { return m_caseId; }

    typename T::Case* cdCase = nullptr;
    typename T::Atts* cdAtts = nullptr;
    typename T::Certificates* cdCertificates = nullptr;
    typename T::Files* cdFiles = nullptr;
    typename T::ArchiveCertificates* cdArchiveCertificates = nullptr;
    typename T::ArchiveFiles* cdArchiveFiles = nullptr;

private:
    void BackOut();

    typename T::Connection* m_con;
    QString m_caseId;
    // The pair OpenSignatureRecords opened.
    typename T::Certificates* m_certificates = nullptr;
    typename T::Files* m_files = nullptr;
};

extern template class TTwinClosing<cases::PlanReviewTypes>;
extern template class TTwinClosing<cases::SiteInspectionTypes>;

using TCAMClosing = TTwinClosing<cases::PlanReviewTypes>;
using TCBMClosing = TTwinClosing<cases::SiteInspectionTypes>;

}  // namespace casedesk::camrm

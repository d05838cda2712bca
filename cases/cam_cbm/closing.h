#pragma once
// The closing signature of a plan-review case, without widgets. When the authority has put a case
// into "待簽章", the case's professional signs the stored content of every attachment file with
// his citizen card; the card's signing certificate goes into the case's certificate record, each
// signature into its file record (the professional's places CAMM2CER and CAMM2SIG), and the case
// becomes "已簽章".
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

#include "cases/cam_cbm/camrmcds.h"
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

class TCAMClosing {
public:
    // The case's datasets on the connection (owned by it); the case is opened for the key.
    TCAMClosing(TCAMRMDataSnapConnection* oCon, const QString& aCAMID);

    // Opens the certificate record and the file records: the archive ones for an archived case,
    // the live ones for every other. Signing writes into the ones opened.
    void OpenSignatureRecords();

    const QString& CAMID() const { return FCAMID; }
    // Who must sign (ClosingSigner of the case's professional).
    signing::CardIdentity M2User() const;
    int AttachmentCount() const { return cdCAMAtts->RecordCount(); }

    // Exports the card's signing certificate into the certificate record, then signs each
    // attachment's stored content into its file record, calling step with the attachment's name
    // before each, in one PIN session. A refused PIN raises signing::VerifyFailedMessage(); a file
    // that has no stored content, that the card does not sign, or whose signature does not verify
    // against the certificate raises signing::SigningError naming it. Every failure backs out
    // each change of the run first.
    void Sign(card::TCDCSignature& card, const QByteArray& pin,
              const std::function<void(const QString&)>& step);

    enum class UploadResult { Done, SignaturesRefused, CaseRefused };
    // Marks the case "已簽章" with the closing date and stores, each only while the one before
    // was taken whole: the file records, the certificate record, the case, then the history row
    // "結案簽章" under the user's name. SignaturesRefused leaves the case as it is on the
    // server (the caller shows closing::UploadFailed()); refusals are reconciled as the datasets do.
    UploadResult Upload(const QString& userName);

    TCAMCDS* cdCAM = nullptr;
    TCAMAttsCDS* cdCAMAtts = nullptr;
    TCAMCERCDS* cdCAMCER = nullptr;
    TCAMFilesCDS* cdCAMFiles = nullptr;
    T_CAMCERCDS* cd_CAMCER = nullptr;
    T_CAMFilesCDS* cd_CAMFiles = nullptr;

private:
    void BackOut();

    TCAMRMDataSnapConnection* oCon;
    QString FCAMID;
    // The pair OpenSignatureRecords opened.
    TCAMCERCDS* m_certificates = nullptr;
    TCAMFilesCDS* m_files = nullptr;
};

}  // namespace casedesk::camrm

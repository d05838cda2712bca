#pragma once
// Filing an inspection report, without widgets: the checks before filing, what each signing step
// writes, the order of the upload, the company's return and the export of the signed files.
//
// A filing works on the case as stored when it began (TCCMFiling loads it); nothing reaches the
// server before Upload, which sends, in this order, the attachment contents with their
// signatures, the certificate record, then the case with its status and the application form's
// attachment record. The signers are M1 the authority's officer, M2 the professional, M3 the
// inspection company (signing/signers.h).
//
// The export writes into one empty folder:
//   "承辦人員.cer", "專技人員.cer", "專業機構.cer"   each certificate stored (not empty)
//   NN-name                                          every attachment's content, NN its position
//                                                    (from "01"), name FILENAME "." EXT made safe
//   NN-name.m1.sig, .m2.sig, .m3.sig                 each signature stored (not empty)

#include "card/cdcsignature.h"
#include "card/pincopy.h"
#include "cases/cam_cbm/attachmentkinds.h"
#include "cases/ccm_cdm/ccmrmcdsex.h"
#include "signing/exportreport.h"
#include "signing/signers.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace casedesk::ccmrm {

// The checks before filing ------------------------------------------------------------------------

// What the checks read of a case: its fields as stored (a null text reads as empty), its pages
// and its attachments in order.
struct FilingCheckData {
    struct Page {
        QString name;  // CCMNAME, the page kind's table name
        QString note;  // CCMPAGENOTE
        QString data;  // CCMDATA
    };
    struct Attachment {
        QString fileName;  // FILENAME
        QString kind;      // CCMATTSKIND
    };
    QString MNAME, MCADDR, MHADDR, USELIC;
    QVariant AREA;
    QString USENAME, USEREAL, SBMNAME, SBMADDR;
    QVariant IYEAR;
    QString ISEQ;
    QVariant BDATE, EDATE;
    QString STATUS, FMETHOD;
    QVariant FDATE;
    QString S103;
    std::vector<Page> pages;
    std::vector<Attachment> attachments;
};

FilingCheckData ReadFilingCheckData(TCCMCDS& ccm, TCCMPageCDSEx& pages, TCCMATTSCDS& atts);

// Every check that fails, one line each, in the order the user reads them; empty when the case
// may be filed.
QStringList FilingProblems(const FilingCheckData& data);

// The attachment kinds the filing gives or asks for, with the names the kind list shows: the
// application form "00" (given by the filing), the letter of authorization "01" and the floor
// plan "31" (each required). The server's kind list holds these.
cases::TAttachmentKind CCMApplicationFormKind();
cases::TAttachmentKind CCMAuthorizationLetterKind();
cases::TAttachmentKind CCMFloorPlanKind();
QList<cases::TAttachmentKind> CCMAttachmentKinds();

// Asked when every check passed (cancel focused).
QString FilingConfirmQuestion();
QString FilingConfirmCaption();

// The export's file names -------------------------------------------------------------------------

QString ExportCertificateFileName(signing::Signer signer);
// position counts from 1 in the case's attachment order.
QString ExportAttachmentFileName(int position, const QString& fileName, const QString& ext);
QString ExportSignatureFileName(const QString& attachmentFileName, signing::Signer signer);

// Messages ------------------------------------------------------------------------------------------

// PrintCCM gave no document.
QString ApplicationMissingMessage();
// The card could not sign the file (or open its signing session for it).
QString SignatureFailedMessage(const QString& fileName);
QString FilesRefusedMessage();
QString CertificatesRefusedMessage();
// The company's return ("取消簽章").
QString ReturnQuestion();

// The filing --------------------------------------------------------------------------------------

// Steps a progress (with the file's name).
using FilingStep = std::function<void(const QString&)>;

class TCCMFiling {
public:
    // Loads the case on the connection (the connection owns the datasets).
    TCCMFiling(TCCMRMDataSnapConnection* connection, const QString& caseKey);
    TCCMFiling(const TCCMFiling&) = delete;
    TCCMFiling& operator=(const TCCMFiling&) = delete;

    TCCMRMDataSnapConnection* oCon;
    TCCMCDS* cdCCM;
    TCCMPageCDSEx* cdCCMPage;
    TCCMATTSCDS* cdCCMAtts;
    TCCMCERCDS* cdCCMCER;
    T_CCMCERCDS* cd_CCMCER;
    TCCMFilesCDS* cdCCMFiles;
    T_CCMFilesCDS* cd_CCMFiles;

    // ISHISTORY 1: the contents and certificates are the archive's.
    bool Archived() const;
    // Opens the certificates and contents, the archive's or the live ones.
    void OpenContents();

    // The cards expected: the officer and the professional by the tail of their ID number and
    // their name, the company by its uniform number (its name shown).
    signing::CardIdentity ExpectedOfficer() const;
    signing::CardIdentity ExpectedProfessional() const;
    signing::CardIdentity ExpectedCompany() const;
    bool HasCompany() const;

    QStringList Problems();

    // The application form's content (PrintCCM's document) in the attachment of running number
    // 0, made when the case has none; a previous filing's content is replaced. An empty
    // document fails with ApplicationMissingMessage.
    void StoreApplicationForm(const QByteArray& document);

    // The signer's certificate from the card into the certificate record (made when the case
    // has none), then every attachment signed into the signer's signature: the professional in
    // one card session, the others one session per file. The first file that cannot be signed
    // stops the step with SignatureFailedMessage; the signatures made so far stay on the
    // client only. step runs before each file.
    void Sign(signing::Signer signer, card::TCDCSignature& card, const card::PinCopy& pin,
              const FilingStep& step);

    // The attachments' file names, in order.
    QStringList FileNames();
    int AttachmentCount();

    enum class UploadResult { Done, FilesRefused, CertificatesRefused, CaseRefused };
    // The flags and status for the parties that signed, then the upload in its order; a refused
    // step stops it (the case keeps its stored status).
    UploadResult Upload(const signing::SignerChoice& signers);

    // The company returns the case to the professional: "編輯中", applied at once. False when
    // the server refused it.
    bool ReturnToProfessional();

    // Writes the export's files into the report's folder (see above), the archive's when the
    // case is archived, and notes each in the report: written, or why not. step runs before each
    // attachment.
    void Export(signing::ExportReport& report, const FilingStep& step);

private:
    TCCMCERCDS& Certificates() const;
    TCCMFilesCDS& Contents() const;
    void StoreCertificate(signing::Signer signer, card::TCDCSignature& card);
};

}  // namespace casedesk::ccmrm

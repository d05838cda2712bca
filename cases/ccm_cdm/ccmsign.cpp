/*
 * Checks, signs, uploads and exports one inspection-report case. FilingProblems judges a plain
 * copy of the case's values, while TCCMFiling holds the datasets: the case with its pages and
 * attachments nested, and the certificates and file contents linked as details of the case and of
 * the attachments. In a filing the application form is stored first, then Sign adds a signer's
 * certificate and signatures, and Upload sends everything; until then the changes are local. The
 * current attachment decides which content record is read or written, so the order of cursor moves
 * matters throughout.
 */
#include "cases/ccm_cdm/ccmsign.h"

#include "card/cardmessages.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "framework/core/filenames.h"
#include "framework/core/guid.h"

#include <QBuffer>

#include <algorithm>
#include <optional>
#include <vector>

namespace casedesk::ccmrm {

using signing::Signer;

namespace {

// FILENAME of the application form's attachment, without the extension, which is kept in EXT.
const QString kApplicationName = QStringLiteral("檢修申報申請書");

QString Text(data::Field* field)
{
    return field->AsString();
}

bool Blank(const QString& text)
{
    return text.isEmpty();
}

// The signer's certificate and signature fields.
data::Field* CertificateField(TCCMCERCDS& cer, Signer signer)
{
    // Each signer has a numbered column of his own. A further signer would need a case here, in
    // SignatureField and in ExportCertificateFileName.
    switch (signer) {
        case Signer::M1:
            return cer.CCMM1CER;
        case Signer::M2:
            return cer.CCMM2CER;
        case Signer::M3:
            return cer.CCMM3CER;
    }
    return nullptr;
}

data::Field* SignatureField(TCCMFilesCDS& files, Signer signer)
{
    switch (signer) {
        case Signer::M1:
            return files.CCMM1SIG;
        case Signer::M2:
            return files.CCMM2SIG;
        case Signer::M3:
            return files.CCMM3SIG;
    }
    return nullptr;
}

// A card session for signing, ended on every path.
class SigningSession {
public:
    SigningSession(card::TCDCSignature& card, const card::PinCopy& pin, const QString& fileName)
        : m_card(card)
    {
        // A constructor that throws leaves no object behind, so the destructor does not try to end
        // a session that never began.
        if (!m_card.BeginSignature(pin.bytes()))
            throw signing::SigningError(SignatureFailedMessage(fileName));
    }
    ~SigningSession()
    {
        // The destructor also runs while a failed signature's exception is on its way out. A
        // second exception leaving it then would end the program, so it is swallowed.
        try {
            m_card.EndSignature();
        } catch (...) {
            // a card pulled out has no session left to end
        }
    }
    // A copy would end the same card session twice.
    SigningSession(const SigningSession&) = delete;
    SigningSession& operator=(const SigningSession&) = delete;

private:
    card::TCDCSignature& m_card;
};

// Signs one content and returns the signature's bytes. The content is copied first because QBuffer
// works on a byte array it may modify, and the caller's is const.
QByteArray MakeSignature(card::TCDCSignature& card, const QByteArray& content, const QString& fileName)
{
    QByteArray source = content;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    if (!card.DoMakeSignature(in, out))
        throw signing::SigningError(SignatureFailedMessage(fileName));
    return out.data();
}

// Keeps the attachments' cursor where it was.
class AttachmentsCursor {
public:
    explicit AttachmentsCursor(TCCMATTSCDS& atts) : m_atts(atts), m_here(atts.Bookmark()) {}
    ~AttachmentsCursor()
    {
        // An empty bookmark is not restored. Running this in the destructor puts the cursor back
        // on early returns and exceptions too.
        if (!m_here.isEmpty())
            m_atts.setBookmark(m_here);
    }
    AttachmentsCursor(const AttachmentsCursor&) = delete;
    AttachmentsCursor& operator=(const AttachmentsCursor&) = delete;

private:
    TCCMATTSCDS& m_atts;
    data::Bookmark m_here;
};

// Moves to the attachment of running number 0; false when the case has none.
bool LocateApplicationForm(TCCMATTSCDS& atts)
{
    // The null test comes first because WholeNumber counts null as 0, and an attachment without a
    // number would otherwise pass for the application form. On success the cursor stays on the
    // record found, which StoreApplicationForm relies on.
    for (atts.First(); !atts.Eof(); atts.Next())
        if (!atts.CCMSEQ->IsNull() && cases::WholeNumber(atts.CCMSEQ->Value()) == 0)
            return true;
    return false;
}

}  // namespace

// The checks -----------------------------------------------------------------------------------------

FilingCheckData ReadFilingCheckData(TCCMCDS& ccm, TCCMPageCDSEx& pages, TCCMATTSCDS& atts)
{
    // Copies the values out of the datasets, so that FilingProblems can be run on plain data
    // without a server or a card.
    FilingCheckData d;
    d.MNAME = Text(ccm.MNAME);
    d.MCADDR = Text(ccm.MCADDR);
    d.MHADDR = Text(ccm.MHADDR);
    d.USELIC = Text(ccm.USELIC);
    d.AREA = ccm.AREA->Value();
    d.USENAME = Text(ccm.USENAME);
    d.USEREAL = Text(ccm.USEREAL);
    d.SBMNAME = Text(ccm.SBMNAME);
    d.SBMADDR = Text(ccm.SBMADDR);
    d.IYEAR = ccm.IYEAR->Value();
    d.ISEQ = Text(ccm.ISEQ);
    d.BDATE = ccm.BDATE->Value();
    d.EDATE = ccm.EDATE->Value();
    d.STATUS = Text(ccm.STATUS);
    d.FMETHOD = Text(ccm.FMETHOD);
    d.FDATE = ccm.FDATE->Value();
    d.S103 = Text(ccm.S103);
    for (pages.First(); !pages.Eof(); pages.Next())
        d.pages.push_back({Text(pages.CCMNAME), Text(pages.CCMPAGENOTE), Text(pages.CCMDATA)});
    {
        // Restored at the end of the block, since the linked content record depends on which
        // attachment is current.
        const AttachmentsCursor keep(atts);
        for (atts.First(); !atts.Eof(); atts.Next())
            d.attachments.push_back({Text(atts.FILENAME), Text(atts.CCMATTSKIND)});
    }
    return d;
}

// Gathers every problem and does not stop at the first, so the user sees the whole list at once.
// An empty list means that no check failed.
QStringList FilingProblems(const FilingCheckData& d)
{
    QStringList lines;
    const auto require = [&lines](bool present, const char* message) {
        if (!present)
            lines << QString::fromUtf8(message);
    };
    require(!Blank(d.MNAME), "未輸入管理權人");
    require(!Blank(d.MCADDR), "未輸入管理權人通訊地址");
    require(!Blank(d.MHADDR), "未輸入管理權人戶籍地址");
    require(!Blank(d.USELIC), "未輸入使用執照字號");
    // A null area counts as 0 and is reported like an area that was entered as 0.
    require(cases::WholeNumber(d.AREA) != 0, "未輸入樓地板面積");
    require(!Blank(d.USENAME), "未輸入使用執照用途");
    require(!Blank(d.USEREAL), "未輸入實際用途");
    require(!Blank(d.SBMNAME), "未輸入場所名稱");
    require(!Blank(d.SBMADDR), "未輸入場所地址");
    // Catches years of the Republic calendar: 113 is reported, 2024 passes. The limit itself,
    // 2000, is reported too.
    require(cases::WholeNumber(d.IYEAR) > 2000, "未輸入正確申報年度(請使用西元年)");
    require(!Blank(d.ISEQ), "未輸入申報期別");
    // Both tests are needed: a QVariant can be valid, with a date type, and still hold a null
    // date.
    require(d.BDATE.isValid() && !d.BDATE.isNull(), "未輸入檢修日期-起");
    require(d.EDATE.isValid() && !d.EDATE.isNull(), "未輸入檢修日期-迄");
    require(!Blank(d.STATUS), "未輸入檢修結果");
    // Measures and a deadline are asked for only when the inspection result is that the site does
    // not comply.
    if (d.STATUS == QStringLiteral("不符合")) {
        require(!Blank(d.FMETHOD), "未輸入改善措施");
        require(d.FDATE.isValid() && !d.FDATE.isNull(), "未輸入改善期限");
    }
    require(!Blank(d.S103), "未輸入申報分隊");
    require(!d.pages.empty(), "未有任何消防設備概要表");
    // A page holding nothing but white space counts as not filled in. Its line names the page kind
    // and the note, which tells apart several pages of one kind.
    for (const FilingCheckData::Page& page : d.pages)
        if (page.data.trimmed().isEmpty())
            lines << QStringLiteral("消防設備概要表:") + page.name + page.note.trimmed() +
                         QStringLiteral("有內容未輸入");
    require(!d.attachments.empty(), "未有任何附件上傳");
    const auto hasKind = [&d](const QString& kind) {
        return std::any_of(d.attachments.begin(), d.attachments.end(),
                           [&kind](const FilingCheckData::Attachment& a) { return a.kind == kind; });
    };
    // The authorization letter and the floor plan must be among the attachments. The application
    // form is not asked for, because StoreApplicationForm adds it during the filing.
    const cases::TAttachmentKind letter = CCMAuthorizationLetterKind();
    if (!hasKind(letter.Kind))
        lines << QStringLiteral("未有") + letter.Name + QStringLiteral("附件，請注意是否未設定附件類別");
    const cases::TAttachmentKind plan = CCMFloorPlanKind();
    if (!hasKind(plan.Kind))
        lines << QStringLiteral("未有") + plan.Name + QStringLiteral("附件，請注意是否未請設定附件類別");
    // A missing kind is also reported per file, so the user can see which attachment may be the
    // letter or plan missed above.
    for (const FilingCheckData::Attachment& a : d.attachments)
        if (a.kind.trimmed().isEmpty())
            lines << QStringLiteral("附件") + a.fileName + QStringLiteral("未設定附件類別");
    return lines;
}

cases::TAttachmentKind CCMApplicationFormKind()
{
    // StoreApplicationForm writes this code into CCMATTSKIND of the attachment it creates.
    return {QStringLiteral("00"), QStringLiteral("申請書")};
}

cases::TAttachmentKind CCMAuthorizationLetterKind()
{
    return {QStringLiteral("01"), QStringLiteral("委託書")};
}

cases::TAttachmentKind CCMFloorPlanKind()
{
    return {QStringLiteral("31"), QStringLiteral("平面圖")};
}

QList<cases::TAttachmentKind> CCMAttachmentKinds()
{
    return {CCMApplicationFormKind(), CCMAuthorizationLetterKind(), CCMFloorPlanKind()};
}

QString FilingConfirmQuestion()
{
    return QStringLiteral("是否已使用申報書預覽功能開啟檔案\r\n查看申報書內容並確認內容無錯誤 ?");
}

QString FilingConfirmCaption()
{
    return QStringLiteral("申報前確認事項");
}

// The export's names -------------------------------------------------------------------------------

QString ExportCertificateFileName(Signer signer)
{
    switch (signer) {
        case Signer::M1:
            return QStringLiteral("承辦人員.cer");
        case Signer::M2:
            return QStringLiteral("專技人員.cer");
        case Signer::M3:
            return QStringLiteral("專業機構.cer");
    }
    return QString();
}

// Position 3 with "plan" and "pdf" gives "03-plan.pdf"; from 100 on the number simply gets longer.
// The number keeps attachments of the same name apart in the export.
QString ExportAttachmentFileName(int position, const QString& fileName, const QString& ext)
{
    // The prefix holds no character a file name may not hold, so the whole name is never empty.
    return SafeFileName(QStringLiteral("%1-").arg(position, 2, 10, QChar(u'0')) + fileName + u'.' + ext);
}

QString ExportSignatureFileName(const QString& attachmentFileName, Signer signer)
{
    // The signer's enum value plus one makes the number, so the enumerators' values decide the
    // names. With the value 0, "03-plan.pdf" gets "03-plan.pdf.m1.sig".
    return attachmentFileName + QStringLiteral(".m%1.sig").arg(int(signer) + 1);
}

// Messages -------------------------------------------------------------------------------------------

QString ApplicationMissingMessage()
{
    return QStringLiteral("檢修申報申請書未產生,請重新簽章");
}

QString SignatureFailedMessage(const QString& fileName)
{
    return card::SignatureFailedMessage() + u':' + fileName;
}

QString FilesRefusedMessage()
{
    return QStringLiteral("檢修申報書上傳失敗,請重新申報簽章");
}

QString CertificatesRefusedMessage()
{
    return QStringLiteral("簽章結果上傳失敗,請重新申報簽章");
}

QString ReturnQuestion()
{
    return QStringLiteral("退回專技人員修正資料 ?");
}

// The filing ---------------------------------------------------------------------------------------

TCCMFiling::TCCMFiling(TCCMRMDataSnapConnection* connection, const QString& caseKey)
    : oCon(connection),
      cdCCM(TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(connection)),
      cdCCMPage(TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(cdCCM, cdCCM->qCCMPage)),
      cdCCMAtts(TBaseGenCDS::CreateByDataSetField<TCCMATTSCDS>(cdCCM, cdCCM->qCCMATTS)),
      cdCCMCER(TBaseCCMRMCDS::CreateByConnection<TCCMCERCDS>(connection)),
      cd_CCMCER(TBaseCCMRMCDS::CreateByConnection<T_CCMCERCDS>(connection)),
      cdCCMFiles(TBaseCCMRMCDS::CreateByConnection<TCCMFilesCDS>(connection)),
      cd_CCMFiles(TBaseCCMRMCDS::CreateByConnection<T_CCMFilesCDS>(connection))
{
    // The live and the archive dataset are both linked to the case's key, as the case's ISHISTORY
    // is not known before it is opened. Which of the two is used is decided later by
    // Certificates().
    for (TCCMCERCDS* cer : {cdCCMCER, static_cast<TCCMCERCDS*>(cd_CCMCER)})
        cer->LinkToMaster(cdCCM->NewDataSource(), {cdCCM->CCMID}, {cer->CCMID}, 0);
    // Contents hang on the attachment and not on the case: moving cdCCMAtts selects another
    // content record.
    for (TCCMFilesCDS* files : {cdCCMFiles, static_cast<TCCMFilesCDS*>(cd_CCMFiles)})
        files->LinkToMaster(cdCCMAtts->NewDataSource(), {cdCCMAtts->CCMATTSID}, {files->CCMGUID}, 0);
    // The parameter must be set before Open, because it selects the case that is fetched.
    cdCCM->ParamCCMID->setAsString(caseKey);
    cdCCM->Open();
}

bool TCCMFiling::Archived() const
{
    return UsesArchiveProviders(cdCCM->ISHISTORY->Value());
}

TCCMCERCDS& TCCMFiling::Certificates() const
{
    // Reading goes through this choice and the one in Contents(). StoreApplicationForm,
    // StoreCertificate, Sign and Upload use the live datasets directly.
    return Archived() ? *cd_CCMCER : *cdCCMCER;
}

TCCMFilesCDS& TCCMFiling::Contents() const
{
    return Archived() ? *cd_CCMFiles : *cdCCMFiles;
}

void TCCMFiling::OpenContents()
{
    Certificates().Open();
    Contents().Open();
}

signing::CardIdentity TCCMFiling::ExpectedOfficer() const
{
    // Only the last four characters of the ID are compared with the card: "ABCD5678" is expected
    // as "5678". For a company the whole ID is expected.
    return {cdCCM->USERID->AsString().right(4), cdCCM->USERNAME->AsString()};
}

signing::CardIdentity TCCMFiling::ExpectedProfessional() const
{
    return {cdCCM->KaUSERID->AsString().right(4), cdCCM->KaUSERNAME->AsString()};
}

signing::CardIdentity TCCMFiling::ExpectedCompany() const
{
    return {cdCCM->KaCOMPID->AsString(), cdCCM->KaCOMPNAME->AsString()};
}

bool TCCMFiling::HasCompany() const
{
    return !cdCCM->KaCOMPID->AsString().isEmpty();
}

QStringList TCCMFiling::Problems()
{
    return FilingProblems(ReadFilingCheckData(*cdCCM, *cdCCMPage, *cdCCMAtts));
}

void TCCMFiling::StoreApplicationForm(const QByteArray& document)
{
    // Checked before anything is changed, so a document that was not produced leaves no attachment
    // record behind.
    if (document.isEmpty())
        throw signing::SigningError(ApplicationMissingMessage());
    // Whether the form is found or appended, the cursor ends on it, and the content stored below
    // is linked to that attachment. Filing again therefore reuses the same record.
    if (!LocateApplicationForm(*cdCCMAtts)) {
        cdCCMAtts->Append();
        cdCCMAtts->CCMSEQ->setAsInteger(0);
        // The content record takes this as its key, so the attachment must have it and be posted
        // before the content is appended.
        cdCCMAtts->CCMATTSID->setAsString(NewGuidString());
        cdCCMAtts->CCMATTSKIND->setAsString(CCMApplicationFormKind().Kind);
        cdCCMAtts->FILENAME->setAsString(kApplicationName);
        cdCCMAtts->EXT->setAsString(QStringLiteral("pdf"));
        cdCCMAtts->Post();
    }
    TCCMFilesCDS& files = *cdCCMFiles;
    if (!files.Active())
        files.Open();
    // A form stored earlier is overwritten in place and does not get a second content record.
    if (files.IsEmpty())
        files.Append();  // the key comes from the attachment
    else
        files.Edit();
    files.CCMFILE->setAsBytes(document);
    files.Post();
}

void TCCMFiling::StoreCertificate(Signer signer, card::TCDCSignature& card)
{
    QBuffer certificate;
    certificate.open(QIODevice::ReadWrite);
    card.DoExportSignatureCertificate(certificate);
    TCCMCERCDS& cer = *cdCCMCER;
    if (!cer.Active())
        cer.Open();
    // One record per case carries the certificates of all three signers. The first signer appends
    // it, and later ones edit it and touch only their own column.
    if (cer.IsEmpty())
        cer.Append();  // the key comes from the case
    else
        cer.Edit();
    CertificateField(cer, signer)->setAsBytes(certificate.data());
    cer.Post();
}

void TCCMFiling::Sign(Signer signer, card::TCDCSignature& card, const card::PinCopy& pin,
                      const FilingStep& step)
{
    // The certificate is stored before the signatures, so both come from the same card in one
    // call.
    StoreCertificate(signer, card);
    TCCMFilesCDS& files = *cdCCMFiles;
    if (!files.Active())
        files.Open();
    // When a signature fails, the exception leaves through this guard: the cursor returns to where
    // it was, and an open card session is ended as well.
    const AttachmentsCursor keep(*cdCCMAtts);
    // Every file is read before a card session opens: reading one may ask the server, and a
    // session the server lost logs in again with the same card, which would end the signing one's
    // login.
    std::vector<QByteArray> contents;
    // An attachment without a content record still adds an empty entry, so that the contents stay
    // in step with the attachments in the second pass below.
    for (cdCCMAtts->First(); !cdCCMAtts->Eof(); cdCCMAtts->Next())
        contents.push_back(files.IsEmpty() ? QByteArray() : files.CCMFILE->AsBytes());
    cdCCMAtts->First();
    // The professional signs every file in one session; the others open one per file.
    std::optional<SigningSession> session;
    // One session covers the whole loop for the professional. The first file's name is passed for
    // the error message in case the session cannot be opened.
    if (signer == Signer::M2 && !cdCCMAtts->Eof())
        session.emplace(card, pin, cdCCMAtts->FILENAME->AsString());
    // The attachments are walked in the same order as when the contents were read, with the
    // iterator moving alongside. The step callback gets the file's name before its signature is
    // made, so progress shows the file in work.
    for (auto content = contents.cbegin(); !cdCCMAtts->Eof() && content != contents.cend();
         cdCCMAtts->Next(), ++content) {
        const QString name = cdCCMAtts->FILENAME->AsString();
        step(name);
        QByteArray signature;
        if (session) {
            signature = MakeSignature(card, *content, name);
        } else {
            // Ends with this block, before the signature is written to the dataset.
            const SigningSession own(card, pin, name);
            signature = MakeSignature(card, *content, name);
        }
        // The content record being edited is the one linked to the attachment the cursor is on, so
        // the cursor must not move between signing and posting.
        files.Edit();
        SignatureField(files, signer)->setAsBytes(signature);
        files.Post();
    }
}

QStringList TCCMFiling::FileNames()
{
    QStringList names;
    const AttachmentsCursor keep(*cdCCMAtts);
    for (cdCCMAtts->First(); !cdCCMAtts->Eof(); cdCCMAtts->Next())
        names << cdCCMAtts->FILENAME->AsString();
    return names;
}

int TCCMFiling::AttachmentCount()
{
    return cdCCMAtts->RecordCount();
}

// The case is sent last, so its new status reaches the server only after the contents and the
// certificates were accepted. The first refusal stops the rest, and the result names the part that
// was refused.
TCCMFiling::UploadResult TCCMFiling::Upload(const signing::SignerChoice& signers)
{
    cdCCM->Edit();
    // The marks are only set here and not taken away, so an officer's mark from an earlier filing
    // stays when another signer files later.
    if (signers.Signs(Signer::M1))
        cdCCM->M1ED->setAsString(QStringLiteral("Y"));
    if (signers.Signs(Signer::M2))
        cdCCM->M2ED->setAsString(QStringLiteral("Y"));
    // An earlier filing's result does not apply to the new one.
    cdCCM->KaRESULT->Clear();
    // The status depends on two things: whether the company signs now and whether the case has a
    // company at all.
    cdCCM->KaSTATUS->setAsString(CCMStatusText(StatusAfterFiling(signers.Signs(Signer::M3), HasCompany())));
    cdCCM->Post();
    // A dataset that was not opened has no changes and is skipped. ApplyUpdates returns the number
    // of refused records, so anything but 0 is a failure.
    if (cdCCMFiles->Active() && cdCCMFiles->ApplyUpdates(0) != 0)
        return UploadResult::FilesRefused;
    if (cdCCMCER->Active() && cdCCMCER->ApplyUpdates(0) != 0)
        return UploadResult::CertificatesRefused;
    return cdCCM->ApplyUpdates(0) == 0 ? UploadResult::Done : UploadResult::CaseRefused;
}

// Puts the case back to editing and sends it at once, without going through Upload. The result is
// false when the server refused the change.
bool TCCMFiling::ReturnToProfessional()
{
    cdCCM->Edit();
    cdCCM->KaSTATUS->setAsString(CCMStatusText(CCMStatus::Editing));
    cdCCM->Post();
    return cdCCM->ApplyUpdates(0) == 0;
}

void TCCMFiling::Export(signing::ExportReport& report, const FilingStep& step)
{
    // An archived case is exported from the archive datasets, a live one from those the filing
    // writes to.
    TCCMCERCDS& cer = Certificates();
    TCCMFilesCDS& files = Contents();
    if (!cer.Active())
        cer.Open();
    if (!files.Active())
        files.Open();
    const auto write = [&report](const QString& name, const QByteArray& content) {
        report.WriteFile(name, content);
    };
    for (const Signer signer : signing::kSigners) {
        const QByteArray certificate =
            cer.IsEmpty() ? QByteArray() : CertificateField(cer, signer)->AsBytes();
        // A signer who has not signed has no certificate, and no empty file is written for him.
        if (!certificate.isEmpty())
            write(ExportCertificateFileName(signer), certificate);
    }
    const AttachmentsCursor keep(*cdCCMAtts);
    int position = 0;
    for (cdCCMAtts->First(); !cdCCMAtts->Eof(); cdCCMAtts->Next()) {
        step(cdCCMAtts->FILENAME->AsString());
        // Counting starts at 1 and goes up for each attachment, so the numbers follow the order of
        // the list.
        const QString name =
            ExportAttachmentFileName(++position, cdCCMAtts->FILENAME->AsString(), cdCCMAtts->EXT->AsString());
        // An attachment without content is written as an empty file, so each number in the export
        // still has its file; the signatures are then skipped.
        write(name, files.IsEmpty() ? QByteArray() : files.CCMFILE->AsBytes());
        if (files.IsEmpty())
            continue;
        for (const Signer signer : signing::kSigners) {
            const QByteArray signature = SignatureField(files, signer)->AsBytes();
            // The signature's file is named after the exported file, not after FILENAME, so the
            // two stay together when sorted by name.
            if (!signature.isEmpty())
                write(ExportSignatureFileName(name, signer), signature);
        }
    }
}

}  // namespace casedesk::ccmrm

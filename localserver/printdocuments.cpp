/*
 * Turns a case, or one drawing attached to it, into a PDF of text lines read from the database.
 * RenderPrintDocument chooses the path: a signed drawing goes through ReadPrintedDrawing and
 * RenderSignedDrawing, the other documents through ReadPrintedCase and RenderCaseDocument, and
 * both end in seed::TextPdf. A CaseSource for each kind of case supplies tables, columns and
 * labels, so the same queries serve all three. A request is read with its user as the reader,
 * while StoreSeededApplicationForms reads without one and writes the finished forms back as
 * attachment contents.
 */
#include "localserver/printdocuments.h"

#include "card/cardholder.h"
#include "cases/cam_cbm/caserules.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/ccmrmmodule.h"
#include "localserver/providers/demofiles.h"
#include "localserver/serverstate.h"
#include "platform/pkcs11/certificate.h"
#include "platform/rpc/errors.h"

#include <QCryptographicHash>

namespace casedesk::localserver {
namespace {

// Where a case's document reads its case. Every name is a constant of the program.
struct CaseSource {
    // Table, key, number, name, address and status are pasted into the SQL text as identifiers,
    // which cannot be bound, so they must stay constants. The kind and the labels are only
    // printed.
    const char* table;
    const char* key;
    const char* kind;
    const char* number;
    const char* name;
    const char* nameLabel;
    const char* address;
    const char* addressLabel;
    const char* status;
    const char* statusLabel;
    // The names of the case's attachments in order, bound to the case's key.
    const char* attachments;
    // When the case's application form was printed, over the case's alias M: its registration
    // (filing) time.
    const char* registered;
    // The module's attachments, their contents and certificates.
    const CaseModuleNames& (*names)();
};

// Attachments with the same sequence number fall back on rowid, so their printed numbering does
// not change from one print to the next.
const CaseSource kPlanReview{
    .table = "CAM",
    .key = "CAMID",
    .kind = "消防安全設備圖說審查",
    .number = "USERCAMID",
    .name = "CAMNAME",
    .nameLabel = "工程名稱",
    .address = "ADDR",
    .addressLabel = "建築地址",
    .status = "STATUS",
    .statusLabel = "案件狀態",
    .attachments = "SELECT CAMATTSNAME FROM CAMATTS WHERE CAMID = ? ORDER BY CAMSEQ, rowid",
    .registered = "M.ADATE",
    .names = PlanReviewNames};
const CaseSource kSiteInspection{
    .table = "CBM",
    .key = "CBMID",
    .kind = "消防安全設備竣工查驗",
    .number = "USERCBMID",
    .name = "CBMNAME",
    .nameLabel = "工程名稱",
    .address = "ADDR",
    .addressLabel = "建築地址",
    .status = "STATUS",
    .statusLabel = "案件狀態",
    .attachments = "SELECT CBMATTSNAME FROM CBMATTS WHERE CBMID = ? ORDER BY CBMSEQ, rowid",
    .registered = "M.ADATE",
    .names = SiteInspectionNames};
// The attachment's name is put together in SQL: FILENAME "plan" with EXT "pdf" prints as
// "plan.pdf", while a null or empty EXT adds no dot.
const CaseSource kInspectionReport{
    .table = "CCM",
    .key = "CCMID",
    .kind = "消防安全設備檢修申報",
    .number = "USERCCMID",
    .name = "SBMNAME",
    .nameLabel = "場所名稱",
    .address = "SBMADDR",
    .addressLabel = "場所地址",
    .status = "KaSTATUS",
    .statusLabel = "申報狀態",
    .attachments =
        "SELECT FILENAME || CASE WHEN COALESCE(EXT, '') = '' THEN '' ELSE '.' || EXT END"
        " FROM CCMATTS WHERE CCMID = ? ORDER BY CCMSEQ, rowid",
    // A returned report keeps the time it was sent in its return record.
    .registered = "COALESCE(M.CDATE, (SELECT MAX(H.SENDDATE) FROM CCMHISTORY H WHERE H.CCMID = M.CCMID))",
    .names = InspectionReportNames};

// The kind of case a document is of (a signed drawing: its attachment's case).
const CaseSource& SourceOf(PrintDocument document)
{
    // There is no default, so a compiler can warn about a new PrintDocument left out here. Such a
    // value would fall through to the inspection report.
    switch (document) {
        case PrintDocument::CAMApplication:
        case PrintDocument::CAMSignedDrawing:
            return kPlanReview;
        case PrintDocument::CBMApplication:
        case PrintDocument::CBMSignedDrawing:
            return kSiteInspection;
        case PrintDocument::CCMFiling:
        case PrintDocument::CCMPreview:
        case PrintDocument::CCMAcceptance:
            break;
    }
    return kInspectionReport;
}

// Also decides what a request's key means: an attachment's key for these two documents, the case's
// key for the others.
bool IsSignedDrawing(PrintDocument document)
{
    return document == PrintDocument::CAMSignedDrawing || document == PrintDocument::CBMSignedDrawing;
}

QString Utf8(const char* text)
{
    // The labels hold Chinese text, which a Latin-1 conversion would garble.
    return QString::fromUtf8(text);
}

void RequireRecordKey(const QString& key)
{
    // Checked before any query runs. The message repeats at most 100 characters of the key, so an
    // overlong one is not sent back whole.
    if (!IsRecordKey(key))
        throw rpc::RemoteException(QStringLiteral("EInvalidKey"),
                                   QStringLiteral("鍵值格式錯誤: %1").arg(key.left(100)));
}

QString PrintedTime(const QDateTime& when)
{
    return QStringLiteral("列印時間: %1").arg(when.toString(QLatin1String(kDateTimeFormat)));
}

QStringList CaseLines(const CaseSource& source, const PrintedCase& printed)
{
    // The head shared by both layouts. The labels come from the source and the values from the
    // case, so both must belong to the same document.
    return {
        QStringLiteral("案件類別: ") + printed.kind,
        QStringLiteral("案件編號: ") + printed.number,
        Utf8(source.nameLabel) + QStringLiteral(": ") + printed.name,
        Utf8(source.addressLabel) + QStringLiteral(": ") + printed.address,
        QStringLiteral("專技人員: ") + printed.professional,
        Utf8(source.statusLabel) + QStringLiteral(": ") + printed.status,
    };
}

QStringList Closing(const QDateTime& when)
{
    // The time is handed in rather than read from the clock, so that a seeded form can carry its
    // filing time. The empty first line sets the closing apart.
    return {QString(), PrintedTime(when), QStringLiteral("本文件由測試伺服器產生")};
}

// What a signed drawing shows besides its case.
struct PrintedDrawing {
    QString name;
    QString kind;
    QString review;
    // The day alone; when it is empty, the brackets after the review result are left out too.
    QString reviewDate;
    QString officer;
    QString signature;  // the professional's, checked
    // Measured, hashed and checked against the signature, but not itself placed in the PDF.
    QByteArray content;
};

// The value as stored, or the text for none.
QString OrNone(const QVariant& value, const QString& none)
{
    // A null value converts to an empty string, so null and empty both give the replacement text.
    const QString text = value.toString();
    return text.isEmpty() ? none : text;
}

QString SignatureText(const QByteArray& content, const QByteArray& signature,
                      const QByteArray& certificateDer)
{
    // Tested before the certificate, so an unsigned drawing is reported as unsigned even when no
    // certificate is stored.
    if (signature.isEmpty())
        return QStringLiteral("未簽章");
    const std::unique_ptr<pkcs11::Certificate> certificate = pkcs11::Certificate::fromDer(certificateDer);
    if (!certificate)
        return QStringLiteral("無憑證,無法驗證");
    // The holder's name as the card login reads it (a person's CN, an organisation's O).
    const QString holder = card::CardNameFromSubject(certificate->subjectItems().join(u','));
    // A failed check is a printed result and not an exception, so the document is still produced.
    return certificate->verifiesSha1RsaSignature(content, signature)
               ? QStringLiteral("%1 驗證成功").arg(holder)
               : QStringLiteral("%1 驗證失敗").arg(holder);
}

// The drawing of the attachment key with its case, for the reader.
std::pair<PrintedCase, PrintedDrawing> ReadPrintedDrawing(Database& database, PrintDocument document,
                                                          const QString& attachmentKey,
                                                          const TKaUserInfo* reader)
{
    RequireRecordKey(attachmentKey);
    const CaseSource& source = SourceOf(document);
    const CaseModuleNames& names = source.names();
    // The drawing's case, when the reader may see it; a refusal names only the drawing asked for.
    const SqlFragment visible = reader ? CaseVisible(QStringLiteral("M"), *reader) : SqlFragment{};
    // The visibility condition stands after the attachment key in the SQL, so its values must
    // follow the key in the bound list. Without a reader the condition is left out altogether.
    const QString caseKey =
        database
            .scalar(QStringLiteral("SELECT M.%1 FROM %2 A JOIN %3 M ON M.%1 = A.%1 WHERE A.%4 = ?%5")
                        .arg(names.key(), names.attachments(), names.table(), names.attachmentKey(),
                             visible.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(visible.sql)),
                    QVariantList{attachmentKey} + visible.values)
            .toString();
    // A drawing that does not exist and one the reader may not see end in the same refusal, so the
    // answer does not tell them apart.
    if (caseKey.isEmpty())
        throw rpc::RemoteException(QLatin1String(kNoSuchCaseClass),
                                   QStringLiteral("查無可列印的圖說: %1").arg(attachmentKey));
    // No reader is passed because the query above has already settled visibility. A refusal from
    // here would also name the case's key instead of the drawing's.
    PrintedCase printed = ReadPrintedCase(database, document, caseKey, nullptr);

    PrintedDrawing drawing;
    // The left joins keep the row when the attachment has no known kind or the case no officer;
    // the texts for none then fill the gaps. The name in %8 serves as both the kind table and its
    // key column.
    QSqlQuery a = database.exec(QStringLiteral("SELECT A.%1, K.%2, A.%3, A.%4, O.USERNAME FROM %5 A"
                                               " JOIN %6 M ON M.%7 = A.%7 LEFT JOIN %8 K ON K.%8 = A.%8"
                                               " LEFT JOIN SUSER O ON O.USERID = M.USERID WHERE A.%9 = ?")
                                    .arg(names.attachmentName(), names.text("@ATTSKINDNAME"), names.review(),
                                         names.reviewDate(), names.attachments(), names.table(), names.key(),
                                         names.text("@ATTSKIND"), names.attachmentKey()),
                                {attachmentKey});
    if (a.next()) {
        drawing.name = a.value(0).toString();
        drawing.kind = OrNone(a.value(1), QStringLiteral("未分類"));
        drawing.review = OrNone(a.value(2), QStringLiteral("未審查"));
        // Keeps the date part: "2024-05-06 10:20:30" becomes "2024-05-06", and a null value stays
        // empty.
        drawing.reviewDate = a.value(3).toString().left(10);
        drawing.officer = OrNone(a.value(4), QStringLiteral("未指派"));
    }
    a.finish();

    // The case's archived flag picks both tables, because content and certificate must come from
    // the same side for the signature to be checked. When no row is found there, the content stays
    // empty and the drawing prints as unsigned.
    const QString files = printed.archived ? CaseModuleNames::archive(names.files()) : names.files();
    const QString certificates =
        printed.archived ? CaseModuleNames::archive(names.certificates()) : names.certificates();
    QByteArray signature;
    // Index 2 selects the professional's signature here and the professional's certificate below;
    // the two must stay equal or the check compares different signers.
    QSqlQuery f = database.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                    .arg(names.fileContent(), names.signature(2), files, names.filesKey),
                                {attachmentKey});
    if (f.next()) {
        drawing.content = f.value(0).toByteArray();
        signature = f.value(1).toByteArray();
    }
    f.finish();
    // Looked up by the case's key, not the attachment's: one certificate serves all the drawings
    // of a case.
    const QByteArray certificate = database
                                       .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                   .arg(names.certificate(2), certificates, names.key()),
                                               {caseKey})
                                       .toByteArray();
    drawing.signature = SignatureText(drawing.content, signature, certificate);
    return {printed, drawing};
}

QByteArray RenderSignedDrawing(PrintDocument document, const PrintedCase& printed,
                               const PrintedDrawing& drawing, const QDateTime& when)
{
    QStringList lines = CaseLines(SourceOf(document), printed);
    // Size and digest are taken from the stored bytes, so a reader can compare a copy of the file
    // with the print. Missing content shows as 0 bytes with the digest of empty input.
    lines << QString() << QStringLiteral("圖說名稱: ") + drawing.name
          << QStringLiteral("圖說類別: ") + drawing.kind
          << QStringLiteral("審查結果: ") + drawing.review +
                 (drawing.reviewDate.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(drawing.reviewDate))
          << QStringLiteral("承辦人員: ") + drawing.officer
          << QStringLiteral("專技人員簽章: ") + drawing.signature
          << QStringLiteral("檔案大小: %1 位元組").arg(drawing.content.size())
          << QStringLiteral("檔案摘要 (SHA-1): ") +
                 QString::fromLatin1(
                     QCryptographicHash::hash(drawing.content, QCryptographicHash::Sha1).toHex());
    return seed::TextPdf(PrintDocumentName(document), lines + Closing(when));
}

}  // namespace

QString PrintDocumentName(PrintDocument document)
{
    // The name doubles as the title inside the PDF. Signed drawings of both kinds of case share
    // one.
    switch (document) {
        case PrintDocument::CAMApplication:
            return QStringLiteral("審查案件申請書");
        case PrintDocument::CAMSignedDrawing:
        case PrintDocument::CBMSignedDrawing:
            return QStringLiteral("已審核消防圖");
        case PrintDocument::CBMApplication:
            return QStringLiteral("勘查案件申請書");
        case PrintDocument::CCMFiling:
            return QStringLiteral("檢修申報申請書");
        case PrintDocument::CCMPreview:
            return QStringLiteral("檢修申報書");
        case PrintDocument::CCMAcceptance:
            return QStringLiteral("檢修申報受理單");
    }
    // Reached only by a value outside the enumerators above, which then gets an empty title.
    return {};
}

PrintedCase ReadPrintedCase(Database& database, PrintDocument document, const QString& key,
                            const TKaUserInfo* reader)
{
    RequireRecordKey(key);
    const CaseSource& source = SourceOf(document);
    // A null reader means no visibility check, so such a caller must have settled access itself or
    // be acting for no user.
    const SqlFragment visible = reader ? CaseVisible(QStringLiteral("M"), *reader) : SqlFragment{};
    QSqlQuery q =
        database.exec(QStringLiteral("SELECT M.%1, M.%2, M.%3, M.%4, U.CNAME, U.KaHNO, M.ISHISTORY FROM %5 M"
                                     " LEFT JOIN KaUSER U ON U.KaUSERID = M.KaUSERID WHERE M.%6 = ?%7")
                          .arg(Utf8(source.number), Utf8(source.name), Utf8(source.address),
                               Utf8(source.status), Utf8(source.table), Utf8(source.key),
                               visible.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(visible.sql)),
                      QVariantList{key} + visible.values);
    // A missing case and one hidden from the reader are refused alike.
    if (!q.next())
        throw rpc::RemoteException(QLatin1String(kNoSuchCaseClass),
                                   QStringLiteral("查無可列印的案件: %1").arg(key));
    PrintedCase printed;
    printed.kind = Utf8(source.kind);
    printed.number = q.value(0).toString();
    printed.name = q.value(1).toString();
    printed.address = q.value(2).toString();
    printed.status = q.value(3).toString();
    const QString professional = q.value(4).toString(), certificate = q.value(5).toString();
    // A CNAME of "A" with a KaHNO of "123" prints as "A (123)", and without a KaHNO as "A". When
    // no user row joins, both are null and the line stays blank after its label.
    printed.professional =
        certificate.isEmpty() ? professional : QStringLiteral("%1 (%2)").arg(professional, certificate);
    printed.archived = cases::IsArchivedCase(q.value(6));
    q.finish();
    // The list is read from the same table whether or not the case is archived; the flag matters
    // only for contents and certificates.
    QSqlQuery attachments = database.exec(Utf8(source.attachments), {key});
    while (attachments.next())
        printed.attachments << attachments.value(0).toString();
    return printed;
}

QByteArray RenderCaseDocument(PrintDocument document, const PrintedCase& printed, const QDateTime& when)
{
    // Works from the values passed in and does not touch the database. The count line appears even
    // for a case without attachments, as 0, and the numbering starts at 1.
    QStringList lines = CaseLines(SourceOf(document), printed);
    lines << QStringLiteral("附件 (%1 件):").arg(printed.attachments.size());
    for (qsizetype i = 0; i < printed.attachments.size(); ++i)
        lines << QStringLiteral("    %1. %2").arg(i + 1).arg(printed.attachments[i]);
    return seed::TextPdf(PrintDocumentName(document), lines + Closing(when));
}

QByteArray RenderPrintDocument(Database& database, const PrintRequest& request)
{
    // Both branches pass the request's user as the reader, which is what limits a print to cases
    // that user may see. A new branch must do the same.
    if (IsSignedDrawing(request.document)) {
        const auto [printed, drawing] =
            ReadPrintedDrawing(database, request.document, request.key, &request.user);
        return RenderSignedDrawing(request.document, printed, drawing, request.printed);
    }
    return RenderCaseDocument(request.document,
                              ReadPrintedCase(database, request.document, request.key, &request.user),
                              request.printed);
}

void StoreSeededApplicationForms(Database& database, PrintDocument document)
{
    // Meant for a document printed from a case, not a signed drawing, since each form is rendered
    // from its case's key. The attachments with sequence number 0 are the ones whose content is
    // replaced.
    const CaseSource& source = SourceOf(document);
    const CaseModuleNames& names = source.names();
    // Read once, so all the forms without a usable filing time carry the same one.
    const QDateTime now = ServerState(database).now();
    struct Form {
        QString attachment, caseKey;
        QDateTime printed;
    };
    // The rows are gathered and the query finished first, so no SELECT is still open while the
    // loop below runs its own queries and updates.
    QList<Form> forms;
    QSqlQuery q = database.exec(QStringLiteral("SELECT A.%1, M.%2, %3 FROM %4 A JOIN %5 M ON M.%2 = A.%2"
                                               " WHERE A.%6 = 0 ORDER BY M.rowid")
                                    .arg(names.attachmentKey(), names.key(), Utf8(source.registered),
                                         names.attachments(), names.table(), names.sequence()));
    while (q.next()) {
        // A null or differently formatted time parses as invalid, and the current server time then
        // takes its place.
        const QDateTime printed =
            QDateTime::fromString(q.value(2).toString(), QLatin1String(kDateTimeFormat));
        forms.append({q.value(0).toString(), q.value(1).toString(), printed.isValid() ? printed : now});
    }
    q.finish();
    for (const Form& form : forms) {
        // The new content replaces the old, and a signature made over the old bytes would no
        // longer verify, so signing has to come after this step.
        const QByteArray pdf = RenderCaseDocument(
            document, ReadPrintedCase(database, document, form.caseKey, nullptr), form.printed);
        // Both the live and the archive table are updated by attachment key. An UPDATE that
        // matches no row changes nothing, so the case's archived flag need not be consulted.
        for (const QString& files : {names.files(), CaseModuleNames::archive(names.files())})
            database.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                              .arg(files, names.fileContent(), names.filesKey),
                          {pdf, form.attachment});
    }
}

}  // namespace casedesk::localserver

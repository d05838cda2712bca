#include "localserver/printdocuments.h"

#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/demofiles.h"
#include "platform/rpc/errors.h"

namespace casedesk::localserver {
namespace {

// Where a case's document reads its case. Every name is a constant of the program.
struct CaseSource {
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
};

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
    .attachments = "SELECT CAMATTSNAME FROM CAMATTS WHERE CAMID = ? ORDER BY CAMSEQ, rowid"};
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
    .attachments = "SELECT CBMATTSNAME FROM CBMATTS WHERE CBMID = ? ORDER BY CBMSEQ, rowid"};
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
        " FROM CCMATTS WHERE CCMID = ? ORDER BY CCMSEQ, rowid"};

// The case a document is made from; null for a signed drawing (keyed by its attachment).
const CaseSource* SourceOf(PrintDocument document)
{
    switch (document) {
        case PrintDocument::CAMApplication:
            return &kPlanReview;
        case PrintDocument::CBMApplication:
            return &kSiteInspection;
        case PrintDocument::CCMFiling:
        case PrintDocument::CCMPreview:
        case PrintDocument::CCMAcceptance:
            return &kInspectionReport;
        case PrintDocument::CAMSignedDrawing:
        case PrintDocument::CBMSignedDrawing:
            return nullptr;
    }
    return nullptr;
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

void RequireRecordKey(const QString& key)
{
    if (!IsRecordKey(key))
        throw rpc::RemoteException(QStringLiteral("EInvalidKey"),
                                   QStringLiteral("鍵值格式錯誤: %1").arg(key.left(100)));
}

QString PrintedTime(const QDateTime& when)
{
    return QStringLiteral("列印時間: %1").arg(when.toString(QLatin1String(kDateTimeFormat)));
}

}  // namespace

QString PrintDocumentName(PrintDocument document)
{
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
    return {};
}

PrintedCase ReadPrintedCase(Database& database, PrintDocument document, const QString& key,
                            const TKaUserInfo* reader)
{
    RequireRecordKey(key);
    const CaseSource* source = SourceOf(document);
    if (!source)
        throw std::invalid_argument("a signed drawing is no case document");
    const SqlFragment visible = reader ? CaseVisible(QStringLiteral("M"), *reader) : SqlFragment{};
    QSqlQuery q =
        database.exec(QStringLiteral("SELECT M.%1, M.%2, M.%3, M.%4, U.CNAME, U.KaHNO FROM %5 M"
                                     " LEFT JOIN KaUSER U ON U.KaUSERID = M.KaUSERID WHERE M.%6 = ?%7")
                          .arg(Utf8(source->number), Utf8(source->name), Utf8(source->address),
                               Utf8(source->status), Utf8(source->table), Utf8(source->key),
                               visible.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(visible.sql)),
                      QVariantList{key} + visible.values);
    if (!q.next())
        throw rpc::RemoteException(QLatin1String(kNoSuchCaseClass),
                                   QStringLiteral("查無可列印的案件: %1").arg(key));
    PrintedCase printed;
    printed.kind = Utf8(source->kind);
    printed.number = q.value(0).toString();
    printed.name = q.value(1).toString();
    printed.address = q.value(2).toString();
    printed.status = q.value(3).toString();
    const QString professional = q.value(4).toString(), certificate = q.value(5).toString();
    printed.professional =
        certificate.isEmpty() ? professional : QStringLiteral("%1 (%2)").arg(professional, certificate);
    q.finish();
    QSqlQuery attachments = database.exec(Utf8(source->attachments), {key});
    while (attachments.next())
        printed.attachments << attachments.value(0).toString();
    return printed;
}

QByteArray RenderCaseDocument(PrintDocument document, const PrintedCase& printed, const QDateTime& when)
{
    const CaseSource& source = *SourceOf(document);
    QStringList lines{
        QStringLiteral("案件類別: ") + printed.kind,
        QStringLiteral("案件編號: ") + printed.number,
        Utf8(source.nameLabel) + QStringLiteral(": ") + printed.name,
        Utf8(source.addressLabel) + QStringLiteral(": ") + printed.address,
        QStringLiteral("專技人員: ") + printed.professional,
        Utf8(source.statusLabel) + QStringLiteral(": ") + printed.status,
        QStringLiteral("附件 (%1 件):").arg(printed.attachments.size()),
    };
    for (qsizetype i = 0; i < printed.attachments.size(); ++i)
        lines << QStringLiteral("    %1. %2").arg(i + 1).arg(printed.attachments[i]);
    lines << QString() << PrintedTime(when) << QStringLiteral("本文件由測試伺服器產生");
    return seed::TextPdf(PrintDocumentName(document), lines);
}

QByteArray RenderPrintDocument(Database& database, const PrintRequest& request)
{
    if (SourceOf(request.document))
        return RenderCaseDocument(request.document,
                                  ReadPrintedCase(database, request.document, request.key, &request.user),
                                  request.printed);
    RequireRecordKey(request.key);
    return seed::TextPdf(
        PrintDocumentName(request.document),
        {QStringLiteral("附件鍵值: %1").arg(request.key),
         QStringLiteral("申請人: %1 (%2)").arg(request.user.UserName(), request.user.UserID()),
         PrintedTime(request.printed), QStringLiteral("本文件由測試伺服器產生")});
}

}  // namespace casedesk::localserver

#include "localserver/demosignatures.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "localserver/officersigner.h"
#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/ccmrmmodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/pkcs11/certificate.h"

#include <QDir>

#include <array>

namespace casedesk::localserver {
namespace {

using cases::CaseStatus;
using cases::StatusText;
using ccmrm::CCMStatus;
using ccmrm::CCMStatusText;

// A card's key and certificate from its folder; the certificate's subject must name the holder
// (each of the items, "type=value").
OfficerSigner LoadCard(const QString& cardsFolder, const char* card, const QStringList& holder)
{
    const QDir folder(QDir(cardsFolder).filePath(QLatin1String(card)));
    OfficerSigner signer = OfficerSigner::fromFiles(folder.filePath(QStringLiteral("key.pem")),
                                                    folder.filePath(QStringLiteral("cert.der")));
    const std::unique_ptr<pkcs11::Certificate> certificate =
        pkcs11::Certificate::fromDer(signer.certificateDer());
    const QStringList subject = certificate ? certificate->subjectItems() : QStringList();
    for (const QString& item : holder)
        if (!subject.contains(item))
            throw AdminError(QStringLiteral("%1 的憑證不屬於 %2").arg(folder.path(), holder.join(u',')));
    return signer;
}

QString StatusIn(std::initializer_list<CCMStatus> statuses, QVariantList& values)
{
    QStringList marks;
    for (const CCMStatus status : statuses) {
        marks << QStringLiteral("?");
        values << CCMStatusText(status);
    }
    return marks.join(QStringLiteral(", "));
}

bool IsOneOf(const QString& status, std::initializer_list<CCMStatus> statuses)
{
    for (const CCMStatus s : statuses)
        if (status == CCMStatusText(s))
            return true;
    return false;
}

// The card's signature of every attachment's stored content of the case, and its certificate in
// the case's certificate record, in the role's places (the archive's for an archived case).
// Answers how many files it signed.
int SignCase(Database& database, const CaseModuleNames& names, const QString& key, bool archived, int role,
             const OfficerSigner& card)
{
    const QString files = archived ? CaseModuleNames::archive(names.files()) : names.files();
    const QString certificates =
        archived ? CaseModuleNames::archive(names.certificates()) : names.certificates();
    QList<std::pair<QString, QByteArray>> contents;
    QSqlQuery c = database.exec(QStringLiteral("SELECT F.%1, F.%2 FROM %3 A JOIN %4 F ON F.%1 = A.%5"
                                               " WHERE A.%6 = ? ORDER BY A.%7, A.rowid")
                                    .arg(names.filesKey, names.fileContent(), names.attachments(), files,
                                         names.attachmentKey(), names.key(), names.sequence()),
                                {key});
    while (c.next())
        contents.append({c.value(0).toString(), c.value(1).toByteArray()});
    c.finish();
    for (const auto& [file, content] : contents)
        database.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                          .arg(files, names.signature(role), names.filesKey),
                      {card.sign(content), file});
    database.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)"
                                 " ON CONFLICT (%2) DO UPDATE SET %3 = excluded.%3")
                      .arg(certificates, names.key(), names.certificate(role)),
                  {key, card.certificateDer()});
    return int(contents.size());
}

// The professional's closed plan-review or site-inspection cases: his closing signature.
void SignClosedCases(Database& database, const CaseModuleNames& names, const OfficerSigner& professional,
                     QTextStream& out)
{
    QVariantList values{QLatin1String(seed::kProfessional)};
    QStringList marks;
    for (const CaseStatus status : {CaseStatus::Signed, CaseStatus::AwaitingClose, CaseStatus::Closed}) {
        marks << QStringLiteral("?");
        values << StatusText(status);
    }
    QList<std::tuple<QString, QString, bool>> closed;
    QSqlQuery q = database.exec(QStringLiteral("SELECT %1, STATUS, ISHISTORY FROM %2 WHERE KaUSERID = ?"
                                               " AND STATUS IN (%3) ORDER BY rowid")
                                    .arg(names.key(), names.table(), marks.join(QStringLiteral(", "))),
                                values);
    while (q.next())
        closed.append({q.value(0).toString(), q.value(1).toString(), cases::IsArchivedCase(q.value(2))});
    q.finish();
    for (const auto& [key, status, archived] : closed)
        out << QStringLiteral("%1 %2 M2 簽章 %3 個檔案")
                   .arg(key, status)
                   .arg(SignCase(database, names, key, archived, 2, professional))
            << '\n';
}

}  // namespace

void SignSeededFilings(Database& database, const QString& cardsFolder, QTextStream& out)
{
    const QString professional = QLatin1String(seed::kProfessional), company = QLatin1String(seed::kCompany);
    const QString officer = QLatin1String(seed::kOfficer);
    const auto name = [&database](const char* sql, const QString& id) {
        return database.scalar(QString::fromUtf8(sql), {id}).toString();
    };
    // Role 1 officer, 2 professional, 3 company.
    const std::array<OfficerSigner, 3> cards{
        LoadCard(cardsFolder, "officer",
                 {QStringLiteral("CN=") + name("SELECT USERNAME FROM SUSER WHERE USERID = ?", officer)}),
        LoadCard(cardsFolder, "citizen",
                 {QStringLiteral("CN=") + name("SELECT CNAME FROM KaUSER WHERE KaUSERID = ?", professional),
                  QStringLiteral("serialNumber=") + professional}),
        LoadCard(cardsFolder, "company",
                 {QStringLiteral("O=") + name("SELECT CNAME FROM KaCOMP WHERE KaCOMPID = ?", company),
                  QStringLiteral("serialNumber=") + company})};

    Transaction transaction(database);
    // The professional's cases, alone or with his company.
    QVariantList values{professional, company, company};
    const QString statuses = StatusIn(
        {CCMStatus::AwaitingCompany, CCMStatus::Filed, CCMStatus::Accepted, CCMStatus::Returned}, values);
    struct Filing {
        QString key, status, company;
        bool archived;
    };
    QList<Filing> filings;
    QSqlQuery q = database.exec(QStringLiteral("SELECT CCMID, KaSTATUS, COALESCE(KaCOMPID, ''), ISHISTORY"
                                               " FROM CCM WHERE KaUSERID = ? AND COALESCE(KaCOMPID, ?) = ?"
                                               " AND KaSTATUS IN (%1) ORDER BY rowid")
                                    .arg(statuses),
                                values);
    while (q.next())
        filings.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        cases::IsArchivedCase(q.value(3))});
    q.finish();
    if (filings.isEmpty())
        throw AdminError(QStringLiteral("沒有可簽章的檢修申報案件"));

    const CaseModuleNames& names = InspectionReportNames();
    for (const Filing& filing : filings) {
        QList<int> roles{2};
        if (!filing.company.isEmpty() &&
            IsOneOf(filing.status, {CCMStatus::Filed, CCMStatus::Accepted, CCMStatus::Returned}))
            roles << 3;
        if (filing.status == CCMStatusText(CCMStatus::Accepted))
            roles.prepend(1);
        QStringList signedBy;
        int files = 0;
        for (const int role : roles) {
            files =
                SignCase(database, names, filing.key, filing.archived, role, cards[std::size_t(role - 1)]);
            signedBy << QStringLiteral("M%1").arg(role);
        }
        if (roles.contains(1))
            database.exec(QStringLiteral("UPDATE CCM SET M1ED = 'Y' WHERE CCMID = ?"), {filing.key});
        out << QStringLiteral("%1 %2 %3 簽章 %4 個檔案")
                   .arg(filing.key, filing.status, signedBy.join(u'+'))
                   .arg(files)
            << '\n';
    }
    SignClosedCases(database, PlanReviewNames(), cards[1], out);
    SignClosedCases(database, SiteInspectionNames(), cards[1], out);
    transaction.commit();
}

void AddDemoSignatureCommand(AdminCommands& commands)
{
    commands.add(QStringLiteral("demo-sign"), QStringLiteral("demo-sign --cards DIR"),
                 [](Database& database, const QStringList& args, QTextStream& out) {
                     const AdminCommandLine line =
                         ParseAdminCommandLine(args, 0, {QStringLiteral("--cards")});
                     if (!line.values.contains(QStringLiteral("--cards")))
                         throw AdminError(QStringLiteral("demo-sign 需要 --cards"));
                     SignSeededFilings(database, line.values.value(QStringLiteral("--cards")), out);
                 });
    commands.describe(
        QStringLiteral("DIR"),
        QStringLiteral("示範卡片的資料夾 (tests/fixtures/make-tokens 做的; make run 的是 build/demo/cards)"));
}

}  // namespace casedesk::localserver

#include "localserver/demosignatures.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "localserver/officersigner.h"
#include "localserver/printdocuments.h"
#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/ccmrmmodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "localserver/serverstate.h"
#include "platform/pkcs11/certificate.h"

#include <QDir>

#include <array>

namespace casedesk::localserver {
namespace {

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
    const QDateTime now = ServerState(database).now();
    // The professional's cases, alone or with his company.
    QVariantList values{professional, company, company};
    const QString statuses = StatusIn(
        {CCMStatus::AwaitingCompany, CCMStatus::Filed, CCMStatus::Accepted, CCMStatus::Returned}, values);
    struct Filing {
        QString key, status, company, filed;
        bool archived;
    };
    QList<Filing> filings;
    QSqlQuery q =
        database.exec(QStringLiteral("SELECT CCMID, KaSTATUS, COALESCE(KaCOMPID, ''), CDATE, ISHISTORY"
                                     " FROM CCM WHERE KaUSERID = ? AND COALESCE(KaCOMPID, ?) = ?"
                                     " AND KaSTATUS IN (%1) ORDER BY rowid")
                          .arg(statuses),
                      values);
    while (q.next())
        filings.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), cases::IsArchivedCase(q.value(4))});
    q.finish();
    if (filings.isEmpty())
        throw AdminError(QStringLiteral("沒有可簽章的檢修申報案件"));

    const CaseModuleNames& names = InspectionReportNames();
    for (const Filing& filing : filings) {
        const QString files = filing.archived ? CaseModuleNames::archive(names.files()) : names.files();
        const QString certificates =
            filing.archived ? CaseModuleNames::archive(names.certificates()) : names.certificates();

        // The application form as the print service made it for the filing.
        QDateTime printed = QDateTime::fromString(filing.filed, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        if (!printed.isValid())
            printed = now;
        const QByteArray form = RenderCaseDocument(
            PrintDocument::CCMFiling,
            ReadPrintedCase(database, PrintDocument::CCMFiling, filing.key, nullptr), printed);
        database.exec(QStringLiteral("UPDATE %1 SET CCMFILE = ? WHERE CCMGUID IN"
                                     " (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 0)")
                          .arg(files),
                      {form, filing.key});

        QList<int> roles{2};
        if (!filing.company.isEmpty() &&
            IsOneOf(filing.status, {CCMStatus::Filed, CCMStatus::Accepted, CCMStatus::Returned}))
            roles << 3;
        if (filing.status == CCMStatusText(CCMStatus::Accepted))
            roles.prepend(1);

        QList<std::pair<QString, QByteArray>> contents;
        QSqlQuery c = database.exec(QStringLiteral("SELECT A.CCMATTSID, F.CCMFILE FROM CCMATTS A"
                                                   " JOIN %1 F ON F.CCMGUID = A.CCMATTSID"
                                                   " WHERE A.CCMID = ? ORDER BY A.CCMSEQ, A.rowid")
                                        .arg(files),
                                    {filing.key});
        while (c.next())
            contents.append({c.value(0).toString(), c.value(1).toByteArray()});
        c.finish();
        QStringList signedBy;
        for (const int role : roles) {
            const OfficerSigner& card = cards[std::size_t(role - 1)];
            for (const auto& [attachment, content] : contents)
                database.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE CCMGUID = ?")
                                  .arg(files, names.signature(role)),
                              {card.sign(content), attachment});
            database.exec(QStringLiteral("INSERT INTO %1 (CCMID, %2) VALUES (?, ?)"
                                         " ON CONFLICT (CCMID) DO UPDATE SET %2 = excluded.%2")
                              .arg(certificates, names.certificate(role)),
                          {filing.key, card.certificateDer()});
            signedBy << QStringLiteral("M%1").arg(role);
        }
        if (roles.contains(1))
            database.exec(QStringLiteral("UPDATE CCM SET M1ED = 'Y' WHERE CCMID = ?"), {filing.key});
        out << QStringLiteral("%1 %2 %3 簽章 %4 個檔案")
                   .arg(filing.key, filing.status, signedBy.join(u'+'))
                   .arg(contents.size())
            << '\n';
    }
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
}

}  // namespace casedesk::localserver

// The authority's admin commands for inspection reports on a seeded database: acceptance,
// return with its return record, archiving, and the officer's signature (an RSA key and
// certificate made fresh, the signatures verified against the stored certificate); every refused
// command leaves the database as it was.

#include "localserver/admin.h"
#include "platform/pkcs11/certificate.h"
#include "tests/localserver/serverfixture.h"
#include "tests/support/signingkey.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;
using casedesk::test::SigningKey;

namespace {

QString SeedCase(int n)
{
    return QStringLiteral("{CC3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// 1 編輯中, 2 待簽章, 3 申報中 (no company), 4 已受理, 6 已受理 and archived.
const QString kEditing = SeedCase(1), kAwaiting = SeedCase(2), kFiled = SeedCase(3), kAccepted = SeedCase(4),
              kArchived = SeedCase(6);

class InspectionReportAdmin : public ::testing::Test {
protected:
    QString run(const QStringList& command) { return RunAdmin(*db, command); }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    QString column(const QString& column, const QString& key)
    {
        return value(QStringLiteral("SELECT %1 FROM CCM WHERE CCMID = ?").arg(column), {key}).toString();
    }

    // The key and certificate files an officer's signing reads.
    QStringList keyFiles(const SigningKey& key, const SigningKey& certified)
    {
        const QString keyPath = dir.filePath(QStringLiteral("officer.pem"));
        const QString certificatePath = dir.filePath(QStringLiteral("officer.cer"));
        for (const auto& [path, bytes] : {std::pair{keyPath, key.privatePem()},
                                          std::pair{certificatePath, certified.certificateDer("陳承辦")}}) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        return {QStringLiteral("--key"), keyPath, QStringLiteral("--cert"), certificatePath};
    }

    QTemporaryDir dir;
    TempDatabase temp;
    std::unique_ptr<Database> db = temp.open();
};

}  // namespace

TEST_F(InspectionReportAdmin, TheAuthorityAcceptsAFiledReport)
{
    EXPECT_EQ(run({"ccm-accept", kFiled, "FD0001"}), kFiled + " 已受理 承辦人 FD0001\n");
    EXPECT_EQ(column("KaSTATUS || '/' || USERID || '/' || KaRESULT", kFiled), "已受理/FD0001/准予備查");
    EXPECT_FALSE(column("ADATE", kFiled).isEmpty());
}

TEST_F(InspectionReportAdmin, AReturnRecordsItsReasonAgainstTheFilingTime)
{
    const QString filed = column("CDATE", kFiled);
    EXPECT_EQ(run({"ccm-return", kFiled, "FD0002", "--memo", "平面圖不清"}), kFiled + " 已退件 平面圖不清\n");
    EXPECT_EQ(column("KaSTATUS || '/' || KaRESULT || '/' || USERID", kFiled), "已退件/平面圖不清/FD0002");
    EXPECT_EQ(value("SELECT SENDDATE || '/' || BACKUSER || '/' || BACKMEMO FROM CCMHISTORY WHERE CCMID = ?",
                    {kFiled})
                  .toString(),
              filed + "/林審查/平面圖不清");
}

TEST_F(InspectionReportAdmin, TheOfficerSignsEveryFileAndArchivingMovesTheSignedFiles)
{
    const SigningKey officer(SigningKey::Kind::Rsa2048);
    EXPECT_EQ(run(QStringList{"ccm-officer-sign", kAccepted} + keyFiles(officer, officer)),
              kAccepted + " 承辦人員簽章 3 個檔案\n");
    EXPECT_EQ(column("M1ED", kAccepted), "Y");
    const auto certificate = pkcs11::Certificate::fromDer(
        value("SELECT CCMM1CER FROM CCMCER WHERE CCMID = ?", {kAccepted}).toByteArray());
    ASSERT_TRUE(certificate);
    QSqlQuery q = db->exec(QStringLiteral("SELECT F.CCMFILE, F.CCMM1SIG FROM CCMFILES F JOIN CCMATTS A"
                                          " ON A.CCMATTSID = F.CCMGUID WHERE A.CCMID = ?"),
                           {kAccepted});
    int verified = 0;
    while (q.next())
        verified += certificate->verifiesSha1RsaSignature(q.value(0).toByteArray(), q.value(1).toByteArray());
    EXPECT_EQ(verified, 3);
    EXPECT_TRUE(run({"ccm-show", kAccepted}).contains("\tM1\n"));

    EXPECT_EQ(run({"ccm-archive", kAccepted}), kAccepted + " 已歸檔 (附件檔案 3 筆, 憑證 1 筆)\n");
    EXPECT_EQ(column("ISHISTORY", kAccepted), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CCMFILESHIS F JOIN CCMATTS A ON A.CCMATTSID = F.CCMGUID"
                    " WHERE A.CCMID = ? AND F.CCMM1SIG IS NOT NULL",
                    {kAccepted})
                  .toInt(),
              3);
    EXPECT_EQ(
        value("SELECT COUNT(*) FROM CCMCERHIS WHERE CCMID = ? AND CCMM1CER IS NOT NULL", {kAccepted}).toInt(),
        1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CCMCER WHERE CCMID = ?", {kAccepted}).toInt(), 0);
    EXPECT_TRUE(run({"ccm-show", kAccepted}).contains("archived\tY\n"));
}

TEST_F(InspectionReportAdmin, ARefusedCommandChangesNothing)
{
    const SigningKey officer(SigningKey::Kind::Rsa2048), stranger(SigningKey::Kind::Rsa2048);
    const QStringList matching = keyFiles(officer, officer);
    const QStringList refused[] = {
        {"ccm-accept", kEditing, "FD0001"},   // not filed
        {"ccm-accept", kAwaiting, "FD0001"},  // the company has still to sign
        {"ccm-accept", kFiled, "NOBODY"},     // no such officer
        {"ccm-return", kAccepted, "FD0001"},  // already decided
        {"ccm-archive", kFiled},              // not accepted
        {"ccm-archive", kArchived},           // archived already
        {"ccm-show", "{00000000-0000-4000-8000-000000000000}"},
        {"ccm-show"},
        {"ccm-return", kFiled, "FD0001", "--when", "now"},
        QStringList{"ccm-officer-sign", kEditing} + matching,   // not filed
        QStringList{"ccm-officer-sign", kArchived} + matching,  // archived
        {"ccm-officer-sign", kFiled, "--key", matching[1]},     // no certificate
        {"ccm-officer-sign", kFiled, "--key", dir.filePath("none.pem"), "--cert", matching[3]},
        {"ccm-officer-sign", kFiled, "--key", matching[3], "--cert", matching[3]},  // not a key
    };
    const auto snapshot = [this] {
        return value(
                   "SELECT GROUP_CONCAT(KaSTATUS || COALESCE(USERID, '') || COALESCE(M1ED, '') ||"
                   " COALESCE(ISHISTORY, ''), ',') FROM CCM")
                   .toString() +
               value("SELECT COUNT(*) FROM CCMHISTORY").toString() +
               value("SELECT COUNT(*) FROM CCMFILES WHERE CCMM1SIG IS NOT NULL").toString() +
               value("SELECT COUNT(*) FROM CCMCER").toString();
    };
    const QString before = snapshot();
    for (const QStringList& command : refused)
        EXPECT_THROW(run(command), AdminError) << command.join(' ').toStdString();
    keyFiles(officer, stranger);  // a certificate of another key
    EXPECT_THROW(run(QStringList{"ccm-officer-sign", kFiled} + matching), AdminError);
    EXPECT_EQ(snapshot(), before);
}

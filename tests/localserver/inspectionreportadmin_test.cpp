// The authority's admin commands for inspection reports on a seeded database: acceptance,
// return with its return record, archiving, and the officer's signature (an RSA key and
// certificate made fresh, the signatures verified against the stored certificate); every refused
// command leaves the database as it was. The seeded reports' files, and their filings signed by
// the demo's cards (tests/fixtures/make-tokens).

#include "localserver/admin.h"
#include "platform/image/pictureformat.h"
#include "platform/pkcs11/certificate.h"
#include "tests/card/softhsmtokens.h"
#include "tests/localserver/serverfixture.h"
#include "tests/support/signingkey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;
using casedesk::test::SigningKey;
using casedesk::test::SoftHsmTokens;

namespace {

// The number becomes the last digit of a fixed key, so SeedCase(4) ends in 000000000004. It has to
// be a single digit: 10 would make the last group thirteen characters long and match no key of
// this form.
QString SeedCase(int n)
{
    return QStringLiteral("{CC3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// 1 編輯中, 2 待簽章, 3 申報中 (no company), 4 已受理, 6 已受理 and archived.
const QString kEditing = SeedCase(1), kAwaiting = SeedCase(2), kFiled = SeedCase(3), kAccepted = SeedCase(4),
              kArchived = SeedCase(6);

// Each test gets its own fixture object and with it a newly opened database, so a test may accept,
// return or archive a seeded report without touching what the next test finds. Commands go through
// run, while value and column read the tables directly, so a command's effect is checked apart
// from the text it prints.
class InspectionReportAdmin : public ::testing::Test {
protected:
    QString run(const QStringList& command) { return RunAdmin(*db, command); }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    // The first argument is spliced into the SELECT, so it can be a whole SQL expression, such as
    // three columns joined by '/'; only the key is bound. A NULL in any joined column makes the
    // whole result NULL, which arrives here as an empty string and fails the comparison.
    QString column(const QString& column, const QString& key)
    {
        return value(QStringLiteral("SELECT %1 FROM CCM WHERE CCMID = ?").arg(column), {key}).toString();
    }

    // The key and certificate files an officer's signing reads.
    QStringList keyFiles(const SigningKey& key, const SigningKey& certified)
    {
        // The names are fixed, so a second call overwrites the files of the first, and argument
        // lists returned earlier then lead to the new contents. ARefusedCommandChangesNothing
        // depends on this.
        const QString keyPath = dir.filePath(QStringLiteral("officer.pem"));
        const QString certificatePath = dir.filePath(QStringLiteral("officer.cer"));
        // The private key comes from one SigningKey and the certificate from another, so a caller
        // can pass the same key twice for a matching pair or two keys for a mismatched one.
        for (const auto& [path, bytes] : {std::pair{keyPath, key.privatePem()},
                                          std::pair{certificatePath, certified.certificateDer("陳承辦")}}) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The order matters to callers that pick out single paths: index 1 is the key file, index
        // 3 the certificate file.
        return {QStringLiteral("--key"), keyPath, QStringLiteral("--cert"), certificatePath};
    }

    QTemporaryDir dir;
    TempDatabase temp;
    // Declared after temp, so the connection is closed before the temporary database it was opened
    // from goes away.
    std::unique_ptr<Database> db = temp.open();
};

}  // namespace

TEST_F(InspectionReportAdmin, TheAuthorityAcceptsAFiledReport)
{
    EXPECT_EQ(run({"ccm-accept", kFiled, "FD0001"}), kFiled + " 已受理 承辦人 FD0001\n");
    // One comparison covers the status, the officer and the result, which acceptance fills in
    // without being given a text for it.
    EXPECT_EQ(column("KaSTATUS || '/' || USERID || '/' || KaRESULT", kFiled), "已受理/FD0001/准予備查");
    EXPECT_FALSE(column("ADATE", kFiled).isEmpty());
}

TEST_F(InspectionReportAdmin, AReturnRecordsItsReasonAgainstTheFilingTime)
{
    // Read before the command runs, so the return record is compared with the filing time as it
    // stood while the report was still filed.
    const QString filed = column("CDATE", kFiled);
    EXPECT_EQ(run({"ccm-return", kFiled, "FD0002", "--memo", "平面圖不清"}), kFiled + " 已退件 平面圖不清\n");
    EXPECT_EQ(column("KaSTATUS || '/' || KaRESULT || '/' || USERID", kFiled), "已退件/平面圖不清/FD0002");
    // The return record names the officer as 林審查, whereas the report's own row above keeps the
    // user ID FD0002.
    EXPECT_EQ(value("SELECT SENDDATE || '/' || BACKUSER || '/' || BACKMEMO FROM CCMHISTORY WHERE CCMID = ?",
                    {kFiled})
                  .toString(),
              filed + "/林審查/平面圖不清");
}

TEST_F(InspectionReportAdmin, TheOfficerSignsEveryFileAndArchivingMovesTheSignedFiles)
{
    // The same key is passed twice below, so the certificate file belongs to the private key that
    // signs.
    const SigningKey officer(SigningKey::Kind::Rsa2048);
    EXPECT_EQ(run(QStringList{"ccm-officer-sign", kAccepted} + keyFiles(officer, officer)),
              kAccepted + " 承辦人員簽章 3 個檔案\n");
    EXPECT_EQ(column("M1ED", kAccepted), "Y");
    // The signatures are checked with the certificate read back from the database, not with the
    // key in memory, so a wrong or damaged stored certificate fails the test too.
    const auto certificate = pkcs11::Certificate::fromDer(
        value("SELECT CCMM1CER FROM CCMCER WHERE CCMID = ?", {kAccepted}).toByteArray());
    ASSERT_TRUE(certificate);
    // A file row carries only its attachment's key, so the report's files are reached through
    // CCMATTS.
    QSqlQuery q = db->exec(QStringLiteral("SELECT F.CCMFILE, F.CCMM1SIG FROM CCMFILES F JOIN CCMATTS A"
                                          " ON A.CCMATTSID = F.CCMGUID WHERE A.CCMID = ?"),
                           {kAccepted});
    int verified = 0;
    // Each signature that verifies adds 1. A missing file, a missing signature and a wrong one all
    // leave the sum below 3.
    while (q.next())
        verified += certificate->verifiesSha1RsaSignature(q.value(0).toByteArray(), q.value(1).toByteArray());
    EXPECT_EQ(verified, 3);
    // The line break straight after M1 shows that the officer's is the only signature on that
    // attachment.
    EXPECT_TRUE(run({"ccm-show", kAccepted}).contains("\tM1\n"));

    EXPECT_EQ(run({"ccm-archive", kAccepted}), kAccepted + " 已歸檔 (附件檔案 3 筆, 憑證 1 筆)\n");
    EXPECT_EQ(column("ISHISTORY", kAccepted), "1");
    // Counting only rows with a signature catches an archiving that moves the files but drops what
    // was signed on them.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CCMFILESHIS F JOIN CCMATTS A ON A.CCMATTSID = F.CCMGUID"
                    " WHERE A.CCMID = ? AND F.CCMM1SIG IS NOT NULL",
                    {kAccepted})
                  .toInt(),
              3);
    EXPECT_EQ(
        value("SELECT COUNT(*) FROM CCMCERHIS WHERE CCMID = ? AND CCMM1CER IS NOT NULL", {kAccepted}).toInt(),
        1);
    // Together with the archive row above, this shows the certificate was moved and not merely
    // copied.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CCMCER WHERE CCMID = ?", {kAccepted}).toInt(), 0);
    EXPECT_TRUE(run({"ccm-show", kAccepted}).contains("archived\tY\n"));
}

TEST_F(InspectionReportAdmin, ARefusedCommandChangesNothing)
{
    const SigningKey officer(SigningKey::Kind::Rsa2048), stranger(SigningKey::Kind::Rsa2048);
    const QStringList matching = keyFiles(officer, officer);
    // Most entries differ from an acceptable command in one respect, named beside them. The two
    // signing commands with matching get a valid key and certificate, so it is the report's state
    // that must refuse them.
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
    // COALESCE keeps every report in the snapshot: joining a NULL officer would make the whole
    // entry NULL, and GROUP_CONCAT skips NULLs. A report without officer, signature mark or
    // archive mark still contributes its status. The three counts reveal added return records,
    // signatures and certificate rows.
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
    // All commands run against the same database and the snapshot is compared once at the end, so
    // a difference there says that some command wrote, not which one.
    for (const QStringList& command : refused)
        EXPECT_THROW(run(command), AdminError) << command.join(' ').toStdString();
    // This rewrites the certificate file that matching already points to, so the command below
    // reads the officer's key with the stranger's certificate. It must come after the loop, whose
    // signing commands need the pair to match.
    keyFiles(officer, stranger);  // a certificate of another key
    EXPECT_THROW(run(QStringList{"ccm-officer-sign", kFiled} + matching), AdminError);
    EXPECT_EQ(snapshot(), before);
}

// The demo's filings -----------------------------------------------------------------------------------

TEST_F(InspectionReportAdmin, TheSeededReportsFilesAreWhatTheirNamesSay)
{
    // Files of archived reports are in CCMFILESHIS and the others in CCMFILES, so both are joined
    // and COALESCE takes the one that exists. The left joins keep an attachment with no file at
    // all in the result, where its empty content fails the checks below.
    QSqlQuery q = db->exec(QStringLiteral(
        "SELECT A.FILENAME || '.' || A.EXT, A.EXT, COALESCE(F.CCMFILE, H.CCMFILE) FROM CCMATTS A"
        " LEFT JOIN CCMFILES F ON F.CCMGUID = A.CCMATTSID LEFT JOIN CCMFILESHIS H ON H.CCMGUID = "
        "A.CCMATTSID"));
    int files = 0;
    while (q.next()) {
        ++files;
        const QString name = q.value(0).toString();
        const QByteArray content = q.value(2).toByteArray();
        if (q.value(1).toString() == u"pdf") {
            EXPECT_TRUE(content.startsWith("%PDF-")) << name.toStdString();
            // chopped(4) removes ".pdf", and the rest of the name must occur in the document's
            // text.
            EXPECT_TRUE(PdfText(content).contains(name.chopped(4))) << name.toStdString();
        } else {
            ASSERT_EQ(q.value(1).toString(), u"jpg");
            EXPECT_EQ(image::decodePicture(content, image::PictureFormat::Jpeg).size(), QSize(800, 560))
                << name.toStdString();
        }
    }
    // 14 + 5 = 19. The loop judges only the attachments it finds, so the count is what notices a
    // missing one.
    EXPECT_EQ(files, 7 * 2 + 5);  // the letter and the floor plan of each, the form of the five filed
}

TEST_F(InspectionReportAdmin, TheDemoCardsSignTheSeededFilingsAsTheirFilingsLeftThem)
{
    // Make answers with an empty string when the tokens are ready; any other text is shown as the
    // reason for stopping here.
    ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
    const QString said = run({"demo-sign", "--cards", SoftHsmTokens::Folder()});
    // The whole output is compared, so the order of the cases is fixed as well, and the report
    // still being edited must have no line.
    EXPECT_EQ(said,
              kAwaiting + " 待簽章 M2 簽章 3 個檔案\n" + kFiled + " 申報中 M2 簽章 3 個檔案\n" + kAccepted +
                  " 已受理 M1+M2+M3 簽章 3 個檔案\n" + SeedCase(5) + " 已退件 M2+M3 簽章 3 個檔案\n" +
                  kArchived +
                  " 已受理 M1+M2+M3 簽章 3 個檔案\n"
                  // Then the closed plan reviews and site inspections (tests/localserver/demofiles_test.cpp).
                  "{CA3E5EED-0000-4000-8000-000000000006} 已結案 M2 簽章 2 個檔案\n"
                  "{CA3E5EED-0000-4000-8000-000000000007} 已結案 M2 簽章 2 個檔案\n"
                  "{CB3E5EED-0000-4000-8000-000000000006} 已結案 M2 簽章 2 個檔案\n"
                  "{CB3E5EED-0000-4000-8000-000000000007} 已結案 M2 簽章 2 個檔案\n");
    // Who signed each attachment: the editing case none, the company of the waiting one not yet.
    const struct {
        // One entry for each attachment in the order ccm-show lists them, "-" meaning unsigned.
        // The number of entries matters too: the editing report has two attachments, the others
        // three.
        QString key;
        const char* signatures;
    } cases[] = {{kEditing, "-,-"},
                 {kAwaiting, "M2,M2,M2"},
                 {kFiled, "M2,M2,M2"},
                 {kAccepted, "M1M2M3,M1M2M3,M1M2M3"},
                 {SeedCase(5), "M2M3,M2M3,M2M3"},
                 {kArchived, "M1M2M3,M1M2M3,M1M2M3"}};
    for (const auto& c : cases) {
        QStringList signatures;
        // The signatures are the last tab-separated field of an attachment line, so section -1
        // finds them whatever fields come before.
        for (const QString& line : run({"ccm-show", c.key}).split(u'\n'))
            if (line.startsWith(u"attachment\t"))
                signatures << line.section(u'\t', -1);
        EXPECT_EQ(signatures.join(u','), QString::fromUtf8(c.signatures)) << c.key.toStdString();
        // The editing report has no signatures to verify.
        if (c.key != kEditing) {
            EXPECT_TRUE(run({"ccm-verify", c.key}).contains(u"0 筆失敗")) << c.key.toStdString();
        }
    }
    // The certificates are the cards', and the application form is the print service's of the case.
    EXPECT_EQ(value("SELECT CCMM2CER FROM CCMCER WHERE CCMID = ?", {kAccepted}).toByteArray(),
              SoftHsmTokens::Certificate("citizen"));
    // M2 belongs to the citizen card, M3 to the company card and M1 to the officer card. The
    // accepted report's certificates are in CCMCER, the archived one's in CCMCERHIS, so signing
    // has to write to whichever table holds the case.
    EXPECT_EQ(value("SELECT CCMM3CER FROM CCMCER WHERE CCMID = ?", {kAccepted}).toByteArray(),
              SoftHsmTokens::Certificate("company"));
    EXPECT_EQ(value("SELECT CCMM1CER FROM CCMCERHIS WHERE CCMID = ?", {kArchived}).toByteArray(),
              SoftHsmTokens::Certificate("officer"));
    EXPECT_EQ(column("M1ED", kAccepted), "Y");
    const QString form =
        PdfText(value("SELECT F.CCMFILE FROM CCMFILES F JOIN CCMATTS A ON A.CCMATTSID = F.CCMGUID"
                      " WHERE A.CCMID = ? AND A.CCMSEQ = 0",
                      {kAccepted})
                    .toByteArray());
    // The floor plan is number 3 because the form's list covers all three attachments of this
    // report.
    for (const char* text : {"檢修申報申請書", "案件編號: R-04", "場所名稱: 仁愛醫院", "3. 平面圖.jpg"})
        EXPECT_TRUE(form.contains(QString::fromUtf8(text))) << text << "\n" << form.toStdString();
}

TEST_F(InspectionReportAdmin, CardsOfOtherHoldersSignNothing)
{
    ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
    // A folder whose citizen card is another holder's: 林未來's, of the same ID number.
    QTemporaryDir cards;
    // Only the citizen folder gets a foreign card. The company and officer cards are the right
    // ones, so the refusal can be put down to that one holder.
    for (const auto& [card, from] :
         {std::pair{"citizen", "notyet"}, std::pair{"company", "company"}, std::pair{"officer", "officer"}}) {
        // QFile::copy does not create folders, so each card's folder has to exist first.
        ASSERT_TRUE(QDir(cards.path()).mkpath(QString::fromUtf8(card)));
        for (const char* file : {"key.pem", "cert.der"})
            ASSERT_TRUE(QFile::copy(SoftHsmTokens::CardFile(from, file),
                                    QDir(cards.path()).filePath(QStringLiteral("%1/%2").arg(card, file))));
    }
    // Neither count can be negative, so a sum of 0 means no M2 signature and no certificate row at
    // all.
    const auto signatures = [this] {
        return value("SELECT COUNT(*) FROM CCMFILES WHERE CCMM2SIG IS NOT NULL").toInt() +
               value("SELECT COUNT(*) FROM CCMCER").toInt();
    };
    // The company and officer cards would fit, yet the command must fail as a whole and leave no
    // partly signed filings behind. The two calls after it name a folder that does not exist and
    // no folder at all.
    EXPECT_THROW(run({"demo-sign", "--cards", cards.path()}), AdminError);
    EXPECT_THROW(run({"demo-sign", "--cards", dir.filePath("none")}), AdminError);
    EXPECT_THROW(run({"demo-sign"}), AdminError);
    EXPECT_EQ(signatures(), 0);
}

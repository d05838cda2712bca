// The authority's admin commands for site-inspection cases on a seeded database: each command
// moves a case as the status table asks (the shared commands are tested whole for plan review),
// the archive takes the proofread attachments' contents along, the signatures verify, the
// registration block is set and lifted, and a refused command leaves the database as it was.

#include "localserver/admin.h"
#include "tests/localserver/serverfixture.h"
#include "tests/support/signingkey.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;

namespace {

// The number fills the last digit of the key, so n must stay within 0 to 9: SeedCase(3) gives a
// key ending in 000000000003, while 10 would make the last group one digit too long.
QString SeedCase(int n)
{
    return QStringLiteral("{CB3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
const QString kNew = SeedCase(1), kRegistered = SeedCase(2), kReceived = SeedCase(3), kReturned = SeedCase(4),
              kAwaitingSignature = SeedCase(5), kClosed = SeedCase(6);

// gtest makes a new fixture for each test, so each starts from its own freshly seeded database and
// sees no other test's changes.
class SiteInspectionAdmin : public ::testing::Test {
protected:
    QString run(const QStringList& command) { return RunAdmin(*db, command); }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    QString status(const QString& key)
    {
        return value(QStringLiteral("SELECT STATUS FROM CBM WHERE CBMID = ?"), {key}).toString();
    }
    QString lastHistory(const QString& key)
    {
        return value(QStringLiteral("SELECT HKIND FROM CBMHISTORY WHERE CBMID = ? ORDER BY HDATE DESC"),
                     {key})
            .toString();
    }

    // Declared before db because db opens a file inside it; members are destroyed in reverse, so
    // the connection closes before the folder is removed.
    TempDatabase temp;
    std::unique_ptr<Database> db = temp.open();
};

}  // namespace

// The rows run in order on one database and later ones build on earlier ones: kRegistered is
// received, reviewed twice and then asked to sign, so moving a row changes what the next one
// starts from.
TEST_F(SiteInspectionAdmin, EachCommandMovesACase)
{
    struct Row {
        QStringList command;
        QString key;
        const char* status;
        const char* history;
    };
    const Row rows[] = {
        {{"cbm-receive", kRegistered, "FD0002"}, kRegistered, "已收件", "收件"},
        {{"cbm-review", kRegistered, "1", "已審核"}, kRegistered, "已收件", "審查"},
        {{"cbm-review", kRegistered, "0", "已審核"}, kRegistered, "已收件", "審查"},
        {{"cbm-ask-sign", kRegistered}, kRegistered, "待簽章", "待簽章"},
        {{"cbm-review", kReceived, "1", "有缺失", "--memo", "探測器未標示"}, kReceived, "已收件", "審查"},
        {{"cbm-return", kReceived, "--memo", "圖說不全"}, kReceived, "已退件", "退件"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command.join(u' ').toStdString());
        run(r.command);
        EXPECT_EQ(status(r.key), r.status);
        EXPECT_EQ(lastHistory(r.key), r.history);
    }
    // In SQLite || gives NULL when either side is NULL, so this one read fails if the receive row
    // left out the number or the USERID.
    EXPECT_EQ(value("SELECT CBMNUM || '/' || USERID FROM CBM WHERE CBMID = ?", {kRegistered}).toString(),
              "2005/FD0002")
        << "the next free case number";
    // The 1 after the key in the cbm-review row is the CBMSEQ looked up here; its result text and
    // its --memo text land in two columns of that attachment.
    EXPECT_EQ(
        value("SELECT CBMCHK || ' ' || CBMATTSMEMO FROM CBMATTS WHERE CBMID = ? AND CBMSEQ = 1", {kReceived})
            .toString(),
        "有缺失 探測器未標示");

    const QString before = run({"cbm-show", kNew});
    EXPECT_THROW(run({"cbm-receive", kNew, "FD0001"}), AdminError) << "not registered";
    EXPECT_THROW(run({"cbm-receive", SeedCase(9), "FD0001"}), AdminError) << "no such case";
    EXPECT_EQ(run({"cbm-show", kNew}), before);
}

TEST_F(SiteInspectionAdmin, ASignedCaseIsVerifiedClosedAndArchivedWithItsProofreadContents)
{
    const casedesk::test::SigningKey signer(casedesk::test::SigningKey::Kind::Rsa2048);
    // The certificate comes from the same key that signs below, so the signatures can be checked
    // against it. OR REPLACE covers a row that is already there.
    db->exec(QStringLiteral("INSERT OR REPLACE INTO CBMCER (CBMID, CBMM2CER) VALUES (?, ?)"),
             {kAwaitingSignature, signer.certificateDer(QStringLiteral("王小明"))});
    QSqlQuery q = db->exec(QStringLiteral("SELECT F.CBMATTSGUID, F.CBMFILE FROM CBMFILES F JOIN CBMATTS A"
                                          " ON A.CBMATTSGUID = F.CBMATTSGUID WHERE A.CBMID = ?"),
                           {kAwaitingSignature});
    QList<std::pair<QString, QByteArray>> files;
    while (q.next())
        files.append({q.value(0).toString(), q.value(1).toByteArray()});
    // The contents were copied into a list first, so the read is finished before the same table is
    // updated.
    q.finish();
    ASSERT_EQ(files.size(), 2);
    // Each file is signed over its own contents; these two signatures are what cbm-verify counts
    // as 2 筆成功.
    for (const auto& [key, content] : files)
        db->exec(QStringLiteral("UPDATE CBMFILES SET CBMM2SIG = ? WHERE CBMATTSGUID = ?"),
                 {signer.signSha1(content), key});
    db->exec(QStringLiteral("UPDATE CBM SET STATUS = '已簽章' WHERE CBMID = ?"), {kAwaitingSignature});
    EXPECT_TRUE(run({"cbm-verify", kAwaitingSignature}).endsWith("簽章驗證: 2 筆成功, 0 筆失敗\n"));
    EXPECT_EQ(run({"cbm-close", kAwaitingSignature, "--pending"}), kAwaitingSignature + " 待結案\n");
    EXPECT_EQ(run({"cbm-close", kAwaitingSignature}), kAwaitingSignature + " 已結案\n");
    EXPECT_THROW(run({"cbm-close", kClosed}), AdminError) << "closed once";

    EXPECT_EQ(run({"cbm-archive", kClosed}), kClosed + " 已歸檔 (附件檔案 2 筆, 憑證 0 筆)\n");
    EXPECT_EQ(value("SELECT ISHISTORY FROM CBM WHERE CBMID = ?", {kClosed}).toInt(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CBMPROFFILES P JOIN CBMPROF R ON R.CBMPROFGUID = P.CBMPROFGUID"
                    " WHERE R.CBMID = ?",
                    {kClosed})
                  .toInt(),
              0);
    // The join still goes through CBMPROF, so finding the row here shows that the contents moved
    // to the history table while the CBMPROF row stayed.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CBMPROFFILESHIS P JOIN CBMPROF R ON R.CBMPROFGUID = P.CBMPROFGUID"
                    " WHERE R.CBMID = ?",
                    {kClosed})
                  .toInt(),
              1);
}

TEST_F(SiteInspectionAdmin, TheRegistrationBlockIsSetOnAReturnedCaseAndLifted)
{
    const auto blocked = [this](const QString& key) {
        return value(QStringLiteral("SELECT COUNT(*) FROM CBMLIMIT WHERE CBMID = ?"), {key}).toInt();
    };
    // The seed already holds a block for this case, so the clear below has something to lift.
    ASSERT_EQ(blocked(kReturned), 1);
    run({"cbm-limit", kReturned, "--clear"});
    EXPECT_EQ(blocked(kReturned), 0);
    run({"cbm-limit", kReturned});
    EXPECT_EQ(blocked(kReturned), 1);
    EXPECT_THROW(run({"cbm-limit", kNew}), AdminError) << "not a returned case";
    EXPECT_EQ(blocked(kNew), 0);
}

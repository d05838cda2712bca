// The authority's admin commands for plan-review cases on a seeded database: a case's whole life
// (receive, review, ask for the signature, close, archive) with its records, the signatures
// verified against the stored certificate (an RSA key and certificate made fresh), returns and
// refusals, and every refused command leaving the database as it was.

#include "localserver/admin.h"
#include "tests/localserver/serverfixture.h"
#include "tests/support/signingkey.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;

namespace {

// Registered but not yet received: its history holds only 掛號 and it has no officer, so it can be
// received or refused.
const QString kRegistered = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000002}");
// Already received under case number 1001, which is why that number counts as taken in the
// refusals below.
const QString kReceived = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}");
// Past review and waiting for the professional, with two files to sign.
const QString kAwaitingSignature = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000005}");
const QString kNew = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");

using casedesk::test::SigningKey;

// Every test works on a newly opened database of its own, so it can move a case through its states
// freely. Commands go through run; the helpers read the tables directly, which keeps the checks
// independent of the commands' printed text.
class PlanReviewAdmin : public ::testing::Test {
protected:
    QString run(const QStringList& command) { return RunAdmin(*db, command); }

    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    QString status(const QString& key)
    {
        return value(QStringLiteral("SELECT STATUS FROM CAM WHERE CAMID = ?"), {key}).toString();
    }
    // The newest entry comes first, so expected lists read backwards in time: a case just received
    // gives 收件, then 掛號.
    QStringList history(const QString& key)
    {
        QSqlQuery q = db->exec(
            QStringLiteral("SELECT HKIND FROM CAMHISTORY WHERE CAMID = ? ORDER BY HDATE DESC"), {key});
        QStringList kinds;
        while (q.next())
            kinds << q.value(0).toString();
        return kinds;
    }

    // What the professional's closing signature leaves: his certificate, each file signed, "已簽章".
    void signAsTheProfessional(const QString& key, const SigningKey& signer)
    {
        // The certificate is made from the same key that signs below, which is what lets the
        // signatures verify against it.
        db->exec(QStringLiteral("INSERT OR REPLACE INTO CAMCER (CAMID, CAMM2CER) VALUES (?, ?)"),
                 {key, signer.certificateDer(QStringLiteral("王小明"))});
        QSqlQuery q =
            db->exec(QStringLiteral("SELECT F.CAMFILESGUID, F.CAMFILE FROM CAMFILES F JOIN CAMATTS A"
                                    " ON A.CAMATTSGUID = F.CAMFILESGUID WHERE A.CAMID = ?"),
                     {key});
        // The rows are collected before any update, since the loop below changes CAMFILES, the
        // table this query is still reading.
        QList<std::pair<QString, QByteArray>> files;
        while (q.next())
            files.append({q.value(0).toString(), q.value(1).toByteArray()});
        // The signature covers the stored bytes exactly; changing a file afterwards would make
        // cam-verify fail.
        for (const auto& [fileKey, content] : files)
            db->exec(QStringLiteral("UPDATE CAMFILES SET CAMM2SIG = ? WHERE CAMFILESGUID = ?"),
                     {signer.signSha1(content), fileKey});
        // The signature is the professional's step and not the authority's, so the status is
        // written directly here. No history row is added, and the list at the end of the
        // life-cycle test has none for it.
        db->exec(
            QStringLiteral("UPDATE CAM SET STATUS = '已簽章', CDATE = '2024/06/01 10:00:00' WHERE CAMID = ?"),
            {key});
    }

    TempDatabase temp;
    std::unique_ptr<Database> db = temp.open();
};

}  // namespace

TEST_F(PlanReviewAdmin, ACaseLivesItsWholeLifeThroughTheCommands)
{
    // No number is given, so the command assigns one itself: 1005, which also ends the document
    // number 1131005.
    const QString received = run({"cam-receive", kRegistered, "FD0001"});
    EXPECT_EQ(received, kRegistered + " 已收件 案件號 1005 收文字號 北市消預字第1131005號 承辦人 FD0001\n");
    EXPECT_EQ(status(kRegistered), "已收件");
    EXPECT_EQ(
        value("SELECT USERID || '/' || CAMNUM || '/' || CAMDEPNUM FROM CAM WHERE CAMID = ?", {kRegistered})
            .toString(),
        "FD0001/1005/北市消預字第1131005號");
    // CAMNUMS keeps its own status for each number, and it has to follow the status of the case.
    EXPECT_EQ(
        value("SELECT CAMSTATUS FROM CAMNUMS WHERE CAMID = ? AND CAMNUM = 1005", {kRegistered}).toString(),
        "已收件");
    EXPECT_EQ(history(kRegistered), QStringList({"收件", "掛號"}));

    // The attachment is chosen by its sequence number here; the form is chosen by its key further
    // down.
    EXPECT_EQ(run({"cam-review", kRegistered, "1", "有缺失", "--memo", "消防栓未標示"}),
              kRegistered + " 附件 1 消防設備平面圖.pdf 有缺失\n");
    EXPECT_EQ(value("SELECT CAMCHK || ' ' || CAMATTSMEMO FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1",
                    {kRegistered})
                  .toString(),
              "有缺失 消防栓未標示");
    EXPECT_THROW(run({"cam-ask-sign", kRegistered}), AdminError) << "a deficient drawing is open";
    const QString form =
        value("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 0", {kRegistered}).toString();
    // The new result replaces 有缺失, which removes what blocked the request for the signature.
    run({"cam-review", kRegistered, "1", "已審核"});
    run({"cam-review", kRegistered, form, "已審核"});  // by key
    EXPECT_EQ(run({"cam-ask-sign", kRegistered}), kRegistered + " 待簽章\n");

    const SigningKey signer(SigningKey::Kind::Rsa2048);
    signAsTheProfessional(kRegistered, signer);
    // Kept so that the output after archiving can be compared with it word for word.
    const QString verified = run({"cam-verify", kRegistered});
    EXPECT_EQ(verified,
              "0\t審查案件申請書.pdf\tM2\t驗證成功\n1\t消防設備平面圖.pdf\tM2\t驗證成功\n"
              "簽章驗證: 2 筆成功, 0 筆失敗\n");

    // Closing takes two steps here: with --pending the case becomes 待結案, and the plain command
    // then makes it 已結案.
    EXPECT_EQ(run({"cam-close", kRegistered, "--pending"}), kRegistered + " 待結案\n");
    EXPECT_EQ(run({"cam-close", kRegistered}), kRegistered + " 已結案\n");
    // Closing the case also puts a closing date on its number.
    EXPECT_FALSE(
        value("SELECT CDATE FROM CAMNUMS WHERE CAMID = ? AND CAMNUM = 1005", {kRegistered}).isNull());
    EXPECT_EQ(run({"cam-archive", kRegistered}), kRegistered + " 已歸檔 (附件檔案 2 筆, 憑證 1 筆)\n");
    EXPECT_EQ(value("SELECT ISHISTORY FROM CAM WHERE CAMID = ?", {kRegistered}).toInt(), 1);
    // The live tables must be empty after archiving; the equal cam-verify output below then shows
    // that files, signatures and certificate are read from the archive.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CAMFILES F JOIN CAMATTS A ON A.CAMATTSGUID = F.CAMFILESGUID"
                    " WHERE A.CAMID = ?",
                    {kRegistered})
                  .toInt(),
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CAMCER WHERE CAMID = ?", {kRegistered}).toInt(), 0);
    EXPECT_EQ(run({"cam-verify", kRegistered}), verified) << "the archive's signatures still verify";
    // The three 審查 entries are the three cam-review calls that succeeded. The refused cam-ask-sign
    // left no entry, and neither did cam-verify.
    EXPECT_EQ(history(kRegistered),
              QStringList({"歸檔", "結案", "待結案", "待簽章", "審查", "審查", "審查", "收件", "掛號"}));

    const QString shown = run({"cam-show", kRegistered});
    EXPECT_TRUE(shown.startsWith("status\t已結案\nnumber\t1005\nofficer\tFD0001\narchived\tY\n"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("attachment\t1\t")) << shown.toStdString();
    EXPECT_THROW(run({"cam-archive", kRegistered}), AdminError) << "archived once";
}

TEST_F(PlanReviewAdmin, SignaturesThatDoNotVerifyAreReported)
{
    const SigningKey signer(SigningKey::Kind::Rsa2048), stranger(SigningKey::Kind::Rsa2048);
    // Both files are validly signed first, so the single signature replaced below accounts for the
    // one failure.
    signAsTheProfessional(kAwaitingSignature, signer);
    const QString drawing =
        value("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1", {kAwaitingSignature})
            .toString();
    // This signature is wrong twice over, made with another key and over other bytes. The form
    // keeps its good one, hence 1 verified and 1 failed.
    db->exec(QStringLiteral("UPDATE CAMFILES SET CAMM2SIG = ? WHERE CAMFILESGUID = ?"),
             {stranger.signSha1("anything"), drawing});
    QString text;
    QTextStream out(&text);
    // The command is called with the test's own stream because it throws after reporting: run
    // would return nothing, while this text keeps the lines written before the exception.
    EXPECT_THROW(RunAdminCommand(*db, {"cam-verify", kAwaitingSignature}, out), AdminError);
    out.flush();
    EXPECT_TRUE(text.contains("1\t消防設備平面圖.pdf\tM2\t驗證失敗\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("簽章驗證: 1 筆成功, 1 筆失敗")) << text.toStdString();

    // A missing signature must fail the command as a wrong one does, but with its own wording.
    db->exec(QStringLiteral("UPDATE CAMFILES SET CAMM2SIG = NULL WHERE CAMFILESGUID = ?"), {drawing});
    // The stream goes on writing to the same string, so the first run's lines have to be removed
    // before the second is judged.
    text.clear();
    EXPECT_THROW(RunAdminCommand(*db, {"cam-verify", kAwaitingSignature}, out), AdminError);
    out.flush();
    EXPECT_TRUE(text.contains("M2\t缺少簽章")) << text.toStdString();
}

TEST_F(PlanReviewAdmin, ReturnsAndRefusalsAreRecordedForTheWithdrawal)
{
    EXPECT_EQ(run({"cam-return", kReceived, "--memo", "資料不全"}), kReceived + " 已退件\n");
    EXPECT_EQ(status(kReceived), "已退件");
    EXPECT_EQ(
        value("SELECT HMEMO FROM CAMHISTORY WHERE CAMID = ? AND HKIND = '退件'", {kReceived}).toString(),
        "資料不全");
    // The number is not released by the return: its row stays, marked 已退件.
    EXPECT_EQ(
        value("SELECT CAMSTATUS FROM CAMNUMS WHERE CAMID = ? AND CAMNUM = 1001", {kReceived}).toString(),
        "已退件");
    // A refusal comes before any receipt, so the history goes from 掛號 straight to 不受理.
    EXPECT_EQ(run({"cam-refuse", kRegistered}), kRegistered + " 不受理\n");
    EXPECT_EQ(history(kRegistered), QStringList({"不受理", "掛號"}));
}

TEST_F(PlanReviewAdmin, ARefusedCommandChangesNothing)
{
    // The entries cover wrong states, unknown officers, cases and attachments, a number taken or
    // not numeric, an invalid result or time, and a missing argument.
    const QStringList refused[] = {
        {"cam-receive", kNew, "FD0001"},                             // not registered
        {"cam-receive", kRegistered, "NOBODY"},                      // no such officer
        {"cam-receive", kRegistered, "FD0001", "--number", "1001"},  // number in use
        {"cam-receive", kRegistered, "FD0001", "--number", "x"},
        {"cam-return", kAwaitingSignature},          // past review
        {"cam-review", kReceived, "1", "通過"},      // not a result
        {"cam-review", kReceived, "7", "已審核"},    // no such attachment
        {"cam-review", kRegistered, "1", "已審核"},  // not received yet
        {"cam-ask-sign", kRegistered},
        {"cam-close", kReceived},
        {"cam-archive", kAwaitingSignature},
        {"cam-show", "{00000000-0000-4000-8000-000000000000}"},
        {"cam-show"},
        {"cam-return", kReceived, "--when", "now"},
        {"cam-verify", kNew},  // nothing signed
    };
    // The COALESCE calls matter: a NULL officer or number would turn a case's whole entry into
    // NULL, and GROUP_CONCAT leaves NULLs out. An attachment not yet reviewed shows as '-', so a
    // review written by a refused command changes the text.
    const auto snapshot = [this] {
        return value(
                   "SELECT GROUP_CONCAT(STATUS || COALESCE(USERID, '') || COALESCE(CAMNUM, ''), ',') FROM "
                   "CAM")
                   .toString() +
               value("SELECT COUNT(*) FROM CAMHISTORY").toString() +
               value("SELECT COUNT(*) FROM CAMNUMS").toString() +
               value("SELECT GROUP_CONCAT(COALESCE(CAMCHK, '-'), ',') FROM CAMATTS").toString();
    };
    const QString before = snapshot();
    // The commands share one database, and the comparison after the loop covers them all together.
    for (const QStringList& command : refused)
        EXPECT_THROW(run(command), AdminError) << command.join(' ').toStdString();
    EXPECT_EQ(snapshot(), before);
}

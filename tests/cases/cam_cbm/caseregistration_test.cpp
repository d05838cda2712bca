// The online registration without its windows: every failure in order, the company's
// accreditation, and against localserver in-process the writing of a registration (the form as
// attachment 0, replaced at a registration after a return) and its stop at a refused step.

#include "cases/cam_cbm/caseregistration.h"

#include "cases/cam_cbm/caselist.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");       // 未掛號
const QString kReturnedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000004}");  // 已退件

// A set of facts with no failure, from which each test spoils just what it is about. Fields not
// set here keep their defaults, which must pass as well.
TRegistrationFacts GoodFacts()
{
    TRegistrationFacts f;
    // "無" counts as an entered permit number; an empty text or blanks do not.
    f.buildLic = QStringLiteral("無");
    f.useLic = QStringLiteral("無");
    f.caseArea = 100;
    f.caseKind = QStringLiteral("新建");
    f.parties = {{QStringLiteral("起造人"), QStringLiteral("12345675")}};
    // Sequence 0 is the application form and sequence 1 a real attachment. Both are needed here,
    // as the form alone does not count as an upload.
    f.attachments = {{0, QStringLiteral("00"), QStringLiteral("審查案件申請書.pdf"), 10, {}},
                     {1, QStringLiteral("01"), QStringLiteral("平面圖.pdf"), 10, {}}};
    return f;
}

TEST(RegistrationChecks, AGoodCasePassesAndNonePermitNumbersCount)
{
    EXPECT_TRUE(RegistrationFailures(GoodFacts()).isEmpty());
}

// Spoils everything at once to fix the order of the messages as well as their texts. Authority
// index 2 keeps out the checks for the fire-protection plan and the supervisor, which belong to
// other authorities.
TEST(RegistrationChecks, EveryFailureInOrder)
{
    TRegistrationFacts f = GoodFacts();
    f.userKind = TKaUserKind_KaSUBUSER;
    f.authorityIndex = 2;
    // Two blanks are reported just like the cleared text on the next line.
    f.buildLic = QStringLiteral("  ");
    f.useLic.clear();
    f.caseArea = 0;
    // One empty list gives two messages: no contact person and no 起造人.
    f.parties.clear();
    // The middle attachment has three faults, no category, size zero and a defect mark, and each
    // gets its own message. The form before it and the sound file after it add none.
    f.attachments = {{0, QStringLiteral("00"), QStringLiteral("審查案件申請書.pdf"), 10, {}},
                     {1, QString(), QStringLiteral("a.pdf"), 0, QStringLiteral("有缺失")},
                     {2, QStringLiteral("01"), QStringLiteral("b.pdf"), 5, {}}};
    // Comparing whole lists makes the order part of the check: user, permit numbers, area, people,
    // then attachments.
    EXPECT_EQ(
        RegistrationFailures(f),
        (QStringList{QStringLiteral("專技人員身份才能掛號"),
                     QStringLiteral("未輸入建照號碼(無資料請輸入「無」)"),
                     QStringLiteral("未輸入使照號碼(無資料請輸入「無」)"), QStringLiteral("未輸入申請面積"),
                     QStringLiteral("未輸入聯絡人"), QStringLiteral("未輸入起造人，請到人員頁面補輸入"),
                     QStringLiteral("附件a.pdf未設定附件類別，請補輸入"),
                     QStringLiteral("附件a.pdf檔案大小為零請刪除附件重新上傳"),
                     QStringLiteral("附件a.pdf為有缺失附件,請更新後再掛件")}));
}

TEST(RegistrationChecks, TheEarlierApplicationFormIsNoAttachment)
{
    TRegistrationFacts f = GoodFacts();
    // Leaves the form with sequence 0 as the only attachment, which is reported as if nothing had
    // been uploaded.
    f.attachments.removeLast();
    EXPECT_EQ(RegistrationFailures(f), QStringList{QStringLiteral("未有任何附件上傳")});
    f.authorityIndex = 1;  // the second authority also wants the fire-protection plan check
    // The missing attachment and the missing fire plan are reported together; setting hasFirePlan
    // takes away just the second.
    EXPECT_EQ(RegistrationFailures(f).size(), 2);
    f.hasFirePlan = true;
    EXPECT_EQ(RegistrationFailures(f), QStringList{QStringLiteral("未有任何附件上傳")});
}

// Walks through the checks one after another: a supervisor must be there, then have a valid
// identity number, and only then is the self-check report asked for.
TEST(RegistrationChecks, DesignChangeOfTheFirstAuthority)
{
    TRegistrationFacts f = GoodFacts();
    f.caseKind = QStringLiteral("變更設計");
    EXPECT_EQ(RegistrationFailures(f), QStringList{QStringLiteral("未有設定監造人員")});
    // With A counted as 10, the weighted digit sum of A123456788 is 129, which is no multiple of
    // 10. Ending in 9 it is 130, which makes the number valid.
    f.parties.append({QStringLiteral("監造人"), QStringLiteral("A123456788")});
    // As long as the supervisor's number is wrong no report is due, so the user sees one message
    // and not four.
    EXPECT_FALSE(NeedsSelfCheck(f));
    EXPECT_EQ(RegistrationFailures(f), QStringList{QStringLiteral("監造人，請輸入確確身分證號")});
    f.parties.last().invoiceNo = QStringLiteral("A123456789");
    // Asserted, since the three messages below exist only when the report is due.
    ASSERT_TRUE(NeedsSelfCheck(f));
    const QStringList none = RegistrationFailures(f);  // no report at all: all three
    ASSERT_EQ(none.size(), 3);
    EXPECT_EQ(none[0], QStringLiteral("未有評估消防安全設備變更設計自我檢視報告表, 請到人員頁面補輸入"));
    EXPECT_EQ(none[1], QStringLiteral("評估消防安全設備變更設計自我檢視報告表:設計人未簽章"));
    // The third message spans several lines, so its line breaks are counted instead of its whole
    // text.
    EXPECT_EQ(none[2].count(u'\n'), 3);
    // All three flags are set here, and with them all three messages go.
    f.selfCheck = {true, true, true};
    EXPECT_TRUE(RegistrationFailures(f).isEmpty());
    // The supervisor is taken out again and the kind is still a design change, yet under index 3
    // nothing is reported.
    f.authorityIndex = 3;  // the others do not check the supervisor
    f.parties.removeLast();
    EXPECT_TRUE(RegistrationFailures(f).isEmpty());
}

TEST(RegistrationChecks, CompanyAccreditationEndingTodayStillPasses)
{
    const QDate today(2026, 12, 17);
    // The accreditation ends today at midnight, a moment already past during the day. It still
    // passes, so the last day counts in full.
    EXPECT_FALSE(CompanyPermitRefusal(QDateTime(today, QTime(0, 0)), today));
    // Without an end date there is no refusal.
    EXPECT_FALSE(CompanyPermitRefusal(QVariant(), today));
    EXPECT_EQ(CompanyPermitRefusal(QDateTime(today.addDays(-1), QTime(0, 0)), today),
              QStringLiteral("機構證照資料已過期(2026/12/16),無法申報案件"));
}

// Signs in as the seeded professional with company and name. The tests write through the client
// and read back through the server's own database, so they check what was really stored.
class RegistrationStore : public ::testing::Test {
protected:
    RegistrationStore()
    {
        client.as(QString(seed::kProfessional), TKaUserKind_KaUSER, QString(seed::kCompany),
                  QStringLiteral("王小明"));
    }

    QVariant scalar(const char* sql, const QString& key) { return server.scalar(QLatin1String(sql), {key}); }

    ProviderServer server;
    CAMRMClient client{server};
};

TEST_F(RegistrationStore, RegisteringAfterAReturnReplacesTheApplicationForm)
{
    const QDateTime now(QDate(2026, 12, 17), QTime(10, 30));
    {
        // The block ends the registration's life before the checks below. Open comes before Store,
        // which works on the opened case.
        TCAMRegistration registration(client.connection(), kReturnedCase);
        registration.Open();
        registration.Store("%PDF new", QStringLiteral("王小明"), now, 0);
    }
    EXPECT_EQ(scalar("SELECT STATUS FROM CAM WHERE CAMID = ?", kReturnedCase).toString(),
              QStringLiteral("已掛號"));
    // Registering leaves the authority's number empty.
    EXPECT_TRUE(scalar("SELECT CAMDEPNUM FROM CAM WHERE CAMID = ?", kReturnedCase).isNull());
    // The stored time is the one handed to Store and not the clock's, which is why it can be
    // compared exactly.
    EXPECT_EQ(scalar("SELECT ADATE FROM CAM WHERE CAMID = ?", kReturnedCase).toString(),
              QStringLiteral("2026/12/17 10:30:00"));
    // The returned case gets a new form, and there must still be one row with sequence 0: a second
    // one would leave two application forms.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 0", kReturnedCase).toInt(),
              1);
    // The file lies in its own table, tied to the attachment by its GUID. The join shows that the
    // row now leads to the new content.
    EXPECT_EQ(scalar("SELECT F.CAMFILE FROM CAMATTS A JOIN CAMFILES F ON F.CAMFILESGUID = A.CAMATTSGUID"
                     " WHERE A.CAMID = ? AND A.CAMSEQ = 0",
                     kReturnedCase)
                  .toByteArray(),
              QByteArray("%PDF new"));
    // The newest event is the registration, under the name given to Store. The withdrawal below
    // depends on this entry.
    EXPECT_EQ(scalar("SELECT HKIND || '/' || USERNAME FROM CAMHISTORY WHERE CAMID = ? ORDER BY HDATE DESC",
                     kReturnedCase)
                  .toString(),
              QStringLiteral("掛號/王小明"));

    // Withdrawn again, it goes back to "已退件".
    WithdrawRegistration(client.connection(), kReturnedCase, QStringLiteral("王小明"));
    EXPECT_EQ(scalar("SELECT STATUS FROM CAM WHERE CAMID = ?", kReturnedCase).toString(),
              QStringLiteral("已退件"));
}

// Two halves on the same case: a registration that works, then one by a user whom the server
// refuses.
TEST_F(RegistrationStore, AFirstRegistrationAddsTheFormAndARefusedStepStopsTheRest)
{
    {
        TCAMRegistration registration(client.connection(), kNewCase);
        registration.Open();
        registration.Store("%PDF first", QStringLiteral("王小明"),
                           QDateTime(QDate(2026, 12, 17), QTime(9, 0)), 0);
    }
    // Category and name of the form are set by the registration itself; the test passes neither.
    EXPECT_EQ(scalar("SELECT CAMATTSKIND || '/' || CAMATTSNAME FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 0",
                     kNewCase)
                  .toString(),
              QStringLiteral("00/審查案件申請書.pdf"));

    // An assistant may not register: the server refuses the case, the history is not written.
    CAMRMClient assistant{server};
    assistant.as(QStringLiteral("H221304585"), TKaUserKind_KaSUBUSER);
    // The first half left the case registered. It is set back to a status that may be registered,
    // so that the refusal comes from the user and not from the status.
    server.exec(QStringLiteral("UPDATE CAM SET STATUS = '已退件' WHERE CAMID = ?"), {kNewCase});
    // Counted beforehand, because the first registration has already written to the history.
    const int historyRows = scalar("SELECT COUNT(*) FROM CAMHISTORY WHERE CAMID = ?", kNewCase).toInt();
    TCAMRegistration registration(assistant.connection(), kNewCase);
    registration.Open();
    EXPECT_THROW(registration.Store("%PDF", QStringLiteral("x"), QDateTime::currentDateTime(), 0),
                 RegistrationError);
    EXPECT_EQ(scalar("SELECT STATUS FROM CAM WHERE CAMID = ?", kNewCase).toString(),
              QStringLiteral("已退件"));
    // The same count as before shows that the steps after the refused one were not run.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAMHISTORY WHERE CAMID = ?", kNewCase).toInt(), historyRows);
}

}  // namespace

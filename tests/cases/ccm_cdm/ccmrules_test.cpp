// The inspection-report windows' rules: the list actions by user kind and status, the list's
// condition, new-case defaults, the remarks collected into the improvement measures, the
// attachment limits, and the cancelled filing and floor-plan marker against localserver.

#include "cases/ccm_cdm/ccmrules.h"

#include "framework/data/reconcileform.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/dataerror.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::ccmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

TKaUserInfo User(const QString& id, TKaUserKind kind, const QString& name = QString())
{
    TKaUserInfo user;
    user.setUserID(id);
    user.setUserName(name);
    user.setUserKind(kind);
    return user;
}

// Serves both as the professional's login and as the owner in the list rows, which makes a case
// "his own".
const QString kOwn = QStringLiteral("A123456789");

}  // namespace

TEST(CCMListActions, ByUserKindAndStatus)
{
    struct Case {
        const char* what;
        CCMListRow row;
        TKaUserInfo user;
        CCMListActions expected;
    };
    // Fills the flags by position, so the argument order must follow the member order of
    // `CCMListActions`; a swapped pair would still compile.
    const auto A = [](bool del, bool copy, bool add, bool edit, bool file, bool exp, bool accept,
                      bool preview, bool history, bool cancel) {
        return CCMListActions{del, copy, add, edit, file, exp, accept, preview, history, cancel};
    };
    const TKaUserInfo professional = User(kOwn, TKaUserKind_KaUSER);
    const TKaUserInfo assistant = User(QStringLiteral("H221304585"), TKaUserKind_KaSUBUSER);
    const TKaUserInfo company = User(QStringLiteral("12345675"), TKaUserKind_KaCOMPANY);
    // A default row stands for an empty list: a professional can then only create a case, a
    // company nothing. While a case awaits signature the company may file it, and its owner may
    // cancel the filing instead. An assistant editing a case gets what the professional gets,
    // except filing. A returned case offers the same as one being edited.
    const Case cases[] = {
        {"empty list",
         {},
         professional,
         A(false, false, true, false, false, false, false, false, false, false)},
        {"company, empty list",
         {},
         company,
         A(false, false, false, false, false, false, false, false, false, false)},
        {"professional editing",
         {false, QStringLiteral("編輯中"), kOwn},
         professional,
         A(true, true, true, true, true, false, false, true, true, false)},
        {"assistant editing",
         {false, QStringLiteral("編輯中"), kOwn},
         assistant,
         A(true, true, true, true, false, false, false, true, true, false)},
        {"company awaiting",
         {false, QStringLiteral("待簽章"), kOwn},
         company,
         A(false, true, false, true, true, false, false, false, true, false)},
        {"professional awaiting",
         {false, QStringLiteral("待簽章"), kOwn},
         professional,
         A(false, true, true, true, false, false, false, false, true, true)},
        {"colleague's filed case",
         {false, QStringLiteral("申報中"), QStringLiteral("F228451316")},
         professional,
         A(false, true, true, true, false, false, false, false, true, false)},
        {"accepted",
         {false, QStringLiteral("已受理"), kOwn},
         professional,
         A(false, true, true, true, false, true, true, false, true, false)},
        {"returned",
         {false, QStringLiteral("已退件"), kOwn},
         professional,
         A(true, true, true, true, true, false, false, true, true, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are compared one by one, so a failure names the action, and the trace names
        // the row.
        const CCMListActions a = ListActionsFor(c.row, c.user);
        EXPECT_EQ(a.Delete, c.expected.Delete);
        EXPECT_EQ(a.CopyToNew, c.expected.CopyToNew);
        EXPECT_EQ(a.NewCase, c.expected.NewCase);
        EXPECT_EQ(a.Edit, c.expected.Edit);
        EXPECT_EQ(a.File, c.expected.File);
        EXPECT_EQ(a.Export, c.expected.Export);
        EXPECT_EQ(a.AcceptForm, c.expected.AcceptForm);
        EXPECT_EQ(a.Preview, c.expected.Preview);
        EXPECT_EQ(a.History, c.expected.History);
        EXPECT_EQ(a.CancelFiling, c.expected.CancelFiling);
    }
}

TEST(CCMListCondition, AcceptedPeriodOrEverythingNotYetAccepted)
{
    const QString accepted = QStringLiteral("已受理");
    struct Case {
        CCMListQuery query;
        QString expected;
    };
    // Without the accepted flag the period is ignored and only the status excluded. With it, the
    // last day becomes an exclusive bound on the next: 2026-01-31 gives < '2026/02/01', so times
    // during that day still count. Null dates add no bound. In the name and address searches no
    // status condition appears; `_` becomes `[_]` to lose its wildcard meaning, and a quote is
    // doubled.
    const Case cases[] = {
        {{false, accepted, QDate(2026, 1, 1), QDate(2026, 1, 31), {}, {}},
         QStringLiteral("M.KaSTATUS <> '已受理'")},
        {{true, accepted, QDate(2026, 1, 1), QDate(2026, 1, 31), {}, {}},
         QStringLiteral("M.KaSTATUS = '已受理' AND M.ADATE >= '2026/01/01' AND M.ADATE < '2026/02/01'")},
        {{true, accepted, {}, {}, {}, {}}, QStringLiteral("M.KaSTATUS = '已受理'")},
        {{false, accepted, QDate(2026, 1, 1), {}, QStringLiteral("大_樓"), {}},
         QStringLiteral("M.SBMNAME LIKE '%大[_]樓%'")},
        {{false, accepted, {}, {}, QStringLiteral("O'Hara"), QStringLiteral("信義路")},
         QStringLiteral("M.SBMNAME LIKE '%O''Hara%' AND M.SBMADDR LIKE '%信義路%'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCMListCondition(c.query).simplified(), c.expected);
}

TEST(CCMNewCase, DefaultsByUserKind)
{
    struct Case {
        const char* what;
        TKaUserInfo user;
        // The single party on the other side of the user, if there is exactly one. With two
        // companies to choose from it is empty, and the company fields must stay blank.
        std::optional<CCMOnlyParty> only;
        QString professional, assistant, company, companyName;
    };
    // A company fills only the first pair, its number and name. A professional also carries his
    // company in the second pair, or leaves it empty when he works alone.
    const CCMOnlyParty comp{QStringLiteral("12345675"), QStringLiteral("消防檢修"), {}, {}};
    const CCMOnlyParty man{kOwn, QStringLiteral("王小明"), QStringLiteral("12345675"),
                           QStringLiteral("消防檢修")};
    const CCMOnlyParty manAlone{kOwn, QStringLiteral("王小明"), {}, {}};
    // A professional takes his own id and the only company. An assistant takes the only
    // professional's id, his own as assistant, and that professional's company: `man` gives
    // 12345675, `manAlone` leaves it blank. A company fills in itself and leaves both persons
    // open.
    const Case cases[] = {
        {"professional, one company",
         User(kOwn, TKaUserKind_KaUSER, QStringLiteral("王小明")),
         comp,
         kOwn,
         {},
         QStringLiteral("12345675"),
         QStringLiteral("消防檢修")},
        {"professional, two companies", User(kOwn, TKaUserKind_KaUSER), std::nullopt, kOwn, {}, {}, {}},
        {"assistant, one professional", User(QStringLiteral("H221304585"), TKaUserKind_KaSUBUSER), man, kOwn,
         QStringLiteral("H221304585"), QStringLiteral("12345675"), QStringLiteral("消防檢修")},
        {"assistant, professional alone",
         User(QStringLiteral("H221304585"), TKaUserKind_KaSUBUSER),
         manAlone,
         kOwn,
         QStringLiteral("H221304585"),
         {},
         {}},
        {"company",
         User(QStringLiteral("12345675"), TKaUserKind_KaCOMPANY, QStringLiteral("消防檢修")),
         std::nullopt,
         {},
         {},
         QStringLiteral("12345675"),
         QStringLiteral("消防檢修")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built directly and not through `MakeDataSet`, so the test makes the construction call
        // itself. `CreateDataSet` then gives an empty dataset in memory, with no server involved.
        TCCMCDS ccm;
        ccm.AfterConstruction();
        ccm.CreateDataSet();
        // The defaults are written into the current row, so one has to be open for insertion
        // first.
        ccm.Append();
        ApplyNewCCMCaseDefaults(ccm, c.user, c.only);
        // A GUID has 36 characters with its hyphens; the two braces make 38.
        EXPECT_EQ(ccm.CCMID->AsString().size(), 38);
        EXPECT_EQ(ccm.KaSTATUS->AsString(), u"編輯中");
        EXPECT_EQ(ccm.KaUSERID->AsString(), c.professional);
        EXPECT_EQ(ccm.KaSUBUSERID->AsString(), c.assistant);
        EXPECT_EQ(ccm.KaCOMPID->AsString(), c.company);
        EXPECT_EQ(ccm.KaCOMPNAME->AsString(), c.companyName);
        // Throws away the unposted row, which lacks most of a case's data.
        ccm.Cancel();
    }
}

TEST(CCMRemarks, EveryPageWithRemarksGivesItsHeaderAndLines)
{
    // Table 1 keeps its remarks in element 257; table 23 has none.
    const std::vector<CCMRemarksPage> pages = {
        {23, QStringLiteral("表23"), {}, QStringLiteral("1=x\r\n257=不讀\r\n")},
        {1, QStringLiteral("滅火器"), {}, QStringLiteral("1=大樓\r\n257=\"2F 過期\",\"3F 缺少\"\r\n")},
        {2, QStringLiteral("室內消防栓"), QStringLiteral("1F-B1"), QStringLiteral("289=栓箱損壞\r\n")},
        {2, QStringLiteral("室內消防栓"), QStringLiteral("2F"), QStringLiteral("1=無備註\r\n")},
    };
    // The quoted list "2F 過期","3F 缺少" is split into two lines under its page's header. The second
    // page's header also carries its floor text, 1F-B1, after a space.
    const QStringList lines = CollectCCMRemarks(pages);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("【滅火器】"), QStringLiteral("2F 過期"), QStringLiteral("3F 缺少"),
                           QStringLiteral("【室內消防栓 1F-B1】"), QStringLiteral("栓箱損壞")}));
    // Each line ends with CR LF, the last included.
    EXPECT_EQ(CCMRemarksText(lines.mid(0, 2)), QStringLiteral("【滅火器】\r\n2F 過期\r\n"));
    // No remarks give an empty text, not a lone line break.
    EXPECT_TRUE(CCMRemarksText(CollectCCMRemarks({pages[0]})).isEmpty());
}

TEST(CCMAttachments, NameExtensionAndLimit)
{
    struct Case {
        const char* file;
        const char* name;
        const char* ext;
    };
    // The extension is cut to three characters, so docx becomes doc and jpeg becomes jpe. Only the
    // last suffix leaves the name: plan.v2.jpeg keeps "plan.v2". A file without a dot keeps its
    // name and has an empty extension.
    const Case cases[] = {
        {"/home/u/委託書.pdf", "委託書", "pdf"},
        {"/home/u/報告.docx", "報告", "doc"},
        {"/home/u/plan.v2.jpeg", "plan.v2", "jpe"},
        {"/home/u/README", "README", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCMAttachmentName(QString::fromUtf8(c.file)), QString::fromUtf8(c.name));
        EXPECT_EQ(CCMAttachmentExt(QString::fromUtf8(c.file)), QString::fromUtf8(c.ext));
    }
    // The limit depends on the authority: 0 has 20, while 1 to 4 give a result that tests false.
    EXPECT_EQ(CCMAttachmentMaxSizeM(0), 20);
    for (int authority : {1, 2, 3, 4})
        EXPECT_FALSE(CCMAttachmentMaxSizeM(authority));
}

TEST(CCMSecondProfessional, DroppedOnUploadWhenTheCaseHasNoneOrHimself)
{
    // The first argument is empty when the case names nobody, and equal to the second when it
    // names the same person. Two different ids are the one combination that keeps the entry.
    EXPECT_TRUE(DropsSecondProfessional(QString(), QStringLiteral("F228451316")));
    EXPECT_TRUE(DropsSecondProfessional(kOwn, kOwn));
    EXPECT_FALSE(DropsSecondProfessional(kOwn, QStringLiteral("F228451316")));
}

namespace {

// Three cases from the server's data, named after the status they start in. The tests change them
// freely, since each gets its own server.
const QString kAwaitingCase = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000002}");
const QString kFiledCase = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000003}");
const QString kEditingCase = QStringLiteral("{CC3E5EED-0000-4000-8000-000000000001}");

// Runs the rules that write through a real connection. `server` comes before `client`, which is
// built from it.
class CCMServerRules : public ::testing::Test {
protected:
    CCMServerRules() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }
    ProviderServer server;
    CCMRMClient client{server};
};

}  // namespace

TEST_F(CCMServerRules, CancellingAFilingWritesTheReturnRecordAndClearsTheFilingTime)
{
    // Touches two tables: the case goes back to editing with its filing time cleared, and the
    // history gains a record saying that the filing was cancelled. The results are read from the
    // server directly, so client state cannot hide a failed write.
    CancelCCMFiling(client.connection(), kFiledCase, QStringLiteral("王小明"));
    EXPECT_EQ(
        server.scalar(QStringLiteral("SELECT KaSTATUS FROM CCM WHERE CCMID = ?"), {kFiledCase}).toString(),
        u"編輯中");
    EXPECT_TRUE(
        server.scalar(QStringLiteral("SELECT CDATE FROM CCM WHERE CCMID = ?"), {kFiledCase}).isNull());
    EXPECT_EQ(server.scalar(QStringLiteral("SELECT BACKMEMO FROM CCMHISTORY WHERE CCMID = ?"), {kFiledCase})
                  .toString(),
              u"取消掛件");
}

TEST_F(CCMServerRules, CancellingACaseNoLongerFiledWritesNothing)
{
    // Changes the status behind the client's back, as when the authority accepts the case while
    // the user still sees it waiting.
    server.exec(QStringLiteral("UPDATE CCM SET KaSTATUS = '已受理' WHERE CCMID = ?"), {kAwaitingCase});
    // Caught by hand because the message is checked as well as the type. Reaching `FAIL()` means
    // that no exception came.
    try {
        CancelCCMFiling(client.connection(), kAwaitingCase, QStringLiteral("王小明"));
        FAIL() << "cancelled a case the authority accepted";
    } catch (const data::DataSetError& e) {
        EXPECT_EQ(e.message(), u"單況已改變,無法取消掛件");
    }
    // The refusal has to come before anything is written, so no return record may be left behind.
    EXPECT_EQ(
        server.scalar(QStringLiteral("SELECT COUNT(*) FROM CCMHISTORY WHERE CCMID = ?"), {kAwaitingCase})
            .toInt(),
        0);
}

TEST_F(CCMServerRules, PlanMarkingKeepsAtMostOneMarker)
{
    const auto markers = [this] {
        return server.scalar(QStringLiteral("SELECT COUNT(*) FROM CCMOD WHERE CCMID = ?"), {kEditingCase})
            .toInt();
    };
    // Removing a marker that does not exist must be harmless, and must not add one.
    StoreCCMPlanMarking(client.connection(), kEditingCase, false);
    EXPECT_EQ(markers(), 0);
    StoreCCMPlanMarking(client.connection(), kEditingCase, true);
    // Setting it a second time must keep the count at 1, so the call has to notice the marker
    // already there.
    StoreCCMPlanMarking(client.connection(), kEditingCase, true);
    EXPECT_EQ(markers(), 1);
    StoreCCMPlanMarking(client.connection(), kEditingCase, false);
    EXPECT_EQ(markers(), 0);

    // A case no longer being edited takes no marker: the refusal is answered, not taken for done.
    ScriptedReconcileForms forms;
    // The refused row brings up the reconcile form, so its answer is queued before the call.
    forms.enqueue(data::ReconcileAction::Cancel);
    // The return value counts the refused change: 1 tells the caller that the marker was not
    // stored, which the empty table confirms.
    EXPECT_EQ(StoreCCMPlanMarking(client.connection(), kFiledCase, true), 1);
    EXPECT_EQ(
        server.scalar(QStringLiteral("SELECT COUNT(*) FROM CCMOD WHERE CCMID = ?"), {kFiledCase}).toInt(), 0);
}

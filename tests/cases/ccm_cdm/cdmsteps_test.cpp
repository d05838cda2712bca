// What the supervision windows write: the list's and the picker's conditions, names cut to their
// fields, and against localserver in-process the status steps with their history rows (nothing
// more after a refusal), the withdrawal walk, documents with their contents and the work log.

#include "cases/ccm_cdm/cdmsteps.h"

#include "cases/ccm_cdm/cdmletter.h"
#include "cases/ccm_cdm/cdmrules.h"
#include "framework/data/reconcileform.h"
#include "framework/data/sqlgen.h"
#include "localserver/admin.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/text/cp950.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cdmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// Rows the tests expect in the server's database at the start. Each test gets a fixture with a
// ProviderServer of its own, so a case registered or returned in one test is untouched in the
// next; the withdrawal test depends on kEditing having no return in its history.
const QString kSupervising = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000001}");
const QString kEditing = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}");
const QString kAnnotatedDocument = QStringLiteral("{CD3E5EED-0000-4000-8100-000000000003}");
const QString kUser = QStringLiteral("王小明");

}  // namespace

TEST(CDMSteps, TheListConditionFollowsTheQueryFields)
{
    // The query is filled by position: closed cases wanted, first and last day, case number, name,
    // address. A null date, a number of 0 or an empty text adds no condition.
    struct Row {
        CDMListQuery query;
        const char* condition;
    };
    const QDate march1(2024, 3, 1), march31(2024, 3, 31);
    // The last day is included by asking for less than the day after: 2024/03/31 becomes <
    // '2024/04/01', so a time later on the 31st still matches. The last row shows two more rules:
    // a name or address drops the status condition, and a typed "_" is sent as "[_]" so that it
    // matches only itself and not any character.
    const Row rows[] = {
        {{}, "M.CDMSTATUS <> '已結案'"},
        {{true, march1, march31, 0, "", ""},
         "M.CDMSTATUS = '已結案' AND M.ADATE >= '2024/03/01' AND M.ADATE < '2024/04/01'"},
        {{true, {}, {}, 12, "", ""}, "M.CDMSTATUS = '已結案' AND M.CDMNUM = 12"},
        // Spaces only: still only cases not closed, and the pattern "%%" on the name.
        {{false, {}, {}, 0, "  ", ""}, "M.CDMSTATUS <> '已結案' AND M.SAMNAME LIKE '%%'"},
        {{false, {}, {}, 0, " 信義_1 ", "台北"}, "M.SAMNAME LIKE '%信義[_]1%' AND M.SAMADDR LIKE '%台北%'"},
    };
    // simplified() folds runs of white space, so the SQL may be laid out differently without
    // failing here.
    for (const Row& row : rows)
        EXPECT_EQ(CDMListCondition(row.query).simplified(), QString::fromUtf8(row.condition));
}

TEST(CDMSteps, ThePlanReviewPickerSendsOnlyTheFieldsGiven)
{
    // With no field given the condition is an empty string, not a pattern that matches everything.
    EXPECT_EQ(CAMOriListCondition("", "", "", ""), QString());
    EXPECT_EQ(CAMOriListCondition("大樓", "", "", "109使").simplified(),
              "M.CAMNAME LIKE '%大樓%' AND M.USELIC LIKE '%109使%'");
}

TEST(CDMSteps, NamesAreCutToTheirFieldOnACharacterBoundary)
{
    // Two bytes a character in code page 950, so the name alone already fills the field and leaves
    // no room for an extension.
    const QString sixty = QString(30, QChar(0x6D88));  // 30 x "消": 60 bytes
    struct Row {
        QString name, extension, stored;
    };
    const Row rows[] = {
        {"報告", "pdf", "報告.pdf"},
        {sixty, "pdf", QString(28, QChar(0x6D88)) + ".pdf"},              // its first 56 bytes
        {sixty, "docx", QString(27, QChar(0x6D88)) + ".docx"},            // 54 + 1 + 4: no half character
        {"a" + sixty, "pdf", "a" + QString(27, QChar(0x6D88)) + ".pdf"},  // 55 bytes, not 56
    };
    for (const Row& row : rows) {
        // The extension is kept whole and the name gives way: 60 bytes less the dot and "pdf"
        // leave 56. For "a" and thirty wide characters that is 1 + 27 x 2 = 55, since a 28th would
        // make 57.
        const QString stored = StoredDocumentName(row.name, row.extension);
        EXPECT_EQ(stored, row.stored);
        // The limit is in bytes of the code page; length() would count 32 for the second row and
        // prove nothing.
        EXPECT_LE(text::ansiLength(stored), 60);
    }

    // Viewing splits at the last dot.
    const std::pair<const char*, ViewedName> views[] = {
        {"x.docx", {"x", "docx"}}, {"平面圖.v2.jpg", {"平面圖.v2", "jpg"}}, {"README", {"README", ""}}};
    for (const auto& [stored, viewed] : views) {
        EXPECT_EQ(SplitStoredName(QString::fromUtf8(stored)).base, viewed.base);
        EXPECT_EQ(SplitStoredName(QString::fromUtf8(stored)).extension, viewed.extension);
    }
}

TEST(CDMSteps, TheLetterNamesTheAuthorityAndLeavesKindAndDateBlank)
{
    // Only names are filled in; kind and date have no value here, which is why their lines below
    // end at the caption or hold blanks.
    AuthorizationLetterData d;
    d.KaUSERNAME = "王小明";
    d.SAMNAME = "信義建設";
    d.CNAME = "林起造";
    d.FireDepName = "臺北市政府消防局";
    const std::vector<LetterBlock> blocks = AuthorizationLetterBlocks(d);
    // Fatal, because the lines below index the blocks and would read past the end of a shorter
    // vector.
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0].text, "監造人委託書");
    EXPECT_TRUE(blocks[1].text.endsWith(QString(40, u' ') + "臺北市政府消防局提醒您"));
    EXPECT_TRUE(blocks[2].text.startsWith("茲委託 王小明 消防設備師"));
    EXPECT_TRUE(blocks[3].text.contains("本人全權代表 信義建設 辦理"));
    // The fifth block is one text of several lines whose positions matter: the kind is second, the
    // authority fifth, the client sixth and the date last.
    const QStringList lines = blocks[4].text.split(u'\n');
    EXPECT_EQ(lines[1], "申請類別：");
    EXPECT_EQ(lines[4], "臺北市政府消防局");
    EXPECT_EQ(lines[5], QString(20, u' ') + "委 託 人：林起造");
    EXPECT_EQ(lines.last(), QString(18, u' ') + "中華民國     年    月    日");
    for (const LetterBlock& b : blocks)
        EXPECT_LE(b.box.right(), 175);
}

namespace {

class CDMServerSteps : public ::testing::Test {
protected:
    // Two logins of one company on the same server: what one stores the other reads, and only the
    // user kind decides what the assistant is refused.
    CDMServerSteps()
    {
        client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany, kUser);
        assistant.as(seed::kAssistant, TKaUserKind_KaSUBUSER, seed::kCompany, QStringLiteral("張雅婷"));
    }

    // Opens a new dataset on the one case. Call it again after the server changed the case by
    // another way, since a dataset already open still holds the old status.
    TCDMListCDS* list(const QString& key, CDMRMClient& as)
    {
        auto* cds = as.make<TCDMListCDS>();
        cds->AddSqlParam("M.CDMID = " + QuotedStr(key));
        cds->Open();
        return cds;
    }
    QString admin(const QStringList& command)
    {
        QString text;
        QTextStream out(&text);
        localserver::RunAdminCommand(server.server().database(), command, out);
        return text;
    }
    // NULL reads as an empty string. A query that can match several rows needs its own ORDER BY to
    // say which one is meant.
    QString column(const QString& sql, const QString& key) { return server.scalar(sql, {key}).toString(); }
    // The tests take the first entry as the newest row; value(0) on an empty list gives an empty
    // string instead of failing an assertion inside Qt.
    QStringList historyKinds(const QString& key)
    {
        auto* history = client.make<TCDMHistoryCDS>();
        history->ParamCDMID->setAsString(key);
        history->Open();
        QStringList kinds;
        for (history->First(); !history->Eof(); history->Next())
            kinds << history->HKIND->AsString();
        return kinds;
    }
    // Moves the case's history an hour back, so that rows written next come after it even within
    // the same second.
    void ageHistory(const QString& key)
    {
        // SQLite reads dates only with dashes, so the slashes are replaced for the calculation and
        // written back by the format: 2026/05/01 09:30:00 becomes 2026/05/01 08:30:00. The rows of
        // the case all move by the same hour and keep their order.
        server.exec(
            "UPDATE CDMHISTORY SET HDATE = strftime('%Y/%m/%d %H:%M:%S', "
            "replace(HDATE, '/', '-'), '-1 hour') WHERE CDMID = ?",
            {key});
    }

    // Members are built in this order and destroyed in reverse: the clients need the server they
    // are given, and the scripted reconcile answers outlive them all.
    ScriptedReconcileForms reconcile;
    ProviderServer server;
    CDMRMClient client{server};
    CDMRMClient assistant{server};
};

}  // namespace

TEST_F(CDMServerSteps, RegistrationAndClosingWriteTheirHistoryOnlyAfterTheStatusWasStored)
{
    ageHistory(kEditing);
    TCDMListCDS* rows = list(kEditing, client);
    // The steps return the number of refused rows: 0 when the status was stored, 1 when the server
    // refused it.
    ASSERT_EQ(RegisterCase(*rows, kUser), 0);
    EXPECT_EQ(column("SELECT CDMSTATUS FROM CDM WHERE CDMID = ?", kEditing), "已掛號");
    EXPECT_EQ(historyKinds(kEditing).value(0), "掛號");
    // The case row carries the kind of its latest history row as well, so both places are checked.
    EXPECT_EQ(column("SELECT LHKIND FROM CDM WHERE CDMID = ?", kEditing), "掛號");

    // An assistant may not register: the refused status leaves no history row and no latest kind.
    admin({"cdm-return", kEditing});
    ageHistory(kEditing);
    // Counted after the return, so that only the registration below could change the number.
    const int before = historyKinds(kEditing).size();
    // Opened anew because the dataset above does not know of the return. The professional may
    // register a returned case, as the withdrawal test does, so the refusal here comes from the
    // assistant's kind of user.
    rows = list(kEditing, assistant);
    EXPECT_EQ(RegisterCase(*rows, QStringLiteral("張雅婷")), 1);
    EXPECT_EQ(historyKinds(kEditing).size(), before);
    EXPECT_EQ(column("SELECT LHKIND FROM CDM WHERE CDMID = ?", kEditing), "退件");

    // Closing application with its reason.
    ageHistory(kSupervising);
    rows = list(kSupervising, client);
    ASSERT_EQ(ApplyForClosing(*rows, "工程完工", kUser), 0);
    EXPECT_EQ(column("SELECT CDMSTATUS FROM CDM WHERE CDMID = ?", kSupervising), "結案中");
    EXPECT_EQ(column("SELECT HMEMO FROM CDMHISTORY WHERE CDMID = ? ORDER BY HDATE DESC", kSupervising),
              "工程完工");
}

TEST_F(CDMServerSteps, AWithdrawalGoesBackToWhatTheHistoryGives)
{
    // Never returned: back to "編輯中".
    ageHistory(kEditing);
    ASSERT_EQ(RegisterCase(*list(kEditing, client), kUser), 0);
    // The withdrawal looks at the newest history row, so the registration must not share its
    // second with the row the withdrawal adds.
    ageHistory(kEditing);
    // Works from the key over the connection, without a dataset. A case that may not be withdrawn
    // is reported by an exception, not by the count.
    ASSERT_EQ(WithdrawRegistration(client.connection(), kEditing, kUser), 0);
    EXPECT_EQ(column("SELECT CDMSTATUS FROM CDM WHERE CDMID = ?", kEditing), "編輯中");
    EXPECT_EQ(historyKinds(kEditing).value(0), "取消掛件");

    // Returned once, registered again and withdrawn: back to "已退件".
    ageHistory(kEditing);
    ASSERT_EQ(RegisterCase(*list(kEditing, client), kUser), 0);
    // With this return in the history, the next withdrawal goes to "已退件" although the case started
    // in "編輯中".
    admin({"cdm-return", kEditing});
    ageHistory(kEditing);
    ASSERT_EQ(RegisterCase(*list(kEditing, client), kUser), 0);
    ageHistory(kEditing);
    ASSERT_EQ(WithdrawRegistration(client.connection(), kEditing, kUser), 0);
    EXPECT_EQ(column("SELECT CDMSTATUS FROM CDM WHERE CDMID = ?", kEditing), "已退件");

    // A case no longer registered, or whose newest row is not the registration, is refused.
    const auto refusal = [&](const QString& key) {
        try {
            WithdrawRegistration(client.connection(), key, kUser);
        } catch (const CDMStepError& e) {
            return e.message();
        }
        // Empty when the withdrawal went through, which matches none of the expected messages.
        return QString();
    };
    EXPECT_EQ(refusal(kSupervising), "單況已改變,無法取消掛件");
    ageHistory(kEditing);
    ASSERT_EQ(RegisterCase(*list(kEditing, client), kUser), 0);
    ageHistory(kEditing);
    // The reply becomes the newest row while the status stays "已掛號", so this refusal rests on the
    // history alone.
    ASSERT_EQ(AddListHistory(*list(kEditing, client), "案件回覆", "補件", kUser), 0);
    EXPECT_EQ(refusal(kEditing), "單況已改變,無法取消掛件");
    EXPECT_EQ(column("SELECT CDMSTATUS FROM CDM WHERE CDMID = ?", kEditing), "已掛號");
}

TEST_F(CDMServerSteps, DocumentsKeepTheirContentAndAnAnnotatedOneCannotBeDeleted)
{
    auto* documents = client.make<TCDMATTSCDS>();
    // The dataset is limited to category 4 of the case; the documents added below as "4.2" belong
    // to it.
    for (const QString& text : cdm::CategoryConditions(*cdm::CDMCategory(4), kSupervising))
        documents->AddSqlParam(text);
    documents->Open();
    auto* files = client.make<TCDMFilesCDS>();
    const QDateTime uploaded = QDateTime(QDate(2026, 5, 1), QTime(9, 30));
    ASSERT_EQ(AddDocument(*documents, *files, kSupervising, "4.2", StoredDocumentName("水池", "pdf"), "PDF1",
                          uploaded),
              0);
    // AddDocument leaves the new row current, so its key can be read here.
    const QString key = documents->CDMATTSID->AsString();
    // The content dataset is closed again after the upload; ReadDocumentContent fetches by key
    // when content is wanted.
    EXPECT_FALSE(files->Active());
    EXPECT_EQ(column("SELECT CDMATTSNAME FROM CDMATTS WHERE CDMATTSID = ?", key), "水池.pdf");
    EXPECT_EQ(column("SELECT CDMATTSUDATE FROM CDMATTS WHERE CDMATTSID = ?", key), "2026/05/01 09:30:00");
    EXPECT_EQ(ReadDocumentContent(*files, key), "PDF1");
    EXPECT_TRUE(CanDeleteDocument(*documents));

    // A forbidden name is refused by the server: no row and no content.
    reconcile.enqueue(data::ReconcileAction::Cancel);
    // The refusal raises the reconcile form, which takes the Cancel queued above; each refusal
    // uses up one answer.
    EXPECT_EQ(AddDocument(*documents, *files, kSupervising, "4.2", "run.exe", "MZ"), 1);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMATTS WHERE CDMATTSNAME = 'run.exe'").toInt(), 0);
    // Content over the upload limit is refused too: its row, stored first, is deleted again.
    reconcile.enqueue(data::ReconcileAction::Cancel);
    // The dataset must come back to this count too, not just the table.
    const int rows = documents->RecordCount();
    // 8 x 1048576 + 1 = 8388609 bytes, a single byte over the limit.
    EXPECT_EQ(
        AddDocument(*documents, *files, kSupervising, "4.2", "big.pdf", QByteArray(8 * 1048576 + 1, 'x')), 1);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMATTS WHERE CDMATTSNAME = 'big.pdf'").toInt(), 0);
    EXPECT_EQ(documents->RecordCount(), rows);
    // No change may stay pending, or the next store would send the refused row again.
    EXPECT_EQ(documents->ChangeCount(), 0);

    // CanDeleteDocument judges the current row, so the annotated one is made current first.
    ASSERT_TRUE(documents->Locate("CDMATTSID", kAnnotatedDocument));
    EXPECT_FALSE(CanDeleteDocument(*documents));
}

TEST_F(CDMServerSteps, AWorkRowCarriesItsEditTimeAndReporter)
{
    auto* work = client.make<TCDMWorkCDS>();
    work->ParamCDMID->setAsString(kSupervising);
    work->Open();
    const int before = work->RecordCount();
    work->Append();
    work->CDMID->setAsString(kSupervising);
    // A null time with a valid date means midnight in Qt, so only the day is given.
    work->CDMUDATE->setAsDateTime(QDateTime(QDate(2026, 6, 1), QTime()));
    work->CDMUMEMO->setAsString("配管完成");
    // The reporter is not set on the row here; StoreWorkEntry fills it from the name passed in.
    ASSERT_EQ(StoreWorkEntry(*work, kUser), 0);
    ReadWorkLogAgain(*work);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMWORK WHERE CDMID = ?", {kSupervising}).toInt(),
              before + 1);
    EXPECT_EQ(server.scalar("SELECT CDMUNAME FROM CDMWORK WHERE CDMUMEMO = ?", {QStringLiteral("配管完成")})
                  .toString(),
              kUser);
    EXPECT_EQ(work->CDMUMEMO->AsString(), "配管完成") << "read back, the saved row current";
    EXPECT_TRUE(CanDeleteWorkEntry(*work));
    // The seeded row is made current, as the check looks at that row only.
    ASSERT_TRUE(work->Locate("CDMUMEMO", QStringLiteral("地下室預埋管線施工")));
    EXPECT_FALSE(CanDeleteWorkEntry(*work));  // the seeded row the officer annotated
}

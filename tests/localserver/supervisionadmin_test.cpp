// The authority's admin commands for supervision cases on a seeded database: acceptance with
// its number and officer, return, refusal and closing with their history rows (each the case's
// latest), the officer's notes on documents and work rows, the case shown, and every refused
// command leaving the database as it was.

#include "localserver/admin.h"
#include "tests/localserver/serverfixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;

namespace {

// The seed holds kSupervising as 監造中 with number 2001, officer FD0001 and two work rows, and
// kDocument belongs to it. kEditing starts out not registered, so a test has to register it before
// the authority can act on it.
const QString kSupervising = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000001}");
const QString kEditing = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}");
const QString kDocument = QStringLiteral("{CD3E5EED-0000-4000-8100-000000000004}");

// Each test gets a fixture of its own and with it a newly opened temporary database, so no test
// sees another's changes. Commands and checking queries share the one connection db.
class SupervisionAdmin : public ::testing::Test {
protected:
    QString run(const QStringList& command) { return RunAdmin(*db, command); }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    // The column name goes into the SQL text because only values can be bound. A NULL column reads
    // as "-", so comparing with "-" tells whether the column was ever set.
    QString field(const QString& column, const QString& key)
    {
        return value(QStringLiteral("SELECT COALESCE(%1, '-') FROM CDM WHERE CDMID = ?").arg(column), {key})
            .toString();
    }
    // As the client registers it.
    void registerCase(const QString& key)
    {
        // Only the status is set, whatever it was before, so a returned case can be registered
        // again.
        db->exec(QStringLiteral("UPDATE CDM SET CDMSTATUS = '已掛號' WHERE CDMID = ?"), {key});
    }
    // Rows come newest first as kind:memo:user. HMEMO needs its COALESCE because joining a NULL
    // with || makes the whole text NULL; a missing memo instead leaves two colons together, as in
    // "結案::林審查".
    QStringList history(const QString& key)
    {
        QSqlQuery q = db->exec(
            QStringLiteral("SELECT HKIND || ':' || COALESCE(HMEMO, '') || ':' || USERNAME FROM CDMHISTORY"
                           " WHERE CDMID = ? ORDER BY HDATE DESC"),
            {key});
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }

    // temp must stand before db: members are initialised in this order and destroyed in reverse,
    // so the connection goes before the database it was opened from.
    TempDatabase temp;
    std::unique_ptr<Database> db = temp.open();
};

}  // namespace

TEST_F(SupervisionAdmin, TheAuthorityMovesACaseThroughItsLife)
{
    registerCase(kEditing);
    // Without --number the command chooses one itself: here 2002, one above the 2001 that
    // kSupervising holds.
    EXPECT_EQ(run({"cdm-accept", kEditing, "FD0002", "--memo", "請依計畫施工"}),
              kEditing + " 監造中 案件號 2002 承辦人 FD0002\n");
    EXPECT_EQ(field("CDMSTATUS", kEditing), "監造中");
    EXPECT_EQ(field("CDMNUM", kEditing), "2002");
    EXPECT_EQ(field("USERID", kEditing), "FD0002");
    EXPECT_NE(field("CDATE", kEditing), "-");
    EXPECT_EQ(field("LHKIND", kEditing), "受理");
    // The case row repeats its latest history row in LHKIND and LHDATE, so both must move with
    // every new row.
    EXPECT_EQ(field("LHDATE", kEditing),
              value("SELECT MAX(HDATE) FROM CDMHISTORY WHERE CDMID = ?", {kEditing}).toString());
    EXPECT_EQ(history(kEditing), QStringList({"受理:請依計畫施工:林審查"}));

    // Closing needs the status 結案中, set here directly; cdm-close on a case still 監造中 is refused.
    db->exec(QStringLiteral("UPDATE CDM SET CDMSTATUS = '結案中' WHERE CDMID = ?"), {kEditing});
    EXPECT_EQ(run({"cdm-close", kEditing}), kEditing + " 已結案\n");
    EXPECT_EQ(field("CDMSTATUS", kEditing), "已結案");
    // The command names no officer, yet the row carries the name of the one who accepted the case.
    EXPECT_EQ(history(kEditing).first(), "結案::林審查");
    EXPECT_EQ(field("LHKIND", kEditing), "結案");
}

TEST_F(SupervisionAdmin, ReturnsAndRefusalsAreRecordedForTheWithdrawal)
{
    registerCase(kEditing);
    EXPECT_EQ(run({"cdm-return", kEditing, "--memo", "缺監造人委託書"}), kEditing + " 已退件\n");
    EXPECT_EQ(field("CDMSTATUS", kEditing), "已退件");
    // Nothing follows the last colon because this case was never accepted and has no officer to
    // name.
    EXPECT_EQ(history(kEditing), QStringList({"退件:缺監造人委託書:"}));
    registerCase(kEditing);
    EXPECT_EQ(run({"cdm-refuse", kEditing}), kEditing + " 不受理\n");
    // The earlier return must survive the second registration and stand below the refusal.
    EXPECT_EQ(history(kEditing), QStringList({"不受理::", "退件:缺監造人委託書:"}));
    EXPECT_EQ(field("LHKIND", kEditing), "不受理");
}

TEST_F(SupervisionAdmin, TheOfficerAnnotatesDocumentsAndWorkRows)
{
    EXPECT_EQ(run({"cdm-note-document", kDocument, "FD0001", "照片模糊,請重拍"}),
              kSupervising + " 檔案 " + kDocument + " 已註記\n");
    EXPECT_EQ(value("SELECT MEMOUSERNAME || ' ' || CDMATTSMEMO FROM CDMATTS WHERE CDMATTSID = ?", {kDocument})
                  .toString(),
              "陳承辦 照片模糊,請重拍");
    EXPECT_FALSE(value("SELECT MEMODATE FROM CDMATTS WHERE CDMATTSID = ?", {kDocument}).isNull());

    const QString shown = run({"cdm-show", kSupervising});
    EXPECT_TRUE(shown.startsWith("status\t監造中\nnumber\t2001\nofficer\tFD0001\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("document\t" + kDocument + "\t4.2\t")) << shown.toStdString();
    // The filter also drops the empty piece after the last line break. The count is asserted
    // because the lines below index both rows.
    const QStringList work = shown.split(u'\n').filter(QRegularExpression("^work\t"));
    ASSERT_EQ(work.size(), 2);
    EXPECT_FALSE(work[0].endsWith("\t-")) << "the first row is annotated in the seed";
    EXPECT_TRUE(work[1].endsWith("\t-"));

    // The third tab-separated field is the row's edit time, which identifies it within its case.
    const QString editTime = work[1].split(u'\t')[2];
    // Rows can be given by position, counted from 1: "2" is work[1], which the reply and the query
    // confirm by its edit time.
    EXPECT_EQ(run({"cdm-note-work", kSupervising, "2", "FD0001", "已到場查看"}),
              kSupervising + " 進度 " + editTime + " 已註記\n");
    EXPECT_EQ(value("SELECT CDMSNAME || ' ' || CDEMSMEMO FROM CDMWORK WHERE CDMID = ? AND CDMEDATE = ?",
                    {kSupervising, editTime})
                  .toString(),
              "陳承辦 已到場查看");
    // The same row again, now with a note already on it and from another officer; the new note is
    // accepted.
    EXPECT_EQ(run({"cdm-note-work", kSupervising, editTime, "FD0002", "再確認"}),
              kSupervising + " 進度 " + editTime + " 已註記\n")
        << "by its edit time";
}

TEST_F(SupervisionAdmin, ARefusedCommandChangesNothing)
{
    const QStringList refused[] = {
        {"cdm-accept", kEditing, "FD0001"},      // not registered
        {"cdm-accept", kSupervising, "FD0001"},  // accepted once
        {"cdm-return", kSupervising},            // under supervision
        {"cdm-refuse", kEditing},                // not registered
        {"cdm-close", kSupervising},             // no closing applied for
        {"cdm-note-document", "{00000000-0000-4000-8000-000000000000}", "FD0001", "x"},
        {"cdm-note-document", kDocument, "NOBODY", "x"},      // no such officer
        {"cdm-note-work", kSupervising, "3", "FD0001", "x"},  // no such row
        {"cdm-note-work", kEditing, "1", "FD0001", "x"},      // the authority does not have it
        {"cdm-note-document", kDocument, "FD0001"},           // no note
        {"cdm-show", "{00000000-0000-4000-8000-000000000000}"},
        {"cdm-close", kSupervising, "--when", "now"},
    };
    // These need a registered case. Before that, cdm-accept on kEditing is refused for its status
    // alone, and the throw would say nothing about the officer or the number.
    const QStringList refusedRegistered[] = {
        {"cdm-accept", kEditing, "NOBODY"},
        {"cdm-accept", kEditing, "FD0001", "--number", "2001"},  // number in use
        {"cdm-accept", kEditing, "FD0001", "--number", "0"},
    };
    // Joins what the commands could alter into one text: each case's status, officer, number and
    // last history kind, the number of history rows, and the note dates of documents and work
    // rows. The COALESCE calls matter because GROUP_CONCAT skips NULLs, so a case without an
    // officer would otherwise vanish from the comparison.
    const auto snapshot = [this] {
        return value(
                   "SELECT GROUP_CONCAT(CDMSTATUS || COALESCE(USERID, '') || COALESCE(CDMNUM, '') ||"
                   " COALESCE(LHKIND, ''), ',') FROM CDM")
                   .toString() +
               value("SELECT COUNT(*) FROM CDMHISTORY").toString() +
               value("SELECT GROUP_CONCAT(COALESCE(MEMODATE, '-'), ',') FROM CDMATTS").toString() +
               value("SELECT GROUP_CONCAT(COALESCE(CDMSDATE, '-'), ',') FROM CDMWORK").toString();
    };
    const QString before = snapshot();
    for (const QStringList& command : refused)
        EXPECT_THROW(run(command), AdminError) << command.join(' ').toStdString();
    EXPECT_EQ(snapshot(), before);
    registerCase(kEditing);
    // Registering changes CDMSTATUS, so the second group needs its own starting snapshot.
    const QString registered = snapshot();
    for (const QStringList& command : refusedRegistered)
        EXPECT_THROW(run(command), AdminError) << command.join(' ').toStdString();
    EXPECT_EQ(snapshot(), registered);
}

// The saved pages against the real localserver in-process, through the real dataset classes and
// channel: adding with an empty form makes no content row, a name-only edit sends only the
// saved page's row, copying and deleting, an export imported by another user becomes his pages,
// rows of unknown kinds are skipped and named, and a kind without page is refused by its code.

#include "ebook/recording.h"
#include "framework/data/gencds.h"
#include "framework/data/reconcileform.h"
#include "localserver/providers/pubrmmodule.h"
#include "pages/userpages.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pages;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The seeded saved pages of 王小明 and their kinds.
const QString kOwnCamPage = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A01}");  // 滅火器概要表
const QString kOwnCbmPage = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A03}");  // 滅火器測試報告書
const QString kOwnCcmPage = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A04}");  // 室外消防栓檢查表
// Each book numbers its kinds on its own: code 3 in CCMCODE is the kind of the seeded hydrant
// page, while code 3 in CAMCODE is a kind for which this user has no page.
constexpr int kOwnCamCode = 2;
constexpr int kOwnCbmCode = 1;
constexpr int kOwnCcmCode = 3;

// Signs the seeded professional in before each test body runs. Tests act through the page classes,
// then look at the tables through server and at the calls through client.log(), so a change that
// only reached the local datasets does not pass.
class UserPages : public ::testing::Test {
protected:
    UserPages() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    // The user's saved pages on the client's connection, every call from now on logged.
    std::unique_ptr<UserPageSet> Open(PubRMClient& who, const QString& userId)
    {
        // The three datasets of each book are pointed at the logging connection, which is what
        // lets a test count applyUpdates by provider name. The casts give the braced list one
        // element type, which the range-for needs.
        auto set = std::make_unique<UserPageSet>(who.connection(), userId);
        for (PageBook book : kPageBooks)
            for (TServerGenCDS* ds : {static_cast<TServerGenCDS*>(set->Book(book).Catalogue()),
                                      static_cast<TServerGenCDS*>(set->Book(book).UserPages()),
                                      static_cast<TServerGenCDS*>(set->Book(book).PageContents())})
                ds->ClientDataSet()->setRemoteServer(&who.log());
        return set;
    }

    // The stored content of a saved page.
    QString Stored(PageBook book, const QString& page)
    {
        // A table name cannot be a bound parameter, so the book's prefix is put into the text and
        // only the key is bound.
        return server
            .scalar(
                QStringLiteral("SELECT PAGEDATA FROM %1CODEPAGE WHERE PAGEGUID = ?").arg(BookPrefix(book)),
                {page})
            .toString();
    }

    // Takes everything that follows FROM, so a caller can pass a table, a join or a WHERE with its
    // bound values.
    int Count(const QString& sql, const QVariantList& values = {})
    {
        return server.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, values).toInt();
    }

    // Names in dataset order of the pages under the kind the catalogue stands on; other kinds'
    // pages are not in it. The walk ends at Eof, so a test that needs a particular page afterwards
    // has to move there itself.
    QString Names(UserPageBook& book)
    {
        QStringList names;
        TServerGenCDS& pages = *book.UserPages();
        for (pages.First(); !pages.Eof(); pages.Next())
            names << pages.ClientDataSet()->FieldByName("PAGENAME")->AsString();
        return names.join(u',');
    }

    // The server is declared before the client because the client is built on it; members are
    // destroyed in reverse, so the client also goes first.
    ProviderServer server;
    PubRMClient client{server};
};

}  // namespace

// Adds two pages under one kind, one with its form left empty and one with a single element
// filled, and compares what each stored.
TEST_F(UserPages, AddingSendsTheSavedPageAndContentOnlyForAFilledForm)
{
    auto pages = Open(client, seed::kProfessional);
    UserPageBook& cam = pages->Book(PageBook::PlanReview);
    ASSERT_TRUE(cam.Catalogue()->Locate("CAMCODEID", 3));  // a kind without saved pages
    {
        // True starts a new page and false, as in the next test, edits the current one. The inner
        // block ends the edit's life before the tables are checked.
        UserPageEdit edit(cam, true);
        EXPECT_EQ(edit.PageName(), QString());
        EXPECT_EQ(edit.Document().StoredText(), QString());
        // The form is opened as a user would open it but nothing is set, so opening alone must not
        // count as content.
        edit.Document().Open<ebook::TEBookRecControler>(ebook::EBookMode::Edit);
        edit.Commit(QStringLiteral("空白頁"));
    }
    EXPECT_EQ(Count("CAMCODEUSER WHERE PAGENAME = '空白頁' AND CAMCODEID = 3 AND USERID = ?",
                    {seed::kProfessional}),
              1);
    // The saved page was just found, so zero here means it has no content row. The log check after
    // it goes further: not even an empty delta was sent to the content provider.
    EXPECT_EQ(
        Count("CAMCODEPAGE P JOIN CAMCODEUSER H ON H.PAGEGUID = P.PAGEGUID WHERE H.PAGENAME = '空白頁'"), 0);
    EXPECT_EQ(client.log().applyUpdates("pCAMCodePage"), 0);

    {
        // Same kind, second page: one element is enough for a content row. Element 1 is stored as
        // a line of number, equals sign and value, closed by CR LF.
        UserPageEdit edit(cam, true);
        edit.Document()
            .Open<ebook::TEBookRecControler>(ebook::EBookMode::Edit)
            .SetElementValue(1, u"信義大樓");
        edit.Commit(QStringLiteral("填好的頁"));
    }
    EXPECT_EQ(server
                  .scalar("SELECT P.PAGEDATA FROM CAMCODEPAGE P JOIN CAMCODEUSER H ON H.PAGEGUID = P.PAGEGUID"
                          " WHERE H.PAGENAME = '填好的頁'")
                  .toString(),
              QStringLiteral("1=信義大樓\r\n"));
    // The user's seeded page of kind 2 is missing from this list because the catalogue stands on
    // kind 3.
    EXPECT_EQ(Names(cam), QStringLiteral("空白頁,填好的頁"));
}

TEST_F(UserPages, ANameOnlyEditSendsOnlyTheSavedPageAndACancelledOneNothing)
{
    auto pages = Open(client, seed::kProfessional);
    UserPageBook& ccm = pages->Book(PageBook::InspectionReport);
    ASSERT_TRUE(ccm.Catalogue()->Locate("CCMCODEID", kOwnCcmCode));
    ASSERT_EQ(Names(ccm), QStringLiteral("消防栓常用"));
    {
        // The edit is changed and then leaves its block without Commit, which is how a user's
        // cancel looks to the class.
        UserPageEdit edit(ccm, false);
        EXPECT_EQ(edit.PageName(), QStringLiteral("消防栓常用"));
        edit.Document().Open<ebook::TEBookRecControler>(ebook::EBookMode::Edit).SetElementValue(2, u"不要了");
        // Dropped: nothing sent, the name and the content as they were.
    }
    // Checked in both places: no change waits in the dataset to go out with a later save, and none
    // has been sent.
    EXPECT_EQ(ccm.UserPages()->ChangeCount(), 0);
    EXPECT_EQ(client.log().applyUpdates("pCCMCodeUser"), 0);

    // The stored text is already sorted: opening and confirming the form leaves it alone.
    server.exec("UPDATE CCMCODEPAGE SET PAGEDATA = '1=正常\r\n' WHERE PAGEGUID = ?", {kOwnCcmPage});
    // Names ran to Eof, so the one saved page is made current again from the top before it is
    // edited.
    ccm.UserPages()->First();
    {
        // The new name is the only difference: the document gives back the text it was loaded
        // with, so Commit has no content to send.
        UserPageEdit edit(ccm, false);
        edit.Document().Open<ebook::TEBookRecControler>(ebook::EBookMode::Edit);
        edit.Commit(QStringLiteral("消防栓(改名)"));
    }
    // The log counts over the whole test, so 1 also confirms that the dropped edit above sent
    // nothing.
    EXPECT_EQ(client.log().applyUpdates("pCCMCodeUser"), 1);
    EXPECT_EQ(client.log().applyUpdates("pCCMCodePage"), 0);
    EXPECT_EQ(Count("CCMCODEUSER WHERE PAGENAME = '消防栓(改名)'"), 1);
    EXPECT_EQ(Names(ccm), QStringLiteral("消防栓(改名)"));
}

TEST_F(UserPages, AKindWithoutPageIsRefusedByItsCodeAndChangesNothing)
{
    // The kind goes into the table before the datasets are opened, so the catalogue can offer it
    // although no page class answers to code 35.
    server.exec("INSERT INTO CAMCODE (CAMCODEID, CAMNAME, CAMDISP, CAMSUBDISP) VALUES (35, '新表', 9, 0)");
    auto pages = Open(client, seed::kProfessional);
    UserPageBook& cam = pages->Book(PageBook::PlanReview);
    ASSERT_TRUE(cam.Catalogue()->Locate("CAMCODEID", 35));
    try {
        // The constructor is expected to throw, so the next line is reached only if a page was
        // made for the unknown kind.
        UserPageEdit edit(cam, true);
        ADD_FAILURE() << "a page was made";
    } catch (const EPageCode& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("35")));
    }
    // No destructor runs for an object whose constructor threw, so the edit cannot rely on its own
    // to clean up: the dataset must already be out of insert state, without a stray row, and the
    // contents closed.
    EXPECT_EQ(cam.UserPages()->ClientDataSet()->State(), data::DataSetState::Browse);
    EXPECT_TRUE(cam.UserPages()->IsEmpty());
    EXPECT_FALSE(cam.PageContents()->Active());
}

TEST_F(UserPages, ACopyHasTheNameAndTextUnderANewKeyAndDeletingTakesTheContent)
{
    auto pages = Open(client, seed::kProfessional);
    UserPageBook& cam = pages->Book(PageBook::PlanReview);
    ASSERT_TRUE(cam.Catalogue()->Locate("CAMCODEID", kOwnCamCode));
    const QString text = Stored(PageBook::PlanReview, kOwnCamPage);
    // The text is used below to count rows, and an empty one would make that count say nothing
    // about the copy.
    ASSERT_FALSE(text.isEmpty());
    cam.CopyUserPage();
    EXPECT_EQ(Names(cam), QStringLiteral("常用概要表,常用概要表"));
    // Original and copy carry the same text and name, so each table must show two rows where it
    // had one.
    EXPECT_EQ(Count("CAMCODEPAGE WHERE PAGEDATA = ?", {text}), 2);
    EXPECT_EQ(Count("CAMCODEUSER WHERE PAGENAME = '常用概要表' AND USERID = ?", {seed::kProfessional}), 2);
    EXPECT_FALSE(cam.PageContents()->Active());

    // A page whose form was never filled: its copy gets an empty content row.
    ASSERT_TRUE(cam.Catalogue()->Locate("CAMCODEID", 3));
    {
        // Committed without opening the form at all, so this page has no content row of its own
        // for the copy to take.
        UserPageEdit edit(cam, true);
        edit.Commit(QStringLiteral("沒填的頁"));
    }
    cam.CopyUserPage();
    // Two pages bear this name by now, but only the copy joins to a content row, and its PAGEDATA
    // is null rather than an empty text.
    EXPECT_EQ(
        Count("CAMCODEPAGE P JOIN CAMCODEUSER H ON H.PAGEGUID = P.PAGEGUID WHERE H.PAGENAME = '沒填的頁'"
              " AND P.PAGEDATA IS NULL"),
        1);

    // Answers yes in place of the question a user would get. The call returns the question
    // installed before, which is put back below so that later tests do not inherit the answer.
    const DeleteQuestion before = InstallDeleteQuestion([] { return true; });
    ASSERT_TRUE(cam.Catalogue()->Locate("CAMCODEID", kOwnCamCode));
    // Found by key, since the copy has the same name.
    ASSERT_TRUE(cam.UserPages()->Locate("PAGEGUID", kOwnCamPage));
    EXPECT_TRUE(cam.DeleteUserPage());
    InstallDeleteQuestion(before);
    EXPECT_EQ(Count("CAMCODEUSER WHERE PAGEGUID = ?", {kOwnCamPage}), 0);
    EXPECT_EQ(Count("CAMCODEPAGE WHERE PAGEGUID = ?", {kOwnCamPage}), 0);
    // The copy has its own key and outlives the original.
    EXPECT_EQ(Names(cam), QStringLiteral("常用概要表"));
}

TEST_F(UserPages, AnExportImportedByAnotherUserBecomesHisPagesBesideHisOwn)
{
    auto mine = Open(client, seed::kProfessional);
    const std::vector<SavedPageRow> rows = mine->Export();
    // One seeded page in each of the three books. A row holds book number, kind code, name and
    // text, and the rows come in book order.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (SavedPageRow{1, kOwnCamCode, QStringLiteral("常用概要表"),
                                     Stored(PageBook::PlanReview, kOwnCamPage)}));
    EXPECT_EQ(rows[1], (SavedPageRow{2, kOwnCbmCode, QStringLiteral("滅火器常用"),
                                     Stored(PageBook::SiteInspection, kOwnCbmPage)}));
    EXPECT_EQ(rows[2], (SavedPageRow{3, kOwnCcmCode, QStringLiteral("消防栓常用"),
                                     Stored(PageBook::InspectionReport, kOwnCcmPage)}));
    // The window's rows are where the user left them.
    EXPECT_EQ(CurrentCode(*mine->Book(PageBook::PlanReview).Catalogue(), PageBook::PlanReview), 1);

    // A second connection to the same server, so both users share the tables and the imported rows
    // can be told apart by USERID.
    PubRMClient colleague(server);
    colleague.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
    auto theirs = Open(colleague, seed::kColleague);
    // Encoding and decoding first means the import gets what a saved file would give, not the rows
    // in memory.
    std::vector<SavedPageRow> file = DecodeSavedPages(EncodeSavedPages(rows));
    // Three rows are added by hand: a kind the first book does not have, a book number that does
    // not exist, and a known kind with no text.
    file.push_back({1, 99, QStringLiteral("沒有這種表"), QStringLiteral("1=x")});
    file.push_back({7, 1, QStringLiteral("別的系統"), QString()});
    file.push_back({3, 3, QStringLiteral("空的"), QString()});
    const UserPageSet::ImportResult result = theirs->Import(file);
    // The three exported rows and the empty one make 4; the other two are skipped without stopping
    // the import.
    EXPECT_EQ(result.imported, 4);
    ASSERT_EQ(result.skipped.size(), 2u);
    const QString note = ImportNote(result);
    EXPECT_TRUE(note.contains(QStringLiteral("已匯入4頁"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("審查案件 表單代碼99 沒有這種表"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("別的系統"))) << note.toStdString();

    // His own page of before, and one of each row imported.
    EXPECT_EQ(Count("CAMCODEUSER WHERE USERID = ?", {seed::kColleague}), 2);
    // Only one page of this book exists for him, which is why the scalar query below can pick it
    // by user alone.
    EXPECT_EQ(Count("CBMCODEUSER WHERE USERID = ?", {seed::kColleague}), 1);
    EXPECT_EQ(Count("CCMCODEUSER WHERE USERID = ?", {seed::kColleague}), 2);
    // Every imported page has its content, an empty one too.
    EXPECT_EQ(Count("CCMCODEPAGE P JOIN CCMCODEUSER H ON H.PAGEGUID = P.PAGEGUID WHERE H.USERID = ?",
                    {seed::kColleague}),
              2);
    EXPECT_EQ(server
                  .scalar("SELECT P.PAGEDATA FROM CBMCODEPAGE P JOIN CBMCODEUSER H ON H.PAGEGUID = P.PAGEGUID"
                          " WHERE H.USERID = ?",
                          {seed::kColleague})
                  .toString(),
              Stored(PageBook::SiteInspection, kOwnCbmPage));
    // Names are not compared: the same file twice gives every page twice.
    theirs->Import(rows);
    // The export has one row for this book, so a second import takes the count from 1 to 2.
    EXPECT_EQ(Count("CBMCODEUSER WHERE USERID = ?", {seed::kColleague}), 2);
    // The exporting user's pages are untouched.
    EXPECT_EQ(Count("CAMCODEUSER WHERE USERID = ?", {seed::kProfessional}), 1);
}

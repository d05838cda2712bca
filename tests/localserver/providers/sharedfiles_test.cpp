// The shared files' steps over the real IPubRM providers of the localserver in-process: a file is
// added as its list row and its content, viewed through a private temporary file, re-classified
// and deleted with its content; only an account the authority lets keep the files may change them.

#include "tests/localserver/providers/providerserver.h"

#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/data/reconcileform.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/dataerror.h"
#include "shell/data/sharedfiles.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pubrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;
using data::ReconcileAction;

namespace {

// A client's shared files on its IPubRM connection.
struct FilesClient {
    // The members are initialised in the order they are declared, so both data sets exist before
    // the shared files are built on them. The client makes the data sets and nothing here deletes
    // them.
    explicit FilesClient(PubRMClient& client)
        : atts(client.make<TCMAttsCDS>()), content(client.make<TCMFilesCDS>()), files(*atts, *content)
    {
    }
    TCMAttsCDS* atts;
    TCMFilesCDS* content;
    TSharedFiles files;
};

// The picked files' contents by name; a name maps to what ProcessFile would store.
TSharedFiles::ProcessFile Contents(const QHash<QString, QByteArray>& contents)
{
    // The table is captured by copy, so a temporary one may be passed in. A name it lacks gives
    // empty content, which is how a test picks an empty file.
    return [contents](QString& file) { return contents.value(file); };
}

// Two accounts of the same kind and company on one server, so a difference in what they may do
// comes from the account itself.
class SharedFiles : public ::testing::Test {
protected:
    SharedFiles()
    {
        maintainer.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
        user.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
    }
    // Asks the server's database directly, past the clients' data sets, to tell what was stored
    // from what a client shows.
    int stored(const QString& sql) { return server.scalar(sql).toInt(); }

    ProviderServer server;
    PubRMClient maintainer{server};
    PubRMClient user{server};
};

}  // namespace

TEST(SharedFileNames, TheNameLosesItsFolderAndKeepsItsExtensionWithinSixtyBytes)
{
    const QString longBase(70, u'a');
    const QString longChinese(40, u'檔');  // two bytes each
    // The extension is kept whole and the base is cut to what remains: 60 - 4 for ".pdf" leaves 56
    // letters, and 60 - 5 for ".docx" leaves 55 bytes, room for 27 two-byte characters. That name
    // ends at 59 bytes because a character is not split.
    const struct {
        QString path;
        QString name;
    } cases[] = {
        {"/home/u/文件/規範.pdf", "規範.pdf"},
        {"/tmp/" + longBase + ".pdf", QString(56, u'a') + ".pdf"},
        {"/tmp/" + longChinese + ".docx", QString(27, u'檔') + ".docx"},
        {"/tmp/" + longBase, QString(60, u'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedFileName(c.path), c.name) << c.path.toStdString();
}

TEST_F(SharedFiles, AddedFilesAreListedWithTheirContentAndEmptyOnesAreSkipped)
{
    FilesClient m(maintainer);
    m.files.Query();
    const int before = m.atts->RecordCount();
    // Three files are picked but 空白.txt has no entry in the table, so its content is empty and it
    // is not counted in the result.
    const int added = m.files.Add({"/tmp/a/新表格.pdf", "/tmp/a/空白.txt", "/tmp/a/規定.docx"},
                                  Contents({{"/tmp/a/新表格.pdf", "%PDF-1.4"}, {"/tmp/a/規定.docx", "PK"}}));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMATTS"), before + 2);
    // Joining on the GUID shows that the content is tied to its own list row, not merely stored.
    EXPECT_EQ(server
                  .scalar("SELECT F.CMFILE FROM CMATTS A JOIN CMFILES F ON F.CMATTSGUID = A.CMATTSGUID"
                          " WHERE A.FILENAME = '新表格.pdf'")
                  .toByteArray(),
              "%PDF-1.4");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMATTS WHERE FILENAME = '空白.txt'"), 0);
    // A new file has no kind until it is changed.
    EXPECT_EQ(server.scalar("SELECT UKIND FROM CMATTS WHERE FILENAME = '規定.docx'").toString(), "");
    EXPECT_TRUE(m.content->Active() == false);
}

TEST_F(SharedFiles, AnOrdinaryAccountCannotAddChangeOrDeleteAFile)
{
    FilesClient u(user);
    u.files.Query();
    const int before = u.atts->RecordCount();
    {
        ScriptedReconcileForms forms;
        // The answer has to be queued before the call that makes the server refuse, as the form is
        // shown during that call.
        forms.enqueue(ReconcileAction::Cancel);
        EXPECT_EQ(u.files.Add({"/tmp/x.pdf"}, Contents({{"/tmp/x.pdf", "x"}})), 0);
        ASSERT_EQ(forms.shown().size(), 1u);
        EXPECT_EQ(forms.shown()[0].message, "您沒有異動這筆資料的權限");
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMATTS"), before);
    // The count of list rows serves for the contents too, since the seeded files have one content
    // row each.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMFILES"), before);
    // The refused row is gone from the client's list as well, not just absent on the server.
    EXPECT_EQ(u.atts->RecordCount(), before);
    {
        ScriptedReconcileForms forms;
        forms.enqueue(ReconcileAction::Cancel);
        u.atts->First();
        u.atts->Edit();
        u.atts->UKIND->setAsString("改過");
        // A refused edit is told by the result, whereas the refused deletion below throws.
        EXPECT_FALSE(u.files.FinishEdit(true));
    }
    // The question is a global hook, answered yes here so that the deletion reaches the server; it
    // is put back afterwards for the tests that follow.
    InstallDeleteQuestion([] { return true; });
    ScriptedReconcileForms forms;
    forms.enqueue(ReconcileAction::Cancel);
    EXPECT_THROW(u.atts->AskDeleteRecord(true), data::DataSetError);
    InstallDeleteQuestion(nullptr);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMATTS WHERE UKIND = '改過'"), 0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMFILES"), before);
}

TEST_F(SharedFiles, AFileIsViewedChangedAndDeletedWithItsContent)
{
    QList<QUrl> opened;
    // The opener keeps a reference to the local list, so it must be taken out again before this
    // test ends. It records the address and reports success without starting a viewer.
    SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    TempFiles::instance().viewerGraceMs = 0;
    FilesClient m(maintainer);
    m.files.Query();
    // View works on the current record, so the file is located first.
    ASSERT_TRUE(m.atts->Locate("FILENAME", "fire_plan.pdf"));
    m.files.View();
    SetUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 1);
    QFile viewed(opened[0].toLocalFile());
    // The temporary file carries the listed name, which is what a viewer would show.
    EXPECT_TRUE(viewed.fileName().endsWith("/fire_plan.pdf"));
    ASSERT_TRUE(viewed.open(QIODevice::ReadOnly));
    const QByteArray content = viewed.readAll();
    EXPECT_EQ(content,
              server
                  .scalar("SELECT F.CMFILE FROM CMFILES F JOIN CMATTS A ON A.CMATTSGUID = F.CMATTSGUID"
                          " WHERE A.FILENAME = 'fire_plan.pdf'")
                  .toByteArray());
    EXPECT_TRUE(content.startsWith("%PDF-"));
    // The content data set is open just for the viewing.
    EXPECT_FALSE(m.content->Active());

    // The kinds in use, each once in list order; the current file stays current.
    EXPECT_EQ(m.files.KindsInUse(), (QStringList{"", "法規", "申報表格"}));
    EXPECT_EQ(m.atts->FILENAME->AsString(), "fire_plan.pdf");

    m.atts->Edit();
    m.atts->UKIND->setAsString("範例");
    EXPECT_TRUE(m.files.FinishEdit(true));
    EXPECT_EQ(server.scalar("SELECT UKIND FROM CMATTS WHERE FILENAME = 'fire_plan.pdf'").toString(), "範例");
    // Cancelled, or confirmed without a change: nothing is sent.
    m.atts->Edit();
    m.atts->UKIND->setAsString("不要");
    // Cancelling also returns true: the result says that the edit ended without a refusal, not
    // that something was stored. The field is back at the value stored before.
    EXPECT_TRUE(m.files.FinishEdit(false));
    EXPECT_EQ(m.atts->UKIND->AsString(), "範例");

    // Taken before the deletion, after which this record is no longer the current one.
    const QString guid = m.atts->CMATTSGUID->AsString();
    InstallDeleteQuestion([] { return true; });
    EXPECT_TRUE(m.atts->AskDeleteRecord(true));
    InstallDeleteQuestion(nullptr);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CMATTS WHERE CMATTSGUID = ?", {guid}).toInt(), 0);
    // The client deletes the list row alone; its content must go with it.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CMFILES WHERE CMATTSGUID = ?", {guid}).toInt(), 0);
}

TEST_F(SharedFiles, AListRowLeftWithoutContentIsNotListed)
{
    // An add that failed after its list row was stored.
    server.exec(
        "INSERT INTO CMATTS (CMATTSGUID, UDATE, UKIND, FILENAME) VALUES"
        " ('{00000000-0000-0000-0000-0000000000AA}', '2026/05/20 10:00:00', '', 'half.pdf')");
    // An ordinary account is enough, as the list is just read here.
    FilesClient u(user);
    u.files.Query();
    EXPECT_FALSE(u.atts->Locate("FILENAME", "half.pdf"));
}

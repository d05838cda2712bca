// The attachment operations of the plan-review case frame against localserver in-process:
// upload numbering, the correction that keeps one superseded copy, change requests, the export
// and the reviewed drawings.

#include "cases/cam_cbm/caseattachments.h"

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/workspace/caseupload.h"
#include "platform/rpc/errors.h"
#include "services/qrakalibrary.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The tests lean on the seeded rows behind these keys, so a change to the seed data has to keep
// them. The closed case, for example, must have two attachments with sequences 0 and 1, and the
// archived case two as well.
const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");       // 未掛號
const QString kReceivedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}");  // 已收件
const QString kClosedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}");    // 已結案
const QString kArchivedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000007}");  // archived
// The received case's drawing (sequence 1, "有缺失").
const QString kDeficientDrawing = QStringLiteral("{CA3E5EED-0000-4000-8101-000000000003}");

// Gives an empty array when the file cannot be opened, so an export that was not written shows up
// as a failed content check.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The server as the client reaches it, except that the applies of the providers named fail as
// when the server cannot be reached.
class UnreachableApplies : public data::ProviderConnection {
public:
    // Only a reference is kept, so the wrapped connection must outlive this object.
    explicit UnreachableApplies(data::ProviderConnection& server) : m_server(server) {}
    // Reads pass through even for a failing provider, so datasets can still be opened and read
    // while their applies fail.
    QByteArray GetRecords(const QString& providerName, const data::ParamList& params,
                          int packetRecords) override
    {
        return m_server.GetRecords(providerName, params, packetRecords);
    }
    // The name is tested before anything is forwarded: for a failing provider the delta does not
    // get to the server, so the database stays as it was before the call.
    data::ApplyResult ApplyUpdates(const QString& providerName, const QByteArray& delta,
                                   int maxErrors) override
    {
        if (failing.contains(providerName))
            throw rpc::TransportError(QStringLiteral("無法連線伺服器"));
        return m_server.ApplyUpdates(providerName, delta, maxErrors);
    }
    // The datasets' calls go through here.
    void route(const CAMAttachmentSets& s)
    {
        // The attachments (s.atts) are missing here on purpose of structure: they are nested in a
        // field of s.cam, so their changes travel with its apply and fail under "pCAM". The
        // archived files are not rerouted either.
        for (TServerGenCDS* ds : std::initializer_list<TServerGenCDS*>{
                 s.cam, s.files, s.requests, s.superseded, s.supersededFiles, s.supersededContents})
            ds->ClientDataSet()->setRemoteServer(this);
    }

    // Provider names that fail, matched exactly. The set is read at each apply, so a test can let
    // the same datasets fail first and succeed after clear().
    QSet<QString> failing;

private:
    data::ProviderConnection& m_server;
};

// Googletest builds a new fixture object for each test, so each one gets its own session, server
// object, client and folder, and starts with the professional of the seed data signed in.
class CAMAttachmentsOnServer : public ::testing::Test {
protected:
    CAMAttachmentsOnServer()
    {
        // The call hands back the source installed before, which the destructor needs. The lambda
        // returns a copy of the session made at the moment of the call, so the user set in the
        // lines below is seen although the source is installed first.
        m_previous = cases::InstallCaseSession([this] { return session; });
        session.user.setUserID(QString(seed::kProfessional));
        session.user.setUserKind(TKaUserKind_KaUSER);
        session.user.setCompID(QString(seed::kCompany));
        // The client gets the same user, kind and company as the session. If one is changed the
        // other has to follow, or the two would stand for different users.
        client.as(QString(seed::kProfessional), TKaUserKind_KaUSER, QString(seed::kCompany));
    }
    // The installed lambda points to this fixture, so it must be replaced before the fixture is
    // gone.
    ~CAMAttachmentsOnServer() override { cases::InstallCaseSession(m_previous); }

    // The frame's datasets of one case, opened as the frame opens them.
    CAMAttachmentSets open(const QString& key)
    {
        CAMAttachmentSets s;
        s.cam = client.make<TCAMCDSEx>();
        // Not a dataset with its own provider call but the nested one in the qCAMAtts field of
        // s.cam, which is why it is never opened here and follows s.cam. The cast is sound because
        // the object was made as TCAMCDSEx just above.
        s.atts =
            TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(s.cam, static_cast<TCAMCDSEx*>(s.cam)->qCAMAtts);
        // This dataset, the archived files and the superseded contents are created but left
        // closed. They deal with file contents, which are not needed to list a case.
        s.files = client.make<TCAMFilesCDS>();
        s.archivedFiles = client.make<T_CAMFilesCDS>();
        auto* requests = client.make<TCAMAttcCDSEx>();
        s.requests = requests;
        s.superseded = client.make<TCAMAttzCDS>();
        s.supersededFiles = client.make<TCAMAttfCDS>();
        s.supersededContents = client.make<TCAMAttfFilesCDS>();
        // The key has to be set before Open, since the parameters choose the rows that are
        // fetched.
        s.cam->ParamCAMID->setAsString(key);
        s.cam->Open();
        // These three belong to the case through the same CAMID parameter. It is set by name
        // because the loop sees them only through their common base class.
        for (auto* ds : std::initializer_list<TBaseCAMRMCDS*>{s.requests, s.superseded, s.supersededFiles}) {
            ds->Params().ParamByName(QStringLiteral("CAMID")).setAsString(key);
            ds->Open();
        }
        return s;
    }

    // Creates real files whose content is their own name, so "c.pdf" holds the five bytes c.pdf
    // and a test can recognise the content in the database. Refusals are not reported: a refused
    // file would show as a lower count in the calling test.
    std::unique_ptr<TCaseUploadFiles> picked(const QStringList& names)
    {
        auto list = std::make_unique<TCaseUploadFiles>(true);
        QStringList paths;
        for (const QString& name : names) {
            // The file object ends with each pass, which closes it and flushes the bytes to disk
            // before AddFiles gets the path.
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            paths.append(file.fileName());
        }
        QStringList refusals;
        list->AddFiles(paths, refusals);
        return list;
    }

    // Reads the first value of the query as a number; a null or non-numeric value counts as 0.
    int count(const QString& sql, const QVariantList& values) { return server.scalar(sql, values).toInt(); }

    cases::CaseSession session;
    ProviderServer server;
    // Built from the server, so it must stay declared below it: members are constructed in this
    // order and destroyed in reverse, and the client is gone before the server is.
    CAMRMClient client{server};
    QTemporaryDir dir;

private:
    cases::CaseSessionSource m_previous;
};

TEST_F(CAMAttachmentsOnServer, UploadsAreNumberedAfterTheLastAttachmentWithTheirKinds)
{
    // Done before open(), so that the dataset loads the changed numbers. With 5 as the last
    // sequence the three files must get 6, 7 and 8.
    server.exec(QStringLiteral("UPDATE CAMATTS SET CAMSEQ = 5 WHERE CAMID = ?"), {kNewCase});
    CAMAttachmentSets s = open(kNewCase);
    auto list = picked({QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")});
    QStringList steps;
    // The first function is asked for the kind of each file while the list stands on that file,
    // which is why it can look at GetFileName(). It gives no kind for b.pdf. The second one is
    // told each name in turn.
    const int stored = TCAMAttachments(s).Upload(
        *list, [&] { return list->GetFileName() == u"b.pdf" ? QString() : QStringLiteral("62"); },
        [&](const QString& name) { steps << name; });
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(steps, (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
    EXPECT_TRUE(list->cdFiles().IsEmpty()) << "each file stored leaves the list";
    // Without IFNULL a null kind would turn the whole joined text into null; with it, b.pdf reads
    // as "7:".
    const QString sql = QStringLiteral(
        "SELECT CAMSEQ || ':' || IFNULL(CAMATTSKIND, '') FROM CAMATTS"
        " WHERE CAMID = ? AND CAMATTSNAME = ?");
    EXPECT_EQ(server.scalar(sql, {kNewCase, "a.pdf"}).toString(), u"6:62");
    EXPECT_EQ(server.scalar(sql, {kNewCase, "b.pdf"}).toString(), u"7:");
    EXPECT_EQ(server.scalar(sql, {kNewCase, "c.pdf"}).toString(), u"8:62");
    // The join shows that the content is stored under the attachment's own key. The cast compares
    // bytes with bytes, not with text.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM CAMFILES F JOIN CAMATTS A ON A.CAMATTSGUID = F.CAMFILESGUID"
                        " WHERE A.CAMID = ? AND F.CAMFILE = CAST('c.pdf' AS BLOB)"),
                    {kNewCase}),
              1);
}

TEST_F(CAMAttachmentsOnServer, CorrectingADeficientFileKeepsExactlyOneSupersededCopy)
{
    CAMAttachmentSets s = open(kReceivedCase);
    // The operations work on the current record of s.atts, so the drawing has to be located before
    // each sequence of calls.
    ASSERT_TRUE(s.atts->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
    // Read before the correction, because afterwards these bytes should be found only in the
    // superseded copy.
    const QByteArray before = TCAMAttachments(s).Content();
    ASSERT_FALSE(before.isEmpty());
    const QDateTime now = QDateTime(QDate(2026, 12, 1), QTime(10, 0));

    // One correction has several effects, checked in turn below: the attachment takes the new name
    // and the state "有更正", a CAMATTZ row of kind "原件" notes the old name, and CAMATTFFILES holds
    // the old bytes.
    TCAMAttachments(s).Correct(QStringLiteral("平面圖v2.pdf"), "second", now);
    const QString state =
        QStringLiteral("SELECT CAMCHK || ':' || CAMATTSNAME FROM CAMATTS WHERE CAMATTSGUID = ?");
    EXPECT_EQ(server.scalar(state, {kDeficientDrawing}).toString(), u"有更正:平面圖v2.pdf");
    const QString kept =
        QStringLiteral("SELECT COUNT(*) FROM CAMATTZ WHERE CAMATTSGUID = ? AND CAMATTZKIND = '原件'");
    EXPECT_EQ(count(kept, {kDeficientDrawing}), 1);
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT CAMATTZMEMO FROM CAMATTZ WHERE CAMATTSGUID = ?"),
                          {kDeficientDrawing})
                  .toString(),
              u"消防設備平面圖.pdf");
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT C.CAMATTFFILE FROM CAMATTFFILES C JOIN CAMATTF F"
                                         " ON F.CAMATTFGUID = C.CAMATTFGUID WHERE F.CAMATTSGUID = ?"),
                          {kDeficientDrawing})
                  .toByteArray(),
              before);
    // OriginalContent() reads for the current record of the superseded files, a different cursor
    // from that of the attachments.
    ASSERT_TRUE(s.supersededFiles->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
    EXPECT_EQ(TCAMAttachments(s).OriginalContent(), before);

    // Corrected again: the file is replaced, no further copy is kept.
    EXPECT_EQ(s.atts->CAMATTSGUID->AsString(), kDeficientDrawing);
    // The state is now "有更正", no longer "有缺失", so this call must not keep "second" as another
    // original. Only the content in CAMFILES moves on, from "second" to "third", and both counts
    // stay at 1.
    TCAMAttachments(s).Correct(QStringLiteral("平面圖v3.pdf"), "third", now.addSecs(60));
    EXPECT_EQ(count(kept, {kDeficientDrawing}), 1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM CAMATTF WHERE CAMATTSGUID = ?"), {kDeficientDrawing}), 1);
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT CAMFILE FROM CAMFILES WHERE CAMFILESGUID = ?"),
                          {kDeficientDrawing})
                  .toByteArray(),
              QByteArray("third"));
    // The content datasets are closed again after use, so file bytes do not stay loaded between
    // operations.
    EXPECT_FALSE(s.files->Active());
    EXPECT_FALSE(s.supersededContents->Active());
}

// Files uploaded while the server cannot be reached: the attachment not stored is taken back,
// nothing waits for "存檔上傳", and every file stays listed until it is stored.
TEST_F(CAMAttachmentsOnServer, AnUploadThatDoesNotReachTheServerKeepsItsFilesListed)
{
    CAMAttachmentSets s = open(kNewCase);
    UnreachableApplies reach(*client.connection());
    // Rerouted only after open(), and needed for each set of datasets, as open() makes new ones
    // every time.
    reach.route(s);
    const int before = s.atts->RecordCount();
    auto list = picked({QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    // The attachment row is stored through this provider, so the upload breaks off at the first
    // file.
    reach.failing = {QStringLiteral("pCAM")};
    // An empty kind function is allowed; the second upload below succeeds with it too.
    EXPECT_THROW(TCAMAttachments(s).Upload(*list, {}), rpc::TransportError);
    // The row added for the first file must be gone from the dataset and from its change log. A
    // row left behind would be sent along with the next save of the case.
    EXPECT_EQ(s.atts->RecordCount(), before);
    EXPECT_EQ(s.cam->ChangeCount(), 0);
    EXPECT_FALSE(s.atts->PostCheck());
    EXPECT_EQ(list->cdFiles().RecordCount(), 2);

    // The retry uses the same datasets and the same list, which proves that the failed attempt
    // left both usable. The query counts only attachments that have their content row, so 2 means
    // both files are complete.
    reach.failing.clear();
    EXPECT_EQ(TCAMAttachments(s).Upload(*list, {}), 2);
    EXPECT_TRUE(list->cdFiles().IsEmpty());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM CAMATTS A JOIN CAMFILES F ON F.CAMFILESGUID ="
                             " A.CAMATTSGUID WHERE A.CAMID = ? AND A.CAMATTSNAME IN ('a.pdf', 'b.pdf')"),
              {kNewCase}),
        2);
}

// A correction whose first step, or whose new content, does not reach the server leaves the
// attachment as it was, no superseded copy and nothing pending.
TEST_F(CAMAttachmentsOnServer, ACorrectionThatDoesNotReachTheServerChangesNothing)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    // The first name breaks the correction at storing the old content, the second at storing the
    // new one. In the second pass earlier steps may already have been done, so there is more to
    // take back. The drawing must still be "有缺失" when the second pass opens the case.
    for (const char* provider : {"pCAMAttfFiles", "pCAMFiles"}) {
        SCOPED_TRACE(provider);
        CAMAttachmentSets s = open(kReceivedCase);
        UnreachableApplies reach(*client.connection());
        reach.route(s);
        ASSERT_TRUE(s.atts->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
        reach.failing = {QLatin1String(provider)};
        EXPECT_THROW(TCAMAttachments(s).Correct(QStringLiteral("平面圖v2.pdf"), "second", now),
                     rpc::TransportError);
        EXPECT_EQ(s.atts->CAMCHK->AsString(), u"有缺失");
        EXPECT_EQ(s.cam->ChangeCount(), 0);
        for (TServerGenCDS* ds : std::initializer_list<TServerGenCDS*>{s.superseded, s.supersededFiles})
            EXPECT_EQ(ds->ChangeCount(), 0);
        // Asks the database directly, since the dataset alone could look restored while the server
        // had kept the change.
        EXPECT_EQ(server
                      .scalar(QStringLiteral("SELECT CAMCHK FROM CAMATTS WHERE CAMATTSGUID = ?"),
                              {kDeficientDrawing})
                      .toString(),
                  u"有缺失");
    }
}

// A change request that does not reach the server leaves the requests as they were.
TEST_F(CAMAttachmentsOnServer, AChangeRequestThatDoesNotReachTheServerLeavesNoRequest)
{
    CAMAttachmentSets s = open(kReceivedCase);
    UnreachableApplies reach(*client.connection());
    reach.route(s);
    ASSERT_TRUE(s.atts->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
    reach.failing = {QStringLiteral("pCAMAttC")};
    TCAMAttachments ops(s);
    // Both requests run on the same datasets, one after the other, so a row left by either would
    // show in the checks below. They can expect an empty list because the seeded case has no
    // change requests.
    EXPECT_THROW(ops.RequestDelete(QStringLiteral("不需要")), rpc::TransportError);
    EXPECT_THROW(
        ops.RequestAdd(QStringLiteral("補充說明.pdf"), "more", QStringLiteral("02"), QStringLiteral("補件")),
        rpc::TransportError);
    EXPECT_TRUE(s.requests->IsEmpty());
    EXPECT_EQ(s.requests->ChangeCount(), 0);
}

TEST_F(CAMAttachmentsOnServer, ChangeRequestsKeepOneRequestPerAttachment)
{
    CAMAttachmentSets s = open(kReceivedCase);
    ASSERT_TRUE(s.atts->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
    TCAMAttachments ops(s);
    // A request for an existing attachment uses the attachment's key as its own CAMATTCGUID. That
    // is how one attachment comes to have one request. No kind is passed, so "01" in the result
    // comes from the attachment.
    ops.RequestChange(QStringLiteral("新平面圖.pdf"), "new drawing", QStringLiteral("位置修正"));
    const QString request = QStringLiteral(
        "SELECT CAMATTCKIND || ':' || CAMATTSNAME || ':' || CAMATTSKIND || ':'"
        " || CAMATTCMEMO || ':' || CAMATTCSTATUS FROM CAMATTC WHERE CAMATTCGUID = ?");
    EXPECT_EQ(server.scalar(request, {kDeficientDrawing}).toString(), u"變更:新平面圖.pdf:01:位置修正:申請");
    // ChangeRequestContent() reads for the current request, so the cursor of the requests has to
    // be on it.
    ASSERT_TRUE(s.requests->Locate(QStringLiteral("CAMATTCGUID"), kDeficientDrawing));
    EXPECT_EQ(ops.ChangeRequestContent(), QByteArray("new drawing"));

    // Replaces the change request under the same key, and the count stays at 1. The name is the
    // attachment's own again, not the "新平面圖.pdf" of the replaced request.
    ops.RequestDelete(QStringLiteral("不需要"));
    EXPECT_EQ(server.scalar(request, {kDeficientDrawing}).toString(),
              u"刪除:消防設備平面圖.pdf:01:不需要:申請");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAMATTC WHERE CAMID = ?"), {kReceivedCase}), 1);

    // An added file has no attachment to take a key from, so the call returns the key of the new
    // request. It comes on top of the existing one, which makes 2.
    const QString added =
        ops.RequestAdd(QStringLiteral("補充說明.pdf"), "more", QStringLiteral("02"), QStringLiteral("補件"));
    EXPECT_EQ(server.scalar(request, {added}).toString(), u"新增:補充說明.pdf:02:補件:申請");
    EXPECT_EQ(
        server.scalar(QStringLiteral("SELECT CAMATTCFILE FROM CAMATTCFILES WHERE CAMATTCGUID = ?"), {added})
            .toByteArray(),
        QByteArray("more"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAMATTC WHERE CAMID = ?"), {kReceivedCase}), 2);

    // A request without a file.
    ASSERT_TRUE(s.requests->Locate(QStringLiteral("CAMATTCGUID"), added));
    // Removes only the content row, so the request itself remains and can still be the current
    // record.
    server.exec(QStringLiteral("DELETE FROM CAMATTCFILES WHERE CAMATTCGUID = ?"), {added});
    // Caught by hand because the message matters too: a missing file must give an error with this
    // text, not empty content.
    try {
        ops.ChangeRequestContent();
        ADD_FAILURE() << "a request without a file opened";
    } catch (const AttachmentError& e) {
        EXPECT_EQ(e.message(), u"查無檔案");
    }
}

TEST_F(CAMAttachmentsOnServer, AChosenFileWithALongNameKeepsItsExtensionInTheCorrectionAndTheRequests)
{
    CAMAttachmentSets s = open(kReceivedCase);
    ASSERT_TRUE(s.atts->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
    TCAMAttachments ops(s);
    ops.Correct(QString(200, u'L') + ".jpg", "second", QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    // 56 letters and the four characters of ".jpg" make 60. The stem is cut and the extension
    // survives, so the file type is still known.
    const QString fitted = QString(56, u'L') + ".jpg";
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT CAMATTSNAME FROM CAMATTS WHERE CAMATTSGUID = ?"),
                          {kDeficientDrawing})
                  .toString(),
              fitted);
    // The CAMATTF row carries the new name, shortened in the same way; the old name goes to
    // CAMATTZMEMO.
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT CAMATTFNAME FROM CAMATTF WHERE CAMATTSGUID = ?"),
                          {kDeficientDrawing})
                  .toString(),
              fitted);

    // The 40 characters are cut to 27. With two units for each Chinese character that is 54, plus
    // 5 for ".docx", 59 in all; a 28th would give 61 and pass the 60 seen above.
    const QString added =
        ops.RequestAdd(QString(40, u'消') + ".docx", "more", QStringLiteral("02"), QStringLiteral("補件"));
    EXPECT_EQ(server.scalar(QStringLiteral("SELECT CAMATTSNAME FROM CAMATTC WHERE CAMATTCGUID = ?"), {added})
                  .toString(),
              QString(27, u'消') + ".docx");
}

TEST_F(CAMAttachmentsOnServer, ExportWritesEveryFileAndNumbersClashingNames)
{
    // Gives both attachments one name before the case is opened, to force a clash.
    server.exec(QStringLiteral("UPDATE CAMATTS SET CAMATTSNAME = '同名.pdf' WHERE CAMID = ?"), {kClosedCase});
    CAMAttachmentSets s = open(kClosedCase);
    QTemporaryDir out;
    const QStringList written = TCAMAttachments(s).ExportAll(out.path());
    // An assertion that stops the test, because the list is indexed below.
    ASSERT_EQ(written.size(), 2);
    // The directory lists by name, and a space sorts before a dot, so the numbered file comes
    // first here although it was written second.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("同名 (2).pdf"), QStringLiteral("同名.pdf")}));
    // Each file is the attachment's stored content, in the grid's order.
    for (const int sequence : {0, 1})
        EXPECT_EQ(
            ReadFile(written[sequence]),
            server
                .scalar(QStringLiteral("SELECT F.CAMFILE FROM CAMFILES F JOIN CAMATTS A ON A.CAMATTSGUID ="
                                       " F.CAMFILESGUID WHERE A.CAMID = ? AND A.CAMSEQ = ?"),
                        {kClosedCase, sequence})
                .toByteArray())
            << sequence;

    // An archived case's contents come from the archive.
    CAMAttachmentSets archived = open(kArchivedCase);
    // A folder of its own, so that the files of the first export cannot influence names or counts.
    QTemporaryDir archive;
    EXPECT_EQ(TCAMAttachments(archived).ExportAll(archive.path()).size(), 2);
    EXPECT_TRUE(
        ReadFile(QDir(archive.path()).filePath(QStringLiteral("消防設備平面圖.pdf"))).startsWith("%PDF"));
}

TEST_F(CAMAttachmentsOnServer, ReviewedDrawingsComeSignedFromTheServer)
{
    CAMAttachmentSets s = open(kClosedCase);
    // The service runs over the client's own message and channel, and so as the user the fixture
    // has set.
    auto print = CoCAMPrintService::Create(client.pubrm().message(), client.pubrm().channel());
    QTemporaryDir out;
    const QStringList written = TCAMAttachments(s).ExportReviewedDrawings(out.path(), *print);
    ASSERT_EQ(written.size(), 2);  // both attachments are reviewed
    EXPECT_TRUE(ReadFile(written[1]).startsWith("%PDF"));
    // Without a clash the stored name is used unchanged.
    EXPECT_EQ(QFileInfo(written[1]).fileName(), u"消防設備平面圖.pdf");
}

}  // namespace

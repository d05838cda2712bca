// The required-attachments checklist: the matching rules and kind guess on the tables' own
// examples, the combinations without a checklist, and the registration gate and the upload by
// checklist against a plan-review case on localserver in-process.

#include "cases/cam_cbm/cannyatts.h"
#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/workspace/caseupload.h"

#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");  // 未掛號, 新建

// Returns a reference into the list, so the list has to outlive it. An unknown name throws, which
// fails the test with that name instead of comparing against some other row.
const TCannyRow& RowNamed(const TCannyAtts& list, const char* name)
{
    for (const TCannyRow& row : list.Rows())
        if (row.Name == QString::fromUtf8(name))
            return row;
    throw std::runtime_error(name);
}

TEST(CannyAtts, RowsMatchTheirKeywords)
{
    const TCannyAtts list = TCannyAtts::ForCAM(QStringLiteral("新建"), QStringLiteral("一般建築物"));
    // The drawings row is content with one of its keywords. The others tried here need all of
    // theirs: 建造執照.pdf fits neither the copy nor the application, since both share that beginning
    // and differ in what follows.
    struct Case {
        const char* row;
        const char* file;
        bool matches;
    } cases[] = {
        {"消防圖說", "消防設備平面圖.pdf", true},  // one keyword suffices for the drawings
        {"消防圖說", "平面圖.dwg", true},
        {"消防圖說", "配置.pdf", false},
        {"建造執照影本", "建造執照.pdf", false},  // each needs its second keyword
        {"建造執照申請書", "建造執照.pdf", false},
        {"建造執照影本", "建造執照影本.jpg", true},
        {"設計、監造專技人員證書", "設計監造專技人員證書.pdf", true},
        {"設計、監造專技人員證書", "設計專技人員證書.pdf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RowNamed(list, c.row).Matches(QString::fromUtf8(c.file)), c.matches) << c.row;
    }
    // The caption shows the keyword in brackets, and the keyword may be shorter than the row's
    // name.
    EXPECT_EQ(RowNamed(list, "審查申請書").Caption(), u"審查申請書【審查申】");
}

TEST(CannyAtts, TheKindOfTheLastMatchingRowWins)
{
    const TCannyAtts cam = TCannyAtts::ForCAM(QStringLiteral("新建"), QStringLiteral("一般建築物"));
    const TCannyAtts cbm = TCannyAtts::ForCBM(QStringLiteral("新建"), QStringLiteral("一般建築物"));
    const TCannyAtts none = TCannyAtts::ForCAM(QStringLiteral("新建"), QStringLiteral("古蹟及歷史建築物"));
    EXPECT_EQ(cam.GuessKind(QStringLiteral("設計人委託書.pdf")), u"62");
    // The name contains both mandates' keywords. Their rows give 62 and 63, and the later row
    // decides, whatever the order within the file name.
    EXPECT_EQ(cam.GuessKind(QStringLiteral("監造人委託書與設計人委託書.pdf")), u"63");
    // A name that fits no row gets a fallback, which differs between the two kinds of case: 02 for
    // the plan review and 99 for the site inspection.
    EXPECT_EQ(cam.GuessKind(QStringLiteral("照片.jpg")), u"02");
    EXPECT_EQ(cbm.GuessKind(QStringLiteral("照片.jpg")), u"99");
    EXPECT_EQ(cbm.GuessKind(QStringLiteral("消防竣工平面圖.pdf")), u"90");
    EXPECT_EQ(none.GuessKind(QStringLiteral("設計人委託書.pdf")), u"02");  // only the current rows count
}

// Checks each combination by its number of required and optional rows, so a row that is added,
// lost or changes sides shows up.
TEST(CannyAtts, CombinationsPickTheirRows)
{
    // Adds up the required flags as 0 or 1 and takes the rest as optional: 15 rows with 8 required
    // give the pair 8 and 7.
    const auto required = [](const TCannyAtts& list) {
        int count = 0;
        for (const TCannyRow& row : list.Rows())
            count += row.IsForce;
        return std::pair<int, int>(count, int(list.Rows().size()) - count);
    };
    // Zero and zero stands for a combination without a checklist. Unknown texts do not end up
    // there but get the list of a new ordinary building.
    struct Case {
        bool cam;
        const char *mKind, *sKind;
        int required, optional;
    } cases[] = {
        {true, "新建", "一般建築物", 8, 7},
        {true, "增建", "一般建築物", 9, 7},
        {true, "變更用途", "一般建築物", 8, 6},
        {true, "室內裝修", "臨時建築物", 8, 6},
        {true, "新建", "古蹟及歷史建築物", 0, 0},
        {true, "變更用途", "古蹟及歷史建築物", 9, 5},
        {true, "不明", "不明", 8, 7},  // unknown texts: 新建 on 一般建築物
        {false, "新建", "一般建築物", 10, 2},
        {false, "變更用途", "一般建築物", 12, 2},
        {false, "室內裝修", "特種建築物", 9, 4},
        {false, "新建", "補領使用執照建物", 9, 2},
        {false, "改建", "補領使用執照建物", 0, 0},
        {false, "新建", "古蹟及歷史建築物", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cam << c.mKind << c.sKind);
        const QString m = QString::fromUtf8(c.mKind), s = QString::fromUtf8(c.sKind);
        const TCannyAtts list = c.cam ? TCannyAtts::ForCAM(m, s) : TCannyAtts::ForCBM(m, s);
        EXPECT_EQ(required(list), std::make_pair(c.required, c.optional));
    }
    // Rows keep the table's order: the drawings row closes the list.
    const TCannyAtts list = TCannyAtts::ForCAM(QStringLiteral("新建"), QStringLiteral("一般建築物"));
    // Order is part of the rules, because the last matching row decides the kind of a file; the
    // upload test also relies on the drawings being last.
    EXPECT_EQ(list.Rows().front().Name, u"審查申請書");
    EXPECT_EQ(list.Rows().back().Name, u"消防圖說");
}

TEST(CannyAtts, StatusTexts)
{
    // The first flag says whether the file is there, the second whether it is required.
    EXPECT_EQ(CannyStatusText(true, true), u"已上傳");
    EXPECT_EQ(CannyStatusText(false, false), u"未上傳(非必要)");
    EXPECT_EQ(CannyStatusText(false, true), u"未上傳(必要)");
}

// Adds a temporary folder to the logged-in professional, since the upload works on real files from
// disk.
class CannyAttsOnServer : public ::testing::Test {
protected:
    CannyAttsOnServer()
    {
        m_previous = cases::InstallCaseSession([this] { return session; });
        session.user.setUserID(QString(seed::kProfessional));
        session.user.setUserName(QStringLiteral("王小明"));
        session.user.setUserKind(TKaUserKind_KaUSER);
        session.user.setCompID(QString(seed::kCompany));
        client.as(QString(seed::kProfessional), TKaUserKind_KaUSER, QString(seed::kCompany));
    }
    ~CannyAttsOnServer() override { cases::InstallCaseSession(m_previous); }

    // The attachment rows are nested in the case, while the file contents are a dataset of their
    // own, tied to the rows by the key only.
    struct Case {
        TCAMCDSEx* cam;
        TCAMAttsCDSEx* atts;
        TCAMFilesCDS* files;
    };
    Case open()
    {
        Case c;
        c.cam = client.make<TCAMCDSEx>();
        c.atts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(c.cam, c.cam->qCAMAtts);
        c.files = client.make<TCAMFilesCDS>();
        c.cam->ParamCAMID->setAsString(kNewCase);
        c.cam->Open();
        return c;
    }

    // An upload list holding files of these names.
    std::unique_ptr<TCaseUploadFiles> picked(const QStringList& names)
    {
        auto list = std::make_unique<TCaseUploadFiles>(false);
        QStringList paths;
        for (const QString& name : names) {
            // Declared inside the loop so that each file is closed and written out before the list
            // reads them.
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            paths.append(file.fileName());
        }
        QStringList refusals;
        list->AddFiles(paths, refusals);
        return list;
    }

    cases::CaseSession session;
    ProviderServer server;
    CAMRMClient client{server};
    QTemporaryDir dir;

private:
    cases::CaseSessionSource m_previous;
};

// Follows one case through the gate: seven of the eight required items leave it shut, the drawing
// opens it, and a second opening shows that the server holds the same.
TEST_F(CannyAttsOnServer, UploadsByTheChecklistAndGatesTheRegistration)
{
    // The case starts without attachments (its seeded drawing would fill the drawings row).
    server.exec(QStringLiteral("DELETE FROM CAMFILES WHERE CAMFILESGUID IN"
                               " (SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ?)"),
                {kNewCase});
    // Comes after the contents, whose deletion finds its keys through these rows.
    server.exec(QStringLiteral("DELETE FROM CAMATTS WHERE CAMID = ?"), {kNewCase});
    const TCannyAtts list = TCannyAtts::ForCAM(QStringLiteral("新建"), QStringLiteral("一般建築物"));
    Case c = open();
    const int before = c.atts->RecordCount();
    auto files = picked({QStringLiteral("審查申請書.pdf"), QStringLiteral("建造執照影本.jpg"),
                         QStringLiteral("建造執照申請書.pdf"), QStringLiteral("設計人委託書.pdf"),
                         QStringLiteral("監造人委託書.pdf"), QStringLiteral("設計監造專技人員證書.pdf"),
                         QStringLiteral("設計監造專技人員複訓證明.pdf")});
    EXPECT_EQ(UploadChecklistFiles(list, *c.atts, *c.files, *files), 7);
    EXPECT_FALSE(CAMRequiredAttsPresent(QStringLiteral("新建"), QStringLiteral("一般建築物"), *c.atts));
    // The marks run parallel to the list's rows, so the last one stands for the drawings and the
    // first for the application.
    const TCannyMarks marks = list.Evaluate(AttachmentNames(*c.atts, c.atts->CAMATTSNAME));
    EXPECT_FALSE(marks.Present.back());  // the drawings
    EXPECT_TRUE(marks.Present.front());

    // The temporary list lives to the end of the whole expression, so the files stay valid during
    // the upload.
    EXPECT_EQ(UploadChecklistFiles(list, *c.atts, *c.files, *picked({QStringLiteral("平面圖.dwg")})), 1);

    // As stored on the server: sequence numbers go on, kinds are guessed, contents are stored.
    Case again = open();
    EXPECT_EQ(again.atts->RecordCount(), before + 8);
    EXPECT_TRUE(CAMRequiredAttsPresent(QStringLiteral("新建"), QStringLiteral("一般建築物"), *again.atts));
    ASSERT_TRUE(again.atts->Locate(QStringLiteral("CAMATTSNAME"), QStringLiteral("設計人委託書.pdf")));
    EXPECT_EQ(again.atts->CAMATTSKIND->AsString(), u"62");
    const int designerSeq = again.atts->CAMSEQ->AsInteger();
    ASSERT_TRUE(again.atts->Locate(QStringLiteral("CAMATTSNAME"), QStringLiteral("平面圖.dwg")));
    EXPECT_EQ(again.atts->CAMATTSKIND->AsString(), u"01");
    // Three files of the first upload follow the designer's mandate and then comes the drawing,
    // four places on. The second upload therefore has to continue the count, not restart it.
    EXPECT_EQ(again.atts->CAMSEQ->AsInteger(), designerSeq + 4);
    // The content is the file's own name: three characters of three bytes each and .dwg make 13
    // bytes.
    EXPECT_EQ(again.atts->XSIZE->AsInteger(), QStringLiteral("平面圖.dwg").toUtf8().size());
}

// Goes past the dialog and writes the rows directly, so only the server can refuse. The limit is 8
// MiB, that is 8 * 1024 * 1024 = 8388608 bytes: exactly that many are accepted and one more is
// not.
TEST_F(CannyAttsOnServer, TheServerRefusesWhatTheUploadDialogRefuses)
{
    struct Row {
        const char* name;
        qsizetype bytes;
        bool stored;
    } rows[] = {
        {"setup.exe", 10, false},
        {"archive.7z", 10, false},
        {"exact.pdf", 8388608, true},
        {"over.pdf", 8388609, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Case c = open();
        // The next number is taken from the last row, and rows accepted in earlier rounds remain
        // on the server and count too.
        c.atts->Last();
        const int seq = c.atts->CAMSEQ->AsInteger() + 1;
        c.atts->Append();
        c.atts->CAMSEQ->setAsInteger(seq);
        c.atts->CAMATTSKIND->setAsString(QStringLiteral("02"));
        c.atts->CAMATTSNAME->setAsString(QString::fromUtf8(r.name));
        const QString key = c.atts->CAMATTSGUID->AsString();
        c.atts->Post();
        // ApplyUpdates returns the number of errors, so 0 means the server took the row. A refused
        // file type can end here, before any content is sent.
        const bool named = c.atts->ApplyUpdates(0) == 0;
        bool stored = named;
        if (named) {
            // The content goes under the attachment's key. The attachment row was given no size,
            // so a file that is too large can only be noticed when its bytes arrive.
            c.files->ParamCAMFILESGUID->setAsString(key);
            c.files->Open();
            c.files->Append();
            c.files->CAMFILESGUID->setAsString(key);
            c.files->CAMFILE->setAsBytes(QByteArray(r.bytes, 'x'));
            c.files->Post();
            stored = c.files->ApplyUpdates(0) == 0;
            c.files->Close();
        }
        EXPECT_EQ(stored, r.stored);
    }
}

}  // namespace

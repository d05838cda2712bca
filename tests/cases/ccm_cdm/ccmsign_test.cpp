// The inspection report's filing without widgets: every check before filing (a table of cases),
// the export's file names, and on localserver in-process the checks of a stored case, the
// application form's attachment and the export folder of a live and an archived case.

#include "cases/ccm_cdm/ccmsign.h"

#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::ccmrm;
using namespace casedesk::test;
using signing::Signer;
namespace seed = casedesk::localserver::seed;

namespace {

// A case every check passes.
FilingCheckData Complete()
{
    // This is the baseline that each table case copies and then spoils in one place, so it must
    // raise no message by itself. FMETHOD and FDATE stay unset on purpose, because a 符合 result
    // asks for neither.
    FilingCheckData d;
    d.MNAME = QStringLiteral("陳大同");
    d.MCADDR = d.MHADDR = d.SBMADDR = QStringLiteral("臺北市大安區信義路三段100號");
    d.USELIC = QStringLiteral("(112)使字第101號");
    d.AREA = 8650.25;
    d.USENAME = d.USEREAL = QStringLiteral("集合住宅");
    d.SBMNAME = QStringLiteral("幸福大樓");
    d.IYEAR = 2026;
    d.ISEQ = QStringLiteral("上半年");
    d.BDATE = d.EDATE = QDate(2026, 3, 1).startOfDay();
    d.STATUS = QStringLiteral("符合");
    d.S103 = QStringLiteral("101");
    d.pages = {{QStringLiteral("滅火器"), QStringLiteral("1F"), QStringLiteral("1=幸福大樓")}};
    // Kind 01 is the letter and 31 the floor plan, the two kinds the checks insist on. The floor
    // plan must stay last, because the "no floor plan" case removes it with pop_back.
    d.attachments = {{QStringLiteral("委託書"), QStringLiteral("01")},
                     {QStringLiteral("平面圖"), QStringLiteral("31")}};
    return d;
}

// One row of the table: a change made to a complete case and the messages it must produce, in the
// order the checks report them.
struct CheckCase {
    const char* name;
    std::function<void(FilingCheckData&)> change;
    QStringList expected;
};

}  // namespace

// Every case compares the entire message list, so a check that fires without cause fails the test
// just as a silent one does. New checks need their message added to "everything missing" at the
// right position.
TEST(CCMFilingChecks, EachCheckNamesWhatIsMissing)
{
    // One lambda captures this by reference, which holds because the table and its calls live
    // inside this function.
    const QString needsResult = QStringLiteral("不符合");
    const std::vector<CheckCase> cases = {
        {"complete", [](FilingCheckData&) {}, {}},
        {"area below one", [](FilingCheckData& d) { d.AREA = 0.4; }, {"未輸入樓地板面積"}},
        {"year 2000", [](FilingCheckData& d) { d.IYEAR = 2000; }, {"未輸入正確申報年度(請使用西元年)"}},
        {"year 2001", [](FilingCheckData& d) { d.IYEAR = 2001; }, {}},
        {"year null", [](FilingCheckData& d) { d.IYEAR = QVariant(); }, {"未輸入正確申報年度(請使用西元年)"}},
        {"conforming without method", [](FilingCheckData& d) { d.FMETHOD.clear(); }, {}},
        {"not conforming without method and date",
         [&](FilingCheckData& d) { d.STATUS = needsResult; },
         {"未輸入改善措施", "未輸入改善期限"}},
        {"not conforming with both",
         [&](FilingCheckData& d) {
             // The result 不符合 is what makes the method and the date compulsory. The case before
             // this one sets only the status and gets both messages, and this one fills both and
             // gets none.
             d.STATUS = needsResult;
             d.FMETHOD = QStringLiteral("更換滅火器");
             d.FDATE = QDate(2026, 6, 1).startOfDay();
         },
         {}},
        {"a page without content",
         [](FilingCheckData& d) {
             // The blanks around the floor are trimmed, so " 2F " appears in the message as 2F. A
             // content of just a space and a line break counts as not entered.
             d.pages.push_back(
                 {QStringLiteral("室內消防栓"), QStringLiteral(" 2F "), QStringLiteral(" \r\n")});
         },
         {"消防設備概要表:室內消防栓2F有內容未輸入"}},
        {"no page", [](FilingCheckData& d) { d.pages.clear(); }, {"未有任何消防設備概要表"}},
        {"an attachment without kind",
         [](FilingCheckData& d) {
             // A kind made of blanks counts as unset. The letter and the floor plan are still
             // there, so no other message joins this one.
             d.attachments.push_back({QStringLiteral("照片"), QStringLiteral("  ")});
         },
         {"附件照片未設定附件類別"}},
        {"no floor plan",
         [](FilingCheckData& d) { d.attachments.pop_back(); },
         {"未有平面圖附件，請注意是否未請設定附件類別"}},
        {"no attachment",
         [](FilingCheckData& d) { d.attachments.clear(); },
         {"未有任何附件上傳", "未有委託書附件，請注意是否未設定附件類別",
          "未有平面圖附件，請注意是否未請設定附件類別"}},
        {"everything missing",
         [](FilingCheckData& d) { d = FilingCheckData{}; },
         {"未輸入管理權人", "未輸入管理權人通訊地址", "未輸入管理權人戶籍地址", "未輸入使用執照字號",
          "未輸入樓地板面積", "未輸入使用執照用途", "未輸入實際用途", "未輸入場所名稱", "未輸入場所地址",
          "未輸入正確申報年度(請使用西元年)", "未輸入申報期別", "未輸入檢修日期-起", "未輸入檢修日期-迄",
          "未輸入檢修結果", "未輸入申報分隊", "未有任何消防設備概要表", "未有任何附件上傳",
          "未有委託書附件，請注意是否未設定附件類別", "未有平面圖附件，請注意是否未請設定附件類別"}},
    };
    for (const CheckCase& c : cases) {
        // A fresh baseline for each case keeps one change from leaking into the next.
        FilingCheckData d = Complete();
        c.change(d);
        EXPECT_EQ(FilingProblems(d), c.expected) << c.name;
    }
}

// Export names are the running number padded to two digits, a hyphen, the cleaned name, a dot and
// the extension.
TEST(CCMFilingExport, FileNames)
{
    EXPECT_EQ(ExportAttachmentFileName(1, QStringLiteral("檢修申報申請書"), QStringLiteral("pdf")),
              u"01-檢修申報申請書.pdf");
    // All nine characters that Windows forbids in file names and that occur here are dropped, not
    // replaced, which leaves abcdefghi.
    EXPECT_EQ(ExportAttachmentFileName(12, QStringLiteral("a\\b/c:d*e\"f<g>h|i?"), QStringLiteral("jpg")),
              u"12-abcdefghi.jpg");
    // Two digits are a minimum, so 100 is written in full. Dots in the name are kept and an empty
    // extension still brings its dot: "100-", then "..", then "." gives "100-...".
    EXPECT_EQ(ExportAttachmentFileName(100, QStringLiteral(".."), QStringLiteral("")), u"100-...");
    // The signer's suffix goes after the complete file name, extension included, so a signature
    // sorts right behind the file it belongs to.
    EXPECT_EQ(ExportSignatureFileName(QStringLiteral("01-a.pdf"), Signer::M3), u"01-a.pdf.m3.sig");
    // Certificates carry no running number, because each signer has one for the whole case and not
    // one for each file.
    EXPECT_EQ(ExportCertificateFileName(Signer::M1), u"承辦人員.cer");
    EXPECT_EQ(ExportCertificateFileName(Signer::M2), u"專技人員.cer");
    EXPECT_EQ(ExportCertificateFileName(Signer::M3), u"專業機構.cer");
}

namespace {

QString SeedCase(int n)
{
    // The number fills the last place of the key, so n has to be a single digit for the key to
    // keep its length.
    return QStringLiteral("{CC3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// 1 編輯中 with company, 3 申報中 without company, 6 已受理 and archived.
const QString kEditing = SeedCase(1), kFiledAlone = SeedCase(3), kArchived = SeedCase(6);

// Each test gets its own server, client and empty export folder, so changes to the seeded rows and
// exported files don't reach the next test.
class CCMFilingOnServer : public ::testing::Test {
protected:
    CCMFilingOnServer() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    // Every call builds a new filing, so a test can change rows with server.exec first and then
    // open the case to see them.
    std::unique_ptr<TCCMFiling> open(const QString& key)
    {
        return std::make_unique<TCCMFiling>(client.connection(), key);
    }
    // Exports the case into the temporary folder and returns the sorted names found there. On the
    // way it checks that the progress callback, the report and the folder agree. OpenContents has
    // to come before Export.
    QStringList exported(TCCMFiling& filing)
    {
        filing.OpenContents();
        QStringList steps;
        signing::ExportReport report(dir.path());
        filing.Export(report, [&steps](const QString& name) { steps << name; });
        // The callback must be given the attachments' names in FileNames order, so this comparison
        // is made without sorting.
        EXPECT_EQ(steps, filing.FileNames());
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        files.sort();
        // The report names every file written, and nothing is missing.
        QStringList written = report.written();
        // The folder listing and the report may differ in order, so both are sorted before they
        // are compared.
        written.sort();
        EXPECT_EQ(written, files);
        EXPECT_TRUE(report.missing().isEmpty());
        return files;
    }
    // The stored content of the case's attachment of that running number.
    QByteArray stored(const QString& key, int sequence, const char* table = "CCMFILES")
    {
        // The table name is put in with arg because SQL can't bind a table name as a parameter.
        // CCMSEQ counts from 0 while exported names count from 1, so sequence 1 belongs to the
        // file starting with 02.
        return server
            .scalar(QStringLiteral("SELECT F.CCMFILE FROM CCMATTS A JOIN %1 F ON F.CCMGUID = A.CCMATTSID"
                                   " WHERE A.CCMID = ? AND A.CCMSEQ = ?")
                        .arg(QLatin1String(table)),
                    {key, sequence})
            .toByteArray();
    }
    QByteArray read(const QString& name)
    {
        QFile file(QDir(dir.path()).filePath(name));
        // The word "missing" keeps a file that can't be opened apart from one that is empty, and
        // shows up plainly in a failed comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }

    // The client is built from the server, so the server must be declared first. Members are
    // destroyed in reverse order, which lets the client go before it.
    ProviderServer server;
    CCMRMClient client{server};
    QTemporaryDir dir;
};

}  // namespace

TEST_F(CCMFilingOnServer, TheStoredCaseIsReadForTheChecks)
{
    EXPECT_EQ(open(kEditing)->Problems(), QStringList{});
    // Two fields and one page are spoiled, which must give exactly three messages in the order of
    // the checks. An area of 0 is below the limit of one.
    server.exec("UPDATE CCM SET MNAME = NULL, AREA = 0 WHERE CCMID = ?", {kEditing});
    server.exec("UPDATE CCMPAGE SET CCMDATA = NULL WHERE CCMPAGEGUID = ?",
                {QStringLiteral("{CC3E5EED-0000-4000-8011-000000000001}")});
    const QStringList problems = open(kEditing)->Problems();
    // The size is asserted, not merely expected, because the lines below index the list.
    ASSERT_EQ(problems.size(), 3);
    EXPECT_EQ(problems[0], u"未輸入管理權人");
    EXPECT_EQ(problems[1], u"未輸入樓地板面積");
    EXPECT_TRUE(problems[2].startsWith(u"消防設備概要表:")) << problems[2].toStdString();
    EXPECT_TRUE(problems[2].endsWith(u"1F-12F有內容未輸入")) << problems[2].toStdString();
}

TEST_F(CCMFilingOnServer, TheApplicationFormIsAddedOnceAndReplaced)
{
    auto filing = open(kEditing);
    // The contents have to be open before a form can be stored. The empty form is refused by an
    // exception and leaves no attachment behind, as the three names further down confirm.
    filing->OpenContents();
    EXPECT_THROW(filing->StoreApplicationForm(QByteArray()), signing::SigningError);
    filing->StoreApplicationForm("first");
    // The second call must overwrite the row the first one added, so the list grows by one name
    // and the content is the later bytes.
    filing->StoreApplicationForm("second");
    EXPECT_EQ(filing->FileNames(), (QStringList{"委託書", "平面圖", "檢修申報申請書"}));
    // The fields are read from the current record, so this also relies on the datasets standing on
    // the form's row after the calls above.
    EXPECT_EQ(filing->cdCCMAtts->CCMATTSKIND->AsString(), u"00");
    EXPECT_EQ(filing->cdCCMFiles->CCMFILE->AsBytes(), "second");
    EXPECT_EQ(filing->cdCCMFiles->RecordCount(), 1);
}

TEST_F(CCMFilingOnServer, TwelveAttachmentsSignedByTheProfessionalAloneExportExactly)
{
    // The seeded case holds the form, the letter and the floor plan; nine more photographs.
    for (int i = 3; i <= 11; ++i) {
        // The index is padded to two digits, so the keys end in 03 to 11 and keep the length of a
        // GUID.
        const QString key =
            QStringLiteral("{CC3E5EED-0000-4000-8099-0000000000%1}").arg(i, 2, 10, QChar(u'0'));
        // The colon in the stored name must disappear on export: 照片:3 becomes 04-照片3.jpg, numbered
        // one higher than its CCMSEQ.
        server.exec(
            "INSERT INTO CCMATTS (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT)"
            " VALUES (?, ?, ?, '11', ?, 'jpg')",
            {key, kFiledAlone, i, QStringLiteral("照片:%1").arg(i)});
        server.exec("INSERT INTO CCMFILES (CCMGUID, CCMFILE) VALUES (?, ?)", {key, QByteArray("jpeg")});
    }
    // Each signature contains its own attachment's key, so a signature written next to the wrong
    // file would be noticed.
    server.exec(
        "UPDATE CCMFILES SET CCMM2SIG = CAST('sig-' || CCMGUID AS BLOB)"
        " WHERE CCMGUID IN (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ?)",
        {kFiledAlone});
    // Just the professional's certificate is stored, so one .cer file is expected and no .m1.sig
    // or .m3.sig.
    server.exec("INSERT INTO CCMCER (CCMID, CCMM2CER) VALUES (?, ?)",
                {kFiledAlone, QByteArray("professional")});

    auto filing = open(kFiledAlone);
    QStringList expected{QStringLiteral("專技人員.cer"), QStringLiteral("01-檢修申報申請書.pdf"),
                         QStringLiteral("02-委託書.pdf"), QStringLiteral("03-平面圖.jpg")};
    for (int i = 3; i <= 11; ++i)
        expected << QStringLiteral("%1-照片%2.jpg").arg(i + 1, 2, 10, QChar(u'0')).arg(i);
    // Every attachment gets a signature and the certificate doesn't: 12 attachments, 12 signatures
    // and 1 certificate make 25 files.
    QStringList withSignatures;
    for (const QString& name : expected) {
        withSignatures << name;
        if (!name.endsWith(u".cer"))
            withSignatures << name + QStringLiteral(".m2.sig");
    }
    withSignatures.sort();
    EXPECT_EQ(exported(*filing), withSignatures);
    EXPECT_EQ(read(QStringLiteral("專技人員.cer")), "professional");
    // This proves that the query finds a real document, so the comparison after it can't pass on
    // empty content.
    EXPECT_TRUE(stored(kFiledAlone, 1).startsWith("%PDF-"));
    EXPECT_EQ(read(QStringLiteral("02-委託書.pdf")), stored(kFiledAlone, 1));
    EXPECT_EQ(read(QStringLiteral("12-照片11.jpg.m2.sig")), "sig-{CC3E5EED-0000-4000-8099-000000000011}");
}

TEST_F(CCMFilingOnServer, AnArchivedCaseExportsFromTheArchive)
{
    // The three certificates are the single letters o, p and c, and the signatures below are the
    // words one, two and three. A mixed-up signer is therefore visible in the file's content.
    server.exec("INSERT INTO CCMCERHIS (CCMID, CCMM1CER, CCMM2CER, CCMM3CER) VALUES (?, X'6F', X'70', X'63')",
                {kArchived});
    server.exec(
        "UPDATE CCMFILESHIS SET CCMM1SIG = X'6F6E65', CCMM2SIG = X'74776F', CCMM3SIG = X'7468726565'"
        " WHERE CCMGUID IN (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ?)",
        {kArchived});
    // A live row of the same key would be the wrong source.
    server.exec("INSERT INTO CCMCER (CCMID, CCMM2CER) VALUES (?, ?)", {kArchived, QByteArray("live")});

    auto filing = open(kArchived);
    ASSERT_TRUE(filing->Archived());
    QStringList expected{"承辦人員.cer", "專技人員.cer", "專業機構.cer"};
    // Three signers for three attachments give 3 certificates, 3 documents and 9 signatures, 15
    // files together.
    for (const char* name : {"01-檢修申報申請書.pdf", "02-委託書.pdf", "03-平面圖.jpg"}) {
        expected << QString::fromUtf8(name);
        for (const char* sig : {".m1.sig", ".m2.sig", ".m3.sig"})
            expected << QString::fromUtf8(name) + QLatin1String(sig);
    }
    expected.sort();
    EXPECT_EQ(exported(*filing), expected);
    // The archive's "p" must win over the "live" certificate inserted above under the same key.
    EXPECT_EQ(read(QStringLiteral("專技人員.cer")), "p");
    EXPECT_EQ(read(QStringLiteral("03-平面圖.jpg.m3.sig")), "three");
    EXPECT_TRUE(stored(kArchived, 0, "CCMFILESHIS").startsWith("%PDF-"));
    EXPECT_EQ(read(QStringLiteral("01-檢修申報申請書.pdf")), stored(kArchived, 0, "CCMFILESHIS"));
}

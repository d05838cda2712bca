// The files a new database starts with, outside the inspection reports (those are tested with
// their admin commands): every seeded attachment, record, shared file and account picture is a
// file of the kind its name says, made from its case; the application forms are the print
// service's of their case. And the closed plan-review and site-inspection cases signed by the
// demo's citizen card as the closing signature leaves them: the server's own check passes, and
// one signature verifies with the openssl command alone.

#include "localserver/admin.h"
#include "platform/image/pictureformat.h"
#include "tests/card/softhsmtokens.h"
#include "tests/localserver/serverfixture.h"
#include "tests/support/opensslverify.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;
using casedesk::test::SoftHsmTokens;

namespace {

class DemoFiles : public ::testing::Test {
protected:
    QString run(const QStringList& command) { return RunAdmin(*db, command); }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }

    TempDatabase temp;
    std::unique_ptr<Database> db = temp.open();
};

// What a file of the name holds, as the name says: the PDF's text, the picture's size, the
// word-processor document's text, the text file's text. Empty when it is not of that kind.
QString WhatItHolds(const QString& name, const QByteArray& content)
{
    if (name.endsWith(u".pdf"))
        return content.startsWith("%PDF-") ? PdfText(content) : QString();
    if (name.endsWith(u".jpg")) {
        try {
            const QSize size = image::decodePicture(content, image::PictureFormat::Jpeg).size();
            return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        } catch (const std::exception&) {
            return {};
        }
    }
    if (name.endsWith(u".docx")) {
        // A ZIP whose first member is the package's content types, its body the document part.
        const qsizetype body = content.indexOf("word/document.xml");
        if (!content.startsWith("PK\x03\x04") || content.mid(30, 19) != "[Content_Types].xml" || body < 0)
            return {};
        return QString::fromUtf8(content.mid(body));
    }
    if (name.endsWith(u".txt"))
        return QString::fromUtf8(content);
    return {};
}

}  // namespace

TEST_F(DemoFiles, EverySeededFileIsWhatItsNameSays)
{
    // Each source: its files as rows of name, content and the case's name; then what each file
    // of a name holds besides its case's name.
    const struct {
        const char* sql;
        std::initializer_list<std::pair<const char*, const char*>> holds;
        int count;
    } sources[] = {
        {"SELECT A.CAMATTSNAME, COALESCE(F.CAMFILE, H.CAMFILE), C.CAMNAME FROM CAMATTS A"
         " JOIN CAM C ON C.CAMID = A.CAMID LEFT JOIN CAMFILES F ON F.CAMFILESGUID = A.CAMATTSGUID"
         " LEFT JOIN CAMFILESHIS H ON H.CAMFILESGUID = A.CAMATTSGUID",
         {{"審查案件申請書.pdf", "案件類別: 消防安全設備圖說審查"}, {"消防設備平面圖.pdf", "消防設備平面圖"}},
         6 + 8},  // the form of each registered case, the drawing of each
        {"SELECT A.CBMATTSNAME, COALESCE(F.CBMFILE, H.CBMFILE), C.CBMNAME FROM CBMATTS A"
         " JOIN CBM C ON C.CBMID = A.CBMID LEFT JOIN CBMFILES F ON F.CBMATTSGUID = A.CBMATTSGUID"
         " LEFT JOIN CBMFILESHIS H ON H.CBMATTSGUID = A.CBMATTSGUID",
         {{"勘查案件申請書.pdf", "案件類別: 消防安全設備竣工查驗"}, {"竣工圖.pdf", "消防安全設備竣工圖"}},
         6 + 7},
        {"SELECT P.CBMPROFNAME || '.' || P.CBMPROFEXT, COALESCE(F.CBMPROFFILE, H.CBMPROFFILE), C.CBMNAME"
         " FROM CBMPROF P JOIN CBM C ON C.CBMID = P.CBMID"
         " LEFT JOIN CBMPROFFILES F ON F.CBMPROFGUID = P.CBMPROFGUID"
         " LEFT JOIN CBMPROFFILESHIS H ON H.CBMPROFGUID = P.CBMPROFGUID",
         {{"校對竣工圖.pdf", "校對結果: 與現場相符"}},
         2},
        {"SELECT R.CBMCKATTSNAME, F.CBMCKATTSFILE, C.CBMNAME FROM MCBCA R JOIN CBM C ON C.CBMID = R.CBMID"
         " JOIN MCBMCHECKATTSFILES F ON F.CBMCKATTSGUID = R.CBMCKATTSGUID",
         {{"查驗紀錄.pdf", "消防安全設備竣工查驗紀錄"}},
         1},
        {"SELECT A.CDMATTSNAME, F.CDMFILE, C.SAMNAME FROM CDMATTS A JOIN CDM C ON C.CDMID = A.CDMID"
         " JOIN CDMFILES F ON F.CDMATTSGUID = A.CDMATTSID",
         {{"監造人委託書.pdf", "茲委託上列消防設備師擔任本工程消防安全設備監造人"},
          {"監造計劃書.pdf", "消防安全設備監造計劃書"},
          {"預埋管線查核表.pdf", "預埋管線查核表"},
          {"預埋管線照片.jpg", "800x600"}},
         4},
        {"SELECT A.FILENAME, F.CMFILE, '' FROM CMATTS A JOIN CMFILES F ON F.CMATTSGUID = A.CMATTSGUID",
         {{"fire_plan.pdf", "消防防護計畫書"},
          {"fireXplan.pdf", "消防防護計畫書 (共同)"},
          {"消防法規彙編.docx", "消防法規彙編"},
          {"說明[第2版].txt", "共用檔案說明 (第2版)"}},
         4},
        {"SELECT '專技人員證書.jpg', KaUSERIDNOFILE, '' FROM KOUSERFILES UNION ALL"
         " SELECT '近期照片.jpg', KaUSERPIC, '' FROM KOUSERFILES",
         {{"專技人員證書.jpg", "800x560"}, {"近期照片.jpg", "360x480"}},
         2},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.sql);
        QSqlQuery q = db->exec(QString::fromUtf8(source.sql));
        int files = 0;
        while (q.next()) {
            ++files;
            const QString name = q.value(0).toString(), site = q.value(2).toString();
            const QString held = WhatItHolds(name, q.value(1).toByteArray());
            ASSERT_FALSE(held.isEmpty()) << name.toStdString() << " is no file of its kind";
            if (!site.isEmpty() && !name.endsWith(u".jpg")) {
                EXPECT_TRUE(held.contains(site)) << name.toStdString() << "\n" << held.toStdString();
            }
            bool known = false;
            for (const auto& [file, text] : source.holds)
                if (name == QString::fromUtf8(file)) {
                    known = true;
                    EXPECT_TRUE(held.contains(QString::fromUtf8(text))) << name.toStdString() << "\n"
                                                                        << held.toStdString();
                }
            EXPECT_TRUE(known) << name.toStdString();
        }
        EXPECT_EQ(files, source.count);
    }

    // The application forms are the print service's of their case, printed when it was registered.
    const QString form =
        PdfText(value("SELECT F.CAMFILE FROM CAMFILES F JOIN CAMATTS A ON A.CAMATTSGUID = F.CAMFILESGUID"
                      " WHERE A.CAMID = ? AND A.CAMSEQ = 0",
                      {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}")})
                    .toByteArray());
    const QString registered = value("SELECT ADATE FROM CAM WHERE CAMID = ?",
                                     {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}")})
                                   .toString();
    for (const QString& text :
         {QStringLiteral("審查案件申請書"), QStringLiteral("案件編號: D-06"),
          QStringLiteral("專技人員: 王小明 (消設師字第0101號)"), QStringLiteral("附件 (2 件):"),
          QStringLiteral("2. 消防設備平面圖.pdf"), QStringLiteral("列印時間: ") + registered})
        EXPECT_TRUE(form.contains(text)) << text.toStdString() << "\n" << form.toStdString();
}

TEST_F(DemoFiles, TheDemoCardSignsTheClosedCasesAsTheClosingSignatureLeftThem)
{
    ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
    // Before: the closed cases carry no signature, and the server's check refuses them.
    EXPECT_THROW(run({"cam-verify", "{CA3E5EED-0000-4000-8000-000000000006}"}), AdminError);
    const QString said = run({"demo-sign", "--cards", SoftHsmTokens::Folder()});

    const struct {
        const char* module;
        const char* key;
        bool archived;
    } closed[] = {{"CAM", "{CA3E5EED-0000-4000-8000-000000000006}", false},
                  {"CAM", "{CA3E5EED-0000-4000-8000-000000000007}", true},
                  {"CBM", "{CB3E5EED-0000-4000-8000-000000000006}", false},
                  {"CBM", "{CB3E5EED-0000-4000-8000-000000000007}", true}};
    for (const auto& c : closed) {
        const QString module = QString::fromLatin1(c.module), key = QString::fromLatin1(c.key);
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(said.contains(key + QStringLiteral(" 已結案 M2 簽章 2 個檔案\n"))) << said.toStdString();
        const QString verified = run({module.toLower() + QStringLiteral("-verify"), key});
        EXPECT_TRUE(verified.endsWith(QStringLiteral("簽章驗證: 2 筆成功, 0 筆失敗\n")))
            << verified.toStdString();
        const QString his = c.archived ? QStringLiteral("HIS") : QString();
        EXPECT_EQ(value(QStringLiteral("SELECT %1M2CER FROM %1CER%2 WHERE %1ID = ?").arg(module, his), {key})
                      .toByteArray(),
                  SoftHsmTokens::Certificate("citizen"));
    }
    // Cases short of the closing signature stay unsigned.
    for (const char* table : {"CAMFILES", "CBMFILES"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2M2SIG IS NOT NULL")
                            .arg(QLatin1String(table), QLatin1String(table).left(3)))
                      .toInt(),
                  2)
            << table;

    // The closed plan review's drawing, its signature and the card's certificate in a folder, as
    // whoever receives them checks them: openssl alone.
    QTemporaryDir folder;
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QSqlQuery q =
        db->exec(QStringLiteral("SELECT F.CAMFILE, F.CAMM2SIG, C.CAMM2CER FROM CAMFILES F"
                                " JOIN CAMATTS A ON A.CAMATTSGUID = F.CAMFILESGUID"
                                " JOIN CAMCER C ON C.CAMID = A.CAMID WHERE A.CAMID = ? AND A.CAMSEQ = 1"),
                 {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}")});
    ASSERT_TRUE(q.next());
    write(QStringLiteral("消防設備平面圖.pdf"), q.value(0).toByteArray());
    write(QStringLiteral("消防設備平面圖.pdf.m2.sig"), q.value(1).toByteArray());
    write(QStringLiteral("專技人員.cer"), q.value(2).toByteArray());
    const QList<casedesk::test::OpenSslCheck> checks = casedesk::test::VerifyFolderWithOpenSsl(folder.path());
    ASSERT_EQ(checks.size(), 1);
    EXPECT_TRUE(checks[0].verified) << checks[0].output.toStdString();
}

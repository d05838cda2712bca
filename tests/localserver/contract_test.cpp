// The server through the client's own proxies over loopback: login and sessions, the version
// and clock with the admin commands, the update service, the print documents, KaPubService,
// data module registration, and bad envelopes that leave the server serving.

#include "localserver/admin.h"
#include "localserver/printdocuments.h"
#include "platform/rpc/envelope.h"
#include "services/qrakalibrary.h"
#include "services/updatelibrary.h"
#include "services/versionsupport.h"
#include "tests/card/softhsmtokens.h"
#include "tests/localserver/serverfixture.h"
#include "tests/platform/rpc/loopback.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;
using namespace Qt::StringLiterals;
using casedesk::test::SoftHsmTokens;

namespace {

// Well formed, but the key of no seeded case. A call with it gets past the check of the key's form
// and fails at the lookup, or before that at the session check when nobody is logged in.
const QString kCaseKey = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");

// The server holds a session by the client identifier in `message` and the path `main` leads to.
// Every proxy built on that pair therefore shares one session, whichever proxy logged in.
class ContractTest : public ServerTest {
protected:
    // A fresh proxy for each call is enough, because the client identifier lives in `message` and
    // not in the proxy.
    std::unique_ptr<IQRAKaService> ka() { return rpc::RemoteService(message, *main).As<IQRAKaService>(); }

    // Hands over the account exactly as the call left it: after a refusal `*out` becomes null,
    // even if the caller's pointer held an account before. Without `out` the account is dropped
    // and the session is the only effect.
    bool login(const QString& cardId, const QString& name, std::unique_ptr<TKaUserInfo>* out = nullptr)
    {
        std::unique_ptr<TKaUserInfo> user;
        const bool ok = ka()->LoginByCDC(cardId, name, user);
        if (out)
            *out = std::move(user);
        return ok;
    }

    // A call that needs the session.
    void notify()
    {
        // Used as the probe for a session: it returns quietly while there is one and throws
        // ERRNOTLOGIN otherwise. Each successful call also adds a row to KAPUBLOG, so a test that
        // counts those rows has to make its calls itself.
        CoKaPubService::Create(message, *main)->NotifyToUser(QStringLiteral("A123456789"), u"測試"_s);
    }

    QString admin(const QStringList& command)
    {
        // A connection of its own on the same file, as the admin program has.
        auto database = db.open();
        // The stream appends straight to `text`, so the string is complete when the command
        // returns, with no flush needed before it is read.
        QString text;
        QTextStream out(&text);
        RunAdminCommand(*database, command, out);
        return text;
    }

    // Posts raw bytes to a path and answers the HTTP status and body.
    std::pair<int, QByteArray> post(const QString& path, const QByteArray& body)
    {
        // Goes round the client's proxies and channel, which would seal the message properly and
        // turn a bad status into an exception.
        return PostBytes(server->url(path), body);
    }
};

}  // namespace

// The logins follow one another on the same client identifier with no logout between them; each
// simply takes the place of the one before. The card identifier of a person here is the end of his
// ID, 6789 for A123456789, while a company logs in with its whole number.
TEST_F(ContractTest, LoginAnswersTheAccountOfEachKind)
{
    std::unique_ptr<TKaUserInfo> user;
    ASSERT_TRUE(login(u"6789"_s, u"王小明"_s, &user));
    // Has to be an ASSERT: the lines below dereference the pointer, and a login that answered true
    // without an account would crash the test program.
    ASSERT_TRUE(user);
    EXPECT_EQ(user->UserID(), u"A123456789"_s);
    EXPECT_EQ(user->UserName(), u"王小明"_s);
    EXPECT_EQ(user->UserKind(), TKaUserKind_KaUSER);
    EXPECT_FALSE(user->Tester());
    EXPECT_EQ(user->CompID(), u"12345675"_s);

    // The sub-user answers the same company number as the professional above, and the next login
    // uses that very number as its card identifier.
    ASSERT_TRUE(login(u"4585"_s, u"張雅婷"_s, &user));
    EXPECT_EQ(user->UserKind(), TKaUserKind_KaSUBUSER);
    EXPECT_EQ(user->CompID(), u"12345675"_s);

    ASSERT_TRUE(login(u"12345675"_s, u"消防檢修股份有限公司"_s, &user));
    EXPECT_EQ(user->UserKind(), TKaUserKind_KaCOMPANY);
    EXPECT_EQ(user->UserName(), u"消防檢修股份有限公司"_s);

    ASSERT_TRUE(login(u"5466"_s, u"測試人員"_s, &user));
    EXPECT_TRUE(user->Tester());
    // Runs in the session of the last login, so it shows that a tester's account opens a working
    // session like the others.
    notify();
}

TEST_F(ContractTest, RefusedLoginsAnswerFalseAndLeaveNoSession)
{
    // Starts out holding an account, so that the null checks below prove the refusal cleared it; a
    // pointer that was null from the start would prove nothing.
    std::unique_ptr<TKaUserInfo> user = std::make_unique<TKaUserInfo>();
    EXPECT_FALSE(login(u"0000"_s, u"無名氏"_s, &user)) << "unknown card";
    EXPECT_FALSE(user);
    EXPECT_FALSE(login(u"7653"_s, u"陳志強"_s, &user)) << "inactive account";
    EXPECT_FALSE(user);
    EXPECT_THROW(notify(), ERRNOTLOGIN);

    // A refused card also ends the session the client had.
    ASSERT_TRUE(login(u"6789"_s, u"王小明"_s));
    // Shows the session is there before the refused login, so that the ERRNOTLOGIN after it can
    // come from nothing but the refusal.
    notify();
    // The card is the one that just logged in, with another name: both have to match the same
    // account.
    EXPECT_FALSE(login(u"6789"_s, u"王大明"_s));
    EXPECT_THROW(notify(), ERRNOTLOGIN);
}

TEST_F(ContractTest, CallsWithoutASessionGetErrNotLogin)
{
    // Caught by hand rather than with EXPECT_THROW because the words of the refusal are checked
    // too.
    try {
        notify();
        FAIL() << "called without a login";
    } catch (const ERRNOTLOGIN& e) {
        EXPECT_EQ(e.serverMessage(), u"使用者未登入"_s);
    }
    // The key names no case, yet the answer is ERRNOTLOGIN: the session is checked before the case
    // is looked for.
    EXPECT_THROW(CoCAMPrintService::Create(message, *main)->PreViewCAM(kCaseKey), ERRNOTLOGIN);

    ka()->LogOut();  // without a session: no exception
    loginProfessional();
    notify();
    ka()->LogOut();
    EXPECT_THROW(notify(), ERRNOTLOGIN);
    ka()->LogOut();  // twice: still none

    // The session belongs to the client identifier and to the authority it logged in at.
    loginProfessional();
    // A new message brings a client identifier of its own, so the same channel finds no session
    // for it.
    rpc::BinMessage other;
    EXPECT_THROW(CoKaPubService::Create(other, *main)->NotifyToUser(u"x"_s, u"y"_s), ERRNOTLOGIN);
    // The other way round: the same client identifier on another authority's path, where it has
    // not logged in.
    auto dov = channelTo(ApplicationServerPaths()[1]);
    EXPECT_THROW(CoKaPubService::Create(message, *dov)->NotifyToUser(u"x"_s, u"y"_s), ERRNOTLOGIN);
    // Neither refusal above has touched the session the client does have.
    notify();

    // The authority ends the session: the next call needs a login again.
    admin({"end-session", message.clientId().toString()});
    // The command ran on its own connection to the database file, not inside the server. The
    // refusal here therefore depends on the server looking the session up in the database at each
    // call; a copy kept in its memory would still let this one through.
    EXPECT_THROW(notify(), ERRNOTLOGIN);
}

TEST_F(ContractTest, EveryAuthorityPathAnswers)
{
    for (const QString& path : ApplicationServerPaths()) {
        // Channel and client identifier are both new for each path, so no login can lean on a
        // session from the path before it.
        auto channel = channelTo(path);
        rpc::BinMessage own;
        std::unique_ptr<TKaUserInfo> user;
        EXPECT_TRUE(
            rpc::RemoteService(own, *channel).As<IQRAKaService>()->LoginByCDC(u"1316"_s, u"林美華"_s, user))
            << path.toStdString();
        EXPECT_EQ(CoVersionSupportService::Create(own, *channel)->SupportVersion(), 1.0);
    }
    // None of the clients above logged out, so all their sessions are still open and the list must
    // show every path.
    const QString list = admin({"list-sessions"});
    for (const QString& path : ApplicationServerPaths())
        EXPECT_TRUE(list.contains(path)) << list.toStdString();
}

TEST_F(ContractTest, VersionAndClockChangesAreSeenByTheNextCall)
{
    // One proxy serves the whole test: the changed answers below show that neither the proxy nor
    // the server keeps an old value.
    auto version = CoVersionSupportService::Create(message, *main);
    EXPECT_EQ(version->SupportVersion(), 1.0);
    // The two clocks are read one after the other and compared in whole seconds, hence the
    // allowance of 2 seconds here and below.
    EXPECT_LE(qAbs(version->SysDate().secsTo(QDateTime::currentDateTime())), 2);

    admin({"version", "3.25"});
    EXPECT_EQ(version->SupportVersion(), 3.25);
    admin({"clock-skew", "43201"});
    // secsTo is positive when its argument is the later time, so a positive skew puts the server's
    // clock ahead of this machine's.
    EXPECT_NEAR(double(QDateTime::currentDateTime().secsTo(version->SysDate())), 43201.0, 2.0);
    // A new skew replaces the old one and is not added to it: after 43201, adding -43200 would
    // leave the clock 1 second ahead, whereas 43200 seconds behind is expected.
    admin({"clock-skew", "-43200"});
    EXPECT_NEAR(double(QDateTime::currentDateTime().secsTo(version->SysDate())), -43200.0, 2.0);
}

TEST_F(ContractTest, UpdateChunksReassembleExactly)
{
    auto updates = updateChannel();
    auto service = CoUpdateService::Create(message, *updates);
    // Sizes chosen around the chunk of 102400 bytes. The first file fills one chunk exactly and
    // must end there, without a further empty chunk. The second has 209800 bytes and comes as
    // 102400, 102400 and 5000.
    const struct {
        const char* name;
        qsizetype size;
        int chunks;
    } files[] = {{"exact.bin", 102400, 1}, {"three.bin", 2 * 102400 + 5000, 3}};
    for (const auto& f : files) {
        const QByteArray bytes = NumberedBytes(f.size);
        WriteFile(QDir(filesFolder()).filePath(QString::fromUtf8(f.name)), bytes);
        EXPECT_EQ(service->UpdateSize(QString::fromUtf8(f.name)), f.size);
        QByteArray got;
        // Goes in as the place to read from and comes back as the place for the next call; 0
        // coming back means the file is finished. As 0 is also the start, the loop has to test it
        // after the call, not before.
        qint32 pos = 0;
        int calls = 0;
        do {
            got += service->UpdateChunk(QString::fromUtf8(f.name), pos, 102400);
            // The bound of 10 calls ends the loop if the position never returns to 0; the count
            // check below then fails instead of the test hanging.
            ++calls;
        } while (pos != 0 && calls < 10);
        EXPECT_EQ(calls, f.chunks) << f.name;
        EXPECT_EQ(got, bytes) << f.name;
        // The same bytes in a single answer, for a client that does not ask in chunks.
        EXPECT_EQ(service->UpdateClient(QString::fromUtf8(f.name)), bytes);
    }

    WriteFile(QDir(filesFolder()).filePath(u"casedesk"_s), ProgramFileWithVersion("1.0.0.9"));
    // The server compares the version given with the one inside the file it holds: an older one
    // needs the update, an equal one does not, and a client that gives no version needs it
    // whenever the file is held.
    EXPECT_TRUE(service->UpdateCheck(u"casedesk"_s, u"1.0.0.8"_s));
    EXPECT_FALSE(service->UpdateCheck(u"casedesk"_s, u"1.0.0.9"_s));
    EXPECT_TRUE(service->UpdateCheck(u"casedesk"_s, QString()));
    EXPECT_FALSE(service->UpdateCheck(u"renewer"_s, QString())) << "not held by the server";

    // A plain name the server does not hold is no error: the chunk is empty, the position stays 0
    // and the size is 0. A client's chunk loop therefore ends after one call with nothing. Names
    // with a path in them are treated differently and throw.
    qint32 pos = 0;
    EXPECT_TRUE(service->UpdateChunk(u"renewer"_s, pos, 102400).isEmpty());
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(service->UpdateSize(u"renewer"_s), 0);
}

TEST_F(ContractTest, TraversalNamesAreRefused)
{
    // A file beside the folder that a traversal would reach.
    WriteFile(QDir(filesFolder()).filePath(u"../outside.bin"_s), "outside");
    auto updates = updateChannel();
    auto service = CoUpdateService::Create(message, *updates);
    // Covers a step up with either kind of slash, an absolute path, the bare parent and the full
    // path of the file beside the folder. The name `sub/file` would stay inside the folder and is
    // refused all the same: a name may hold no path at all.
    for (const QString& name : {u"../outside.bin"_s, u"..\\outside.bin"_s, u"/etc/passwd"_s, u".."_s,
                                u"sub/file"_s, QDir(filesFolder()).filePath(u"../outside.bin"_s)}) {
        qint32 pos = 0;
        try {
            service->UpdateChunk(name, pos, 102400);
            ADD_FAILURE() << "served " << name.toStdString();
        } catch (const rpc::RemoteException& e) {
            // The server's exception type does not cross the wire. The client gets a
            // RemoteException carrying the class name as text, so that name is what tells this
            // refusal from any other.
            EXPECT_EQ(e.className(), QLatin1String(InvalidFileNameError::kClassName));
            EXPECT_TRUE(e.serverMessage().contains(u"檔案名稱不可含路徑"_s));
        }
        // Every operation that takes a file name has to make the check for itself, so each is
        // tried with each name.
        EXPECT_THROW(service->UpdateSize(name), rpc::RemoteException);
        EXPECT_THROW(service->UpdateCheck(name, QString()), rpc::RemoteException);
        EXPECT_THROW(service->UpdateClient(name), rpc::RemoteException);
    }
}

TEST_F(ContractTest, PrintServicesAnswerTheCasesDocumentsAsPdfs)
{
    loginProfessional();
    auto cam = CoCAMPrintService::Create(message, *main);
    auto cbm = CoCBMPrintService::Create(message, *main);
    auto ccm = CoQRAKaPrintService::Create(message, *main);
    // Seeded cases of 王小明: received plan review and site inspection, an accepted report.
    const QString plan = u"{CA3E5EED-0000-4000-8000-000000000003}"_s;
    const QString site = u"{CB3E5EED-0000-4000-8000-000000000003}"_s;
    const QString report = u"{CC3E5EED-0000-4000-8000-000000000004}"_s;
    const QStringList planTexts{u"案件類別: 消防安全設備圖說審查"_s,
                                u"工程名稱: 光明商場變更設計"_s,
                                u"建築地址: 臺北市中正區重慶南路一段10號"_s,
                                u"案件狀態: 已收件"_s,
                                u"專技人員: 王小明 (消設師字第0101號)"_s,
                                u"1. 審查案件申請書.pdf"_s,
                                u"2. 消防設備平面圖.pdf"_s};
    const QStringList siteTexts{u"案件類別: 消防安全設備竣工查驗"_s, u"案件編號: S-03"_s,
                                u"工程名稱: 光明商場竣工勘查"_s,     u"案件狀態: 已收件"_s,
                                u"1. 勘查案件申請書.pdf"_s,          u"2. 竣工圖.pdf"_s};
    // Shared by the three report documents below, which carry the same facts of the case and are
    // told apart by their titles.
    const QStringList reportTexts{u"案件類別: 消防安全設備檢修申報"_s,
                                  u"案件編號: R-04"_s,
                                  u"場所名稱: 仁愛醫院"_s,
                                  u"場所地址: 臺北市大安區仁愛路四段300號"_s,
                                  u"申報狀態: 已受理"_s,
                                  u"附件 (3 件):"_s,
                                  u"3. 平面圖.jpg"_s};
    // The proxies are of different types, so each row holds its call as a function. The lambdas
    // refer to the proxies and keys above and must not outlive this test.
    const struct {
        std::function<QByteArray()> call;
        const char* name;
        QStringList texts;
    } documents[] = {
        {[&] { return cam->PreViewCAM(plan); }, "審查案件申請書", planTexts},
        {[&] { return cbm->PreViewCBM(site); }, "勘查案件申請書", siteTexts},
        {[&] { return ccm->PrintCCM(report); }, "檢修申報申請書", reportTexts},
        {[&] { return ccm->PreViewCCM(report); }, "檢修申報書", reportTexts},
        {[&] { return ccm->PrintAcceptCCM(report); }, "檢修申報受理單", reportTexts},
    };
    for (const auto& d : documents) {
        const QByteArray pdf = d.call();
        ASSERT_TRUE(pdf.startsWith("%PDF-")) << d.name;
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(d.name))) << d.name << "\n" << text.toStdString();
        for (const QString& line : d.texts)
            EXPECT_TRUE(text.contains(line)) << d.name << ": " << line.toStdString() << "\n"
                                             << text.toStdString();
    }
    // The extracted text says nothing about how it is drawn, so the font the PDF uses for its
    // Chinese text is checked separately.
    EXPECT_TRUE(PdfFonts(cam->PreViewCAM(plan)).contains(u"UKai"_s));

    // A case that is not his (林美華's) and one that does not exist print nothing.
    for (const QString& key : {u"{CC3E5EED-0000-4000-8000-000000000007}"_s, kCaseKey}) {
        // Both keys get the same class of refusal, so the answer does not tell a professional that
        // another's case exists.
        try {
            ccm->PreViewCCM(key);
            ADD_FAILURE() << "printed " << key.toStdString();
        } catch (const rpc::RemoteException& e) {
            EXPECT_EQ(e.className(), QLatin1String(kNoSuchCaseClass));
        }
    }
    // Refused for its form, under another class than a well-formed key that finds nothing.
    try {
        cam->PreViewCAM(u"'; DROP TABLE KaUSER; --"_s);
        FAIL() << "a key that is no record key";
    } catch (const rpc::RemoteException& e) {
        EXPECT_EQ(e.className(), u"EInvalidKey"_s);
    }
}

// A reviewed drawing comes as the authority's document of it: its case, the drawing, the review,
// and the professional's signature of its stored content checked against the case's certificate.
TEST_F(ContractTest, TheSignedDrawingIsMadeFromTheDrawingAndItsCase)
{
    // Make() answers an error text, empty when the tokens are ready. The second call runs only if
    // the first one failed, to print that text.
    ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
    // Has to come before the UPDATE below: the signatures are made first and one of them is then
    // overwritten. The other way round, signing could replace the spoiled value with a good one.
    RunAdmin(server->database(), {u"demo-sign"_s, u"--cards"_s, SoftHsmTokens::Folder()});
    // One signature spoiled: the site inspection's live drawing no longer matches it.
    const QString spoiled = u"{CB3E5EED-0000-4000-8101-000000000006}"_s;
    // Two bytes in place of the signature, with the drawing itself left as it was. The document
    // must still be made, and say that the verification failed.
    server->database().exec(u"UPDATE CBMFILES SET CBMM2SIG = X'0102' WHERE CBMATTSGUID = ?"_s, {spoiled});
    loginProfessional();
    auto cam = CoCAMPrintService::Create(message, *main);
    auto cbm = CoCBMPrintService::Create(message, *main);
    // Works out the SHA-1 of the content as it is stored now, in lower-case hex, to compare with
    // the digest printed in the document. The key is bound as a value and the query must select
    // one blob.
    const auto digest = [this](const char* sql, const QString& key) {
        return QString::fromLatin1(
            QCryptographicHash::hash(server->database().scalar(QString::fromUtf8(sql), {key}).toByteArray(),
                                     QCryptographicHash::Sha1)
                .toHex());
    };
    const char* camContent = "SELECT CAMFILE FROM CAMFILES WHERE CAMFILESGUID = ?";
    // The rows cover the three things the signature line can say here: verified (for a live and an
    // archived drawing), failed, and not signed. The archived row takes its digest from
    // CAMFILESHIS, since its drawing is no longer expected in CAMFILES.
    const struct {
        std::function<QByteArray(const QString&)> call;
        QString attachment;
        QStringList texts;
    } drawings[] = {
        {[&](const QString& key) { return cam->GetSignedPDF(key); },
         u"{CA3E5EED-0000-4000-8101-000000000006}"_s,
         {u"案件類別: 消防安全設備圖說審查"_s, u"案件編號: D-06"_s, u"工程名稱: 信義集合住宅新建工程"_s,
          u"案件狀態: 已結案"_s, u"圖說名稱: 消防設備平面圖.pdf"_s, u"圖說類別: 消防圖說"_s,
          u"審查結果: 已審核 ("_s, u"承辦人員: 林審查"_s, u"專技人員簽章: 王小明 驗證成功"_s,
          u"檔案摘要 (SHA-1): "_s + digest(camContent, u"{CA3E5EED-0000-4000-8101-000000000006}"_s)}},
        // An archived case's drawing, from the archive.
        {[&](const QString& key) { return cam->GetSignedPDF(key); },
         u"{CA3E5EED-0000-4000-8100-000000000007}"_s,
         {u"工程名稱: 南海大樓改建工程"_s, u"圖說名稱: 審查案件申請書.pdf"_s, u"圖說類別: 審查案件申請書"_s,
          u"承辦人員: 陳承辦"_s, u"專技人員簽章: 王小明 驗證成功"_s,
          u"檔案摘要 (SHA-1): "_s + digest("SELECT CAMFILE FROM CAMFILESHIS WHERE CAMFILESGUID = ?",
                                           u"{CA3E5EED-0000-4000-8100-000000000007}"_s)}},
        {[&](const QString& key) { return cbm->GetSignedPDF(key); },
         spoiled,
         {u"案件類別: 消防安全設備竣工查驗"_s, u"工程名稱: 信義集合住宅竣工勘查"_s, u"圖說名稱: 竣工圖.pdf"_s,
          u"圖說類別: 消防竣工圖說"_s, u"專技人員簽章: 王小明 驗證失敗"_s}},
        // Not yet signed.
        {[&](const QString& key) { return cbm->GetSignedPDF(key); },
         u"{CB3E5EED-0000-4000-8101-000000000005}"_s,
         {u"工程名稱: 仁愛醫院竣工勘查"_s, u"案件狀態: 待簽章"_s, u"專技人員簽章: 未簽章"_s}},
    };
    for (const auto& d : drawings) {
        const QByteArray pdf = d.call(d.attachment);
        ASSERT_TRUE(pdf.startsWith("%PDF-")) << d.attachment.toStdString();
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(u"已審核消防圖"_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(d.attachment)) << "the document is the drawing's, not its key";
        for (const QString& line : d.texts)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    }

    // A drawing of a case that is not his (林美華's), one that does not exist, and a key that is none.
    for (const QString& key : {u"{CA3E5EED-0000-4000-8101-000000000008}"_s, kCaseKey}) {
        // A drawing of another's case and one that does not exist are refused in the same class
        // and the same words, which hold nothing but the key the caller sent.
        try {
            cam->GetSignedPDF(key);
            ADD_FAILURE() << "printed " << key.toStdString();
        } catch (const rpc::RemoteException& e) {
            EXPECT_EQ(e.className(), QLatin1String(kNoSuchCaseClass));
            EXPECT_EQ(e.serverMessage(), u"查無可列印的圖說: "_s + key)
                << "nothing of the case it belongs to";
        }
    }
    EXPECT_THROW(cbm->GetSignedPDF(u"x' OR '1' = '1"_s), rpc::RemoteException);
}

TEST_F(ContractTest, KaPubServiceCallsAreRecorded)
{
    loginProfessional();
    auto pub = CoKaPubService::Create(message, *main);
    // The tick and the Chinese text also check that the message comes through the wire and the
    // database unchanged.
    pub->NotifyToUser(u"F228451316"_s, u"案件已受理 ✓"_s);
    pub->LogKaCompStaffNotify(u"F228451316"_s, u"林美華"_s, u"臺北市"_s, true);
    // Both operations write to one table and each fills its own columns: values 2 and 3 belong to
    // NotifyToUser, 4 to 7 to LogKaCompStaffNotify. LOGID gives the order of the calls.
    QSqlQuery q = server->database().exec(
        u"SELECT OPERATION, SESSIONUSER, CUSERID, CMSG, KaUSERID, KaUSERNAME, SBMNAME, USERANSWER FROM KAPUBLOG ORDER BY LOGID"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"NotifyToUser"_s);
    // Taken from the session, as the call itself passes only the receiver and the text.
    EXPECT_EQ(q.value(1).toString(), u"A123456789"_s);
    EXPECT_EQ(q.value(2).toString(), u"F228451316"_s);
    EXPECT_EQ(q.value(3).toString(), u"案件已受理 ✓"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"LogKaCompStaffNotify"_s);
    EXPECT_EQ(q.value(4).toString(), u"F228451316"_s);
    EXPECT_EQ(q.value(5).toString(), u"林美華"_s);
    EXPECT_EQ(q.value(6).toString(), u"臺北市"_s);
    EXPECT_EQ(q.value(7).toInt(), 1);
    // Exactly one row for each call; the login leaves none here.
    EXPECT_FALSE(q.next());
}

namespace {

// Answers GetRecords with the session user's ID (the access key without a session) and the
// module path; ApplyUpdates refuses as many rows as the delta has bytes.
class EchoModule : public DataModule {
public:
    EchoModule(QString name, bool needsSession) : m_name(std::move(name)), m_needsSession(needsSession) {}
    QString name() const override { return m_name; }
    bool requiresSession() const override { return m_needsSession; }
    QByteArray GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall& request) override
    {
        // Without a session `call.session` is null, which a module that requires none must expect.
        // One that requires a session is not reached in that case, as the server answers
        // ERRNOTLOGIN first.
        const QString user = call.session ? call.session->user.UserID() : call.accessKey;
        return (user + u'|' + call.context.path + u'|' + request.provider + u'|' +
                request.conditions.join(u';'))
            .toUtf8();
    }
    // Returns the length of the delta as the number of refused rows and the delta itself as the
    // errors, so a caller can check both ways back: "abc" gives 3 and "abc".
    qint32 ApplyUpdates(const DataModuleCall&, const rpc::ApplyUpdatesCall& request,
                        QByteArray& errors) override
    {
        errors = request.delta;
        return static_cast<qint32>(request.delta.size());
    }

private:
    QString m_name;
    bool m_needsSession;
};

}  // namespace

TEST_F(ContractTest, RegisteredDataModulesAnswerWithTheSession)
{
    // Added while the server is already running; the next call finds them.
    server->dataModules().add(std::make_shared<EchoModule>(u"IEchoRM"_s, true));
    server->dataModules().add(std::make_shared<EchoModule>(u"IOpenRM"_s, false));
    // A name can be registered once. The second module would need no session, so the ERRNOTLOGIN
    // below also shows that the first registration is still the one in force.
    EXPECT_THROW(server->dataModules().add(std::make_shared<EchoModule>(u"IEchoRM"_s, false)),
                 std::invalid_argument);

    rpc::DataModuleConnection echo(message, *main, u"IEchoRM"_s);
    rpc::DataModuleConnection open(message, *main, u"IOpenRM"_s);
    EXPECT_THROW(echo.GetRecords(u"pX"_s, {}, {}, -1), ERRNOTLOGIN);
    // Nobody is logged in yet, so the module sees the access key in place of a user, followed by
    // path, provider and conditions.
    EXPECT_EQ(open.GetRecords(u"pX"_s, {}, {u"A = 1"_s}, -1),
              QByteArray(kTestAccessKey) + "|/QRAKaSvrISAPI.dll/bin|pX|A = 1");

    loginProfessional();
    EXPECT_EQ(echo.GetRecords(u"pY"_s, {}, {u"1 = 0"_s, u"B = 2"_s}, -1),
              QByteArray("A123456789|/QRAKaSvrISAPI.dll/bin|pY|1 = 0;B = 2"));
    QByteArray errors;
    EXPECT_EQ(echo.ApplyUpdates(u"pY"_s, QByteArray("abc"), 0, errors), 3);
    EXPECT_EQ(errors, QByteArray("abc"));

    // Making the connection does not fail for an unknown name; the fault comes with the first
    // call. The client is logged in by now, so a missing session cannot be the reason.
    rpc::DataModuleConnection missing(message, *main, u"INoneRM"_s);
    try {
        missing.GetRecords(u"pX"_s, {}, {}, -1);
        FAIL() << "no such module";
    } catch (const rpc::RemoteException& e) {
        EXPECT_EQ(e.className(), QLatin1String(kUnknownDataModuleClass));
    }
}

TEST_F(ContractTest, WrongKeysAndGarbageGetClearErrorsAndTheServerGoesOn)
{
    // Logged in before any of the bad messages, so that the notify() at the end shows the session
    // outlived them all.
    loginProfessional();
    auto wrong = channelTo(mainPath());
    wrong->setEncryption(rpc::test::OtherKeys());
    try {
        CoVersionSupportService::Create(message, *wrong)->SupportVersion();
        FAIL() << "a message sealed with another key";
    } catch (const rpc::TransportError& e) {
        // The server cannot open the envelope, so the refusal is an HTTP status with a line of
        // text and not a fault inside a reply.
        EXPECT_EQ(e.httpStatus(), 400);
        EXPECT_TRUE(e.message().contains(u"無法解密"_s)) << e.message().toStdString();
    }

    const auto [garbageStatus, garbageBody] = post(mainPath(), QByteArray("this is not a message"));
    EXPECT_EQ(garbageStatus, 400);
    EXPECT_FALSE(garbageBody.trimmed().isEmpty());
    EXPECT_EQ(garbageBody.count('\n'), 1) << "one line of reason";

    // No key given to SealEnvelope: the envelope is well formed but not encrypted.
    const auto [plainStatus, plainBody] =
        post(mainPath(), rpc::SealEnvelope(QByteArray("x"), message.clientId(), nullptr));
    EXPECT_EQ(plainStatus, 400) << "a plain message where the keys are set";

    // A sealed envelope around a body that is no request: answered with a fault, not a crash.
    const rpc::MessageKeys keys = rpc::test::TestKeys();
    // The length of 9 is needed because the second byte is zero: taken as a C string, the body
    // would end after the first byte. The keys are named from the client's side, so the request is
    // sealed with sendKey and the answer below opened with receiveKey.
    const auto [badBodyStatus, badBody] = post(
        mainPath(), rpc::SealEnvelope(QByteArray("\xff\x00garbage", 9), message.clientId(), &keys.sendKey));
    // The envelope itself could be opened, so the HTTP exchange succeeds and the failure travels
    // as a fault in the sealed reply.
    ASSERT_EQ(badBodyStatus, 200);
    const rpc::Reply reply = rpc::DecodeReply(rpc::OpenEnvelope(badBody, &keys.receiveKey).body);
    ASSERT_TRUE(reply.fault);
    EXPECT_EQ(reply.fault->className, QLatin1String(rpc::kBadRequestClass));

    // Wrong parameters of a real operation: a fault naming them.
    const rpc::Request request{QLatin1String(kQRAKaLibrary),
                               QLatin1String(IQRAKaService::kWireName),
                               u"LoginByCDC"_s,
                               {{u"UserID"_s, rpc::Value::integer(6789)}}};
    // Dispatch sends the request as built here; the typed proxy could not leave out the name or
    // pass the card identifier as a number.
    try {
        main->Dispatch(message, request);
        FAIL() << "a login with a wrong parameter";
    } catch (const rpc::RemoteException& e) {
        EXPECT_EQ(e.className(), QLatin1String(rpc::kBadRequestClass));
    }

    // The update path refuses sealed messages (it has no keys) and the server still serves.
    const auto [sealedUpdateStatus, sealedUpdateBody] =
        post(UpdateServicePath(), rpc::SealEnvelope(QByteArray("x"), message.clientId(), &keys.sendKey));
    EXPECT_EQ(sealedUpdateStatus, 400);

    notify();
    EXPECT_EQ(CoVersionSupportService::Create(message, *main)->SupportVersion(), 1.0);
}

TEST_F(ContractTest, OversizedBodiesAreRefusedWith413AndTheServerGoesOn)
{
    constexpr qint64 kLimit = 4096;
    // A second server on the same database file, with a small limit of its own; the fixture's
    // server keeps running beside it. Port 0 lets the system choose a free one, which url() and
    // port() then give.
    LocalServerOptions options;
    options.databasePath = db.path();
    options.keys = rpc::test::TestKeys();
    options.accessKey = QLatin1String(kTestAccessKey);
    options.maxRequestBytes = kLimit;
    LocalServer limited(options);
    limited.listen(0);
    const QUrl url = limited.url(mainPath());
    // At the limit the body is read (and is no envelope); one byte more is refused unread.
    EXPECT_EQ(PostBytes(url, QByteArray(kLimit, 'x')).first, 400);
    const auto [status, text] = PostBytes(url, QByteArray(kLimit + 1, 'x'));
    EXPECT_EQ(status, 413);
    EXPECT_TRUE(text.contains("4096")) << text.toStdString();
    EXPECT_EQ(text.count('\n'), 1) << "one line of reason";

    // The answer comes from the head alone: a body announced at 1 GB is never waited for, and a
    // chunked body is refused at the chunk that passes the limit.
    const QByteArray path = mainPath().toUtf8();
    // Only a few bytes of the announced 1073741824 are sent, so a server that waited for the rest
    // would never answer.
    EXPECT_EQ(StatusLine(RawExchange(limited.port(), "POST " + path +
                                                         " HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824"
                                                         "\r\n\r\nstart of a long body")),
              "HTTP/1.1 413 Payload Too Large");
    // Chunk sizes are hexadecimal: 800 is 2048 bytes and 801 is 2049, together 4097, one more than
    // the limit. The second chunk's bytes are never sent, so its size line alone must bring the
    // refusal.
    EXPECT_EQ(StatusLine(RawExchange(limited.port(), "POST " + path +
                                                         " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked"
                                                         "\r\n\r\n800\r\n" +
                                                         QByteArray(0x800, 'x') + "\r\n801\r\n")),
              "HTTP/1.1 413 Payload Too Large");
    // The head has a limit apart from that of the body, and a status of its own, 431.
    EXPECT_TRUE(StatusLine(RawExchange(limited.port(), "POST " + path + " HTTP/1.1\r\nHost: x\r\nX: " +
                                                           QByteArray(70000, 'x') + "\r\n\r\n"))
                    .startsWith("HTTP/1.1 431"));

    // Requests on one connection are followed one after the other: a small body after a small
    // body is read, and a real call still succeeds.
    const QByteArray small = "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello";
    // Each "hello" is read by its length of 5 and is no envelope, so it earns a 400. Two of them
    // show that the second head was found right where the first body ended.
    const QByteArray two = RawExchange(limited.port(), small + small, 2);
    EXPECT_EQ(two.count("HTTP/1.1 400"), 2) << two.toStdString();
    // Complete requests that arrive in one read with an oversized one (by length or by chunk) are
    // answered, before the refusal.
    const QByteArray oversized =
        "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\nstart";
    // One chunk of 0x2000, that is 8192 bytes, twice the limit and sent in full, unlike the
    // announced body above.
    const QByteArray oversizedChunk = "POST " + path +
                                      " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2000\r\n" +
                                      QByteArray(0x2000, 'x');
    for (const QByteArray& second : {oversized, oversizedChunk}) {
        const QByteArray answers = RawExchange(limited.port(), small + small + second, 3);
        EXPECT_EQ(answers.count("HTTP/1.1 "), 3) << answers.toStdString();
        EXPECT_EQ(answers.count("HTTP/1.1 400"), 2) << answers.toStdString();
        EXPECT_EQ(answers.count("HTTP/1.1 413"), 1) << answers.toStdString();
        // Compares places in the stream: the refusal has to stand after the last of the two
        // ordinary answers.
        EXPECT_GT(answers.indexOf("HTTP/1.1 413"), answers.lastIndexOf("HTTP/1.1 400"));
    }
    // A body whose last bytes arrive by themselves ends its request: the head of the next one is
    // read as a head, not taken for part of the body before it.
    const QByteArray body(1000, 'x');
    // The body of 1000 bytes comes as 600 and then 400. The next head announces 70000, over the
    // limit, and must give the 413; counted as body, it would give none. The 70000 bytes sent
    // after it must not be read as a further request, so there is still just one 400.
    const QByteArray answers = RawExchangeInPieces(
        limited.port(),
        {"POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n" + body.left(600),
         body.mid(600), "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 70000\r\n\r\n",
         QByteArray(70000, 'y')},
        2);
    EXPECT_EQ(answers.count("HTTP/1.1 400"), 1) << answers.toStdString();
    EXPECT_EQ(answers.count("HTTP/1.1 413"), 1) << answers.toStdString();
    // A properly sealed call to the limited server after all the refusals. Its keys must be those
    // in the options above, and the proxy is switched off so that the call goes straight to
    // loopback.
    auto channel = std::make_unique<rpc::HttpChannel>();
    channel->setTargetUrl(url);
    channel->setEncryption(rpc::test::TestKeys());
    channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    EXPECT_EQ(CoVersionSupportService::Create(message, *channel)->SupportVersion(), 1.0);
}

// The account-application module before login, end to end: the real dataset classes over the
// real channel against the real localserver in-process, with no session. The keyed providers
// refuse a wrong key; the picture providers serve only what this client opened with the key; a
// new application gets the server's status and waits for the authority's approval.

#include "tests/localserver/providers/providerserver.h"

#include "localserver/accounts.h"
#include "localserver/admin.h"
#include "localserver/providers/newidrmmodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/packet.h"
#include "platform/rpc/errors.h"
#include "shell/data/newidrmcds.h"
#include "tests/platform/rpc/loopback.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using namespace casedesk::newidrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The access key of the provider tests' server.
const QString kKey = QStringLiteral("{0F0E0D0C-0B0A-0908-0706-050403020100}");
// Its last four characters, 6780, are what findForCard looks up further down, so changing this ID
// means changing those lookups and the expected approval text too.
const QString kNewPerson = QStringLiteral("D120006780");
const QString kNewCompany = QStringLiteral("87654321");

// One applicant's client: a message (client identifier) and channel of its own, no login.
class Applicant {
public:
    // Each applicant gets a random client identifier, which is how the server tells two of them
    // apart in the same test. The address is taken from the server once, here.
    explicit Applicant(ProviderServer& server) : m_message(QUuid::createUuid())
    {
        m_channel.setTargetUrl(server.url());
        m_channel.setEncryption(rpc::test::TestKeys());
        m_channel.setProxyMode(rpc::HttpChannel::ProxyMode::None);
        // The connection has no owner (nullptr), so the unique_ptr deletes it. It is built on the
        // message and channel and must stay the last member, so that it is destroyed before them.
        m_connection.reset(TBaseGenRODataSnapConnection::CreateByChannel<TNewIDRMDataSnapConnection>(
            nullptr, m_message, m_channel));
    }

    // Creates a dataset on this client's connection. Callers keep the plain pointer for the length
    // of the test and don't delete it.
    template <class T>
    T* make()
    {
        T* cds = TBaseNewIDRMCDS::CreateByConnection<T>(m_connection.get());
        cds->AutoCancelReconcileError = true;
        return cds;
    }

    // Opens the account provider with all three parameters set before Open. The default name
    // equals the CNAME of the applications these tests create, so user(kNewPerson) matches such a
    // row by ID and name; tests of a mismatch pass another name.
    TKaUserCDS* user(const QString& id, const QString& key = kKey,
                     const QString& name = QStringLiteral("申請人"))
    {
        auto* cds = make<TKaUserCDS>();
        cds->ParamKaUSERID->setAsString(id);
        cds->ParamKaUSERNAME->setAsString(name);
        cds->ParamKEY->setAsString(key);
        cds->Open();
        return cds;
    }
    // Sends no key, only the ID. What comes back therefore depends on what the same Applicant
    // opened before: call user() first for an open application, or the answer is empty.
    TKoUserFilesCDS* userFiles(const QString& id)
    {
        auto* cds = make<TKoUserFilesCDS>();
        cds->ParamKaUSERID->setAsString(id);
        cds->Open();
        return cds;
    }
    // Like user(), but with the right key fixed. The name must be the registered one for an
    // existing company to be found, so tests on the seeded company pass it explicitly.
    TKaCompCDS* company(const QString& id, const QString& name = QStringLiteral("申請公司"))
    {
        auto* cds = make<TKaCompCDS>();
        cds->ParamKaCOMPID->setAsString(id);
        cds->ParamKaCOMPNAME->setAsString(name);
        cds->ParamKEY->setAsString(kKey);
        cds->Open();
        return cds;
    }
    // Opens the assistant provider the same way. An empty result is no failure: the dataset is
    // open and can take the new application's row.
    TKaSubUserCDS* assistant(const QString& id, const QString& name = QStringLiteral("申請人"))
    {
        auto* cds = make<TKaSubUserCDS>();
        cds->ParamKaSUBUSERID->setAsString(id);
        cds->ParamKaSUBUSERNAME->setAsString(name);
        cds->ParamKEY->setAsString(kKey);
        cds->Open();
        return cds;
    }

private:
    rpc::BinMessage m_message;
    rpc::HttpChannel m_channel;
    std::unique_ptr<TNewIDRMDataSnapConnection> m_connection;
};

// An empty answer means that no remote exception came. Other exception types are not caught on the
// way and end the test.
QString RemoteMessage(const std::function<void()>& step)
{
    return RemoteFailure(step).second;
}

// GoogleTest builds a new fixture for each test, so each one starts from a newly seeded database
// and may insert, approve and delete without regard to the others.
class NewIDRM : public ::testing::Test {
protected:
    // Runs the command on the database the server is using, so an approval is visible to clients
    // at once. Exceptions pass through to the caller, which the repeated approval below relies on.
    QString admin(const QStringList& command)
    {
        QString output;
        QTextStream out(&output);
        localserver::RunAdminCommand(server.server().database(), command, out);
        return output;
    }

    ProviderServer server;
};

}  // namespace

TEST_F(NewIDRM, TheKeyedProvidersRefuseAMissingOrWrongKey)
{
    Applicant applicant(server);
    const QString refused = localserver::AccessKeyRefusedMessage();
    struct Case {
        const char* what;
        std::function<TServerGenCDS*()> make;
    };
    // The entries are functions, so each dataset is created inside the loop, under its own trace,
    // and handled through the common base type.
    const Case cases[] = {
        {"user", [&] { return applicant.make<TKaUserCDS>(); }},
        {"assistant", [&] { return applicant.make<TKaSubUserCDS>(); }},
        {"company", [&] { return applicant.make<TKaCompCDS>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TServerGenCDS* cds = c.make();
        data::Param* key = cds->Params().FindParam(QStringLiteral("KEY"));
        ASSERT_TRUE(key);
        // The ID parameter has a different name in each of the three classes, so it is set by
        // position. The name parameter stays unset, since only the key is under test here.
        cds->Params()[0].setAsString(seed::kProfessional);
        // The last variant keeps the length of 38 characters: left(37) drops the closing brace and
        // a blank takes its place. A comparison that trimmed its input or looked at the digits
        // alone would let it through.
        for (const QString& wrong : {QString(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"),
                                     kKey.left(37) + QStringLiteral(" ")}) {
            key->setAsString(wrong);
            EXPECT_EQ(RemoteMessage([&] { cds->Open(); }), refused) << wrong.toStdString();
            // A refused Open must leave the dataset closed, because the next round changes the key
            // and opens the same dataset again.
            EXPECT_FALSE(cds->Active());
        }
        key->setAsString(kKey.toLower());  // the key's letter case does not matter
        EXPECT_EQ(RemoteMessage([&] { cds->Open(); }), QString());
    }
}

TEST_F(NewIDRM, PicturesAreServedOnlyForWhatThisClientOpenedWithTheKey)
{
    // 王小明's pictures exist; his account is enabled, so opening it with the key grants nothing.
    Applicant stranger(server);
    EXPECT_TRUE(stranger.userFiles(seed::kProfessional)->IsEmpty());
    // One row comes back, so key, ID and name were all accepted. The pictures still being withheld
    // on the next line is thus due to the account's state and not to a failed open.
    EXPECT_EQ(stranger.user(seed::kProfessional, kKey, QStringLiteral("王小明"))->RecordCount(), 1);
    EXPECT_TRUE(stranger.userFiles(seed::kProfessional)->IsEmpty());

    // An open application: its applicant's client sees the pictures, another client does not,
    // not even with a wrong key.
    server.exec(QStringLiteral("INSERT INTO KaUSER (KaUSERID, CNAME, KaUISS) VALUES (?, '申請人', 1)"),
                {kNewPerson});
    server.exec(QStringLiteral("INSERT INTO KOUSERFILES (KaUSERID, KaUSERIDPIC) VALUES (?, X'FFD8FF')"),
                {kNewPerson});
    Applicant other(server);
    // The refused open comes before the picture request on purpose: a server that noted the ID
    // before checking the key would hand out the pictures on the next line.
    EXPECT_FALSE(RemoteMessage([&] {
                     other.user(kNewPerson, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
                 }).isEmpty());
    EXPECT_TRUE(other.userFiles(kNewPerson)->IsEmpty());
    Applicant applicant(server);
    // The returned dataset is not needed. The call matters for its effect on the server, which
    // from then on serves this client the pictures of kNewPerson.
    applicant.user(kNewPerson);
    TKoUserFilesCDS* files = applicant.userFiles(kNewPerson);
    ASSERT_EQ(files->RecordCount(), 1);
    // The three bytes are those inserted above as X'FFD8FF', so the blob has passed through the
    // channel unaltered.
    EXPECT_EQ(files->KaUSERIDPIC->AsBytes(), QByteArray("\xFF\xD8\xFF"));
    // Asked again after the applicant's successful open, to show that access belongs to the client
    // that opened the application and does not extend to everyone asking for that ID.
    EXPECT_TRUE(other.userFiles(kNewPerson)->IsEmpty());

    // The other client cannot write them either.
    TKoUserFilesCDS* foreign = other.make<TKoUserFilesCDS>();
    foreign->ParamKaUSERID->setAsString(kNewPerson);
    foreign->Open();
    foreign->Append();
    foreign->KaUSERID->setAsString(kNewPerson);
    foreign->KaUSERPIC->setAsBytes("x");
    // ApplyUpdates answers the number of rows the server refused; the single appended row makes
    // that 1.
    EXPECT_EQ(foreign->ApplyUpdates(0), 1);
}

TEST_F(NewIDRM, ANewApplicationTakesTheServersStatusAndWaitsForTheAuthority)
{
    Applicant applicant(server);
    TKaUserCDS* user = applicant.user(kNewPerson);
    // No row exists yet, but the open with the key is still needed: it comes before both the new
    // application and the picture upload made by this same client.
    ASSERT_TRUE(user->IsEmpty());
    user->Append();
    user->KaUSERID->setAsString(kNewPerson);
    user->CNAME->setAsString(QStringLiteral("申請人"));
    user->ACTIVE->setAsString(QStringLiteral("Y"));  // an applicant cannot enable himself
    user->KaUISS->setAsInteger(kOpenApplication);
    user->NOTIFY->setAsInteger(3);
    user->Post();
    EXPECT_EQ(user->ApplyUpdates(0), 0) << user->LastReconcileMessage().toStdString();
    // The pictures go in after the application itself has been applied, through the same client.
    // Another client's attempt to write them is refused in the test above.
    TKoUserFilesCDS* files = applicant.userFiles(kNewPerson);
    files->Append();
    files->KaUSERID->setAsString(kNewPerson);
    files->KaUSERIDPIC->setAsBytes("picture");
    files->Post();
    EXPECT_EQ(files->ApplyUpdates(0), 0) << files->LastReconcileMessage().toStdString();

    // In SQL, joining text with NULL gives NULL, so the expected |1|3 also proves that ACTIVE is
    // stored as empty text and not as NULL. The Y sent above is gone, while the applicant's NOTIFY
    // of 3 is kept.
    EXPECT_EQ(
        server
            .scalar(QStringLiteral(
                        "SELECT ACTIVE || '|' || KaUISS || '|' || NOTIFY FROM KaUSER WHERE KaUSERID = ?"),
                    {kNewPerson})
            .toString(),
        QStringLiteral("|1|3"));
    localserver::AccountStore accounts(server.server().database());
    // 6780 is the end of D120006780. The row exists at this point, so finding nothing shows that
    // the lookup passes over accounts not yet approved; the same lookup succeeds after the
    // approval.
    EXPECT_FALSE(accounts.findForCard(QStringLiteral("6780"), QStringLiteral("申請人")));

    EXPECT_EQ(admin({QStringLiteral("approve-account"), QStringLiteral("professional"), kNewPerson}),
              QStringLiteral("已核准帳號 D120006780 申請人 (KaUSER)\n"));
    EXPECT_TRUE(accounts.findForCard(QStringLiteral("6780"), QStringLiteral("申請人")));
    // Approval works only once: the account is no longer an open application, so the second
    // command throws instead of reporting success again.
    EXPECT_THROW(admin({QStringLiteral("approve-account"), QStringLiteral("professional"), kNewPerson}),
                 localserver::AccountError);

    // Enabled now: the application can no longer be changed or its pictures read before login.
    Applicant later(server);
    TKaUserCDS* again = later.user(kNewPerson);
    EXPECT_EQ(again->ACTIVE->AsString(), QStringLiteral("Y"));
    again->Edit();
    again->CTEL->setAsString(QStringLiteral("02-1234"));
    again->Post();
    // The row could be opened and edited locally, since its status is answered to whoever gives
    // key, ID and name. The refusal comes only when the change reaches the server.
    EXPECT_EQ(again->ApplyUpdates(0), 1);
    EXPECT_TRUE(later.userFiles(kNewPerson)->IsEmpty());
}

TEST_F(NewIDRM, ACompanyApplicationAndItsCertificates)
{
    Applicant applicant(server);
    // Companies hold ACTIVE as a number, 1 when enabled, whereas professionals and assistants hold
    // the letter Y. The two forms are not interchangeable in these checks.
    EXPECT_EQ(applicant.company(seed::kCompany, QStringLiteral("消防檢修股份有限公司"))->ACTIVE->AsInteger(),
              1);
    TKaCompCDS* company = applicant.company(kNewCompany);
    ASSERT_TRUE(company->IsEmpty());
    company->Append();
    company->KaCOMPID->setAsString(kNewCompany);
    company->CNAME->setAsString(QStringLiteral("申請公司"));
    company->KaCISS->setAsInteger(kOpenApplication);
    company->Post();
    EXPECT_EQ(company->ApplyUpdates(0), 0) << company->LastReconcileMessage().toStdString();
    // The certificates have their own dataset, again without a key parameter. It is used after
    // company() has opened the same number with the key on this client.
    auto* files = applicant.make<TKoCompFileCDS>();
    files->ParamKaCOMPID->setAsString(kNewCompany);
    files->Open();
    files->Append();
    files->KaCOMPID->setAsString(kNewCompany);
    files->KaCOMPIDNOFILE->setAsBytes("registration");
    files->Post();
    EXPECT_EQ(files->ApplyUpdates(0), 0) << files->LastReconcileMessage().toStdString();
    // The new company is stored with ACTIVE 0, unlike the empty text of a new person, and with
    // KaCISS 1 for the open application.
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT ACTIVE || '|' || KaCISS FROM KaCOMP WHERE KaCOMPID = ?"),
                          {kNewCompany})
                  .toString(),
              QStringLiteral("0|1"));
    EXPECT_EQ(
        server
            .scalar(QStringLiteral("SELECT KaCOMPIDNOFILE FROM KOCOMPFILE WHERE KaCOMPID = ?"), {kNewCompany})
            .toByteArray(),
        QByteArray("registration"));
    // The output is not looked at here; the column read back next shows whether the command took
    // effect.
    admin({QStringLiteral("approve-account"), QStringLiteral("company"), kNewCompany});
    EXPECT_EQ(
        server.scalar(QStringLiteral("SELECT ACTIVE FROM KaCOMP WHERE KaCOMPID = ?"), {kNewCompany}).toInt(),
        1);
}

TEST_F(NewIDRM, AssistantApplicationsAndTheirDeletion)
{
    Applicant applicant(server);
    // A professional cannot file an assistant application.
    TKaSubUserCDS* professional = applicant.assistant(seed::kProfessional);
    // The professional has no assistant row, so the open succeeds and is empty. His ID is refused
    // only when the insert is applied, with the reason in LastReconcileMessage.
    ASSERT_TRUE(professional->IsEmpty());
    professional->Append();
    professional->KaSUBUSERID->setAsString(seed::kProfessional);
    professional->Post();
    EXPECT_EQ(professional->ApplyUpdates(0), 1);
    EXPECT_EQ(professional->LastReconcileMessage(), QStringLiteral("專技人員身份不可以申請助理帳號"));

    // A new assistant application is not enabled until the authority approves it.
    TKaSubUserCDS* fresh = applicant.assistant(kNewPerson);
    fresh->Append();
    fresh->KaSUBUSERID->setAsString(kNewPerson);
    fresh->KaSUBUSERNAME->setAsString(QStringLiteral("申請人"));
    fresh->ACTIVE->setAsString(QStringLiteral("Y"));
    fresh->Post();
    EXPECT_EQ(fresh->ApplyUpdates(0), 0) << fresh->LastReconcileMessage().toStdString();
    // KaSISS was never set by the client, so the 1 comes from the server. The empty part before
    // the bar shows that the Y sent for ACTIVE was dropped.
    EXPECT_EQ(
        server
            .scalar(QStringLiteral("SELECT ACTIVE || '|' || KaSISS FROM KaSUBUSER WHERE KaSUBUSERID = ?"),
                    {kNewPerson})
            .toString(),
        QStringLiteral("|1"));
    admin({QStringLiteral("approve-account"), QStringLiteral("assistant"), kNewPerson});
    EXPECT_EQ(
        server.scalar(QStringLiteral("SELECT ACTIVE FROM KaSUBUSER WHERE KaSUBUSERID = ?"), {kNewPerson})
            .toString(),
        QStringLiteral("Y"));

    // An open assistant application can be given up before login, with its links.
    const QString pending = QStringLiteral("E121111114");
    // Written directly to the database, with KaSISS 1 and the name assistant() sends by default,
    // so that the open below finds it. ACTIVE is left out, which keeps it a pending application.
    server.exec(
        QStringLiteral("INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, KaSISS) VALUES (?, '申請人', 1)"),
        {pending});
    server.exec(QStringLiteral("INSERT INTO KaUSERLINK (KaSUBUSERID, KaUSERID) VALUES (?, ?)"),
                {pending, seed::kProfessional});
    TKaSubUserCDS* open = applicant.assistant(pending);
    // Delete works on the current row, so the test must stop here if the application was not
    // found.
    ASSERT_EQ(open->RecordCount(), 1);
    open->Delete();
    EXPECT_EQ(open->ApplyUpdates(0), 0) << open->LastReconcileMessage().toStdString();
    // scalar gives an invalid QVariant when no row matches. The link is checked and not the
    // account, because the client deleted only the account row and the server had to remove the
    // link with it.
    EXPECT_FALSE(
        server.scalar(QStringLiteral("SELECT 1 FROM KaUSERLINK WHERE KaSUBUSERID = ?"), {pending}).isValid());
}

TEST_F(NewIDRM, BeforeLoginOnlyOpenApplicationsAreReachedByTheirIDAndNameTogether)
{
    // A pending application with its pictures.
    server.exec(
        QStringLiteral("INSERT INTO KaUSER (KaUSERID, CNAME, CTEL, EMAIL, KaUISS) VALUES (?, '申請人',"
                       " '02-1111', 'me@example.com', 1)"),
        {kNewPerson});
    server.exec(QStringLiteral("INSERT INTO KOUSERFILES (KaUSERID, KaUSERIDPIC) VALUES (?, X'FFD8FF')"),
                {kNewPerson});
    Applicant stranger(server);

    // What each request answers: the rows, and the e-mail of the first (null: not answered).
    const struct {
        const char* what;
        // Held as functions so that each request runs within its own trace. All go through the
        // same client, so the checks after the loop cover whatever these opens together might have
        // granted.
        std::function<TServerGenCDS*()> open;
        int rows;
    } requests[] = {
        {"an enabled professional by ID with another name",
         [&] { return stranger.user(seed::kProfessional, kKey, QStringLiteral("某人")); }, 0},
        {"an enabled professional by ID and name: his status only",
         [&] { return stranger.user(seed::kProfessional, kKey, QStringLiteral("王小明")); }, 1},
        {"an enabled company by number with another name",
         [&] { return stranger.company(seed::kCompany, QStringLiteral("某公司")); }, 0},
        {"an enabled company by number and name: its status only",
         [&] { return stranger.company(seed::kCompany, QStringLiteral("消防檢修股份有限公司")); }, 1},
        {"an enabled assistant by ID and name",
         [&] { return stranger.assistant(seed::kAssistant, QStringLiteral("張雅婷")); }, 0},
        {"a pending application by ID with another name",
         [&] { return stranger.user(kNewPerson, kKey, QStringLiteral("某人")); }, 0},
        {"a pending application by ID alone", [&] { return stranger.user(kNewPerson, kKey, QString()); }, 0},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.what);
        TServerGenCDS* cds = r.open();
        ASSERT_EQ(cds->RecordCount(), r.rows);
        if (r.rows == 0)
            continue;
        // The rows come from two different classes, so their columns are read by name through the
        // common dataset. Contact data must be null even though ID and name were right.
        const data::ClientDataSet* row = cds->ClientDataSet();
        for (const char* hidden : {"CTEL", "CADDR", "HADDR"})
            EXPECT_TRUE(row->FieldByName(QLatin1String(hidden))->IsNull()) << hidden;
        EXPECT_FALSE(row->FieldByName(QStringLiteral("ACTIVE"))->IsNull()) << "its status tells the dialog";
    }
    // None of it opened the pending application's pictures or rewrites it.
    EXPECT_TRUE(stranger.userFiles(kNewPerson)->IsEmpty());
    // This dataset is never opened; it only supplies the field list and the connection. The change
    // is built by hand because a client need not have fetched a row before sending an update for
    // it.
    TKaUserCDS* user = stranger.make<TKaUserCDS>();
    data::DeltaPacket change;
    change.fields = user->ClientDataSet()->FieldMetas();
    data::DeltaRow row;
    row.id = 1;
    row.oldValues.resize(change.fields.size());
    // Only the ID is filled in as an old value; with CTEL as the sole new value, the packet asks
    // to change the phone number of a row this client was never given.
    row.oldValues[0] = kNewPerson;
    row.newValues.resize(change.fields.size());
    for (size_t i = 0; i < change.fields.size(); ++i)
        if (change.fields[i].name == QLatin1String("CTEL"))
            row.newValues[i] = QVariant(QStringLiteral("09-9999"));
    change.rows.push_back(row);
    // Calls the provider by name, past the dataset's own editing, so the refusal can only come
    // from the server. The stored number is then read back to show that it is still 02-1111.
    EXPECT_EQ(user->ClientDataSet()->RemoteServer()->ApplyUpdates("pKaUser", change.encode(), 0).errorCount,
              1);
    EXPECT_EQ(
        server.scalar(QStringLiteral("SELECT CTEL FROM KaUSER WHERE KaUSERID = ?"), {kNewPerson}).toString(),
        "02-1111");

    // Nor is an enabled assistant account given up before login: it stays with its link.
    TKaSubUserCDS* assistant = stranger.make<TKaSubUserCDS>();
    data::DeltaPacket removal;
    removal.fields = assistant->ClientDataSet()->FieldMetas();
    data::DeltaRow gone;
    gone.id = 2;
    gone.kind = data::UpdateKind::Delete;
    // Values are matched to fields by position, so this list must follow the order of the
    // FieldMetas taken above: ID, name and ACTIVE, then two nulls.
    gone.oldValues = {QString::fromLatin1(seed::kAssistant), QStringLiteral("張雅婷"), QStringLiteral("Y"),
                      QVariant(), QVariant()};
    removal.rows.push_back(gone);
    EXPECT_EQ(assistant->ClientDataSet()
                  ->RemoteServer()
                  ->ApplyUpdates("pKaSubUser", removal.encode(), 0)
                  .errorCount,
              1);
    // Looks for the link as well as the error count, since a server that removed links before
    // refusing the account would still report one error.
    EXPECT_TRUE(
        server.scalar(QStringLiteral("SELECT 1 FROM KaUSERLINK WHERE KaSUBUSERID = ?"), {seed::kAssistant})
            .isValid());

    // The applicant, by ID and name, reaches it all.
    Applicant applicant(server);
    // The counterpart to the refusals above: the e-mail address is answered in full here, and the
    // pictures follow because this same client has just opened the application.
    EXPECT_EQ(applicant.user(kNewPerson)->EMAIL->AsString(), "me@example.com");
    EXPECT_EQ(applicant.userFiles(kNewPerson)->RecordCount(), 1);
}

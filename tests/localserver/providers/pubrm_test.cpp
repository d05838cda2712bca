// The public data module end to end: the real dataset classes over the real channel against the
// real localserver in-process. Every provider opens with its
// declared fields; the lists follow the session user; the keyed providers apply edits and
// inserts; conflicts, key violations and refused columns reach the reconcile hook; details
// with packet records 0 are fetched per master row; condition texts are parsed, never pasted.

#include "tests/localserver/providers/providerserver.h"

#include "framework/data/reconcileform.h"
#include "framework/data/sqlgen.h"
#include "localserver/providers/pubrmmodule.h"
#include "localserver/schema.h"
#include "localserver/seed.h"
#include "platform/data/dataerror.h"
#include "platform/image/pictureformat.h"
#include "platform/rpc/errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using namespace casedesk::pubrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;
using data::ReconcileAction;

namespace {

// These texts must equal the PAGEGUID and CMATTSGUID values of the seeded rows, braces and
// upper-case letters included, because the tests compare them as plain strings. The own pages
// belong to seed::kProfessional and the colleague's page to seed::kColleague; the ownership checks
// below depend on that split.
const QString kOwnCamPage = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A01}");
const QString kColleagueCamPage = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A02}");
const QString kOwnCbmPage = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A03}");
const QString kOwnCcmPage = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A04}");
const QString kFirstFile = QStringLiteral("{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C01}");

// Reads one field of each row as text, in the order the dataset delivers the rows, so an expected
// list also fixes the row order unless the caller sorts first. The cursor is moved and not put
// back: a field read after this call sees the row where the walk ended, which is harmless after a
// one-row result but matters after longer ones.
QStringList Column(TServerGenCDS& cds, const QString& field)
{
    QStringList values;
    cds.First();
    while (!cds.Eof()) {
        values << cds.ClientDataSet()->FieldByName(field)->AsString();
        cds.Next();
    }
    return values;
}

// The parameter each provider needs to return a seeded row to 王小明.
void SetSeedParams(TServerGenCDS& cds)
{
    // Parameters are matched by name, not by position, so one routine serves providers with
    // different parameter lists. A name not listed here is left as it is. A new provider class
    // with another parameter needs a branch here, or the check for at least one row in the test
    // that opens every provider may fail.
    for (int i = 0; i < cds.Params().Count(); ++i) {
        data::Param& p = cds.Params()[i];
        const QString name = p.Name();
        // PAGEGUID means a different page for each book, so the parameter name alone can't choose
        // the value. The provider's prefix decides: pCAM takes kOwnCamPage, pCBM takes
        // kOwnCbmPage, and the rest fall through to kOwnCcmPage.
        const QString provider = cds.ClientDataSet()->ProviderName();
        if (name == "KaUSER" || name == "KaUSERID")
            p.setAsString(seed::kProfessional);
        else if (name == "KaCOMPID")
            p.setAsString(seed::kCompany);
        else if (name == "CAMCODEID")  // the kinds of the user's own saved pages
            p.setAsInteger(2);
        else if (name == "CBMCODEID")
            p.setAsInteger(1);
        else if (name == "CCMCODEID")
            p.setAsInteger(3);
        else if (name == "PAGEGUID")
            p.setAsString(provider.startsWith("pCAM")   ? kOwnCamPage
                          : provider.startsWith("pCBM") ? kOwnCbmPage
                                                        : kOwnCcmPage);
        else if (name == "CMATTSGUID")
            p.setAsString(kFirstFile);
    }
}

// googletest builds a new fixture for each test, so every PubRM test starts with its own server
// and client, and rows written by one test don't reach the next. The server is declared before the
// client because the client is constructed from it and has to be destroyed first.
class PubRM : public ::testing::Test {
protected:
    // Signs the shared client in as seed::kProfessional of seed::kCompany. Tests that need another
    // user, or a second session of the same user, create their own PubRMClient on the same server
    // instead of changing this one.
    PubRM() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    ProviderServer server;
    PubRMClient client{server};
};

}  // namespace

TEST_F(PubRM, EveryProviderOpensWithItsDeclaredFieldsInOrder)
{
    // The loop runs over the registered classes, so a class added to that list is covered without
    // a change here. For each one, create gives a dataset on the client's connection, while make
    // gives an instance that is not opened and whose declared fields serve as the expectation.
    for (const PubRMProviderClass& c : PubRMProviderClasses()) {
        SCOPED_TRACE(c.provider.toStdString());
        TBasePubRMCDS* cds = c.create(client.connection());
        // Values have to be in place before Open, since that is when the provider is asked for its
        // rows.
        SetSeedParams(*cds);
        ASSERT_NO_THROW(cds->Open());
        // The packet's fields are the class's, in order, with their types, sizes and flags.
        EXPECT_EQ(cds->ClientDataSet()->FieldMetas(), c.make()->ClientDataSet()->FieldMetas());
        // Matching fields alone would also pass for an empty packet. Asking for at least one row
        // shows that the provider's query, filters and joins find seeded data for this user.
        EXPECT_GT(cds->RecordCount(), 0);
    }
    // Spot checks on values: the professional's row carries his company's name beside his own, and
    // the version of a code row is checked through its display text, not its raw value. Column has
    // already walked the code rows, so CCMVER is read where that walk ended.
    auto man = client.make<TEManCDS>();
    man->ParamKaUSER->setAsString(seed::kProfessional);
    man->Open();
    EXPECT_EQ(man->CNAME->AsString(), "王小明");
    EXPECT_EQ(man->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
    EXPECT_EQ(man->KaHNO->AsString(), "消設師字第0101號");
    auto code = client.make<TCCMCodeCDS>();
    code->Open();
    EXPECT_EQ(Column(*code, "CCMCODEID"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(code->CCMVER->DisplayText(), "1.05");
}

TEST_F(PubRM, ParameterlessListsFollowTheSessionUser)
{
    // One session and what each list must hold for it. The fields who, id, kind and comp describe
    // the login, where comp is empty for the assistant; the string lists are the expected keys.
    // Apart from compPages, which is sorted before the comparison, they are given in the order the
    // provider returns them.
    struct Case {
        const char* who;
        const char* id;
        TKaUserKind kind;
        const char* comp;
        QStringList professionals, companies, assistants, accounts, compPages;
    };
    // The cases differ in how a user reaches the data. The assistant sees seed::kProfessional but
    // not the colleague in the pick list, yet gets the saved pages of both. A company session sees
    // both professionals but has no row of its own in TKaUserCDS. The other professional gets his
    // own company's people and none of the first company's pages.
    const Case cases[] = {
        {"professional",
         seed::kProfessional,
         TKaUserKind_KaUSER,
         seed::kCompany,
         {seed::kProfessional, seed::kColleague},
         {seed::kCompany},
         {seed::kAssistant},
         {seed::kProfessional},
         {kOwnCamPage, kColleagueCamPage}},
        {"assistant",
         seed::kAssistant,
         TKaUserKind_KaSUBUSER,
         "",
         {seed::kProfessional},
         {seed::kCompany},
         {seed::kAssistant},
         {},
         {kOwnCamPage, kColleagueCamPage}},
        {"company",
         seed::kCompany,
         TKaUserKind_KaCOMPANY,
         seed::kCompany,
         {seed::kProfessional, seed::kColleague},
         {seed::kCompany},
         {seed::kAssistant},
         {},
         {kOwnCamPage, kColleagueCamPage}},
        {"other professional",
         seed::kOtherProfessional,
         TKaUserKind_KaUSER,
         seed::kOtherCompany,
         {extra::kOtherColleague, seed::kOtherProfessional},
         {seed::kOtherCompany},
         {extra::kOtherAssistant},
         {seed::kOtherProfessional},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Each case gets a client of its own, so neither the session nor a dataset of the previous
        // user can influence the result.
        PubRMClient user(server);
        user.as(c.id, c.kind, c.comp);
        auto professionals = user.make<TKaUserListsCDS>();
        professionals->Open();
        EXPECT_EQ(Column(*professionals, "KaUSERID"), c.professionals);
        auto companies = user.make<TKaCompListCDS>();
        companies->Open();
        EXPECT_EQ(Column(*companies, "KaCOMPID"), c.companies);
        auto assistants = user.make<TKaSubUserListCDS>();
        assistants->Open();
        EXPECT_EQ(Column(*assistants, "KaSUBUSERID"), c.assistants);
        auto account = user.make<TKaUserCDS>();
        account->Open();
        EXPECT_EQ(Column(*account, "KaUSERID"), c.accounts);
        auto pages = user.make<TCAMCompCodeListCDS>();
        pages->Open();
        // The order of the saved pages is not part of this test, so the keys are sorted. The
        // expected pair is already in ascending order, ending in 01 and 02.
        QStringList guids = Column(*pages, "PAGEGUID");
        guids.sort();
        EXPECT_EQ(guids, c.compPages);
    }
    // A professional brings his company along in the pick list.
    auto professionals = client.make<TKaUserListsCDS>();
    // Back on the fixture's client, still signed in as seed::kProfessional. No Column call comes
    // before these reads, so they see the first row after Open.
    professionals->Open();
    EXPECT_EQ(professionals->KaUSERNAME->AsString(), "王小明");
    EXPECT_EQ(professionals->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
}

// The providers that reach a professional through the user's company (a colleague's record, the
// assistants linked to him) return an enabled colleague and leave out one whose account is not
// enabled, whoever of the company asks; so does a professional's record to an assistant linked
// to both.
TEST_F(PubRM, ColleaguesWhoseAccountIsNotEnabledAreLeftOut)
{
    // Guards the premise of the test: if the seed ever enabled this account, the empty results
    // expected below would be wrong for a reason that has nothing to do with the providers.
    ASSERT_NE(
        server.scalar("SELECT ACTIVE FROM KaUSER WHERE KaUSERID = ?", {seed::kInactiveColleague}).toString(),
        "Y");
    // The free assistant is linked to both colleagues, the enabled one and the other. Without the
    // second link, an empty pKaUserLink or assistant's pEMan result could come from the missing
    // link instead of from the account's state, and the test would prove nothing.
    for (const char* colleague : {seed::kColleague, seed::kInactiveColleague}) {
        server.exec("INSERT INTO KaUSERLINK (KaSUBUSERID, KaUSERID) VALUES (?, ?)",
                    {extra::kFreeAssistant, colleague});
    }
    struct Case {
        const char* who;
        const char* id;
        TKaUserKind kind;
        const char* provider;
    };
    // Each row is one way to reach a colleague: through the company as a professional, as the
    // company itself, or as an assistant through a link. Each is tried with both colleagues, so
    // every refusal is paired with a success by the same route.
    const Case cases[] = {
        {"professional", seed::kProfessional, TKaUserKind_KaUSER, "pEMan"},
        {"company", seed::kCompany, TKaUserKind_KaCOMPANY, "pEMan"},
        {"company", seed::kCompany, TKaUserKind_KaCOMPANY, "pKaUserLink"},
        {"assistant", extra::kFreeAssistant, TKaUserKind_KaSUBUSER, "pEMan"},
    };
    for (const Case& c : cases) {
        PubRMClient user(server);
        user.as(c.id, c.kind, seed::kCompany);
        for (const QString colleague : {seed::kColleague, seed::kInactiveColleague}) {
            SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(c.who, c.provider, colleague).toStdString());
            TBasePubRMCDS* cds = nullptr;
            if (QLatin1String(c.provider) == "pEMan") {
                auto man = user.make<TEManCDS>();
                man->ParamKaUSER->setAsString(colleague);
                cds = man;
            } else {
                auto links = user.make<TKaUserLinkCDS>();
                links->ParamKaUSERID->setAsString(colleague);
                cds = links;
            }
            // The branch above treats whatever is not pEMan as the link provider. This check
            // catches a table entry with another name, which would otherwise run the wrong dataset
            // without notice.
            ASSERT_EQ(cds->ClientDataSet()->ProviderName(), c.provider);
            cds->Open();
            // Both providers return KaUSERID, so one comparison serves them. For the enabled
            // colleague exactly one row is expected: his own record, or the single link inserted
            // above. For the other colleague the list must be empty.
            EXPECT_EQ(Column(*cds, "KaUSERID"),
                      colleague == seed::kColleague ? QStringList{colleague} : QStringList{});
        }
    }
}

// An assistant reaches a professional's company and his links to that professional as he
// reaches the professional himself: while the professional's account is enabled, and no more
// once it is not. Those who reach the company otherwise (a colleague of the professional, the
// assistant of that colleague) keep their company and their own links.
TEST_F(PubRM, AnAssistantReachesADisabledProfessionalsCompanyAndLinksNoMore)
{
    // This is the assistant's way into the company: the link leads to seed::kColleague, the
    // account switched on and off below. The assistant's session carries no company of its own.
    server.exec("INSERT INTO KaUSERLINK (KaSUBUSERID, KaUSERID) VALUES (?, ?)",
                {extra::kFreeAssistant, seed::kColleague});
    // Who asks, and for whose record and links. The throughColleague flag marks the viewer who
    // must lose access once the colleague is disabled; the other two reach the company by another
    // route and act as the control group.
    const struct {
        const char* who;
        const char* id;
        TKaUserKind kind;
        const char* comp;
        const char* professional;  // whose record and links he asks for
        const char* assistant;     // the assistant of those links
        bool throughColleague;     // reaches the company only through the colleague
    } viewers[] = {
        {"the colleague's assistant", extra::kFreeAssistant, TKaUserKind_KaSUBUSER, "", seed::kColleague,
         extra::kFreeAssistant, true},
        {"a colleague's assistant", seed::kAssistant, TKaUserKind_KaSUBUSER, "", seed::kProfessional,
         seed::kAssistant, false},
        {"a colleague", seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany, seed::kProfessional,
         seed::kAssistant, false},
    };
    // The enabled pass shows that every row can be found. The empty lists of the second pass are
    // then due to ACTIVE alone, the one thing changed in between.
    for (const char* active : {"Y", "N"}) {
        server.exec("UPDATE KaUSER SET ACTIVE = ? WHERE KaUSERID = ?", {active, seed::kColleague});
        for (const auto& v : viewers) {
            SCOPED_TRACE(testing::Message() << v.who << ", the colleague's account ACTIVE = " << active);
            // With "Y" everyone reaches the data. With "N" the result is the opposite of
            // throughColleague: false for the free assistant, so each list must be empty, and true
            // for the other two, so each list still holds its one value.
            const bool reached = QLatin1String(active) == "Y" || !v.throughColleague;
            const auto only = [reached](const char* value) {
                return reached ? QStringList{QString::fromLatin1(value)} : QStringList{};
            };
            // A new client after each change of ACTIVE, so the answers come from the server's
            // present state and not from rows fetched in the earlier pass.
            PubRMClient user(server);
            user.as(v.id, v.kind, v.comp);
            auto man = user.make<TEManCDS>();
            man->ParamKaUSER->setAsString(v.professional);
            man->Open();
            EXPECT_EQ(Column(*man, "KaUSERID"), only(v.professional));
            auto company = user.make<TECompCDS>();
            company->ParamKaCOMPID->setAsString(seed::kCompany);
            company->Open();
            EXPECT_EQ(Column(*company, "KaCOMPID"), only(seed::kCompany));
            auto companies = user.make<TKaCompListCDS>();
            companies->Open();
            EXPECT_EQ(Column(*companies, "KaCOMPID"), only(seed::kCompany));
            auto links = user.make<TKaUserLinkCDS>();
            links->ParamKaUSERID->setAsString(v.professional);
            links->Open();
            EXPECT_EQ(Column(*links, "KaSUBUSERID"), only(v.assistant));
        }
    }
}

TEST_F(PubRM, KeyedProvidersApplyEditsAndInserts)
{
    ScriptedReconcileForms forms;  // any refusal would show up here
    // Saved pages of the three books: header and content.
    struct Book {
        // Factories instead of finished datasets, so the loop can treat the three books alike
        // through the base class while each call still makes the concrete type. The code is the
        // kind under which the seeded page is filed, the same 2, 1 and 3 that SetSeedParams uses.
        std::function<TBasePubRMCDS*()> header, content;
        const char* table;
        int code;
        QString page;
    };
    const Book books[] = {
        {[&] { return client.make<TCAMCodeUserCDS>(); }, [&] { return client.make<TCAMCodePageCDS>(); },
         "CAM", 2, kOwnCamPage},
        {[&] { return client.make<TCBMCodeUserCDS>(); }, [&] { return client.make<TCBMCodePageCDS>(); },
         "CBM", 1, kOwnCbmPage},
        {[&] { return client.make<TCCMCodeUserCDS>(); }, [&] { return client.make<TCCMCodePageCDS>(); },
         "CCM", 3, kOwnCcmPage},
    };
    for (const Book& b : books) {
        SCOPED_TRACE(b.table);
        // Qt writes the hex digits of a UUID in lower case. The seeded keys are upper case and
        // keys are compared as text here, so the new one is brought to the same form.
        const QString newPage = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        TBasePubRMCDS* header = b.header();
        header->Params()[0].setAsInteger(b.code);
        header->Open();
        ASSERT_TRUE(header->Locate("PAGEGUID", b.page));
        // The edit is not posted explicitly: Append, which follows, posts it before starting the
        // new row. One ApplyUpdates then sends an update and an insert together, and the checks
        // below find both on the server.
        header->Edit();
        header->ClientDataSet()->FieldByName("PAGENAME")->setAsString("改名的頁面");
        header->Append();
        header->ClientDataSet()->FieldByName("PAGEGUID")->setAsString(newPage);
        header->ClientDataSet()->FieldByName(QStringLiteral("%1CODEID").arg(b.table))->setAsInteger(b.code);
        header->ClientDataSet()->FieldByName("PAGENAME")->setAsString("新頁面");
        header->Post();
        // The argument is the number of errors tolerated and the result is the number of rows
        // refused, so 0 means everything was taken. ChangeCount must then be 0 as well, since
        // applied changes leave the change log.
        EXPECT_EQ(header->ApplyUpdates(0), 0);
        EXPECT_EQ(header->ChangeCount(), 0);
        const QString table = QStringLiteral("%1CODEUSER").arg(b.table);
        EXPECT_EQ(server.scalar("SELECT PAGENAME FROM " + table + " WHERE PAGEGUID = ?", {b.page}).toString(),
                  "改名的頁面");
        // The owner and the date are the server's.
        EXPECT_EQ(server.scalar("SELECT USERID FROM " + table + " WHERE PAGEGUID = ?", {newPage}).toString(),
                  seed::kProfessional);
        EXPECT_FALSE(server.scalar("SELECT UDATE FROM " + table + " WHERE PAGEGUID = ?", {newPage}).isNull());

        TBasePubRMCDS* content = b.content();
        content->Params()[0].setAsString(b.page);
        content->Open();
        content->Edit();
        content->ClientDataSet()->FieldByName("PAGEDATA")->setAsString("ITEM1=修改");
        content->Post();
        EXPECT_EQ(content->ApplyUpdates(0), 0);
        // The parameter is read at Open, so the dataset is closed and opened again to move to the
        // other page. It comes back empty because only the new page's header has been stored so
        // far; the content is a row of its own and is inserted next.
        content->Close();
        content->Params()[0].setAsString(newPage);
        content->Open();
        EXPECT_TRUE(content->IsEmpty());
        content->Append();
        content->ClientDataSet()->FieldByName("PAGEGUID")->setAsString(newPage);
        content->ClientDataSet()->FieldByName("PAGEDATA")->setAsString("ITEM1=新");
        content->Post();
        EXPECT_EQ(content->ApplyUpdates(0), 0);
        const QString pages = QStringLiteral("%1CODEPAGE").arg(b.table);
        EXPECT_EQ(server.scalar("SELECT PAGEDATA FROM " + pages + " WHERE PAGEGUID = ?", {b.page}).toString(),
                  "ITEM1=修改");
        EXPECT_EQ(
            server.scalar("SELECT PAGEDATA FROM " + pages + " WHERE PAGEGUID = ?", {newPage}).toString(),
            "ITEM1=新");
    }

    // The account, its pictures, the assistants and the links.
    auto account = client.make<TKaUserCDS>();
    account->Open();
    // No Post before ApplyUpdates here: the open edit is still sent, as the server values checked
    // below show. Callers can therefore apply straight from an editing dialog.
    account->Edit();
    account->CTEL->setAsString("02-11112222");
    account->NOTIFY->setAsString("3");
    // A valid date with an invalid QTime becomes midnight in Qt, hence the stored text "2024/06/30
    // 00:00:00". The store keeps dates as text with slashes and a full time.
    account->LASTTDATE->setAsDateTime(QDateTime(QDate(2024, 6, 30), QTime()));
    EXPECT_EQ(account->ApplyUpdates(0), 0);
    EXPECT_EQ(server.scalar("SELECT CTEL FROM KaUSER WHERE KaUSERID = ?", {seed::kProfessional}).toString(),
              "02-11112222");
    EXPECT_EQ(
        server.scalar("SELECT LASTTDATE FROM KaUSER WHERE KaUSERID = ?", {seed::kProfessional}).toString(),
        "2024/06/30 00:00:00");

    auto files = client.make<TKoUserFilesCDS>();
    files->ParamKaUSERID->setAsString(seed::kProfessional);
    files->Open();
    files->Edit();
    // The length is given explicitly: two marker bytes and the eight characters of " id card" make
    // 10. FF D8 is not valid UTF-8, so the value survives the trip only if it is carried as bytes
    // and not as text.
    files->KaUSERIDPIC->setAsBytes(QByteArray("\xFF\xD8 id card", 10));
    EXPECT_EQ(files->ApplyUpdates(0), 0);
    EXPECT_EQ(server.scalar("SELECT KaUSERIDPIC FROM KOUSERFILES WHERE KaUSERID = ?", {seed::kProfessional})
                  .toByteArray(),
              QByteArray("\xFF\xD8 id card", 10));
    {
        // The professional's picture row was edited above; this covers the insert. The colleague
        // has no row yet, so Append creates it, and the count of 1 confirms that a single row
        // arrived.
        PubRMClient colleague(server);
        colleague.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
        auto own = colleague.make<TKoUserFilesCDS>();
        own->ParamKaUSERID->setAsString(seed::kColleague);
        own->Open();
        own->Append();
        own->KaUSERID->setAsString(seed::kColleague);
        own->KaUSERPIC->setAsBytes("photo");
        own->Post();
        EXPECT_EQ(own->ApplyUpdates(0), 0);
        EXPECT_EQ(
            server.scalar("SELECT COUNT(*) FROM KOUSERFILES WHERE KaUSERID = ?", {seed::kColleague}).toInt(),
            1);
    }

    auto subUsers = client.make<TKaSubUserCDS>();
    subUsers->Open();
    ASSERT_TRUE(subUsers->Locate("KaSUBUSERID", seed::kAssistant));
    subUsers->Edit();
    subUsers->KaSUBUSERNAME->setAsString("張雅婷婷");
    subUsers->Append();
    subUsers->KaSUBUSERID->setAsString("P223456783");
    subUsers->KaSUBUSERNAME->setAsString("新助理");
    subUsers->Post();
    EXPECT_EQ(subUsers->ApplyUpdates(0), 0);
    EXPECT_EQ(server.scalar("SELECT KaSUBUSERNAME FROM KaSUBUSER WHERE KaSUBUSERID = ?", {seed::kAssistant})
                  .toString(),
              "張雅婷婷");
    // A new assistant account waits, not enabled, for the authority.
    EXPECT_EQ(server.scalar("SELECT ACTIVE FROM KaSUBUSER WHERE KaSUBUSERID = 'P223456783'").toString(), "");

    // First a link is inserted, then the same row is edited so that its KaSUBUSERID changes. That
    // column is part of the link's key, so the server has to find the row by the value it had
    // before the edit. The count of 1 under the new assistant shows that it did.
    auto links = client.make<TKaUserLinkCDS>();
    links->ParamKaUSERID->setAsString(seed::kProfessional);
    links->Open();
    links->Append();
    links->KaSUBUSERID->setAsString(extra::kFreeAssistant);
    links->KaSUBUSERNAME->setAsString("不會寫回");
    links->KaUSERID->setAsString(seed::kProfessional);
    links->Post();
    EXPECT_EQ(links->ApplyUpdates(0), 0);
    ASSERT_TRUE(links->Locate("KaSUBUSERID", extra::kFreeAssistant));
    links->Edit();
    links->KaSUBUSERID->setAsString(extra::kOtherAssistant);
    EXPECT_EQ(links->ApplyUpdates(0), 0);
    EXPECT_EQ(server
                  .scalar("SELECT COUNT(*) FROM KaUSERLINK WHERE KaUSERID = ? AND KaSUBUSERID = ?",
                          {seed::kProfessional, extra::kOtherAssistant})
                  .toInt(),
              1);
    // The name travelled nowhere: the assistant's account keeps its own.
    EXPECT_EQ(
        server.scalar("SELECT KaSUBUSERNAME FROM KaSUBUSER WHERE KaSUBUSERID = ?", {extra::kFreeAssistant})
            .toString(),
        "周怡君");

    // Shared files, by a maintainer.
    PubRMClient maintainer(server);
    // The fixture's user may not change shared files, as a later test shows, so this part runs in
    // the colleague's session, which may.
    maintainer.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
    auto atts = maintainer.make<TCMAttsCDS>();
    auto content = maintainer.make<TCMFilesCDS>();
    atts->Open();
    // The content dataset follows the file list by CMATTSGUID, so moving in atts selects the
    // matching content. The link is made before content is opened, and the edits below depend on
    // it: after Locate, content stands on the bytes of kFirstFile.
    content->LinkToMaster(atts->NewDataSource(), {atts->CMATTSGUID}, {content->CMATTSGUID}, 0);
    content->Open();
    ASSERT_TRUE(atts->Locate("CMATTSGUID", kFirstFile));
    atts->Edit();
    atts->UKIND->setAsString("表格");
    EXPECT_EQ(atts->ApplyUpdates(0), 0);
    content->Edit();
    content->CMFILE->setAsBytes("new content");
    EXPECT_EQ(content->ApplyUpdates(0), 0);
    const QString newFile = QStringLiteral("{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C99}");
    // The order matters: the new file is posted and applied first, and its content is appended
    // while atts still stands on it. If atts moved in between, the content would get the key of
    // another file.
    atts->Append();
    atts->CMATTSGUID->setAsString(newFile);
    // For a shared file the date is the client's, unlike the date of a saved page, which the
    // server sets. The check below expects this value back to the second.
    atts->UDATE->setAsDateTime(QDateTime(QDate(2024, 7, 1), QTime(10, 20, 30)));
    atts->FILENAME->setAsString("新檔.pdf");
    atts->Post();
    EXPECT_EQ(atts->ApplyUpdates(0), 0);
    content->Append();  // the key comes from the master link
    content->CMFILE->setAsBytes("%PDF-1.4");
    content->Post();
    EXPECT_EQ(content->ApplyUpdates(0), 0);
    EXPECT_EQ(server.scalar("SELECT CMFILE FROM CMFILES WHERE CMATTSGUID = ?", {newFile}).toByteArray(),
              "%PDF-1.4");
    EXPECT_EQ(server.scalar("SELECT UDATE FROM CMATTS WHERE CMATTSGUID = ?", {newFile}).toString(),
              "2024/07/01 10:20:30");
    // The first file must still hold the bytes from the edit: the insert for the new file has not
    // touched its content.
    EXPECT_EQ(server.scalar("SELECT CMFILE FROM CMFILES WHERE CMATTSGUID = ?", {kFirstFile}).toByteArray(),
              "new content");
    // Covers every ApplyUpdates of this test at once: a refused row would have reached the
    // reconcile form and been recorded here.
    EXPECT_TRUE(forms.shown().empty());
}

TEST_F(PubRM, StoredValuesOfEveryFormReadAsBefore)
{
    // Dates in the forms the store has held, text stored as numbers or as bytes that are not
    // UTF-8, and nulls: each reads as the stored text form says.
    struct Case {
        // The last two digits of the row's key. The key, and with it the row, can be found again
        // after the insert without keeping a list of generated values.
        const char* guidEnd;
        // SQL source, pasted into the INSERT instead of bound, so that SQLite stores exactly the
        // kind of value written: a number, a text made from raw bytes or NULL. A bound QString
        // would turn them all into ordinary text.
        QString udateSql;
        QString filenameSql;
        QDateTime udate;  // invalid: null
        QString filename;
    };
    const QDateTime march(QDate(2024, 3, 1), QTime(9, 30));
    const QDateTime day(QDate(2024, 3, 1), QTime(0, 0));
    // Accepted dates may lack seconds or the time, use dashes or full-width digits, or carry
    // milliseconds. Read as null are impossible ones: 30 February, year 0000, hour 24,
    // single-digit months, and 29 February 1900, since 1900 divides by 100 but not by 400, whereas
    // 2000 is a leap year. In case 04 the byte FF becomes the replacement character, followed by
    // "A".
    const Case cases[] = {
        {"01", "'2024/03/01 09:30:00'", "'甲.pdf'", march, QStringLiteral("甲.pdf")},
        {"02", "'2024/03/01 09:30'", "123", march, QStringLiteral("123")},
        {"03", "'2024-03-01'", "2.5", day, QStringLiteral("2.5")},
        {"04", "'２０２４/03/01'", "CAST(X'FF41' AS TEXT)", day,
         QString::fromUtf8("\xff"
                           "A")},
        {"05", "'2024/02/30 00:00:00'", "''", QDateTime(), QString()},
        {"06", "NULL", "NULL", QDateTime(), QString()},
        {"07", "'2000/02/29 23:59:59.999'", "'x'", QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 999)),
         QStringLiteral("x")},
        {"08", "'1900/02/29'", "'x'", QDateTime(), QStringLiteral("x")},
        {"09", "'0000/01/01'", "'x'", QDateTime(), QStringLiteral("x")},
        {"10", "'2024/03/01 24:00'", "'x'", QDateTime(), QStringLiteral("x")},
        {"11", "'2024/3/1'", "'x'", QDateTime(), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        server.exec(QStringLiteral("INSERT INTO CMATTS (CMATTSGUID, UDATE, UKIND, FILENAME) VALUES "
                                   "('{00000000-0000-4000-8000-0000000000%1}', %2, NULL, %3)")
                        .arg(QLatin1String(c.guidEnd), c.udateSql, c.filenameSql));
        // A shared file is listed with its content.
        server.exec(QStringLiteral("INSERT INTO CMFILES (CMATTSGUID, CMFILE) VALUES "
                                   "('{00000000-0000-4000-8000-0000000000%1}', X'00')")
                        .arg(QLatin1String(c.guidEnd)));
    }
    PubRMClient maintainer(server);
    maintainer.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
    auto atts = maintainer.make<TCMAttsCDS>();
    atts->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guidEnd);
        ASSERT_TRUE(atts->Locate(
            "CMATTSGUID",
            QStringLiteral("{00000000-0000-4000-8000-0000000000%1}").arg(QLatin1String(c.guidEnd))));
        // Null is checked apart from the value, so an unreadable date must arrive as a real null
        // and not as some default date. For the file name no such difference is made: the empty
        // text and NULL both read as an empty string.
        EXPECT_EQ(atts->UDATE->IsNull(), !c.udate.isValid());
        if (c.udate.isValid()) {
            EXPECT_EQ(atts->UDATE->AsDateTime(), c.udate);
        }
        EXPECT_EQ(atts->FILENAME->AsString(), c.filename);
        EXPECT_TRUE(atts->UKIND->IsNull());
    }
}

TEST_F(PubRM, AConcurrentChangeIsAConflictWithTheServersCurrentValues)
{
    PubRMClient second(server);
    second.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
    auto mine = client.make<TKaUserCDS>();
    auto theirs = second.make<TKaUserCDS>();
    // Both sessions read the account before either writes. That gives mine an outdated original
    // value, which is what the server later compares with the stored row.
    mine->Open();
    theirs->Open();
    theirs->Edit();
    theirs->CTEL->setAsString("02-99998888");
    ASSERT_EQ(theirs->ApplyUpdates(0), 0);

    ScriptedReconcileForms forms;
    // Answers are queued before ApplyUpdates because the reconcile hook asks for them while that
    // call is running.
    forms.enqueue(ReconcileAction::Refresh);
    mine->Edit();
    mine->CTEL->setAsString("02-12121212");
    EXPECT_EQ(mine->ApplyUpdates(0), 1);
    ASSERT_EQ(forms.shown().size(), 1u);
    const auto& shown = forms.shown()[0];
    EXPECT_EQ(shown.message,
              "資料已被其他使用者異動或已不存在");  // the provider's English, in the user's words
    // A refused update shows the new, the current and the original value. A refused insert has
    // just the field name and the new value, as the key violation test expects.
    EXPECT_EQ(shown.headers, QStringList({"欄位名稱", "修改 值", "異動值", "原始值"}));
    // The loop checks nothing if CTEL is missing from the entries, so the flag makes sure that it
    // was there. The three values tell the story: 02-27001234 is what both sessions read,
    // 02-99998888 is what the other stored, and 02-12121212 is what this one tried to store.
    bool sawCurrent = false;
    for (const TReconcileFieldEntry& e : shown.entries)
        if (e.field == mine->CTEL) {
            EXPECT_EQ(e.newText, "02-12121212");
            EXPECT_EQ(e.curText, "02-99998888");
            EXPECT_EQ(e.oldText, "02-27001234");
            sawCurrent = true;
        }
    EXPECT_TRUE(sawCurrent);
    // Refreshed: the server's values, nothing pending; the server kept the other change.
    EXPECT_EQ(mine->CTEL->AsString(), "02-99998888");
    EXPECT_EQ(mine->ChangeCount(), 0);
    EXPECT_EQ(server.scalar("SELECT CTEL FROM KaUSER WHERE KaUSERID = ?", {seed::kProfessional}).toString(),
              "02-99998888");
}

TEST_F(PubRM, ADuplicateKeyIsAKeyViolation)
{
    ScriptedReconcileForms forms;
    forms.enqueue(ReconcileAction::Cancel);
    auto links = client.make<TKaUserLinkCDS>();
    links->ParamKaUSERID->setAsString(seed::kProfessional);
    links->Open();
    // The same link once more, made by another window meanwhile.
    server.exec("INSERT INTO KaUSERLINK (KaSUBUSERID, KaUSERID) VALUES (?, ?)",
                {extra::kFreeAssistant, seed::kProfessional});
    // The row goes in on the server after links was opened, so the client has no way to notice the
    // duplicate itself. The refusal has to come from the server when the insert is applied.
    links->Append();
    links->KaSUBUSERID->setAsString(extra::kFreeAssistant);
    links->KaUSERID->setAsString(seed::kProfessional);
    links->Post();
    EXPECT_EQ(links->ApplyUpdates(0), 1);
    ASSERT_EQ(forms.shown().size(), 1u);
    EXPECT_EQ(forms.shown()[0].message, "Key violation.");
    EXPECT_EQ(forms.shown()[0].headers, QStringList({"欄位名稱", "新增 值"}));
    EXPECT_EQ(links->ChangeCount(), 0);  // cancelled

    // A saved page under a key another user holds: the same answer, and nothing of theirs shows.
    ScriptedReconcileForms pageForms;
    // From here on the refusal is recorded by pageForms, the handler created last, although forms
    // still exists. No answer is queued for it; the test looks at the message and at the stored
    // owner, which must still be the colleague.
    auto header = client.make<TCAMCodeUserCDS>();
    header->ParamCAMCODEID->setAsInteger(2);
    header->Open();
    header->Append();
    header->PAGEGUID->setAsString(kColleagueCamPage);
    header->PAGENAME->setAsString("搶來的");
    header->Post();
    EXPECT_EQ(header->ApplyUpdates(0), 1);
    ASSERT_EQ(pageForms.shown().size(), 1u);
    EXPECT_EQ(pageForms.shown()[0].message, "Key violation.");
    EXPECT_EQ(
        server.scalar("SELECT USERID FROM CAMCODEUSER WHERE PAGEGUID = ?", {kColleagueCamPage}).toString(),
        seed::kColleague);
}

TEST_F(PubRM, ASavedPagesContentMayComeBeforeItsHeaderAndGoesWithIt)
{
    const QString page = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    PubRMClient colleague(server);
    colleague.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
    // Asks the server anew through a fresh dataset each time, as whichever user is passed in. The
    // text "(none)" separates a missing or hidden row from a row whose content is empty.
    const auto contentOf = [&](PubRMClient& who) {
        auto content = who.make<TCAMCodePageCDS>();
        content->ParamPAGEGUID->setAsString(page);
        content->Open();
        return content->IsEmpty() ? QStringLiteral("(none)") : content->PAGEDATA->AsString();
    };

    // The content first: the sender's alone until its header comes.
    auto content = client.make<TCAMCodePageCDS>();
    content->ParamPAGEGUID->setAsString(page);
    content->Open();
    content->Append();
    content->PAGEGUID->setAsString(page);
    content->PAGEDATA->setAsString("1=先到");
    content->Post();
    ASSERT_EQ(content->ApplyUpdates(0), 0);
    EXPECT_EQ(contentOf(client), "1=先到");
    EXPECT_EQ(contentOf(colleague), "(none)");

    // Nobody else can put a header over it.
    ScriptedReconcileForms forms;
    forms.enqueue(ReconcileAction::Cancel);
    // The colleague can't see the waiting content, but its key is taken all the same. His insert
    // must fail with the plain key violation, which tells him nothing about the row's owner.
    auto theirs = colleague.make<TCAMCodeUserCDS>();
    theirs->ParamCAMCODEID->setAsInteger(1);
    theirs->Open();
    theirs->Append();
    theirs->PAGEGUID->setAsString(page);
    theirs->PAGENAME->setAsString("別人的");
    theirs->Post();
    EXPECT_EQ(theirs->ApplyUpdates(0), 1);
    ASSERT_EQ(forms.shown().size(), 1u);
    EXPECT_EQ(forms.shown()[0].message, "Key violation.");

    // Its sender's header joins them; the company sees the page now.
    auto header = client.make<TCAMCodeUserCDS>();
    header->ParamCAMCODEID->setAsInteger(1);
    header->Open();
    header->Append();
    header->PAGEGUID->setAsString(page);
    header->CAMCODEID->setAsInteger(1);
    header->USERID->setAsString(seed::kProfessional);  // as the client sends it: the row is found again
    header->PAGENAME->setAsString("後到的表頭");
    header->Post();
    ASSERT_EQ(header->ApplyUpdates(0), 0);
    EXPECT_EQ(contentOf(colleague), "1=先到");

    // Deleting the header takes the content along.
    ASSERT_TRUE(header->Locate("PAGEGUID", page));
    // Works on the dataset that inserted the header, without reopening it. The delete therefore
    // has to match the stored row with the values the client sent, which is why USERID was filled
    // in above.
    header->Delete();
    ASSERT_EQ(header->ApplyUpdates(0), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CAMCODEPAGE WHERE PAGEGUID = ?", {page}).toInt(), 0);
}

TEST_F(PubRM, RefusedColumnsAndDisplayOnlyFields)
{
    auto account = client.make<TKaUserCDS>();
    // With this flag a refused row is cancelled at once and no form is needed. The reason stays
    // readable in LastReconcileMessage, and CNAME goes back to its old value.
    account->AutoCancelReconcileError = true;
    account->Open();
    // Registered data cannot be changed from the client.
    account->Edit();
    account->CNAME->setAsString("王大明");
    EXPECT_EQ(account->ApplyUpdates(0), 1);
    EXPECT_EQ(account->LastReconcileMessage(), "Field 'CNAME' cannot be modified");
    EXPECT_EQ(account->CNAME->AsString(), "王小明");  // cancelled
    EXPECT_EQ(server.scalar("SELECT CNAME FROM KaUSER WHERE KaUSERID = ?", {seed::kProfessional}).toString(),
              "王小明");
    // A display-only field travels nowhere.
    account->Edit();
    account->KaCOMPNAME->setAsString("別的公司");
    account->EMAIL->setAsString("w@example.com");
    EXPECT_EQ(account->ApplyUpdates(0), 0);
    EXPECT_EQ(server.scalar("SELECT CNAME FROM KaCOMP WHERE KaCOMPID = ?", {seed::kCompany}).toString(),
              "消防檢修股份有限公司");
    EXPECT_EQ(server.scalar("SELECT EMAIL FROM KaUSER WHERE KaUSERID = ?", {seed::kProfessional}).toString(),
              "w@example.com");

    // Shared files are changed by maintainers only; a deletion refused is never reported as done.
    auto atts = client.make<TCMAttsCDS>();
    atts->Open();
    const int before = atts->RecordCount();
    // Answers the delete question with yes, so no dialog waits for a user. The hook is shared
    // beyond this dataset and is therefore removed after the attempt; ADD_FAILURE does not leave
    // the test, so the removal is also reached when the expected exception doesn't come.
    InstallDeleteQuestion([] { return true; });
    ScriptedReconcileForms forms;
    forms.enqueue(ReconcileAction::Skip);
    try {
        atts->AskDeleteRecord(true);
        ADD_FAILURE() << "a refused deletion was reported as done";
    } catch (const data::DataSetError& e) {
        EXPECT_EQ(e.message(), "您沒有異動這筆資料的權限");
    }
    InstallDeleteQuestion(nullptr);
    // After the refusal the row is back in the dataset, no deletion is pending and the server
    // still has all its rows. A leftover deletion would be sent again with the next ApplyUpdates.
    EXPECT_EQ(atts->RecordCount(), before);
    EXPECT_EQ(atts->ChangeCount(), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CMATTS").toInt(), before);

    // An assistant that is not enabled cannot be linked.
    ScriptedReconcileForms linkForms;
    linkForms.enqueue(ReconcileAction::Cancel);
    // ACTIVE is empty, the same state a newly created assistant account has. The account exists,
    // so the refusal below is about its state and not about an unknown key.
    server.exec(
        "INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, ACTIVE) VALUES ('M120987652', '停用者', '')");
    auto links = client.make<TKaUserLinkCDS>();
    links->ParamKaUSERID->setAsString(seed::kProfessional);
    links->Open();
    links->Append();
    links->KaSUBUSERID->setAsString("M120987652");
    links->KaUSERID->setAsString(seed::kProfessional);
    links->Post();
    EXPECT_EQ(links->ApplyUpdates(0), 1);
    ASSERT_EQ(linkForms.shown().size(), 1u);
    EXPECT_EQ(linkForms.shown()[0].message, "查無使用者資料,請確認助理已有本系統使用權");
    // Nor can a link be made for another professional.
    ScriptedReconcileForms otherForms;
    otherForms.enqueue(ReconcileAction::Cancel);
    // The same dataset is used again: the refused link was cancelled, so this new row is the one
    // sent. The assistant is one who can be linked, which leaves the foreign KaUSERID as the
    // reason for the refusal.
    links->Append();
    links->KaSUBUSERID->setAsString(extra::kFreeAssistant);
    links->KaUSERID->setAsString(seed::kColleague);
    links->Post();
    EXPECT_EQ(links->ApplyUpdates(0), 1);
    ASSERT_EQ(otherForms.shown().size(), 1u);
    EXPECT_EQ(otherForms.shown()[0].message, "您沒有異動這筆資料的權限");
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM KaUSERLINK WHERE KaUSERID = ?", {seed::kColleague}).toInt(),
              0);
}

TEST_F(PubRM, OneRefusedRowWithMaxErrorsZeroAppliesNothing)
{
    PubRMClient maintainer(server);
    maintainer.as(seed::kColleague, TKaUserKind_KaUSER, seed::kCompany);
    auto atts = maintainer.make<TCMAttsCDS>();
    atts->Open();
    // Two rows are edited and posted but not yet sent, so both travel in one ApplyUpdates. The
    // first is in order; the second will conflict because its stored name is changed below.
    atts->First();
    const QString first = atts->CMATTSGUID->AsString();
    atts->Edit();
    atts->FILENAME->setAsString("first.pdf");
    atts->Post();
    atts->Next();
    const QString second = atts->CMATTSGUID->AsString();
    atts->Edit();
    atts->FILENAME->setAsString("second.pdf");
    atts->Post();
    // The second row changes behind the client's back.
    server.exec("UPDATE CMATTS SET FILENAME = 'elsewhere.pdf' WHERE CMATTSGUID = ?", {second});
    ScriptedReconcileForms forms;  // no answer: the form is closed (abort)
    // The result counts the refused row, not the rows left unapplied. With 0 errors allowed, the
    // one conflict also undoes the first row's change, so the server must not show "first.pdf".
    EXPECT_EQ(atts->ApplyUpdates(0), 1);
    EXPECT_NE(server.scalar("SELECT FILENAME FROM CMATTS WHERE CMATTSGUID = ?", {first}).toString(),
              "first.pdf");
    // Both changes are still pending: the applied-then-undone row stays in the change log beside
    // the refused one, and the user's work is not lost when the form is closed.
    EXPECT_EQ(atts->ChangeCount(), 2);
    ASSERT_EQ(forms.shown().size(), 1u);
    bool sawCurrent = false;
    for (const TReconcileFieldEntry& e : forms.shown()[0].entries)
        if (e.field == atts->FILENAME) {
            EXPECT_EQ(e.curText, "elsewhere.pdf");
            sawCurrent = true;
        }
    EXPECT_TRUE(sawCurrent);
}

TEST_F(PubRM, DetailWithPacketRecordsZeroIsFetchedPerMasterRow)
{
    PubRMClient company(server);
    company.as(seed::kCompany, TKaUserKind_KaCOMPANY, seed::kCompany);
    auto professionals = company.make<TKaUserListsCDS>();
    auto links = company.make<TKaUserLinkCDS>();
    // Links the assistants to the professional by KaUSERID. With 0 packet records, opening links
    // brings the rows of the current professional, and further ones are fetched as the master
    // moves. The link has to be in place before the two are opened.
    links->LinkToMaster(professionals->NewDataSource(), {professionals->KaUSERID}, {links->KaUSERID}, 0);
    professionals->Open();
    links->Open();
    // Column moves the detail alone; the master stays on its first row. As the result has one row,
    // the name read next belongs to that assistant.
    EXPECT_EQ(Column(*links, "KaSUBUSERID"), QStringList({seed::kAssistant}));
    EXPECT_EQ(links->KaSUBUSERNAME->AsString(), "張雅婷");
    professionals->Next();
    EXPECT_EQ(professionals->KaUSERID->AsString(), seed::kColleague);
    EXPECT_TRUE(links->IsEmpty());
    professionals->First();  // fetched once already
    EXPECT_EQ(links->RecordCount(), 1);
    // Two requests for three positions of the master: one for seed::kProfessional, one for the
    // colleague, whose answer was empty, and none for the return to the first row. A count of 3
    // would mean that visited rows are fetched again.
    EXPECT_EQ(company.log().getRecords("pKaUserLink"), 2);

    // The account dialog's way: the pictures follow the account.
    auto account = client.make<TKaUserCDS>();
    auto files = client.make<TKoUserFilesCDS>();
    files->LinkToMaster(account->NewDataSource(), {account->KaUSERID}, {files->KaUSERID}, 0);
    account->Open();
    files->Open();
    EXPECT_EQ(files->RecordCount(), 1);
    EXPECT_EQ(files->KaUSERPIC->AsBytes(),
              server.scalar("SELECT KaUSERPIC FROM KOUSERFILES WHERE KaUSERID = ?", {seed::kProfessional})
                  .toByteArray());
    // Decoding goes further than comparing bytes: the stored picture must be a complete JPEG of
    // 360 by 480. The log then shows that a single request brought it.
    EXPECT_EQ(image::decodePicture(files->KaUSERPIC->AsBytes(), image::PictureFormat::Jpeg).size(),
              QSize(360, 480));
    EXPECT_EQ(client.log().getRecords("pKoUserFiles"), 1);
}

TEST_F(PubRM, ConditionTextsAreParsedAndAnythingElseIsRefused)
{
    auto atts = client.make<TCMAttsCDS>();
    // The row count before any attempt. It is compared after each refusal, so a text that slipped
    // through and changed the table, like the first one with its DELETE, would be noticed.
    const int rows = server.scalar("SELECT COUNT(*) FROM CMATTS").toInt();
    // One example for each kind of text outside the accepted form: a second statement, a comment,
    // a subquery, a function call and an unknown column. The last is well formed, so names have to
    // be checked as well as syntax.
    const char* refused[] = {
        "M.FILENAME = 'x'; DELETE FROM CMATTS",
        "M.FILENAME = 'x' -- comment",
        "M.FILENAME IN (SELECT CMATTSGUID FROM CMATTS)",
        "LOWER(M.FILENAME) = 'x'",
        "M.NOSUCHCOLUMN = 1",
    };
    for (const char* condition : refused) {
        SCOPED_TRACE(condition);
        // The condition counts at Open, so the dataset is closed first. SetParamCondition replaces
        // the previous text, which keeps each refusal tied to its own entry.
        atts->Close();
        atts->SetParamCondition(QString::fromUtf8(condition));
        const auto [cls, message] = RemoteFailure([&] { atts->Open(); });
        EXPECT_EQ(cls, "EProviderError");
        EXPECT_TRUE(message.startsWith("查詢條件無法接受: ")) << message.toStdString();
        EXPECT_FALSE(atts->Active());
        EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CMATTS").toInt(), rows);
    }
    // A provider that takes no conditions refuses them too.
    auto man = client.make<TEManCDS>();
    man->ParamKaUSER->setAsString(seed::kProfessional);
    // The condition is harmless and would match the row. It is refused because of the provider,
    // not because of its text, and the message names the provider.
    man->AddSqlParam("M.CNAME = '王小明'");
    EXPECT_EQ(RemoteFailure([&] { man->Open(); }).second, "提供者 pEMan 不接受查詢條件");

    // Accepted conditions, ANDed with each other and the server's own filter.
    atts->Close();
    atts->SetParamCondition("M.UKIND = '申報表格'");
    // Adds to the condition set just before instead of replacing it. Three conditions are logged
    // in the end: one for UKIND, which leaves two for the ends of the date range.
    atts->QueryBetweenDate("M.UDATE", QDate(2024, 1, 11), QDate(2024, 1, 31));
    atts->Open();
    EXPECT_EQ(Column(*atts, "FILENAME"), QStringList({"fireXplan.pdf"}));
    EXPECT_EQ(client.log().lastConditions().size(), 3);
}

TEST_F(PubRM, LikeWithBracketedUnderscoreMatchesALiteralUnderscore)
{
    // SkipLikeEscape is a global switch read when a LIKE text is built. Its value is kept here and
    // put back at the end, or later tests in the same process would build other patterns.
    const bool saved = SkipLikeEscape;
    auto atts = client.make<TCMAttsCDS>();
    SkipLikeEscape = false;
    atts->AddSQLWhereLike("M.FILENAME", "fire_plan%");
    // The underscore in the value is to be found literally, while the closing percent sign stays a
    // wildcard. Nothing is sent yet, so the log is empty until Open; it then shows "_" written as
    // "[_]", and fireXplan.pdf is not matched.
    EXPECT_EQ(client.log().lastConditions(), QStringList());
    atts->Open();
    EXPECT_EQ(client.log().lastConditions(), QStringList({" M.FILENAME LIKE 'fire[_]plan%'"}));
    EXPECT_EQ(Column(*atts, "FILENAME"), QStringList({"fire_plan.pdf"}));
    // Without the escape "_" is a wildcard.
    SkipLikeEscape = true;
    atts->Close();
    // Conditions add up, so the old one is cleared first. Otherwise the escaped pattern would
    // still apply and fireXplan.pdf could not appear.
    atts->SetParamCondition("");
    atts->AddSQLWhereLike("M.FILENAME", "fire_plan%");
    atts->Open();
    QStringList both = Column(*atts, "FILENAME");
    both.sort();
    EXPECT_EQ(both, QStringList({"fireXplan.pdf", "fire_plan.pdf"}));
    // Brackets of a value are literal too.
    SkipLikeEscape = false;
    atts->Close();
    atts->SetParamCondition("");
    // In this pattern syntax, brackets stand for a set that matches one character. Unescaped, the
    // value would match a name containing any one of the three characters; escaped, it needs the
    // whole text with its brackets.
    atts->AddSQLWhereLike("M.FILENAME", "%[第2版]%");
    atts->Open();
    EXPECT_EQ(Column(*atts, "FILENAME"), QStringList({"說明[第2版].txt"}));
    // A search for any of several terms escapes each of them.
    atts->Close();
    atts->SetParamCondition("");
    // The comma separates the terms, and a row matches if its name contains one of them. The terms
    // carry no percent signs, yet both match inside longer names. That fireXplan.pdf is missing
    // shows that the second term was escaped too.
    atts->AddSQLInLike("M.FILENAME", "[第2版],fire_plan");
    atts->Open();
    QStringList found = Column(*atts, "FILENAME");
    found.sort();
    EXPECT_EQ(found, QStringList({"fire_plan.pdf", "說明[第2版].txt"}));
    SkipLikeEscape = saved;
}

TEST_F(PubRM, CallsWithoutASessionAreRefused)
{
    // This client has not signed in, so its first Open must fail. The same dataset opens once the
    // client has a session: the login belongs to the client and the dataset need not be created
    // again.
    PubRMClient stranger(server);
    auto list = stranger.make<TSRegionCDS>();
    EXPECT_EQ(RemoteFailure([&] { list->Open(); }).first, "ERRNOTLOGIN");
    stranger.as(seed::kAssistant, TKaUserKind_KaSUBUSER);
    list->Open();
    EXPECT_EQ(Column(*list, "REGIONNAME"), QStringList({"中正區", "大安區", "信義區"}));
}

TEST(PubRMSchema, AVersionOneFileUpgradesKeepingItsRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.db"));
    {
        localserver::Database db(path);
        // Applies just the first schema step and seeds the file, which gives a database as it
        // stood at version 1. The inner scope closes it before the same path is opened again.
        localserver::UpgradeSchema(db, localserver::ServerSchema().mid(0, 1), localserver::SeedDatabase);
        // Marks a row with a value the seed doesn't have. If the upgrade filled the table anew
        // instead of keeping it, this number would be gone.
        db.exec(QStringLiteral("UPDATE KaUSER SET CTEL = '02-00000000' WHERE KaUSERID = ?"),
                {seed::kProfessional});
        EXPECT_EQ(localserver::SchemaVersion(db), 1);
    }
    // Opening is enough to bring the file up to date: no separate upgrade call is made before the
    // version is checked. The counts that follow show that the rows of this module are present
    // after the upgrade.
    const auto db = localserver::OpenServerDatabase(path);
    const int latest = localserver::ServerSchema().last().version;
    EXPECT_EQ(localserver::SchemaVersion(*db), latest);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CTEL FROM KaUSER WHERE KaUSERID = ?"), {seed::kProfessional})
                  .toString(),
              "02-00000000");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CMATTS")).toInt(), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CCMCODE")).toInt(), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM KOUSERFILES")).toInt(), 1);
    // The module's rows are seeded once: what a maintainer deletes stays deleted.
    db->exec(QStringLiteral("DELETE FROM CMFILES"));
    db->exec(QStringLiteral("DELETE FROM CMATTS"));
    // The file is already at the latest version, so this run has no step left to apply and returns
    // that version. The emptied table must stay empty, which it would not if the rows were put in
    // on each run.
    EXPECT_EQ(localserver::UpgradeSchema(*db, localserver::ServerSchema()), latest);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CMATTS")).toInt(), 0);
}

TEST(PubRMSchema, SavedPagesKeepTheirContentAndItsOwnerAcrossTheUpgrade)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.db"));
    {
        localserver::Database db(path);
        // Stops after the second schema step. The content is then changed, so the check can tell a
        // row that was kept from one that was seeded again.
        localserver::UpgradeSchema(db, localserver::ServerSchema().mid(0, 2), localserver::SeedDatabase);
        db.exec(QStringLiteral("UPDATE CAMCODEPAGE SET PAGEDATA = '1=改過' WHERE PAGEGUID = ?"),
                {kOwnCamPage});
    }
    const auto db = localserver::OpenServerDatabase(path);
    // Content and owner are joined in one value. In SQL, joining with NULL gives NULL, so a
    // missing OWNERID fails the comparison just as lost content would. The expected owner is the
    // user to whom the page's header belongs.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT PAGEDATA || '/' || OWNERID FROM CAMCODEPAGE WHERE PAGEGUID = ?"),
                   {kOwnCamPage})
            .toString(),
        QStringLiteral("1=改過/") + seed::kProfessional);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CCMCODEPAGE")).toInt(), 2);
}

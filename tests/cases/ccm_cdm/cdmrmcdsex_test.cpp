// The client-side rules of the supervision datasets: the new case's defaults by user kind (with
// the pickers' lists as given, and read from localserver), the fourth authority's label, a new
// document's key, and the per-kind summary of a category.

#include "cases/ccm_cdm/cdmrmcdsex.h"

#include "cases/cam_cbm/casesession.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cdmrm;
namespace seed = casedesk::localserver::seed;

namespace {

TKaUserInfo User(const char* id, const char* name, TKaUserKind kind)
{
    TKaUserInfo user;
    user.setUserID(QString::fromUtf8(id));
    user.setUserName(QString::fromUtf8(name));
    user.setUserKind(kind);
    return user;
}

// The case's party fields after the defaults, as "professional/assistant/company" ids and names.
QString Parties(const TCDMCDS& c)
{
    // Empty fields still leave their slashes, so each value keeps its place. With only a
    // professional the text is "id/name" followed by four slashes.
    return QStringList({c.KaUSERID->AsString(), c.KaUSERNAME->AsString(), c.KaSUBUSERID->AsString(),
                        c.KaSUBUSERNAME->AsString(), c.KaCOMPID->AsString(), c.KaCOMPNAME->AsString()})
        .join(u'/');
}

// Replaces the application's session source for the length of a block and puts the previous one
// back at its end. Nested scopes must end in reverse order, which local variables do by
// themselves.
class SessionScope {
public:
    // The installed source holds its own copy of the session. Changing the caller's variable
    // afterwards has no effect until another scope is opened.
    explicit SessionScope(cases::CaseSession session)
        : m_previous(cases::InstallCaseSession([session] { return session; }))
    {
    }
    ~SessionScope() { cases::InstallCaseSession(m_previous); }

private:
    cases::CaseSessionSource m_previous;
};

}  // namespace

TEST(CDMNewCase, TheDefaultsFollowTheUsersKind)
{
    // A row holds the person's ID and name, then the ID and name of his company. The last one has
    // no company, for the case where the user's own company must be kept.
    const cases::PickRow wang{"A123456789", "王小明", "12345675", "消防檢修"};
    const cases::PickRow lin{"F228451316", "林美華", "53212539", "永安消防"};
    const cases::PickRow alone{"B120987653", "陳志強", "", ""};
    // One user, the professionals the picker offers him, and the party fields expected in the form
    // that Parties builds.
    struct Row {
        const char* who;
        TKaUserInfo user;
        QList<cases::PickRow> professionals;
        const char* parties;
    };
    // A professional is entered from the user himself, and the offered list is ignored. For the
    // others a professional is filled in only when the list has exactly one. With two or none the
    // choice stays open, and for an assistant the company then stays empty too.
    const Row rows[] = {
        {"professional: himself, nothing else",
         User("A123456789", "王小明", TKaUserKind_KaUSER),
         {lin},
         "A123456789/王小明////"},
        {"assistant of one professional",
         User("H221304585", "張雅婷", TKaUserKind_KaSUBUSER),
         {wang},
         "A123456789/王小明/H221304585/張雅婷/12345675/消防檢修"},
        {"assistant of two",
         User("H221304585", "張雅婷", TKaUserKind_KaSUBUSER),
         {wang, lin},
         "//H221304585/張雅婷//"},
        {"assistant of none",
         User("H221304585", "張雅婷", TKaUserKind_KaSUBUSER),
         {},
         "//H221304585/張雅婷//"},
        {"company of one professional",
         User("12345675", "消防檢修", TKaUserKind_KaCOMPANY),
         {wang},
         "A123456789/王小明///12345675/消防檢修"},
        {"company whose professional names no company",
         User("12345675", "消防檢修", TKaUserKind_KaCOMPANY),
         {alone},
         "B120987653/陳志強///12345675/消防檢修"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.who);
        auto cds = data::MakeDataSet<TCDMCDS>(nullptr);
        // The dataset is created in memory, so the defaults are tried without a server. They are
        // written into the appended record, which must exist before the call.
        cds->ClientDataSet()->CreateDataSet();
        cds->ClientDataSet()->Append();
        cases::PickLists lists;
        // The company rows are served from this list as well, in spite of its name. The lambda
        // refers to the current row and is used only within this pass of the loop.
        lists.professionalsOfAssistant = [&r] { return r.professionals; };
        ApplyNewSupervisionDefaults(*cds, r.user, lists);
        EXPECT_EQ(Parties(*cds), QString::fromUtf8(r.parties));
        EXPECT_EQ(cds->CDMSTATUS->AsString(), "編輯中");
        // A key is a GUID in braces: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        EXPECT_EQ(cds->CDMID->AsString().size(), 38);
    }
}

TEST(CDMNewCase, ARecordAppendedOnTheServerGetsTheDefaultsAndTheAuthoritysLabel)
{
    test::ProviderServer server;
    test::CDMRMClient client(server);
    client.as(seed::kAssistant, TKaUserKind_KaSUBUSER, QString(), QStringLiteral("張雅婷"));
    cases::CaseSession session;
    session.user = User(seed::kAssistant, "張雅婷", TKaUserKind_KaSUBUSER);
    // The index counts from 0, so 3 is the fourth authority, the one whose label for SAMKIND
    // differs.
    session.authorityIndex = 3;
    // The session must be in place before the dataset is made, because its label is checked before
    // anything is opened.
    const SessionScope scope(session);

    auto* cds = client.make<TCDMCDSEx>();
    EXPECT_EQ(cds->SAMKIND->DisplayLabel(), "案件類別");
    cds->ParamCDMID->setAsString(QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    cds->Open();
    // Nothing calls the defaults here: appending to the extended class has to apply them, with the
    // picker's list fetched through the connection.
    cds->Append();
    EXPECT_EQ(Parties(*cds), "A123456789/王小明/H221304585/張雅婷/12345675/消防檢修股份有限公司")
        << "the one professional the assistant works for, read from the server";

    // The first scope still returns its copy with index 3, so the changed session needs a scope of
    // its own. It ends before the outer one and hands back to it.
    session.authorityIndex = 0;
    const SessionScope first(session);
    EXPECT_EQ(client.make<TCDMCDSEx>()->SAMKIND->DisplayLabel(), "工程構造種類");
    auto* documents = client.make<TCDMATTSCDSEx>();
    documents->ClientDataSet()->CreateDataSet();
    documents->ClientDataSet()->Append();
    // The key is there right after Append, before Post, and the second Append must draw a new one.
    const QString first_key = documents->CDMATTSID->AsString();
    documents->ClientDataSet()->Post();
    documents->ClientDataSet()->Append();
    EXPECT_EQ(first_key.size(), 38);
    EXPECT_NE(documents->CDMATTSID->AsString(), first_key);
}

TEST(CDMAttxSummary, OneRowPerKindWithCountAndLatestTimes)
{
    auto category = data::MakeDataSet<TCDMATTSCDS>(nullptr);
    // The category becomes the parent and owner of the summary, so the plain pointer isn't deleted
    // here and must not be used once the category is gone.
    auto* summary = data::NewDataSet<TCDMAttxCDX>(category.get());
    EXPECT_EQ(summary->parent(), category.get());
    EXPECT_EQ(summary->FParent, category.get());
    EXPECT_TRUE(summary->Active()) << "the table exists after construction";
    EXPECT_EQ(summary->AttxDa2->DisplayFormat(), "yyyy/mm/dd hh:nn");

    data::ClientDataSet& rows = *category->ClientDataSet();
    rows.CreateDataSet();
    // An empty category must give an empty summary, not a row with count 0.
    summary->ReCalc();
    EXPECT_TRUE(summary->IsEmpty()) << "an empty category";

    const auto at = [](int day, int hour) { return QDateTime(QDate(2025, 3, day), QTime(hour, 0)); };
    // A time left as {} is an invalid QDateTime, and the loop below then leaves the field null.
    struct Document {
        const char* kind;
        QDateTime uploaded, noted;
    };
    // The kinds are interleaved, so grouping can't rely on neighbouring rows. The later 4.7 has
    // the earlier upload time, which shows that the latest time is wanted and not the last one
    // read.
    const Document documents[] = {{"4.7", at(3, 9), {}},
                                  {"4.2", at(1, 9), {}},
                                  {"4.7", at(2, 9), {}},
                                  {"4.2", at(5, 9), at(6, 10)},
                                  {"4.2", {}, {}}};
    int number = 0;
    for (const Document& d : documents) {
        rows.Append();
        category->CDMATTSID->setAsString(QString::number(++number));
        category->CDMATTSKIND->setAsString(QString::fromUtf8(d.kind));
        if (d.uploaded.isValid())
            category->CDMATTSUDATE->setAsDateTime(d.uploaded);
        if (d.noted.isValid())
            category->MEMODATE->setAsDateTime(d.noted);
        rows.Post();
    }
    // The cursor is put on the second row on purpose. ReCalc has to read all the rows, and a
    // window showing the category must not jump because of it.
    rows.First();
    rows.Next();
    summary->ReCalc();
    EXPECT_EQ(category->CDMATTSID->AsString(), "2") << "the category's row is kept";
    ASSERT_EQ(summary->RecordCount(), 2);
    summary->First();
    EXPECT_EQ(summary->AttxKey->AsString(), "4.7") << "in the order the kinds first occur";
    // 4.7 counts documents 1 and 3, uploaded on the 3rd and the 2nd, so the 3rd remains.
    EXPECT_EQ(summary->AttxCnt->AsInteger(), 2);
    EXPECT_EQ(summary->AttxDa1->AsDateTime(), at(3, 9));
    EXPECT_TRUE(summary->AttxDa2->IsNull()) << "no note on any 4.7";
    summary->Next();
    EXPECT_EQ(summary->AttxKey->AsString(), "4.2");
    // The document without any time is counted too. The three 4.2 documents leave the 5th as the
    // latest upload and the 6th as the only note.
    EXPECT_EQ(summary->AttxCnt->AsInteger(), 3);
    EXPECT_EQ(summary->AttxDa1->AsDateTime(), at(5, 9)) << "an empty upload time replaces nothing";
    EXPECT_EQ(summary->AttxDa2->AsDateTime(), at(6, 10));

    summary->ReCalc();
    EXPECT_EQ(summary->RecordCount(), 2) << "rebuilt, not added to";
}

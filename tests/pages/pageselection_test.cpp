// Choosing pages against the real localserver in-process: entries keep the order they were added
// in whatever their tab, a standard page carries the catalogue's sequences and no text, a saved
// page its text, and only inspection-report pages from the saved lists their kind's sequences.

#include "localserver/providers/pubrmmodule.h"
#include "pages/pageselection.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pages;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// A flat copy of what a selection entry holds. The defaulted comparison covers all five fields, so
// one check of a whole list compares order and content together.
struct Chosen {
    QString name;
    int id, mainSeq, subSeq;
    QString data;
    friend bool operator==(const Chosen&, const Chosen&) = default;
};

std::vector<Chosen> Entries(const PageSelection& selection)
{
    std::vector<Chosen> out;
    for (const PageSelectEntry& e : selection.Entries())
        out.push_back({e.Name, e.Data.ID, e.Data.MainSeq, e.Data.SubSeq, e.Data.PageData});
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Chosen. A failed comparison then prints readable entries instead of raw bytes.
void PrintTo(const Chosen& c, std::ostream* os)
{
    *os << c.name.toStdString() << " " << c.id << " " << c.mainSeq << "." << c.subSeq << " "
        << c.data.toStdString();
}

class PageSelect : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the server is there and the client
    // bound to it when the user is set.
    PageSelect() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }
    ProviderServer server;
    // Declared after the server because it is built on it. The reverse order of destruction also
    // takes the client down first.
    PubRMClient client{server};
};

}  // namespace

TEST_F(PageSelect, EntriesKeepTheirOrderAndInspectionReportPagesTheirSequences)
{
    // A saved page of the colleague's without content, offered on the company tab.
    server.exec(
        "INSERT INTO CCMCODEUSER (PAGEGUID, CCMCODEID, USERID, PAGENAME) VALUES ('{C}', 4, ?, '撒水範本')",
        {seed::kColleague});
    // Created after the insert above, so the new page is in the company list whenever that list is
    // read.
    PageSelectSources sources(client.connection(), PageBook::InspectionReport);
    PageSelection chosen;
    TServerGenCDS& catalogue = *sources.Source(PageSource::Standard);
    // CurrentPage takes the record its source stands on, so moving the catalogue is what chooses
    // the page. The position stays, which is why the last Add yields the same page again.
    ASSERT_TRUE(catalogue.Locate("CCMCODEID", 3));
    chosen.Add(sources.CurrentPage(PageSource::Standard));
    chosen.Add(sources.CurrentPage(PageSource::Personal));
    ASSERT_TRUE(sources.Source(PageSource::Company)->Locate("PAGENAME", QStringLiteral("撒水範本")));
    chosen.Add(sources.CurrentPage(PageSource::Company));
    chosen.Add(sources.CurrentPage(PageSource::Standard));  // the same page twice: two entries
    // The expected text is read straight from the tables, independently of the selection code
    // being checked.
    const QString ownText = server
                                .scalar(
                                    "SELECT P.PAGEDATA FROM CCMCODEPAGE P JOIN CCMCODEUSER H ON"
                                    " H.PAGEGUID = P.PAGEGUID WHERE H.PAGENAME = '消防栓常用'")
                                .toString();
    // With an empty text, the personal entry could not be told from one that had lost its content.
    ASSERT_FALSE(ownText.isEmpty());
    // The sequences follow the page kind: kind 3 gives 2.1 for both the standard and the personal
    // page, and kind 4 gives 3.0. The company page has no content row and comes with an empty
    // text.
    EXPECT_EQ(Entries(chosen), (std::vector<Chosen>{
                                   {"室外消防栓檢查表", 3, 2, 1, ""},
                                   {"消防栓常用", 3, 2, 1, ownText},
                                   {"撒水範本", 4, 3, 0, ""},
                                   {"室外消防栓檢查表", 3, 2, 1, ""},
                               }));
    // Reading the texts of saved pages leaves the contents dataset closed.
    EXPECT_FALSE(sources.Contents()->Active());

    // Indexes count from 0, so this drops the personal page, and the company page moves up from
    // index 2 to 1.
    chosen.Remove(1);
    // Three entries are left, so index 7 is out of range. The call is ignored and the count stays
    // at 3.
    chosen.Remove(7);
    EXPECT_EQ(Entries(chosen)[1].name, "撒水範本");
    EXPECT_EQ(chosen.Count(), 3);
    // The standard tab shows the names only.
    std::vector<QString> visible;
    // Collects the visible fields in field order, so the comparison fails on an extra column as
    // well as on a missing one.
    for (int i = 0; i < catalogue.ClientDataSet()->FieldCount(); ++i)
        if (catalogue.ClientDataSet()->Fields(i)->Visible())
            visible.push_back(catalogue.ClientDataSet()->Fields(i)->FieldName());
    EXPECT_EQ(visible, std::vector<QString>{"CCMNAME"});
}

TEST_F(PageSelect, SavedPagesOfTheOtherBooksCarryNoSequencesAndAnEmptyListOffersNothing)
{
    PageSelectSources cam(client.connection(), PageBook::PlanReview);
    ASSERT_TRUE(cam.CanAddPage(PageSource::Personal));
    // The sequences stay 0 for a saved page of this book, whereas a saved inspection-report page
    // takes those of its kind.
    EXPECT_EQ(cam.CurrentPage(PageSource::Personal).Data.MainSeq, 0);
    ASSERT_TRUE(cam.Source(PageSource::Company)->Locate("PAGENAME", QStringLiteral("公司範本")));
    const PageSelectEntry company = cam.CurrentPage(PageSource::Company);
    EXPECT_EQ(company.Data.ID, 1);
    EXPECT_EQ(company.Data.SubSeq, 0);
    // The text is looked up by the key of the page, which shows that the entry carries the content
    // of the located page and not that of another.
    EXPECT_EQ(company.Data.PageData, server
                                         .scalar("SELECT PAGEDATA FROM CAMCODEPAGE WHERE PAGEGUID = ?",
                                                 {QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A02}")})
                                         .toString());

    // A second client on the same server, for a user of another company. The saved pages of the
    // first user must not be offered to this one.
    PubRMClient other(server);
    other.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany);
    PageSelectSources cbm(other.connection(), PageBook::SiteInspection);
    // The standard catalogue does not depend on the user, so it still offers a page while the
    // empty personal list offers none.
    EXPECT_TRUE(cbm.CanAddPage(PageSource::Standard));
    EXPECT_FALSE(cbm.CanAddPage(PageSource::Personal));
}

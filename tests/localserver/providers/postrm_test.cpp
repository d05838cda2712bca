// The address data module end to end: its three name lists over the real channel against the real
// localserver in-process, read-only and only for a logged-in client.

#include "tests/localserver/providers/providerserver.h"

#include "localserver/providers/pubrmmodule.h"
#include "shell/data/postrmcds.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::postrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The field belongs to the dataset and shows its current row, so stepping through the rows changes
// what AsString gives. The result keeps the provider's order, which the tests compare as well.
QStringList Names(TServerGenCDS& cds, const data::Field* field)
{
    QStringList names;
    for (cds.First(); !cds.Eof(); cds.Next())
        names << field->AsString();
    return names;
}

class PostRMTest : public ::testing::Test {
protected:
    PostRMTest()
    {
        connection = TBaseGenRODataSnapConnection::CreateByChannel<TPostRMDataSnapConnection>(
            nullptr, client.message(), client.channel());
    }
    // Runs before the members are destroyed, so the connection goes while the client's message and
    // channel, on which it was built, still exist.
    ~PostRMTest() override { delete connection; }

    ProviderServer server;
    PubRMClient client{server};
    TPostRMDataSnapConnection* connection = nullptr;
};

}  // namespace

TEST_F(PostRMTest, ListsCitiesTheirDistrictsAndTheDistrictsStreets)
{
    // The connection shares the client's message, so a login made after the connection was created
    // still applies to it.
    client.as(QString::fromLatin1(seed::kProfessional));
    auto* cities = TBaseGenCDS::CreateByConnection<TPost1CDS>(connection);
    cities->Open();
    EXPECT_EQ(Names(*cities, cities->CITYNAME),
              QStringList({"臺北市", "新北市", "桃園市", "臺中市", "高雄市"}));

    auto* districts = TBaseGenCDS::CreateByConnection<TPost2CDS>(connection);
    districts->ParamA1->setAsString(QStringLiteral("桃園市"));
    districts->Open();
    EXPECT_EQ(Names(*districts, districts->AREANAME), QStringList({"示範區", "樣本區"}));

    auto* streets = TBaseGenCDS::CreateByConnection<TPost3CDS>(connection);
    streets->ParamA1->setAsString(QStringLiteral("桃園市"));
    // The street list needs both city and district; the district alone is not enough, as the
    // second open below shows.
    streets->ParamA2->setAsString(QStringLiteral("樣本區"));
    streets->Open();
    EXPECT_EQ(Names(*streets, streets->ROADNAME), QStringList({"示範路", "樣本街", "測試大道"}));
    // Closed so that the next Open asks the server again. Only the city changes; the district
    // stays 樣本區, and the unknown city gives an empty list, not an error.
    streets->Close();
    streets->ParamA1->setAsString(QStringLiteral("不存在市"));
    streets->Open();
    EXPECT_TRUE(streets->IsEmpty());
}

TEST_F(PostRMTest, TheListsAreReadOnlyAndNeedALogin)
{
    auto* cities = TBaseGenCDS::CreateByConnection<TPost1CDS>(connection);
    // The same dataset is opened again after the login, so the session alone makes the difference.
    EXPECT_ANY_THROW(cities->Open()) << "no session";

    client.as(QString::fromLatin1(seed::kProfessional));
    cities->Open();
    cities->Append();
    cities->CITYNAME->setAsString(QStringLiteral("新增市"));
    cities->Post();
    // A provider without updates throws for the whole call, where one that refuses single rows
    // would answer an error count.
    EXPECT_ANY_THROW(cities->ApplyUpdates(0)) << "the provider takes no changes";
    // Five is the number of cities listed in the test above, so the new one was not stored.
    EXPECT_EQ(server.scalar(QStringLiteral("SELECT COUNT(*) FROM POSTCITY")).toInt(), 5);
}

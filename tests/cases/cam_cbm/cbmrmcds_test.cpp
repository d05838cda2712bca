// The site-inspection data module's dataset classes: every provider's parameters and fields,
// pCBM's eight nested details included, against the contract written out by hand in
// cbmrm_expected.txt; the members; the connection.

#include "cases/cam_cbm/cbmrmcds.h"

#include "platform/rpc/httpchannel.h"
#include "tests/framework/data/datasetdump.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cbmrm;

TEST(CBMRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    test::ExpectContract(CBMRMProviderClasses(), 27, QStringLiteral(CBMRM_EXPECTED_FILE));
}

TEST(CBMRMDataSets, MembersAreTheFieldsAndParameters)
{
    auto cbm = data::MakeDataSet<TCBMCDS>(nullptr);
    // The checks compare addresses: the member must be the very object the dataset holds, so a
    // second field or parameter with the same name would not pass.
    EXPECT_EQ(cbm->ParamCBMID, &cbm->Params().ParamByName("CBMID"));
    EXPECT_EQ(cbm->CAMID, cbm->ClientDataSet()->FieldByName("CAMID")) << "the link keeps its name";
    // Positions count from zero, so the two nested details are the 46th and 47th fields. A field
    // added before them shifts both numbers.
    EXPECT_EQ(cbm->qCBMCK, cbm->ClientDataSet()->Fields(45));
    EXPECT_EQ(cbm->qCBMKS, cbm->ClientDataSet()->Fields(46));
    auto floors = data::MakeDataSet<TCBMFloorCDS>(nullptr);
    // The member has a leading underscore, but the field it is bound to is still called PROPERTY.
    EXPECT_EQ(floors->_PROPERTY, floors->ClientDataSet()->FieldByName("PROPERTY"));
    auto files = data::MakeDataSet<TCBMFilesCDS>(nullptr);
    EXPECT_EQ(files->ParamCBMATTSGUID->Name(), "CBMATTSGUID") << "the attachment's own key";
    auto original = data::MakeDataSet<TCAMOriListCDS>(nullptr);
    EXPECT_EQ(original->ClientDataSet()->ProviderName(), "pCAMOriList");
    EXPECT_EQ(original->ALLAREA->Precision(), 11);
    EXPECT_EQ(original->ALLAREA->Size(), 2);
}

TEST(CBMRMConnection, NamesTheModuleAndOwnsItsDatasets)
{
    rpc::BinMessage message;
    rpc::HttpChannel channel;
    auto* con =
        TBaseGenRODataSnapConnection::CreateByChannel<TCBMRMDataSnapConnection>(nullptr, message, channel);
    EXPECT_EQ(con->ServerName(), "ICBMRM");
    // A QPointer turns null when its object is destroyed, which lets the end of the test see what
    // the connection took with it.
    QPointer<TCBMCDS> cbm = TBaseCBMRMCDS::CreateByConnection<TCBMCDS>(con);
    EXPECT_EQ(cbm->Connection(), con);
    // The detail gets only its master and the nested field, and must reach the connection through
    // them.
    QPointer<TCBMCKCDS> defects = TBaseGenCDS::CreateByDataSetField<TCBMCKCDS>(cbm, cbm->qCBMCK);
    EXPECT_EQ(defects->Connection(), con);
    delete con;
    EXPECT_TRUE(cbm.isNull());
    EXPECT_TRUE(defects.isNull());
}

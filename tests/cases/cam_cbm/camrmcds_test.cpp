// The plan-review data module's dataset classes: every provider's parameters and fields (names,
// types, sizes, flags, labels, widths, formats), pCAM's seven nested details included, against
// the contract written out by hand in camrm_expected.txt; the members; the connection.

#include "cases/cam_cbm/camrmcds.h"

#include "platform/rpc/httpchannel.h"
#include "tests/framework/data/datasetdump.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;

// Order counts as well as content, since the tests below reach fields by position.
TEST(CAMRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    test::ExpectContract(CAMRMProviderClasses(), 25, QStringLiteral(CAMRM_EXPECTED_FILE));
}

TEST(CAMRMDataSets, MembersAreTheFieldsAndParameters)
{
    // Without a connection the fields and parameters already exist, so the members can be compared
    // before anything is opened.
    auto floors = data::MakeDataSet<TCAMFloorCDS>(nullptr);
    EXPECT_EQ(floors->_PROPERTY, floors->ClientDataSet()->FieldByName("PROPERTY"));
    // Compares pointers, not names: the member has to be the very field at that position, so a
    // field inserted before it shows up here.
    EXPECT_EQ(floors->CAMFSEQ, floors->ClientDataSet()->Fields(9));
    auto cam = data::MakeDataSet<TCAMCDS>(nullptr);
    EXPECT_EQ(cam->ParamCAMID, &cam->Params().ParamByName("CAMID"));
    EXPECT_EQ(cam->qCAMKS, cam->ClientDataSet()->Fields(45));
    auto archived = data::MakeDataSet<T_CAMFilesCDS>(nullptr);
    EXPECT_EQ(archived->ParamCAMFILESGUID->Name(), "CAMFILESGUID");
    EXPECT_EQ(archived->CAMM3SIG, archived->ClientDataSet()->Fields(4));
    auto opinions = data::MakeDataSet<TCAMManYCDS>(nullptr);
    EXPECT_EQ(opinions->ClientDataSet()->ProviderName(), "PCAMManY") << "spelled with a capital P";
}

TEST(CAMRMConnection, NamesTheModuleAndOwnsItsDatasets)
{
    rpc::BinMessage message;
    rpc::HttpChannel channel;
    auto* con =
        TBaseGenRODataSnapConnection::CreateByChannel<TCAMRMDataSnapConnection>(nullptr, message, channel);
    EXPECT_EQ(con->ServerName(), "ICAMRM");
    // QPointer turns null when its object is destroyed, which lets the last lines see what the
    // connection took with it.
    QPointer<TCAMCDS> cam = TBaseCAMRMCDS::CreateByConnection<TCAMCDS>(con);
    EXPECT_EQ(cam->Connection(), con);
    EXPECT_EQ(cam->parent(), con);
    EXPECT_TRUE(cam->ClientDataSet()->OnReconcileError);
    // A nested dataset is given no connection of its own; it takes over the one of the dataset
    // that holds its field.
    QPointer<TCAMFloorCDS> floors = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cam, cam->qCAMFloor);
    EXPECT_EQ(floors->Connection(), con);
    // This one delete has to free both datasets, so the test must not delete them itself.
    delete con;
    EXPECT_TRUE(cam.isNull());
    EXPECT_TRUE(floors.isNull());
}

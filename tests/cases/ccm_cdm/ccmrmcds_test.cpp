// The inspection-report data module's dataset classes: every provider's parameters and fields
// (names, types, sizes, flags, labels, widths, formats), pCCM's two nested details included,
// against the contract written out in ccmrm_expected.txt; the members; the connection.

#include "cases/ccm_cdm/ccmrmcds.h"

#include "platform/rpc/httpchannel.h"
#include "tests/framework/data/datasetdump.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::ccmrm;

TEST(CCMRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    test::ExpectContract(CCMRMProviderClasses(), 13, QStringLiteral(CCMRM_EXPECTED_FILE));
}

TEST(CCMRMDataSets, MembersAreTheFieldsAndParameters)
{
    // Pointers are compared, so each member must be the dataset's own field or parameter and not
    // an equal copy. The indexes are zero-based positions in the contract's field order; inserting
    // a field earlier moves them.
    auto ccm = data::MakeDataSet<TCCMCDS>(nullptr);
    EXPECT_EQ(ccm->ParamCCMID, &ccm->Params().ParamByName("CCMID"));
    EXPECT_EQ(ccm->KaSTATUS, ccm->ClientDataSet()->Fields(31));
    EXPECT_EQ(ccm->USERMEMO, ccm->ClientDataSet()->Fields(52));
    EXPECT_EQ(ccm->qCCMATTS, ccm->ClientDataSet()->Fields(54));
    auto archived = data::MakeDataSet<T_CCMFilesCDS>(nullptr);
    EXPECT_EQ(archived->ParamCCMGUID->Name(), "CCMGUID");
    EXPECT_EQ(archived->CCMM3SIG, archived->ClientDataSet()->Fields(4));
    auto find = data::MakeDataSet<TKaUserFindCDS>(nullptr);
    EXPECT_EQ(find->ParamUSERNAME, &find->Params().ParamByName("USERNAME"));
    auto history = data::MakeDataSet<TCCMHistoryCDS>(nullptr);
    EXPECT_EQ(history->ParamCCMID->DataType(), data::ParamType::FixedChar);
}

TEST(CCMRMConnection, NamesTheModuleAndOwnsItsDatasets)
{
    rpc::BinMessage message;
    rpc::HttpChannel channel;
    // Created without a parent, so the test owns it and deletes it below. The message and channel
    // are declared first and thus outlive it.
    auto* con =
        TBaseGenRODataSnapConnection::CreateByChannel<TCCMRMDataSnapConnection>(nullptr, message, channel);
    EXPECT_EQ(con->ServerName(), "ICCMRM");
    QPointer<TCCMCDS> ccm = TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(con);
    EXPECT_EQ(ccm->Connection(), con);
    EXPECT_EQ(ccm->parent(), con);
    EXPECT_TRUE(ccm->ClientDataSet()->OnReconcileError);
    // The nested dataset is built from its master's field alone, yet must report the same
    // connection.
    QPointer<TCCMPageCDS> pages = TBaseGenCDS::CreateByDataSetField<TCCMPageCDS>(ccm, ccm->qCCMPage);
    EXPECT_EQ(pages->Connection(), con);
    // Deleting the connection takes its child dataset along, and the nested one with it. The
    // `QPointer`s turn null by themselves, which makes this checkable without touching freed
    // objects.
    delete con;
    EXPECT_TRUE(ccm.isNull());
    EXPECT_TRUE(pages.isNull());
}

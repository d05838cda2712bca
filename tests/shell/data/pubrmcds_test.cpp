// The public data module's dataset classes: every provider's parameters and fields (names,
// types, sizes, flags, labels, widths, formats) against the contract, written out by hand in
// pubrm_expected.txt (newidrm_expected.txt for the account-application module); the members; the
// connection; the book-record adapter.

#include "shell/data/bookrecordadapter.h"
#include "shell/data/newidrmcds.h"
#include "shell/data/pubrmcds.h"

#include "platform/data/dataerror.h"
#include "tests/framework/data/datasetdump.h"
#include "platform/rpc/httpchannel.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pubrm;

TEST(PubRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    test::ExpectContract(PubRMProviderClasses(), 28, QStringLiteral(PUBRM_EXPECTED_FILE));
}

TEST(NewIDRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    test::ExpectContract(newidrm::NewIDRMProviderClasses(), 5, QStringLiteral(NEWIDRM_EXPECTED_FILE));
}

TEST(PubRMDataSets, MaintenanceStoresNoNotificationEmpty)
{
    auto user = data::MakeDataSet<TKaUserCDSEx>(nullptr);
    user->CreateDataSet();
    for (const int notify : {0, 1, 2, 3}) {
        user->Append();
        user->KaUSERID->setAsString(QStringLiteral("A12345678%1").arg(notify));
        user->NOTIFY->setAsInteger(notify);
        user->Post();
        EXPECT_EQ(user->NOTIFY->IsNull(), notify == 0) << notify;
    }
}

TEST(PubRMDataSets, MembersAreTheFieldsAndParameters)
{
    auto man = data::MakeDataSet<TEManCDS>(nullptr);
    EXPECT_EQ(man->KaUSERID, man->ClientDataSet()->FieldByName("KaUSERID"));
    EXPECT_EQ(man->KaCOMPNAME, man->ClientDataSet()->Fields(10));
    EXPECT_EQ(man->ParamKaUSER, &man->Params().ParamByName("KaUSER"));
    auto files = data::MakeDataSet<TKoUserFilesCDS>(nullptr);
    EXPECT_EQ(files->ParamKaUSERID->Name(), "KaUSERID");
    auto pages = data::MakeDataSet<TCCMCodeUserCDS>(nullptr);
    EXPECT_EQ(pages->ParamCCMCODEID->DataType(), data::ParamType::Integer);
    EXPECT_EQ(pages->UDATE, pages->ClientDataSet()->Fields(4));
}

TEST(PubRMDataSets, EightByteNamesHoldFourChineseCharacters)
{
    auto link = data::MakeDataSet<TKaUserLinkCDS>(nullptr);
    link->CreateDataSet();
    link->Append();
    link->KaSUBUSERNAME->setAsString(QStringLiteral("歐陽小明華"));
    EXPECT_EQ(link->KaSUBUSERNAME->AsString(), QStringLiteral("歐陽小明"));
    link->KaSUBUSERNAME->setAsString(QStringLiteral("Ab歐陽小明"));
    EXPECT_EQ(link->KaSUBUSERNAME->AsString(), QStringLiteral("Ab歐陽小"));
}

TEST(PubRMConnection, NamesTheModuleAndOwnsItsDatasets)
{
    rpc::BinMessage message;
    rpc::HttpChannel channel;
    auto* con =
        TBaseGenRODataSnapConnection::CreateByChannel<TPubRMDataSnapConnection>(nullptr, message, channel);
    EXPECT_EQ(con->ServerName(), "IPubRM");
    QPointer<TEManCDS> man = TBasePubRMCDS::CreateByConnection<TEManCDS>(con);
    EXPECT_EQ(man->Connection(), con);
    EXPECT_EQ(man->parent(), con);
    EXPECT_TRUE(man->ClientDataSet()->OnReconcileError);
    delete con;
    EXPECT_TRUE(man.isNull());
}

TEST(BookRecord, ReadsTheCurrentRecordsFields)
{
    auto atts = data::MakeDataSet<TCMAttsCDS>(nullptr);
    CDSBookRecord record(atts.get());
    EXPECT_EQ(record.FieldText("FILENAME"), "");  // closed: no text
    atts->CreateDataSet();
    atts->Append();
    atts->CMATTSGUID->setAsString("{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C09}");
    atts->FILENAME->setAsString("規範.pdf");
    atts->UDATE->setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(16, 45)));
    atts->Post();
    EXPECT_EQ(record.FieldText("filename"), "規範.pdf");
    EXPECT_EQ(record.FieldText("UDATE"), "2024/03/05 16:45:00");
    EXPECT_THROW(record.FieldText("NOSUCH"), data::DataSetError);
}

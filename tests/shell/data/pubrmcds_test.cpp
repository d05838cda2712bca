// The public data module's dataset classes: every provider's parameters and fields (names,
// types, sizes, flags, labels, widths, formats) against the contract, written out by hand in
// pubrm_expected.txt; the members; the connection; the book-record adapter.

#include "shell/data/bookrecordadapter.h"
#include "shell/data/pubrmcds.h"

#include "platform/data/dataerror.h"
#include "tests/framework/data/datasetdump.h"
#include "platform/rpc/httpchannel.h"

#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::pubrm;
using casedesk::test::Dump;

TEST(PubRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    QFile file(QStringLiteral(PUBRM_EXPECTED_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QString dumped;
    ASSERT_EQ(PubRMProviderClasses().size(), 28u);
    for (const PubRMProviderClass& c : PubRMProviderClasses()) {
        const std::unique_ptr<TServerGenCDS> cds = c.make();
        EXPECT_EQ(cds->ClientDataSet()->ProviderName(), c.provider);
        EXPECT_FALSE(cds->Active());
        dumped += Dump(c.provider, *cds);
    }
    const QStringList actual = dumped.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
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

// The plan-review data module's dataset classes: every provider's parameters and fields (names,
// types, sizes, flags, labels, widths, formats), pCAM's seven nested details included, against
// the contract written out by hand in camrm_expected.txt; the members; the connection.

#include "cases/cam_cbm/camrmcds.h"

#include "platform/rpc/httpchannel.h"
#include "tests/framework/data/datasetdump.h"

#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using casedesk::test::Dump;

TEST(CAMRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    QFile file(QStringLiteral(CAMRM_EXPECTED_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QString dumped;
    ASSERT_EQ(CAMRMProviderClasses().size(), 25u);
    for (const CAMRMProviderClass& c : CAMRMProviderClasses()) {
        const std::unique_ptr<TServerGenCDS> cds = c.make();
        EXPECT_EQ(cds->ClientDataSet()->ProviderName(), c.provider);
        dumped += Dump(c.provider, *cds);
        for (TServerGenCDS* detail : cds->Childs()) {
            EXPECT_TRUE(detail->ClientDataSet()->ProviderName().isEmpty());
            dumped += Dump(c.provider + u'.' + detail->ClientDataSet()->DataSetField()->FieldName(), *detail);
        }
    }
    const QStringList actual = dumped.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

TEST(CAMRMDataSets, MembersAreTheFieldsAndParameters)
{
    auto floors = data::MakeDataSet<TCAMFloorCDS>(nullptr);
    EXPECT_EQ(floors->_PROPERTY, floors->ClientDataSet()->FieldByName("PROPERTY"));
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
    QPointer<TCAMCDS> cam = TBaseCAMRMCDS::CreateByConnection<TCAMCDS>(con);
    EXPECT_EQ(cam->Connection(), con);
    EXPECT_EQ(cam->parent(), con);
    EXPECT_TRUE(cam->ClientDataSet()->OnReconcileError);
    QPointer<TCAMFloorCDS> floors = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cam, cam->qCAMFloor);
    EXPECT_EQ(floors->Connection(), con);
    delete con;
    EXPECT_TRUE(cam.isNull());
    EXPECT_TRUE(floors.isNull());
}

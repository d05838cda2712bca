// The supervision data module's dataset classes: every provider's parameters and fields (names,
// types, sizes, flags, labels, widths, formats), pCAM's three nested details included, against
// the contract written out by hand in cdmrm_expected.txt; the members; the connection.

#include "cases/ccm_cdm/cdmrmcds.h"

#include "platform/rpc/httpchannel.h"
#include "tests/framework/data/datasetdump.h"

#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cdmrm;
using casedesk::test::Dump;

TEST(CDMRMDataSets, EveryProviderHasTheContractFieldsInOrder)
{
    // The build has to define this macro with the path of the expected text.
    QFile file(QStringLiteral(CDMRM_EXPECTED_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty lines are dropped here and in the dump, so blank lines may group the expected text,
    // but the line number reported on a failure doesn't count them.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QString dumped;
    ASSERT_EQ(CDMRMProviderClasses().size(), 10u);
    for (const CDMRMProviderClass& c : CDMRMProviderClasses()) {
        const std::unique_ptr<TServerGenCDS> cds = c.make();
        EXPECT_EQ(cds->ClientDataSet()->ProviderName(), c.provider);
        // A provider's own lines come first and its nested details follow under "provider.field".
        // The expected file must keep this order and that of CDMRMProviderClasses.
        dumped += Dump(c.provider, *cds);
        for (TServerGenCDS* detail : cds->Childs())
            dumped += Dump(c.provider + u'.' + detail->ClientDataSet()->DataSetField()->FieldName(), *detail);
    }
    const QStringList actual = dumped.split(u'\n', Qt::SkipEmptyParts);
    // The loop runs to the longer list. value() gives an empty text past the end, so a surplus or
    // lacking line is reported as a difference instead of reading out of range.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

TEST(CDMRMDataSets, MembersAreTheFieldsAndParameters)
{
    auto floors = data::MakeDataSet<TCAMFloorCDS>(nullptr);
    // These compare pointers, so a member must be the very object the dataset finds by name or
    // index, not an equal one.
    EXPECT_EQ(floors->_PROPERTY, floors->ClientDataSet()->FieldByName("PROPERTY"));
    auto work = data::MakeDataSet<TCDMWorkCDS>(nullptr);
    EXPECT_EQ(work->CDEMSMEMO, work->ClientDataSet()->Fields(5)) << "CDE, not CDM";
    EXPECT_EQ(work->ParamCDMID, &work->Params().ParamByName("CDMID"));
    auto files = data::MakeDataSet<TCDMFilesCDS>(nullptr);
    EXPECT_EQ(files->ParamCDMATTSGUID->Name(), "CDMATTSGUID");
    auto documents = data::MakeDataSet<TCDMATTSCDS>(nullptr);
    EXPECT_EQ(documents->Params().Count(), 0) << "opened with condition texts";
    EXPECT_EQ(documents->CDMATTSKIND->Size(), 4) << "\"4.15\" and \"6.33\" fit exactly";
}

TEST(CDMRMConnection, NamesTheModuleAndOwnsItsDatasets)
{
    // The connection is created over these two and deleted further down, so they are declared
    // first and outlive it.
    rpc::BinMessage message;
    rpc::HttpChannel channel;
    auto* con =
        TBaseGenRODataSnapConnection::CreateByChannel<TCDMRMDataSnapConnection>(nullptr, message, channel);
    EXPECT_EQ(con->ServerName(), "ICDMRM");
    // A QPointer turns null when its object is destroyed, which lets the end of the test look at
    // the datasets without touching freed memory.
    QPointer<TCAMCDS> cam = TBaseCDMRMCDS::CreateByConnection<TCAMCDS>(con);
    EXPECT_EQ(cam->parent(), con);
    QPointer<TCAMHistoryCDS> history =
        TBaseGenCDS::CreateByDataSetField<TCAMHistoryCDS>(cam, cam->qCAMHistory);
    EXPECT_EQ(history->Connection(), con);
    // The connection is the parent of cam, so deleting it must take cam along, and the nested
    // history as well.
    delete con;
    EXPECT_TRUE(cam.isNull());
    EXPECT_TRUE(history.isNull());
}

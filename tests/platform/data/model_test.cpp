// The table model over a dataset: under QAbstractItemModelTester through opening, editing,
// inserting, deleting, sorting and closing; labels, widths and the read-only rule.

#include "fakeprovider.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"

#include <QAbstractItemModelTester>
#include <QSize>

#include <gtest/gtest.h>

using namespace casedesk::data;
using namespace casedesk::data::testing;

TEST(DataSetModel, PassesTheModelTesterThroughEveryChange)
{
    ClientDataSet ds;
    Field* id = ds.CreateField("ID", FieldType::String);
    id->setSize(10);
    id->setProviderFlags(kKeyProviderFlags);
    id->setDisplayLabel(QStringLiteral("身分證字號"));
    Field* name = ds.CreateField("NAME", FieldType::String);
    name->setSize(8);
    Field* age = ds.CreateField("AGE", FieldType::Integer);
    age->setProviderFlags(ProviderFlags());  // joined in for display only
    Field* hidden = ds.CreateField("HIDDEN", FieldType::Integer, FieldKind::Calculated);
    hidden->setVisible(false);

    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);

    DataPacket p = PeoplePacket();
    ds.setDataPacket(p);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("身分證字號"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width(), 80);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("李大華"));
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);

    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("新名")));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("新名"));
    ds.Post();
    EXPECT_FALSE(model.setData(model.index(0, 2), 5));

    ds.Append();  // the row being inserted shows
    EXPECT_EQ(model.rowCount(), 4);
    id->setAsString("Z9");
    ds.Post();
    ds.setIndexFieldNames("ID:D");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Z9"));
    ds.First();
    ds.Delete();
    EXPECT_EQ(model.rowCount(), 3);
    ds.Insert();
    ds.Cancel();
    EXPECT_EQ(model.rowCount(), 3);
    ds.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    ds.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

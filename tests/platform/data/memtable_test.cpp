// The in-memory tables: TMemDataSet with its record numbers, adders, parameters and binary
// file; TCalcDataSet with its defined fields, no change log and a table emptied on close.

#include "fakeprovider.h"

#include "platform/data/calcdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/datasource.h"
#include "platform/data/memdataset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk::data;
using namespace casedesk::data::testing;

namespace {

// The saved-pages export table.
void DefinePages(TMemDataSet& t)
{
    t.AddIField("SYS", "SYS", 4);
    t.AddIField("CODEID", "CODEID", 6);
    t.AddSField("PAGENAME", "PAGENAME", 60);
    t.AddMField("DATA", "DATA", 40);
}

void AddPage(TMemDataSet& t, int sys, int code, const QString& name, const QString& data)
{
    t.Append();
    t.FieldByName("SYS")->setAsInteger(sys);
    t.FieldByName("CODEID")->setAsInteger(code);
    t.FieldByName("PAGENAME")->setAsString(name);
    t.FieldByName("DATA")->setAsString(data);
    t.Post();
}

class Items : public TCalcDataSet {
public:
    using TCalcDataSet::TCalcDataSet;

protected:
    void DefineFields() override
    {
        AddSField("ITEM", QStringLiteral("項目"), 20);
        AddIField("QTY", QStringLiteral("數量"), 6, "#,##0");
        AddDField("DAY", QStringLiteral("日期"));
        TCalcDataSet::DefineFields();
    }
};

}  // namespace

TEST(MemDataSet, RecordNumberAddersParamsAndClearColumns)
{
    TMemDataSet t;
    ASSERT_EQ(t.FieldCount(), 1);
    EXPECT_EQ(t.Fields(0)->FieldName(), QStringLiteral("RecId"));
    EXPECT_EQ(t.Fields(0)->DisplayLabel(), QStringLiteral("資料序號"));
    Field* w = t.AddWField("W", "寬", 40, 30);
    EXPECT_EQ(w->Size(), 40);
    EXPECT_EQ(w->DisplayWidth(), 30);
    Field* d = t.AddDField("D", "日");
    EXPECT_EQ(d->DisplayFormat(), QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(d->DisplayWidth(), 10);
    EXPECT_EQ(t.AddIField("I", "整", 5)->DisplayFormat(), QString());
    EXPECT_EQ(t.CalIField("C", "算", 5, "0.0")->Kind(), FieldKind::Calculated);
    EXPECT_EQ(t.AddLField("L", "檔")->DataType(), FieldType::Blob);

    t.Open();  // no data: an empty table
    EXPECT_TRUE(t.IsEmpty());
    t.Append();
    t.Post();
    t.Append();
    t.Post();
    EXPECT_EQ(t.RecIdField()->AsInteger(), 2);
    EXPECT_EQ(t.ChangeCount(), 0);  // no change log

    EXPECT_EQ(t.ParamValue("NOPE"), QString());
    t.Params().CreateParam(ParamType::String, "KEY", QStringLiteral("v"));
    EXPECT_EQ(t.ParamValue("key"), QStringLiteral("v"));
    EXPECT_EQ(t.FindParam("other"), nullptr);
    EXPECT_THROW(t.ParamByName("other"), DataSetError);

    t.ClearColumns();
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.FieldCount(), 1);

    DataSource* a = t.NewDataSource();
    DataSource* b = t.NewDataSource();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->DataSet(), &t);
    EXPECT_EQ(b->DataSet(), &t);
}

TEST(MemDataSet, BinaryFileRoundTripInRowOrder)
{
    TMemDataSet out;
    DefinePages(out);
    out.Open();
    AddPage(out, 1, 101, QStringLiteral("常用一"), QStringLiteral("A=1\r\nB=消防"));
    AddPage(out, 2, 7, QStringLiteral("勘查"), QString());
    AddPage(out, 3, 58, QString(), QStringLiteral("X"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("王小明自訂頁面.exp"));
    out.SaveToBinaryFile(path);

    TMemDataSet in;
    DefinePages(in);
    in.LoadFromBinaryFile(path);
    ASSERT_EQ(in.RecordCount(), 3);
    in.First();
    EXPECT_EQ(in.FieldByName("PAGENAME")->AsString(), QStringLiteral("常用一"));
    EXPECT_EQ(in.FieldByName("DATA")->AsString(), QStringLiteral("A=1\r\nB=消防"));
    in.Next();
    EXPECT_EQ(in.FieldByName("SYS")->AsInteger(), 2);
    EXPECT_TRUE(in.FieldByName("DATA")->IsNull());
    in.Next();
    EXPECT_EQ(in.FieldByName("CODEID")->AsInteger(), 58);
    EXPECT_EQ(in.RecIdField()->AsInteger(), 3);
    in.Append();  // numbering goes on after the loaded rows
    in.Post();
    EXPECT_EQ(in.RecIdField()->AsInteger(), 4);

    // A table without fields of its own takes the file's.
    TMemDataSet bare;
    bare.LoadFromBinary(out.SaveToBinary());
    EXPECT_EQ(bare.FieldCount(), 5);
    EXPECT_EQ(bare.RecordCount(), 3);
}

TEST(MemDataSet, DamagedFilesAreRefusedAndChangeNothing)
{
    TMemDataSet out;
    DefinePages(out);
    out.Open();
    AddPage(out, 1, 1, QStringLiteral("頁"), QStringLiteral("data"));
    const QByteArray good = out.SaveToBinary();

    TMemDataSet in;
    DefinePages(in);
    in.Open();
    AddPage(in, 9, 9, QStringLiteral("keep"), QString());
    QByteArray flipped = good;
    flipped[flipped.size() - 3] = static_cast<char>(flipped[flipped.size() - 3] ^ 0x20);
    QByteArray otherVersion = good;
    otherVersion[4] = 2;
    const struct {
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {QByteArray(), "the file is too short"},
        {QByteArray("XXXX") + good.mid(4), "not a table file"},
        {otherVersion, "version 2 is not supported"},
        {good.left(good.size() - 1), "the file is truncated or has extra bytes"},
        {good + "x", "the file is truncated or has extra bytes"},
        {flipped, "the checksum does not match"},
    };
    for (const auto& c : cases) {
        try {
            in.LoadFromBinary(c.bytes);
            ADD_FAILURE() << c.reason;
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid table file: %1").arg(QLatin1String(c.reason)));
        }
        ASSERT_TRUE(in.Active());
        EXPECT_EQ(in.FieldByName("PAGENAME")->AsString(), QStringLiteral("keep"));
    }

    // A file of another table: refused by field.
    TMemDataSet other;
    other.AddIField("SYS", "SYS", 4);
    EXPECT_THROW(other.LoadFromBinary(good), PacketError);
}

TEST(CalcDataSet, OpenAndEmptyAfterConstructionNoLogEmptiedOnClose)
{
    std::unique_ptr<Items> items = MakeDataSet<Items>();
    EXPECT_TRUE(items->Active());
    EXPECT_TRUE(items->IsEmpty());
    EXPECT_EQ(items->FieldCount(), 3);
    for (int i = 0; i < 2; ++i) {
        items->Append();
        items->FieldByName("ITEM")->setAsString(QStringLiteral("滅火器"));
        items->FieldByName("QTY")->setAsInteger(1200);
        items->Post();
    }
    EXPECT_EQ(items->FieldByName("QTY")->DisplayText(), QStringLiteral("1,200"));
    items->Edit();
    items->FieldByName("QTY")->setAsInteger(3);
    items->Post();
    EXPECT_EQ(items->ChangeCount(), 0);
    EXPECT_EQ(items->RecordCount(), 2);
    items->Close();
    items->Open();
    EXPECT_TRUE(items->IsEmpty());
}

TEST(CalcDataSet, LinkToMasterShowsTheMastersRows)
{
    std::unique_ptr<Items> master = MakeDataSet<Items>();
    std::unique_ptr<Items> detail = MakeDataSet<Items>();
    for (const char* item : {"A", "B"}) {
        master->Append();
        master->FieldByName("ITEM")->setAsString(item);
        master->Post();
    }
    for (const char* item : {"A", "B", "A"}) {
        detail->Append();
        detail->FieldByName("ITEM")->setAsString(item);
        detail->Post();
    }
    detail->LinkToMaster(master->NewDataSource(), {master->FieldByName("ITEM")},
                         {detail->FieldByName("ITEM")}, -1);
    master->First();
    EXPECT_EQ(detail->RecordCount(), 2);
    master->Next();
    EXPECT_EQ(detail->RecordCount(), 1);
}

// A dataset's delta: the rows its change log names, each value written as a delta written from
// DeltaRows writes it, byte for byte.

#include "fakeprovider.h"

#include "platform/data/bcd.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/packet.h"
#include "platform/data/packetstream.h"

#include <QCborValue>
#include <QtEndian>

#include <functional>

#include <gtest/gtest.h>

using namespace casedesk::data;
using namespace casedesk::data::testing;

namespace {

// Every value type, a blob and a graphic among them, with detail rows nested in a dataset column.
DataPacket EveryTypeWithItems()
{
    DataPacket p;
    p.fields = EveryTypeFields();
    const QByteArray blob = EveryByte();
    // The rows cover full, null and empty data: K1 carries extreme values, K2 is null after its
    // name and has an empty detail list, and K3 mixes nulls with an empty string and empty bytes.
    // The smallest 32-bit integer is spelled -2147483647 - 1 because the literal 2147483648 does
    // not fit an int, so negating it would not give an int.
    p.rows = {
        Row({QStringLiteral("K1"), QStringLiteral("𠀋 wide"), -2147483647 - 1, 0.1,
             QVariant::fromValue(Bcd(-123456789012LL, 3)),
             QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 999)),
             QDateTime(QDate(1899, 12, 30), QTime(0, 0)), true, QStringLiteral("line1\r\nline2"), blob,
             QVariant()},
            {{Row({1, QByteArray("\x89PNG", 4)}), Row({2, QVariant()})}}),
        Row({QStringLiteral("K2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant(), QVariant(), QVariant(), QVariant()},
            {{}}),
        Row({QStringLiteral("K3"), QStringLiteral("三"), 3, -2.5, QVariant::fromValue(Bcd(7, 0)), QVariant(),
             QDateTime(QDate(2000, 1, 1), QTime(12, 0)), false, QString(), QByteArray(), QVariant()},
            {{Row({30, QByteArray("x")})}})};
    return p;
}

quint64 CurrentId(const ClientDataSet& ds)
{
    const Bookmark b = ds.GetBookmark();
    // The bookmark holds the row's id as eight big-endian bytes. Any other size yields 0 instead
    // of reading past its end.
    return b.size() == 8 ? qFromBigEndian<quint64>(b.constData()) : 0;
}

DeltaRow Changed(quint64 id, UpdateKind kind, std::vector<QVariant> oldValues,
                 std::vector<std::optional<QVariant>> newValues = {},
                 std::vector<std::vector<DeltaRow>> nested = {})
{
    // Which lists are filled depends on the kind: a Modify has old and new values, a Delete only
    // old ones, an Insert only new ones, and an Unmodified row has old values and nested changes.
    DeltaRow r;
    r.id = id;
    r.kind = kind;
    r.oldValues = std::move(oldValues);
    r.newValues = std::move(newValues);
    r.nested = std::move(nested);
    return r;
}

// The bytes in CBOR's diagnostic notation, for a readable difference.
QString Diagnostic(const QByteArray& cbor)
{
    return QCborValue::fromCbor(cbor).toDiagnosticNotation(QCborValue::LineWrapped);
}

}  // namespace

TEST(DatasetDelta, IsTheDeltaOfItsChangeLogByteForByte)
{
    const DataPacket packet = EveryTypeWithItems();
    ClientDataSet master;
    master.setDataPacket(packet);
    ClientDataSet items;
    items.setDataSetField(master.FieldByName("qItems"));
    ASSERT_TRUE(items.Active());
    // Returns a copy, so Changed() can move from it while the packet keeps the rows as they were
    // first read.
    const auto oldOf = [&packet](size_t row) { return packet.rows[row].values; };
    // A disengaged optional in newValues means the field did not change. That differs from an
    // engaged QVariant(), which means it was changed to null.
    const std::optional<QVariant> same;

    // The first row: some fields changed (one to null, one to the value it had), a detail row
    // changed and another deleted.
    const quint64 first = CurrentId(master);
    master.Edit();
    master.FieldByName("S")->setAsString(QStringLiteral("改過"));
    master.FieldByName("W")->Clear();
    // 0.1 is what the row already holds, so this assignment must leave F marked as unchanged in
    // the expected delta.
    master.FieldByName("F")->setAsFloat(0.1);
    // 5 at scale 1 is 0.5, and at the field's scale of 3 the same number is 500, hence Bcd(500, 3)
    // in the expected row.
    master.FieldByName("N")->setAsBcd(Bcd(5, 1));  // kept at the field's scale
    const QDateTime stamp(QDate(2025, 12, 31), QTime(8, 9, 10, 11));
    master.FieldByName("T")->setAsDateTime(stamp);
    master.Post();
    const quint64 firstItem = CurrentId(items);
    items.Edit();
    items.FieldByName("PIC")->setAsBytes(QByteArray("new"));
    items.Post();
    items.Next();
    // Ids are read through the cursor, so this one has to be taken before Delete() moves the
    // detail off the row.
    const quint64 secondItem = CurrentId(items);
    items.Delete();

    // The second row itself unchanged, a detail row added under it.
    master.Next();
    const quint64 second = CurrentId(master);
    items.Append();
    items.FieldByName("SEQ")->setAsInteger(9);
    items.Post();
    const quint64 addedItem = CurrentId(items);

    // The third row deleted with its detail row.
    master.Next();
    const quint64 third = CurrentId(master);
    // Both ids are taken first, since deleting the master takes its detail row away with it.
    const quint64 thirdItem = CurrentId(items);
    master.Delete();

    // A new row with a detail row.
    master.Append();
    master.FieldByName("S")->setAsString(QStringLiteral("K4"));
    master.FieldByName("I")->setAsInteger(4);
    master.FieldByName("B")->setAsBoolean(false);
    master.FieldByName("M")->setAsString(QStringLiteral("備註\n第二行"));
    master.FieldByName("D")->setAsDateTime(stamp);
    // The detail row is added while the master row is still being inserted. It is posted first,
    // then the master, and each id is read while its row is current.
    items.Append();
    items.FieldByName("SEQ")->setAsInteger(10);
    items.Post();
    const quint64 newItem = CurrentId(items);
    master.Post();
    const quint64 added = CurrentId(master);

    DeltaPacket expected;
    expected.fields = packet.fields;
    // Rows stand in dataset order, with the deleted third row keeping its place before the new
    // one. The second row appears only to hold its inserted detail row, so it is Unmodified and
    // carries its old values to identify it.
    expected.rows = {
        Changed(first, UpdateKind::Modify, oldOf(0),
                {QStringLiteral("改過"), QVariant(), same, same, QVariant::fromValue(Bcd(500, 3)), stamp,
                 same, same, same, same, same},
                {{Changed(firstItem, UpdateKind::Modify, {1, QByteArray("\x89PNG", 4)},
                          {same, QByteArray("new")}),
                  Changed(secondItem, UpdateKind::Delete, {2, QVariant()})}}),
        Changed(second, UpdateKind::Unmodified, oldOf(1), {},
                {{Changed(addedItem, UpdateKind::Insert, {}, {9, QVariant()})}}),
        Changed(third, UpdateKind::Delete, oldOf(2), {},
                {{Changed(thirdItem, UpdateKind::Delete, {30, QByteArray("x")})}}),
        Changed(added, UpdateKind::Insert, {},
                {QStringLiteral("K4"), QVariant(), 4, QVariant(), QVariant(), QVariant(), stamp, false,
                 QStringLiteral("備註\n第二行"), QVariant(), QVariant()},
                {{Changed(newItem, UpdateKind::Insert, {}, {10, QVariant()})}}),
    };
    // The notation is compared first for a readable failure. The byte comparison after it is still
    // needed, because two different encodings can decode to the same CBOR value.
    EXPECT_EQ(Diagnostic(master.Delta()), Diagnostic(expected.encode()));
    EXPECT_EQ(master.Delta(), expected.encode());
    EXPECT_EQ(items.Delta(), expected.encode()) << "a detail's delta is its master's";
    // Three changes come from the first row and its items, one from the item added under the
    // second, two from the third row and its item, and two from the new row and its item: 3 + 1 +
    // 2 + 2 = 8. The Unmodified second row is not counted.
    EXPECT_EQ(master.ChangeCount(), 8);

    // Nothing changed: an empty delta, still with its fields.
    master.CancelUpdates();
    expected.rows.clear();
    EXPECT_EQ(master.Delta(), expected.encode());
    EXPECT_TRUE(master.DeltaPacketOf().rows.empty());
}

TEST(DatasetDelta, AWriterKeepsToTheDeltasShape)
{
    const FieldMetaList fields = {Meta("ID", FieldType::Integer)};
    const struct {
        const char* what;
        std::function<void(DeltaStreamWriter&)> write;
    } wrong[] = {
        {"a value outside a value list",
         [](DeltaStreamWriter& w) {
             w.beginRows(1);
             w.beginRow(1, UpdateKind::Delete);
             w.appendNull();
         }},
        {"more values than the list's head said",
         [](DeltaStreamWriter& w) {
             w.beginRows(1);
             w.beginRow(1, UpdateKind::Delete);
             w.beginOld(1);
             w.appendNull();
             w.appendNull();
         }},
        {"a row more than the list's head said",
         [](DeltaStreamWriter& w) {
             w.beginRows(1);
             w.beginRow(1, UpdateKind::Delete);
             w.endRow();
             w.beginRow(2, UpdateKind::Delete);
         }},
        {"fewer rows than the list's head said",
         [](DeltaStreamWriter& w) {
             w.beginRows(2);
             w.beginRow(1, UpdateKind::Delete);
             w.endRow();
             w.finish();
         }},
        {"a row left open",
         [](DeltaStreamWriter& w) {
             w.beginRows(1);
             w.beginRow(1, UpdateKind::Delete);
             w.finish();
         }},
        {"nested rows outside a nested list",
         [](DeltaStreamWriter& w) {
             w.beginRows(1);
             w.beginRow(1, UpdateKind::Delete);
             w.beginRows(0);
         }},
    };
    for (const auto& c : wrong) {
        // A fresh writer for each case keeps the half-written state of one misuse from causing the
        // throw expected of the next.
        DeltaStreamWriter w(fields);
        EXPECT_THROW(c.write(w), DataSetError) << c.what;
    }

    DeltaStreamWriter w(fields);
    // The accepted order: each list is announced with its length and then filled with exactly that
    // many items, the row is closed, and finish() returns the bytes. A value list needs no closing
    // call, as beginNew(1) follows directly once the single old value is written.
    w.beginRows(1);
    w.beginRow(7, UpdateKind::Modify);
    w.beginOld(1);
    w.appendValue(FieldType::Integer, 1, u"ID");
    w.beginNew(1);
    w.appendValue(FieldType::Integer, 2, u"ID");
    w.endRow();
    DeltaPacket same;
    same.fields = fields;
    same.rows = {Changed(7, UpdateKind::Modify, {1}, {2})};
    EXPECT_EQ(w.finish(), same.encode());
}

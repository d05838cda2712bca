// Nested details, master links with packet records -1 and 0, applying and reconciling.

#include "fakeprovider.h"

#include "platform/data/clientdataset.h"
#include "platform/data/datasource.h"
#include "platform/data/dataerror.h"

#include <gtest/gtest.h>

using namespace casedesk::data;
using namespace casedesk::data::testing;

namespace {

// A case with its floors nested in it: CAMID (key), CAMNAME, qFloor (FID key, FLEVEL).
DataPacket CasePacket()
{
    DataPacket p;
    FieldMeta floors = Meta("qFloor", FieldType::DataSet);
    floors.fields = {Meta("FID", FieldType::String, 10, kKeyProviderFlags),
                     Meta("FLEVEL", FieldType::String, 4)};
    p.fields = {Meta("CAMID", FieldType::String, 38, kKeyProviderFlags),
                Meta("CAMNAME", FieldType::String, 50), floors};
    // The empty third value only keeps the place of the qFloor column. The floors themselves are
    // in the second argument, which has one list of rows for each dataset field, so C1 gets F1 and
    // F2, and C2 gets F3.
    p.rows = {Row({QStringLiteral("C1"), QStringLiteral("一號"), {}},
                  {{Row({QStringLiteral("F1"), QStringLiteral("01")}),
                    Row({QStringLiteral("F2"), QStringLiteral("02")})}}),
              Row({QStringLiteral("C2"), QStringLiteral("二號"), {}},
                  {{Row({QStringLiteral("F3"), QStringLiteral("B1")})}})};
    return p;
}

// The master with persistent fields and its nested detail bound to qFloor, as a dataset class
// declares them.
struct CaseWithFloors {
    // Members are destroyed in reverse order, so floors, which is bound to a field created on
    // master, goes before master does.
    ClientDataSet master;
    ClientDataSet floors;
    CaseWithFloors()
    {
        master.CreateField("CAMID", FieldType::String)->setSize(38);
        master.CreateField("CAMNAME", FieldType::String)->setSize(50);
        Field* q = master.CreateField("qFloor", FieldType::DataSet);
        floors.CreateField("FID", FieldType::String)->setSize(10);
        floors.CreateField("FLEVEL", FieldType::String)->setSize(4);
        // Binding happens before any data arrives, so setting the master's packet is enough to
        // open floors as well.
        floors.setDataSetField(q);
    }
    // The case read from server's provider "pCAM", to apply to it.
    void openFrom(FakeProvider& server)
    {
        master.setRemoteServer(&server);
        master.setProviderName("pCAM");
        // The rows are handed over directly, so a test using this needs to serve nothing before it
        // edits and applies.
        master.setDataPacket(CasePacket());
    }
};

QStringList Ids(ClientDataSet& ds, const char* field)
{
    QStringList out;
    // Reading by index leaves the cursor where it was, so a test can list the rows and then still
    // check which one is current. For a detail the count covers only the rows under the current
    // master row.
    for (int i = 0; i < ds.RecordCount(); ++i)
        out << ds.ValueAt(i, ds.FieldByName(field)).toString();
    return out;
}

}  // namespace

TEST(NestedDetails, FollowTheMasterAndTravelInItsDelta)
{
    CaseWithFloors c;
    c.master.setDataPacket(CasePacket());
    ASSERT_TRUE(c.floors.Active());
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F1", "F2"}));
    c.master.Next();
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F3"}));

    // The master now stands on C2, so F4 is added beside F3. The master row itself is not touched,
    // yet its change count includes the detail's change.
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F4");
    c.floors.Post();
    EXPECT_EQ(c.floors.ChangeCount(), 1);
    EXPECT_EQ(c.master.ChangeCount(), 1);

    const DeltaPacket delta = c.floors.DeltaPacketOf();  // a detail's delta is its master's
    ASSERT_EQ(delta.rows.size(), 1u);
    EXPECT_EQ(delta.rows[0].kind, UpdateKind::Unmodified);
    // The unchanged master row is sent with its old values, which name the case that the inserted
    // floor belongs to.
    EXPECT_EQ(delta.rows[0].oldValues[0].toString(), QStringLiteral("C2"));
    ASSERT_EQ(delta.rows[0].nested.size(), 1u);
    // The first index of nested picks the dataset field, here the only one, qFloor, and the second
    // picks the changed row in it.
    ASSERT_EQ(delta.rows[0].nested[0].size(), 1u);
    EXPECT_EQ(delta.rows[0].nested[0][0].kind, UpdateKind::Insert);

    // Moving the master away and back keeps the unsaved detail row.
    c.master.First();
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F1", "F2"}));
    c.master.Next();
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F3", "F4"}));

    // Cancelling on the master reaches its details too: the posted F4 disappears, though floors
    // itself was never asked to cancel.
    c.master.CancelUpdates();
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F3"}));
    EXPECT_EQ(c.master.ChangeCount(), 0);

    // A detail row still being entered is posted under its own master row before the master
    // moves, whichever way it moves.
    c.master.First();
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F5");
    // F5 has not been posted when the master is moved. If it were posted after the move it would
    // land under C2, but the list there must still be F3 alone, and F5 must show up under C1 at
    // the end.
    ASSERT_TRUE(c.master.Locate("CAMID", QStringLiteral("C2")));
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F3"}));
    c.floors.Edit();
    c.floors.FieldByName("FLEVEL")->setAsString("B2");
    // Descending by name puts C2 (二號) first and C1 (一號) last. First() therefore shows F3 with the
    // level typed before the re-sort and the refresh, and Last() shows F1, F2 and the F5 posted
    // earlier.
    c.master.setIndexFieldNames("CAMNAME:D");
    c.master.Refresh();
    c.master.First();
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F3"}));
    EXPECT_EQ(c.floors.FieldByName("FLEVEL")->AsString(), QStringLiteral("B2"));
    c.master.Last();
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F1", "F2", "F5"}));
}

TEST(NestedDetails, NewMasterWithDetailsAndCancel)
{
    CaseWithFloors c;
    c.master.setDataPacket(CasePacket());
    c.master.Append();
    c.master.FieldByName("CAMID")->setAsString("C9");
    EXPECT_TRUE(c.floors.IsEmpty());
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F9");
    c.floors.Post();
    // Posting a detail row does not post the master row it hangs under, which stays in Insert and
    // can still be cancelled as a whole.
    EXPECT_EQ(c.master.State(), DataSetState::Insert);
    c.master.Cancel();  // the new case goes with its floors
    EXPECT_EQ(c.master.ChangeCount(), 0);
    // Only the two fetched cases remain, and the change count of 0 shows that the posted F9 left
    // nothing behind in the log.
    EXPECT_EQ(c.master.RecordCount(), 2);

    c.master.Append();
    c.master.FieldByName("CAMID")->setAsString("C9");
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F9");
    c.floors.Post();
    c.master.Post();
    // Posting the master leaves it on the new row, so the detail still shows F9.
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F9"}));
    const DeltaPacket delta = c.master.DeltaPacketOf();
    ASSERT_EQ(delta.rows.size(), 1u);
    EXPECT_EQ(delta.rows[0].kind, UpdateKind::Insert);
    ASSERT_EQ(delta.rows[0].nested[0].size(), 1u);
    // The new values are optionals, so they are dereferenced here. For an inserted row the entered
    // key is among the new values, as there are no old ones to find it in.
    EXPECT_EQ(delta.rows[0].nested[0][0].newValues[0]->toString(), QStringLiteral("F9"));
}

TEST(NestedDetails, ANewMasterHoldingOnlyDetailRowsIsPostedNotDropped)
{
    FakeProvider server;
    CaseWithFloors c;
    c.master.setRemoteServer(&server);
    c.master.setProviderName("pCAM");
    c.master.OnNewRecord = [](ClientDataSet& d) { d.FieldByName("CAMID")->setAsString("C7"); };
    c.master.setDataPacket(CasePacket());
    c.master.Append();  // defaults only: not modified by itself
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F7");
    c.floors.Post();
    // Modified() turns true because of the detail row. Without that, an insert holding nothing but
    // defaults would look untouched, and applying would have no reason to post it.
    EXPECT_TRUE(c.master.Modified());
    EXPECT_EQ(c.master.ApplyUpdates(0), 0);  // posts the master, floors and all
    ASSERT_EQ(server.applied.size(), 1u);
    EXPECT_EQ(server.applied[0].rows[0].kind, UpdateKind::Insert);
    EXPECT_EQ(server.applied[0].rows[0].nested[0].size(), 1u);
    // Two fetched cases plus the new one: the applied row stays in the dataset after the merge.
    EXPECT_EQ(c.master.RecordCount(), 3);

    // A detail row added under an empty master starts the master row.
    ClientDataSet master, floors;
    master.CreateField("CAMID", FieldType::String)->setSize(38);
    Field* q = master.CreateField("qFloor", FieldType::DataSet);
    floors.CreateField("FID", FieldType::String)->setSize(10);
    floors.setDataSetField(q);
    // With no packet to read, the dataset is created empty from its declared fields. The nested
    // detail is already bound, so it opens along with it.
    master.CreateDataSet();
    ASSERT_TRUE(floors.Active());
    floors.Append();
    EXPECT_EQ(master.State(), DataSetState::Insert);
}

TEST(NestedDetails, ANewDetailRowTakesItsMastersKey)
{
    ClientDataSet master, floors;
    // The key flag on this field decides what is handed down: a new detail row gets CAMID because
    // the master's field of that name is flagged, while CAMNAME matches by name only and stays
    // null.
    master.CreateField("CAMID", FieldType::String)->setProviderFlags(kKeyProviderFlags);
    master.CreateField("CAMNAME", FieldType::String);
    Field* q = master.CreateField("qFloor", FieldType::DataSet);
    floors.CreateField("CAMID", FieldType::String);
    floors.CreateField("CAMNAME", FieldType::String);  // same name, but not the master's key
    floors.CreateField("FID", FieldType::String)->setProviderFlags(kKeyProviderFlags);
    floors.setDataSetField(q);
    master.CreateDataSet();
    for (const char* key : {"C1", "C2"}) {
        master.Append();  // a master still being inserted passes its key on as well
        master.FieldByName("CAMID")->setAsString(key);
        master.FieldByName("CAMNAME")->setAsString("名稱");
        floors.OnNewRecord = [](ClientDataSet& ds) { ds.FieldByName("FID")->setAsString("F1"); };
        floors.Append();
        // The value comes from the master row being entered at that moment, C1 in the first round
        // and C2 in the second, before that row is posted.
        EXPECT_EQ(floors.FieldByName("CAMID")->AsString(), key);
        EXPECT_TRUE(floors.FieldByName("CAMNAME")->IsNull());
        floors.Post();
        master.Post();
    }
    // By now the master stands on the posted C2, so the row would receive C2. The handler runs
    // after the key is filled in, and its value is the one that remains.
    floors.OnNewRecord = [](ClientDataSet& ds) { ds.FieldByName("CAMID")->setAsString("own"); };
    floors.Append();
    EXPECT_EQ(floors.FieldByName("CAMID")->AsString(), "own") << "the dataset's own defaults come after";
    floors.Cancel();
}

TEST(NestedDetails, CascadeDeletePutsDetailAndMasterDeletionsInTheDelta)
{
    CaseWithFloors c;
    c.master.setDataPacket(CasePacket());
    c.floors.Last();
    // Last() put the detail on F2, whose level goes from 02 to 03. The later deletion must not
    // send that edited level.
    c.floors.Edit();
    c.floors.FieldByName("FLEVEL")->setAsString("03");
    c.floors.Post();
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F8");  // inserted then deleted with the master: no trace
    c.floors.Post();
    c.master.First();
    c.master.Delete();
    EXPECT_EQ(c.master.RecordCount(), 1);
    const DeltaPacket delta = c.master.DeltaPacketOf();
    ASSERT_EQ(delta.rows.size(), 1u);
    EXPECT_EQ(delta.rows[0].kind, UpdateKind::Delete);
    // Only F1 and F2 are listed. F8 was never known to the server, so inserting and then deleting
    // it cancels out.
    ASSERT_EQ(delta.rows[0].nested[0].size(), 2u);
    EXPECT_EQ(delta.rows[0].nested[0][0].kind, UpdateKind::Delete);
    EXPECT_EQ(delta.rows[0].nested[0][1].kind, UpdateKind::Delete);
    // The old values of a deletion are those read from the server, 02 rather than 03, since they
    // are what the provider can compare with its own row.
    EXPECT_EQ(delta.rows[0].nested[0][1].oldValues[1].toString(), QStringLiteral("02"));  // as fetched
    // The deletions of C1, F1 and F2 make 3. The edit of F2 is absorbed by its deletion.
    EXPECT_EQ(c.master.ChangeCount(), 3);
}

TEST(Apply, ADetailAppliesItsTopMasterAndMergesWhatWasApplied)
{
    FakeProvider server;
    CaseWithFloors c;
    c.openFrom(server);
    c.master.Edit();
    c.master.FieldByName("CAMNAME")->setAsString("改");
    c.master.Post();
    c.floors.Edit();
    c.floors.FieldByName("FLEVEL")->setAsString("05");  // still being edited: apply posts it
    // The call on the detail goes up to the master, so the master's renamed case and the floor's
    // new level travel in one delta.
    EXPECT_EQ(c.floors.ApplyUpdates(0), 0);
    ASSERT_EQ(server.applied.size(), 1u);
    EXPECT_EQ(server.applied[0].rows[0].kind, UpdateKind::Modify);
    EXPECT_EQ(server.applied[0].rows[0].nested[0][0].newValues[1]->toString(), QStringLiteral("05"));
    EXPECT_EQ(c.master.ChangeCount(), 0);
    // The merge makes the applied value the new starting point, so the old value is now 05 and no
    // longer the 01 that was fetched.
    EXPECT_EQ(c.floors.FieldByName("FLEVEL")->OldValue().toString(), QStringLiteral("05"));
    EXPECT_EQ(c.master.ApplyUpdates(0), 0);
    EXPECT_EQ(server.applied.size(), 1u);  // nothing to send: no call
}

// An apply moves no cursor: the detail keeps the record it was on, the one just appended as much
// as one chosen before, whether the detail or its master applies.
TEST(Apply, TheDetailStaysOnItsRecordAfterAnApply)
{
    FakeProvider server;
    CaseWithFloors c;
    c.openFrom(server);
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F9");
    c.floors.Post();
    EXPECT_EQ(c.floors.ApplyUpdates(0), 0);
    EXPECT_EQ(c.floors.FieldByName("FID")->AsString(), QStringLiteral("F9"));
    // Indexes start at 0: F9 stands after F1 and F2.
    EXPECT_EQ(c.floors.CurrentIndex(), 2);

    c.floors.First();
    c.floors.Next();
    // The detail is moved to F2 by hand and has nothing pending, so this apply carries only the
    // master's change and the detail's position must still survive it.
    c.master.Edit();
    c.master.FieldByName("CAMNAME")->setAsString("改");
    c.master.Post();
    EXPECT_EQ(c.master.ApplyUpdates(0), 0);
    EXPECT_EQ(server.applied.size(), 2u);
    EXPECT_EQ(c.floors.FieldByName("FID")->AsString(), QStringLiteral("F2"));
    EXPECT_EQ(c.master.FieldByName("CAMID")->AsString(), QStringLiteral("C1"));
}

TEST(Apply, RefusedRowsAreReconciled)
{
    FakeProvider server;
    CaseWithFloors c;
    c.openFrom(server);
    c.master.Edit();
    c.master.FieldByName("CAMNAME")->setAsString("改");
    c.master.Post();
    c.floors.First();
    c.floors.Edit();
    c.floors.FieldByName("FLEVEL")->setAsString("09");
    c.floors.Post();
    quint64 floorId = 0;
    // The refusal is built from the delta actually sent: its first row is C1 and the first nested
    // row under it is F1. The current values follow the detail's field order, with F1 for FID and
    // 07 for FLEVEL.
    server.refuse = [&](const DeltaPacket& d) {
        floorId = d.rows[0].nested[0][0].id;
        RowError e;
        e.id = floorId;
        e.kind = UpdateKind::Modify;
        e.message = QStringLiteral("Record changed by another user");
        e.current = {QVariant(QStringLiteral("F1")), QVariant(QStringLiteral("07"))};
        return ApplyErrors{{e}};
    };
    ReconcileAction answer = ReconcileAction::Skip;
    std::vector<ReconcileRecord::Entry> seen;
    // The handler reads answer by reference, so assigning another action later changes the reply
    // without installing a new handler. The entries are copied out, because they are examined
    // after the apply has returned.
    c.master.OnReconcileError = [&](ReconcileRecord& r) {
        EXPECT_EQ(r.DataSet(), &c.floors);
        EXPECT_EQ(r.Kind(), UpdateKind::Modify);
        EXPECT_EQ(r.Message(), QStringLiteral("Record changed by another user"));
        EXPECT_TRUE(r.HasConflict());
        seen = r.Entries();
        return answer;
    };

    // With MaxErrors 0 one refusal means nothing was applied: every change stays.
    EXPECT_EQ(c.master.ApplyUpdates(0), 1);
    // The two changes are the renamed C1 and the edited F1. The master was not refused itself, but
    // it stays pending along with the floor.
    EXPECT_EQ(c.master.ChangeCount(), 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].newValue.has_value());  // FID unchanged: "<未異動>"
    EXPECT_FALSE(seen[0].curValue.has_value()) << "the server holds FID as read: no conflict there";
    // The three values of a real conflict: 09 is what the user typed, 01 is what was read, and 07
    // is what the server holds now.
    EXPECT_EQ(seen[1].newValue->toString(), QStringLiteral("09"));
    EXPECT_EQ(seen[1].oldValue->toString(), QStringLiteral("01"));
    EXPECT_EQ(seen[1].curValue->toString(), QStringLiteral("07"));

    // With no limit the others are applied; "refresh" takes the server's values.
    answer = ReconcileAction::Refresh;
    // The return value counts refusals, so it is 1 again even though refreshing settles the row
    // and nothing stays pending.
    EXPECT_EQ(c.master.ApplyUpdates(-1), 1);
    EXPECT_EQ(c.master.ChangeCount(), 0);
    c.floors.First();
    EXPECT_EQ(c.floors.FieldByName("FLEVEL")->AsString(), QStringLiteral("07"));
    // The master's new name is now also its old value, which shows that it was merged as applied
    // while only the floor was refused.
    EXPECT_EQ(c.master.FieldByName("CAMNAME")->OldValue().toString(), QStringLiteral("改"));
}

namespace {

// The people table on a fake server, fetched whole with nothing pending.
struct ServedPeople {
    FakeProvider server;
    ClientDataSet ds;
    ServedPeople()
    {
        ds.setRemoteServer(&server);
        ds.setProviderName("pPeople");
        ds.setDataPacket(PeoplePacket());
    }
    void change(const QString& id, const char* field, const QVariant& value)
    {
        // ASSERT_TRUE returns from the function it stands in, which therefore has to return void.
        // On a failure it leaves change() only, not the calling test.
        ASSERT_TRUE(ds.Locate("ID", id));
        ds.Edit();
        ds.FieldByName(field)->setValue(value);
        ds.Post();
    }
    // The next apply refuses the sent row of this key as changed by someone else; the server's
    // current values are `current` (none when empty).
    void refuse(const QString& id, std::vector<std::optional<QVariant>> current = {})
    {
        // The id and values are captured by copy because the function is called later, during the
        // apply. It stays installed until server.refuse is reset, so tests clear it before
        // applying again.
        server.refuse = [id, current](const DeltaPacket& d) {
            ApplyErrors errors;
            for (const DeltaRow& row : d.rows)
                if (row.oldValues[0].toString() == id) {
                    RowError e;
                    e.id = row.id;
                    e.message = QStringLiteral("Record changed by another user");
                    e.current = current;
                    errors.errors.push_back(e);
                }
            return errors;
        };
    }
};

}  // namespace

TEST(Apply, RefusedRowsStayPendingWhileAppliedRowsMerge)
{
    ServedPeople p;
    p.change("A1", "NAME", QStringLiteral("王大明"));
    p.change("B2", "AGE", 42);
    p.change("C3", "NAME", QStringLiteral("陳美美"));
    p.refuse("B2");
    p.ds.OnReconcileError = [](ReconcileRecord&) { return ReconcileAction::Skip; };

    // The -1 sets no limit on errors, so A1 and C3 are applied although B2 is refused. The result
    // of 1 is the number of refused rows.
    EXPECT_EQ(p.ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(p.ds.ChangeCount(), 1);
    // For an applied row the value and old value are equal and the status is Unmodified. For the
    // refused B2 they still differ, 42 against 41.
    struct Expected {
        const char* id;
        const char* field;
        QVariant value, oldValue;
        UpdateKind status;
    } const rows[] = {
        {"A1", "NAME", QStringLiteral("王大明"), QStringLiteral("王大明"), UpdateKind::Unmodified},
        {"B2", "AGE", 42, 41, UpdateKind::Modify},  // refused: still pending, as the user left it
        {"C3", "NAME", QStringLiteral("陳美美"), QStringLiteral("陳美美"), UpdateKind::Unmodified},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.id);
        ASSERT_TRUE(p.ds.Locate("ID", QString::fromUtf8(e.id)));
        EXPECT_EQ(p.ds.FieldByName(e.field)->Value(), e.value);
        EXPECT_EQ(p.ds.FieldByName(e.field)->OldValue(), e.oldValue);
        EXPECT_EQ(p.ds.UpdateStatus(), e.status);
    }

    // The next apply sends the refused row alone.
    p.server.refuse = nullptr;
    EXPECT_EQ(p.ds.ApplyUpdates(0), 0);
    // Of the three rows changed at first, only B2 is in the second delta, as A1 and C3 were merged
    // after the first apply.
    ASSERT_EQ(p.server.applied.back().rows.size(), 1u);
    EXPECT_EQ(p.server.applied.back().rows[0].oldValues[0].toString(), QStringLiteral("B2"));
    EXPECT_EQ(p.ds.ChangeCount(), 0);
}

TEST(Apply, MergeTakesTheServersValuesOfTheFieldsTheUserLeftAlone)
{
    ServedPeople p;
    p.change("B2", "NAME", QStringLiteral("李小華"));
    // Meanwhile another user changed the age.
    p.refuse("B2", {QVariant(QStringLiteral("B2")), QVariant(QStringLiteral("李大華")), QVariant(43)});
    p.ds.OnReconcileError = [](ReconcileRecord&) { return ReconcileAction::Merge; };
    EXPECT_EQ(p.ds.ApplyUpdates(0), 1);

    ASSERT_TRUE(p.ds.Locate("ID", QStringLiteral("B2")));
    EXPECT_EQ(p.ds.FieldByName("NAME")->AsString(), QStringLiteral("李小華")) << "the user's change stays";
    EXPECT_EQ(p.ds.FieldByName("AGE")->AsInteger(), 43) << "the other user's change is kept";
    EXPECT_EQ(p.ds.FieldByName("AGE")->OldValue(), 43);
    // The row still counts as one change because of the name. The age does not count, as its value
    // and old value were both moved to 43.
    EXPECT_EQ(p.ds.ChangeCount(), 1);

    // Sent again, the row is located by the server's values and changes only the name.
    p.server.refuse = nullptr;
    EXPECT_EQ(p.ds.ApplyUpdates(0), 0);
    const DeltaRow& sent = p.server.applied.back().rows.at(0);
    // Old value 43 together with no new value means the provider can compare the age with its own
    // row, but is not told to write it.
    EXPECT_EQ(sent.oldValues[2], 43);
    EXPECT_EQ(sent.newValues[1].value_or(QVariant()), QStringLiteral("李小華"));
    EXPECT_FALSE(sent.newValues[2].has_value()) << "the age is not sent back as a change";
}

TEST(Apply, CorrectWritesTheTypedValueAndKeepsTheChange)
{
    FakeProvider server;
    ClientDataSet ds;
    ds.setRemoteServer(&server);
    ds.setProviderName("pPeople");
    ds.setDataPacket(PeoplePacket());
    ds.Append();
    ds.FieldByName("ID")->setAsString("A1X");
    ds.Post();
    // No current values are given, since a key violation on an insert has no row of the user's to
    // compare with. That is why the handler expects HasConflict() to be false.
    server.refuse = [](const DeltaPacket& d) {
        RowError e;
        e.id = d.rows[0].id;
        e.kind = UpdateKind::Insert;
        e.message = QStringLiteral("Key violation.");
        return ApplyErrors{{e}};
    };
    ds.OnReconcileError = [&](ReconcileRecord& r) {
        EXPECT_FALSE(r.HasConflict());
        // The corrected key is written through the record, and the Correct reply then puts it in
        // the dataset's row. The apply still returns 1 and the insert stays pending, so it takes a
        // second apply to send D4.
        r.setNewValue(ds.FieldByName("ID"), QStringLiteral("D4"));
        return ReconcileAction::Correct;
    };
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.FieldByName("ID")->AsString(), QStringLiteral("D4"));
    server.refuse = nullptr;
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(server.applied.back().rows[0].newValues[0]->toString(), QStringLiteral("D4"));
}

// The values a provider sets itself on the rows it applies (an upload time, a number) come back
// with the apply and become those rows' values, a nested row's too: nothing left to send, and no
// cursor moved.
TEST(Apply, TheValuesTheProviderSetBecomeTheRowsValues)
{
    FakeProvider server;
    CaseWithFloors c;
    c.openFrom(server);
    c.master.Edit();
    c.master.FieldByName("CAMNAME")->setAsString("改");
    c.master.Post();
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F9");
    c.floors.Post();
    server.setValues = [](const DeltaPacket& sent) {
        DeltaPacket set;
        // The answer has the shape of a delta, with the same fields as the one sent, and its rows
        // are matched by the ids found in that delta.
        set.fields = sent.fields;
        DeltaRow floor;
        floor.id = sent.rows.at(0).nested.at(0).at(0).id;
        floor.kind = UpdateKind::Insert;
        // An empty optional means the provider left that field as sent. FID stays F9 here, and
        // only the level becomes 01.
        floor.newValues = {std::nullopt, QVariant(QStringLiteral("01"))};
        DeltaRow master;
        master.id = sent.rows.at(0).id;
        master.kind = UpdateKind::Modify;
        // There is one entry for each master field, so the qFloor column needs its place as well.
        // The nested floor is passed separately through nested.
        master.newValues = {std::nullopt, QVariant(QStringLiteral("已收件")), std::nullopt};
        master.nested = {{floor}};
        set.rows = {master};
        return set;
    };
    EXPECT_EQ(c.master.ApplyUpdates(0), 0);
    EXPECT_EQ(c.master.ChangeCount(), 0);
    EXPECT_EQ(c.master.FieldByName("CAMNAME")->AsString(), QStringLiteral("已收件"));
    // The old value follows the provider's value and not the 改 that was sent, otherwise the
    // difference would look like a new change to apply.
    EXPECT_EQ(c.master.FieldByName("CAMNAME")->OldValue().toString(), QStringLiteral("已收件"));
    EXPECT_EQ(c.floors.FieldByName("FID")->AsString(), QStringLiteral("F9"))
        << "the detail stays on its record";
    EXPECT_EQ(c.floors.FieldByName("FLEVEL")->AsString(), QStringLiteral("01"));
    EXPECT_EQ(c.floors.UpdateStatus(), UpdateKind::Unmodified);
    EXPECT_EQ(c.master.FieldByName("CAMID")->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(c.master.ApplyUpdates(0), 0);
    EXPECT_EQ(server.applied.size(), 1u) << "nothing left to send";
}

// The values a provider answers are outside input: taken only when each names a row the apply
// wrote, where that row stands, with the dataset's own fields. Otherwise none is taken (not even
// those that fit), the rows applied are merged all the same, and the apply says why.
TEST(Apply, ServerValuesThatDoNotFitTheRowsWrittenAreNotTaken)
{
    // The delta: C1 holding its new floor F9 (C1 itself unchanged), and C2 renamed.
    struct Sent {
        quint64 holder = 0, floor = 0, renamed = 0;
        quint64 earlier = 0;  // F1, applied before and not sent now
    };
    const auto answer = [](const DeltaPacket& sent, const Sent& ids) {
        // Builds the answer that fits: the holder row has no values and only leads to its floor,
        // and the renamed case gets a new name. Each spoiling function then alters this one
        // answer, so a rejection comes from that alteration.
        DeltaPacket set;
        set.fields = sent.fields;
        DeltaRow floor{ids.floor, UpdateKind::Insert, {}, {std::nullopt, QVariant(QStringLiteral("01"))}, {}};
        set.rows = {DeltaRow{ids.holder, UpdateKind::Unmodified, {}, {}, {{floor}}},
                    DeltaRow{ids.renamed,
                             UpdateKind::Modify,
                             {},
                             {std::nullopt, QVariant(QStringLiteral("已收件")), std::nullopt},
                             {}}};
        return set;
    };
    const struct {
        const char* name;
        std::function<void(DeltaPacket&, const Sent&)> spoil;  // null: the answer as it should be
        bool refuseFloor = false;
    } cases[] = {
        {"every value fits", nullptr},
        {"a row nobody has", [](DeltaPacket& d, const Sent&) { d.rows[1].id = 999; }},
        {"a row not sent", [](DeltaPacket& d, const Sent& ids) { d.rows[0].nested[0][0].id = ids.earlier; }},
        {"a nested row at the top",
         [](DeltaPacket& d, const Sent&) {
             DeltaRow floor = d.rows[0].nested[0][0];
             // The values are widened from two to three to match the master's fields. The width is
             // then right and only the row's place is wrong.
             floor.newValues = {std::nullopt, QVariant(QStringLiteral("01")),
                                std::nullopt};  // the case's fields
             d.rows.push_back(floor);
             // Without this the floor would be named twice, nested and at the top, and the case
             // would no longer test its position alone.
             d.rows[0].nested.clear();
         }},
        {"a value on a row that only holds changes",
         [](DeltaPacket& d, const Sent&) {
             // C1 was sent as Unmodified, so the provider wrote nothing to it, and an answer that
             // sets its name does not fit.
             d.rows[0].kind = UpdateKind::Modify;
             d.rows[0].newValues = {std::nullopt, QVariant(QStringLiteral("改")), std::nullopt};
         }},
        {"other fields", [](DeltaPacket& d, const Sent&) { d.fields[1].name = QStringLiteral("CAMTITLE"); }},
        {"a row refused", nullptr, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        FakeProvider server;
        CaseWithFloors c;
        c.openFrom(server);
        Sent ids;
        c.floors.Edit();
        c.floors.FieldByName("FLEVEL")->setAsString("02");
        c.floors.Post();
        // This first apply runs before setValues is installed. It exists to learn the id of F1,
        // which is then merged and so does not appear in the next delta.
        ASSERT_EQ(c.master.ApplyUpdates(0), 0);
        ids.earlier = server.applied.at(0).rows.at(0).nested.at(0).at(0).id;

        c.floors.Append();
        c.floors.FieldByName("FID")->setAsString("F9");
        c.floors.FieldByName("FLEVEL")->setAsString("05");
        c.floors.Post();
        c.master.Last();
        c.master.Edit();
        c.master.FieldByName("CAMNAME")->setAsString("二號改");
        c.master.Post();
        // The ids are only known once the delta is being sent, so they are read here: C1 comes
        // first as the holder of F9, and C2 second as the renamed case.
        server.setValues = [&](const DeltaPacket& sent) {
            ids.holder = sent.rows.at(0).id;
            ids.floor = sent.rows.at(0).nested.at(0).at(0).id;
            ids.renamed = sent.rows.at(1).id;
            DeltaPacket set = answer(sent, ids);
            if (k.spoil)
                k.spoil(set, ids);
            return set;
        };
        if (k.refuseFloor)
            server.refuse = [&](const DeltaPacket& sent) {
                RowError e;
                e.id = sent.rows.at(0).nested.at(0).at(0).id;
                e.kind = UpdateKind::Insert;
                e.message = QStringLiteral("Key violation.");
                return ApplyErrors{{e}};
            };
        const bool fits = !k.spoil && !k.refuseFloor;
        QString why;
        try {
            // With no error limit the refused floor does not hold back the renamed case. When the
            // answer does not fit, the call throws and the comparison is never made, so the later
            // checks look at the state left behind.
            EXPECT_EQ(c.master.ApplyUpdates(-1), k.refuseFloor ? 1 : 0);
        } catch (const PacketError& e) {
            why = e.message();
        }
        // The message has to be empty exactly when the answer fits, so both a throw on a good
        // answer and silence on a bad one fail.
        EXPECT_EQ(why.isEmpty(), fits) << why.toStdString();
        EXPECT_TRUE(why.isEmpty() ||
                    why.startsWith(QStringLiteral("Invalid data packet: the server's values")))
            << why.toStdString();
        // This holds after a throw too: the rows were already applied on the server, so keeping
        // them pending would send them twice. Only the refused F9 remains as a change.
        EXPECT_EQ(c.master.ChangeCount(), k.refuseFloor ? 1 : 0) << "what was applied is merged";
        // The master still stands on C2. One wrong row makes the whole answer void, so even the
        // fitting new name is dropped and the typed 二號改 stays.
        EXPECT_EQ(c.master.FieldByName("CAMNAME")->AsString(),
                  fits ? QStringLiteral("已收件") : QStringLiteral("二號改"));
        ASSERT_TRUE(c.master.Locate("CAMID", QStringLiteral("C1")));
        ASSERT_TRUE(c.floors.Locate("FID", QStringLiteral("F9")));
        // The second half of the same rule: F9 gets the provider's 01 only if everything fits, and
        // otherwise keeps the 05 that was typed.
        EXPECT_EQ(c.floors.FieldByName("FLEVEL")->AsString(),
                  fits ? QStringLiteral("01") : QStringLiteral("05"));
    }
}

namespace {

// Master: pKaUser (KaUSERID); detail rows pLink (LINKID, KaUSERID, NOTE).
DataPacket LinkRows()
{
    DataPacket p;
    p.fields = {Meta("LINKID", FieldType::String, 10, kKeyProviderFlags),
                Meta("KaUSERID", FieldType::String, 10), Meta("NOTE", FieldType::String, 20)};
    // The detail rows are flat and name their master in the second column: U1 has L1 and L3, U2
    // has L2. U3 in Users() has none, which gives the tests an empty detail view.
    p.rows = {Row({QStringLiteral("L1"), QStringLiteral("U1"), QStringLiteral("a")}),
              Row({QStringLiteral("L2"), QStringLiteral("U2"), QStringLiteral("b")}),
              Row({QStringLiteral("L3"), QStringLiteral("U1"), QStringLiteral("c")})};
    return p;
}

DataPacket Users()
{
    DataPacket p;
    p.fields = {Meta("KaUSERID", FieldType::String, 10, kKeyProviderFlags),
                Meta("CNAME", FieldType::String, 8)};
    p.rows = {Row({QStringLiteral("U1"), QStringLiteral("甲")}),
              Row({QStringLiteral("U2"), QStringLiteral("乙")}),
              Row({QStringLiteral("U3"), QStringLiteral("丙")})};
    return p;
}

}  // namespace

namespace {

// B2 as the server holds it after someone else's step wrote it: another name and age.
DataPacket PeopleWithB2Changed()
{
    DataPacket now = PeoplePacket();
    // Only the served copy is changed. The dataset under test was filled from PeoplePacket() and
    // still holds the earlier name and an age of 41.
    now.rows[1].values = {QStringLiteral("B2"), QStringLiteral("李華"), 42};
    return now;
}

}  // namespace

// The server wrote the record after it was read: RefreshRecord shows what the server holds, and
// what the user changed here (posted or still being typed) stays a change, sent against the
// server's values by the next apply.
TEST(RefreshRecord, TakesTheServersRowAndKeepsWhatWasChangedHere)
{
    const struct {
        const char* name;
        bool changeName;  // the user gives B2 the name 李小華 first
        bool post;        // and posts it
    } cases[] = {
        {"nothing changed here", false, false},
        {"the name changed and posted", true, true},
        {"the name being typed", true, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        ServedPeople p;
        p.server.serve("pPeople", PeopleWithB2Changed());
        ASSERT_TRUE(p.ds.Locate("ID", QStringLiteral("B2")));
        if (t.changeName) {
            p.ds.Edit();
            p.ds.FieldByName("NAME")->setAsString(QStringLiteral("李小華"));
            if (t.post)
                p.ds.Post();
        }

        p.ds.RefreshRecord();
        // Refreshing does not post what is being typed, so the dataset stays in Edit in that case
        // and is in Browse in the others.
        EXPECT_EQ(p.ds.State(), t.changeName && !t.post ? DataSetState::Edit : DataSetState::Browse);
        EXPECT_EQ(p.ds.FieldByName("ID")->AsString(), QStringLiteral("B2")) << "the record stays current";
        EXPECT_EQ(p.ds.FieldByName("NAME")->AsString(),
                  t.changeName ? QStringLiteral("李小華") : QStringLiteral("李華"));
        EXPECT_EQ(p.ds.FieldByName("AGE")->AsInteger(), 42);
        p.ds.CheckBrowseMode();  // what is being typed is posted
        EXPECT_EQ(p.ds.ChangeCount(), t.changeName ? 1 : 0);
        // The old value is the name the server holds now. The user's change is therefore measured
        // against 李華 and not against the name first read.
        EXPECT_EQ(p.ds.FieldByName("NAME")->OldValue(), QStringLiteral("李華"));

        EXPECT_EQ(p.ds.ApplyUpdates(0), 0);
        if (!t.changeName) {
            EXPECT_TRUE(p.server.applied.empty()) << "nothing to send";
            continue;
        }
        ASSERT_EQ(p.server.applied.size(), 1u);
        const DeltaRow& sent = p.server.applied[0].rows.at(0);
        // The old values are the server's row in full, even though the change was made before the
        // refresh.
        EXPECT_EQ(sent.oldValues, (std::vector<QVariant>{QStringLiteral("B2"), QStringLiteral("李華"), 42}));
        EXPECT_EQ(sent.newValues[1].value_or(QVariant()), QStringLiteral("李小華"));
        EXPECT_FALSE(sent.newValues[2].has_value()) << "the server's age is not sent back as a change";
    }
}

// The master's own row only: its nested rows keep their pending changes, sent with the next apply.
TEST(RefreshRecord, LeavesTheNestedRowsAndTheirChangesPending)
{
    FakeProvider server;
    CaseWithFloors c;
    c.openFrom(server);
    DataPacket now = CasePacket();
    now.rows[0].values[1] = QStringLiteral("一號大樓");
    // The served case has lost F2, so a refresh that took nested rows as well would disturb the
    // pending deletion of F2 and the new F9.
    now.rows[0].nested[0].pop_back();  // the server's floors are not taken either
    server.serve("pCAM", now);
    c.floors.Locate("FID", QStringLiteral("F2"));
    c.floors.Delete();
    c.floors.Append();
    c.floors.FieldByName("FID")->setAsString("F9");
    c.floors.Post();

    c.master.RefreshRecord();
    EXPECT_EQ(c.master.FieldByName("CAMNAME")->AsString(), QStringLiteral("一號大樓"));
    EXPECT_EQ(Ids(c.floors, "FID"), QStringList({"F1", "F9"}));
    EXPECT_EQ(c.floors.FieldByName("FID")->AsString(), QStringLiteral("F9"))
        << "the detail stays on its record";
    // The two changes are the deletion of F2 and the insertion of F9. The refreshed case name is
    // not a change.
    EXPECT_EQ(c.master.ChangeCount(), 2);

    EXPECT_EQ(c.master.ApplyUpdates(0), 0);
    const DeltaRow& sent = server.applied.at(0).rows.at(0);
    EXPECT_EQ(sent.kind, UpdateKind::Unmodified);
    // The case goes out as the unchanged holder of its floors, and its old values already include
    // the name taken by the refresh.
    EXPECT_EQ(sent.oldValues[1], QStringLiteral("一號大樓"));
    ASSERT_EQ(sent.nested.at(0).size(), 2u);
    EXPECT_EQ(sent.nested[0][0].kind, UpdateKind::Delete);
    EXPECT_EQ(sent.nested[0][1].kind, UpdateKind::Insert);
}

// Where there is nothing to take, nothing is asked or changed; where the server's answer does not
// name the record, the reason is given and nothing changes.
TEST(RefreshRecord, ChangesNothingWithoutTheServersRow)
{
    const struct {
        const char* name;
        std::function<void(ServedPeople&)> arrange;
        QString error;  // empty: none, and nothing asked
    } cases[] = {
        {"a record inserted here",
         [](ServedPeople& p) {
             // A row that has not been applied has no counterpart on the server, so the refresh
             // returns without calling it.
             p.ds.Append();
             p.ds.FieldByName("ID")->setAsString("D4");
             p.ds.FieldByName("NAME")->setAsString(QStringLiteral("李小華"));
             p.ds.Post();
         },
         {}},
        {"a record gone from the server",
         [](ServedPeople& p) {
             DataPacket now = PeopleWithB2Changed();
             now.rows.erase(now.rows.begin() + 1);
             p.server.serve("pPeople", now);
             p.change("B2", "NAME", QStringLiteral("李小華"));
         },
         msg::RecordNotFound()},
        {"rows of other fields",
         [](ServedPeople& p) {
             DataPacket now = PeopleWithB2Changed();
             now.fields[2].type = FieldType::Float;
             for (PacketRow& r : now.rows)
                 r.values[2] = r.values[2].toDouble();
             p.server.serve("pPeople", now);
             p.change("B2", "NAME", QStringLiteral("李小華"));
         },
         msg::InvalidPacket(QStringLiteral("the server's rows are of other fields than the dataset's"))},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        ServedPeople p;
        t.arrange(p);
        // The state is noted after the arrangement and before the refresh, so the checks at the
        // end compare against the user's own pending edits.
        const int changes = p.ds.ChangeCount();
        const QString name = p.ds.FieldByName("NAME")->AsString();
        if (t.error.isEmpty()) {
            p.ds.RefreshRecord();
            EXPECT_TRUE(p.server.calls.empty());
        } else {
            try {
                p.ds.RefreshRecord();
                // Reached only if the refresh returned normally. Without it a silent success would
                // pass as if the error had been raised.
                ADD_FAILURE() << "no error";
            } catch (const DataSetError& e) {
                EXPECT_EQ(e.message(), t.error);
            }
        }
        EXPECT_EQ(p.ds.FieldByName("NAME")->AsString(), name);
        EXPECT_EQ(p.ds.FieldByName("AGE")->OldValue(), p.ds.FieldByName("AGE")->Value());
        EXPECT_EQ(p.ds.ChangeCount(), changes);
    }
}

TEST(MasterLink, AllRowsFetchedShowsTheMastersRows)
{
    FakeProvider server;
    server.serve("pLink", LinkRows());
    ClientDataSet users;
    users.setDataPacket(Users());
    ClientDataSet links;
    links.setRemoteServer(&server);
    links.setProviderName("pLink");
    DataSource* source = users.NewDataSource();
    links.Open();
    // The link is made after the open, with -1 for all rows. The rows are already local, so
    // linking filters them and sets the index to the link field without asking the server again.
    links.LinkToMaster(source, {users.FieldByName("KaUSERID")}, {links.FieldByName("KaUSERID")}, -1);
    EXPECT_EQ(links.MasterFields(), QStringLiteral("KaUSERID"));
    EXPECT_EQ(links.IndexFieldNames(), QStringLiteral("KaUSERID"));
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L1", "L3"}));
    users.Next();
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L2"}));
    users.Next();
    EXPECT_TRUE(links.IsEmpty());
    links.Append();  // a new detail row takes the master's value
    EXPECT_EQ(links.FieldByName("KaUSERID")->AsString(), QStringLiteral("U3"));
    links.FieldByName("LINKID")->setAsString("L9");
    users.First();  // moving the master posts the detail row
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L1", "L3"}));
    // L9 was typed while the master stood on U3 and was posted by the move to U1, so it has to
    // appear under U3 and not in the list before.
    users.Last();
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L9"}));
    EXPECT_EQ(server.calls.size(), 1u);  // one fetch for everything
    EXPECT_EQ(server.calls[0].packetRecords, -1);
    links.Close();  // unapplied rows go with the table; opened again it follows the master at once
    links.Open();
    // The master is still on U3. L9 was never applied, so it went with the closed table and U3 has
    // no rows again.
    EXPECT_TRUE(links.IsEmpty());
    users.First();
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L1", "L3"}));
}

TEST(MasterLink, PerMasterFetchKeepsUnsavedRows)
{
    FakeProvider server;
    // The served rows are limited by the parameter. When it was not sent the filter accepts no
    // row, so a fetch without the master's key would show up as an empty detail.
    server.serve("pLink", LinkRows(), [](const PacketRow& r, const ParamList& params) {
        const Param* p = params.FindParam("KaUSERID");
        return p && r.values[1] == p->Value();
    });
    ClientDataSet users;
    users.setDataPacket(Users());
    ClientDataSet links;
    links.setRemoteServer(&server);
    links.setProviderName("pLink");
    links.CreateField("LINKID", FieldType::String)->setSize(10);
    Field* user = links.CreateField("KaUSERID", FieldType::String);
    user->setSize(10);
    links.CreateField("NOTE", FieldType::String)->setSize(20);
    // The link is set before the open, with 0 for a fetch per master row, so the first fetch
    // already carries U1. The detail's fields are created by hand because the link needs them
    // before any packet has arrived.
    links.LinkToMaster(users.NewDataSource(), {users.FieldByName("KaUSERID")}, {user}, 0);
    links.Open();
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].packetRecords, 0);
    EXPECT_EQ(server.calls[0].params.ParamByName("KaUSERID").AsString(), QStringLiteral("U1"));
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L1", "L3"}));

    links.First();
    links.Edit();
    links.FieldByName("NOTE")->setAsString("changed");
    links.Post();
    users.Next();
    // Moving to U2 causes the second fetch. Its rows are added to those already held and do not
    // replace them, which is what lets the edit under U1 survive.
    EXPECT_EQ(server.calls.size(), 2u);
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L2"}));
    users.First();
    EXPECT_EQ(server.calls.size(), 2u);  // rows once fetched stay, with their unsaved changes
    EXPECT_EQ(links.FieldByName("NOTE")->AsString(), QStringLiteral("changed"));
    EXPECT_EQ(links.ChangeCount(), 1);

    // The master closing empties the detail's view; opening again brings the rows back.
    users.Close();
    EXPECT_TRUE(links.IsEmpty());
    users.setDataPacket(Users());
    EXPECT_EQ(Ids(links, "LINKID"), QStringList({"L1", "L3"}));
    // Neither closing nor reopening the master fetched again: the detail kept its rows and only
    // had no master row to show them for.
    EXPECT_EQ(server.calls.size(), 2u);
}

TEST(MasterLink, PerMasterFetchSendsABcdKeyAsTheNumberItHolds)
{
    // Master: catalogue rows keyed by a BCD code; detail: rows of one code, asked by an integer
    // parameter of the same name.
    DataPacket codes;
    codes.fields = {Meta("CODEID", FieldType::Bcd, 0, kKeyProviderFlags)};
    codes.rows = {Row({QVariant::fromValue(Bcd(1, 0))}), Row({QVariant::fromValue(Bcd(3, 0))})};
    DataPacket pages;
    pages.fields = {Meta("PAGEID", FieldType::String, 10, kKeyProviderFlags),
                    Meta("CODEID", FieldType::Integer)};
    pages.rows = {Row({QStringLiteral("P1"), 1}), Row({QStringLiteral("P3"), 3})};
    FakeProvider server;
    server.serve("pPages", pages, [](const PacketRow& r, const ParamList& params) {
        return r.values[1].toInt() == params.FindParam("CODEID")->AsInteger();
    });
    ClientDataSet catalogue;
    catalogue.setDataPacket(codes);
    ClientDataSet detail;
    detail.setRemoteServer(&server);
    detail.setProviderName("pPages");
    // The parameter is declared as an integer with no value yet. The link fills it from the
    // master's field of the same name, so the BCD key has to be converted to the parameter's type.
    detail.Params().CreateParam(ParamType::Integer, "CODEID", QVariant());
    detail.CreateField("PAGEID", FieldType::String)->setSize(10);
    Field* code = detail.CreateField("CODEID", FieldType::Integer);
    detail.LinkToMaster(catalogue.NewDataSource(), {catalogue.FieldByName("CODEID")}, {code}, 0);
    detail.Open();
    EXPECT_EQ(Ids(detail, "PAGEID"), QStringList({"P1"}));
    catalogue.Next();
    EXPECT_EQ(Ids(detail, "PAGEID"), QStringList({"P3"}));
    ASSERT_EQ(server.calls.size(), 2u);
    // Bcd(3, 0) arrives as the integer 3, so the filter finds P3. The two calls are one for each
    // master row visited.
    EXPECT_EQ(server.calls[1].params.ParamByName("CODEID").AsInteger(), 3);
}

TEST(Controls, DisableControlsNestsAndHoldsNotifications)
{
    ClientDataSet ds;
    ds.setDataPacket(PeoplePacket());
    DataSource* source = ds.NewDataSource();
    EXPECT_NE(source, ds.NewDataSource());  // a new one on every call
    int changes = 0, scrolls = 0;
    QObject::connect(source, &DataSource::dataSetChanged, [&] { ++changes; });
    QObject::connect(source, &DataSource::dataSetScrolled, [&] { ++scrolls; });
    ds.DisableControls();
    // Disabled twice, so a single EnableControls() is not enough. The move and the deletion happen
    // while notifications are held.
    ds.DisableControls();
    ds.Next();
    ds.Delete();
    ds.EnableControls();
    EXPECT_EQ(changes + scrolls, 0);
    EXPECT_TRUE(ds.ControlsDisabled());
    ds.EnableControls();
    // The held move and deletion are reported as one change when the last disable is undone, and
    // the move is not reported separately as a scroll.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(scrolls, 0);
    ds.First();
    EXPECT_EQ(scrolls, 1);
}

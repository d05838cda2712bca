// States, editing, the required-field and key messages, the change log.

#include "fakeprovider.h"

#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"
#include "platform/data/datasource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace casedesk::data;
using namespace casedesk::data::testing;

namespace {

// Gives a test its own dataset of three people, already open: setting the packet is enough and no
// call to Open follows. The first row is 王小明, aged 30, then come B2 and C3.
std::unique_ptr<ClientDataSet> OpenPeople()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->setDataPacket(PeoplePacket());
    return ds;
}

// Runs the step and returns the message of the DataSetError it throws. A step that throws nothing
// gives an empty string, so comparing with an expected message also fails when the refusal is
// missing.
QString MessageOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const DataSetError& e) {
        return e.message();
    }
    return QString();
}

}  // namespace

TEST(DataSetStates, OpenNavigateAndStates)
{
    ClientDataSet ds;
    EXPECT_EQ(ds.State(), DataSetState::Inactive);
    // Without a packet or a provider there is nothing to open from.
    EXPECT_EQ(MessageOf([&] { ds.Open(); }), QStringLiteral("Missing data provider or data packet"));
    ds.setDataPacket(PeoplePacket());
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    // The column is NAME; the lookup does not mind the case.
    EXPECT_EQ(ds.FieldByName("name")->AsString(), QStringLiteral("王小明"));
    ds.Next();
    ds.Next();
    // Standing on the last row is not yet Eof. It turns true when a further Next finds no row, and
    // the record number then stays at 3.
    EXPECT_EQ(ds.FieldByName("ID")->AsString(), QStringLiteral("C3"));
    EXPECT_FALSE(ds.Eof());
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 3);
    // Eof did not stand for a place after the last row: one step back from it gives row 2, not row
    // 3.
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 2);
    // Unlike arriving by Next, Last sets Eof at once.
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    ds.First();
    EXPECT_TRUE(ds.Bof());
    ds.Edit();
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    ds.Cancel();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    // After Cancel both posting and writing a field are refused with the same message, as neither
    // has a record being edited.
    EXPECT_EQ(MessageOf([&] { ds.Post(); }), QStringLiteral("Dataset not in edit or insert mode"));
    EXPECT_EQ(MessageOf([&] { ds.FieldByName("AGE")->setAsInteger(1); }),
              QStringLiteral("Dataset not in edit or insert mode"));
    EXPECT_EQ(MessageOf([&] { ds.FieldByName("NOPE"); }), QStringLiteral("Field 'NOPE' not found"));
    ds.Close();
    EXPECT_EQ(ds.State(), DataSetState::Inactive);
    EXPECT_EQ(ds.FieldCount(), 0);  // fields made from the packet go with it
}

TEST(DataSetStates, RequiredFieldKeyAndReadOnlyMessages)
{
    ClientDataSet ds;
    Field* id = ds.CreateField("CAMID", FieldType::String);
    id->setSize(38);
    id->setRequired(true);
    // Makes CAMID the key, by which the second K1 is refused below.
    id->setProviderFlags(kKeyProviderFlags);
    Field* name = ds.CreateField("CAMNAME", FieldType::String);
    name->setSize(50);
    name->setRequired(true);
    name->setDisplayLabel(QStringLiteral("申請人"));
    ds.CreateDataSet();

    // A missing value is named by the field's display name: its label, else its name.
    ds.Append();
    // Required fields are checked in field order and the first one missing is named, so CAMNAME
    // comes up only once CAMID has a value.
    EXPECT_EQ(MessageOf([&] { ds.Post(); }), QStringLiteral("Field 'CAMID' must have a value"));
    id->setAsString(QStringLiteral("K1"));
    EXPECT_EQ(MessageOf([&] { ds.Post(); }), QStringLiteral("Field '申請人' must have a value"));
    EXPECT_EQ(ds.State(), DataSetState::Insert);  // nothing lost: still editing
    EXPECT_EQ(id->AsString(), QStringLiteral("K1"));
    name->setAsString(QStringLiteral("大樓"));
    ds.Post();
    ds.Append();
    id->setAsString(QStringLiteral("K1"));
    name->setAsString(QStringLiteral("大樓"));
    EXPECT_EQ(MessageOf([&] { ds.Post(); }), QStringLiteral("Key violation."));
    // The refused row is still being inserted with its values, so changing the key alone is enough
    // to post it.
    id->setAsString(QStringLiteral("K2"));
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);

    // This refusal names the field itself, CAMNAME, although a label is set; the one for a missing
    // value used the label.
    name->setReadOnly(true);
    ds.Edit();
    EXPECT_EQ(MessageOf([&] { name->setAsString(QStringLiteral("x")); }),
              QStringLiteral("Field 'CAMNAME' cannot be modified"));
    ds.Cancel();
    // Refused when Edit or Delete is called, so no record enters an editing state.
    ds.setReadOnly(true);
    EXPECT_EQ(MessageOf([&] { ds.Edit(); }), QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(MessageOf([&] { ds.Delete(); }), QStringLiteral("Cannot modify a read-only dataset"));
}

TEST(DataSetStates, ProviderRequiredColumnAndInvalidValues)
{
    DataPacket p = PeoplePacket();
    p.fields[2].required = true;  // the provider refuses a null AGE; the field itself is not Required
    ClientDataSet ds;
    // Fields made before the packet arrives stay as declared, so AGE has no Required of its own
    // and only the packet's column asks for a value.
    ds.CreateField("ID", FieldType::String)->setSize(10);
    ds.CreateField("NAME", FieldType::String)->setSize(8);
    ds.CreateField("AGE", FieldType::Integer);
    ds.setDataPacket(p);
    ds.Edit();
    // Clearing is accepted; the missing value is noticed only at Post, which leaves the record in
    // edit.
    ds.FieldByName("AGE")->Clear();
    EXPECT_EQ(MessageOf([&] { ds.Post(); }), QStringLiteral("Field value required."));
    // Text that is no number is refused on assignment. The edit goes on, so the next assignment
    // needs no new Edit, and the blanks around 12 are ignored.
    EXPECT_EQ(MessageOf([&] { ds.FieldByName("AGE")->setAsString("abc"); }),
              QStringLiteral("The edit value is invalid"));
    ds.FieldByName("AGE")->setAsString(" 12 ");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("AGE")->AsInteger(), 12);
}

TEST(DataSetStates, EditOnAnEmptyDatasetInserts)
{
    ClientDataSet ds;
    ds.CreateField("A", FieldType::Integer);
    ds.CreateDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    // There is no row to edit, so Edit begins a new one and the change is logged as an insert.
    ds.Edit();
    EXPECT_EQ(ds.State(), DataSetState::Insert);
    ds.FieldByName("A")->setAsInteger(5);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.UpdateStatus(), UpdateKind::Insert);
}

TEST(DataSetStates, NarrowStringsAreCutToTheirCp950Size)
{
    ClientDataSet ds;
    // The size counts bytes in the CP950 code page, where a Chinese character takes two and a
    // letter one.
    ds.CreateField("CNAME", FieldType::String)->setSize(8);
    ds.CreateDataSet();
    ds.Append();
    // Four Chinese characters fill 8 bytes; a fifth does not fit, nor does half of one.
    ds.FieldByName("CNAME")->setAsString(QStringLiteral("消防安全設備"));
    EXPECT_EQ(ds.FieldByName("CNAME")->AsString(), QStringLiteral("消防安全"));
    // Three letters and two characters make 7 bytes; a third character would need 9, so one byte
    // stays unused.
    ds.FieldByName("CNAME")->setAsString(QStringLiteral("abc消防安全"));
    EXPECT_EQ(ds.FieldByName("CNAME")->AsString(), QStringLiteral("abc消防"));
    // A null string is stored as null.
    ds.FieldByName("CNAME")->setAsString(QString());
    EXPECT_TRUE(ds.FieldByName("CNAME")->IsNull());
}

TEST(DataSetStates, MovingWhileEditingPostsOrCancels)
{
    auto ds = OpenPeople();
    ds->Edit();
    ds->FieldByName("AGE")->setAsInteger(31);
    // Leaving a modified record posts it without a call to Post, which is the one change counted.
    ds->Next();  // modified: posted
    EXPECT_EQ(ds->ChangeCount(), 1);
    // Nothing is typed into the new row, so First drops it: both counts stay as they were.
    ds->Append();  // untouched new row: cancelled when moving on
    ds->First();
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(ds->ChangeCount(), 1);
}

// A control holding what is typed for the current record writes it as the dataset moves on, posts
// or refreshes, in browse state too (a grid cell's editor edits no record before it writes) and
// while the controls are held from showing changes; one that refuses what it holds stops the step
// before anything changes.
TEST(DataSetStates, ControlsWriteWhatTheyHoldBeforeTheRecordIsLeftOrPosted)
{
    // Three ways to finish with a record. The first two start in browse state, so there the
    // control's own Edit opens the record.
    const struct {
        const char* name;
        std::function<void(ClientDataSet&)> step;
    } steps[] = {
        {"moving on", [](ClientDataSet& ds) { ds.Next(); }},
        {"refreshing", [](ClientDataSet& ds) { ds.Refresh(); }},
        {"posting",
         [](ClientDataSet& ds) {
             ds.Edit();
             ds.Post();
         }},
    };
    for (const auto& s : steps)
        for (const bool held : {false, true}) {
            // Names the step and the mode in any failure, as all runs share the same checks.
            SCOPED_TRACE(::testing::Message() << s.name << (held ? ", controls held" : ""));
            auto ds = OpenPeople();
            DataSource source(ds.get());
            QString pending = QStringLiteral("31");
            // Stands in for a control. The dataset raises updateData before it goes on; an empty
            // text means nothing is held, a question mark is refused by throwing, and anything
            // else is written to AGE.
            QObject::connect(&source, &DataSource::updateData, [&] {
                if (pending.isEmpty())
                    return;
                if (pending == u"?")
                    throw DataSetError(QStringLiteral("「?」不是正確的數字"));
                // In the posting step the record is already being edited, and this second Edit
                // must not disturb it.
                ds->Edit();
                ds->FieldByName("AGE")->setAsString(pending);
                // Emptied once written, so that a further signal does not write the same value
                // again.
                pending.clear();
            });
            if (held)
                ds->DisableControls();
            const QString first = ds->FieldByName("NAME")->AsString();
            s.step(*ds);
            // Written, posted and back in browse, whichever step was taken and whether or not the
            // controls were held.
            EXPECT_TRUE(pending.isEmpty()) << "written";
            EXPECT_EQ(ds->State(), DataSetState::Browse);
            EXPECT_EQ(ds->ChangeCount(), 1) << "posted";
            ds->First();
            EXPECT_EQ(ds->FieldByName("AGE")->AsInteger(), 31);

            // The same step again, this time with a value the control will not give up.
            pending = QStringLiteral("?");
            const int at = ds->RecNo();
            // The control's exception comes out through the step, so the move, refresh or post
            // never happens and the caller learns why.
            EXPECT_THROW(s.step(*ds), DataSetError);
            EXPECT_EQ(ds->RecNo(), at) << "the step stopped";
            EXPECT_EQ(ds->FieldByName("NAME")->AsString(), first);
            // Still the one change from the first half; the refused value added none.
            EXPECT_EQ(ds->ChangeCount(), 1);
            if (held)
                ds->EnableControls();
        }
}

TEST(ChangeLog, KindsCancelUpdatesAndMerge)
{
    auto ds = OpenPeople();
    ds->Edit();
    ds->FieldByName("AGE")->setAsInteger(31);
    ds->Post();
    EXPECT_EQ(ds->UpdateStatus(), UpdateKind::Modify);
    // The value as fetched stays available beside the new one until the log is merged or
    // cancelled.
    EXPECT_EQ(ds->FieldByName("AGE")->OldValue().toInt(), 30);
    ds->Next();
    // Next has moved to B2, so that is the row deleted.
    ds->Delete();
    ds->Append();
    ds->FieldByName("ID")->setAsString("D4");
    ds->Post();
    EXPECT_EQ(ds->ChangeCount(), 3);
    // Three rows, less the one deleted and plus the one appended.
    EXPECT_EQ(ds->RecordCount(), 3);

    // One entry for each changed row, here in the order the changes were made. Values are placed
    // by field: 0 is ID, 1 is NAME and 2 is AGE.
    const DeltaPacket delta = ds->DeltaPacketOf();
    ASSERT_EQ(delta.rows.size(), 3u);
    EXPECT_EQ(delta.rows[0].kind, UpdateKind::Modify);
    EXPECT_EQ(delta.rows[0].oldValues[2].toInt(), 30);
    // New values are optional for each field, and an unset one means unchanged, which is not the
    // same as changed to null.
    EXPECT_FALSE(delta.rows[0].newValues[0].has_value());  // unchanged: not sent
    EXPECT_EQ(delta.rows[0].newValues[2]->toInt(), 31);
    EXPECT_EQ(delta.rows[1].kind, UpdateKind::Delete);
    // A deletion is described by its old values, as there are no new ones.
    EXPECT_EQ(delta.rows[1].oldValues[0].toString(), QStringLiteral("B2"));
    EXPECT_EQ(delta.rows[2].kind, UpdateKind::Insert);
    EXPECT_EQ(delta.rows[2].newValues[0]->toString(), QStringLiteral("D4"));

    // Takes back all three kinds of change at once: the age returns to 30, D4 goes and B2 comes
    // back as second row.
    ds->CancelUpdates();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(ds->RecordCount(), 3);
    ds->First();
    EXPECT_EQ(ds->FieldByName("AGE")->AsInteger(), 30);
    ds->Next();
    EXPECT_EQ(ds->FieldByName("ID")->AsString(), QStringLiteral("B2"));  // back in its place

    ds->Edit();
    ds->FieldByName("NAME")->setAsString("X");
    ds->Post();
    // Makes the current values the new originals, so the edit stays but there is nothing left to
    // send and OldValue gives X too.
    ds->MergeChangeLog();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), QStringLiteral("X"));
    EXPECT_EQ(ds->FieldByName("NAME")->OldValue().toString(), QStringLiteral("X"));
}

TEST(ChangeLog, InsertThenDeleteLeavesNothing)
{
    auto ds = OpenPeople();
    ds->Append();
    ds->FieldByName("ID")->setAsString("Z9");
    ds->Post();
    EXPECT_EQ(ds->ChangeCount(), 1);
    // The row never left this dataset, so insertion and deletion cancel out and no entry remains.
    ds->Delete();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_TRUE(ds->DeltaPacketOf().rows.empty());

    // A modified row deleted is one deletion carrying the values as fetched.
    ds->First();
    ds->Edit();
    ds->FieldByName("NAME")->setAsString("Y");
    ds->Post();
    // The earlier modification is folded into the deletion. Its old values must be the fetched
    // ones, since Y was never sent.
    ds->Delete();
    const DeltaPacket delta = ds->DeltaPacketOf();
    ASSERT_EQ(delta.rows.size(), 1u);
    EXPECT_EQ(delta.rows[0].kind, UpdateKind::Delete);
    EXPECT_EQ(delta.rows[0].oldValues[1].toString(), QStringLiteral("王小明"));
}

TEST(ChangeLog, OffMeansEditsAreFinal)
{
    auto ds = OpenPeople();
    // With the log off an edit and a deletion take effect in the rows at once and leave no entry,
    // so neither could be sent or cancelled later.
    ds->setLogChanges(false);
    ds->Edit();
    ds->FieldByName("AGE")->setAsInteger(1);
    ds->Post();
    ds->Delete();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(ds->RecordCount(), 2);
}

TEST(Events, OrderAndNewRecordDefaults)
{
    // The handlers are set on a dataset already open, so the trace holds only what Append, Post
    // and Delete raise.
    auto ds = OpenPeople();
    QStringList trace;
    ds->BeforeInsert = [&](ClientDataSet&) { trace << "beforeInsert"; };
    // Runs while the new row is being set up; values given here are defaults and leave Modified
    // false.
    ds->OnNewRecord = [&](ClientDataSet& d) {
        trace << "newRecord";
        d.FieldByName("ID")->setAsString("NEW");
    };
    // Runs while the record can still be written, so a missing name can be filled in and is stored
    // by the same Post.
    ds->BeforePost = [&](ClientDataSet& d) {
        trace << "beforePost";
        if (d.FieldByName("NAME")->AsString().isEmpty())
            d.FieldByName("NAME")->setAsString("-");
    };
    ds->AfterPost = [&](ClientDataSet&) { trace << "afterPost"; };
    ds->BeforeDelete = [&](ClientDataSet&) { trace << "beforeDelete"; };
    ds->AfterScroll = [&](ClientDataSet&) { trace << "afterScroll"; };
    ds->Append();
    EXPECT_FALSE(ds->Modified());  // defaults alone do not modify
    ds->FieldByName("AGE")->setAsInteger(9);
    EXPECT_TRUE(ds->Modified());
    ds->Post();
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), QStringLiteral("-"));
    ds->Delete();
    // Neither Append nor Post raised afterScroll here; it comes once, when the deletion moves the
    // dataset to another row.
    EXPECT_EQ(trace, QStringList({"beforeInsert", "newRecord", "beforePost", "afterPost", "beforeDelete",
                                  "afterScroll"}));
}

TEST(FieldValues, TextConversionsAndLimits)
{
    ClientDataSet ds;
    Field* amount = ds.CreateField("AMOUNT", FieldType::Bcd);
    // Six digits in all, two of them decimals, leave four before the point: 1234.5 fits and
    // 12345.67 does not.
    amount->setPrecision(6);
    amount->setSize(2);
    amount->setDisplayFormat("#,##0.00");
    Field* day = ds.CreateField("DAY", FieldType::TimeStamp);
    day->setDisplayFormat("yyyy/mm/dd hh:nn");
    Field* ok = ds.CreateField("OK", FieldType::Boolean);
    Field* qty = ds.CreateField("QTY", FieldType::Integer);
    ds.CreateDataSet();
    ds.Append();
    struct Case {
        Field* field;
        const char* text;
        const char* display;  // nullptr: refused with "The edit value is invalid"
    };
    // Further limits: 0.005 is rounded up to 0.01, an exponent is refused for the amount, the 30th
    // of February is no day, and 3000000000 is above the 2147483647 an integer field holds.
    // Grouping commas are accepted on input, but QTY has no display format and shows 1200 without
    // them.
    const Case cases[] = {
        {amount, "1234.5", "1,234.50"},
        {amount, "0.005", "0.01"},
        {amount, "12345.67", nullptr},
        {amount, "1e3", nullptr},
        {day, "2024/03/05 07:08", "2024/03/05 07:08"},
        {day, "2024/02/30", nullptr},
        {day, "", ""},
        {ok, "T", "True"},
        {ok, "maybe", nullptr},
        {qty, "1,200", "1200"},
        {qty, "3000000000", nullptr},
    };
    // All cases write to the same appended row, which is never posted; a refused text must not
    // keep the following ones from being set.
    for (const Case& c : cases) {
        if (!c.display) {
            EXPECT_EQ(MessageOf([&] { c.field->setText(QLatin1String(c.text)); }),
                      QStringLiteral("The edit value is invalid"))
                << c.text;
            continue;
        }
        c.field->setText(QLatin1String(c.text));
        EXPECT_EQ(c.field->DisplayText(), QLatin1String(c.display)) << c.text;
    }
    amount->setText("-0.1");
    // Held as a whole number with its count of decimals: -10 with 2 is -0.10, so no binary
    // rounding enters before AsFloat.
    EXPECT_EQ(amount->AsBcd(), Bcd(-10, 2));
    EXPECT_DOUBLE_EQ(amount->AsFloat(), -0.1);
}

TEST(FieldValues, BoundSourcesLetGoWhenTheDatasetGoes)
{
    auto ds = OpenPeople();
    DataSource source(ds.get());
    int active = 0;
    // Connected once the source is already bound, so the count covers only what the dataset's end
    // raises.
    QObject::connect(&source, &DataSource::activeChanged, [&] { ++active; });
    // The dataset goes while the source still lives. The source must drop its pointer and report
    // the change exactly once.
    ds.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(active, 1);
}

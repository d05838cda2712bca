// Bookmarks, Locate, local index (CP950 order), clone cursors, lookup and calculated fields.

#include "fakeprovider.h"

#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"

#include <gtest/gtest.h>

using namespace casedesk::data;
using namespace casedesk::data::testing;

namespace {

// The index tests use this to read the view's order: it walks view positions 0 to RecordCount() -
// 1, so an index or filter shows in the result. A null field comes out as empty text, which is how
// those tests see where null rows were placed.
QStringList Column(ClientDataSet& ds, const QString& field)
{
    QStringList out;
    for (int i = 0; i < ds.RecordCount(); ++i)
        out << ds.DisplayTextAt(i, ds.FieldByName(field));
    return out;
}

}  // namespace

// A bookmark names a record, not a position. Deleting A1 shifts C3 from view index 2 to 1, yet the
// bookmark taken beforehand still leads to C3.
TEST(Bookmarks, SurviveDeletingOtherRowsAndFailForDeletedOnes)
{
    ClientDataSet ds;
    ds.setDataPacket(PeoplePacket());
    ds.Last();
    const Bookmark c3 = ds.GetBookmark();
    ds.First();
    const Bookmark a1 = ds.GetBookmark();
    ds.Delete();  // A1 goes; C3's bookmark stays good
    ds.GotoBookmark(c3);
    EXPECT_EQ(ds.FieldByName("ID")->AsString(), QStringLiteral("C3"));
    // BookmarkValid answers for a deleted row without throwing, while GotoBookmark on the same
    // bookmark throws, so a caller can ask first.
    EXPECT_FALSE(ds.BookmarkValid(a1));
    // A plain try block is used because the message text is checked as well as the exception type.
    try {
        ds.GotoBookmark(a1);
        FAIL() << "no error for a deleted row";
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Record not found"));
    }
    EXPECT_EQ(ds.FieldByName("ID")->AsString(), QStringLiteral("C3"));  // did not move
}

TEST(Bookmarks, OfARecordAtAViewIndexWithoutMoving)
{
    ClientDataSet ds;
    ds.setDataPacket(PeoplePacket());
    ds.Last();
    const Bookmark c3 = ds.GetBookmark();
    ds.First();
    // BookmarkAt takes a zero-based view index, so the last of the three people is at 2. It must
    // equal the bookmark taken while the cursor stood on that row.
    EXPECT_EQ(ds.BookmarkAt(2), c3);
    EXPECT_EQ(ds.FieldByName("ID")->AsString(), QStringLiteral("A1")) << "did not move";
    // Positions just outside either end, 3 and -1, give an empty bookmark and no error.
    EXPECT_TRUE(ds.BookmarkAt(3).isEmpty());
    EXPECT_TRUE(ds.BookmarkAt(-1).isEmpty());
    ds.Append();  // the record being inserted has none yet
    EXPECT_TRUE(ds.BookmarkAt(ds.CurrentIndex()).isEmpty());
    // The unposted row does not disturb the numbering of the rows before it, so index 2 is still
    // C3.
    EXPECT_EQ(ds.BookmarkAt(2), c3);
    ds.Cancel();
    // The order changes; a bookmark stays with its record.
    ds.setIndexFieldNames("ID:D");
    // With ID descending, C3 moves from view index 2 to 0, and the bookmark taken under the old
    // order still compares equal.
    EXPECT_EQ(ds.BookmarkAt(0), c3);
}

TEST(Locate, OneOrSeveralFieldsWithOptions)
{
    DataPacket p = PeoplePacket();
    // The extra row shares age 30 with A1, so a search on AGE alone has two matches and only the
    // pair AGE;NAME can single this row out.
    p.rows.push_back(Row({QStringLiteral("d4"), QStringLiteral("Amy Lee"), 30}));
    ClientDataSet ds;
    ds.setDataPacket(p);
    struct Case {
        const char* fields;
        QVariant values;
        LocateOptions options;
        // The first character decides the expected outcome: a zero byte there means the search
        // must fail.
        const char* expected;  // ID found, or "" for none
    };
    // The option cases come in pairs: "b2" misses B2 until loCaseInsensitive is given, and "Amy"
    // misses "Amy Lee" because without loPartialKey the whole value must match. Several fields
    // take their values as a list in field order. Text that is no number, searched in AGE, is a
    // miss and not an error.
    const Case cases[] = {
        {"ID", QStringLiteral("B2"), {}, "B2"},
        {"ID", QStringLiteral("b2"), {}, ""},
        {"ID", QStringLiteral("b2"), loCaseInsensitive, "B2"},
        {"NAME", QStringLiteral("amy"), loCaseInsensitive | loPartialKey, "d4"},
        {"NAME", QStringLiteral("Amy"), {}, ""},
        {"NAME", QStringLiteral("陳"), loPartialKey, "C3"},
        {"AGE;NAME", QVariantList{30, QStringLiteral("Amy Lee")}, {}, "d4"},
        {"AGE", 30, {}, "A1"},
        {"AGE", QStringLiteral("x"), {}, ""},
    };
    for (const Case& c : cases) {
        // Starting on the last row, d4, makes two things visible. A failed search must leave the
        // cursor there, and the search for age 30 must return A1, the first match in the view,
        // although d4 under the cursor matches too.
        ds.Last();
        const bool found = ds.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, *c.expected != 0) << c.fields << " " << c.values.toString().toStdString();
        if (found)
            EXPECT_EQ(ds.FieldByName("ID")->AsString(), QLatin1String(c.expected));
        else
            EXPECT_EQ(ds.FieldByName("ID")->AsString(), QStringLiteral("d4"));  // stays
    }
    EXPECT_EQ(ds.Lookup("ID", QStringLiteral("C3"), "NAME").toString(), QStringLiteral("陳美"));
}

// An index is a list of fields separated by semicolons, and a field may carry a flag after a
// colon: D sorts it descending, N compares it without regard to case.
TEST(LocalIndex, SeveralFieldsDescendingAndCp950Order)
{
    DataPacket p;
    p.fields = {Meta("K", FieldType::Integer), Meta("NAME", FieldType::String, 20),
                Meta("W", FieldType::WideString, 20)};
    // In CP950 (stroke order) 一 < 乙 < 人 < 中 < 王; in Unicode 一 < 中 < 乙 < 人 < 王.
    p.rows = {Row({2, QStringLiteral("王"), QStringLiteral("b")}),
              Row({1, QStringLiteral("中"), QStringLiteral("a")}),
              Row({2, QStringLiteral("一"), QStringLiteral("c")}),
              Row({1, QStringLiteral("人"), QStringLiteral("B")}),
              Row({1, QStringLiteral("乙"), QVariant()}),
              Row({2, QVariant(), QStringLiteral("A")})};
    ClientDataSet ds;
    ds.setDataPacket(p);
    ds.setIndexFieldNames("NAME");
    EXPECT_EQ(Column(ds, "NAME"), QStringList({"", "一", "乙", "人", "中", "王"}));  // null first
    ds.setIndexFieldNames("K:D;NAME");
    // K descending puts the three rows with K 2 first, and inside that group NAME still ascends
    // from null to 一 to 王. The K 1 group follows as 乙, 人, 中.
    EXPECT_EQ(Column(ds, "NAME"), QStringList({"", "一", "王", "乙", "人", "中"}));
    ds.setIndexFieldNames("W:N");
    // With case ignored, "a" and "A" tie, as do "b" and "B". Tied rows keep their physical order:
    // "a" is the second packet row and "A" the sixth, "b" the first and "B" the fourth.
    EXPECT_EQ(Column(ds, "W"), QStringList({"", "a", "A", "b", "B", "c"}));

    // A posted row takes its place in the index; the cursor follows it.
    ds.setIndexFieldNames("NAME");
    ds.Append();
    ds.FieldByName("NAME")->setAsString(QStringLiteral("丁"));  // two strokes, after 一 and 乙
    ds.Post();
    // RecNo counts from 1: null, 一 and 乙 come before the new row, so it is the fourth record even
    // though it was appended at the end.
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(Column(ds, "NAME"), QStringList({"", "一", "乙", "丁", "人", "中", "王"}));
    ds.setIndexFieldNames("");
    EXPECT_EQ(Column(ds, "K").first(), QStringLiteral("2"));  // physical order again
}

TEST(CloneCursor, SharesRowsWithItsOwnIndexFilterAndPosition)
{
    ClientDataSet ds;
    ds.setDataPacket(PeoplePacket());
    ds.setIndexFieldNames("AGE");
    ClientDataSet clone;
    // Called with these arguments, the clone takes over the source's index, which the next check
    // confirms. From then on each cursor changes its own.
    clone.CloneCursor(ds, false, true);
    EXPECT_EQ(clone.IndexFieldNames(), QStringLiteral("AGE"));
    clone.Last();
    EXPECT_EQ(clone.FieldByName("AGE")->AsInteger(), 41);
    clone.setIndexFieldNames("AGE:D");
    clone.First();
    // Age 41 is last in ascending order and first in descending order, so reversing only the
    // clone's index brings the same row to its front.
    EXPECT_EQ(clone.FieldByName("AGE")->AsInteger(), 41);
    EXPECT_EQ(ds.FieldByName("AGE")->AsInteger(), 30);  // the original did not move (its index kept its row)

    clone.OnFilterRecord = [](ClientDataSet& d) { return d.FieldByName("AGE")->AsInteger() > 26; };
    clone.setFiltered(true);
    // The filter belongs to the clone: it keeps ages 41 and 30 and drops the third person, while
    // the source still shows three rows.
    EXPECT_EQ(clone.RecordCount(), 2);
    EXPECT_EQ(ds.RecordCount(), 3);

    // Changes through one cursor are seen by the other; the change log is shared.
    clone.First();
    // The clone's first row under AGE:D is the row the source has last under AGE, so ds.Last()
    // below reaches the row edited here.
    clone.Edit();
    clone.FieldByName("NAME")->setAsString("X");
    clone.Post();
    ds.Last();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), QStringLiteral("X"));
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.Append();
    ds.FieldByName("ID")->setAsString("E5");
    // Age 99 passes the clone's filter of more than 26 and sorts first under AGE:D. The clone
    // therefore goes from two rows to three, with E5 at the front, without being told of the
    // insert.
    ds.FieldByName("AGE")->setAsInteger(99);
    ds.Post();
    EXPECT_EQ(clone.RecordCount(), 3);
    clone.First();
    EXPECT_EQ(clone.FieldByName("ID")->AsString(), QStringLiteral("E5"));
    const Bookmark b = clone.GetBookmark();
    ds.GotoBookmark(b);  // bookmarks work across cursors
    EXPECT_EQ(ds.FieldByName("ID")->AsString(), QStringLiteral("E5"));
}

TEST(CalculatedAndLookupFields, ComputedPerRowAndNeverSent)
{
    DataPacket kinds;
    kinds.fields = {Meta("KIND", FieldType::String, 2), Meta("KINDNAME", FieldType::String, 14)};
    kinds.rows = {Row({QStringLiteral("01"), QStringLiteral("圖說")}),
                  Row({QStringLiteral("02"), QStringLiteral("照片")})};
    // This is declared before the dataset whose field points at it, so it is destroyed after that
    // dataset.
    ClientDataSet list;
    list.setDataPacket(kinds);

    ClientDataSet atts;
    atts.CreateField("KIND", FieldType::String)->setSize(2);
    atts.CreateField("XSIZE", FieldType::Integer);
    atts.CreateField("YSIZE", FieldType::Integer);
    // The last argument is the position among the fields: 1 puts the lookup field between KIND and
    // XSIZE, as Fields(1) confirms later.
    Field* name = atts.CreateField("KINDNAME", FieldType::String, FieldKind::Lookup, 1);
    name->setLookupDataSet(&list);
    // The key field is one of this dataset's own, while the lookup key and result fields belong to
    // the list. A row with KIND 02 finds the list's 02 and shows 照片.
    name->setKeyFields("KIND");
    name->setLookupKeyFields("KIND");
    name->setLookupResultField("KINDNAME");
    Field* dsize = atts.CreateField("DSIZE", FieldType::Integer, FieldKind::Calculated);
    int calcs = 0;
    // The handler reads its inputs through the dataset it is given, whose current row is the one
    // being calculated. That lets ValueAt compute DSIZE for a row the cursor is not on.
    atts.OnCalcFields = [&](ClientDataSet& d) {
        ++calcs;
        const int x = d.FieldByName("XSIZE")->AsInteger(), y = d.FieldByName("YSIZE")->AsInteger();
        // AsInteger reads a null as 0, so a row with both sizes null gets 0 and not a null.
        d.FieldByName("DSIZE")->setAsInteger(x > y ? x : y);
    };
    DataPacket rows;
    rows.fields = {Meta("KIND", FieldType::String, 2), Meta("XSIZE", FieldType::Integer),
                   Meta("YSIZE", FieldType::Integer)};
    // The three rows cover a known kind, a known kind with null sizes, and a kind the list does
    // not hold.
    rows.rows = {Row({QStringLiteral("02"), 10, 30}), Row({QStringLiteral("01"), QVariant(), QVariant()}),
                 Row({QStringLiteral("09"), 7, 2})};
    atts.setDataPacket(rows);

    EXPECT_EQ(atts.Fields(1), name);
    EXPECT_EQ(name->AsString(), QStringLiteral("照片"));
    EXPECT_EQ(dsize->AsInteger(), 30);
    EXPECT_EQ(atts.ValueAt(1, dsize).toInt(), 0);  // both empty: 0
    EXPECT_EQ(atts.ValueAt(1, name).toString(), QStringLiteral("圖說"));
    // A key missing from the lookup list gives a null result, not an error or empty text.
    EXPECT_FALSE(atts.ValueAt(2, name).isValid());  // no such kind
    EXPECT_EQ(atts.ValueAt(2, dsize).toInt(), 7);
    EXPECT_EQ(atts.RecNo(), 1);  // reading other rows did not move

    // Searches read computed fields as the rows show them.
    EXPECT_TRUE(atts.Locate("KINDNAME", QStringLiteral("圖"), loPartialKey));
    // 圖 is the start of 圖說, which the second row shows for kind 01. The packet has no KINDNAME
    // column, so the match has to come from the looked-up value.
    EXPECT_EQ(atts.RecNo(), 2);
    // DSIZE 7 is the larger of 7 and 2 in the third row, whose KIND is 09.
    EXPECT_EQ(atts.Lookup("DSIZE", 7, "KIND").toString(), QStringLiteral("09"));
    atts.First();

    atts.Edit();
    // The larger of 50 and 30 is 50, and it must show before the row is posted.
    atts.FieldByName("XSIZE")->setAsInteger(50);
    EXPECT_EQ(dsize->AsInteger(), 50);  // recalculated while editing
    atts.FieldByName("KIND")->setAsString("01");
    EXPECT_EQ(name->AsString(), QStringLiteral("圖說"));
    // The row being edited is searched in its edited values.
    EXPECT_EQ(atts.Lookup("KIND;DSIZE", QVariantList{QStringLiteral("01"), 50}, "XSIZE").toInt(), 50);
    // Only the edited row held kind 02, and it now says 01, so a search for 02 must find nothing
    // even though the edit is not posted.
    EXPECT_FALSE(atts.Lookup("KIND", QStringLiteral("02"), "XSIZE").isValid());
    atts.Post();
    EXPECT_GT(calcs, 0);

    const DeltaPacket delta = atts.DeltaPacketOf();
    // The three are KIND, XSIZE and YSIZE, the stored fields the packet brought.
    ASSERT_EQ(delta.fields.size(), 3u);  // calculated and lookup fields are not sent
    for (const FieldMeta& f : delta.fields)
        EXPECT_NE(f.name, QStringLiteral("DSIZE"));
}

// Counting and visiting a column goes over the rows ValueAt reads, whatever the cursor is doing:
// each case leaves the dataset in some state, and every field's count and values must equal
// those read row by row. Every column is counted once before the step, so a count kept from
// before a change shows.
TEST(ColumnReads, MatchReadingEveryRow)
{
    // With the three people this makes six rows and five names. D4's name is null and is not
    // counted, while E5's is empty text, which is a value and is counted.
    DataPacket p = PeoplePacket();
    p.rows.push_back(Row({QStringLiteral("D4"), QVariant(), QVariant()}));
    p.rows.push_back(Row({QStringLiteral("E5"), QString(""), 19}));
    p.rows.push_back(Row({QStringLiteral("F6"), QStringLiteral("林"), QVariant()}));

    struct Case {
        const char* name;
        std::function<void(ClientDataSet&)> step;
        // A negative number leaves the count unpinned, and the case is then checked only against
        // the values read row by row.
        int names;  // rows with a NAME
    };
    const Case cases[] = {
        {"as opened", [](ClientDataSet&) {}, 5},
        {"filtered",
         [](ClientDataSet& ds) {
             // D4 and F6 have no age and drop out. D4 had no name anyway, so the name count falls
             // by one, from 5 to 4.
             ds.OnFilterRecord = [](ClientDataSet& d) { return !d.FieldByName("AGE")->IsNull(); };
             ds.setFiltered(true);
         },
         4},
        {"sorted, cursor on the last row",
         [](ClientDataSet& ds) {
             ds.setIndexFieldNames(QStringLiteral("AGE"));
             ds.Last();
         },
         5},
        {"editing a row, its name cleared",
         [](ClientDataSet& ds) {
             ds.setRecNo(2);
             ds.Edit();
             ds.FieldByName("NAME")->Clear();
         },
         4},
        {"a row inserted in the middle, not posted",
         [](ClientDataSet& ds) {
             ds.setRecNo(3);
             ds.Insert();
             ds.FieldByName("ID")->setAsString(QStringLiteral("G7"));
             ds.FieldByName("NAME")->setAsString(QStringLiteral("張"));
         },
         -1},
        {"a row deleted",
         [](ClientDataSet& ds) {
             ds.First();
             ds.Delete();
         },
         4},
        {"a row's name cleared and posted",
         [](ClientDataSet& ds) {
             ds.setRecNo(2);
             ds.Edit();
             ds.FieldByName("NAME")->Clear();
             ds.Post();
         },
         4},
        {"an edit cancelled",
         [](ClientDataSet& ds) {
             ds.setRecNo(2);
             ds.Edit();
             ds.FieldByName("NAME")->Clear();
             ds.Cancel();
         },
         5},
        {"a row inserted and posted",
         [](ClientDataSet& ds) {
             ds.Insert();
             ds.FieldByName("ID")->setAsString(QStringLiteral("G7"));
             ds.FieldByName("NAME")->setAsString(QStringLiteral("張"));
             ds.Post();
         },
         6},
        {"an insert cancelled",
         [](ClientDataSet& ds) {
             ds.Insert();
             ds.FieldByName("NAME")->setAsString(QStringLiteral("張"));
             ds.Cancel();
         },
         5},
        {"filtered, then not",
         [](ClientDataSet& ds) {
             ds.OnFilterRecord = [](ClientDataSet& d) { return !d.FieldByName("AGE")->IsNull(); };
             ds.setFiltered(true);
             // Counting while filtered gives any kept count the chance to hold 4, which would be
             // wrong once the filter is off. The reverting and cancelling cases below count in
             // mid-step for the same reason.
             ds.CountValues(ds.FieldByName("NAME"));
             ds.setFiltered(false);
         },
         5},
        {"a posted edit reverted",
         [](ClientDataSet& ds) {
             ds.setRecNo(2);
             ds.Edit();
             ds.FieldByName("NAME")->Clear();
             ds.Post();
             ds.CountValues(ds.FieldByName("NAME"));
             ds.RevertRecord();
         },
         5},
        {"changes cancelled",
         [](ClientDataSet& ds) {
             ds.First();
             ds.Delete();
             ds.CountValues(ds.FieldByName("NAME"));
             ds.CancelUpdates();
         },
         5},
        {"another cursor on the rows posts an edit",
         [](ClientDataSet& ds) {
             // The second cursor ends with this step, so its posted change has to live in the
             // shared rows. The dataset under test made no call of its own that could have told it
             // to count again.
             ClientDataSet other;
             other.CloneCursor(ds);
             other.Locate(QStringLiteral("ID"), QStringLiteral("F6"));
             other.Edit();
             other.FieldByName("NAME")->Clear();
             other.Post();
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientDataSet ds;
        ds.CreateField("ID", FieldType::String)->setSize(10);
        ds.CreateField("NAME", FieldType::String)->setSize(8);
        ds.CreateField("AGE", FieldType::Integer);
        ds.CreateField("OLDER", FieldType::Integer, FieldKind::Calculated);
        // OLDER is assigned only for ages above 28, so this calculated column holds both values
        // and nulls, and its count differs from the row count.
        ds.OnCalcFields = [](ClientDataSet& d) {
            const Field* age = d.FieldByName("AGE");
            if (!age->IsNull() && age->AsInteger() > 28)
                d.FieldByName("OLDER")->setAsInteger(age->AsInteger());
        };
        ds.setDataPacket(p);
        for (int f = 0; f < ds.FieldCount(); ++f)
            ds.CountValues(ds.Fields(f));
        c.step(ds);
        // With no rows the loops below would compare nothing and pass.
        ASSERT_GT(ds.RecordCount(), 0);
        for (int f = 0; f < ds.FieldCount(); ++f) {
            const Field* field = ds.Fields(f);
            SCOPED_TRACE(field->FieldName().toStdString());
            QVariantList expected;
            int held = 0;
            for (int r = 0; r < ds.RecordCount(); ++r) {
                // Reading through ValueAt is the reference. The visit must give the same values in
                // the same order, nulls included, while CountValues leaves the nulls out.
                expected << ds.ValueAt(r, field);
                held += expected.back().isValid() ? 1 : 0;
            }
            QVariantList visited;
            ds.ForEachValue(field, [&](const QVariant& v) { visited << v; });
            EXPECT_EQ(visited, expected);
            EXPECT_EQ(ds.CountValues(field), held);
            // The fixed number guards the reference itself: if ValueAt were wrong in the same way
            // as the other two, they would still agree with each other.
            if (c.names >= 0 && field->FieldName() == QStringLiteral("NAME")) {
                EXPECT_EQ(held, c.names);
            }
        }
    }
}

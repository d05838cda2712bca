// The saved-pages export file: what is written reads back the same, and a file that is not one
// (another table, a damaged or cut file, a missing or foreign field, a row that could not have
// come from a saved page) is refused whole with a message that says why.

#include "pages/savedpagesfile.h"
#include "platform/data/memdataset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using namespace casedesk::pages;

namespace {

// The rows cover three case kinds, a text of two lines, an empty text and a name at the length
// limit, so a round trip has to keep each of these.
const std::vector<SavedPageRow> kRows = {
    {1, 2, QStringLiteral("常用概要表"), QStringLiteral("1=甲\r\n2=乙\r\n")},
    {2, 19, QStringLiteral("滅火器"), QString()},
    {3, 58, QString(30, u'頁'), QStringLiteral("5=x\r\n")},  // a name of 60 bytes, the most
};

// A table file of the fields the builder makes, with one row the filler writes.
QByteArray TableFile(const std::function<void(data::TMemDataSet&)>& fields,
                     const std::function<void(data::TMemDataSet&)>& row)
{
    // The order matters: the fields are added before the table opens, and the row's values are set
    // between Append and Post.
    data::TMemDataSet table;
    fields(table);
    table.Open();
    table.Append();
    row(table);
    table.Post();
    return table.SaveToBinary();
}

void FourFields(data::TMemDataSet& t)
{
    t.AddIField("SYS", "", 0);
    t.AddIField("CODEID", "", 0);
    // Wider than the 60 bytes a page name may have, so that an overlong name fits into the file
    // and is refused by the check of the row, not by the field.
    t.AddSField("PAGENAME", "", 100);
    t.AddMField("DATA", "", 0);
}

std::function<void(data::TMemDataSet&)> Row(const QVariant& sys, const QVariant& code, const QString& name)
{
    // Captures by copy, because the function runs later, inside TableFile, and must not depend on
    // the arguments of this call.
    return [=](data::TMemDataSet& t) {
        t.FieldByName("SYS")->setValue(sys);
        t.FieldByName("CODEID")->setValue(code);
        t.FieldByName("PAGENAME")->setAsString(name);
    };
}

}  // namespace

TEST(SavedPagesFile, WhatIsWrittenReadsBackInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(SavedPagesFileName(QStringLiteral("王小明")));
    // The name of the file is the user's name followed by a fixed ending.
    EXPECT_TRUE(path.endsWith(QStringLiteral("王小明自訂頁面.exp")));
    WriteSavedPagesFile(path, kRows);
    EXPECT_EQ(ReadSavedPagesFile(path), kRows);
    // An empty list makes a valid file too: it decodes to no rows instead of being refused.
    EXPECT_EQ(DecodeSavedPages(EncodeSavedPages({})), std::vector<SavedPageRow>());
}

TEST(SavedPagesFile, AFileThatIsNotASavedPagesFileIsRefusedWhole)
{
    const QByteArray good = EncodeSavedPages(kRows);
    QByteArray flipped = good;
    // Flipping one bit always changes the byte while the size stays the same. The damage can
    // therefore not show as a cut file and has to be caught by the checksum.
    flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x20);

    struct Case {
        const char* what;
        QByteArray bytes;
        // A part of the message that belongs to this fault alone. Without it, a file refused for
        // the wrong reason would pass.
        QString reason;
    };
    // The first three are damaged or foreign bytes; the others are readable tables with wrong
    // fields or values. A null case kind counts as absent and a name of two blanks as no name.
    // Thirty-one characters of two bytes make 62, just over the limit of 60.
    const Case cases[] = {
        {"a byte changed", flipped, QStringLiteral("checksum")},
        {"cut short", good.left(good.size() - 10), QStringLiteral("truncated")},
        {"not a table", QByteArray("PK\x03\x04 a zip archive, not a table of saved pages"),
         QStringLiteral("not a table file")},
        {"another table",
         TableFile([](data::TMemDataSet& t) { t.AddSField("CASENAME", "", 40); },
                   [](data::TMemDataSet& t) { t.FieldByName("CASENAME")->setAsString("x"); }),
         QStringLiteral("多出欄位 CASENAME")},
        {"a field missing",
         TableFile(
             [](data::TMemDataSet& t) {
                 // Three of the four fields, each with a usable value, so the absent DATA field is
                 // the one thing left to refuse.
                 t.AddIField("SYS", "", 0);
                 t.AddIField("CODEID", "", 0);
                 t.AddSField("PAGENAME", "", 60);
             },
             Row(1, 2, "x")),
         QStringLiteral("缺少欄位 DATA")},
        {"a code of text",
         TableFile(
             [](data::TMemDataSet& t) {
                 t.AddIField("SYS", "", 0);
                 // The row puts "2" here, which would read as a number. The file is refused for
                 // the type of the field, whatever its value looks like.
                 t.AddSField("CODEID", "", 4);
                 t.AddSField("PAGENAME", "", 60);
                 t.AddMField("DATA", "", 0);
             },
             Row(1, "2", "x")),
         QStringLiteral("欄位 CODEID 的型態不符")},
        {"no case kind", TableFile(FourFields, Row(QVariant(), 2, "x")),
         QStringLiteral("第 1 筆沒有案件類別")},
        {"no name", TableFile(FourFields, Row(1, 2, "  ")), QStringLiteral("第 1 筆沒有頁面名稱")},
        {"a name too long", TableFile(FourFields, Row(1, 2, QString(31, u'頁'))),
         QStringLiteral("超過 60 個位元組")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DecodeSavedPages(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const ESavedPagesFile& e) {
            // Each refusal begins with the same sentence, that no page was imported, and the
            // particular reason follows it.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("檔案不是可匯入的自訂頁面檔，未匯入任何頁面")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.reason)) << e.message().toStdString();
        }
    }
}

TEST(SavedPagesFile, AFileThatCannotBeReadOrWrittenSaysWhich)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("沒有這個.exp"));
    EXPECT_THROW(ReadSavedPagesFile(missing), ESavedPagesFile);
    // The folders in this path do not exist and writing does not create them. The failure comes as
    // the same exception type as a file that cannot be read.
    EXPECT_THROW(WriteSavedPagesFile(dir.filePath(QStringLiteral("no/such/folder.exp")), kRows),
                 ESavedPagesFile);
}

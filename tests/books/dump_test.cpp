// The trace tool over the known books and over a test book holding the sample page.

#include "books/tools/dumpbooks.h"
#include "tests/ebook/samplepage.h"

#include <QTextStream>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk::books;

namespace {

// rc is 0 on success, 1 when the request is well formed but a page or value is refused or an
// overflow is found, and 2 when the command line itself is wrong.
struct DumpRun {
    int rc;
    QString out;
    QString err;
};

// Runs the tool in-process with string streams in place of the console. Tests pass their own books
// to get fixed content; by default the known ones are used.
DumpRun dump(const QStringList& args, const std::vector<DumpBook>& books = KnownBooks())
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = RunEBookDump(args, books, o, e);
    o.flush();
    e.flush();
    return {rc, out, err};
}

// One book under a real book's name, so the usual arguments work. Its predicate accepts codes 1
// and 2 while open returns null for 2, which makes 2 a listed page that cannot be opened.
std::vector<DumpBook> testBooks()
{
    auto open = [](int code) -> std::unique_ptr<casedesk::ebook::TEBook> {
        return code == 1 ? casedesk::ebook::test::SamplePage() : nullptr;
    };
    return {{QStringLiteral("cam"), open, [](int code) { return code == 1 || code == 2; }}};
}

}  // namespace

// These cases run against the known books. A code outside the book gives 1; an unknown book, a
// malformed code or a missing option gives 2.
TEST(EBookDump, SaysClearlyWhatCannotBeDumped)
{
    struct Case {
        QStringList args;
        int rc;
        QString message;
    } cases[] = {
        {{"--book", "cam", "--code", "99"}, 1, "The cam book has no page with code 99."},
        {{"--book", "cam", "--code", "35"}, 1, "The cam book has no page with code 35."},
        {{"--book", "cbm", "--code", "26"}, 1, "The cbm book has no page with code 26."},
        {{"--book", "ccm", "--code", "59"}, 1, "The ccm book has no page with code 59."},
        {{"--book", "xyz", "--code", "1"}, 2, "Unknown book \"xyz\": use cam, cbm, ccm."},
        {{"--book", "cam", "--code", "a"}, 2, "--code needs a page kind code"},
        {{"--book", "cam"}, 2, "Both --book and --code are needed."},
        {{"--book", "cam", "--code", "1", "--mode", "print"}, 2, "--mode is edit or view"},
        {{"--bogus"}, 2, "Unknown option 'bogus'."},
    };
    for (const auto& c : cases) {
        const DumpRun r = dump(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A catalogue code whose page class is not written yet (the test book has only page 1).
    const DumpRun notYet = dump({"--book", "cam", "--code", "2"}, testBooks());
    EXPECT_EQ(notYet.rc, 1);
    EXPECT_TRUE(notYet.err.contains("Page 2 of the cam book is not available yet"))
        << notYet.err.toStdString();
}

TEST(EBookDump, PrintsOneLinePerPrimitiveThenTotalsThenTheData)
{
    QTemporaryDir dir;
    const QString dataFile = dir.filePath("page.txt");
    {
        QFile f(dataFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("3=Y\r\n1=名稱\r\n").toUtf8());
    }
    const DumpRun r = dump({"--book", "cam", "--code", "1"}, testBooks());
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    EXPECT_EQ(lines[0], QStringLiteral("-\tLabel\t1\t-1\t1\t599\t26\t測試概要表"));
    EXPECT_EQ(lines[1], QStringLiteral("-\tBorderLabel\t1\t0\t25\t120\t23\t場所名稱"));
    // The editor starts at 117, 3 pixels inside the 120 wide cell before it, so the borders
    // overlap, and it ends at 117 + 483 = 600.
    EXPECT_EQ(lines[2], QStringLiteral("1\tFullEditText\t1\t117\t25\t483\t23\t"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("7\tStringComboBox\t1\t")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\t第一種,第二種\n")));
    // The total counts numbered elements, not lines: captions carry a dash and are left out.
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("\nTOTAL\t11\tsheets\t2\n")));

    // With data each line has a ninth column, and the page-data text follows.
    const DumpRun d = dump({"--book", "cam", "--code", "1", "--data", dataFile}, testBooks());
    ASSERT_EQ(d.rc, 0) << d.err.toStdString();
    // The eighth column, which holds a caption or items, is empty here, so two tabs stand before
    // the value.
    EXPECT_EQ(d.out.split('\n')[2], QStringLiteral("1\tFullEditText\t1\t117\t25\t483\t23\t\t名稱"));
    EXPECT_TRUE(d.out.contains(QStringLiteral("\nTOTAL\t11\tsheets\t2\n1=名稱\r\n3=Y\r\n")));

    // The real controllers give the same trace.
    for (const char* mode : {"edit", "view"}) {
        const DumpRun rec = dump({"--book", "cam", "--code", "1", "--mode", mode}, testBooks());
        const DumpRun real =
            dump({"--book", "cam", "--code", "1", "--mode", mode, "--controller", "real"}, testBooks());
        EXPECT_EQ(rec.out, real.out) << mode;
    }
}

TEST(EBookDump, WritesEverySheetAsAPicture)
{
    QTemporaryDir dir;
    const DumpRun r =
        dump({"--book", "cam", "--code", "1", "--mode", "view", "--png", dir.filePath("png")}, testBooks());
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // File names are made of book, code, mode and sheet number counted from 1; the png folder is
    // not there beforehand.
    const QImage first(dir.filePath("png/cam-1-view-1.png"));
    const QImage second(dir.filePath("png/cam-1-view-2.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_GE(first.width(), 600);
    EXPECT_FALSE(QFile::exists(dir.filePath("png/cam-1-view-3.png")));
}

TEST(EBookDump, HelpPrintsTheUsage)
{
    for (const char* option : {"--help", "-h"}) {
        const DumpRun r = dump({option});
        EXPECT_EQ(r.rc, 0);
        EXPECT_TRUE(
            r.out.startsWith(QStringLiteral("usage: casedesk-ebook-dump --book cam|cbm|ccm --code N")))
            << r.out.toStdString();
        for (const char* named : {"--data", "--set N=VALUE", "--overflow", "--png", "--controller"})
            EXPECT_TRUE(r.out.contains(QLatin1String(named))) << named;
        EXPECT_TRUE(r.err.isEmpty());
    }
}

namespace {

// The ninth column of element n's line.
QString shownOf(const QString& trace, int n)
{
    for (const QString& line : trace.split(u'\n')) {
        const QStringList columns = line.split(u'\t');
        // Exactly nine columns are required: a trace made without data has eight, and the
        // page-data lines at the end are not split by tabs like this, so neither can match.
        if (columns.size() == 9 && columns[0] == QString::number(n))
            return columns[8];
    }
    // An empty result already means that the element shows nothing, so a missing line needs a text
    // of its own.
    return QStringLiteral("<no line>");
}

// Overwrites page.txt if it is already there. The file is closed when f goes out of scope, so the
// tool reads complete data.
QString writeData(const QTemporaryDir& dir, const QString& text)
{
    const QString path = dir.filePath(QStringLiteral("page.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

}  // namespace

TEST(EBookDump, DataShowsWhatEachElementShowsInBothModes)
{
    QTemporaryDir dir;
    // Element 8 holds two memo lines parted by a comma, the second in quotes; the trace shows them
    // without the quotes and with the break written as \n, which keeps one line per primitive.
    const QString data =
        writeData(dir, QStringLiteral("3=Y\r\n1=名稱\r\n7=第三種\r\n8=甲,\"乙 丙\"\r\n6=乙\r\n"));
    // A check box shows just its mark in edit mode, while view mode joins mark and caption in one
    // text.
    struct Case {
        int element;
        QString edit;
        QString view;
    } cases[] = {
        {1, QStringLiteral("名稱"), QStringLiteral("名稱")},
        {2, QString(), QString()},
        {3, QStringLiteral("☑"), QStringLiteral("☑有")},
        {4, QStringLiteral("☐"), QStringLiteral("☐無")},
        {6, QStringLiteral("乙"), QStringLiteral("乙")},
        {7, QStringLiteral("第三種"), QStringLiteral("第三種")},  // not an item: shown, not chosen
        {8, QStringLiteral("甲\\n乙 丙"), QStringLiteral("甲\\n乙 丙")},
        {9, QStringLiteral("☐"), QStringLiteral("☐合格")},
    };
    const DumpRun edit = dump({"--book", "cam", "--code", "1", "--data", data}, testBooks());
    const DumpRun view =
        dump({"--book", "cam", "--code", "1", "--mode", "view", "--data", data}, testBooks());
    ASSERT_EQ(edit.rc, 0) << edit.err.toStdString();
    ASSERT_EQ(view.rc, 0) << view.err.toStdString();
    for (const Case& c : cases) {
        EXPECT_EQ(shownOf(edit.out, c.element), c.edit) << c.element;
        EXPECT_EQ(shownOf(view.out, c.element), c.view) << c.element;
    }
    // Labels and cells have an empty ninth column.
    EXPECT_TRUE(edit.out.startsWith(QStringLiteral("-\tLabel\t1\t-1\t1\t599\t26\t測試概要表\t\n")));
}

TEST(EBookDump, SetTypesIntoTheEditorsBeforeTheDataIsPrinted)
{
    QTemporaryDir dir;
    const QString data = writeData(dir, QStringLiteral("3=Y\r\n1=名稱\r\n"));
    // Settings apply in order, on top of the data file: the blank value for element 2 is replaced
    // by "2=5", and "3=" unticks the box the file had ticked.
    const DumpRun r = dump({"--book", "cam",
                            "--code", "1",
                            "--data", data,  //
                            "--set",  "1=  新名稱 ",
                            "--set",  "3=",
                            "--set",  "9=Y",  //
                            "--set",  "8=第一行\\n第二行, 有逗號",
                            "--set",  "7=第二種",
                            "--set",  "6=丁",
                            "--set",  "2=   ",
                            "--set",  "2=5"},
                           testBooks());
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(shownOf(r.out, 1), QStringLiteral("  新名稱 "));  // as typed; stored trimmed
    EXPECT_EQ(shownOf(r.out, 9), QStringLiteral("☑"));
    // Element 3 has no line since it was unticked. Element 6 keeps a text typed freely, unlike 7,
    // which takes only its items. In element 8 the typed \n parts two lines; the second is quoted
    // because its own comma would otherwise read as another break.
    EXPECT_TRUE(
        r.out.endsWith(QStringLiteral("TOTAL\t11\tsheets\t2\n"
                                      "1=新名稱\r\n"
                                      "2=5\r\n"
                                      "6=丁\r\n"
                                      "7=第二種\r\n"
                                      "8=第一行,\"第二行, 有逗號\"\r\n"
                                      "9=Y\r\n")))
        << r.out.toStdString();

    // Without a data file the page starts empty.
    const DumpRun bare = dump({"--book", "cam", "--code", "1", "--set", "5=x"}, testBooks());
    ASSERT_EQ(bare.rc, 0) << bare.err.toStdString();
    EXPECT_TRUE(bare.out.endsWith(QStringLiteral("sheets\t2\n5=x\r\n")));
}

TEST(EBookDump, SetRefusesWhatNoUserCouldType)
{
    struct Case {
        QStringList args;
        int rc;
        QString message;
    } cases[] = {
        {{"--set", "12=a"}, 1, "Page 1 of the cam book: The page has no element 12."},
        {{"--set", "7=第九種"}, 1, "Element 7 takes only one of its items (第一種,第二種), not \"第九種\"."},
        {{"--set", "3=N"}, 1, "Element 3 is a check box: Y ticks it, an empty value unticks it."},
        {{"--set", "x=1"}, 2, "--set needs an element number, = and the value, not \"x=1\"."},
        {{"--set", "1"}, 2, "--set needs an element number"},
        {{"--set", "1=a", "--mode", "view"}, 2, "--set types into the editors of the edit mode"},
        {{"--set", "1=a", "--controller", "record"}, 2, "leave out --controller record"},
    };
    for (const auto& c : cases) {
        // The case's arguments follow a complete, valid request, so a failure comes from them
        // alone.
        const DumpRun r = dump(QStringList{"--book", "cam", "--code", "1"} + c.args, testBooks());
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(EBookDump, OverflowListsCaptionsThatDoNotFitEvenAtTheSmallestSize)
{
    std::vector<DumpBook> books = testBooks();
    // The second caption's cell is code * 10 wide: 10 on page 1, too narrow even at the smallest
    // size, and 90 on page 9, where it fits.
    books.push_back({QStringLiteral("tiny"),
                     [](int code) -> std::unique_ptr<casedesk::ebook::TEBook> {
                         return casedesk::ebook::test::Page([code](casedesk::ebook::TEBookControler& c) {
                             c.BorderLabel(100, 1, QStringLiteral("寬度足夠"));
                             c.BorderLabel(code * 10, 1, QStringLiteral("判定結果欄位"));
                         });
                     },
                     [](int code) { return code == 1 || code == 9; }});
    const DumpRun sample = dump({"--overflow", "--book", "cam"}, books);
    EXPECT_EQ(sample.rc, 0) << sample.err.toStdString();
    // Without --mode a page is checked in both modes. Page 1 gives the 2 counted; code 2 cannot be
    // opened and is not counted.
    EXPECT_EQ(sample.out, QStringLiteral("OVERFLOW\t0\tpages\t2\n"));

    const DumpRun tiny = dump({"--overflow", "--book", "tiny", "--mode", "view"}, books);
    EXPECT_EQ(tiny.rc, 1);
    // Both pages are counted but only page 1 is listed. Its cell starts at 97 and is 13 wide
    // because it reaches back 3 pixels over the cell ending at 100; it still ends at 110.
    EXPECT_EQ(tiny.out, QStringLiteral("tiny\t1\tview\t-\tBorderLabel\t1\t97\t0\t13\t26\t判定結果欄位\n"
                                       "OVERFLOW\t1\tpages\t2\n"));

    const DumpRun all = dump({"--overflow"}, books);
    EXPECT_EQ(all.rc, 1);
    // The sample page and the two tiny pages, in two modes each, make 6 pages; tiny page 1
    // overflows in both modes.
    EXPECT_TRUE(all.out.endsWith(QStringLiteral("OVERFLOW\t2\tpages\t6\n"))) << all.out.toStdString();

    EXPECT_EQ(dump({"--overflow", "--code", "1"}, books).rc, 2);
    EXPECT_EQ(dump({"--overflow", "--book", "cam", "--png", "x"}, books).rc, 2);
}

// On paper these forms are the authority's documents: no caption of any page of the three books
// may be cut, in either mode. One cannot be helped: the first distance line of site table 72
// (both books) is longer than its cell, and its closing "km)" stands after the line's editor with
// a few pixels left before the article column, where no size fits; the editor is part of the
// stored pages' layout and stays where it is.
TEST(EBookDump, NoCaptionOfAnyBookOverflowsItsCell)
{
    const DumpRun r = dump({"--overflow"});
    QStringList listed = r.out.split(u'\n', Qt::SkipEmptyParts);
    // The last line is taken off as the total next, which needs a list that is not empty.
    ASSERT_FALSE(listed.isEmpty());
    const QString total = listed.takeLast();
    // Two books times two modes make the 4 allowed; the page count is left open, so added pages do
    // not break the test.
    EXPECT_TRUE(total.startsWith(QStringLiteral("OVERFLOW\t4\tpages\t"))) << total.toStdString();
    for (const QString& line : listed) {
        const QStringList columns = line.split(u'\t');
        // Columns 1 and 10 are the page code and the caption; value() gives an empty string for a
        // short line, so such a line fails here instead of reading out of range.
        EXPECT_TRUE(columns.value(1) == QStringLiteral("72") && columns.value(10) == QStringLiteral("km)"))
            << line.toStdString();
    }
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

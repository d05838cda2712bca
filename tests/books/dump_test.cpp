// The trace tool over the known books and over a test book holding the sample page.

#include "books/tools/dumpbooks.h"
#include "tests/ebook/samplepage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk::books;

namespace {

struct DumpRun {
    int rc;
    QString out;
    QString err;
};

DumpRun dump(const QStringList& args, const std::vector<DumpBook>& books = KnownBooks())
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = RunEBookDump(args, books, o, e);
    o.flush();
    e.flush();
    return {rc, out, err};
}

std::vector<DumpBook> testBooks()
{
    auto open = [](int code) -> std::unique_ptr<casedesk::ebook::TEBook> {
        return code == 1 ? casedesk::ebook::test::SamplePage() : nullptr;
    };
    return {{QStringLiteral("cam"), open, [](int code) { return code == 1 || code == 2; }}};
}

}  // namespace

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
    const DumpRun r = dump({"--book", "cam", "--code", "1", "--data", dataFile}, testBooks());
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    EXPECT_EQ(lines[0], QStringLiteral("-\tLabel\t1\t-1\t1\t599\t26\t測試概要表"));
    EXPECT_EQ(lines[1], QStringLiteral("-\tBorderLabel\t1\t0\t25\t120\t23\t場所名稱"));
    EXPECT_EQ(lines[2], QStringLiteral("1\tFullEditText\t1\t117\t25\t483\t23\t"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("7\tStringComboBox\t1\t")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\t第一種,第二種\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nTOTAL\t11\tsheets\t2\n1=名稱\r\n3=Y\r\n")));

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
    const QImage first(dir.filePath("png/cam-1-view-1.png"));
    const QImage second(dir.filePath("png/cam-1-view-2.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_GE(first.width(), 600);
    EXPECT_FALSE(QFile::exists(dir.filePath("png/cam-1-view-3.png")));
}

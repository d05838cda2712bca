/*
 * Checks the text, date, key and file name helpers by calling each one and comparing its result
 * with a literal. Fresh keys and the current time differ on every run, so those are tested by
 * shape instead. The tests share no state and can run in any order.
 */
#include "framework/core/dates.h"
#include "framework/core/filenames.h"
#include "framework/core/guid.h"
#include "framework/core/textformat.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace casedesk;

TEST(Guid, KeysAreWellFormedAndUnique)
{
    const QRegularExpression key(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString s = NewGuidString();
        // 38 is 32 hex digits, four dashes and two braces.
        EXPECT_EQ(s.size(), 38);
        EXPECT_TRUE(key.match(s).hasMatch()) << s.toStdString();
        EXPECT_FALSE(seen.contains(s));
        seen.insert(s);
    }
    // The key form has the same 32 upper-case digits without braces or dashes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(NewGuidKey()).hasMatch());
}

TEST(Guid, DeleteCharsKeepsCharactersAbove255)
{
    QString text = QStringLiteral("{AB-CD}消-防");
    // The text is edited in place: braces and dash go, while 消 stays although it is listed.
    DeleteChars(text, QStringLiteral("{}-消"));  // 消 cannot be in the set
    EXPECT_EQ(text, QStringLiteral("ABCD消防"));
}

TEST(TextFormat, QuotedCommaList)
{
    EXPECT_EQ(QuotedCommaList(QStringLiteral("a,b")), QStringLiteral("'a','b'"));
    EXPECT_EQ(QuotedCommaList(QStringLiteral("x'y")), QStringLiteral("'x''y'"));
    // A space separates items just as a comma does, unless double quotes hold the item together.
    // An empty item between commas is kept as '', but an empty input gives no item at all.
    EXPECT_EQ(QuotedCommaList(QStringLiteral("a b")), QStringLiteral("'a','b'"));
    EXPECT_EQ(QuotedCommaList(QStringLiteral("a,,b")), QStringLiteral("'a','','b'"));
    EXPECT_EQ(QuotedCommaList(QStringLiteral("\"a b\",c")), QStringLiteral("'a b','c'"));
    EXPECT_EQ(QuotedCommaList(QString()), QString());
}

TEST(TextFormat, PaddingAndNumbers)
{
    // Width counts bytes: two characters take four bytes, so two spaces reach 6. Longer text is
    // returned uncut.
    EXPECT_EQ(PadRightAnsi(QStringLiteral("消防"), 6), QByteArray("\xAE\xF8\xA8\xBE  "));
    EXPECT_EQ(PadRightAnsi(QStringLiteral("abcdef"), 3), QByteArray("abcdef"));
    EXPECT_EQ(FloatStrWidth(3.14159, 8, 2), QStringLiteral("    3.14"));
    // 2.5 rounds up to 3, where rounding half to even would give 2. Numbers wider than the field
    // are not cut either.
    EXPECT_EQ(FloatStrWidth(2.5, 1, 0), QStringLiteral("3"));
    EXPECT_EQ(FloatStrWidth(-1.005, 3, 1), QStringLiteral("-1.0"));
    EXPECT_EQ(FloatStrWidth(123456.0, 3, 0), QStringLiteral("123456"));
    EXPECT_EQ(ZeroPadInt(5, 2), QStringLiteral("05"));
    EXPECT_EQ(ZeroPadInt(7, 3), QStringLiteral("007"));
    EXPECT_EQ(ZeroPadInt(1234, 3), QStringLiteral("1234"));
}

TEST(TextFormat, VerticalText)
{
    EXPECT_EQ(VerticalText(QStringLiteral("消防(甲)")), QStringLiteral("消\n防\n︵\n甲\n︶\n"));
    EXPECT_EQ(VerticalText(QString()), QString());
}

TEST(Dates, Texts)
{
    EXPECT_EQ(DateText(QDate(2024, 1, 31)), QStringLiteral("2024/01/31"));
    EXPECT_EQ(QuotedDateText(QDate(2024, 1, 31)), QStringLiteral("'2024/01/31'"));
    EXPECT_EQ(QuotedDateText(QDate()), QStringLiteral("''"));
    // Day zero of the OLE date count stands for no date, so it prints as empty.
    EXPECT_EQ(DateText(QDate(1899, 12, 30)), QString());
    // The year is the western year less 1911, so 2024 gives 113, 1911 gives 0 and 1905 gives -6.
    // For a null date the flag chooses between a blank form to fill in and an empty string.
    EXPECT_EQ(RocDateText(QDate(2024, 3, 5), false), QStringLiteral("113年03月05日"));
    EXPECT_EQ(RocDateText(QDate(1911, 12, 31), false), QStringLiteral("0年12月31日"));
    EXPECT_EQ(RocDateText(QDate(1905, 6, 1), false), QStringLiteral("-6年06月01日"));
    EXPECT_EQ(RocDateText(QDate(), true), QStringLiteral("  年  月  日"));
    EXPECT_EQ(RocDateText(QDate(), false), QString());
    EXPECT_EQ(LocalNow().time().msec(), 0);
}

TEST(FileNames, BareNames)
{
    // Both slash kinds are refused, as are a line break and two dots in a row even inside a name,
    // as in x..y. A single leading dot or an inner space is accepted.
    const struct {
        const char* name;
        bool bare;
    } cases[] = {
        {"casedesk", true},     {"renewer.exe", true}, {"HiSecure.dll", true}, {"a b.txt", true},
        {".hidden", true},      {"", false},           {".", false},           {"..", false},
        {"../casedesk", false}, {"a/b", false},        {"a\\b", false},        {"/etc/passwd", false},
        {"..\\x", false},       {"x..y", false},       {"C:\\x", false},       {"a\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBareFileName(QString::fromUtf8(c.name)), c.bare) << c.name;
}

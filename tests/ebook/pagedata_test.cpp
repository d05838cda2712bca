#include "ebook/pagedata.h"

#include <gtest/gtest.h>

using namespace casedesk::ebook;

namespace {
const QString kIdeoSpace(QChar(0x3000));
}

TEST(PageData, ReadsFirstLineOfAnElementAndKeepsEverythingElse)
{
    EBookPageData data(u"2=b\r\n1=a\n1=second\rjunk\r\n\r\n007=z\r\n 7=y\r\n10=x=y\r\n");
    EXPECT_EQ(data.Count(), 8);
    EXPECT_EQ(data.GetElementValue(1), QStringLiteral("a"));  // first of duplicates
    EXPECT_EQ(data.GetElementValue(2), QStringLiteral("b"));
    EXPECT_EQ(data.GetElementValue(10), QStringLiteral("x=y"));  // text after the first "="
    EXPECT_EQ(data.GetElementValue(7), QString());               // leading zeros, blanks: no match
    EXPECT_EQ(data.GetElementValue(3), QString());
}

TEST(PageData, SetTrimsCodesUpTo32AndKeepsIdeographicSpace)
{
    struct Case {
        QString typed;
        QString stored;  // empty: no line
    } cases[] = {
        {QStringLiteral("  abc \t"), QStringLiteral("abc")},
        {QStringLiteral("\x01\x1f x"), QStringLiteral("x")},
        {kIdeoSpace + QStringLiteral("縮排") + kIdeoSpace, kIdeoSpace + QStringLiteral("縮排") + kIdeoSpace},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral(" a b "), QStringLiteral("a b")},
    };
    for (const auto& c : cases) {
        EBookPageData data(u"5=old\r\n");
        data.SetElementValue(5, c.typed);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(data.Count(), 0) << c.typed.toStdString();
        } else {
            ASSERT_EQ(data.Count(), 1);
            EXPECT_EQ(data.Lines().front(), QStringLiteral("5=") + c.stored) << c.typed.toStdString();
        }
    }
}

TEST(PageData, LineBreaksInsideAValueBecomeBlanksAndNeverSplitTheText)
{
    struct Case {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("abc\r\n7=x"), QStringLiteral("abc 7=x")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a b c")},
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a  b")},
        {QStringLiteral("\r\na\r\n"), QStringLiteral("a")},  // at the ends: trimmed
    };
    for (const auto& c : cases) {
        EBookPageData data;
        data.SetElementValue(5, c.typed);
        // Read back from the stored text: one line, element 5 only.
        const EBookPageData stored(data.SortedData());
        EXPECT_EQ(stored.Lines(), QStringList{QStringLiteral("5=") + c.stored}) << c.typed.toStdString();
        EXPECT_EQ(stored.GetElementValue(7), QString());
    }
}

TEST(PageData, SetReplacesTheFirstDuplicateAndAppendsNewNumbers)
{
    EBookPageData data(u"3=a\r\n3=b\r\n");
    data.SetElementValue(3, u"c");
    data.SetElementValue(4, u"d");
    EXPECT_EQ(data.Lines(), (QStringList{"3=c", "3=b", "4=d"}));
    data.SetElementValue(3, u"");
    EXPECT_EQ(data.Lines(), (QStringList{"3=b", "4=d"}));
}

TEST(PageData, SortedDataOrdersNumbersAsText)
{
    EBookPageData data(u"2=two\r\n100=h\r\n10=ten\r\n3=c\r\n11=e\r\n1=one\r\n20=t\r\n");
    EXPECT_EQ(data.SortedData(),
              QStringLiteral("1=one\r\n10=ten\r\n100=h\r\n11=e\r\n2=two\r\n20=t\r\n3=c\r\n"));
    // The list keeps the sorted order; sorting again changes nothing.
    EXPECT_EQ(data.Lines().front(), QStringLiteral("1=one"));
    EXPECT_EQ(data.SortedData(), data.SortedData());
    EXPECT_EQ(EBookPageData().SortedData(), QString());
}

TEST(PageData, SortIsDeterministicForOutsideText)
{
    // Equal numbers by the rest of the line, case folded; blank lines and lines without "="
    // before the numbers they begin.
    EBookPageData data(u"1=b\r\n1=A\r\n1=a\r\n\r\n1\r\nx=1\r\nX=0\r\n");
    EXPECT_EQ(data.SortedData(), QStringLiteral("\r\n1\r\n1=A\r\n1=a\r\n1=b\r\nX=0\r\nx=1\r\n"));
    EXPECT_TRUE(PageDataLineLess(QStringLiteral("1=z"), QStringLiteral("10=a")));
    EXPECT_FALSE(PageDataLineLess(QStringLiteral("10=a"), QStringLiteral("1=z")));
}

TEST(PageData, SplitLinesAtCrLfLfOrCr)
{
    EXPECT_EQ(SplitTextLines(u""), QStringList());
    EXPECT_EQ(SplitTextLines(u"a"), QStringList{"a"});
    EXPECT_EQ(SplitTextLines(u"a\r\n"), QStringList{"a"});
    EXPECT_EQ(SplitTextLines(u"a\r\n\r\nb\rc\nd"), (QStringList{"a", "", "b", "c", "d"}));
}

TEST(PageData, MemoRoundTripsThroughCommaText)
{
    struct Case {
        QString plain;   // what the editor holds
        QString stored;  // the comma text
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("\n"), QStringLiteral("\"\"")},  // one empty line
        {QStringLiteral("第一行\n第二行"), QStringLiteral("第一行,第二行")},
        {QStringLiteral("a b\nc,d\ne\"f"), QStringLiteral("\"a b\",\"c,d\",\"e\"\"f\"")},
        {kIdeoSpace + QStringLiteral("縮排"), kIdeoSpace + QStringLiteral("縮排")},
        {QStringLiteral("a\n\n"), QStringLiteral("a,")},  // last line empty: a comma at the end
        {QStringLiteral("\nb"), QStringLiteral(",b")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemoTextToValue(c.plain), c.stored) << c.plain.toStdString();
        EXPECT_EQ(MemoValueToText(c.stored), c.plain) << c.stored.toStdString();
    }
    // A typed line break at the very end adds no line.
    EXPECT_EQ(MemoTextToValue(u"a\n"), QStringLiteral("a"));
}

TEST(PageData, MemoLinesEndAtEveryLineBreakSoNoLineComesBackCut)
{
    // A carriage return ends a memo line, as in the memo editor: stored as comma text without
    // any line break, every line comes back whole.
    EBookPageData data;
    data.SetElementValue(9, MemoTextToValue(u"第一行\r第二, 行\r\n第三行\n"));
    data.SetElementValue(10, u"x");
    const EBookPageData stored(data.SortedData());
    EXPECT_EQ(stored.Count(), 2);
    EXPECT_EQ(MemoValueToText(stored.GetElementValue(9)), QStringLiteral("第一行\n第二, 行\n第三行"));
    EXPECT_EQ(stored.GetElementValue(10), QStringLiteral("x"));
}

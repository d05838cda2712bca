// The condition grammar: what it accepts (and the SQL and values it makes) and what it refuses.

#include "localserver/providers/conditionparser.h"

#include <gtest/gtest.h>

using namespace casedesk::localserver;

namespace {

ConditionParser Parser()
{
    return ConditionParser(
        {{"CBMNAME", "M.CBMNAME"}, {"CBMNUM", "M.CBMNUM"}, {"CDATE", "M.CDATE"}, {"KACOMPNAME", "C.CNAME"}});
}

struct Accepted {
    const char* text;
    const char* sql;
    QVariantList values;
};

class AcceptedConditions : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedConditions, BecomeParameterisedSql)
{
    const SqlFragment f = Parser().parse(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(f.sql.toStdString(), GetParam().sql);
    EXPECT_EQ(f.values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, AcceptedConditions,
    ::testing::Values(
        Accepted{"M.CBMNUM = 12", "M.CBMNUM = ?", {12LL}},
        Accepted{" M.CBMNAME LIKE '%大樓%'", "M.CBMNAME LIKE ? ESCAPE '\\'", {QStringLiteral("%大樓%")}},
        Accepted{"cbmname like '%A[_]B%'", "M.CBMNAME LIKE ? ESCAPE '\\'", {QStringLiteral("%A\\_B%")}},
        Accepted{"M.CBMNAME NOT LIKE 'a[[]b[]]c[%]\\'",
                 "M.CBMNAME NOT LIKE ? ESCAPE '\\'",
                 {QStringLiteral("a[b]c\\%\\\\")}},
        Accepted{"M.CBMNAME = 'O''Neil'", "M.CBMNAME = ?", {QStringLiteral("O'Neil")}},
        Accepted{"M.CDATE >= '2024/01/01' AND M.CDATE < '2024/02/01'",
                 "M.CDATE >= ? AND M.CDATE < ?",
                 {QStringLiteral("2024/01/01"), QStringLiteral("2024/02/01")}},
        Accepted{"(M.CBMNUM = 1 OR M.CBMNUM <> -2.5) AND NOT M.CBMNAME IS NULL",
                 "(M.CBMNUM = ? OR M.CBMNUM <> ?) AND NOT M.CBMNAME IS NULL",
                 {1LL, -2.5}},
        Accepted{"M.CBMNUM NOT IN (1, 2,3)", "M.CBMNUM NOT IN (?,?,?)", {1LL, 2LL, 3LL}},
        Accepted{" M.CBMNAME IN ('a','b')", "M.CBMNAME IN (?,?)", {QStringLiteral("a"), QStringLiteral("b")}},
        Accepted{"KaCOMPNAME IS NOT NULL", "C.CNAME IS NOT NULL", {}}, Accepted{"1 = 0", "? = ?", {1LL, 0LL}},
        Accepted{"M.CBMNUM <= 3 OR M.CBMNUM > 9", "M.CBMNUM <= ? OR M.CBMNUM > ?", {3LL, 9LL}}));

struct Refused {
    const char* text;
    const char* says;  // part of the message
};

class RefusedConditions : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedConditions, AreRefusedWithAReason)
{
    try {
        Parser().parse(QString::fromUtf8(GetParam().text));
        ADD_FAILURE() << "accepted: " << GetParam().text;
    } catch (const ConditionError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("查詢條件無法接受: ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().says))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, RefusedConditions,
    ::testing::Values(Refused{"M.CBMNUM = 1; DELETE FROM CBM", "分號"}, Refused{"M.CBMNUM = 1 -- x", "註解"},
                      Refused{"M.CBMNUM = 1 /* x */", "註解"},
                      Refused{"M.CBMNUM IN (SELECT CBMNUM FROM CBM)", "子查詢"},
                      Refused{"(SELECT 1) = 1", "子查詢"}, Refused{"EXISTS (SELECT 1)", "子查詢"},
                      Refused{"UPPER(M.CBMNAME) = 'A'", "函式"}, Refused{"M.CBMNAME = CHAR(65)", "函式"},
                      Refused{"M.CBMNUM IN (ABS(1))", "函式"}, Refused{"M.PASSWORD = 'x'", "PASSWORD"},
                      Refused{"U.CBMNAME = 'x'", "別名"}, Refused{"M.CBMNAME LIKE '[a-z]%'", "中括號"},
                      Refused{"M.CBMNAME LIKE M.CBMNAME", "LIKE 之後應該是字串"},
                      Refused{"M.CBMNAME = 'open", "字串沒有結束"},
                      Refused{"M.CBMNUM = 1 M.CBMNUM = 2", "AND 或 OR"},
                      Refused{"M.CBMNUM == 1", "應該是欄位或常數"}, Refused{"M.CBMNUM != 1", "!"},
                      Refused{"M.CBMNUM = 1 + 1", "+"}, Refused{"M.CBMNAME = \"x\"", "\""},
                      Refused{"M.CBMNAME = 'a' || 'b'", "|"}, Refused{"(M.CBMNUM = 1", "右括號"},
                      Refused{"M.CBMNUM", "比較符號"}, Refused{"'a' LIKE 'b'", "比較符號"},
                      Refused{"", "空白"}, Refused{"M.CBMNUM = 1x", "數字"}));

TEST(ConditionLimits, DepthAndLength)
{
    QString deep = QStringLiteral("M.CBMNUM = 1");
    for (int i = 0; i < 40; ++i)
        deep = u'(' + deep + u')';
    EXPECT_THROW(Parser().parse(deep), ConditionError);
    QString nots;
    for (int i = 0; i < 40; ++i)
        nots += QStringLiteral("NOT ");
    EXPECT_THROW(Parser().parse(nots + QStringLiteral("M.CBMNUM = 1")), ConditionError);
    EXPECT_THROW(Parser().parse(QStringLiteral("M.CBMNAME = '%1'").arg(QString(9000, u'x'))), ConditionError);
}

TEST(SqlFragments, AllOfJoinsWithAndAndSkipsEmpty)
{
    const SqlFragment f = SqlFragment::allOf({{"A = ?", {1}}, {}, {"B = ? OR C = ?", {2, 3}}});
    EXPECT_EQ(f.sql, "(A = ?) AND (B = ? OR C = ?)");
    EXPECT_EQ(f.values, QVariantList({1, 2, 3}));
}

}  // namespace

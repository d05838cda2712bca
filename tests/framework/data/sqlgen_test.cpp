// The SQL condition builder: the texts it writes for each kind of condition, the OR groups, the
// LIKE escape and its switch, and the whole statement.

#include "framework/data/sqlgen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;

namespace {

// Restores the process-wide switch after a test.
struct LikeEscapeSwitch {
    explicit LikeEscapeSwitch(bool on) : saved(SkipLikeEscape) { SkipLikeEscape = on; }
    ~LikeEscapeSwitch() { SkipLikeEscape = saved; }
    bool saved;
};

struct WhereCase {
    const char* name;
    bool skipLikeEscape;
    std::function<void(TBaseSQLGen&)> build;
    QString expected;
};

class WhereTexts : public ::testing::TestWithParam<WhereCase> {};

TEST_P(WhereTexts, BuildsTheConditionText)
{
    const WhereCase& c = GetParam();
    LikeEscapeSwitch sw(c.skipLikeEscape);
    TBaseSQLGen gen;
    c.build(gen);
    EXPECT_EQ(gen.GenWhere(), c.expected);
}

const QDate kNoDate;

INSTANTIATE_TEST_SUITE_P(
    Conditions, WhereTexts,
    ::testing::Values(
        WhereCase{"LikeEscapesUnderscore", false, [](TBaseSQLGen& g) { g.WhereLike("M.CBMNAME", "%A_B%"); },
                  " M.CBMNAME LIKE '%A[_]B%'"},
        WhereCase{"LikeWithSwitchOn", true, [](TBaseSQLGen& g) { g.WhereLike("M.CBMNAME", "%A_B%"); },
                  " M.CBMNAME LIKE '%A_B%'"},
        WhereCase{"LikeEscapesBrackets", false, [](TBaseSQLGen& g) { g.WhereLike("M.X", "a[b]c"); },
                  " M.X LIKE 'a[[]b[]]c'"},
        WhereCase{"LikeDoublesQuote", false, [](TBaseSQLGen& g) { g.WhereLike("M.X", "%O'Neil%"); },
                  " M.X LIKE '%O''Neil%'"},
        WhereCase{"LikeEmptyAddsNothing", false, [](TBaseSQLGen& g) { g.WhereLike("M.X", ""); }, ""},
        WhereCase{"LikeChineseUntouched", false, [](TBaseSQLGen& g) { g.WhereLike("M.X", "%北包%"); },
                  " M.X LIKE '%北包%'"},
        WhereCase{"NotLike", false, [](TBaseSQLGen& g) { g.WhereNotLike("M.X", "a_"); },
                  " M.X NOT LIKE 'a[_]'"},
        WhereCase{"LikeAnyOfIsOneCondition", false,
                  [](TBaseSQLGen& g) {
                      g.Where("A = 1");
                      g.WhereLikeAnyOf("M.ADDR", "a_, \"b[1]\"");
                  },
                  "A = 1 AND (M.ADDR LIKE '%a[_]%' OR M.ADDR LIKE '%b[[]1[]]%')"},
        WhereCase{"LikeAnyOfEmptyAddsNothing", false, [](TBaseSQLGen& g) { g.WhereLikeAnyOf("M.ADDR", " "); },
                  ""},
        WhereCase{"AndChain", false,
                  [](TBaseSQLGen& g) {
                      g.Where("A = 1");
                      g.Where("B = 2");
                  },
                  "A = 1 AND B = 2"},
        WhereCase{"OrGroupAfterAnd", false,
                  [](TBaseSQLGen& g) {
                      g.Where("A = 1");
                      g.Where("B = 2");
                      g.SQLBeginOR();
                      g.Where("C = 3");
                      g.Where("D = 4");
                      g.SQLEndOR();
                  },
                  "A = 1 AND B = 2 AND (C = 3 OR D = 4)"},
        WhereCase{"OrGroupFirst", false,
                  [](TBaseSQLGen& g) {
                      g.SQLBeginOR();
                      g.Where("C = 3");
                      g.Where("D = 4");
                      g.SQLEndOR();
                  },
                  "(C = 3 OR D = 4)"},
        WhereCase{"EmptyOrGroup", false,
                  [](TBaseSQLGen& g) {
                      g.Where("A = 1");
                      g.SQLBeginOR();
                      g.SQLEndOR();
                  },
                  "A = 1"},
        WhereCase{"EmptyWhereIgnored", false,
                  [](TBaseSQLGen& g) {
                      g.Where("");
                      g.Where("A = 1");
                  },
                  "A = 1"},
        WhereCase{"BoolTrue", false, [](TBaseSQLGen& g) { g.WhereBool("M.ACTIVE", "True"); },
                  "M.ACTIVE = 'Y'"},
        WhereCase{"BoolLowerCase", false, [](TBaseSQLGen& g) { g.WhereBool("M.ACTIVE", "true"); }, ""},
        WhereCase{"BoolY", false, [](TBaseSQLGen& g) { g.WhereBool("M.ACTIVE", "Y"); }, ""},
        WhereCase{
            "BetweenBoth", false,
            [](TBaseSQLGen& g) { g.WhereBetweenDate("M.CDATE", QDate(2024, 1, 1), QDate(2024, 1, 31)); },
            "M.CDATE >= '2024/01/01' AND M.CDATE < '2024/02/01'"},
        WhereCase{"BetweenNone", false,
                  [](TBaseSQLGen& g) { g.WhereBetweenDate("M.CDATE", kNoDate, kNoDate); }, ""},
        WhereCase{"BetweenZeroDate", false,
                  [](TBaseSQLGen& g) { g.WhereBetweenDate("M.CDATE", QDate(1899, 12, 30), kNoDate); }, ""},
        WhereCase{"BetweenUpperOnly", false,
                  [](TBaseSQLGen& g) { g.WhereBetweenDate("M.CDATE", kNoDate, QDate(2024, 12, 31)); },
                  "M.CDATE < '2025/01/01'"},
        WhereCase{"In", false, [](TBaseSQLGen& g) { g.WhereIn("M.K", "1,2"); }, " M.K IN ('1','2')"},
        WhereCase{"NotInQuote", false, [](TBaseSQLGen& g) { g.WhereNotIn("M.K", "a'b"); },
                  " M.K NOT IN ('a''b')"},
        WhereCase{"InEmpty", false, [](TBaseSQLGen& g) { g.WhereIn("M.K", ""); }, ""}),
    [](const ::testing::TestParamInfo<WhereCase>& info) { return std::string(info.param.name); });

TEST(EscapeLikeText, BracketsOnlyRealPatternCharacters)
{
    LikeEscapeSwitch sw(false);
    EXPECT_EQ(EscapeLikeText("%"), "%");
    EXPECT_EQ(EscapeLikeText("_[]"), "[_][[][]]");
    // 北 (A55F) and 包 (A55D) end in the bytes of "_" and "]" in CP950; they are whole characters.
    EXPECT_EQ(EscapeLikeText("北包"), "北包");
    SkipLikeEscape = true;
    EXPECT_EQ(EscapeLikeText("_[]"), "_[]");
}

TEST(AddParamWhere, EmptyListAndConditionParameters)
{
    data::ParamList params;
    {
        TBaseSQLGen gen;
        gen.AddParamWhere(params, false);
        EXPECT_EQ(gen.GenWhere(), "1 = 0");
    }
    {
        TBaseSQLGen gen;
        gen.AddParamWhere(params, true);
        EXPECT_EQ(gen.GenWhere(), "");
    }
    TBaseSQLGen::SetParamCondition(params, "A = 1");
    params.CreateParam(data::ParamType::String, QString(), "B = 2");
    TBaseSQLGen gen;
    gen.AddParamWhere(params, false);
    EXPECT_EQ(gen.GenWhere(), "A = 1 AND B = 2");

    TBaseSQLGen::SetParamCondition(params, "");
    EXPECT_TRUE(params.isEmpty());
}

TEST(GenSQL, StatementParts)
{
    TBaseSQLGen gen;
    gen.setSelect("SELECT * FROM CAM M");
    gen.Where("A = 1");
    EXPECT_EQ(gen.GenSQL(), QStringLiteral("SELECT * FROM CAM M\nWHERE\nA = 1"));

    gen.Join("JOIN KaUSER U ON U.KaUSERID = M.KaUSERID");
    gen.OuterJoin("JOIN KaCOMP C ON C.KaCOMPID = M.KaCOMPID");
    gen.Join("JOIN KaUSER U ON U.KaUSERID = M.KaUSERID");
    gen.setGroupBy("M.A");
    gen.setHaving("COUNT(*) > 1");
    gen.setOrderBy("M.A");
    gen.SQLBeginOR();
    gen.Where("X = 1");  // an open group is not part of the statement
    EXPECT_EQ(gen.Joins.size(), 2);
    EXPECT_EQ(gen.GenSQL(), QStringLiteral("SELECT * FROM CAM M\n"
                                           "JOIN KaUSER U ON U.KaUSERID = M.KaUSERID\n"
                                           "LEFT OUTER JOIN KaCOMP C ON C.KaCOMPID = M.KaCOMPID\n"
                                           "WHERE\nA = 1\nGROUP BY M.A\nHAVING COUNT(*) > 1\nORDER BY M.A"));
    EXPECT_EQ(TBaseSQLGen::FieldWithAlias("M", "CAMID"), "M.CAMID");
    EXPECT_EQ(TBaseSQLGen::TableWithAlias("CAM", "M"), "CAM M");
}

}  // namespace

// The rules of the shared input dialogs without windows: the parcel and permit texts, the address
// and its name lists, and the fire-protection plan check with how its answer is recorded.

#include "shell/data/address.h"
#include "shell/data/fireplan.h"
#include "shell/data/permitnumbers.h"
#include "tests/shell/data/fireplancase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace casedesk;
using casedesk::test::FirePlanCase;

TEST(PermitNumbers, ComposeTheOfficialTexts)
{
    struct Case {
        QString year;
        QString kind;
        qint64 number;
        QString building;
        QString usage;
    };
    const Case cases[] = {
        {"105", "", 12, "105建字第0012號", "105使字第0012號"},
        {"105", "變", 12, "105建字第0012號", "105變使字第0012號"},
        {"99", "", 12345, "99建字第12345號", "99使字第12345號"},
        {"", "", 0, "建字第0000號", "使字第0000號"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeBuildLic(c.year, c.number), c.building);
        EXPECT_EQ(ComposeUseLic(c.year, c.kind, c.number), c.usage);
    }
}

TEST(PermitNumbers, ParcelTakesTheNumberOnlyWhenItIsNotBlank)
{
    const QString d = QStringLiteral("示範區"), s = QStringLiteral("示範段一小段");
    EXPECT_EQ(ComposeGddr(d, s, QString()), d + s);
    EXPECT_EQ(ComposeGddr(d, s, QStringLiteral("   ")), d + s);
    EXPECT_EQ(ComposeGddr(d, s, QStringLiteral("123-4")), d + s + QStringLiteral("123-4號"));
    EXPECT_EQ(ComposeGddr(d, s, QStringLiteral(" 7 ")), d + s + QStringLiteral(" 7 號"))
        << "the number as typed";
    EXPECT_EQ(ComposeGddr(d, QString(), QStringLiteral("8")), d + QStringLiteral("8號"))
        << "a district without sections";
}

TEST(Address, ComposesThePartsInOrderWithTheirSuffixes)
{
    struct Case {
        AddressParts parts;
        QString address;
    };
    const Case cases[] = {
        {{"C", "D", "", "", "R", "二", "", "", "10", "3", ""}, "CDR二段10號3樓"},
        {{"C", "D", "V", "5", "R", "", "", "", "", "", "1"}, "CDV5鄰R之1"},
        {{"C", "D", "V", "", "R", "一", "2", "3", "4", "5", "6"}, "CDVR一段2巷3弄4號5樓之6"},
        {{"", "", "", "", "", "", "", "", "", "", ""}, ""},
        {{"C", "", "", " ", "", "", "", "", "", "", ""}, "C 鄰"},  // a part of blanks is not empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeAddress(c.parts), c.address);
    EXPECT_EQ(AddressSectionNumerals().size(), 10);
    EXPECT_EQ(AddressSectionNumerals().last(), QStringLiteral("十"));
}

TEST(Address, EachNameListIsFetchedOnceAndAFailedFetchIsNotKept)
{
    TAddressNameLists lists;
    int fetches = 0;
    const auto fetch = [&fetches](QStringList names) {
        return [&fetches, names] {
            ++fetches;
            return names;
        };
    };
    EXPECT_EQ(lists.Lookup({}, fetch({"甲市", "乙市"})), QStringList({"甲市", "乙市"}));
    EXPECT_EQ(lists.Lookup({"甲市"}, fetch({"示範區"})), QStringList({"示範區"}));
    EXPECT_EQ(lists.Lookup({}, fetch({"changed"})), QStringList({"甲市", "乙市"}));
    EXPECT_EQ(lists.Lookup({"甲市"}, fetch({"changed"})), QStringList({"示範區"}));
    EXPECT_EQ(fetches, 2);

    // Parts are told apart as parts: "AB"+"C" is not "A"+"BC", and a city is not a street's parts.
    lists.Lookup({"AB", "C"}, fetch({"x"}));
    EXPECT_EQ(lists.Lookup({"A", "BC"}, fetch({"y"})), QStringList({"y"}));
    EXPECT_EQ(lists.Lookup({"甲市", ""}, fetch({"z"})), QStringList({"z"}));
    EXPECT_EQ(fetches, 5);

    EXPECT_THROW(lists.Lookup({"丙市"}, []() -> QStringList { throw std::runtime_error("offline"); }),
                 std::runtime_error);
    EXPECT_EQ(lists.Count(), 5);
    EXPECT_EQ(lists.Lookup({"丙市"}, fetch({"後來"})), QStringList({"後來"}));
}

TEST(FirePlan, CategoryAndUseDecideWhetherAPlanIsNeeded)
{
    struct Case {
        int category;
        int use;
        bool required;
        QString code;
        QString hint;
    };
    const QString none;
    const Case cases[] = {
        {0, 5, false, "F", none},  // a new building never needs one
        {0, 19, false, none, none},
        {0, -1, false, none, none},  // category 0 needs no use
        {1, 0, true, "A", none},
        {1, 5, true, "F", none},
        {1, 18, true, "S", none},
        {1, 19, false, none, none},  // "非上述用途"
        {1, -1, false, none, "請選取用途"},
        {-1, 5, false, "F", "請選取申請類別"},
        {-1, -1, false, none, "請選取申請類別"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << "/" << c.use);
        EXPECT_EQ(fireplan::PlanRequired(c.category, c.use), c.required);
        EXPECT_EQ(fireplan::ResultText(c.category, c.use),
                  c.required ? fireplan::PlanRequiredText() : fireplan::PlanNotRequiredText());
        EXPECT_EQ(fireplan::UseCode(c.use), c.code);
        EXPECT_EQ(fireplan::ConfirmHint(c.category, c.use), c.hint);
    }
    EXPECT_EQ(fireplan::BuildingUses().size(), 20);
    EXPECT_EQ(fireplan::BuildingUses().at(5), QStringLiteral("醫院、療養院、養老院。"));
    EXPECT_EQ(fireplan::BuildingUses().at(12).back(), u' ') << "the library line keeps its trailing blank";
}

TEST(FirePlan, AStoredCodeSelectsItsChoice)
{
    struct Case {
        QString stored;
        int category;
        int use;
    };
    const Case cases[] = {
        {"F", 1, 5},  {"A", 1, 0},  {"S", 1, 18},  {"T", 1, -1},
        {"Z", 1, -1}, {"", -1, -1}, {"f", -1, -1}, {"9", -1, -1},
    };
    for (const Case& c : cases) {
        const fireplan::Choice choice = fireplan::ChoiceOfCode(c.stored);
        EXPECT_EQ(choice.category, c.category) << c.stored.toStdString();
        EXPECT_EQ(choice.use, c.use) << c.stored.toStdString();
    }
}

TEST(FirePlan, ANeededPlanAddsKind91OnceAndStoresTheCode)
{
    FirePlanCase c(QString(), {{"01", "新建"}});
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(fireplan::RecordAnswer(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME, 1, 5));
        EXPECT_EQ(c.kindCodes(), QStringList({"01", "91"}));
        EXPECT_EQ(c.plan->FI->AsString(), QStringLiteral("F"));
        EXPECT_EQ(c.plan->ChangeCount(), 0);
        EXPECT_EQ(c.kindList->ChangeCount(), 0);
    }
    // The kind went to the server once, as an insert.
    int kindInserts = 0;
    for (const data::DeltaPacket& d : c.provider.applied)
        for (const data::DeltaRow& r : d.rows)
            if (r.kind == data::UpdateKind::Insert && r.newValues.size() == 2 && r.newValues[0] &&
                r.newValues[0]->toString() == QStringLiteral("91"))
                ++kindInserts;
    EXPECT_EQ(kindInserts, 1);
    ASSERT_TRUE(c.kindList->Locate(QStringLiteral("KDID"), QStringLiteral("91")));
    EXPECT_EQ(c.kindList->KDNAME->AsString(), QStringLiteral("施工中防護計畫"));
}

TEST(FirePlan, NoPlanRemovesKind91AndEmptiesTheCode)
{
    FirePlanCase c(QStringLiteral("F"), {{"01", "新建"}, {"91", "施工中防護計畫"}});
    ASSERT_TRUE(fireplan::RecordAnswer(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME, 0, 5));
    EXPECT_EQ(c.kindCodes(), QStringList({"01"}));
    EXPECT_TRUE(c.plan->FI->IsNull());
    EXPECT_EQ(c.plan->ChangeCount(), 0);
    EXPECT_EQ(c.kindList->ChangeCount(), 0);

    ASSERT_TRUE(fireplan::RecordAnswer(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME, 1, 19));
    EXPECT_EQ(c.kindCodes(), QStringList({"01"}));
    EXPECT_TRUE(c.plan->FI->IsNull());
}

// The server cannot be reached: the kind added or removed and the plan code are taken back,
// whichever step failed, and nothing is left to send.
TEST(FirePlan, AnAnswerThatDoesNotReachTheServerIsTakenBack)
{
    const QList<QStringList> without91 = {{"01", "新建"}};
    const QList<QStringList> with91 = {{"01", "新建"}, {"91", "施工中防護計畫"}};
    const struct {
        const char* step;
        QList<QStringList> kinds;
        int category;  // 1: a plan needed, 0: none
    } steps[] = {
        {"the kind added", without91, 1}, {"the kind removed", with91, 0}, {"the plan code", with91, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        FirePlanCase c(QStringLiteral("B"), step.kinds);
        const QStringList before = c.kindCodes();
        c.provider.refuse = [](const data::DeltaPacket&) -> data::ApplyErrors {
            throw std::runtime_error("無法連線伺服器");
        };
        EXPECT_THROW(
            fireplan::RecordAnswer(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME, step.category, 5),
            std::runtime_error);
        EXPECT_EQ(c.kindCodes(), before);
        EXPECT_EQ(c.plan->FI->AsString(), QStringLiteral("B"));
        EXPECT_EQ(c.kindList->ChangeCount(), 0);
        EXPECT_EQ(c.plan->ChangeCount(), 0);
    }
}

TEST(FirePlan, ARefusedKindStopsBeforeThePlanCode)
{
    FirePlanCase c(QStringLiteral("B"), {});
    c.provider.refuse = [](const data::DeltaPacket& d) {
        data::ApplyErrors errors;
        for (const data::DeltaRow& r : d.rows) {
            data::RowError refused;
            refused.id = r.id;
            refused.kind = r.kind;
            refused.message = QStringLiteral("不可新增");
            errors.errors.push_back(refused);
        }
        return errors;
    };
    EXPECT_FALSE(fireplan::RecordAnswer(c.plan->FI, c.kindList->KDID, c.kindList->KDNAME, 1, 5));
    c.provider.refuse = nullptr;
    EXPECT_EQ(c.plan->FI->AsString(), QStringLiteral("B")) << "the plan code is left as it was";
    EXPECT_EQ(c.plan->ChangeCount(), 0);
    EXPECT_EQ(c.kindList->ChangeCount(), 1) << "the refused row waits in the change log";
}

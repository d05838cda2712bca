// The plan-review case rules apart from datasets: what each status allows, the status a
// withdrawal goes back to, the district read from an address and how a floor is stored.

#include "cases/cam_cbm/caserules.h"

#include "platform/data/bcd.h"

#include <gtest/gtest.h>

using namespace casedesk::cases;

// Each status stands in one row with the answers of all the predicates, so a change to one of them
// shows up for every status. A case in signing or closed can't be edited; all the others can.
TEST(CaseStatus, EachStatusAllowsWhatItShould)
{
    struct Row {
        const char* status;
        bool unregistered, received, inSigning, closed, editable;
    };
    const Row rows[] = {
        {"未掛號", true, false, false, false, true},  {"不受理", true, false, false, false, true},
        {"已退件", true, false, false, false, true},  {"已掛號", false, false, false, false, true},
        {"已收件", false, true, false, false, true},  {"已排程", false, true, false, false, true},
        {"待簽章", false, false, true, false, false}, {"已簽章", false, false, true, false, false},
        {"待結案", false, false, true, false, false}, {"已結案", false, false, false, true, false},
        {"", false, false, false, false, true},
    };
    for (const Row& r : rows) {
        const QString status = QString::fromUtf8(r.status);
        SCOPED_TRACE(r.status);
        EXPECT_EQ(IsUnregistered(status), r.unregistered);
        EXPECT_EQ(IsReceived(status), r.received);
        EXPECT_EQ(IsInSigning(status), r.inSigning);
        // An invalid QVariant is an empty ISHISTORY, so the answer here depends on the status
        // alone.
        EXPECT_EQ(IsClosed(status, QVariant()), r.closed);
        EXPECT_EQ(IsEditable(status, QVariant()), r.editable);
        // Every status in the table is known by its text. The empty one gives no value, yet such a
        // case stays editable.
        EXPECT_EQ(StatusFromText(status).has_value(), !status.isEmpty());
    }
    // An archived case is closed whatever its status; ISHISTORY empty or 0 is a live case.
    EXPECT_TRUE(IsClosed(QStringLiteral("未掛號"), 1));
    // The flag may arrive as text: "1" counts like the number 1 and overrides an otherwise
    // editable status.
    EXPECT_FALSE(IsEditable(QStringLiteral("未掛號"), QStringLiteral("1")));
    EXPECT_TRUE(IsArchivedCase(QVariant::fromValue(casedesk::data::Bcd(1, 0))));
    // The second argument is the number of decimals: -70 with one decimal is -7.0, so the answer
    // is -7 and not -70.
    EXPECT_EQ(WholeNumber(QVariant::fromValue(casedesk::data::Bcd(-70, 1))), -7);
    // Just the value 1 marks an archived case; 2 does not, so this is no test for non-zero.
    for (const QVariant& live : {QVariant(), QVariant(0), QVariant(QString()), QVariant(2)})
        EXPECT_FALSE(IsArchivedCase(live)) << live.toString().toStdString();
}

// An area of exactly 7500 is still within the limit and 7500.001 is over it. With the first
// argument false the area makes no difference.
TEST(CaseStatus, AttachmentReviewCountsTheLimitItself)
{
    EXPECT_TRUE(UsesAttachmentReview(true, 7500, 7500.0));
    EXPECT_FALSE(UsesAttachmentReview(true, 7500, 7500.001));
    EXPECT_FALSE(UsesAttachmentReview(false, 7500, 10.0));
}

TEST(CaseStatus, AWithdrawalRestoresTheStatusBeforeRegistration)
{
    // The history runs from newest to oldest. The newest "掛號" is the one being withdrawn, and the
    // event just before it decides: "退件" gives "已退件", whatever lies further back. A "取消掛件" there,
    // or no history at all, gives "未掛號".
    const struct {
        QStringList newestFirst;
        const char* status;
    } cases[] = {
        {{"掛號", "退件", "掛號", "不受理"}, "已退件"},
        {{"掛號", "不受理", "收件", "掛號", "退件"}, "不受理"},
        {{"掛號", "取消掛件", "掛號"}, "未掛號"},
        {{}, "未掛號"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusBeforeRegistration(c.newestFirst), QString::fromUtf8(c.status))
            << c.newestFirst.join(u',').toStdString();
}

TEST(CaseAddress, TheDistrictEndsWithTheFirstDistrictCharacter)
{
    // The district is the three characters that end with the first "區". In "臺北市大安區" it is the
    // sixth character, so the fourth to sixth are taken. When it stands too early for that, the
    // first three characters are taken instead.
    const struct {
        const char* address;
        const char* district;  // nullptr: none
    } cases[] = {
        {"臺北市大安區信義路三段100號", "大安區"},
        {"新北市板橋區文化路一段50號", "板橋區"},
        {"區公所旁", "區公所"},  // first character
        {"東區一路", "東區一"},  // second character: the first three
        {"南投縣埔里鎮中山路", nullptr},
        {"", nullptr},
        {"信義區", "信義區"},
        {"臺中市西屯區西區路", "西屯區"},  // the first one counts
    };
    for (const auto& c : cases) {
        const QString district = DistrictFromAddress(QString::fromUtf8(c.address));
        if (c.district)
            EXPECT_EQ(district, QString::fromUtf8(c.district)) << c.address;
        else
            EXPECT_TRUE(district.isNull()) << c.address;
    }
}

TEST(CaseFloors, ASingleCharacterFloorGetsALeadingZero)
{
    // Length decides, not content: one character gets a zero in front, while two characters or an
    // empty text stay as they are.
    EXPECT_EQ(StoredFloorLevel("5"), "05");
    EXPECT_EQ(StoredFloorLevel("B1"), "B1");
    EXPECT_EQ(StoredFloorLevel("RF"), "RF");
    EXPECT_EQ(StoredFloorLevel(""), "");
    // One character although it takes several bytes in UTF-8, so characters are counted and not
    // bytes.
    EXPECT_EQ(StoredFloorLevel("頂"), "0頂");
    // The list begins with a comma, which makes its first item empty: a floor may have no
    // property.
    EXPECT_EQ(FloorPropertyItems().split(u','), QStringList({"", "一般", "無開口", "地下層", "屋突層"}));
}

// The property has to equal a whole item. A trailing blank is not forgiven, and "一般,無開口" fails
// although it occurs in the list's text.
TEST(CaseFloors, APropertyIsListedOnlyAsOneOfTheItemsExactly)
{
    const struct {
        QString items;
        QString property;
        bool listed;
    } cases[] = {
        {FloorPropertyItems(), "", true},  // the empty item
        {FloorPropertyItems(), "屋突層", true},
        {FloorPropertyItems(), "地下室", false},
        {FloorPropertyItems(), "一般 ", false},
        {FloorPropertyItems(), "一般,無開口", false},
        {SiteInspectionFloorPropertyItems(1), "無開口", true},
        {SiteInspectionFloorPropertyItems(1), "", false},  // no empty item
        {SiteInspectionFloorPropertyItems(1), "地下層", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsListedFloorProperty(c.items, c.property), c.listed)
            << c.items.toStdString() << " / " << c.property.toStdString();
}

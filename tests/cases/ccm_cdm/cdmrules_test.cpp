// The supervision case rules apart from datasets: what each status allows, the status a
// withdrawal goes back to, the history kinds a client writes, and the document categories with
// their kinds and the conditions that select them.

#include "cases/ccm_cdm/cdmrules.h"

#include "platform/text/cp950.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cdm;

TEST(CDMStatus, EachStatusAllowsWhatItShould)
{
    // The columns follow the order of the checks in the loop. The second is called registers
    // because the plain word register is reserved in C++.
    struct Row {
        const char* status;
        bool remove, registers, closing, withdraw, modify, reply;
    };
    // The last two rows are an empty and an unknown text. Such a case can still be modified but
    // allows nothing else, so CanModifyCase refuses certain statuses while the other checks admit
    // certain ones.
    const Row rows[] = {
        {"編輯中", true, true, false, false, true, false},
        {"已掛號", false, false, false, true, true, true},
        {"監造中", false, false, true, false, true, true},
        {"已退件", false, true, false, false, true, true},
        {"不受理", false, false, false, false, true, false},
        {"結案中", false, false, false, false, false, true},
        {"已結案", false, false, false, false, false, false},
        {"", false, false, false, false, true, false},
        {"未掛號", false, false, false, false, true, false},
    };
    for (const Row& r : rows) {
        const QString status = QString::fromUtf8(r.status);
        SCOPED_TRACE(r.status);
        EXPECT_EQ(CanDeleteCase(status), r.remove);
        EXPECT_EQ(CanRegister(status), r.registers);
        EXPECT_EQ(CanApplyForClosing(status), r.closing);
        EXPECT_EQ(CanWithdraw(status), r.withdraw);
        EXPECT_EQ(CanModifyCase(status), r.modify);
        EXPECT_EQ(OffersReply(status), r.reply);
    }
    for (CDMStatus s : {CDMStatus::Editing, CDMStatus::Registered, CDMStatus::Supervising,
                        CDMStatus::Returned, CDMStatus::Refused, CDMStatus::Closing, CDMStatus::Closed}) {
        // Chinese characters take two bytes each in Big5, so three make 6. A longer status text
        // would break this length.
        EXPECT_EQ(text::ansiLength(StatusText(s)), 6) << "three Big5 characters";
        EXPECT_EQ(StatusFromText(StatusText(s)), s);
    }
}

TEST(CDMStatus, AWithdrawalGoesBackToWhatCameBeforeTheRegistration)
{
    // The history kinds are listed from the newest to the oldest, so the registration being
    // withdrawn stands first.
    struct Row {
        QStringList newestFirst;
        const char* status;
    };
    // The newest decision behind the registration counts: 掛號, 不受理, 退件, 掛號 gives 不受理, not the older
    // 退件. Cancellations and replies decide nothing, so a history with only those, or an empty one,
    // leads back to 編輯中.
    const Row rows[] = {
        {{"掛號"}, "編輯中"},
        {{"掛號", "退件", "掛號"}, "已退件"},
        {{"掛號", "不受理", "退件", "掛號"}, "不受理"},
        {{"掛號", "取消掛件", "案件回覆", "掛號"}, "編輯中"},
        {{}, "編輯中"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StatusAfterWithdrawal(r.newestFirst), QString::fromUtf8(r.status))
            << r.newestFirst.join(u',').toStdString();
    // The client writes its own steps. The authority's decisions, and an empty kind, must be
    // refused.
    for (const char* kind : {"掛號", "申請結案", "取消掛件", "案件回覆"})
        EXPECT_TRUE(history::IsClientKind(QString::fromUtf8(kind))) << kind;
    for (const char* kind : {"退件", "不受理", "受理", "結案", ""})
        EXPECT_FALSE(history::IsClientKind(QString::fromUtf8(kind))) << kind;
}

TEST(CDMDocuments, TheCategoriesAndTheirKinds)
{
    struct Row {
        int category;
        const char* tab;
        size_t kinds;
        const char* first;
        const char* last;
        bool emptyKind, firstAuthorityOnly, everyStatus;
    };
    // The numbers jump from 7 to 9, so a category's position in the list isn't its number, and
    // callers have to look it up with CDMCategory.
    const Row rows[] = {
        {1, "附件", 4, "監造人委託書", "其它", true, false, false},
        {2, "監造計劃書", 1, "監造計劃書", "監造計劃書", false, true, false},
        {3, "圖說檢討紀錄", 4, "建照圖說核對紀錄", "其他", false, true, true},
        {4, "施工重點查核", 15, "消防水池施工查核", "其他", false, true, true},
        {5, "設備材料查核", 4, "型式認可文件查核", "其他證明文件", false, true, true},
        {6, "裝置紀錄照片", 33, "滅火器", "其他", false, true, true},
        {7, "測試報告書", 33, "滅火器", "其他", false, true, true},
        {9, "監造報表", 1, "監造報表", "監造報表", false, true, false},
    };
    // The loop indexes both lists by the same position, so differing sizes must stop the test
    // here.
    ASSERT_EQ(CDMDocumentCategories().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // This has to be a reference. The lookup below is compared by address, and a copy would
        // never match.
        const CDMDocumentCategory& c = CDMDocumentCategories()[i];
        SCOPED_TRACE(r.tab);
        EXPECT_EQ(c.number, r.category);
        EXPECT_EQ(c.tab, QString::fromUtf8(r.tab));
        ASSERT_EQ(c.kinds.size(), r.kinds);
        EXPECT_EQ(c.kinds.front().name, QString::fromUtf8(r.first));
        EXPECT_EQ(c.kinds.back().name, QString::fromUtf8(r.last));
        // Codes are the category, a dot and the position counted from 1, so the last of the 15
        // kinds in category 4 is 4.15.
        EXPECT_EQ(c.kinds.back().code, QStringLiteral("%1.%2").arg(r.category).arg(r.kinds));
        EXPECT_EQ(c.kindMayBeEmpty, r.emptyKind);
        EXPECT_EQ(c.firstAuthorityOnly, r.firstAuthorityOnly);
        EXPECT_EQ(c.changesInEveryStatus, r.everyStatus);
        for (const CDMDocumentKind& k : c.kinds) {
            // The dataset's CDMATTSKIND field has size 4, so a code such as 6.100 would no longer
            // fit.
            EXPECT_LE(text::ansiLength(k.code), 4) << k.code.toStdString();
            EXPECT_EQ(CategoryOfKind(k.code), &c);
        }
    }
    EXPECT_EQ(KindName("6.12"), "瓦斯漏氣火警自動警報設備");
    EXPECT_EQ(KindName("7.12"), "瓦斯漏氣火警自動警報設備");
    EXPECT_EQ(KindName("4.10"), "有效通風門窗查核");
    EXPECT_EQ(KindName("4.1"), "消防水池施工查核") << "4.1 is not 4.10";
    EXPECT_EQ(CDMCategory(8), nullptr);
    // Close misses: 4.16 and 6.34 lie one past the last kind, 1.0 lies before the first, and 10.1
    // must not be taken for category 1. A missing dot, a missing number or a trailing letter
    // matches nothing either.
    for (const char* code : {"", "8.1", "4.16", "6.34", "4.", "41", "4.1x", "10.1", "1.0"})
        EXPECT_EQ(CategoryOfKind(QString::fromUtf8(code)), nullptr) << code;
}

TEST(CDMDocuments, TheConditionsOfACategory)
{
    // The key goes into the condition as text, so a quote inside it must be doubled: {K'1} becomes
    // '{K''1}'. Category 1 also takes documents without a kind, since it is the one whose kind may
    // be empty.
    EXPECT_EQ(CategoryConditions(*CDMCategory(1), "{K'1}"),
              QStringList({"CDMID = '{K''1}'", "(CDMATTSKIND IS NULL OR CDMATTSKIND LIKE '1%')"}));
    // Here the kind is compulsory, so the condition has no branch for NULL and a document without
    // a kind doesn't show up in this category.
    EXPECT_EQ(CategoryConditions(*CDMCategory(6), "{K}"),
              QStringList({"CDMID = '{K}'", "CDMATTSKIND LIKE '6%'"}));
}

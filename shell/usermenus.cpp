#include "shell/usermenus.h"

#include <algorithm>

namespace casedesk {

const QList<MenuEntryInfo>& MainMenuEntries()
{
    static const QList<MenuEntryInfo> entries = {
        {MenuEntry::CAM, "bbCAM", QStringLiteral("建檔"), QStringLiteral("會審案件"), true},
        {MenuEntry::CDM, "bbCDM", QStringLiteral("建檔"), QStringLiteral("監造案件"), false},
        {MenuEntry::CBM, "bbCBM", QStringLiteral("建檔"), QStringLiteral("勘查案件"), true},
        {MenuEntry::CCM, "bbCCM", QStringLiteral("建檔"), QStringLiteral("檢修申報案件"), true},
        {MenuEntry::CAMManX, "bbCAMManX", QStringLiteral("建檔"), QStringLiteral("監造人待簽清冊"), false},
        {MenuEntry::Bulletin, "dxBarButton11", QStringLiteral("系統"), QStringLiteral("公佈欄"), true},
        {MenuEntry::UserPages, "dxBarButton4", QStringLiteral("系統"), QStringLiteral("常用頁面設定"), true},
        {MenuEntry::UserForm, "bbUserForm", QStringLiteral("系統"), QStringLiteral("變更基本資料"), false},
        {MenuEntry::CoFiles, "bbCoFiles", QStringLiteral("系統"), QStringLiteral("共用檔案"), true},
    };
    return entries;
}

const MenuEntryInfo& MenuEntryInfoOf(MenuEntry entry)
{
    const QList<MenuEntryInfo>& entries = MainMenuEntries();
    return *std::find_if(entries.begin(), entries.end(), [entry](const MenuEntryInfo& i) { return i.entry == entry; });
}

QStringList ApplicationKinds(int authority)
{
    QStringList kinds = {QStringLiteral("新建"),     QStringLiteral("增建"),     QStringLiteral("改建"),
                         QStringLiteral("變更設計"), QStringLiteral("變更用途"), QStringLiteral("室內裝修")};
    if (authority == 1)
        kinds << QStringLiteral("危物新建") << QStringLiteral("危物改善");
    else if (authority == 2 || authority == 3)
        kinds << QStringLiteral("臨時工廠");
    return kinds;
}

QString UserInfoText(const TKaUserInfo& user)
{
    QString kind;
    switch (user.UserKind()) {
    case TKaUserKind_KaUSER:
        kind = QStringLiteral("(專技人員)");
        break;
    case TKaUserKind_KaSUBUSER:
        kind = QStringLiteral("(助理)");
        break;
    case TKaUserKind_KaCOMPANY:
        kind = QStringLiteral("(專技公司)");
        break;
    }
    return QStringLiteral("使用者:") + user.UserName() + kind;
}

UserMenuPlan PlanUserMenus(int authority, const TKaUserInfo& user)
{
    UserMenuPlan plan;
    for (const MenuEntryInfo& info : MainMenuEntries()) {
        bool visible = info.visibleAtStart;
        if (authority == 0 && (info.entry == MenuEntry::CAMManX || info.entry == MenuEntry::CDM))
            visible = true;
        if (authority == 4 && info.entry == MenuEntry::CCM)
            visible = false;
        if (info.entry == MenuEntry::UserForm && user.UserKind() == TKaUserKind_KaUSER)
            visible = true;
        if (visible)
            plan.visible.append(info.entry);
    }
    plan.applicationKinds = ApplicationKinds(authority);
    plan.skipLikeEscape = authority == 2;
    plan.info = UserInfoText(user);
    return plan;
}

}  // namespace casedesk

#pragma once
// The main window's menu entries and what the logged-in user and the authority make of them
// (SetupUserMenus without the window): which entries are shown, the application kinds offered,
// the LIKE-escape switch and the status bar's user text.

#include "services/kauserinfo.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

namespace casedesk {

enum class MenuEntry {
    CAM,       // "建檔" / "會審案件"
    CDM,       // "建檔" / "監造案件"
    CBM,       // "建檔" / "勘查案件"
    CCM,       // "建檔" / "檢修申報案件"
    CAMManX,   // "建檔" / "監造人待簽清冊"
    Bulletin,  // "系統" / "公佈欄"
    UserPages, // "系統" / "常用頁面設定"
    UserForm,  // "系統" / "變更基本資料" (a modal dialog)
    CoFiles,   // "系統" / "共用檔案"
};

inline size_t qHash(MenuEntry entry, size_t seed = 0) noexcept
{
    return ::qHash(int(entry), seed);
}

struct MenuEntryInfo {
    MenuEntry entry;
    const char* member;  // the entry's name ("bbCAM"), also its object name
    QString menu;        // "建檔" or "系統"
    QString caption;     // caption and hint
    bool visibleAtStart;
};

// The entries in menu order.
const QList<MenuEntryInfo>& MainMenuEntries();
const MenuEntryInfo& MenuEntryInfoOf(MenuEntry entry);

struct UserMenuPlan {
    QList<MenuEntry> visible;  // every entry the user is offered (before asking which are built)
    QStringList applicationKinds;
    bool skipLikeEscape = false;
    QString info;  // the status bar's information text
};

// What SetupUserMenus makes of the authority (AuthorityIndex) and the user.
UserMenuPlan PlanUserMenus(int authority, const TKaUserInfo& user);

// The application kinds offered for the authority.
QStringList ApplicationKinds(int authority);
// "使用者:" + name + "(專技人員)" / "(助理)" / "(專技公司)".
QString UserInfoText(const TKaUserInfo& user);

}  // namespace casedesk

// The main menu of the program as built: with every window the program registers, each user kind
// of each authority is offered exactly its entries.

#include "programs/casedesk/clientwindows.h"

#include "framework/data/sqlgen.h"
#include "framework/gui/statusbar.h"
#include "shell/authority.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace casedesk;

namespace {

// The main window without its start-up sequence: the menus of a user set by the test.
class MenuWindow : public TMainForm {
public:
    MenuWindow() : TMainForm(MainFormOptions{{QStringLiteral("casedesk")}, nullptr})
    {
        StatusBar = CreateStatusBar(this);
    }
};

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override { RegisterClientWindows(); }
    void TearDown() override
    {
        ClearModuleWindows();
        AuthorityIndex = 0;
        SkipLikeEscape = false;
    }
};

TEST_F(MainMenu, TheProgramRegistersAWindowForEveryEntry)
{
    for (const MenuEntryInfo& info : MainMenuEntries())
        EXPECT_TRUE(IsMenuEntryBuilt(info.entry)) << info.member;
}

TEST_F(MainMenu, EachUserKindOfEachAuthorityIsOfferedItsEntries)
{
    const QString common = QStringLiteral("bbCAM bbCBM dxBarButton11 dxBarButton4 bbCoFiles");
    const struct {
        int authority;
        TKaUserKind kind;
        QString offered;  // besides the common entries
    } cases[] = {
        {0, TKaUserKind_KaUSER, QStringLiteral("bbCDM bbCCM bbCAMManX bbUserForm")},
        {0, TKaUserKind_KaSUBUSER, QStringLiteral("bbCDM bbCCM bbCAMManX")},
        {0, TKaUserKind_KaCOMPANY, QStringLiteral("bbCDM bbCCM bbCAMManX")},
        {1, TKaUserKind_KaUSER, QStringLiteral("bbCCM bbUserForm")},
        {1, TKaUserKind_KaSUBUSER, QStringLiteral("bbCCM")},
        {1, TKaUserKind_KaCOMPANY, QStringLiteral("bbCCM")},
        {2, TKaUserKind_KaUSER, QStringLiteral("bbCCM bbUserForm")},
        {2, TKaUserKind_KaSUBUSER, QStringLiteral("bbCCM")},
        {3, TKaUserKind_KaCOMPANY, QStringLiteral("bbCCM")},
        {3, TKaUserKind_KaUSER, QStringLiteral("bbCCM bbUserForm")},
        {4, TKaUserKind_KaUSER, QStringLiteral("bbUserForm")},
        {4, TKaUserKind_KaSUBUSER, QString()},
        {4, TKaUserKind_KaCOMPANY, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "authority " << c.authority << ", user kind " << int(c.kind));
        MenuWindow window;
        window.UserInfo = std::make_unique<TKaUserInfo>();
        window.UserInfo->setUserKind(c.kind);
        AuthorityIndex = quint8(c.authority);
        window.SetupUserMenus();

        QStringList expected = (common + u' ' + c.offered).split(u' ', Qt::SkipEmptyParts);
        QStringList offered;
        for (const MenuEntryInfo& info : MainMenuEntries()) {
            if (window.MenuAction(info.entry)->isVisible())
                offered << QString::fromLatin1(info.member);
        }
        expected.sort();
        offered.sort();
        EXPECT_EQ(offered.join(u' '), expected.join(u' '));
    }
}

}  // namespace

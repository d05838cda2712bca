// The main menu of the program as built: with every window the program registers, each user kind
// of each authority is offered exactly its entries; the keyboard goes round its menus, "系統" at
// the right end included, as on the desktops its users come from.

#include "programs/casedesk/clientwindows.h"

#include "framework/data/sqlgen.h"
#include "framework/gui/statusbar.h"
#include "shell/authority.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

#include "platform/ui/programstyle.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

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

// The main window of a professional of the first authority (every entry offered) on the screen
// and active, the keyboard in an editor of a module window.
class MainMenuKeys : public MainMenu {
protected:
    void SetUp() override
    {
        MainMenu::SetUp();
        ui::installProgramStyle();  // as the program's start
        window = std::make_unique<MenuWindow>();
        window->UserInfo = std::make_unique<TKaUserInfo>();
        window->UserInfo->setUserKind(TKaUserKind_KaUSER);
        window->SetupUserMenus();
        ClearModuleWindows();  // no bulletin window at the first show, the entries offered all the same
        editor = new QLineEdit;
        window->MdiArea()->addSubWindow(editor)->showMaximized();
        window->resize(1366, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        editor->setFocus();
        bar = window->menuWidget()->findChild<QMenuBar*>();
        ASSERT_TRUE(bar);
    }
    void TearDown() override
    {
        window.reset();
        MainMenu::TearDown();
    }

    // A key pressed and released as the window system delivers it: to the main window, or to the
    // open menu, which holds the keyboard while it is open.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup->windowHandle() : window->windowHandle(), key, modifiers);
    }

    // The menu the bar highlights, followed by " open" while its menu is open; empty: none.
    std::string menuState() const
    {
        const QAction* current = bar->activeAction();
        if (!current)
            return {};
        const bool open = current->menu() && QApplication::activePopupWidget() == current->menu();
        return (open ? current->text() + QStringLiteral(" open") : current->text()).toStdString();
    }

    QAction* menuAction(const char* name) const
    {
        return window->findChild<QMenu*>(QLatin1String(name))->menuAction();
    }

    // What the bar shows of the menu.
    QImage picture(QAction* menu) const { return bar->grab(bar->actionGeometry(menu)).toImage(); }

    std::unique_ptr<MenuWindow> window;
    QMenuBar* bar = nullptr;
    QLineEdit* editor = nullptr;
};

TEST_F(MainMenuKeys, F10AndALoneAltGoRoundEveryMenu)
{
    const struct {
        const char* keys;   // pressed one after the other, each released before the next
        std::string after;  // the menu highlighted, " open" when its menu is; empty: none
    } cases[] = {
        {"Alt", "建檔"},
        {"F10", "建檔"},
        {"F10 Right", "系統"},
        {"Alt Left", "系統"},
        {"F10 Right Right", "建檔"},
        {"F10 Down", "建檔 open"},
        {"Alt Return", "建檔 open"},
        {"F10 Down Right", "系統 open"},
        {"Alt Down Left", "系統 open"},
        {"F10 Right Down Right", "建檔 open"},
        {"F10 Right Down Esc", "系統"},
        {"F10 Down Esc Esc", ""},
        {"F10 Right Esc", ""},
        {"F10 F10", ""},
        {"Alt Alt", ""},
        {"Alt F10", ""},
        // Alt held for another key leaves the bar alone.
        {"Alt+Down", ""},
        {"Alt+X", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        for (const QString& key : QString::fromLatin1(c.keys).split(u' ')) {
            const QKeyCombination combination = QKeySequence(key)[0];
            ASSERT_NE(combination.key(), Qt::Key_unknown) << key.toStdString();
            press(combination.key(), combination.keyboardModifiers());
        }
        EXPECT_EQ(menuState(), c.after);
        if (c.after.empty()) {
            EXPECT_EQ(QApplication::focusWidget(), editor) << "the keyboard is back in the editor";
        }
        while (!menuState().empty())
            press(Qt::Key_Escape);
        editor->setFocus();
    }
}

TEST_F(MainMenuKeys, TheMenuHighlightedFromTheKeyboardShowsAndThePointerHighlightsNone)
{
    for (const char* name : {"mnuFile", "mnuSystem"}) {
        SCOPED_TRACE(name);
        QAction* menu = menuAction(name);
        const QImage plain = picture(menu);
        QTest::mouseMove(window->windowHandle(),
                         bar->mapTo(window.get(), bar->actionGeometry(menu).center()));
        ASSERT_EQ(bar->activeAction(), menu);
        EXPECT_TRUE(picture(menu) == plain) << "under the pointer";
        QTest::mouseMove(window->windowHandle(), QPoint(600, 400));
        press(Qt::Key_F10);
        if (menu == menuAction("mnuSystem"))
            press(Qt::Key_Right);
        ASSERT_EQ(menuState(), menu->text().toStdString());
        EXPECT_FALSE(picture(menu) == plain) << "highlighted from the keyboard";
        press(Qt::Key_Escape);
    }
}

TEST_F(MainMenuKeys, SystemEndsAtTheWindowsRightEdgeAndFileStandsAtItsLeft)
{
    for (const int width : {1366, 900}) {
        SCOPED_TRACE(width);
        window->resize(width, 700);
        QCoreApplication::processEvents();
        const auto inWindow = [&](const char* name) {
            const QRect at = bar->actionGeometry(menuAction(name));
            return QRect(bar->mapTo(window.get(), at.topLeft()), at.size());
        };
        EXPECT_EQ(inWindow("mnuSystem").right(), width - 1);
        EXPECT_LT(inWindow("mnuFile").left(), 10);
    }
}

}  // namespace

// The module windows in a small main window: list windows opened from the main menu as a user
// opens them, each maximised as it opens. Restored by the title bar's restore button or its
// system menu's restore entry, every window lies wholly inside the main window's work area: as
// large as it was built where that fits, shrunk and moved in where it does not, also when the
// main window was made smaller while one of them was maximised.

#include "tests/e2e/clientfixture.h"

#include "programs/casedesk/clientwindows.h"
#include "shell/modulewindows.h"
#include "shell/usermenus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// The windows the test opens, with the size each is built with (the client area of the base
// module window where a window sets none).
const struct {
    MenuEntry entry;
    const char16_t* title;
    QSize built;
} kWindows[] = {
    {MenuEntry::CAM, u"審查案件", {521, 148}},           {MenuEntry::CBM, u"勘查案件", {521, 148}},
    {MenuEntry::CCM, u"檢修申報案件", {1000, 600}},      {MenuEntry::CDM, u"監造案件", {642, 466}},
    {MenuEntry::UserPages, u"常用頁面設定", {804, 555}},
};

class ModuleWindowsFit : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        RegisterClientWindows();
    }
    void TearDown() override
    {
        form.reset();
        ClearModuleWindows();
        ClientTest::TearDown();
    }

    // Logs in and shows the main window at the size given, with every window of kWindows opened
    // from the main menu.
    void startWithWindows(const QSize& size)
    {
        answerLogin();
        form = start();
        ASSERT_TRUE(form && form->UserInfo);
        form->resize(size);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        for (const auto& w : kWindows) {
            choose(w.entry);
            QMdiSubWindow* active = area().activeSubWindow();
            ASSERT_TRUE(active);
            ASSERT_EQ(active->windowTitle(), QString::fromUtf16(w.title));
            EXPECT_TRUE(active->isMaximized()) << "a module window opens maximised";
        }
    }

    // Clicks the main menu's entry: its menu in the menu bar, then the entry in the menu.
    void choose(MenuEntry entry)
    {
        QAction* action = form->MenuAction(entry);
        ASSERT_TRUE(action && action->isVisible());
        auto* menu = qobject_cast<QMenu*>(action->parent());
        ASSERT_TRUE(menu);
        QMenuBar* bar = nullptr;
        for (QMenuBar* b : form->menuWidget()->findChildren<QMenuBar*>())
            if (b->actions().contains(menu->menuAction()))
                bar = b;
        ASSERT_TRUE(bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QCoreApplication::processEvents();
    }

    // Clicks a control of the window's title bar where the window's style draws it (the pointer
    // moved there first, as a user's hand takes it there).
    static void clickTitleBar(QMdiSubWindow& window, QStyle::SubControl control)
    {
        QStyleOptionTitleBar option;
        option.initFrom(&window);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = window.windowFlags();
        option.titleBarState = window.windowState();
        option.text = window.windowTitle();
        const int border = window.isMaximized() ? 0 : 4;
        option.rect =
            QRect(border, border, window.width() - 2 * border,
                  window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window) - border);
        const QPoint at =
            window.style()->subControlRect(QStyle::CC_TitleBar, &option, control, &window).center();
        QTest::mouseMove(&window, at);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    QMdiArea& area() const { return *form->MdiArea(); }
    QRect workArea() const { return area().viewport()->rect(); }

    // Every module window is restored and lies wholly inside the work area, each as large as it
    // was built where the work area holds that.
    void expectEveryWindowRestoredInside(const char* after)
    {
        SCOPED_TRACE(after);
        const QRect work = workArea();
        const QList<QMdiSubWindow*> windows = area().subWindowList();
        for (const auto& w : kWindows) {
            const QString title = QString::fromUtf16(w.title);
            SCOPED_TRACE(title.toStdString());
            QMdiSubWindow* window = nullptr;
            for (QMdiSubWindow* candidate : windows)
                if (candidate->windowTitle() == title)
                    window = candidate;
            ASSERT_TRUE(window);
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->isMaximized() || window->isMinimized());
            EXPECT_TRUE(work.contains(window->geometry()))
                << window->x() << "," << window->y() << " " << window->width() << "×" << window->height()
                << " in " << work.width() << "×" << work.height();
            EXPECT_EQ(window->size(), w.built.boundedTo(work.size()));
        }
    }

    std::unique_ptr<TMainForm> form;
};

TEST_F(ModuleWindowsFit, TheRestoreButtonOfTheMaximisedWindowShowsEveryWindowInsideTheWorkArea)
{
    startWithWindows(QSize(800, 600));
    QMdiSubWindow* active = area().activeSubWindow();
    ASSERT_TRUE(active);
    ASSERT_LT(workArea().width(), 1000) << "the inspection reports' window is larger than the work area";
    clickTitleBar(*active, QStyle::SC_TitleBarNormalButton);
    expectEveryWindowRestoredInside("the restore button");

    // One maximised again by its maximise button and restored from its system menu (the title
    // bar's menu button, then its restore entry).
    QMdiSubWindow* reports = nullptr;
    for (QMdiSubWindow* window : area().subWindowList())
        if (window->windowTitle() == QStringLiteral("檢修申報案件"))
            reports = window;
    ASSERT_TRUE(reports);
    area().setActiveSubWindow(reports);
    clickTitleBar(*reports, QStyle::SC_TitleBarMaxButton);
    ASSERT_TRUE(reports->isMaximized());
    clickTitleBar(*reports, QStyle::SC_TitleBarSysMenu);
    QMenu* system = reports->systemMenu();
    ASSERT_TRUE(system && system->isVisible());
    QAction* restore = nullptr;
    for (QAction* action : system->actions())
        if (action->text() == QMdiSubWindow::tr("&Restore"))
            restore = action;
    ASSERT_TRUE(restore && restore->isEnabled());
    QTest::mouseClick(system, Qt::LeftButton, {}, system->actionGeometry(restore).center());
    QCoreApplication::processEvents();
    expectEveryWindowRestoredInside("the system menu's restore entry");
}

TEST_F(ModuleWindowsFit, WindowsRestoredInALargerMainWindowFitTheSmallerOneItWasMade)
{
    // Each window opened maximised restored the one before into the large work area.
    startWithWindows(QSize(1280, 900));
    form->resize(800, 600);
    QCoreApplication::processEvents();
    QMdiSubWindow* active = area().activeSubWindow();
    ASSERT_TRUE(active && active->isMaximized());
    clickTitleBar(*active, QStyle::SC_TitleBarNormalButton);
    expectEveryWindowRestoredInside("the restore button in the smaller main window");
}

}  // namespace

// Every window of the main menu and every dialog its buttons open fits its content: logged in
// with the professional's card, each main-menu window opens maximised in a main window as large as
// the screen, and every button of it (and of every tab and case frame it opens) is pressed; a
// list window opens one case of each status in its list (a frame is laid out for its status) and
// walks it the same way; each dialog that shows is looked at at its own size and closed. The
// screen is the offscreen one the test runs on (ctest runs the program at 1920×1080 and at
// 1366×768); see fitcheck.h for what counts as not fitting. The case frames are looked at so for
// every authority whose frames differ, logged in to it. With CASEDESK_FIT_SHOTS naming a
// folder, every window and dialog looked at is saved there as a picture, and each pressed button
// is named; with CASEDESK_FIT_DUMP set, a layout control that scrolls across names its widest
// elements. On the lesser screen, where a case frame is taller than the screen, the frame follows
// the current row of its floors' grid as the person moves through it and types.

#include "tests/e2e/clientfixture.h"
#include "tests/e2e/fitcheck.h"

#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "framework/core/programfiles.h"
#include "framework/gui/buttons.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/repository.h"
#include "programs/casedesk/clientwindows.h"
#include "shell/authority.h"
#include "shell/mdibase.h"
#include "shell/modulewindows.h"
#include "shell/usermenus.h"
#include "tests/cases/cam_cbm/widgets/gridprobe.h"
#include "tests/support/gridchoice.h"
#include "tests/support/screenuser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;

namespace {

// Buttons that end what the walk stands on.
bool leavesWindow(const QString& text)
{
    const QString t = text.simplified().remove(u' ');
    return t.contains(QStringLiteral("關閉")) || t.contains(QStringLiteral("離開"));
}

class WindowsFit : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        InitializeScreenFramework();  // as the program's start: its style and looks
        RegisterClientWindows();
        SetUrlOpener([](const QUrl&) { return true; });
    }
    void TearDown() override
    {
        SetUrlOpener({});
        ModalAnswers::clear();
        ClientTest::TearDown();
    }

    void shot(QWidget& w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("CASEDESK_FIT_SHOTS");
        if (folder.isEmpty())
            return;
        QString file = name;
        file.replace(QRegularExpression(QStringLiteral("[/\\\\:\" ]+")), QStringLiteral("_"));
        w.grab().save(
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(m_shots++, 3, 10, QChar(u'0')).arg(file)));
    }

    void look(QWidget& w, const QString& where)
    {
        faults << FitFaults(w, where);
        shot(w, where);
    }

    // The next few modal windows are looked at and closed.
    void answerByLooking(const QString& where)
    {
        for (int i = 0; i < 4; ++i)
            ModalAnswers::setNextAnswer([this, where](QDialog& d) {
                if (dynamic_cast<TEvCustomDialog*>(&d))
                    look(d, where + QStringLiteral(" → ") + d.windowTitle());
                d.done(qobject_cast<QMessageBox*>(&d) ? int(QMessageBox::Cancel) : int(mrCancel));
            });
    }

    void press(QAbstractButton& button, const QString& where)
    {
        if (!qEnvironmentVariableIsEmpty("CASEDESK_FIT_SHOTS"))
            qInfo().noquote() << "press" << where << button.text();
        answerByLooking(where + QStringLiteral(" \"") + button.text().simplified() + u'"');
        button.click();
        SettleLayouts();
        ModalAnswers::clear();  // answers and complaints of windows that did not come
    }

    // Presses every visible button of the window not pressed yet, as they become enabled.
    bool pressButtons(QWidget& window, const QString& where, QSet<QAbstractButton*>& pressed)
    {
        bool any = false;
        for (int round = 0; round < 4; ++round) {
            bool more = false;
            QList<QPointer<QAbstractButton>> buttons;
            for (QAbstractButton* b : window.findChildren<TevButton*>())
                buttons.append(b);
            for (const QPointer<QAbstractButton>& b : buttons) {
                if (!b || !b->isVisible() || pressed.contains(b))
                    continue;
                QApplication::sendPostedEvents();
                if (!b->isEnabled())
                    continue;
                pressed.insert(b);
                more = any = true;
                const auto* dropDown = qobject_cast<QPushButton*>(b.data());
                if (!leavesWindow(b->text()) && !(dropDown && dropDown->menu()))  // a menu is no window
                    press(*b, where);
            }
            if (!more)
                break;
        }
        return any;
    }

    // Presses every button of the window, then turns every tab of every page control it shows
    // (a case frame's too) and presses the buttons there.
    void walk(QWidget& window, const QString& where)
    {
        QSet<QAbstractButton*> pressed;
        QSet<QTabWidget*> turned;
        pressButtons(window, where, pressed);
        for (int round = 0; round < 6; ++round) {
            bool any = false;
            QList<QPointer<QTabWidget>> pageControls;
            for (QTabWidget* t : window.findChildren<QTabWidget*>())
                pageControls.append(t);
            for (const QPointer<QTabWidget>& tabs : pageControls) {
                if (!tabs || !tabs->isVisible() || turned.contains(tabs))
                    continue;
                turned.insert(tabs);
                any = true;
                for (int i = 0; tabs && i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    const QString tab = where + QStringLiteral(" [") + tabs->tabText(i) + u']';
                    look(window, tab);
                    pressButtons(window, tab, pressed);
                }
            }
            if (!any)
                break;
        }
    }

    // A list window's cases, one of each status (a case frame is laid out for its status): each
    // opened on its tab ("編輯案件" on its row) and walked there. The walk of the window opened
    // the current one.
    void walkCases(QWidget& window, const QString& where)
    {
        auto* pages = window.findChild<QTabWidget*>();
        TevButton* open = nullptr;
        auto* list = pages ? pages->widget(0)->findChild<QAbstractItemView*>() : nullptr;
        if (!list || !list->model() || !ButtonIn(window, {}, QStringLiteral("編輯案件")))
            return;
        const QAbstractItemModel& rows = *list->model();
        int statusColumn = -1;
        for (int c = 0; c < rows.columnCount() && statusColumn < 0; ++c) {
            const QString header = rows.headerData(c, Qt::Horizontal).toString();
            if (header == QStringLiteral("單況") || header.contains(QStringLiteral("狀態")))
                statusColumn = c;
        }
        QSet<QString> statuses;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString status =
                statusColumn < 0 ? QString::number(row) : rows.index(row, statusColumn).data().toString();
            if (statuses.contains(status))
                continue;
            statuses.insert(status);
            pages->setCurrentIndex(0);
            list->setCurrentIndex(rows.index(row, 0));
            const int tabs = pages->count();
            SettleLayouts();
            if (!UpdatedButton(window, {}, QStringLiteral("編輯案件"), open) || !open->isEnabled())
                continue;
            press(*open, where);
            if (pages->count() == tabs)
                continue;  // open already: the walk's
            QWidget* tab = pages->currentWidget();
            const QString caseWhere = where + QStringLiteral(" [") + pages->tabText(pages->currentIndex()) +
                                      QStringLiteral(", ") + status + u']';
            look(*tab, caseWhere);
            walk(*tab, caseWhere);
        }
    }

    // Logs in (to the authority the command line names), with the main window as large as the
    // screen's work area.
    void login(const QStringList& arguments = {QStringLiteral("casedesk")})
    {
        answerLogin();
        main = start(arguments);
        ASSERT_TRUE(main && main->UserInfo && ShowMainForm());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        main->setGeometry(area);
        main->show();
        SettleLayouts();
        ModalAnswers::clear();
    }

    // The window shows maximised: its state says so and it covers the main window's MDI area.
    static testing::AssertionResult ShowsMaximised(QMdiSubWindow& window)
    {
        const QRect area = window.mdiArea()->viewport()->rect();
        if (window.isMaximized() && window.geometry() == area)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << window.windowTitle().toStdString()
               << (window.isMaximized() ? " maximised" : " not maximised") << " at " << window.width() << "×"
               << window.height() << " in an area of " << area.width() << "×" << area.height();
    }

    // Opens the main-menu window of the entry maximised; null when it did not come.
    QMdiSubWindow* open(MenuEntry entry, const QString& where)
    {
        answerByLooking(where);
        main->MenuAction(entry)->trigger();
        SettleLayouts();
        ModalAnswers::clear();
        auto* area = main->findChild<QMdiArea*>();
        return area ? area->activeSubWindow() : nullptr;
    }

    std::unique_ptr<TMainForm> main;
    QStringList faults;

private:
    int m_shots = 0;
};

// The case frames of the authorities that lay them out otherwise than the first one (whose
// frames the walk over the main menu covers): each case kind the authority offers, one case of
// each status, every tab and the dialogs behind its buttons.
struct AuthorityFrames {
    const char* code;  // the second command-line argument that selects the authority
    int index;         // its position in the login's server list
    QList<MenuEntry> kinds;
};

void PrintTo(const AuthorityFrames& a, std::ostream* out)
{
    *out << a.code;
}

class CaseFramesFit : public WindowsFit, public testing::WithParamInterface<AuthorityFrames> {};

TEST_P(CaseFramesFit, EveryCaseFrameOfTheAuthorityFitsAtTheScreensSize)
{
    const AuthorityFrames& authority = GetParam();
    login({QStringLiteral("casedesk"), QStringLiteral("-"), QString::fromUtf8(authority.code)});
    ASSERT_TRUE(main);
    ASSERT_EQ(AuthorityIndex, authority.index);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QString size =
        QStringLiteral("%1×%2 %3").arg(screen.width()).arg(screen.height()).arg(authority.code);
    QList<MenuEntry> offered;
    for (MenuEntry entry : {MenuEntry::CAM, MenuEntry::CBM, MenuEntry::CCM, MenuEntry::CDM})
        if (QAction* action = main->MenuAction(entry); action && action->isVisible())
            offered << entry;
    ASSERT_EQ(offered, authority.kinds);
    for (MenuEntry entry : offered) {
        const QString where = size + u' ' + MenuEntryInfoOf(entry).caption;
        SCOPED_TRACE(where.toStdString());
        QMdiSubWindow* window = open(entry, where);
        ASSERT_TRUE(window) << "no window for " << MenuEntryInfoOf(entry).member;
        walkCases(*window, where);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Authorities, CaseFramesFit,
                         testing::Values(
                             // Permit numbers typed, "施工中防護計畫", "應設消防設備"; the site inspection's
                             // count tabs; the inspection report's user memo.
                             AuthorityFrames{"Dov", 1, {MenuEntry::CAM, MenuEntry::CBM, MenuEntry::CCM}},
                             // The site inspection's "峻工查驗"; otherwise the frames of the third and fourth
                             // authorities alike.
                             AuthorityFrames{"Pelo", 2, {MenuEntry::CAM, MenuEntry::CBM, MenuEntry::CCM}},
                             // The land lot typed; no inspection reports.
                             AuthorityFrames{"Brix", 4, {MenuEntry::CAM, MenuEntry::CBM}}),
                         [](const testing::TestParamInfo<AuthorityFrames>& info) {
                             return std::string(info.param.code);
                         });

// The authority whose plan-review frame holds the floors (the second argument that selects it; none:
// the first authority).
struct FloorsAuthority {
    const char* name;
    const char* code;
};

void PrintTo(const FloorsAuthority& a, std::ostream* out)
{
    *out << a.name;
}

class CaseFrameFollowsItsFloors : public WindowsFit, public testing::WithParamInterface<FloorsAuthority> {};

// The floors' tab of the demo's case D-01 (a dozen floors, a frame taller than the screen): each
// way of moving through the grid, and a floor typed into its new-item row, leaves the current row
// and its editor on the screen, the frame scrolled as far as it has to (from wherever the person
// left it with the wheel). Opened, the frame is not scrolled to its grid.
TEST_P(CaseFrameFollowsItsFloors, TheCurrentFloorAndItsEditorStayOnTheScreen)
{
    QStringList arguments{QStringLiteral("casedesk")};
    if (GetParam().code)
        arguments << QStringLiteral("-") << QString::fromUtf8(GetParam().code);
    login(arguments);
    ASSERT_TRUE(main);
    ASSERT_TRUE(open(MenuEntry::CAM, QStringLiteral("會審案件")));
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    const QString key = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");  // D-01
    ASSERT_TRUE(list.cdCAMList->Locate(QStringLiteral("CAMID"), key));
    TevAction* edit = list.ActionOf(QStringLiteral("編輯案件"));
    ASSERT_TRUE(edit);
    edit->Update();
    edit->trigger();
    TCAMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    TCAMFloorCDSEx& floors = *frame->cdCAMFloor;
    for (int level = 3; level <= 10; ++level) {
        floors.Append();
        floors.BLEVEL->setAsString(QStringLiteral("%1F").arg(level, 2, 10, QChar(u'0')));
        floors.AREA_APPLY->setAsFloat(100);
        floors.Post();
    }
    floors.First();
    for (int i = 0; i < frame->pcTabs->count(); ++i)
        if (frame->pcTabs->tabText(i) == u"樓層")
            frame->pcTabs->setCurrentIndex(i);
    SettleLayouts();
    TevBaseGridView& view = *frame->gvFloors;
    ASSERT_TRUE(view.isVisible());
    QScrollArea* scrolling = nullptr;  // the area that scrolls the frame
    for (QWidget* w = view.parentWidget(); w && !scrolling; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->verticalScrollBar()->maximum() > 0)
            scrolling = area;
    ASSERT_TRUE(scrolling) << "the frame fits the screen";
    QScrollBar& bar = *scrolling->verticalScrollBar();
    EXPECT_EQ(bar.value(), 0) << "the frame opened scrolled";
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));

    const GridDataModel& model = *view.Model();
    const QModelIndex first = model.index(1, ColumnOf(view, floors.BLEVEL));
    ASSERT_TRUE(test::CellShows(view, first)) << "the first floor shows in the frame as it opens";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(first).center());
    enum Frame { AsLeft, AtTop, AtEnd };
    const struct {
        const char* what;
        Frame frame;
        std::function<void()> keys;
    } steps[] = {
        {"Down six times", AsLeft,
         [] {
             for (int i = 0; i < 6; ++i)
                 PressKey(Qt::Key_Down);
         }},
        {"End, then Tab on to the next floor", AsLeft,
         [] {
             PressKey(Qt::Key_End);
             PressKey(Qt::Key_Tab);
         }},
        {"PgDn", AtTop, [] { PressKey(Qt::Key_PageDown); }},
        {"Ctrl+End", AtTop, [] { PressKey(Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+Home to the new-item row", AtEnd, [] { PressKey(Qt::Key_Home, Qt::ControlModifier); }},
        {"a floor typed there", AtEnd, [] { TypeKeys(QStringLiteral("11F")); }},
        {"Tab on to its height", AtEnd, [] { PressKey(Qt::Key_Tab); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.frame != AsLeft)
            bar.setValue(step.frame == AtTop ? 0 : bar.maximum());
        step.keys();
        EXPECT_TRUE(test::CurrentCellShows(view));
    }
    EXPECT_EQ(floors.BLEVEL->AsString(), QStringLiteral("11F"));
    EXPECT_EQ(view.currentIndex(), model.index(0, ColumnOf(view, floors.HEIGHT)));
}

INSTANTIATE_TEST_SUITE_P(Floors, CaseFrameFollowsItsFloors,
                         testing::Values(FloorsAuthority{"Taipei", nullptr},
                                         FloorsAuthority{"NewTaipei", "Dov"}),
                         [](const testing::TestParamInfo<FloorsAuthority>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowsFit, EveryMainMenuWindowAndItsDialogsFitAtTheScreensSize)
{
    login();
    ASSERT_TRUE(main);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QString size = QStringLiteral("%1×%2").arg(screen.width()).arg(screen.height());
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    for (const MenuEntryInfo& info : MainMenuEntries()) {
        QAction* action = main->MenuAction(info.entry);
        if (info.entry == MenuEntry::Bulletin || !action || !action->isVisible())
            continue;
        const QString where = size + u' ' + info.caption;
        SCOPED_TRACE(where.toStdString());
        answerByLooking(where);
        action->trigger();
        SettleLayouts();
        ModalAnswers::clear();
        if (info.entry == MenuEntry::UserForm)
            continue;  // a dialog, looked at above
        QMdiSubWindow* window = area->activeSubWindow();
        ASSERT_TRUE(window) << "no window for " << info.member;
        EXPECT_TRUE(ShowsMaximised(*window)) << where.toStdString();
        look(*window, where);
        walk(*window, where);
        walkCases(*window, where);
    }
    // Each window comes back maximised from its button on the window bar.
    for (QMdiSubWindow* window : area->subWindowList()) {
        QAction* button = main->ButtonOf(qobject_cast<TMDIBASE*>(window));
        ASSERT_TRUE(button) << window->windowTitle().toStdString();
        main->ButtonBarClick(button);
        SettleLayouts();
        EXPECT_TRUE(ShowsMaximised(*window)) << "back from its button";
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// Each main-menu window opened last, after three others, opens maximised in front of them and is
// the active one; each of the four comes back maximised from its button. (The area keeps only
// the window in front maximised and restores the others behind it, as an MDI frame does.)
TEST_F(WindowsFit, EveryMainMenuWindowOpenedAfterThreeOthersOpensMaximised)
{
    login();
    ASSERT_TRUE(main);
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    QList<MenuEntry> windows;  // the entries that open a window, the list windows first
    for (MenuEntry entry :
         {MenuEntry::CAM, MenuEntry::CBM, MenuEntry::CCM, MenuEntry::CDM, MenuEntry::CAMManX,
          MenuEntry::UserPages, MenuEntry::CoFiles, MenuEntry::Bulletin}) {
        if (QAction* action = main->MenuAction(entry); action && action->isVisible())
            windows << entry;
    }
    ASSERT_GE(windows.size(), 4);
    const auto open = [&](MenuEntry entry) {
        answerByLooking(MenuEntryInfoOf(entry).caption);
        main->MenuAction(entry)->trigger();
        SettleLayouts();
        ModalAnswers::clear();
    };
    for (MenuEntry last : windows) {
        const QString caption = MenuEntryInfoOf(last).caption;
        SCOPED_TRACE(caption.toStdString());
        for (QMdiSubWindow* window : area->subWindowList())
            window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettleLayouts();
        ASSERT_TRUE(area->subWindowList().isEmpty());
        int others = 0;
        for (MenuEntry entry : windows) {
            if (entry != last && others < 3) {
                open(entry);
                ++others;
            }
        }
        open(last);
        ASSERT_EQ(area->subWindowList().size(), 4);
        QMdiSubWindow* active = area->activeSubWindow();
        ASSERT_TRUE(active);
        EXPECT_EQ(active, area->subWindowList().back())
            << "not the active one: " << active->windowTitle().toStdString();
        EXPECT_EQ(active, area->subWindowList(QMdiArea::StackingOrder).back()) << "not in front";
        EXPECT_TRUE(ShowsMaximised(*active));
        shot(*main, caption + QStringLiteral(" last of four"));
        for (QMdiSubWindow* window : area->subWindowList()) {
            QAction* button = main->ButtonOf(qobject_cast<TMDIBASE*>(window));
            ASSERT_TRUE(button) << window->windowTitle().toStdString();
            main->ButtonBarClick(button);
            SettleLayouts();
            EXPECT_EQ(area->activeSubWindow(), window);
            EXPECT_TRUE(ShowsMaximised(*window)) << "back from its button";
        }
    }
}

}  // namespace

// The first authority's bulletin page in the list windows of plan review, site inspection and
// supervision, drawn by the real engine plugin (Qt WebEngine) against localserver in-process:
// each window shows its own page at the top, a page that cannot be loaded leaves a note and the
// window works on, the other authorities get no panel, and the page asks for nothing and opens
// no window of its own.

#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/cbmform.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "framework/core/programfiles.h"
#include "framework/gui/editors.h"
#include "framework/gui/web/bulletinpanel.h"
#include "platform/ui/layoutcontrol.h"
#include "shell/authority.h"
#include "shell/modulewindows.h"
#include "tests/e2e/clientfixture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QHttpServer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// Long enough for Chromium's first start in a sanitizer build on a busy machine; a page that
// shows returns at once.
constexpr int kPageWaitMs = 180000;

// The list windows, each with its menu entry, its bulletin setting and what its page is titled.
struct ListWindow {
    const char* name;
    MenuEntry entry;
    QString setting;
    QString path;
    QString title;
    std::function<QWidget*()> window;
    std::function<QWidget*()> queryControl;  // a control of the query, under the panel
    std::function<void()> reload;
    std::function<int()> rows;
};

const QList<ListWindow>& ListWindows()
{
    static const QList<ListWindow> windows = {
        {"plan review", MenuEntry::CAM, QStringLiteral("Cases/CAMBulletinUrl"),
         QStringLiteral("/bulletin/cam.html"), QStringLiteral("審查案件公告"),
         [] { return static_cast<QWidget*>(camrm::CAMForm.data()); },
         [] { return static_cast<QWidget*>(camrm::CAMForm->edAllCase); },
         [] { camrm::CAMForm->QueryCases(); }, [] { return camrm::CAMForm->cdCAMList->RecordCount(); }},
        {"site inspection", MenuEntry::CBM, QStringLiteral("Cases/CBMBulletinUrl"),
         QStringLiteral("/bulletin/cbm.html"), QStringLiteral("勘查案件公告"),
         [] { return static_cast<QWidget*>(cbmrm::CBMForm.data()); },
         [] { return static_cast<QWidget*>(cbmrm::CBMForm->edAllCase); },
         [] { cbmrm::CBMForm->QueryCases(); }, [] { return cbmrm::CBMForm->cdCBMList->RecordCount(); }},
        {"supervision", MenuEntry::CDM, QStringLiteral("Bulletin/CDMPage"),
         QStringLiteral("/bulletin/cdm.html"), QStringLiteral("監造案件公告"),
         [] { return static_cast<QWidget*>(cdmrm::CDMForm.data()); },
         [] { return static_cast<QWidget*>(cdmrm::CDMForm->edClosed); },
         [] { cdmrm::CDMForm->AcReloadExecute(); }, [] { return cdmrm::CDMForm->cdCDMList->RecordCount(); }},
    };
    return windows;
}

// A port on loopback that nothing listens on.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QString PageTitle(const BulletinPanel& panel)
{
    return panel.PageView() ? panel.PageView()->property("title").toString() : QString();
}

class BulletinPanels : public ClientTest {
protected:
    static void SetUpTestSuite()
    {
        PrepareBulletinEngine();                     // as the program's start, before any thread
        QCoreApplication::addLibraryPath(binDir());  // where the engine plugin is built
        ClientTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        ClientTest::SetUp();
        SetUrlOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        camrm::RegisterCAMForm();
        cbmrm::RegisterCBMForm();
        cdmrm::RegisterCDMForm();
        for (const ListWindow& w : ListWindows())
            settings.set(w.setting, server->url(w.path).toString());
        answerLogin();
        main = start();
        ASSERT_TRUE(main && main->UserInfo);
        main->resize(1280, 800);
        main->show();
    }
    void TearDown() override
    {
        for (const ListWindow& w : ListWindows())
            delete w.window();
        main.reset();
        SetUrlOpener({});
        ClientTest::TearDown();
    }

    // The window opened from its menu entry, and its panel (null when it has none).
    BulletinPanel* open(const ListWindow& w)
    {
        MenuCommandOf(w.entry)();
        QWidget* window = w.window();
        EXPECT_TRUE(window) << w.name;
        if (!window)
            return nullptr;
        window->showMaximized();
        QCoreApplication::processEvents();
        return window->findChild<BulletinPanel*>();
    }

    std::unique_ptr<TMainForm> main;
    QStringList opened;
};

TEST_F(BulletinPanels, EachListWindowOfTheFirstAuthorityShowsItsOwnPageAtTheTop)
{
    for (const ListWindow& w : ListWindows()) {
        SCOPED_TRACE(w.name);
        BulletinPanel* panel = open(w);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->PageView());
        EXPECT_TRUE(QTest::qWaitFor([&] { return PageTitle(*panel) == w.title; }, kPageWaitMs))
            << PageTitle(*panel).toStdString() << " / " << panel->Note().toStdString();
        EXPECT_EQ(panel->Note(), QString());
        EXPECT_TRUE(panel->PageView()->isVisible());

        // 130 pixels high, stretched across the list tab, above the query.
        EXPECT_EQ(ui::controlHeight(panel), 130);
        EXPECT_EQ(panel->height(), 130);
        const QWidget* query = w.queryControl();
        EXPECT_LT(panel->mapTo(w.window(), QPoint(0, panel->height())).y(),
                  query->mapTo(w.window(), QPoint()).y());
        EXPECT_GE(panel->width(), query->parentWidget()->width() - 40);
        // A picture of the main window with the list, when CASEDESK_BULLETIN_SHOTS names a folder.
        if (qEnvironmentVariableIsSet("CASEDESK_BULLETIN_SHOTS"))
            main->grab().save(
                QDir(qEnvironmentVariable("CASEDESK_BULLETIN_SHOTS"))
                    .filePath(
                        QStringLiteral("bulletin-%1.png").arg(w.path.section(u'/', -1).section(u'.', 0, 0))));
        delete w.window();
    }
    EXPECT_EQ(opened, QStringList());  // no system browser opens by itself
}

TEST_F(BulletinPanels, APageThatCannotBeLoadedLeavesANoteAndTheWindowWorksOn)
{
    const QString closed = QStringLiteral("http://127.0.0.1:%1/bulletin/cam.html").arg(ClosedPort());
    const struct {
        const char* what;
        QString address;
        QString note;
    } addresses[] = {
        {"nothing listens", closed, QStringLiteral("無法載入公告頁面: ") + closed},
        {"no such page", server->url(QStringLiteral("/bulletin/none.html")).toString(),
         QStringLiteral("無法載入公告頁面: ") +
             server->url(QStringLiteral("/bulletin/none.html")).toString()},
        {"not a web address", QStringLiteral("file:///etc/hostname"),
         QStringLiteral("無法載入公告頁面: file:///etc/hostname")},
        {"no address", QString(), QStringLiteral("無法載入公告頁面")},
    };
    const ListWindow& w = ListWindows().first();
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.what);
        settings.set(w.setting, a.address);
        BulletinPanel* panel = open(w);
        ASSERT_TRUE(panel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->Note().isEmpty(); }, kPageWaitMs));
        EXPECT_EQ(panel->Note(), a.note);
        EXPECT_EQ(panel->height(), 130);
        EXPECT_TRUE(!panel->PageView() || !panel->PageView()->isVisible());
        // The list reads its cases as before; no message box came up (the script fails on one).
        w.reload();
        EXPECT_GT(w.rows(), 0);
        delete w.window();
    }
    EXPECT_EQ(opened, QStringList());
}

TEST_F(BulletinPanels, TheOtherAuthoritiesShowNoPanel)
{
    for (int authority = 1; authority <= 4; ++authority) {
        AuthorityIndex = quint8(authority);
        for (const ListWindow& w : ListWindows()) {
            SCOPED_TRACE(std::string(w.name) + " of authority " + std::to_string(authority));
            EXPECT_EQ(open(w), nullptr);
            delete w.window();
        }
    }
}

// The engine's start says nothing on the terminal: a program started as the client starts, where
// no desktop session names a runtime folder (a root shell, a container), up to its first page.
// That start leaves the engine's OpenGL context to the engine, at its first page.
TEST(BulletinEngineStart, SaysNothingOnTheTerminal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), dir.path());
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(testBinDir() + QStringLiteral("/casedesk_bulletinstart_probe"), {binDir()});
    ASSERT_TRUE(probe.waitForFinished(kPageWaitMs));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(probe.exitCode(), 3) << "the start made the engine's OpenGL context";
    EXPECT_EQ(probe.exitCode(), 0) << "the page was not shown";
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "");
    // Where the platform offers no OpenGL at all (the tests' offscreen one without a display),
    // Chromium says that it finds none; on a desktop's display (X or Wayland) it does not.
    QStringList said = QString::fromUtf8(probe.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    said.removeAll(QStringLiteral("No suitable graphics backend found"));
    EXPECT_EQ(said.join(u'\n').toStdString(), "");
}

// Pages of the test's own server that try what a bulletin page must not get.
class BulletinPageRules : public BulletinPanels {
protected:
    void SetUp() override
    {
        BulletinPanels::SetUp();
        m_pages.route(QStringLiteral("/asks"), [] {
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), QByteArrayLiteral(R"(
<html><head><title>asking</title></head><body><script>
const answers = [];
const told = () => { if (answers.length === 2) document.title = answers.sort().join(' '); };
navigator.geolocation.getCurrentPosition(() => { answers.push('location:granted'); told(); },
                                         e => { answers.push('location:' + e.code); told(); });
Notification.requestPermission().then(p => { answers.push('notifications:' + p); told(); });
</script></body></html>)"));
        });
        m_pages.route(QStringLiteral("/links"), [] {
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), QByteArrayLiteral(R"(
<html><head><title>links</title></head><body style="margin:0">
<a href="/elsewhere" target="_blank" style="display:block;width:100%;height:120px">notice</a>
</body></html>)"));
        });
        m_pages.route(QStringLiteral("/elsewhere"), [] { return QByteArrayLiteral("elsewhere"); });
        m_port = m_pages.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(m_port, 0);
    }
    QString page(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path));
    }
    // The page in the plan-review list window's panel, once shown.
    BulletinPanel* show(const char* path, const QString& title)
    {
        settings.set(ListWindows().first().setting, page(path));
        BulletinPanel* panel = open(ListWindows().first());
        if (panel) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return PageTitle(*panel) == title; }, kPageWaitMs))
                << PageTitle(*panel).toStdString();
        }
        return panel;
    }

    QHttpServer m_pages;
    quint16 m_port = 0;
};

TEST_F(BulletinPageRules, PermissionsAreRefusedWithoutAWord)
{
    BulletinPanel* panel = show("/asks", QStringLiteral("asking"));
    ASSERT_TRUE(panel);
    // PERMISSION_DENIED is code 1 of the location API.
    EXPECT_TRUE(QTest::qWaitFor([&] { return PageTitle(*panel).contains(u' '); }, kPageWaitMs));
    EXPECT_EQ(PageTitle(*panel), QStringLiteral("location:1 notifications:denied"));
    EXPECT_EQ(panel->Note(), QString());
}

TEST_F(BulletinPageRules, ALinkForANewWindowGoesToTheSystemBrowser)
{
    BulletinPanel* panel = show("/links", QStringLiteral("links"));
    ASSERT_TRUE(panel);
    const QWidgetList before = QApplication::topLevelWidgets();
    QWidget* input = panel->PageView()->focusProxy() ? panel->PageView()->focusProxy() : panel->PageView();
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kPageWaitMs));
    EXPECT_EQ(opened, QStringList{page("/elsewhere")});
    EXPECT_EQ(PageTitle(*panel), QStringLiteral("links"));             // the panel stays on its page
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before.size());  // and opened no window
}

}  // namespace

#include "shell/mainform.h"

#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/questions.h"
#include "framework/gui/statusbar.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "platform/ui/menubarkeys.h"
#include "services/applicationend.h"
#include "services/messagesettings.h"
#include "services/qrakalibrary.h"
#include "shell/authority.h"
#include "shell/data/editorchoices.h"
#include "shell/exceptionmessages.h"
#include "shell/logindialog.h"
#include "shell/logo.h"
#include "shell/modulewindows.h"
#include "shell/serverlist.h"
#include "shell/updatewindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <limits>
#include <stdexcept>

namespace casedesk {

TMainForm* MainForm = nullptr;

const TKaUserInfo* SessionUser()
{
    return MainForm ? MainForm->UserInfo.get() : nullptr;
}

const TKaUserInfo& RequireSessionUser()
{
    if (const TKaUserInfo* user = SessionUser())
        return *user;
    throw std::runtime_error(QStringLiteral("使用者未登入").toStdString());
}

namespace {

constexpr int kWindowButtonGroup = 88;

QFont mingFont(int pixels)
{
    QFont font(QStringLiteral("細明體"));
    font.setPixelSize(pixels);
    return font;
}

GridStyle gridStyle(unsigned color, const QColor& text, bool bold = false)
{
    return GridStyle{ui::tColor(color), text, ui::kaiPixelFont(16, bold)};
}

// The strip the main menu bar stands in, as wide as the window. The bar leaves the spacing between
// its menus after the last one too: it reaches that far past the strip's right end, so that the
// menus behind its separator end at the window's edge.
class MenuStrip : public QWidget {
public:
    explicit MenuStrip(QWidget* parent) : QWidget(parent), m_bar(new QMenuBar(this)) {}
    QMenuBar* bar() const { return m_bar; }
    QSize sizeHint() const override { return m_bar->sizeHint(); }
    QSize minimumSizeHint() const override { return m_bar->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int overhang = m_bar->style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, m_bar);
        m_bar->setGeometry(0, 0, width() + overhang, height());
    }

private:
    QMenuBar* m_bar;
};

}  // namespace

GridTableViewStyleSheet MainGridStyleSheet()
{
    const QColor windowText = QGuiApplication::palette().color(QPalette::WindowText);
    const QColor black = ui::tColor(0);
    const QColor white = ui::tColor(16777215);
    const QColor navy = ui::tColor(8388608);  // RGB 0, 0, 128
    GridTableViewStyleSheet sheet;
    sheet.Background = gridStyle(15451300, windowText);
    sheet.Inactive = gridStyle(15451300, windowText);
    sheet.Indicator = gridStyle(15451300, windowText);
    sheet.Content = gridStyle(16247513, black);
    sheet.ContentOdd = gridStyle(16247513, black);
    sheet.ContentEven = gridStyle(12639424, black);  // money green
    sheet.FilterBox = gridStyle(14811135, black);
    sheet.Footer = gridStyle(14811135, navy, true);
    sheet.Preview = gridStyle(14811135, navy, true);
    sheet.Group = gridStyle(14872561, windowText);
    sheet.GroupByBox = gridStyle(4707838, black);
    sheet.IncSearch = gridStyle(4707838, black);
    sheet.Header = gridStyle(12937777, white);
    sheet.Selection = gridStyle(12937777, white);
    return sheet;
}

std::unique_ptr<TMainForm> TMainForm::Create(const MainFormOptions& options)
{
    std::unique_ptr<TMainForm> form(new TMainForm(options));
    form->AfterConstruction();
    return form;
}

TMainForm::TMainForm(const MainFormOptions& options) : QMainWindow(nullptr), m_options(options)
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    m_commandLine = ClientCommandLine::parse(options.arguments.isEmpty() ? QCoreApplication::arguments()
                                                                         : options.arguments);
    setWindowTitle(QStringLiteral("Kavell"));
    setFont(ui::kaiPixelFont(16));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::WindowActivated);

    BuildEditorSettings();
    m_gridStyles = MainGridStyleSheet();
}

TMainForm::~TMainForm()
{
    // The end, however the run ends: no re-login from here on, then log out (a failure is
    // ignored) and forget the user.
    m_closing = true;
    if (GridStyleSheet == &m_gridStyles)
        GridStyleSheet = nullptr;
    delete m_versionSupport;
    m_versionSupport = nullptr;
    // Module windows go first, while the main window is still whole.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows)
        delete window;
    if (ROChannel) {
        ROChannel->OnFailure = nullptr;
        ROChannel->OnProgress = nullptr;
        if (KaService) {
            try {
                KaService->As<IQRAKaService>()->LogOut();
            } catch (...) {
            }
        }
    }
    UserInfo.reset();
    KaService.reset();
    delete ROMessage;
    ROMessage = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

const UpdateEnvironment& TMainForm::UpdateEnvironmentInUse() const
{
    if (m_options.updateEnvironment)
        return *m_options.updateEnvironment;
    if (!m_programEnvironment)
        const_cast<TMainForm*>(this)->m_programEnvironment = std::make_unique<ProgramUpdateEnvironment>();
    return *m_programEnvironment;
}

QString TMainForm::LoggedOutMessage()
{
    return QStringLiteral("伺服器已登出,請重新登入");
}

QToolBar* TMainForm::WindowBar() const
{
    const_cast<TMainForm*>(this)->EnsureMenusAndWindowBar();
    return m_windowBar;
}

QAction* TMainForm::MenuAction(MenuEntry entry) const
{
    const_cast<TMainForm*>(this)->EnsureMenusAndWindowBar();
    return m_entries.value(entry);
}

void TMainForm::EnsureMenusAndWindowBar()
{
    if (m_windowBar)
        return;
    BuildMenus();
    BuildWindowBar();
}

void TMainForm::BuildMenus()
{
    // The main menu bar "選單": "建檔" on the left, "系統" at the right end (behind a separator,
    // which the program's style lays out so), one bar that the keyboard goes round. It stands in
    // a strip of its own: a maximised module window then draws its own title bar instead of
    // putting its buttons in the bar's corners.
    auto* strip = new MenuStrip(this);
    strip->setObjectName(QStringLiteral("選單"));
    QMenuBar* bar = strip->bar();
    bar->setFont(mingFont(15));
    bar->setNativeMenuBar(false);
    ui::addMenuBarKey(bar);
    setMenuWidget(strip);
    QMenu* fileMenu = bar->addMenu(QStringLiteral("建檔"));
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    bar->addSeparator();
    QMenu* systemMenu = bar->addMenu(QStringLiteral("系統"));
    systemMenu->setObjectName(QStringLiteral("mnuSystem"));
    m_menus = {fileMenu, systemMenu};
    for (QMenu* menu : m_menus)
        menu->setFont(ui::kaiPixelFont(12));

    for (const MenuEntryInfo& info : MainMenuEntries()) {
        QMenu* menu = info.menu == QStringLiteral("建檔") ? fileMenu : systemMenu;
        QAction* action = menu->addAction(info.caption);
        action->setObjectName(QLatin1String(info.member));
        action->setToolTip(info.caption);
        action->setStatusTip(info.caption);
        action->setVisible(info.visibleAtStart && IsMenuEntryBuilt(info.entry));
        const MenuEntry entry = info.entry;
        connect(action, &QAction::triggered, this, [this, entry] { MenuEntryClick(entry); });
        m_entries.insert(entry, action);
    }
}

void TMainForm::BuildWindowBar()
{
    m_windowBar = new QToolBar(QStringLiteral("使用中視窗"), this);
    m_windowBar->setObjectName(QStringLiteral("使用中視窗"));
    m_windowBar->setFont(mingFont(16));
    m_windowBar->setMovable(false);
    m_windowBar->setFloatable(false);
    m_windowBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_windowBar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::BottomToolBarArea, m_windowBar);
    m_windowBar->hide();
    m_windowButtons = new QActionGroup(this);
    m_windowButtons->setExclusive(true);
    m_windowButtons->setProperty("groupIndex", kWindowButtonGroup);
}

ui::LookAndFeel MainWebLookAndFeel()
{
    // The program's web look (money-green caption bars, cream groups, blue control borders,
    // offsets control 1, item 1, root area 2 by 1) with its captions in "標楷體" 16 pixels.
    ui::LookAndFeel laf = *ui::StandardLayoutLookAndFeel();
    laf.groupCaptionFont = ui::kaiPixelFont(16);
    laf.itemCaptionFont = ui::kaiPixelFont(16);
    return laf;
}

void TMainForm::BuildEditorSettings()
{
    WebLookAndFeel = MainWebLookAndFeel();
    erDate = new ui::DateEditProperties(this);
    erDate->nullOnInvalid = true;
    erFloat = new ui::SpinEditProperties(this);
    erFloat->valueType = ui::SpinEditProperties::ValueType::Float;
    erInteger = new ui::SpinEditProperties(this);
    erInteger->valueType = ui::SpinEditProperties::ValueType::Integer;
    erLabel = new ui::LabelProperties(this);
    erLabel->alignment = Qt::AlignCenter;
    erLabel->wordWrap = true;
    erCheckBox = new ui::CheckBoxProperties(this);
    erCheckBox->valueChecked = QStringLiteral("Y");
    erCheckBox->valueUnchecked = QStringLiteral("N");
    erCheckBox->nullShownUnchecked = true;
    erGraphic = new TevEditRepositoryImageItem(this);
    erUseType = NewComboBoxItemOf(this, UseTypeChoices(), false);
    erManKind = NewComboBoxItemOf(this, ManKindChoices(), false);
}

void TMainForm::AfterConstruction()
{
    Logo = new TLogo(this, m_mdiArea->viewport());
    StatusBar = CreateStatusBar(this);
    GridStyleSheet = &m_gridStyles;

    ROChannel = new rpc::HttpChannel(this);
    ROChannel->setObjectName(QStringLiteral("ROChannel"));
    ROChannel->setEncryption(MessageKeysSetting());
    ROChannel->setTimeout(RemoteCallTimeoutSetting());
    ROChannel->setTargetUrl(LoadServerList().first().url);
    ROChannel->OnFailure = [this](rpc::HttpChannel& sender, const rpc::RpcError& error, bool& retry) {
        xROChannelFailure(sender, error, retry);
    };
    ROChannel->OnProgress = [this](rpc::HttpChannel& sender, rpc::HttpChannel::ProgressType type,
                                   rpc::HttpChannel::Direction direction, qint64 transferred, qint64 total) {
        xROChannelProgress(sender, type, direction, transferred, total);
    };
    ROMessage = new rpc::BinMessage(NewGuid());
    KaService = std::make_unique<rpc::RemoteService>(*ROMessage, *ROChannel);

    try {
        bool refused = false;
        if (!ExecuteLogin(true, &refused)) {
            SetShowMainForm(false);
            if (!ApplicationEndRequested())
                RequestApplicationEnd(refused ? kFailedEndExitCode : 0);
            return;
        }
        EnsureMenusAndWindowBar();
        SetExceptionMessageHandler([](const QString& message) {
            if (const std::optional<QString> shown = MapExceptionMessage(message))
                ShowErrorMessage(*shown);
        });
        erGraphic->GraphicClass = TevEditRepositoryImageItem::PictureClass::Jpeg;
        VersionSupportHooks hooks;
        hooks.showNotice = [](const QString& text) { ShowTextConfirm(text); };
        hooks.maintenanceMode = [this] { return SysAdmin; };
        m_versionSupport = new TVersionSupport(this, ROChannel->targetUrl(), ROChannel->encryption(), hooks);
        if (ApplicationEndRequested())
            return;
        SetupUserMenus();
    } catch (const std::exception& e) {
        SetShowMainForm(false);
        ShowErrorMessage(QString::fromUtf8(e.what()));
        if (!ApplicationEndRequested())
            RequestApplicationEnd(kFailedEndExitCode);
    }
}

void TMainForm::SetupUserMenus()
{
    EnsureMenusAndWindowBar();
    SysAdmin = m_commandLine.maintenance;
    if (!UserInfo)
        return;
    const UserMenuPlan plan = PlanUserMenus(AuthorityIndex, *UserInfo);
    // A new item at every run; the earlier ones go with the window.
    erCXMKind = NewComboBoxItemOf(this, plan.applicationKinds, false);
    for (const MenuEntryInfo& info : MainMenuEntries())
        m_entries.value(info.entry)
            ->setVisible(plan.visible.contains(info.entry) && IsMenuEntryBuilt(info.entry));
    for (QMenu* menu : m_menus) {
        bool any = false;
        for (QAction* action : menu->actions())
            any = any || action->isVisible();
        menu->menuAction()->setVisible(any);
    }
    SkipLikeEscape = plan.skipLikeEscape;
    m_windowBar->show();
    StatusBar->SetInfo(plan.info);
}

void TMainForm::MenuEntryClick(MenuEntry entry)
{
    const MenuCommand command = MenuCommandOf(entry);
    if (!command)
        return;
    try {
        command();
    } catch (...) {
        HandleCurrentException();
    }
}

void TMainForm::AddButton(TMDIBASE* AForm)
{
    EnsureMenusAndWindowBar();
    auto* button = new QAction(AForm->windowTitle(), this);
    button->setCheckable(true);
    button->setData(QVariant::fromValue(static_cast<QObject*>(AForm)));
    m_windowButtons->addAction(button);
    connect(button, &QAction::triggered, this, [this, button] { ButtonBarClick(button); });
    m_windowBar->setUpdatesEnabled(false);
    m_windowBar->addAction(button);
    m_windowBar->setUpdatesEnabled(true);
    button->setChecked(true);
    AForm->showMaximized();
}

QAction* TMainForm::ButtonOf(TMDIBASE* AForm) const
{
    if (!m_windowButtons)
        return nullptr;
    const QList<QAction*> buttons = m_windowButtons->actions();
    for (QAction* button : buttons) {
        if (button->data().value<QObject*>() == AForm)
            return button;
    }
    return nullptr;
}

void TMainForm::RemoveButton(TMDIBASE* AForm)
{
    if (QAction* button = ButtonOf(AForm)) {
        m_windowButtons->removeAction(button);
        m_windowBar->removeAction(button);
        delete button;
    }
}

void TMainForm::ButtonBarClick(QAction* button)
{
    button->setChecked(true);
    if (auto* window = qobject_cast<QMdiSubWindow*>(button->data().value<QObject*>()))
        ShowModuleWindow(window);
}

void TMainForm::ShowModuleWindow(QMdiSubWindow* window)
{
    window->show();
    if (window->isMinimized())
        window->showMaximized();
    m_mdiArea->setActiveSubWindow(window);
}

void TMainForm::WindowActivated(QMdiSubWindow* window)
{
    auto* form = qobject_cast<TMDIBASE*>(window);
    if (!form)
        return;
    if (QAction* button = ButtonOf(form))
        button->setChecked(true);
}

void TMainForm::xROChannelFailure(rpc::HttpChannel&, const rpc::RpcError& anException, bool& aRetry)
{
    if (m_closing || ApplicationEndRequested() || !dynamic_cast<const ERRNOTLOGIN*>(&anException))
        return;
    ShowMessage(LoggedOutMessage());
    if (ExecuteLogin(false)) {
        aRetry = true;
        SetupUserMenus();
    }
}

void TMainForm::xROChannelProgress(rpc::HttpChannel&, rpc::HttpChannel::ProgressType iType,
                                   rpc::HttpChannel::Direction iDirection, qint64 iTransferred, qint64 iTotal)
{
    if (!StatusBar || iDirection != rpc::HttpChannel::Direction::Receiving ||
        iTotal <= rpc::HttpChannel::kProgressThreshold)
        return;
    // The bar counts in ints: very large transfers count in kilobytes.
    const bool kilobytes = iTotal > std::numeric_limits<int>::max();
    auto scaled = [kilobytes](qint64 bytes) { return int(kilobytes ? bytes / 1024 : bytes); };
    switch (iType) {
        case rpc::HttpChannel::ProgressType::Start:
            StatusBar->BeginProgress(scaled(iTotal), QStringLiteral("資料處理中..."));
            break;
        case rpc::HttpChannel::ProgressType::InProgress:
            StatusBar->PosProgress(scaled(iTransferred));
            break;
        case rpc::HttpChannel::ProgressType::Done:
            StatusBar->EndProgress();
            break;
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TMainForm::FormShow()
{
    if (!UserInfo)
        return;
    if (const MenuCommand open = FirstShowCommand()) {
        try {
            open();
        } catch (...) {
            HandleCurrentException();
        }
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Every module window is closed first, as its own close box closes it: one that stays open
    // (a case whose upload failed) keeps the program running. The server may still be asked
    // meanwhile (and a lost session logged in again).
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows)
        if (!window->close()) {
            ShowModuleWindow(window);
            event->ignore();
            return;
        }
    m_closing = true;
    QMainWindow::closeEvent(event);
}

}  // namespace casedesk

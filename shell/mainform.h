#pragma once
// The main window TMainForm: an MDI frame that owns the session. It holds the HTTP channel to the
// chosen authority server with its sealed message, the remote service object through which the
// session logs in and out, the logged-in user, the status bar, the background logo and the shared
// editor settings of the case modules. At start it runs the login, then the clock check and the
// version watchdog, and sets up the menus for the user and the authority; it shows one module
// window per menu entry, keeps a bar of buttons for the open module windows, logs in again when
// the server reports that the session is gone (and repeats the failed request once), shows the
// progress of large downloads, and logs out when it is destroyed.
//
// There is one main window (MainForm). Make it with TMainForm::Create, which runs the start-up
// sequence; afterwards ShowMainForm() (services/applicationend.h) tells whether to show it.

#include "framework/data/gencds.h"
#include "framework/gui/grids/gridstyles.h"
#include "framework/gui/repository.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "platform/rpc/proxy.h"
#include "platform/ui/lookandfeel.h"
#include "services/autoupdate.h"
#include "services/kauserinfo.h"
#include "services/versionwatch.h"
#include "shell/commandline.h"
#include "shell/usermenus.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace casedesk {

class TLogo;
class TMDIBASE;
class TStatusBar;

struct MainFormOptions {
    // The command line as QCoreApplication::arguments() gives it; empty: the application's.
    QStringList arguments;
    // The update step's view of the program; null: the running program with a progress window.
    const UpdateEnvironment* updateEnvironment = nullptr;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Creates the main window and runs its start-up sequence. A failed or refused login, a
    // clock too far off or an exception in the sequence leave ShowMainForm() false (and the end
    // requested); an exception's message has been shown by then.
    static std::unique_ptr<TMainForm> Create(const MainFormOptions& options = {});
    ~TMainForm() override;

    // The session, read by the other parts.
    rpc::HttpChannel* ROChannel = nullptr;
    rpc::BinMessage* ROMessage = nullptr;
    std::unique_ptr<rpc::RemoteService> KaService;
    bool SysAdmin = false;
    TLogo* Logo = nullptr;
    std::unique_ptr<TKaUserInfo> UserInfo;
    TStatusBar* StatusBar = nullptr;
    QString SiteName;
    TevEditRepositoryComboBoxItem* erCXMKind = nullptr;

    // Shared editor settings of the case modules.
    ui::DateEditProperties* erDate = nullptr;
    ui::SpinEditProperties* erFloat = nullptr;
    ui::SpinEditProperties* erInteger = nullptr;
    ui::CheckBoxProperties* erCheckBox = nullptr;
    ui::LabelProperties* erLabel = nullptr;
    TevEditRepositoryComboBoxItem* erUseType = nullptr;
    TevEditRepositoryComboBoxItem* erManKind = nullptr;
    // The web look of layouts in "標楷體" 16 pixels (the address dialog's).
    ui::LookAndFeel WebLookAndFeel;
    // The image editors' setting: JPEG pictures once a user is logged in (no picture class before).
    TevEditRepositoryImageItem* erGraphic = nullptr;
    // The grid style sheet of every grid view of the client (handed to GridStyleSheet).
    const GridTableViewStyleSheet& GridStyles() const { return m_gridStyles; }

    const ClientCommandLine& CommandLine() const { return m_commandLine; }
    const UpdateEnvironment& UpdateEnvironmentInUse() const;
    TVersionSupport* VersionSupport() const { return m_versionSupport; }

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The menus and the window bar are made on first need (after the login at start): their
    // bars load the style's pictures, which need not hold up the login window.
    QToolBar* WindowBar() const;
    QAction* MenuAction(MenuEntry entry) const;

    // Sets the maintenance flag, the application kinds and the menus for the logged-in user and
    // the authority.
    void SetupUserMenus();

    // Shows the module window of the reference, creating it (of class T) when there is none; a
    // minimised one comes back maximised.
    template <class T>
    T* ShowMDIForm(QPointer<T>& Reference);

    // The window bar's button of a new module window (TMDIBASE calls it), and its removal.
    void AddButton(TMDIBASE* AForm);
    void RemoveButton(TMDIBASE* AForm);
    QAction* ButtonOf(TMDIBASE* AForm) const;
    void ButtonBarClick(QAction* button);
    // Shows a module window and makes it the active one; a minimised one comes back maximised.
    void ShowModuleWindow(QMdiSubWindow* window);

    // The channel's events.
    void xROChannelFailure(rpc::HttpChannel& Sender, const rpc::RpcError& anException, bool& aRetry);
    void xROChannelProgress(rpc::HttpChannel& iSender, rpc::HttpChannel::ProgressType iType,
                            rpc::HttpChannel::Direction iDirection, qint64 iTransferred, qint64 iTotal);

    // The text "伺服器已登出,請重新登入" shown before a re-login.
    static QString LoggedOutMessage();

protected:
    explicit TMainForm(const MainFormOptions& options);
    void AfterConstruction();
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void EnsureMenusAndWindowBar();
    void BuildMenus();
    void BuildWindowBar();
    void BuildEditorSettings();
    void MenuEntryClick(MenuEntry entry);
    void WindowActivated(QMdiSubWindow* window);
    void FormShow();

    MainFormOptions m_options;
    ClientCommandLine m_commandLine;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_windowBar = nullptr;
    QActionGroup* m_windowButtons = nullptr;
    QHash<MenuEntry, QAction*> m_entries;
    QList<QMenu*> m_menus;
    TVersionSupport* m_versionSupport = nullptr;
    std::unique_ptr<UpdateEnvironment> m_programEnvironment;
    GridTableViewStyleSheet m_gridStyles;
    bool m_shown = false;
    bool m_closing = false;
};

// The main window's grid style sheet: every style in "標楷體" 16 pixels.
GridTableViewStyleSheet MainGridStyleSheet();
// The main window's web look: captions "標楷體" 16 pixels, money-green caption bars, cream groups,
// blue control borders.
ui::LookAndFeel MainWebLookAndFeel();

// The one main window; null before it exists and after it is gone.
extern TMainForm* MainForm;

// The session's user: null without a main window, before the first login and once the window is
// ending. A login again replaces it only when the server has accepted it (until then the user
// logged in before stays), so readers that run meanwhile, such as update handlers, find one; a
// reader that finds none treats the session as having no user: nothing is the user's.
const TKaUserInfo* SessionUser();
// The session's user for a step done in the user's name; raises "使用者未登入" without one.
const TKaUserInfo& RequireSessionUser();

// A connection of class T to its data module on the main window's channel and message, owned by
// owner (a window's or dialog's own connection).
template <class T>
T* NewMainConnection(QObject* owner)
{
    return TBaseGenRODataSnapConnection::CreateByChannel<T>(owner, *MainForm->ROMessage,
                                                            *MainForm->ROChannel);
}

}  // namespace casedesk

#include "shell/mdibase.h"

namespace casedesk {

template <class T>
T* TMainForm::ShowMDIForm(QPointer<T>& Reference)
{
    if (!Reference)
        Reference = TMDIBASE::Create<T>();
    ShowModuleWindow(Reference);
    return Reference;
}

}  // namespace casedesk

// Pictures of the client's windows as a user sees them, for a look by eye (not a test): the card
// prompt, the login window with the demo card, the message of a wrong PIN, the main window after
// login and a question box, against an in-process casedesk-localserver. Run under xvfb-run with
// QT_QPA_PLATFORM=xcb, with a window manager on the display to see titles and title-bar buttons:
//   casedesk_client_shots OUTDIR
// writes OUTDIR/card-prompt.png, login.png, wrong-pin.png, main.png, question.png, account.png
// (the account maintenance), application.png (an open professional application) (the whole
// screen: window frames and titles included) and main-menus.png.

#include "framework/gui/modal.h"
#include "framework/gui/questions.h"
#include "platform/ui/programlanguage.h"
#include "framework/gui/repository.h"
#include "framework/gui/widgetprompts.h"
#include "localserver/localserver.h"
#include "services/applicationend.h"
#include "services/contracts.h"
#include "shell/accountdialogs.h"
#include "shell/insertcarddialog.h"
#include "shell/mainform.h"
#include "shell/mdibase.h"
#include "shell/modulewindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace casedesk;

namespace {

void settle(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A module window standing in for one that is not built yet (for the picture only).
class StandInWindow : public TMDIBASE {
public:
    StandInWindow()
    {
        setWindowTitle(QStringLiteral("代用視窗"));
        setWidget(new QLabel(QStringLiteral("（此處為模組視窗）")));
    }
};
QPointer<StandInWindow> StandInForm;

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2) {
        err << "usage: casedesk_client_shots OUTDIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    ui::installProgramLanguage();
    QApplication::setApplicationName(QStringLiteral("Kavell"));
    InitializeScreenFramework();
    InstallWidgetPrompts();
    InstallWidgetCardPrompts();
    ServiceContracts contracts;

    QTemporaryDir work;
    QProcess tokens;
    tokens.start(QStringLiteral(CASEDESK_MAKE_TOKENS), {work.filePath(QStringLiteral("cards"))});
    if (!tokens.waitForFinished(120000) || tokens.exitCode() != 0) {
        err << "make-tokens failed\n";
        return 1;
    }
    qputenv("CASEDESK_CONFIG", QFile::encodeName(work.filePath(QStringLiteral("casedesk.ini"))));

    localserver::LocalServerOptions options;
    options.databasePath = work.filePath(QStringLiteral("server.db"));
    localserver::LocalServer server(options);
    server.listen(0);
    {
        QSettings settings(work.filePath(QStringLiteral("casedesk.ini")), QSettings::IniFormat);
        for (int i = 0; i < 5; ++i)
            settings.setValue(QStringLiteral("Servers/Host%1").arg(i),
                              QStringLiteral("127.0.0.1:%1").arg(server.port()));
    }

    ModalScript script;
    // The card prompt, with no card in the reader: shot, then cancelled.
    qputenv("SOFTHSM2_CONF", QFile::encodeName(work.filePath(QStringLiteral("cards/nocard/softhsm2.conf"))));
    ModalAnswers::setNextAnswer([&](QDialog& dialog) {
        settle(300);
        dialog.grab().save(out + QStringLiteral("/card-prompt.png"));
        dialog.reject();
    });
    TMainForm::Create().reset();
    ResetApplicationEnd();

    // The whole screen: the window as the window manager frames it, title and buttons included.
    const auto screenShot = [&](const QString& name) {
        settle(500);
        QGuiApplication::primaryScreen()->grabWindow(0).save(out + u'/' + name);
    };
    qputenv("SOFTHSM2_CONF", QFile::encodeName(work.filePath(QStringLiteral("cards/citizen/softhsm2.conf"))));
    ModalAnswers::setNextAnswer([&](QDialog& dialog) {  // a wrong PIN first
        dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(QStringLiteral("000000"));
        screenShot(QStringLiteral("login.png"));
        ModalAnswers::setNextAnswer([&](QDialog& message) {  // over the login window
            screenShot(QStringLiteral("wrong-pin.png"));
            message.done(QMessageBox::Ok);
        });
        dialog.findChild<QPushButton*>(QStringLiteral("bnOK"))->click();
        dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(QStringLiteral("123456"));
        dialog.findChild<QPushButton*>(QStringLiteral("bnOK"))->click();
    });
    std::unique_ptr<TMainForm> form = TMainForm::Create();
    if (!ShowMainForm()) {
        err << "the login did not open the main window: " << ModalAnswers::failures().join(u'\n') << "\n";
        return 1;
    }
    form->showMaximized();
    screenShot(QStringLiteral("main.png"));
    ModalAnswers::setNextAnswer([&](QDialog& dialog) {
        screenShot(QStringLiteral("question.png"));
        dialog.reject();
    });
    AskDelete();

    // The account dialogs: the professional's maintenance, and his record as an open application.
    ModalAnswers::setNextAnswer([&](QDialog& dialog) {
        screenShot(QStringLiteral("account.png"));
        dialog.reject();
    });
    ShowKaUserDialog();
    server.database().exec(
        QStringLiteral("UPDATE KaUSER SET ACTIVE = '', KaUISS = 1 WHERE KaUSERID = 'A123456789'"));
    ModalAnswers::setNextAnswer([&](QDialog& dialog) {
        screenShot(QStringLiteral("application.png"));
        dialog.reject();
    });
    TEvCustomDialog::Create<TNewKaUserDialog>(QStringLiteral("A123456789"), QStringLiteral("王小明"))
        ->Execute();

    // The same window with stand-ins for the module windows that are not built yet, to see the
    // menus, an MDI child and the window bar: the whole screen with the open menu.
    for (const MenuEntryInfo& info : MainMenuEntries())
        RegisterMenuCommand(info.entry, [] { MainForm->ShowMDIForm(StandInForm); });
    form->SetupUserMenus();
    form->MenuAction(MenuEntry::CAM)->trigger();
    form->move(0, 0);
    settle(300);
    auto* menu = form->findChild<QMenu*>(QStringLiteral("mnuFile"));
    auto* bar = qobject_cast<QMenuBar*>(menu->parentWidget());
    if (!bar)
        bar = form->menuWidget()->findChildren<QMenuBar*>().value(0);
    menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
    settle(500);
    QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/main-menus.png"));
    menu->hide();
    err << "pictures in " << out << "\n";
    return 0;
}

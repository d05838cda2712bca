#include "shell/programstart.h"

#include "framework/core/tempfiles.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/repository.h"
#include "framework/gui/singleinstance.h"
#include "framework/gui/widgetprompts.h"
#include "platform/ui/programlanguage.h"
#include "services/applicationend.h"
#include "services/contracts.h"
#include "shell/insertcarddialog.h"

#include <QFileInfo>
#include <QScreen>

#include <cstdio>

namespace casedesk {

TClientApplication::TClientApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TClientApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}

bool IsProgramNameAccepted(const QString& programPath)
{
    return QFileInfo(programPath).fileName().toUpper() == QLatin1String("CASEDESK");
}

QString WrongProgramNameMessage()
{
    return QStringLiteral("請勿修改程式名稱，系統將無法自行更新，請重新安裝本系統");
}

ClientStart StartClient(const QStringList& arguments, MainFormOptions options)
{
    // The application's title. It is not made Qt's display name, which Qt would add to the
    // title of every window.
    QApplication::setApplicationName(QStringLiteral("Kavell"));

    ClientStart start;
    if (!IsProgramNameAccepted(arguments.value(0))) {
        // Also on the error stream, for whoever started it from a terminal or a script.
        std::fprintf(stderr, "%s\n", WrongProgramNameMessage().toUtf8().constData());
        std::fflush(stderr);
        ShowErrorMessage(WrongProgramNameMessage());
        start.outcome = ClientStart::Outcome::WrongName;
        return start;
    }
    bool guardFailed = false;
    if (!SingleInstanceCheck(&guardFailed)) {
        start.outcome = guardFailed ? ClientStart::Outcome::GuardFailed : ClientStart::Outcome::OtherInstance;
        return start;
    }

    options.arguments = arguments;
    try {
        start.form = TMainForm::Create(options);
    } catch (const std::exception& e) {
        // A step before the login (a picture of the program, a setting) failed.
        start.form.reset();
        ShowErrorMessage(QString::fromUtf8(e.what()));
        RequestApplicationEnd(kFailedEndExitCode);
    }
    if (!start.form || !ShowMainForm() || ApplicationEndRequested()) {
        start.form.reset();
        start.outcome = ClientStart::Outcome::Ended;
        return start;
    }
    // Without a window manager (a bare X server) nobody acts on the request to maximise: the
    // window is first given the screen's working area, so it fills the screen either way.
    if (const QScreen* screen = start.form->screen())
        start.form->setGeometry(screen->availableGeometry());
    start.form->showMaximized();
    start.outcome = ClientStart::Outcome::Running;
    return start;
}

int RunClient(const QStringList& arguments)
{
    ui::installProgramLanguage();
    InitializeScreenFramework();
    InstallWidgetPrompts();
    InstallWidgetCardPrompts();
    ServiceContracts contracts;

    ClientStart start = StartClient(arguments);
    int code = 0;
    switch (start.outcome) {
        case ClientStart::Outcome::Running:
            code = RunMessageLoop();
            break;
        case ClientStart::Outcome::WrongName:
        case ClientStart::Outcome::GuardFailed:
            code = kFailedEndExitCode;
            break;
        case ClientStart::Outcome::OtherInstance:
            break;
        case ClientStart::Outcome::Ended:
            code = ApplicationExitCode();
            break;
    }
    start.form.reset();
    TempFiles::instance().deleteAll();
    return code;
}

}  // namespace casedesk

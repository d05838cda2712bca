#include "shell/programstart.h"

#include "framework/core/tempfiles.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/repository.h"
#include "framework/gui/singleinstance.h"
#include "framework/gui/widgetprompts.h"
#include "services/applicationend.h"
#include "services/contracts.h"
#include "shell/insertcarddialog.h"

#include <QFileInfo>
#include <QLocale>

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
    QApplication::setApplicationName(QStringLiteral("Kavell"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kavell"));

    ClientStart start;
    if (!IsProgramNameAccepted(arguments.value(0))) {
        // Also on the error stream, for whoever started it from a terminal or a script.
        std::fprintf(stderr, "%s\n", WrongProgramNameMessage().toUtf8().constData());
        std::fflush(stderr);
        ShowErrorMessage(WrongProgramNameMessage());
        start.outcome = ClientStart::Outcome::WrongName;
        return start;
    }
    if (!SingleInstanceCheck()) {
        start.outcome = ClientStart::Outcome::OtherInstance;
        return start;
    }

    options.arguments = arguments;
    try {
        start.form = TMainForm::Create(options);
    } catch (const std::exception& e) {
        // A step before the login (a picture of the program, a setting) failed.
        start.form.reset();
        ShowErrorMessage(QString::fromUtf8(e.what()));
        RequestApplicationEnd();
    }
    if (!start.form || !ShowMainForm() || ApplicationEndRequested()) {
        start.form.reset();
        start.outcome = ClientStart::Outcome::Ended;
        return start;
    }
    start.form->showMaximized();
    start.outcome = ClientStart::Outcome::Running;
    return start;
}

int RunClient(const QStringList& arguments)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    InitializeScreenFramework();
    InstallWidgetPrompts();
    InstallWidgetCardPrompts();
    ServiceContracts contracts;

    ClientStart start = StartClient(arguments);
    int code = 0;
    if (start.outcome == ClientStart::Outcome::Running)
        code = RunMessageLoop();
    else if (start.outcome == ClientStart::Outcome::WrongName)
        code = 1;
    start.form.reset();
    TempFiles::instance().deleteAll();
    return code;
}

}  // namespace casedesk

#pragma once
// The client's main block, after the application object exists: the application title, the
// program-name check (the updater replaces the program by its name), the single-instance guard,
// and the main window with its start-up sequence; then the message loop.

#include "shell/mainform.h"

#include <QApplication>
#include <QStringList>

#include <memory>

namespace casedesk {

// The application object of the client: a failure that leaves an event handler goes to the
// application-wide handler (shown after the central rewrite) instead of ending the program.
class TClientApplication : public QApplication {
    Q_OBJECT
public:
    TClientApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's file name, upper-cased, must be "CASEDESK".
bool IsProgramNameAccepted(const QString& programPath);
QString WrongProgramNameMessage();

struct ClientStart {
    enum class Outcome {
        WrongName,      // the message was shown; nothing else happened
        OtherInstance,  // another instance runs and was asked to come forward
        GuardFailed,    // the single-instance guard could not be made (its message was shown)
        Ended,          // the start-up sequence ended the client (login refused, failure shown)
        Running,        // the main window is shown
    };
    Outcome outcome = Outcome::Ended;
    std::unique_ptr<TMainForm> form;
};

// The start-up steps before the message loop. arguments: the command line, program first.
ClientStart StartClient(const QStringList& arguments, MainFormOptions options = {});

// The whole run: the start-up steps, the message loop, the end. The exit code is 0 for a run the
// user ended, a cancelled login or a hand-over (to the running instance, to the updater), and
// not 0 for a start or run that ends on an error.
int RunClient(const QStringList& arguments);

}  // namespace casedesk

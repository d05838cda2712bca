#include "services/applicationend.h"

#include <QCoreApplication>

namespace casedesk {
namespace {

struct EndState {
    bool requested = false;
    int exitCode = 0;
    bool showMainForm = true;
    bool loopRunning = false;
    ApplicationEndAction action;
};

EndState& state()
{
    static EndState s;
    return s;
}

void defaultAction()
{
    // Before the message loop runs there is nothing to leave: RunMessageLoop sees the request.
    // QCoreApplication::exit would also make every later local loop (a remote call's wait, a
    // modal window) return at once, so it is only used while the loop runs.
    if (state().loopRunning)
        QCoreApplication::exit(state().exitCode);
}

}  // namespace

void RequestApplicationEnd(int exitCode)
{
    state().requested = true;
    if (state().exitCode == 0)
        state().exitCode = exitCode;
    if (state().action)
        state().action();
    else
        defaultAction();
}

bool ApplicationEndRequested()
{
    return state().requested;
}

int ApplicationExitCode()
{
    return state().exitCode;
}

void SetShowMainForm(bool show)
{
    state().showMainForm = show;
}

bool ShowMainForm()
{
    return state().showMainForm;
}

ApplicationEndAction SetApplicationEndAction(ApplicationEndAction action)
{
    ApplicationEndAction previous = std::move(state().action);
    state().action = std::move(action);
    return previous;
}

void ResetApplicationEnd()
{
    state().requested = false;
    state().exitCode = 0;
    state().showMainForm = true;
}

int RunMessageLoop()
{
    if (state().requested)
        return state().exitCode;
    state().loopRunning = true;
    const int code = QCoreApplication::exec();
    state().loopRunning = false;
    return code;
}

}  // namespace casedesk

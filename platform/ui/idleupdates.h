#pragma once
// Enabled states that follow the program's state: handlers registered here run when the program
// falls idle after the user did something, and a few times a second while their window shows,
// as the original toolkit ran its actions' update handlers.
//
// A handler only reads state. One that fails anyway stops nothing: the handlers after it run in
// the same pass, every later pass runs as before (the failing one too, in case it recovers), and
// its failure is reported once, after the pass, to the handler's own failure report; a failure
// that comes back in later passes is not reported again.

#include <QObject>
#include <QWidget>

#include <exception>
#include <functional>

namespace casedesk::ui {

// Told of an update handler's first failure, outside the pass that ran it.
using IdleUpdateFailure = std::function<void(std::exception_ptr failure)>;

// Registers an update handler for as long as owner lives. window() tells whether it matters now:
// handlers run only while that widget's window is visible (null: always). failed: where the
// handler's failure is reported (none: a warning of Qt's).
void registerIdleUpdate(QObject* owner, std::function<QWidget*()> window, std::function<void()> update,
                        IdleUpdateFailure failed = {});
// Runs every registered handler whose window is visible, now.
void runIdleUpdates();

}  // namespace casedesk::ui

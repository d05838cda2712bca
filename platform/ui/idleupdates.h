#pragma once
// Enabled states that follow the program's state: handlers registered here run when the program
// falls idle after the user did something, and a few times a second while their window shows,
// as the original toolkit ran its actions' update handlers.

#include <QObject>
#include <QWidget>

#include <functional>

namespace casedesk::ui {

// Registers an update handler for as long as owner lives. window() tells whether it matters now:
// handlers run only while that widget's window is visible (null: always).
void registerIdleUpdate(QObject* owner, std::function<QWidget*()> window, std::function<void()> update);
// Runs every registered handler whose window is visible, now.
void runIdleUpdates();

}  // namespace casedesk::ui

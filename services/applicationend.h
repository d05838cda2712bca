#pragma once
// How the update step, the version watchdog and the start-up ask the client to end. The request
// is remembered, so that a start that has not reached its message loop yet does not go on and
// the modal windows that would follow are not shown; once the message loop runs, the request
// also leaves it (and any modal loop running inside it). Tests install an action of their own.

#include <functional>

namespace casedesk {

// Ends the client: remembers the request, then runs the action (by default: leave the message
// loop when it runs; before it runs, RunMessageLoop will not enter it).
void RequestApplicationEnd();
bool ApplicationEndRequested();

// "Do not show the main window": a start-up step that ends the client before the window shows.
void SetShowMainForm(bool show);
bool ShowMainForm();

using ApplicationEndAction = std::function<void()>;
// Replaces the action run by RequestApplicationEnd; returns the previous one. Empty: the default.
ApplicationEndAction SetApplicationEndAction(ApplicationEndAction action);

// Forgets a request and shows the main window again (tests, between runs).
void ResetApplicationEnd();

// Runs the application's message loop unless the end was requested already; its exit code.
int RunMessageLoop();

}  // namespace casedesk

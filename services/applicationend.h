#pragma once
// How the update step, the version watchdog and the start-up ask the client to end. The request
// is remembered, so that a start that has not reached its message loop yet does not go on and
// the modal windows that would follow are not shown; once the message loop runs, the request
// also leaves it (and any modal loop running inside it). Tests install an action of their own.

#include <functional>

namespace casedesk {

// The exit code of a client that ends on an error (a failed start, a clock too far off).
inline constexpr int kFailedEndExitCode = 1;

// Ends the client: remembers the request and its exit code, then runs the action (by default:
// leave the message loop when it runs; before it runs, RunMessageLoop will not enter it).
// exitCode: 0 for an end the user or the program chose (a cancelled login, the hand-over to the
// updater), kFailedEndExitCode for an end on an error. A failure's code is kept when a later
// request asks for 0.
void RequestApplicationEnd(int exitCode = 0);
bool ApplicationEndRequested();
// The exit code the requested end asked for (0 when none was requested).
int ApplicationExitCode();

// "Do not show the main window": a start-up step that ends the client before the window shows.
void SetShowMainForm(bool show);
bool ShowMainForm();

using ApplicationEndAction = std::function<void()>;
// Replaces the action run by RequestApplicationEnd; returns the previous one. Empty: the default.
ApplicationEndAction SetApplicationEndAction(ApplicationEndAction action);

// Forgets a request and shows the main window again (tests, between runs).
void ResetApplicationEnd();

// Runs the application's message loop unless the end was requested already; its exit code (the
// requested end's when it was).
int RunMessageLoop();

}  // namespace casedesk

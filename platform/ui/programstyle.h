#pragma once
// The program's widget style: one look on every desktop (Fusion), combo boxes that honour their
// drop-down row count, and the hint timings of the status bar's hint controller.

namespace casedesk::ui {

// Installs the style on the application (once; later calls do nothing).
void installProgramStyle();
// Milliseconds before a hint shows (the hint pause).
void setHintPause(int milliseconds);
int hintPause();

}  // namespace casedesk::ui

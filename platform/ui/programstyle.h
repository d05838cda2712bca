#pragma once
// The program's widget style: one look on every desktop (Fusion), combo boxes that honour their
// drop-down row count, the hint timings of the status bar's hint controller, and item views that
// say how far in their cells' text stands.

class QWidget;

namespace casedesk::ui {

// The item view draws its cells' text `pixels` in from each side of the cell, in place of the
// style's own margin, for as long as it lives (the grids' 2 pixels, which their column width rule
// counts on).
void setCellTextIndent(QWidget* itemView, int pixels);

// Installs the style on the application (once; later calls do nothing).
void installProgramStyle();
// Milliseconds before a hint shows (the hint pause).
void setHintPause(int milliseconds);
int hintPause();

}  // namespace casedesk::ui

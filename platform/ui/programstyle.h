#pragma once
// The program's widget style: one look on every desktop (Fusion), combo boxes that honour their
// drop-down row count and whose drop-down list is as wide as its longest entry (wider than its box
// where the entries are), the hint timings of the status bar's hint controller, item views that
// say how far in their cells' text stands, and menu bars whose menus behind a separator stand at
// the right end and whose menu highlighted from the keyboard shows.

class QComboBox;
class QWidget;

namespace casedesk::ui {

// The item view draws its cells' text `pixels` in from each side of the cell, in place of the
// style's own margin, for as long as it lives (the grids' 2 pixels, which their column width rule
// counts on).
void setCellTextIndent(QWidget* itemView, int pixels);

// The width the box's drop-down list takes to show its longest entry whole (its frame, and the
// scroll bar where the rows scroll, counted); 0 for an empty box.
int dropDownListWidth(const QComboBox& box);

// Installs the style on the application (once; later calls do nothing).
void installProgramStyle();
// Milliseconds before a hint shows (the hint pause).
void setHintPause(int milliseconds);
int hintPause();

}  // namespace casedesk::ui

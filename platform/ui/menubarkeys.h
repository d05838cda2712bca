#pragma once
// F10 for a menu bar, as on the desktops the program's users come from: it does what a lone Alt
// does, putting the bar in its keyboard mode (its first menu highlighted; Left and Right go round
// the menus, Down or Enter opens the highlighted one, Esc leaves) and taking it out again.

class QMenuBar;

namespace casedesk::ui {

// F10 in the bar's window works the bar, for as long as the bar lives.
void addMenuBarKey(QMenuBar* bar);

}  // namespace casedesk::ui

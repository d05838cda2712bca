#pragma once
// Where the user's typing goes when a window or a page comes up: its first field in the tab order,
// never a control that only passes its focus on or a page control's row of tabs, on which nothing
// shows the focus until a key is pressed.

class QWidget;

namespace casedesk::ui {

// w is a field Tab stops on inside scope: it takes Tab, is enabled and shows with scope, belongs
// to scope's window (not to a drop-down's popup), passes its focus to no other widget and is no
// page control's row of tabs (the first field of a page is on the page).
bool isFieldStop(const QWidget& w, const QWidget& scope);

// The first field stop inside scope in its window's tab order, or null.
QWidget* firstFieldStop(const QWidget& scope);

}  // namespace casedesk::ui

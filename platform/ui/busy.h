#pragma once
// A long step on the UI thread that keeps its window painted: while a BusyScope lives, the
// windows that own the step refuse to close, and pending events processed through
// processPendingEvents() reach the program without the user's input (clicks and keys typed in
// the meantime are dropped, so nothing else can start, and no tab or window goes away under the
// step).

#include <QList>
#include <QPointer>
#include <QWidget>

namespace casedesk::ui {

class BusyScope {
public:
    // owner: the widget whose window (and that window's parent windows) may not close.
    explicit BusyScope(QWidget* owner);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // True while any scope lives.
    static bool active();
    // True when the window is held open by a live scope.
    static bool holdsOpen(const QWidget* window);
    // Processes the events waiting now (repaints, timers, network), dropping user input.
    static void processPendingEvents();

private:
    QList<QPointer<QWidget>> m_windows;
};

}  // namespace casedesk::ui

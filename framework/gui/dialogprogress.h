#pragma once
// A dialog's long step: its progress bar counting up, the hourglass, and a busy scope that drops
// the user's input and keeps the dialog (and the windows under it) from closing while it runs.

#include "platform/ui/busy.h"

#include <QString>

#include <memory>

class QWidget;

namespace casedesk {

class TevProgressBar;

class DialogProgress {
public:
    DialogProgress() = default;
    ~DialogProgress();  // gives the cursor back if a step is still running
    DialogProgress(const DialogProgress&) = delete;
    DialogProgress& operator=(const DialogProgress&) = delete;

    // Shows the bar (its layout item) counting to count and starts the busy scope over owner.
    void Begin(QWidget* owner, TevProgressBar* bar, int count);
    // One step further; the dialog keeps painting.
    void Step(TevProgressBar* bar);
    // Hides the bar and ends the busy scope.
    void End(TevProgressBar* bar);

private:
    bool m_cursorSet = false;
    std::unique_ptr<ui::BusyScope> m_busy;
};

}  // namespace casedesk

#pragma once
// Whether a window shows all its controls whole, as the user sees it at its own size: every fault
// named by the control it concerns. A window does not fit when
//   - a layout control shows a horizontal scroll bar, or a vertical one that is not the window's
//     own scrolling as a whole (allowed only where the window stands at the screen's limit),
//   - a control lies outside the control that holds it (cut off), or a button or label shows
//     only in part because a holder further up clips it where nothing scrolls it into view,
//   - a label or button shows less than its line of text (clipped), a group's caption bar less
//     than its caption, a tab less than its caption or lies off its bar,
//   - a control lies beyond the window's visible width, reached only by scrolling sideways,
//   - a control is narrower than the width its screen gave it (squeezed),
//   - a grid shows fewer than two rows, or fewer than five on the page of a page control,
//   - a read-only text (instructions) is read only by scrolling sideways,
//   - a drop-down list is narrower than its longest entry,
//   - the window reaches beyond the screen's work area.
// Inside a scrolling view that is not a layout control (a grid, a memo, a form page) nothing is
// looked at: those scroll their content by design.

#include <QString>
#include <QStringList>

class QWidget;

namespace casedesk::test {

// Lets pending layouts and paints happen.
void SettleLayouts();

// The faults of the window (a dialog, or a module window with its frame); where names it in
// each fault.
QStringList FitFaults(QWidget& window, const QString& where);

}  // namespace casedesk::test

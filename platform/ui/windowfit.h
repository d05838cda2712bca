#pragma once
// Restored windows of an MDI area inside its work area (the area's viewport). A restored window
// keeps its place and its size where it lies wholly inside; where it sticks out it is moved in,
// and where it is wider or higher than the area it is shrunk to the area's width or height (never
// below its minimum size: a window whose minimum is larger starts at the area's left or top).

#include <QRect>
#include <QSize>

class QMdiArea;

namespace casedesk::ui {

// Where the window goes in the area.
QRect FittedGeometry(const QRect& window, const QRect& area, const QSize& minimum = QSize(0, 0));

// Every restored window of the area (neither maximised nor minimised) fitted into its work area.
// Nothing while the area is not shown: its viewport has no size of its own yet.
void FitRestoredWindows(QMdiArea& area);

}  // namespace casedesk::ui

#include "platform/ui/windowfit.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace casedesk::ui {
namespace {

// The window's start along one side of the area: where it was, moved in so that its far end is
// inside, its near end never before the area's.
int FittedStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

QRect FittedGeometry(const QRect& window, const QRect& area, const QSize& minimum)
{
    const QSize size = window.size().boundedTo(area.size()).expandedTo(minimum);
    return QRect(QPoint(FittedStart(window.x(), size.width(), area.x(), area.width()),
                        FittedStart(window.y(), size.height(), area.y(), area.height())),
                 size);
}

void FitRestoredWindows(QMdiArea& area)
{
    if (!area.isVisible())
        return;
    const QRect workArea = area.viewport()->rect();
    if (workArea.isEmpty())
        return;
    const QList<QMdiSubWindow*> windows = area.subWindowList();
    for (QMdiSubWindow* window : windows) {
        if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
            continue;
        const QRect fitted = FittedGeometry(window->geometry(), workArea, window->minimumSize());
        if (fitted != window->geometry())
            window->setGeometry(fitted);
    }
}

}  // namespace casedesk::ui

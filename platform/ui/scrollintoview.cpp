#include "platform/ui/scrollintoview.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace casedesk::ui {
namespace {

// How far to scroll to show the span first..last in the span shown: its end comes into view, then
// its start, which wins where the span is the longer.
int ScrollBy(int first, int last, int shownFirst, int shownLast)
{
    int by = last > shownLast ? last - shownLast : 0;
    if (first - by < shownFirst)
        by = first - shownFirst;
    return by;
}

}  // namespace

void scrollIntoView(QWidget& widget, QRect rect)
{
    for (QWidget* w = widget.parentWidget(); w && !rect.isEmpty(); w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area && area->widget() && area->widget()->isAncestorOf(&widget)) {
            const QWidget* port = area->viewport();
            const auto shown = [&] { return QRect(widget.mapFrom(port, QPoint(0, 0)), port->size()); };
            const QRect before = shown();
            QScrollBar* across = area->horizontalScrollBar();
            QScrollBar* down = area->verticalScrollBar();
            across->setValue(across->value() +
                             ScrollBy(rect.left(), rect.right(), before.left(), before.right()));
            down->setValue(down->value() +
                           ScrollBy(rect.top(), rect.bottom(), before.top(), before.bottom()));
            rect &= shown();
        }
        if (w->isWindow())
            break;
    }
}

void scrollIntoView(QWidget& widget)
{
    scrollIntoView(widget, widget.rect());
}

}  // namespace casedesk::ui

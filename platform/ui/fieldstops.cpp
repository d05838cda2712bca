#include "platform/ui/fieldstops.h"

#include <QTabBar>
#include <QWidget>

namespace casedesk::ui {

bool isFieldStop(const QWidget& w, const QWidget& scope)
{
    return &w != &scope && (w.focusPolicy() & Qt::TabFocus) != 0 && w.window() == scope.window() &&
           w.isVisibleTo(&scope) && w.isEnabled() && !w.focusProxy() && !qobject_cast<const QTabBar*>(&w);
}

QWidget* firstFieldStop(const QWidget& scope)
{
    for (QWidget* w = scope.nextInFocusChain(); w && w != &scope; w = w->nextInFocusChain())
        if (scope.isAncestorOf(w) && isFieldStop(*w, scope))
            return w;
    return nullptr;
}

}  // namespace casedesk::ui

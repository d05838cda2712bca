#include "platform/ui/applicationhint.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace casedesk::ui {

ApplicationHint::ApplicationHint()
{
    qApp->installEventFilter(this);
}

ApplicationHint* ApplicationHint::instance()
{
    static QPointer<ApplicationHint> hint;
    if (!hint && qApp) {
        hint = new ApplicationHint;
        hint->setParent(qApp);
    }
    return hint;
}

void ApplicationHint::setHint(const QString& hint)
{
    if (m_hint == hint)
        return;
    m_hint = hint;
    emit hintChanged(hint);
}

bool ApplicationHint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            QString hint;
            for (QWidget* c = w; c; c = c->parentWidget()) {
                if (!c->statusTip().isEmpty() || !c->toolTip().isEmpty()) {
                    hint = c->statusTip().isEmpty() ? c->toolTip() : c->statusTip();
                    break;
                }
                if (c->isWindow())
                    break;
            }
            setHint(hint);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace casedesk::ui

#include "platform/ui/applicationhint.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace casedesk::ui {

namespace {

// The hint of the control, or of the nearest one around it within its window that has one.
QString hintAround(const QWidget* w)
{
    for (const QWidget* c = w; c; c = c->parentWidget()) {
        if (!c->statusTip().isEmpty())
            return c->statusTip();
        if (!c->toolTip().isEmpty())
            return c->toolTip();
        if (c->isWindow())
            break;
    }
    return QString();
}

}  // namespace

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
    // The pointer entering a control shows its hint. Leaving it, the pointer is over the control
    // around it (which gets no Enter of its own when it was entered before) or out of the
    // window; a control entered next sets its hint after this.
    const QEvent::Type type = event->type();
    if (type != QEvent::Enter && type != QEvent::Leave)
        return QObject::eventFilter(watched, event);
    if (auto* w = qobject_cast<QWidget*>(watched)) {
        if (type == QEvent::Enter)
            setHint(hintAround(w));
        else
            setHint(w->isWindow() ? QString() : hintAround(w->parentWidget()));
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace casedesk::ui

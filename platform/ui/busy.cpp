#include "platform/ui/busy.h"

#include <QApplication>
#include <QCloseEvent>

#include <algorithm>

namespace casedesk::ui {
namespace {

class BusyFilter : public QObject {
public:
    QList<BusyScope*> scopes;
    QList<QList<QPointer<QWidget>>*> windowLists;
    int processing = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::Close:
                if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && holds(w)) {
                    event->ignore();
                    return true;
                }
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                if (processing > 0)
                    return true;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

    bool holds(const QWidget* window) const
    {
        for (const auto* list : windowLists) {
            for (const auto& w : *list) {
                if (w == window)
                    return true;
            }
        }
        return false;
    }
};

BusyFilter* filter()
{
    static BusyFilter* instance = nullptr;
    if (!instance && qApp) {
        instance = new BusyFilter;
        instance->setParent(qApp);
    }
    return instance;
}

}  // namespace

BusyScope::BusyScope(QWidget* owner)
{
    for (QWidget* w = owner ? owner->window() : nullptr; w;) {
        m_windows.append(w);
        QWidget* parent = w->parentWidget();
        w = parent ? parent->window() : nullptr;
    }
    if (BusyFilter* f = filter()) {
        if (f->scopes.isEmpty())
            qApp->installEventFilter(f);
        f->scopes.append(this);
        f->windowLists.append(&m_windows);
    }
}

BusyScope::~BusyScope()
{
    if (BusyFilter* f = filter()) {
        f->scopes.removeAll(this);
        f->windowLists.removeAll(&m_windows);
        if (f->scopes.isEmpty())
            qApp->removeEventFilter(f);
    }
}

bool BusyScope::active()
{
    BusyFilter* f = filter();
    return f && !f->scopes.isEmpty();
}

bool BusyScope::holdsOpen(const QWidget* window)
{
    BusyFilter* f = filter();
    return f && f->holds(window);
}

void BusyScope::processPendingEvents()
{
    BusyFilter* f = filter();
    if (!f)
        return;
    const bool installed = !f->scopes.isEmpty();
    if (!installed)
        qApp->installEventFilter(f);
    ++f->processing;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --f->processing;
    if (!installed)
        qApp->removeEventFilter(f);
}

}  // namespace casedesk::ui

#include "platform/ui/idleupdates.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace casedesk::ui {
namespace {

class IdleUpdates : public QObject {
public:
    struct Entry {
        QPointer<QObject> owner;
        std::function<QWidget*()> window;
        std::function<void()> update;
    };

    IdleUpdates()
    {
        m_heartbeat.setInterval(200);
        connect(&m_heartbeat, &QTimer::timeout, this, [this] { runAll(); });
        m_soon.setSingleShot(true);
        m_soon.setInterval(0);
        connect(&m_soon, &QTimer::timeout, this, [this] { runAll(); });
        qApp->installEventFilter(this);
    }

    void add(Entry entry)
    {
        m_entries.push_back(std::move(entry));
        if (!m_heartbeat.isActive())
            m_heartbeat.start();
    }

    void runAll()
    {
        if (m_running)
            return;
        m_running = true;
        // Handlers may register further ones; walk by index over a list that may grow.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].owner)
                continue;
            QWidget* w = m_entries[i].window ? m_entries[i].window() : nullptr;
            if (m_entries[i].window && (!w || !w->window()->isVisible()))
                continue;
            auto update = m_entries[i].update;
            if (update)
                update();
        }
        std::erase_if(m_entries, [](const Entry& e) { return !e.owner; });
        m_running = false;
        if (m_entries.empty())
            m_heartbeat.stop();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::KeyRelease:
            case QEvent::MouseButtonRelease:
            case QEvent::FocusIn:
            case QEvent::Show:
                if (!m_soon.isActive())
                    m_soon.start();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<Entry> m_entries;
    QTimer m_heartbeat;
    QTimer m_soon;
    bool m_running = false;
};

IdleUpdates* instance()
{
    static QPointer<IdleUpdates> updates;
    if (!updates && qApp) {
        updates = new IdleUpdates;
        updates->setParent(qApp);
    }
    return updates;
}

}  // namespace

void registerIdleUpdate(QObject* owner, std::function<QWidget*()> window, std::function<void()> update)
{
    if (IdleUpdates* u = instance())
        u->add({owner, std::move(window), std::move(update)});
}

void runIdleUpdates()
{
    if (IdleUpdates* u = instance())
        u->runAll();
}

}  // namespace casedesk::ui

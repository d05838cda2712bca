/*
 * Keeps a list of update handlers and runs them in passes, started by a 200 ms timer and by a
 * zero-delay timer that an application-wide event filter sets off after key releases, mouse
 * releases, focus changes and shows. One object, made on first use and parented to the
 * application, holds the list and both timers. A pass skips handlers whose owner is gone or whose
 * window is hidden, catches what they throw, drops ownerless entries and then reports the
 * failures. The two public functions go through that object and do nothing while there is no
 * application.
 */
#include "platform/ui/idleupdates.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <vector>

namespace casedesk::ui {
namespace {

class IdleUpdates : public QObject {
public:
    struct Entry {
        QPointer<QObject> owner;
        std::function<QWidget*()> window;
        std::function<void()> update;
        IdleUpdateFailure failed;
        bool failureReported = false;
    };

    IdleUpdates()
    {
        m_heartbeat.setInterval(200);
        connect(&m_heartbeat, &QTimer::timeout, this, [this] { runAll(); });
        // Single shot with no delay: a click that causes a release, a focus change and a show
        // starts one pass, run once the pending events are handled.
        m_soon.setSingleShot(true);
        m_soon.setInterval(0);
        connect(&m_soon, &QTimer::timeout, this, [this] { runAll(); });
        qApp->installEventFilter(this);
    }

    void add(Entry entry)
    {
        m_entries.push_back(std::move(entry));
        // runAll stops the heartbeat when the list runs empty, so the next registration has to
        // start it again.
        if (!m_heartbeat.isActive())
            m_heartbeat.start();
    }

    void runAll()
    {
        // A handler may call runIdleUpdates or spin an event loop in which a timer fires; the
        // inner call then does nothing and the outer pass goes on.
        if (m_running)
            return;
        std::vector<std::pair<std::exception_ptr, IdleUpdateFailure>> failures;
        {
            const Running running(m_running);
            // Handlers may register further ones; walk by index over a list that may grow.
            for (std::size_t i = 0; i < m_entries.size(); ++i) {
                if (std::exception_ptr failure = runOne(i); failure && !m_entries[i].failureReported) {
                    m_entries[i].failureReported = true;
                    failures.emplace_back(std::move(failure), m_entries[i].failed);
                }
            }
            // Erasing waits until the loop is over, since it shifts the indices the loop walks by.
            std::erase_if(m_entries, [](const Entry& e) { return !e.owner; });
        }
        if (m_entries.empty())
            m_heartbeat.stop();
        // Told after the pass, so a report that shows a box holds up no handler; passes run on
        // while it shows.
        for (auto& [failure, failed] : failures)
            report(failure, failed);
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
    // Marks a pass as running for as long as it lives, however the pass ends.
    class Running {
    public:
        explicit Running(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Running() { m_flag = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        bool& m_flag;
    };

    // Runs entry i's handler when its window shows; its failure, if it failed.
    std::exception_ptr runOne(std::size_t i)
    {
        try {
            if (!m_entries[i].owner)
                return nullptr;
            if (m_entries[i].window) {
                QWidget* w = m_entries[i].window();
                if (!w || !w->window()->isVisible())
                    return nullptr;
            }
            // A copy, because the handler may register another one; the growing vector would move
            // its entries and destroy the function while it runs.
            const auto update = m_entries[i].update;
            if (update)
                update();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    static void report(const std::exception_ptr& failure, const IdleUpdateFailure& failed)
    {
        if (failed) {
            failed(failure);
            return;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            qWarning("An update handler failed: %s", e.what());
        } catch (...) {
            qWarning("An update handler failed");
        }
    }

    std::vector<Entry> m_entries;
    QTimer m_heartbeat;
    QTimer m_soon;
    bool m_running = false;
};

IdleUpdates* instance()
{
    static QPointer<IdleUpdates> updates;
    // The QPointer turns null when the application deletes its child, so a later application gets
    // a new object.
    if (!updates && qApp) {
        updates = new IdleUpdates;
        updates->setParent(qApp);
    }
    return updates;
}

}  // namespace

void registerIdleUpdate(QObject* owner, std::function<QWidget*()> window, std::function<void()> update,
                        IdleUpdateFailure failed)
{
    if (IdleUpdates* u = instance())
        u->add({owner, std::move(window), std::move(update), std::move(failed)});
}

void runIdleUpdates()
{
    if (IdleUpdates* u = instance())
        u->runAll();
}

}  // namespace casedesk::ui

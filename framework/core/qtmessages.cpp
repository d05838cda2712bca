#include "framework/core/qtmessages.h"

#include <QMutex>
#include <QMutexLocker>

namespace casedesk {

namespace {

// What the handler reads, from any thread that speaks while a DroppedQtMessages lives. The
// previous handler stays after the end, for a message already on its way to this one.
QBasicMutex s_lock;
QStringList s_dropped;
QtMessageHandler s_previous = nullptr;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler previous;
    {
        const QMutexLocker lock(&s_lock);
        if (s_dropped.contains(message))
            return;
        previous = s_previous;
    }
    if (previous)
        previous(type, context, message);
}

}  // namespace

DroppedQtMessages::DroppedQtMessages(QStringList texts)
{
    // Held while the handler is swapped, so that a message from another thread waits for the
    // previous handler to be known rather than being lost.
    const QMutexLocker lock(&s_lock);
    Q_ASSERT(s_dropped.isEmpty());
    s_dropped = std::move(texts);
    s_previous = qInstallMessageHandler(&PassOn);  // Qt's own when none was installed
}

DroppedQtMessages::~DroppedQtMessages()
{
    QtMessageHandler previous;
    {
        const QMutexLocker lock(&s_lock);
        s_dropped.clear();
        previous = s_previous;
    }
    qInstallMessageHandler(previous);
}

}  // namespace casedesk

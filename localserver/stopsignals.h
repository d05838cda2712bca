#pragma once
// Ends the event loop cleanly on SIGTERM, SIGINT or SIGHUP: the signal handler only writes a
// byte to a socket pair, and the loop picks it up and quits the application.

#include <QObject>

class QSocketNotifier;

namespace casedesk::localserver {

class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace casedesk::localserver

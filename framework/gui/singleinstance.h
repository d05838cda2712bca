#pragma once
// The client runs at most once per user. The first start holds a lock named after the
// application title and the user and listens on a local socket of the same name; a second start
// finds the lock taken, asks the first instance over the socket to bring its main window (and
// its open modal dialog) to the front, and ends without a window of its own. The lock is the
// kernel's lock on the lock file: it goes with its process however the process ends, and
// nothing is written to the file.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace casedesk {

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        FirstInstance,  // go on starting
        HandedOver,     // another instance runs and was asked to come forward
        GuardFailed,    // the guard could not be made for another reason (message in error())
    };

    // key: the application title; the user's name is added to it.
    explicit SingleInstanceGuard(const QString& title, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    Outcome check();
    QString error() const { return m_error; }

    // What the first instance does when a later start asks it to come forward.
    // By default: restore and raise the main window, then the active modal dialog.
    std::function<void()> onActivationRequest;

    // The folder of the lock file (default: the user's runtime folder).
    void setLockFolder(const QString& folder) { m_lockFolder = folder; }
    QString lockPath() const;
    QString socketName() const { return m_socketName; }

private:
    void activate();
    bool askRunningInstance();

    QString m_socketName;
    QString m_lockFolder;
    QString m_error;
    int m_lockFile = -1;  // open (and locked) while this is the first instance
    QLocalServer* m_server = nullptr;
};

// The routine the program start calls: true for the first instance. A guard that cannot be made
// shows its error (through the installed prompts) and answers false, with failed set when given.
// The guard lives as long as the application object.
bool SingleInstanceCheck(bool* failed = nullptr);

// Brings the application's main window back in the state it had (a minimised window that was
// maximised comes back maximised) and raises it, then its active modal dialog.
void BringApplicationToFront();

}  // namespace casedesk

#pragma once
// The client runs at most once per user's session. The first start holds a lock named after the
// application title, the user and the runtime folder (the session's: every session and every demo
// has its own) and listens on a local socket of the same name; a second start finds the lock
// taken, asks the first instance over the socket to bring its main window (and its open modal
// dialog) to the front, and ends without a window of its own. The lock is the kernel's lock on
// the lock file: it goes with its process however the process ends, and nothing is written to the
// file.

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

    // key: the application title; the user's name and the lock folder are added to it.
    explicit SingleInstanceGuard(const QString& title, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    Outcome check();
    QString error() const { return m_error; }
    // After HandedOver: whether the running instance answered the request to come forward.
    bool runningInstanceAnswered() const { return m_answered; }
    // After HandedOver: what the start says on its error stream ("本系統已在執行中 ...").
    QString handOverNote() const;

    // What the first instance does when a later start asks it to come forward.
    // By default: restore and raise the main window, then the active modal dialog.
    std::function<void()> onActivationRequest;

    // The folder of the lock file (default: the user's runtime folder). Starts with another
    // folder are other instances: the folder is part of the key.
    void setLockFolder(const QString& folder) { m_lockFolder = folder; }
    QString lockFolder() const;
    QString lockPath() const;
    // The local socket's name, made from the key.
    QString socketName() const;

private:
    void activate();
    bool askRunningInstance();

    QString m_title;
    QString m_lockFolder;
    QString m_error;
    bool m_answered = false;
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

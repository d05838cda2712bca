#pragma once
// renewer, the self-updater: started by the client's update step from the client's folder with
// the update service's address and the client's file name, once the client has decided to end.
// It downloads the client's newer program file from the update service in chunks under a small
// progress window, checks it (programdownload.h), puts it in place of the old one in its own
// folder and starts it again without arguments.
//
// Only a bare file name of renewer's own folder is ever replaced. Nothing is written before the
// whole file came and passed its checks; the old file is kept beside the new one until the new
// one has started (programreplacement.h). Failures are raised to the caller, which reports them;
// the client is then not started.
//
// No widgets here: the window, the message and the start come in through RenewerEnvironment.

#include "services/programdownload.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace casedesk {

// The command line as the client builds it: the update service's address ("http://" and the
// host followed by "/UpdateISAPI.dll/bin"), then the client's file name without folder. Further
// arguments are ignored.
struct RenewerCommandLine {
    QUrl serviceUrl;
    QString fileName;

    // From the arguments after the program's own; none when there are fewer than two.
    static std::optional<RenewerCommandLine> Parse(const QStringList& arguments);
};

// What renewer needs from the program around it.
class RenewerEnvironment {
public:
    virtual ~RenewerEnvironment() = default;
    // The folder of renewer's own program file (the client's folder).
    virtual QString programFolder() const;
    // The progress window with the hourglass cursor, shown while the object lives.
    virtual std::unique_ptr<DownloadProgress> newProgress() const = 0;
    // Waits before a failed write is tried again.
    virtual void pause(std::chrono::milliseconds time) const;
    // Tells the user that the program file cannot be written; returns once acknowledged.
    virtual void tellCannotWrite(const QString& message) const = 0;
    // Starts the program without arguments; true when it started.
    virtual bool startProgram(const QString& path) const;
};

class Renewer {
public:
    enum class Outcome {
        NoCommandLine,  // fewer than two arguments: nothing done
        NoProgramFile,  // no such file in renewer's folder: nothing shown, asked or changed
        Started,        // the new program file is in place and started
    };

    static constexpr std::chrono::milliseconds kRetryPause{1000};
    static QString CannotWriteMessage();

    explicit Renewer(const RenewerEnvironment& environment) : m_environment(environment) {}

    // One run for the arguments after the program's own. Raises rpc::RpcError (the service),
    // DownloadRefusedError (the checks, the write, the start) or SettingsError; the client's
    // file is then as it was and nothing is started.
    Outcome Run(const QStringList& arguments) const;

private:
    // Writes; a failure is tried again after kRetryPause, a second failure is told to the user
    // and tried a last time, whose failure passes through.
    void writeWithRetries(const std::function<void()>& write) const;

    const RenewerEnvironment& m_environment;
};

}  // namespace casedesk

#pragma once
// The update step: whenever the login selects a server, the client makes sure it is the version
// that server wants. A newer client is installed by the self-updater renewer: the client brings
// renewer up to date, starts it with the update endpoint and its own file name, and ends.
//
// Downloads come from the update service on the chosen server's host, in chunks, over a channel
// of their own without message encryption. A downloaded program file is checked before use
// (programdownload.h): written beside the file it replaces, under another name, only after the
// checks passed, then renamed over it.
//
// No widgets here: the progress window and the program's end come in through UpdateEnvironment.

#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "services/programdownload.h"
#include "services/updatelibrary.h"
#include "services/updatesettings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace casedesk {

// The scheme and host (with its port) of a server address, without path: the update service
// lives under it. "http://127.0.0.1:8421/QRAKaSvrISAPI.dll/bin" gives "http://127.0.0.1:8421";
// an address without a scheme is read as http.
QString GetHostUrl(const QString& aURL);

// The update endpoint under a host URL: the host followed by "/UpdateISAPI.dll/bin", or by
// ":21400/bin" when the setting Update/IsapiEndpoint is off.
QString UpdateEndpoint(const QString& aHttp, const UpdateSettings& settings);

// The failure of the whole client update: the four-line message the login shows. cause() keeps
// the text of the failure behind it (for the log).
class UpdateStepError : public std::runtime_error {
public:
    explicit UpdateStepError(const QString& cause);
    static QString Text();
    QString message() const { return Text(); }
    QString cause() const { return m_cause; }

private:
    QString m_cause;
};

// What the update step needs from the program around it.
class UpdateEnvironment {
public:
    virtual ~UpdateEnvironment() = default;
    // The running program's full path (by default the application's file).
    virtual QString programPath() const;
    // Its folder, where renewer lives and bare-named downloads land.
    QString programFolder() const;
    // Starts a program with its arguments, detached; true when it started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) const;
    // A progress window for a download; null: none.
    virtual std::unique_ptr<DownloadProgress> newProgress() const { return nullptr; }
    // Ends the client (by default RequestApplicationEnd).
    virtual void endApplication() const;
};

// The environment of the running program.
const UpdateEnvironment& DefaultUpdateEnvironment();

// The file name of the self-updater in the program folder.
inline constexpr const char* kRenewerFileName = "renewer";

class TAutoUpdate {
public:
    // A message and a plain channel to the update endpoint under aHttp.
    explicit TAutoUpdate(const QString& aHttp,
                         const UpdateEnvironment& environment = DefaultUpdateEnvironment());
    virtual ~TAutoUpdate();
    TAutoUpdate(const TAutoUpdate&) = delete;
    TAutoUpdate& operator=(const TAutoUpdate&) = delete;

    // UpdateCheck with the bare name of cFile and its version text ("" when it has none or does
    // not exist). A bare cFile is looked for in the program folder.
    bool NeedUpdate(const QString& cFile);
    // When NeedUpdate: UpdateFile.
    void CheckUpdate(const QString& cFile);
    // Fetches cFile (bare: in the program folder) unless it exists with version cVer or newer.
    void UpdateToVersion(const QString& cFile, const QString& cVer);
    // Downloads the file of cFile's bare name, checks it and puts it in place of cFile (bare: in
    // the program folder). An empty download writes nothing.
    virtual void UpdateFile(const QString& cFile);
    // The same for a file this machine never runs (a tool handed on with an export): the whole
    // file and, when a key is configured, its signature are checked, but not that it is a program
    // for this machine; it is written without execute permission. False when the service has no
    // such file (nothing is written then).
    bool FetchFile(const QString& cFile);

    rpc::HttpChannel& Channel() const { return *FChannel; }
    IUpdateService& Service() const { return *FSvr; }
    const UpdateEnvironment& Environment() const { return m_environment; }

protected:
    // Downloads cFile's bare name (announced at size bytes), checks it and writes it over cFile;
    // an empty download writes nothing (and answers false). progress (may be null) advances by
    // one chunk size per chunk.
    bool FetchAndSave(const QString& cFile, qint64 size, DownloadProgress* progress,
                      DownloadUse use = DownloadUse::RunHere);
    QString LocalPath(const QString& cFile) const;

    const UpdateSettings m_settings;

private:
    const UpdateEnvironment& m_environment;
    std::unique_ptr<rpc::BinMessage> FMessage;
    std::unique_ptr<rpc::HttpChannel> FChannel;
    std::unique_ptr<IUpdateService> FSvr;
    std::unique_ptr<ProgramDownload> m_download;
};

// The same with a progress window around each download.
class TAutoUpdateProgress : public TAutoUpdate {
public:
    using TAutoUpdate::TAutoUpdate;
    void UpdateFile(const QString& cFile) override;
};

// True when the running client is current. Otherwise brings renewer up to date, starts it with
// the update endpoint and the program's file name, ends the application and answers false. Every
// failure becomes one UpdateStepError.
bool AutoUpdateClient(const QString& aHttp,
                      const UpdateEnvironment& environment = DefaultUpdateEnvironment());

}  // namespace casedesk

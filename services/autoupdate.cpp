#include "services/autoupdate.h"

#include "framework/core/programfiles.h"
#include "services/applicationend.h"
#include "services/messagesettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace casedesk {
namespace {

QString bareName(const QString& file)
{
    return QFileInfo(file).fileName();
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

class ProgramEnvironment final : public UpdateEnvironment {};

}  // namespace

QString GetHostUrl(const QString& aURL)
{
    QString text = aURL.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::StripTrailingSlash);
}

QString UpdateEndpoint(const QString& aHttp, const UpdateSettings& settings)
{
    if (settings.isapiEndpoint)
        return aHttp + QLatin1String(kUpdateServicePath);
    QUrl url(aHttp);
    url.setPort(21400);
    url.setPath(QStringLiteral("/bin"));
    return url.toString();
}

UpdateStepError::UpdateStepError(const QString& cause)
    : std::runtime_error(Text().toStdString()), m_cause(cause)
{
}

QString UpdateStepError::Text()
{
    return QStringLiteral(
        "系統無法執行,可能原因如下\n"
        "1.無法更新系統(請重試以管理者身份執行)\n"
        "2.無法連線網路(請檢查是否可上網)\n"
        "3.伺服器停機或維護");
}

QString UpdateEnvironment::programPath() const
{
    return QCoreApplication::applicationFilePath();
}

QString UpdateEnvironment::programFolder() const
{
    return QFileInfo(programPath()).absolutePath();
}

bool UpdateEnvironment::startProgram(const QString& program, const QStringList& arguments) const
{
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

void UpdateEnvironment::endApplication() const
{
    RequestApplicationEnd();
}

const UpdateEnvironment& DefaultUpdateEnvironment()
{
    static const ProgramEnvironment environment;
    return environment;
}

TAutoUpdate::TAutoUpdate(const QString& aHttp, const UpdateEnvironment& environment)
    : m_settings(UpdateSettings::load()),
      m_environment(environment),
      FMessage(std::make_unique<rpc::BinMessage>()),
      FChannel(std::make_unique<rpc::HttpChannel>())
{
    FChannel->setTimeout(RemoteCallTimeoutSetting());
    FChannel->setTargetUrl(QUrl(UpdateEndpoint(aHttp, m_settings)));
    FSvr = CoUpdateService::Create(*FMessage, *FChannel);
    m_download = std::make_unique<ProgramDownload>(*FSvr, m_settings);
}

TAutoUpdate::~TAutoUpdate() = default;

QString TAutoUpdate::LocalPath(const QString& cFile) const
{
    if (cFile.contains(u'/'))
        return cFile;
    return m_environment.programFolder() + u'/' + cFile;
}

bool TAutoUpdate::NeedUpdate(const QString& cFile)
{
    return FSvr->UpdateCheck(bareName(cFile), GetFileVersionText(LocalPath(cFile)));
}

void TAutoUpdate::CheckUpdate(const QString& cFile)
{
    if (NeedUpdate(cFile))
        UpdateFile(cFile);
}

void TAutoUpdate::UpdateToVersion(const QString& cFile, const QString& cVer)
{
    const QString path = LocalPath(cFile);
    if (QFileInfo::exists(path) && !IsNewerVersion(cVer, GetFileVersionText(path)))
        return;
    UpdateFile(cFile);
}

void TAutoUpdate::UpdateFile(const QString& cFile)
{
    FetchAndSave(cFile, FSvr->UpdateSize(bareName(cFile)), nullptr);
}

bool TAutoUpdate::FetchFile(const QString& cFile)
{
    return FetchAndSave(cFile, FSvr->UpdateSize(bareName(cFile)), nullptr, DownloadUse::HandedOn);
}

bool TAutoUpdate::FetchAndSave(const QString& cFile, qint64 size, DownloadProgress* progress, DownloadUse use)
{
    const QString name = bareName(cFile);
    const QByteArray bytes = m_download->Fetch(name, size, [&](qint64) {
        if (progress)
            progress->advance(m_settings.chunkSize);
    });
    if (bytes.isEmpty())
        return false;
    m_download->Verify(name, bytes, size, use);
    WriteProgramFile(LocalPath(cFile), bytes, use);
    return true;
}

void TAutoUpdateProgress::UpdateFile(const QString& cFile)
{
    const QString name = bareName(cFile);
    const std::unique_ptr<DownloadProgress> progress = Environment().newProgress();
    const qint64 size = Service().UpdateSize(name);
    if (size <= 0)
        return;
    if (progress)
        progress->begin(size);
    FetchAndSave(cFile, size, progress.get());
    if (progress)
        progress->end();
}

bool AutoUpdateClient(const QString& aHttp, const UpdateEnvironment& environment)
{
    try {
        TAutoUpdateProgress update(aHttp, environment);
        const QString program = environment.programPath();
        if (!update.NeedUpdate(program))
            return true;
        const QString renewer = environment.programFolder() + u'/' + QLatin1String(kRenewerFileName);
        update.CheckUpdate(renewer);
        const QStringList arguments{UpdateEndpoint(aHttp, UpdateSettings::load()), bareName(program)};
        // The client must not end when nobody will replace it.
        if (!environment.startProgram(renewer, arguments))
            throw DownloadRefusedError(QStringLiteral("無法啟動更新程式 %1").arg(renewer));
        environment.endApplication();
        return false;
    } catch (const UpdateStepError&) {
        throw;
    } catch (const std::exception& e) {
        qWarning("casedesk: update step failed: %s", e.what());
        throw UpdateStepError(errorText(e));
    } catch (...) {
        throw UpdateStepError(QStringLiteral("unknown failure"));
    }
}

}  // namespace casedesk

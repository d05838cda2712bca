#include "renewer/renewer.h"

#include "framework/core/filenames.h"
#include "framework/core/programfiles.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "renewer/programreplacement.h"
#include "services/messagesettings.h"
#include "services/updatelibrary.h"
#include "services/updatesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace casedesk {

std::optional<RenewerCommandLine> RenewerCommandLine::Parse(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return std::nullopt;
    return RenewerCommandLine{QUrl(arguments.at(0)), arguments.at(1)};
}

QString RenewerEnvironment::programFolder() const
{
    return QCoreApplication::applicationDirPath();
}

void RenewerEnvironment::pause(std::chrono::milliseconds time) const
{
    QThread::msleep(static_cast<unsigned long>(time.count()));
}

bool RenewerEnvironment::startProgram(const QString& path) const
{
    return ShellRun(path, QString());
}

QString Renewer::CannotWriteMessage()
{
    return QStringLiteral("無法更新程式,請檢查是否有系統管理員的身份");
}

Renewer::Outcome Renewer::Run(const QStringList& arguments) const
{
    const std::optional<RenewerCommandLine> commandLine = RenewerCommandLine::Parse(arguments);
    if (!commandLine)
        return Outcome::NoCommandLine;
    const QString name = commandLine->fileName;
    if (!IsBareFileName(name))
        return Outcome::NoProgramFile;
    const QString path = QDir(m_environment.programFolder()).filePath(name);
    if (!QFileInfo(path).isFile())
        return Outcome::NoProgramFile;

    std::unique_ptr<DownloadProgress> progress = m_environment.newProgress();
    rpc::BinMessage message;
    rpc::HttpChannel channel;
    channel.setTimeout(RemoteCallTimeoutSetting());
    channel.setTargetUrl(commandLine->serviceUrl);
    const std::unique_ptr<IUpdateService> service = CoUpdateService::Create(message, channel);
    const ProgramDownload download(*service, UpdateSettings::load());

    const qint32 size = service->UpdateSize(name);
    if (size <= 0)
        throw DownloadRefusedError(QStringLiteral("更新服務沒有檔案 %1").arg(name));
    progress->begin(size);
    const QByteArray bytes =
        download.Fetch(name, size, [&](qint64 received) { progress->advance(received); });
    download.Verify(name, bytes, size);

    ProgramReplacement replacement(path);
    writeWithRetries([&] { replacement.Replace(bytes); });
    progress.reset();
    // A new file that does not start goes back to the old one as the replacement ends.
    if (!m_environment.startProgram(path))
        throw DownloadRefusedError(QStringLiteral("無法啟動程式 %1").arg(path));
    replacement.Started();
    return Outcome::Started;
}

void Renewer::writeWithRetries(const std::function<void()>& write) const
{
    const auto succeeds = [&write](int attempt) {
        try {
            write();
            return true;
        } catch (const std::exception& e) {
            qWarning("renewer: write %d failed: %s", attempt, e.what());
            return false;
        }
    };
    if (succeeds(1))
        return;
    m_environment.pause(kRetryPause);
    if (succeeds(2))
        return;
    m_environment.tellCannotWrite(CannotWriteMessage());
    write();
}

}  // namespace casedesk

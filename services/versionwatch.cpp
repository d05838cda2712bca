#include "services/versionwatch.h"

#include "framework/core/dates.h"
#include "services/applicationend.h"
#include "services/messagesettings.h"

#include <cstdlib>

namespace casedesk {

TVersionSupport::TVersionSupport(QObject* AOwner, const QUrl& URL,
                                 const std::optional<rpc::MessageKeys>& aEncryption,
                                 VersionSupportHooks hooks)
    : QObject(AOwner),
      m_hooks(std::move(hooks)),
      m_channel(std::make_unique<rpc::HttpChannel>()),
      m_message(std::make_unique<rpc::BinMessage>())
{
    if (!m_hooks.localNow)
        m_hooks.localNow = [] { return QDateTime::currentDateTime(); };
    m_channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    if (aEncryption)
        m_channel->setEncryption(aEncryption);
    m_channel->setTimeout(RemoteCallTimeoutSetting());
    m_channel->setTargetUrl(URL);
    m_service = CoVersionSupportService::Create(*m_message, *m_channel);

    m_timer = new QTimer(this);
    m_timer->setInterval(kInterval);
    connect(m_timer, &QTimer::timeout, this, &TVersionSupport::Tick);
    m_timer->start();

    StartChecks();
}

TVersionSupport::~TVersionSupport() = default;

QDateTime TVersionSupport::SysDate()
{
    return m_service->SysDate();
}

QString TVersionSupport::ClockMessage(const QDateTime& server, const QDateTime& local)
{
    const QString format = QLatin1String(kDateTimeFormat);
    return QStringLiteral("伺服器系統日期:") + server.toString(format) + u'\n' +
           QStringLiteral("  與您電腦日期:") + local.toString(format) + u'\n' +
           QStringLiteral("差異太大，請調整時間後使用本系統");
}

QString TVersionSupport::ConnectFailedMessage()
{
    return QStringLiteral("連線失敗, 無法取得伺服器服務!");
}

QString TVersionSupport::VersionChangedMessage()
{
    return QStringLiteral("伺服器服務已更新, 程式將自動結束, 請重新執行系統");
}

QString TVersionSupport::NoAnswerMessage()
{
    return QStringLiteral("伺服器版本檢查沒有回應");
}

void TVersionSupport::StartChecks()
{
    try {
        FSupport = m_service->SupportVersion();
        try {
            const QDateTime server = SysDate();
            const QDateTime local = m_hooks.localNow();
            // Both clocks to the millisecond: cutting only one of them to the second would put
            // a server exactly 12 hours ahead beyond the limit.
            if (std::llabs(local.msecsTo(server)) > kMaxClockDifferenceMs) {
                SetShowMainForm(false);
                if (m_hooks.showNotice)
                    m_hooks.showNotice(ClockMessage(server, local));
                EndNow(true);
            }
        } catch (...) {
            // A clock that cannot be read does not stop the client.
        }
    } catch (...) {
        SetShowMainForm(false);
        if (m_hooks.showNotice)
            m_hooks.showNotice(ConnectFailedMessage());
        EndNow(true);
    }
}

void TVersionSupport::Tick()
{
    // A remote call is waiting (this tick came from inside its wait): try again once it is done.
    if (rpc::HttpChannel::callsInProgress() > 0) {
        if (!m_deferred) {
            m_deferred = true;
            QTimer::singleShot(kDeferral, this, [this] {
                m_deferred = false;
                Tick();
            });
        }
        return;
    }
    if (m_endOnly) {
        EndNow();
        return;
    }
    Watch();
}

void TVersionSupport::Watch()
{
    double version = 0;
    try {
        version = m_service->SupportVersion();
    } catch (...) {
        if (m_hooks.maintenanceMode && m_hooks.maintenanceMode() && m_hooks.showNotice)
            m_hooks.showNotice(NoAnswerMessage());
        return;
    }
    if (version == FSupport)
        return;
    // From now on the next tick ends the client, also while the notice below is still open.
    m_endOnly = true;
    if (m_hooks.showNotice)
        m_hooks.showNotice(VersionChangedMessage());
    EndNow();
}

void TVersionSupport::EndNow(bool failed)
{
    RequestApplicationEnd(failed ? kFailedEndExitCode : 0);
}

}  // namespace casedesk

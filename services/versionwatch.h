#pragma once
// The server clock check and the version watchdog, made once right after the first successful
// login and kept for the rest of the run. Over a channel of its own to the session's server
// (same message keys, no proxy server) it:
//   - ends the client when the server's service version cannot be read at start
//     ("連線失敗, 無法取得伺服器服務!");
//   - ends the client when the computer's clock and the server's differ by more than 12 hours;
//   - every 180 seconds reads the service version again and ends the client when it differs from
//     the first reading ("伺服器服務已更新, 程式將自動結束, 請重新執行系統"); after that notice the
//     next tick ends the client even while the notice is still open.
// A tick that comes while a remote call of the process is waiting for its reply is put off until
// no call is waiting. The notices and the end come in through the hooks (no widgets here).

#include "platform/rpc/crypto.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "services/versionsupport.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace casedesk {

struct VersionSupportHooks {
    // A notice with one confirm button (ShowTextConfirm); returns when confirmed.
    std::function<void(const QString& text)> showNotice;
    // True in maintenance mode: a tick that cannot reach the server says so.
    std::function<bool()> maintenanceMode;
    // The computer's clock (by default the current local time, to the millisecond).
    std::function<QDateTime()> localNow;
};

class TVersionSupport : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{180000};
    static constexpr std::chrono::milliseconds kDeferral{250};
    static constexpr qint64 kMaxClockDifferenceMs = 12LL * 60 * 60 * 1000;

    // Builds the channel, message, proxy and timer, then runs the start checks (which may end
    // the client through RequestApplicationEnd).
    TVersionSupport(QObject* AOwner, const QUrl& URL, const std::optional<rpc::MessageKeys>& aEncryption,
                    VersionSupportHooks hooks);
    ~TVersionSupport() override;

    // The service version read at creation.
    double nSupport() const { return FSupport; }
    // The server's current date and time, asked afresh.
    QDateTime SysDate();

    rpc::HttpChannel& VersionChannel() const { return *m_channel; }
    QTimer& VersionTimer() const { return *m_timer; }
    // True once the version changed: the next tick only ends the client.
    bool EndOnly() const { return m_endOnly; }

    // The timer's tick (put off while a remote call is waiting).
    void Tick();

    // The texts shown.
    static QString ClockMessage(const QDateTime& server, const QDateTime& local);
    static QString ConnectFailedMessage();
    static QString VersionChangedMessage();
    static QString NoAnswerMessage();

private:
    void StartChecks();
    void Watch();
    // Ends the client; failed: the start's checks failed (ends with a failure's exit code).
    void EndNow(bool failed = false);

    VersionSupportHooks m_hooks;
    double FSupport = 0;
    bool m_endOnly = false;
    bool m_deferred = false;
    std::unique_ptr<rpc::HttpChannel> m_channel;
    std::unique_ptr<rpc::BinMessage> m_message;
    std::unique_ptr<IVersionSupportService> m_service;
    QTimer* m_timer = nullptr;
};

}  // namespace casedesk

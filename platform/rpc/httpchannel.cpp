#include "platform/rpc/httpchannel.h"

#include "platform/rpc/envelope.h"
#include "platform/rpc/registry.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <atomic>
#include <exception>

namespace casedesk::rpc {
namespace {

std::atomic<int> g_callsInProgress{0};

// The system's proxy settings, asked afresh for every request.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return systemProxyForQuery(query);
    }
};

struct CallCounter {
    CallCounter() { ++g_callsInProgress; }
    ~CallCounter() { --g_callsInProgress; }
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;
};

// The first line of a plain-text error answer, short and printable.
QString reasonLine(const QByteArray& body)
{
    QString line = QString::fromUtf8(body.left(1024));
    line = line.section(QLatin1Char('\n'), 0, 0).trimmed();
    line.removeIf([](QChar c) { return c.unicode() < 32; });
    if (line.size() > 200)
        line = line.left(200) + QStringLiteral("...");
    return line;
}

QString shownUrl(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

}  // namespace

HttpChannel::HttpChannel(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    setProxyMode(ProxyMode::System);
}

HttpChannel::~HttpChannel() = default;

void HttpChannel::setProxyMode(ProxyMode mode)
{
    m_proxyMode = mode;
    if (mode == ProxyMode::System)
        m_manager->setProxyFactory(new SystemProxyFactory);
    else
        m_manager->setProxy(QNetworkProxy::NoProxy);
}

int HttpChannel::callsInProgress()
{
    return g_callsInProgress.load();
}

Reply HttpChannel::Dispatch(BinMessage& message, const Request& request)
{
    bool repeated = false;
    for (;;) {
        try {
            // Every sending (a repeat too) carries the message's session as it stands now, with
            // a number of its own: a re-login in the failure event gives a new one.
            Request numbered = request;
            numbered.session = message.nextTicket();
            Reply reply = exchange(message.clientId(), EncodeRequest(numbered));
            if (!reply.session.isEmpty())
                message.setSession(reply.session);
            return reply;
        } catch (const RpcError& error) {
            if (repeated || !OnFailure || m_inFailureEvent)
                throw;
            bool retry = false;
            const QScopedValueRollback inEvent(m_inFailureEvent, true);
            OnFailure(*this, error, retry);
            if (!retry)
                throw;
            repeated = true;
        }
    }
}

Reply HttpChannel::exchange(const QUuid& clientId, const QByteArray& body)
{
    const std::optional<MessageKeys> keys = m_keys;
    const QByteArray answer = post(SealEnvelope(body, clientId, keys ? &keys->sendKey : nullptr));
    OpenedEnvelope opened = OpenEnvelope(answer, keys ? &keys->receiveKey : nullptr);
    if (opened.clientId != clientId)
        throw EnvelopeError(EnvelopeError::Reason::OtherClient,
                            QStringLiteral("遠端回覆屬於另一個用戶端識別碼"));
    Reply reply = DecodeReply(std::move(opened.body));
    if (reply.fault)
        ExceptionRegistry::instance().raise(reply.fault->className, reply.fault->message);
    return reply;
}

QByteArray HttpChannel::post(const QByteArray& envelope)
{
    const QUrl url = m_targetUrl;
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty())
        throw TransportError(QStringLiteral("伺服器網址無效: \"%1\"").arg(shownUrl(url)));

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    QNetworkReply* reply = m_manager->post(request, envelope);
    QPointer<QNetworkReply> watched(reply);
    QPointer<HttpChannel> self(this);

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(m_timeout);
    bool timedOut = false;
    bool progressStarted = false;
    qint64 received = 0;
    qint64 total = -1;
    std::exception_ptr eventError;

    auto report = [&](ProgressType type) {
        if (!OnProgress || eventError)
            return;
        try {
            OnProgress(*this, type, Direction::Receiving, received, total);
        } catch (...) {
            eventError = std::current_exception();
            reply->abort();
        }
    };

    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::uploadProgress, &loop, [&] { idle.start(); });
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 bytesReceived, qint64 bytesTotal) {
        idle.start();
        received = bytesReceived;
        total = bytesTotal;
        if (bytesTotal <= kProgressThreshold)
            return;
        if (!progressStarted) {
            progressStarted = true;
            report(ProgressType::Start);
        }
        report(ProgressType::InProgress);
    });

    idle.start();
    {
        CallCounter counting;
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!self || !watched)
        throw TransportError(QStringLiteral("遠端呼叫進行中連線已被關閉"));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    if (progressStarted)
        report(ProgressType::Done);
    if (eventError)
        std::rethrow_exception(eventError);
    if (timedOut)
        throw TimeoutError(QStringLiteral("伺服器在 %1 秒內沒有回應 (%2)")
                               .arg(QString::number(m_timeout.count() / 1000.0))
                               .arg(shownUrl(url)));

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && status != 200) {
        const QString reason = reasonLine(reply->readAll());
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw TransportError(QStringLiteral("伺服器回應錯誤 HTTP %1 %2%3")
                                 .arg(status)
                                 .arg(phrase, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason),
                             status);
    }
    if (reply->error() != QNetworkReply::NoError)
        throw TransportError(
            QStringLiteral("無法連線伺服器 %1: %2").arg(shownUrl(url), reply->errorString()));
    return reply->readAll();
}

}  // namespace casedesk::rpc

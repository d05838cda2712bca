#include "platform/rpc/bodylimit.h"

#include "platform/rpc/promptsocket.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace casedesk::rpc {
namespace {

// Follows the requests of one connection through its bytes. It reads the socket's signal before
// the HTTP server does (it connects first) and only peeks, so the server sees every byte of a
// request it is let to read. The HTTP server takes one complete request per signal and signals
// again for the bytes after it, so the follower also stops at the end of a request: what it
// finds wrong further on is answered only once the server has read (and answered) the requests
// before it.
class RequestFollower : public QObject {
public:
    RequestFollower(QTcpSocket* socket, qint64 maxBodyBytes)
        : QObject(socket), m_socket(socket), m_maxBodyBytes(maxBodyBytes)
    {
        connect(socket, &QIODevice::readyRead, this, &RequestFollower::bytesArrived);
    }

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Refused };

    void bytesArrived()
    {
        const qint64 available = m_socket->bytesAvailable();
        if ((m_part == Part::Body || m_part == Part::ChunkData) && available < m_remaining) {
            m_remaining -= available;  // within a body: counted, never copied
            return;
        }
        // Bytes that reach (or pass) the end of a body or chunk are followed, so that the end
        // of the request is seen when it comes, not only when the next request's bytes come.
        const QByteArray fresh = m_socket->peek(available);
        follow(fresh);
    }

    // Follows the bytes up to the end of the first request that ends among them.
    void follow(QByteArrayView bytes)
    {
        bool requestEnded = false;
        const auto endRequest = [this, &requestEnded] {
            m_part = Part::Head;
            requestEnded = true;
        };
        while (!bytes.isEmpty() && !requestEnded && m_part != Part::Refused) {
            switch (m_part) {
                case Part::Head:
                    if (takeLine(bytes) && headLine())
                        endRequest();
                    break;
                case Part::Body:
                case Part::ChunkData: {
                    const qint64 n = std::min<qint64>(bytes.size(), m_remaining);
                    m_remaining -= n;
                    bytes = bytes.sliced(n);
                    if (m_remaining == 0) {
                        if (m_part == Part::Body)
                            endRequest();
                        else
                            m_part = Part::ChunkEnd;
                    }
                    break;
                }
                case Part::ChunkSize:
                    if (takeLine(bytes))
                        chunkSizeLine();
                    break;
                case Part::ChunkEnd:
                    if (takeLine(bytes))
                        m_part = Part::ChunkSize;
                    break;
                case Part::Trailer:
                    if (takeLine(bytes) && m_line.isEmpty())
                        endRequest();
                    break;
                case Part::Refused:
                    break;
            }
        }
    }

    // Moves bytes up to the next line feed into m_line; true when the line is complete (m_line
    // then holds it without its line end). A head or a line past the cap is refused.
    bool takeLine(QByteArrayView& bytes)
    {
        if (m_lineDone) {
            m_line.clear();
            m_lineDone = false;
        }
        const qsizetype lf = bytes.indexOf('\n');
        const qsizetype n = lf < 0 ? bytes.size() : lf + 1;
        m_line.append(bytes.data(), n);
        m_headBytes += n;
        bytes = bytes.sliced(n);
        if (m_headBytes > BodyLimitedTcpServer::kMaxHeadBytes) {
            refuse(431, "Request Header Fields Too Large",
                   QStringLiteral("要求標頭超過 %1 位元組的上限").arg(BodyLimitedTcpServer::kMaxHeadBytes));
            return false;
        }
        if (lf < 0)
            return false;
        m_line = m_line.trimmed();
        m_lineDone = true;
        if (m_part != Part::Head)
            m_headBytes = 0;  // chunk lines count one by one
        return true;
    }

    // True when the line ends a request that has no body.
    bool headLine()
    {
        if (!m_inHead) {
            if (!m_line.isEmpty()) {  // the request line (empty lines before it are allowed)
                m_inHead = true;
                m_length = 0;
                m_chunked = false;
            }
            return false;
        }
        if (!m_line.isEmpty()) {
            const qsizetype colon = m_line.indexOf(':');
            if (colon <= 0)
                return false;  // the server's parser answers a malformed line
            const QByteArray name = m_line.first(colon).trimmed().toLower();
            const QByteArray value = m_line.sliced(colon + 1).trimmed();
            if (name == "content-length") {
                bool ok = false;
                m_length = value.toLongLong(&ok);
                if (!ok || m_length < 0)
                    refuse(400, "Bad Request", QStringLiteral("要求的內容長度無法辨識"));
            } else if (name == "transfer-encoding") {
                m_chunked = value.toLower().contains("chunked");
            }
            return false;
        }
        // The end of the head.
        m_inHead = false;
        m_headBytes = 0;
        if (m_chunked) {
            m_chunkedTotal = 0;
            m_part = Part::ChunkSize;
        } else if (m_length > m_maxBodyBytes) {
            refuseTooLarge();
        } else if (m_length > 0) {
            m_remaining = m_length;
            m_part = Part::Body;
        } else {
            return true;
        }
        return false;
    }

    void chunkSizeLine()
    {
        const qsizetype end = m_line.indexOf(';');
        const QByteArray digits = (end < 0 ? m_line : m_line.first(end)).trimmed();
        bool ok = false;
        const qint64 size = digits.size() <= 15 ? digits.toLongLong(&ok, 16) : 0;
        if (digits.size() > 15) {
            refuseTooLarge();
            return;
        }
        if (!ok || size < 0) {
            refuse(400, "Bad Request", QStringLiteral("要求的區塊長度無法辨識"));
            return;
        }
        m_chunkedTotal += size;
        if (m_chunkedTotal > m_maxBodyBytes) {
            refuseTooLarge();
            return;
        }
        m_remaining = size;
        m_part = size == 0 ? Part::Trailer : Part::ChunkData;
    }

    void refuseTooLarge()
    {
        refuse(413, "Payload Too Large", QStringLiteral("要求內容超過 %1 位元組的上限").arg(m_maxBodyBytes));
    }

    // Answers the status with the one-line reason, stops the HTTP server from reading this
    // connection and drops what arrives until the peer closes (or the drain time is up).
    void refuse(int status, const char* statusText, const QString& reason)
    {
        m_part = Part::Refused;
        m_line.clear();
        QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->skip(m_socket->bytesAvailable());
        const QByteArray text = reason.toUtf8() + '\n';
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText +
                        "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                        QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
        connect(m_socket, &QIODevice::readyRead, this,
                [this] { m_socket->skip(m_socket->bytesAvailable()); });
        QTimer::singleShot(BodyLimitedTcpServer::kDrainMs, this, [this] { m_socket->disconnectFromHost(); });
    }

    QTcpSocket* m_socket;
    const qint64 m_maxBodyBytes;
    Part m_part = Part::Head;
    QByteArray m_line;
    bool m_lineDone = false;
    qint64 m_headBytes = 0;
    bool m_inHead = false;
    qint64 m_length = 0;
    bool m_chunked = false;
    qint64 m_remaining = 0;
    qint64 m_chunkedTotal = 0;
};

}  // namespace

BodyLimitedTcpServer::BodyLimitedTcpServer(qint64 maxBodyBytes, QObject* parent)
    : QTcpServer(parent), m_maxBodyBytes(maxBodyBytes)
{
}

void BodyLimitedTcpServer::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    MakePrompt(socket);
    new RequestFollower(socket, m_maxBodyBytes);
    addPendingConnection(socket);
}

}  // namespace casedesk::rpc

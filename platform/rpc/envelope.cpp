#include "platform/rpc/envelope.h"

#include "platform/rpc/errors.h"

#include <zlib.h>

#include <QString>

#include <algorithm>
#include <climits>

namespace casedesk::rpc {
namespace {

constexpr char kMagic[4] = {'C', 'D', 'K', 'M'};
// Fast deflate: bodies are mostly packets and documents moving over a network, where speed
// matters more than the last few percent of size.
constexpr int kDeflateLevel = Z_BEST_SPEED;

using Reason = EnvelopeError::Reason;

QString sizeText(qsizetype size)
{
    return QStringLiteral("%1 位元組").arg(size);
}

}  // namespace

QByteArray Deflate(QByteArrayView bytes)
{
    z_stream zs{};
    if (deflateInit(&zs, kDeflateLevel) != Z_OK)
        throw RpcError(QStringLiteral("壓縮元件無法啟動"));
    const uLong bound = deflateBound(&zs, static_cast<uLong>(bytes.size()));
    if (bound > static_cast<uLong>(INT_MAX)) {
        deflateEnd(&zs);
        throw RpcError(QStringLiteral("訊息過大, 無法壓縮"));
    }
    QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype produced = static_cast<qsizetype>(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw RpcError(QStringLiteral("訊息壓縮失敗"));
    out.truncate(produced);
    return out;
}

QByteArray Inflate(QByteArrayView bytes, qsizetype maxSize)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw RpcError(QStringLiteral("解壓縮元件無法啟動"));
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};

    if (bytes.size() > INT_MAX)
        throw EnvelopeError(Reason::TooLarge, QStringLiteral("遠端訊息過大"));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());

    QByteArray out;
    qsizetype capacity = std::min<qsizetype>(std::max<qsizetype>(bytes.size() * 4, 4096), maxSize);
    out.resize(capacity);
    for (;;) {
        const qsizetype done = static_cast<qsizetype>(zs.total_out);
        if (done == out.size()) {
            if (out.size() >= maxSize)
                throw EnvelopeError(Reason::TooLarge,
                                    QStringLiteral("遠端訊息解壓縮後超過 %1").arg(sizeText(maxSize)));
            out.resize(std::min<qsizetype>(out.size() * 2, maxSize));
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        zs.avail_out = static_cast<uInt>(std::min<qsizetype>(out.size() - done, INT_MAX));
        const int rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            if (zs.avail_in != 0)
                throw EnvelopeError(Reason::BadCompression, QStringLiteral("遠端訊息壓縮資料後有多餘的資料"));
            out.truncate(static_cast<qsizetype>(zs.total_out));
            return out;
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            throw EnvelopeError(Reason::Truncated, QStringLiteral("遠端訊息的壓縮資料不完整"));
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw EnvelopeError(
                Reason::BadCompression,
                QStringLiteral("遠端訊息無法解壓縮 (%1)").arg(QString::fromLatin1(zs.msg ? zs.msg : "zlib")));
    }
}

QByteArray SealEnvelope(QByteArrayView body, const QUuid& clientId, const AesKey* key)
{
    const bool deflated = body.size() >= kDeflateThreshold;
    const quint8 flags = (deflated ? kFlagDeflated : 0) | (key ? kFlagEncrypted : 0);

    QByteArray header;
    header.reserve(kEnvelopeHeaderSize);
    header.append(kMagic, 4);
    header.append(static_cast<char>(kEnvelopeVersion));
    header.append(static_cast<char>(flags));
    header.append(clientId.toRfc4122());

    QByteArray deflatedBody;
    if (deflated)
        deflatedBody = Deflate(body);
    const QByteArrayView payload = deflated ? QByteArrayView(deflatedBody) : body;
    if (key)
        return SealAesGcm(*key, payload, header, header);
    header.append(payload);
    return header;
}

OpenedEnvelope OpenEnvelope(QByteArrayView envelope, const AesKey* key)
{
    const qsizetype magicPart = std::min<qsizetype>(envelope.size(), 4);
    if (!std::equal(kMagic, kMagic + magicPart, envelope.data()))
        throw EnvelopeError(Reason::NotOurs, QStringLiteral("遠端訊息不是本系統的訊息格式"));
    if (envelope.size() < kEnvelopeHeaderSize)
        throw EnvelopeError(Reason::Truncated,
                            QStringLiteral("遠端訊息不完整: 只有 %1").arg(sizeText(envelope.size())));
    const QByteArrayView header = envelope.first(kEnvelopeHeaderSize);
    const auto version = static_cast<quint8>(envelope[4]);
    if (version != kEnvelopeVersion)
        throw EnvelopeError(Reason::BadVersion, QStringLiteral("遠端訊息的版本 %1 無法讀取").arg(version));
    OpenedEnvelope opened;
    opened.flags = static_cast<quint8>(envelope[5]);
    if (opened.flags & ~(kFlagDeflated | kFlagEncrypted))
        throw EnvelopeError(
            Reason::BadFlags,
            QStringLiteral("遠端訊息有不明的旗標 0x%1").arg(opened.flags, 2, 16, QLatin1Char('0')));
    opened.clientId = QUuid::fromRfc4122(envelope.sliced(6, 16));

    QByteArrayView payload = envelope.sliced(kEnvelopeHeaderSize);
    std::optional<QByteArray> plain;
    const bool encrypted = opened.flags & kFlagEncrypted;
    if (encrypted && !key)
        throw EnvelopeError(Reason::NoKey, QStringLiteral("遠端訊息已加密, 但這個連線沒有設定金鑰"));
    if (!encrypted && key)
        throw EnvelopeError(Reason::NotEncrypted, QStringLiteral("遠端訊息未加密, 不予接受"));
    if (encrypted) {
        if (payload.size() < kNonceSize + kTagSize)
            throw EnvelopeError(
                Reason::Truncated,
                QStringLiteral("遠端訊息不完整: 加密內容只有 %1").arg(sizeText(payload.size())));
        plain = OpenAesGcm(*key, payload, header);
        if (!plain)
            throw EnvelopeError(Reason::CannotDecrypt,
                                QStringLiteral("遠端訊息無法解密: 金鑰不符, 或內容在傳送中遭到更改"));
        payload = *plain;
    }
    if (opened.flags & kFlagDeflated)
        opened.body = Inflate(payload);
    else
        opened.body = payload.toByteArray();
    return opened;
}

}  // namespace casedesk::rpc

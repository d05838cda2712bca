#include "platform/rpc/envelope.h"

#include "platform/rpc/errors.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QString>

#include <algorithm>
#include <climits>
#include <memory>

namespace casedesk::rpc {
namespace {

constexpr char kMagic[4] = {'C', 'D', 'K', 'M'};
// Fast deflate: bodies are mostly packets and documents moving over a network, where speed
// matters more than the last few percent of size.
constexpr int kDeflateLevel = 1;
// What a deflated body is first expected to grow back to, times its deflated size: data packets
// shrink to about a tenth. Large bodies (documents, pictures) shrink far less, and a first guess
// that large would reserve more than they need.
constexpr qsizetype kExpectedRatio = 16;
constexpr qsizetype kLargeExpectedRatio = 4;
constexpr qsizetype kLargeDeflated = qsizetype(4) << 20;

using Reason = EnvelopeError::Reason;

QString sizeText(qsizetype size)
{
    return QStringLiteral("%1 位元組").arg(size);
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One of each per thread: they are not safe to share, and making one costs more than a small
// message's whole compression.
libdeflate_compressor* Compressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor)
        throw RpcError(QStringLiteral("壓縮元件無法啟動"));
    return compressor.get();
}

libdeflate_decompressor* Decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        throw RpcError(QStringLiteral("解壓縮元件無法啟動"));
    return decompressor.get();
}

// Inflating step by step, for data the one-pass inflate refused: it tells data that ends early
// from damaged data.
QByteArray InflateStream(QByteArrayView bytes, qsizetype maxSize)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw RpcError(QStringLiteral("解壓縮元件無法啟動"));
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};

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

}  // namespace

QByteArray Deflate(QByteArrayView bytes)
{
    libdeflate_compressor* compressor = Compressor();
    const size_t bound = libdeflate_zlib_compress_bound(compressor, static_cast<size_t>(bytes.size()));
    if (bound > static_cast<size_t>(INT_MAX))
        throw RpcError(QStringLiteral("訊息過大, 無法壓縮"));
    QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
    const size_t produced =
        libdeflate_zlib_compress(compressor, bytes.data(), static_cast<size_t>(bytes.size()), out.data(),
                                 static_cast<size_t>(out.size()));
    if (produced == 0)
        throw RpcError(QStringLiteral("訊息壓縮失敗"));
    out.truncate(static_cast<qsizetype>(produced));
    return out;
}

QByteArray Inflate(QByteArrayView bytes, qsizetype maxSize)
{
    if (bytes.size() > INT_MAX)
        throw EnvelopeError(Reason::TooLarge, QStringLiteral("遠端訊息過大"));
    libdeflate_decompressor* decompressor = Decompressor();
    // The whole output in one buffer, sized once for what messages usually shrink to; a body that
    // shrank more is inflated again into a larger one.
    const qsizetype ratio = bytes.size() <= kLargeDeflated ? kExpectedRatio : kLargeExpectedRatio;
    qsizetype capacity = std::min<qsizetype>(std::max<qsizetype>(bytes.size() * ratio, 4096), maxSize);
    QByteArray out;
    for (;;) {
        out.resize(capacity);
        size_t read = 0;
        size_t written = 0;
        const libdeflate_result rc =
            libdeflate_zlib_decompress_ex(decompressor, bytes.data(), static_cast<size_t>(bytes.size()),
                                          out.data(), static_cast<size_t>(out.size()), &read, &written);
        if (rc == LIBDEFLATE_SUCCESS) {
            if (read != static_cast<size_t>(bytes.size()))
                throw EnvelopeError(Reason::BadCompression, QStringLiteral("遠端訊息壓縮資料後有多餘的資料"));
            out.truncate(static_cast<qsizetype>(written));
            out.squeeze();
            return out;
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE)
            return InflateStream(bytes, maxSize);  // names what is wrong with the data
        if (capacity >= maxSize)
            throw EnvelopeError(Reason::TooLarge,
                                QStringLiteral("遠端訊息解壓縮後超過 %1").arg(sizeText(maxSize)));
        capacity = capacity > maxSize / 4 ? maxSize : capacity * 4;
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

OpenedEnvelope OpenEnvelope(QByteArrayView envelope, const AesKey* key, qsizetype maxBodySize)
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
        opened.body = Inflate(payload, std::min(maxBodySize, kMaxBodySize));
    else
        opened.body = payload.toByteArray();
    return opened;
}

}  // namespace casedesk::rpc

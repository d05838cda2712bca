// Remote calls over loopback and the envelope alone, each beside a bare baseline in the same
// run, so the layer's own overhead is the figure:
//   BM_Call            a call through HttpChannel -> ServerEndpoint -> Dispatcher and back
//   BM_BareHttpCall    the same bytes posted with QNetworkAccessManager to a QHttpServer route,
//                      sealed and opened on both sides with bare zlib + AES-GCM (OpenSSL EVP)
//   BM_EnvelopeSeal/Open   SealEnvelope / OpenEnvelope of 64 KB and 4 MB bodies
//   BM_BareSeal/Open       the same bytes through bare zlib + AES-GCM

#include "platform/rpc/dispatcher.h"
#include "platform/rpc/envelope.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/serverendpoint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

using namespace casedesk::rpc;

namespace {

const QString kPath = QStringLiteral("/QRAKaSvrISAPI.dll/bin");
const QString kBarePath = QStringLiteral("/bare");

MessageKeys benchKeys()
{
    return MessageKeys{AesKey::fromHex(u"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
                       AesKey::fromHex(u"f0e0d0c0b0a090807060504030201000f1e1d1c1b1a191817161514131211101")};
}

// Record-like bytes: compress about as well as a data packet.
QByteArray packetLikeBytes(qsizetype size)
{
    QRandomGenerator gen(42);
    QByteArray bytes;
    bytes.reserve(size + 64);
    while (bytes.size() < size)
        bytes += QStringLiteral("{%1}|CAM%2|臺北市中正區|%3|已掛號;")
                     .arg(gen.generate(), 8, 16, QLatin1Char('0'))
                     .arg(gen.bounded(100000))
                     .arg(gen.bounded(1000000) / 100.0)
                     .toUtf8();
    bytes.truncate(size);
    return bytes;
}

// ---- bare zlib + AES-256-GCM ----

QByteArray bareDeflate(const QByteArray& in)
{
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.constData()),
                  static_cast<uLong>(in.size()), Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("compress2");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray bareInflate(const QByteArray& in, qsizetype plainSize)
{
    QByteArray out(plainSize, Qt::Uninitialized);
    uLongf size = static_cast<uLongf>(plainSize);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(in.constData()), static_cast<uLong>(in.size())) != Z_OK)
        throw std::runtime_error("uncompress");
    return out;
}

QByteArray bareGcm(bool encrypt, const AesKey& key, const QByteArray& in)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    QByteArray out;
    if (encrypt) {
        out.resize(12 + in.size() + 16);
        auto* iv = reinterpret_cast<unsigned char*>(out.data());
        RAND_bytes(iv, 12);
        EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), iv);
        EVP_EncryptUpdate(ctx, iv + 12, &len, reinterpret_cast<const unsigned char*>(in.constData()),
                          static_cast<int>(in.size()));
        EVP_EncryptFinal_ex(ctx, iv + 12 + len, &len);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, iv + 12 + in.size());
    } else {
        const auto* iv = reinterpret_cast<const unsigned char*>(in.constData());
        const int cipherSize = static_cast<int>(in.size()) - 28;
        out.resize(cipherSize);
        EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), iv);
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len, iv + 12, cipherSize);
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, const_cast<unsigned char*>(iv + 12 + cipherSize));
        if (EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &len) != 1)
            throw std::runtime_error("tag");
    }
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

QByteArray bareSeal(const AesKey& key, const QByteArray& plain)
{
    return bareGcm(true, key, plain.size() >= kDeflateThreshold ? bareDeflate(plain) : plain);
}

QByteArray bareOpen(const AesKey& key, const QByteArray& sealed, qsizetype plainSize)
{
    const QByteArray payload = bareGcm(false, key, sealed);
    return plainSize >= kDeflateThreshold ? bareInflate(payload, plainSize) : payload;
}

// ---- one loopback server for the whole run ----

struct Loopback {
    Loopback()
    {
        auto dispatcher = std::make_shared<Dispatcher>();
        dispatcher->add(QStringLiteral("Bench"), QStringLiteral("BenchService"), QStringLiteral("Echo"),
                        [](const CallContext&, FieldReader& params, Reply& reply) {
                            reply.result = Value::binary(params.readBinary(QStringLiteral("Data")));
                        });
        MountEndpoint(server, std::make_shared<ServerEndpoint>(dispatcher, kPath, benchKeys()));
        server.route(kBarePath, QHttpServerRequest::Method::Post, [](const QHttpServerRequest& request) {
            const MessageKeys keys = benchKeys();
            const QByteArray body = request.body();
            const qsizetype plainSize = request.value("X-Plain-Size").toLongLong();
            const QByteArray plain = bareOpen(keys.sendKey, body, plainSize);
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"),
                                       bareSeal(keys.receiveKey, plain));
        });
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        if (!port)
            throw std::runtime_error("listen");
        channel.setTargetUrl(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kPath)));
        channel.setEncryption(benchKeys());
        channel.setProxyMode(HttpChannel::ProxyMode::None);
        bareUrl = QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kBarePath));
        manager.setProxy(QNetworkProxy::NoProxy);
    }

    static Loopback& instance()
    {
        static Loopback loopback;
        return loopback;
    }

    QHttpServer server;
    HttpChannel channel;
    BinMessage message;
    QNetworkAccessManager manager;
    QUrl bareUrl;
};

void BM_Call(benchmark::State& state)
{
    Loopback& lb = Loopback::instance();
    const QByteArray data = packetLikeBytes(state.range(0));
    const Request request{QStringLiteral("Bench"),
                          QStringLiteral("BenchService"),
                          QStringLiteral("Echo"),
                          {{QStringLiteral("Data"), Value::binary(data)}}};
    for (auto _ : state) {
        const Reply reply = lb.channel.Dispatch(lb.message, request);
        if (reply.result->bytes().size() != data.size())
            state.SkipWithError("echo mismatch");
    }
    state.SetBytesProcessed(state.iterations() * data.size() * 2);
}
BENCHMARK(BM_Call)->Arg(16)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_BareHttpCall(benchmark::State& state)
{
    Loopback& lb = Loopback::instance();
    const MessageKeys keys = benchKeys();
    const QByteArray data = packetLikeBytes(state.range(0));
    for (auto _ : state) {
        QNetworkRequest request(lb.bareUrl);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
        request.setRawHeader("X-Plain-Size", QByteArray::number(data.size()));
        QNetworkReply* reply = lb.manager.post(request, bareSeal(keys.sendKey, data));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        const QByteArray back = bareOpen(keys.receiveKey, reply->readAll(), data.size());
        reply->deleteLater();
        if (back.size() != data.size())
            state.SkipWithError("echo mismatch");
    }
    state.SetBytesProcessed(state.iterations() * data.size() * 2);
}
BENCHMARK(BM_BareHttpCall)->Arg(16)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_EnvelopeSeal(benchmark::State& state)
{
    const MessageKeys keys = benchKeys();
    const QByteArray body = packetLikeBytes(state.range(0));
    const QUuid client = QUuid::createUuid();
    for (auto _ : state)
        benchmark::DoNotOptimize(SealEnvelope(body, client, &keys.sendKey));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_EnvelopeSeal)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

void BM_BareSeal(benchmark::State& state)
{
    const MessageKeys keys = benchKeys();
    const QByteArray body = packetLikeBytes(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSeal(keys.sendKey, body));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_BareSeal)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

void BM_EnvelopeOpen(benchmark::State& state)
{
    const MessageKeys keys = benchKeys();
    const QByteArray body = packetLikeBytes(state.range(0));
    const QByteArray sealed = SealEnvelope(body, QUuid::createUuid(), &keys.sendKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenEnvelope(sealed, &keys.sendKey));
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["sealed_ratio"] = double(sealed.size()) / double(body.size());
}
BENCHMARK(BM_EnvelopeOpen)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

void BM_BareOpen(benchmark::State& state)
{
    const MessageKeys keys = benchKeys();
    const QByteArray body = packetLikeBytes(state.range(0));
    const QByteArray sealed = bareSeal(keys.sendKey, body);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareOpen(keys.sendKey, sealed, body.size()));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_BareOpen)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Signing 200 files of 64 KB with the citizen test card on SoftHSM, in the same run: OpenSSL with
// the same key in memory (the baseline), the PKCS#11 module called directly in one logged-in
// session (the token's own cost), TCDCSignature in one PIN session (the binding's overhead is this
// over the direct figure), and a whole TCDCSignature run with card check, PIN login and logout
// (SoftHSM's login derives the PIN key, which dominates what is added there).

#include "card/cdcsignature.h"
#include "platform/pkcs11/pkcs11module.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kFiles = 200;
constexpr int kFileSize = 64 * 1024;
const char* const kPin = "123456";

struct Fixture {
    QTemporaryDir dir;
    bool ready = false;
    std::vector<QByteArray> files;
    std::shared_ptr<EVP_PKEY> key;

    Fixture()
    {
        if (QProcess::execute(QStringLiteral(CASEDESK_MAKE_TOKENS), {dir.path()}) != 0)
            return;
        qputenv("SOFTHSM2_CONF", QFile::encodeName(dir.filePath(QStringLiteral("citizen/softhsm2.conf"))));
        const QByteArray keyPath = QFile::encodeName(dir.filePath(QStringLiteral("citizen/key.pem")));
        if (FILE* f = std::fopen(keyPath.constData(), "r")) {
            key.reset(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr), EVP_PKEY_free);
            std::fclose(f);
        }
        QRandomGenerator random(7);
        for (int i = 0; i < kFiles; ++i) {
            QByteArray file(kFileSize, '\0');
            random.fillRange(reinterpret_cast<quint32*>(file.data()), kFileSize / 4);
            files.push_back(file);
        }
        ready = key != nullptr;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void setCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetBytesProcessed(state.iterations() * kFiles * kFileSize);
}

void BM_OpenSslSha1RsaSign(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("test cards could not be made");
        return;
    }
    std::vector<unsigned char> signature(size_t(EVP_PKEY_get_size(f.key.get())));
    for (auto _ : state) {
        for (const QByteArray& file : f.files) {
            EVP_MD_CTX* md = EVP_MD_CTX_new();
            size_t length = signature.size();
            EVP_DigestSignInit(md, nullptr, EVP_sha1(), nullptr, f.key.get());
            EVP_DigestSign(md, signature.data(), &length,
                           reinterpret_cast<const unsigned char*>(file.constData()), size_t(file.size()));
            EVP_MD_CTX_free(md);
            benchmark::DoNotOptimize(signature.data());
        }
    }
    setCounters(state);
}
BENCHMARK(BM_OpenSslSha1RsaSign)->Unit(benchmark::kMillisecond);

void BM_DirectPkcs11Sign(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("test cards could not be made");
        return;
    }
    using casedesk::pkcs11::Pkcs11Module;
    auto module = Pkcs11Module::load(QString::fromLatin1(casedesk::card::kDefaultModulePath));
    if (!module || module->initialize() != CKR_OK) {
        state.SkipWithError("SoftHSM cannot be set up");
        return;
    }
    CK_FUNCTION_LIST* p = module->functions();
    CK_SLOT_ID slotList[8];
    CK_ULONG count = 8;
    p->C_GetSlotList(CK_TRUE, slotList, &count);
    CK_SESSION_HANDLE session = CK_INVALID_HANDLE;
    for (CK_ULONG i = 0; i < count && session == CK_INVALID_HANDLE; ++i) {
        CK_TOKEN_INFO info;
        if (p->C_GetTokenInfo(slotList[i], &info) == CKR_OK && (info.flags & CKF_TOKEN_INITIALIZED))
            p->C_OpenSession(slotList[i], CKF_SERIAL_SESSION, nullptr, nullptr, &session);
    }
    p->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(kPin)), 6);
    CK_OBJECT_CLASS keyClass = CKO_PRIVATE_KEY;
    CK_BYTE id = 1;
    CK_ATTRIBUTE pattern[] = {{CKA_CLASS, &keyClass, sizeof keyClass}, {CKA_ID, &id, 1}};
    CK_OBJECT_HANDLE key = CK_INVALID_HANDLE;
    CK_ULONG found = 0;
    p->C_FindObjectsInit(session, pattern, 2);
    p->C_FindObjects(session, &key, 1, &found);
    p->C_FindObjectsFinal(session);
    CK_MECHANISM mechanism{CKM_SHA1_RSA_PKCS, nullptr, 0};
    std::vector<CK_BYTE> signature(1024);
    for (auto _ : state) {
        for (const QByteArray& file : f.files) {
            CK_ULONG length = signature.size();
            p->C_SignInit(session, &mechanism, key);
            p->C_Sign(session, reinterpret_cast<CK_BYTE_PTR>(const_cast<char*>(file.constData())),
                      CK_ULONG(file.size()), signature.data(), &length);
            benchmark::DoNotOptimize(signature.data());
        }
    }
    p->C_Logout(session);
    p->C_CloseSession(session);
    module->finalize();
    if (found != 1)
        state.SkipWithError("no key on the card");
    setCounters(state);
}
BENCHMARK(BM_DirectPkcs11Sign)->Unit(benchmark::kMillisecond);

void signFiles(casedesk::card::TCDCSignature& card, const std::vector<QByteArray>& files)
{
    for (const QByteArray& file : files) {
        QByteArray content = file;
        QBuffer in(&content);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        benchmark::DoNotOptimize(card.DoMakeSignature(in, out));
    }
}

// The 200 signatures in one PIN session opened beforehand: the binding's cost per signature.
void BM_CardSignatureInSession(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("test cards could not be made");
        return;
    }
    casedesk::card::CardSettings settings;
    casedesk::card::TCDCSignature card(settings);
    if (!card.BeginSignature(kPin)) {
        state.SkipWithError("PIN refused");
        return;
    }
    for (auto _ : state)
        signFiles(card, f.files);
    card.EndSignature();
    setCounters(state);
}
BENCHMARK(BM_CardSignatureInSession)->Unit(benchmark::kMillisecond);

// A whole signing run as the case windows do it: card check, PIN, 200 signatures, logout.
void BM_CardSignature(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("test cards could not be made");
        return;
    }
    casedesk::card::CardSettings settings;
    casedesk::card::TCDCSignature card(settings);
    for (auto _ : state) {
        if (!card.BeginSignature(kPin)) {
            state.SkipWithError("PIN refused");
            return;
        }
        signFiles(card, f.files);
        card.EndSignature();
    }
    setCounters(state);
}
BENCHMARK(BM_CardSignature)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

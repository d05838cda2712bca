#include "services/programdownload.h"

#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <elf.h>

#include <cstring>
#include <memory>

namespace casedesk {
namespace {

constexpr unsigned char thisClass()
{
    return sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
}

constexpr unsigned char thisByteOrder()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
}

constexpr Elf64_Half thisMachine()
{
#if defined(__x86_64__)
    return EM_X86_64;
#elif defined(__aarch64__)
    return EM_AARCH64;
#elif defined(__i386__)
    return EM_386;
#elif defined(__arm__)
    return EM_ARM;
#elif defined(__riscv)
    return EM_RISCV;
#elif defined(__powerpc64__)
    return EM_PPC64;
#elif defined(__s390x__)
    return EM_S390;
#else
#error "the machine of this build has no ELF machine number here"
#endif
}

template <typename Ehdr>
bool headerFits(const QByteArray& bytes)
{
    if (bytes.size() < static_cast<qsizetype>(sizeof(Ehdr)))
        return false;
    Ehdr header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    return (header.e_type == ET_EXEC || header.e_type == ET_DYN) && header.e_machine == thisMachine() &&
           header.e_version == EV_CURRENT;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

QByteArray ProgramDownload::Fetch(const QString& name, qint64 announcedSize, const ChunkEvent& onChunk) const
{
    QByteArray data;
    qint32 position = 0;
    do {
        const qint32 asked = position;
        const QByteArray chunk = m_service.UpdateChunk(name, position, m_settings.chunkSize);
        data.append(chunk);
        if (onChunk)
            onChunk(chunk.size());
        if (position != 0 && (chunk.isEmpty() || position != qint64(asked) + chunk.size()))
            throw DownloadRefusedError(QStringLiteral("更新服務傳回的檔案 %1 位置不正確").arg(name));
        if (data.size() > announcedSize)
            throw DownloadRefusedError(QStringLiteral("更新服務傳回的檔案 %1 大於告知的大小 (%2 位元組)")
                                           .arg(name)
                                           .arg(announcedSize));
    } while (position != 0);
    return data;
}

void ProgramDownload::Verify(const QString& name, const QByteArray& bytes, qint64 announcedSize,
                             DownloadUse use) const
{
    if (use == DownloadUse::RunHere)
        VerifyProgramFile(name, bytes, announcedSize);
    else
        VerifyDownloadSize(name, bytes, announcedSize);
    if (m_settings.publicKeyFile.isEmpty())
        return;
    QFile keyFile(m_settings.publicKeyFile);
    if (!keyFile.open(QIODevice::ReadOnly))
        throw DownloadRefusedError(
            QStringLiteral("無法讀取程式更新的簽章公鑰: %1").arg(m_settings.publicKeyFile));
    const QString signatureName = name + QStringLiteral(".sig");
    const QByteArray signature = Fetch(signatureName, m_service.UpdateSize(signatureName));
    VerifyDetachedSignature(name, bytes, signature, keyFile.readAll(), m_settings.publicKeyFile);
}

bool IsProgramForThisMachine(const QByteArray& bytes)
{
    if (bytes.size() < EI_NIDENT || std::memcmp(bytes.constData(), ELFMAG, SELFMAG) != 0)
        return false;
    if (static_cast<unsigned char>(bytes[EI_CLASS]) != thisClass() ||
        static_cast<unsigned char>(bytes[EI_DATA]) != thisByteOrder() || bytes[EI_VERSION] != EV_CURRENT)
        return false;
    return thisClass() == ELFCLASS64 ? headerFits<Elf64_Ehdr>(bytes) : headerFits<Elf32_Ehdr>(bytes);
}

void VerifyDownloadSize(const QString& name, const QByteArray& bytes, qint64 announcedSize)
{
    if (bytes.size() != announcedSize)
        throw DownloadRefusedError(QStringLiteral("下載的檔案 %1 不完整 (收到 %2 位元組, 應為 %3 位元組)")
                                       .arg(name)
                                       .arg(bytes.size())
                                       .arg(announcedSize));
}

void VerifyProgramFile(const QString& name, const QByteArray& bytes, qint64 announcedSize)
{
    VerifyDownloadSize(name, bytes, announcedSize);
    if (!IsProgramForThisMachine(bytes))
        throw DownloadRefusedError(QStringLiteral("下載的檔案 %1 不是本機可執行的程式").arg(name));
}

void VerifyDetachedSignature(const QString& name, const QByteArray& bytes, const QByteArray& signature,
                             const QByteArray& publicKeyPem, const QString& keySource)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    std::unique_ptr<EVP_PKEY, KeyFree> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)
                                               : nullptr);
    if (!key)
        throw DownloadRefusedError(QStringLiteral("無法讀取程式更新的簽章公鑰: %1").arg(keySource));
    if (signature.isEmpty())
        throw DownloadRefusedError(QStringLiteral("下載的檔案 %1 沒有簽章, 已拒絕使用").arg(name));

    std::unique_ptr<EVP_MD_CTX, MdContextFree> context(EVP_MD_CTX_new());
    // Ed25519 signs the message itself and takes no separate digest.
    const bool edwards = EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_ED25519;
    const bool valid =
        context &&
        EVP_DigestVerifyInit(context.get(), nullptr, edwards ? nullptr : EVP_sha256(), nullptr, key.get()) ==
            1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                         std::size_t(signature.size()),
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         std::size_t(bytes.size())) == 1;
    if (!valid)
        throw DownloadRefusedError(QStringLiteral("下載的檔案 %1 簽章不符, 已拒絕使用").arg(name));
}

void WriteProgramFile(const QString& path, const QByteArray& bytes, DownloadUse use)
{
    const QFileDevice::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions executable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        file.setPermissions(use == DownloadUse::RunHere ? readable | executable : readable) && file.commit();
    if (!written)
        throw DownloadRefusedError(QStringLiteral("無法寫入檔案 %1: %2").arg(path, file.errorString()));
}

}  // namespace casedesk

#include "tests/localserver/serverfixture.h"

#include "services/qrakalibrary.h"
#include "tests/platform/rpc/loopback.h"

#include <QFile>
#include <QProcess>

#include <elf.h>

#include <cstring>
#include <stdexcept>

namespace casedesk::localserver::test {

TempDatabase::TempDatabase()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

QByteArray ProgramFileWithVersion(const QByteArray& version, qsizetype minimumSize)
{
    static constexpr char kNames[] = "\0.shstrtab\0.casedesk_version";
    const QByteArray names(kNames, sizeof kNames);
    const QByteArray note = QByteArrayLiteral("CDVER1:") + version + '\0';

    const quint64 namesOffset = sizeof(Elf64_Ehdr);
    const quint64 noteOffset = namesOffset + names.size();
    quint64 headersOffset = noteOffset + note.size();
    headersOffset = (headersOffset + 7) & ~quint64(7);
    if (static_cast<quint64>(minimumSize) > headersOffset + 3 * sizeof(Elf64_Shdr))
        headersOffset = static_cast<quint64>(minimumSize) - 3 * sizeof(Elf64_Shdr);

    Elf64_Ehdr eh{};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_EXEC;
    eh.e_machine = EM_X86_64;
    eh.e_version = EV_CURRENT;
    eh.e_ehsize = sizeof(Elf64_Ehdr);
    eh.e_shoff = headersOffset;
    eh.e_shentsize = sizeof(Elf64_Shdr);
    eh.e_shnum = 3;
    eh.e_shstrndx = 1;

    Elf64_Shdr sections[3]{};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = names.size();
    sections[2].sh_name = 11;
    sections[2].sh_type = SHT_PROGBITS;
    sections[2].sh_offset = noteOffset;
    sections[2].sh_size = note.size();

    QByteArray file(reinterpret_cast<const char*>(&eh), sizeof eh);
    file += names;
    file += note;
    // Padding that is not all zeros, so a chunk put in the wrong place shows.
    const QByteArray filler = NumberedBytes(static_cast<qsizetype>(headersOffset) - file.size());
    file += filler;
    file.append(reinterpret_cast<const char*>(sections), sizeof sections);
    return file;
}

QByteArray NumberedBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file");
}

namespace {

QString RunPdfTool(const QString& tool, const QStringList& arguments, const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    WriteFile(path, pdf);
    QProcess process;
    process.start(tool, QStringList(arguments) << path << QStringLiteral("-"));
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString PdfText(const QByteArray& pdf)
{
    return RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8")}, pdf);
}

QString PdfFonts(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    WriteFile(path, pdf);
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdffonts failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

ServerTest::ServerTest()
{
    LocalServerOptions options;
    options.databasePath = db.path();
    options.filesFolder = filesDir.path();
    options.keys = rpc::test::TestKeys();
    options.accessKey = QLatin1String(kTestAccessKey);
    server = std::make_unique<LocalServer>(options);
    server->listen(0);
    main = channelTo(mainPath());
}

ServerTest::~ServerTest() = default;

QString ServerTest::mainPath() const
{
    return ApplicationServerPaths().first();
}

std::unique_ptr<rpc::HttpChannel> ServerTest::channelTo(const QString& path) const
{
    auto channel = std::make_unique<rpc::HttpChannel>();
    channel->setTargetUrl(server->url(path));
    channel->setEncryption(rpc::test::TestKeys());
    channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    return channel;
}

std::unique_ptr<rpc::HttpChannel> ServerTest::updateChannel() const
{
    auto channel = std::make_unique<rpc::HttpChannel>();
    channel->setTargetUrl(server->url(UpdateServicePath()));
    channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    return channel;
}

void ServerTest::loginProfessional()
{
    std::unique_ptr<TKaUserInfo> user;
    rpc::RemoteService service(message, *main);
    ASSERT_TRUE(service.As<IQRAKaService>()->LoginByCDC(QStringLiteral("6789"),
                                                        QString::fromUtf16(kProfessionalName), user));
}

}  // namespace casedesk::localserver::test

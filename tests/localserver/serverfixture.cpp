#include "tests/localserver/serverfixture.h"

#include "localserver/admin.h"

#include "services/qrakalibrary.h"
#include "tests/platform/rpc/loopback.h"

#include <QFile>
#include <QProcess>

#include <cstring>
#include <stdexcept>

namespace casedesk::localserver::test {

TempDatabase::TempDatabase()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

QString RunAdmin(Database& database, const QStringList& command)
{
    QString text;
    QTextStream out(&text);
    RunAdminCommand(database, command, out);
    out.flush();
    return text;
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

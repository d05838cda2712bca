#include "tests/renewer/updateserver.h"

#include "services/updatesettings.h"
#include "tests/support/programfiles.h"

#include <QDir>

namespace casedesk::test {

UpdateServerTest::UpdateServerTest() : oldClient(ProgramFileWithVersion("1.0.0.1", 4000))
{
    const QString keyFile = settings.folder() + QStringLiteral("/update.pub");
    WriteTestFile(keyFile, key.publicPem());
    settings.set(QLatin1String(kUpdatePublicKeySetting), keyFile);

    localserver::LocalServerOptions options;
    options.databasePath = server.filePath(QStringLiteral("server.db"));
    options.filesFolder = files.path();
    localServer = std::make_unique<localserver::LocalServer>(options);
    localServer->listen(0);
    WriteTestFile(client(), oldClient, true);
}

UpdateServerTest::~UpdateServerTest() = default;

QString UpdateServerTest::endpoint() const
{
    return localServer->url(localserver::UpdateServicePath()).toString();
}

void UpdateServerTest::serve(const QByteArray& bytes)
{
    WriteTestFile(served(QStringLiteral("casedesk")), bytes);
    WriteTestFile(served(QStringLiteral("casedesk.sig")), key.sign(bytes));
}

QStringList UpdateServerTest::programFolderNames() const
{
    return QDir(programDir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace casedesk::test

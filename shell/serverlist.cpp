#include "shell/serverlist.h"

#include "framework/core/settings.h"

#include <iterator>

namespace casedesk {
namespace {

struct FixedEntry {
    const char* modulePath;
    const char* code;
    const char* logo;
    const char16_t* description;
};

constexpr FixedEntry kFixed[] = {
    {"QRAKaSvrISAPI.dll/bin", "", "ID_QRA", u"臺北市政府消防局"},
    {"DovKaSvrISAPI.dll/bin", "Dov", "ID_Dov", u"新北市政府消防局"},
    {"PeloKaSvrISAPI.dll/bin", "Pelo", "ID_Pelo", u"桃園市政府消防局"},
    {"ZunCCMSvrISAPI.dll/bin", "Zunel", "ID_Zun", u"臺中市政府消防局"},
    {"BrixCCMSvrISAPI.dll/bin", "Brix", "ID_Brix", u"高雄市政府消防局"},
};
constexpr int kCount = int(std::size(kFixed));

QUrl serverUrl(const QString& host, const QString& modulePath)
{
    QString base = host.trimmed();
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + u'/' + modulePath);
}

}  // namespace

QString ServerModulePath(int index)
{
    return index >= 0 && index < kCount ? QLatin1String(kFixed[index].modulePath) : QString();
}

QList<ServerEntry> LoadServerList()
{
    QList<ServerEntry> servers;
    for (int i = 0; i < kCount; ++i) {
        const FixedEntry& fixed = kFixed[i];
        ServerEntry entry;
        entry.description = SettingText(QStringLiteral("Servers/Description%1").arg(i),
                                        QString::fromUtf16(fixed.description));
        const QString host = SettingText(QStringLiteral("Servers/Host%1").arg(i), QLatin1String(kDefaultServerHost));
        entry.url = serverUrl(host, QLatin1String(fixed.modulePath));
        entry.authorityCode = QLatin1String(fixed.code);
        entry.logoResource = QLatin1String(fixed.logo);
        servers.append(entry);
    }
    return servers;
}

int ServerIndexOfUrl(const QList<ServerEntry>& servers, const QUrl& url)
{
    for (int i = 0; i < servers.size(); ++i) {
        if (servers[i].url == url)
            return i;
    }
    return -1;
}

int ServerIndexOfAuthorityCode(const QString& code)
{
    for (int i = 1; i < kCount; ++i) {
        if (code == QLatin1String(kFixed[i].code))
            return i;
    }
    return -1;
}

QString SiteNameOf(const ServerEntry& entry)
{
    return entry.description.left(3);
}

}  // namespace casedesk

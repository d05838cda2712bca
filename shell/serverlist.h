#pragma once
// The login's server list: five authority servers, each a description (the authority's name;
// its first three characters are the city) and a URL made of the host and the fixed module path.
// Descriptions and hosts are settings:
//   [Servers] Description0 .. Description4   the authorities' names
//   [Servers] Host0 .. Host4                 "host[:port]" (http), or a base address with its
//                                            scheme ("https://host:port")
// By default all five point at localserver on 127.0.0.1:8421.

#include <QList>
#include <QString>
#include <QUrl>

namespace casedesk {

inline constexpr const char* kDefaultServerHost = "127.0.0.1:8421";

struct ServerEntry {
    QString description;
    QUrl url;
    QString authorityCode;  // the second command-line argument that selects it ("" for the first)
    QString logoResource;   // the authority's logo among the program's pictures
};

// The module paths of the five application servers, in list order.
QString ServerModulePath(int index);

// The list as the settings give it now.
QList<ServerEntry> LoadServerList();

// The entry whose URL equals url; -1 when none does.
int ServerIndexOfUrl(const QList<ServerEntry>& servers, const QUrl& url);

// The position an authority code selects ("Dov" 1, "Pelo" 2, "Zunel" 3, "Brix" 4, compared
// exactly); -1 for any other text.
int ServerIndexOfAuthorityCode(const QString& code);

// The city: the first three characters of the description.
QString SiteNameOf(const ServerEntry& entry);

}  // namespace casedesk

#include "localserver/bulletinpages.h"

#include <QFile>
#include <QHttpServer>
#include <QRegularExpression>

namespace casedesk::localserver {

void MountBulletinPages(QHttpServer& server)
{
    for (const char* name : {"cam.html", "cbm.html", "cdm.html"}) {
        QFile file(QStringLiteral(":/bulletin/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray page = file.readAll();
        // The router reads a path as a regular expression: the page's path is matched literally.
        const QString path = QRegularExpression::escape(QStringLiteral("/bulletin/") + QLatin1String(name));
        server.route(path, QHttpServerRequest::Method::Get, [page](const QHttpServerRequest&) {
            return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), page);
        });
    }
}

}  // namespace casedesk::localserver

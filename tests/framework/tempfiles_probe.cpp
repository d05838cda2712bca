// Opens a temporary file as the client would, prints its folder and path, and ends.
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    casedesk::SetUrlOpener([](const QUrl&) { return true; });
    if (!casedesk::OpenBytesAsTempFile("viewed", QStringLiteral("viewed.pdf")))
        return 2;
    const QString path = casedesk::TempFileName(QStringLiteral("viewed.pdf"));
    if (!QFile::exists(path))
        return 3;
    QTextStream out(stdout);
    out << casedesk::TempFiles::instance().folder() << '\n' << path << '\n';
    return 0;
}

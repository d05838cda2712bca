// A program started as the client starts (its runtime folder, the bulletin engine's preparation,
// then the application object) up to its first bulletin page, with nothing of its own to say:
// it serves one page on loopback, shows it in a bulletin panel and ends once the page is shown
// (exit 0) or a note stands in its place (exit 1). The start makes no OpenGL context: one made
// before the first panel ends it at once (exit 3).
// Argument: the folder of the engine plugin.

#include "framework/core/runtimefolder.h"
#include "framework/gui/web/bulletinpanel.h"

#include <QApplication>
#include <QHttpServer>
#include <QOpenGLContext>
#include <QTimer>

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    casedesk::EnsureRuntimeFolder();
    casedesk::PrepareBulletinEngine();
    QApplication app(argc, argv);
    if (QOpenGLContext::globalShareContext())
        return 3;
    QCoreApplication::addLibraryPath(QString::fromLocal8Bit(argv[1]));

    const QString title = QStringLiteral("公告");
    QHttpServer pages;
    pages.route(QStringLiteral("/bulletin.html"), [&title] {
        return QHttpServerResponse(
            QByteArrayLiteral("text/html; charset=utf-8"),
            QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(title).toUtf8());
    });
    const quint16 port = pages.listen(QHostAddress::LocalHost, 0);
    if (port == 0)
        return 2;

    casedesk::BulletinPanel panel(QStringLiteral("http://127.0.0.1:%1/bulletin.html").arg(port));
    panel.resize(800, 130);
    panel.show();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!panel.Note().isEmpty())
            QCoreApplication::exit(1);
        else if (panel.PageView() && panel.PageView()->isVisible() &&
                 panel.PageView()->property("title").toString() == title)
            QCoreApplication::exit(0);
    });
    watch.start(20);
    return app.exec();
}

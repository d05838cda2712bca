// The floor of the client's start: a bare Qt Widgets program that shows one window with a title
// and quits once it is shown. startup-bench times it the same way as the client.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kavell-bare"));
    window.resize(400, 300);
    window.show();
    // Stays up long enough for the timer to see it, then ends by itself.
    QTimer::singleShot(2000, &app, &QApplication::quit);
    return app.exec();
}

// casedesk: the desktop client.

#include "framework/gui/singleinstance.h"
#include "framework/gui/widgetprompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    QApplication::setApplicationName(QStringLiteral("Kavell"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kavell"));
    casedesk::InstallPrompts(std::make_unique<casedesk::WidgetPrompts>());

    // The updater replaces the program by its name: refuse to run under another one.
    if (QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toUpper() != QStringLiteral("CASEDESK")) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                              QStringLiteral("請勿修改程式名稱，系統將無法自行更新，請重新安裝本系統"));
        return 1;
    }
    if (!casedesk::SingleInstanceCheck())
        return 0;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kavell"));
    window.showMaximized();
    return app.exec();
}

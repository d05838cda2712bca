// A second (or first) start of a program guarded by the single-instance check.
// Arguments: the title, the lock folder. Exit 0 after running as the first instance until
// killed; 3 when another instance was asked to come forward; 4 when the guard failed.
#include "framework/gui/singleinstance.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    casedesk::SingleInstanceGuard guard(QString::fromUtf8(argv[1]));
    guard.setLockFolder(QString::fromUtf8(argv[2]));
    switch (guard.check()) {
        case casedesk::SingleInstanceGuard::Outcome::FirstInstance:
            QTextStream(stdout) << "first" << Qt::endl;
            return app.exec();
        case casedesk::SingleInstanceGuard::Outcome::HandedOver:
            return 3;
        case casedesk::SingleInstanceGuard::Outcome::GuardFailed:
            return 4;
    }
    return 5;
}

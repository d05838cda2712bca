// A second (or first) start of a program guarded by the single-instance check.
// Arguments: the title, the lock folder, and optionally "routine": the program start's routine
// (SingleInstanceCheck) with the lock folder as the runtime folder, in place of a guard of its own.
// Exit 0 after running as the first instance until killed; 3 when another instance was asked to
// come forward; 4 when the guard failed.
#include "framework/gui/singleinstance.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const bool routine = argc > 3 && QByteArray(argv[3]) == "routine";
    if (routine)
        qputenv("XDG_RUNTIME_DIR", argv[2]);
    QApplication app(argc, argv);
    if (routine) {
        QApplication::setApplicationDisplayName(QString::fromUtf8(argv[1]));
        bool failed = false;
        if (casedesk::SingleInstanceCheck(&failed)) {
            QTextStream(stdout) << "first" << Qt::endl;
            return app.exec();
        }
        return failed ? 4 : 3;
    }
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

// renewer: replaces the client with the update service's newer version and starts it again.

#include "framework/gui/applicationerrors.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/programlanguage.h"
#include "renewer/widgets/renewerwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    casedesk::ui::installProgramLanguage();
    // The title of its message boxes. It is not made Qt's display name, which Qt would add to the
    // title of every window.
    QApplication::setApplicationName(QStringLiteral("系統更新"));
    casedesk::installFontSubstitutions();
    try {
        const casedesk::RenewerWindowEnvironment environment;
        casedesk::Renewer(environment).Run(QApplication::arguments().mid(1));
        return 0;
    } catch (...) {
        // The client stays as it was and is not started; the failure is told and the run ends.
        casedesk::HandleCurrentException();
        return 1;
    }
}

#include "framework/gui/widgetprompts.h"

#include "framework/gui/messageboxes.h"
#include "framework/gui/modal.h"

#include <QApplication>

namespace casedesk {

bool WidgetPrompts::askWarningYesNo(const QString& message)
{
    return AskWarningYesNo(message);
}

QString WidgetPrompts::askSaveFileName(const QString& proposedName, const QString& defaultSuffix)
{
    // The file's type as the program's own choosers name it: "PDF檔 (*.pdf)".
    const QString filter = defaultSuffix.isEmpty()
                               ? QString()
                               : QStringLiteral("%1檔 (*.%2)").arg(defaultSuffix.toUpper(), defaultSuffix);
    return ChooseSaveFileName(QApplication::activeWindow(), QString(), proposedName, filter, defaultSuffix);
}

void WidgetPrompts::showError(const QString& message)
{
    ShowErrorMessage(message);
}

void InstallWidgetPrompts()
{
    InstallPrompts(std::make_unique<WidgetPrompts>());
}

}  // namespace casedesk

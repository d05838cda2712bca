#pragma once
// The prompts of the non-widget helpers (framework/core's Prompts()), answered by the program's
// message boxes and file choosers: they open through the modal seam, so scripted answers reach
// the helpers as they reach every other modal window.

#include "framework/core/userprompts.h"

namespace casedesk {

class WidgetPrompts final : public UserPrompts {
public:
    bool askWarningYesNo(const QString& message) override;
    QString askSaveFileName(const QString& proposedName, const QString& defaultSuffix) override;
    void showError(const QString& message) override;
};

// Installs WidgetPrompts as the helpers' prompts (the program does this at start).
void InstallWidgetPrompts();

}  // namespace casedesk

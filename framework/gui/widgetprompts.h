#pragma once
// The prompts of the non-widget helpers, answered with message boxes and file dialogs.

#include "framework/core/userprompts.h"

namespace casedesk {

class WidgetPrompts final : public UserPrompts {
public:
    bool askWarningYesNo(const QString& message) override;
    QString askSaveFileName(const QString& proposedName, const QString& defaultSuffix) override;
    void showError(const QString& message) override;
};

}  // namespace casedesk

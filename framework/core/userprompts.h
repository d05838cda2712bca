#pragma once
// The few questions the non-widget helpers must ask the user. The application installs the
// widget answers at start; tests install scripted ones.

#include <QString>

#include <memory>

namespace casedesk {

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // A warning with the buttons yes and no; true for yes.
    virtual bool askWarningYesNo(const QString& message) = 0;
    // A save-file dialog proposing a name; empty when cancelled.
    virtual QString askSaveFileName(const QString& proposedName, const QString& defaultSuffix) = 0;
    // An error message box.
    virtual void showError(const QString& message) = 0;
};

// The prompts in use; never null (without an installed one every question is answered no/cancel).
UserPrompts& Prompts();
// Installs prompts and returns the previous ones.
std::unique_ptr<UserPrompts> InstallPrompts(std::unique_ptr<UserPrompts> prompts);

}  // namespace casedesk

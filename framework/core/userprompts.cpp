#include "framework/core/userprompts.h"

namespace casedesk {
namespace {

class DeclinePrompts final : public UserPrompts {
public:
    bool askWarningYesNo(const QString&) override { return false; }
    QString askSaveFileName(const QString&, const QString&) override { return {}; }
    void showError(const QString&) override {}
};

std::unique_ptr<UserPrompts>& current()
{
    static std::unique_ptr<UserPrompts> prompts = std::make_unique<DeclinePrompts>();
    return prompts;
}

}  // namespace

UserPrompts& Prompts()
{
    return *current();
}

std::unique_ptr<UserPrompts> InstallPrompts(std::unique_ptr<UserPrompts> prompts)
{
    if (!prompts)
        prompts = std::make_unique<DeclinePrompts>();
    std::swap(current(), prompts);
    return prompts;
}

}  // namespace casedesk

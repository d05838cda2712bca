#include "card/cardprompts.h"

#include "card/cdclogin.h"
#include "framework/core/userprompts.h"

namespace casedesk::card {
namespace {

class DefaultCardPrompts final : public CardPrompts {
public:
    void showMessage(const QString& message) override { Prompts().showError(message); }
    bool askInsertCard() override { return false; }
};

std::unique_ptr<CardPrompts>& current()
{
    static std::unique_ptr<CardPrompts> prompts = std::make_unique<DefaultCardPrompts>();
    return prompts;
}

}  // namespace

CardPrompts& CardPrompter()
{
    return *current();
}

std::unique_ptr<CardPrompts> InstallCardPrompts(std::unique_ptr<CardPrompts> prompts)
{
    if (!prompts)
        prompts = std::make_unique<DefaultCardPrompts>();
    std::swap(current(), prompts);
    return prompts;
}

bool WaitForKnownCard(TCDCLogin& card)
{
    while (!card.CheckCardType())
        if (!CardPrompter().askInsertCard())
            return false;
    return true;
}

}  // namespace casedesk::card

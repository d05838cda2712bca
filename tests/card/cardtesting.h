#pragma once
// Shared pieces of the card tests: scripted card prompts and card settings for a module.

#include "card/cardprompts.h"
#include "card/cardsettings.h"

#include <QStringList>

#include <functional>

namespace casedesk::test {

// Records the messages shown; answers the card prompt with the given function (cancel without).
class ScriptedCardPrompts : public card::CardPrompts {
public:
    void showMessage(const QString& message) override { messages.append(message); }
    bool askInsertCard() override
    {
        ++insertCardAsked;
        return onInsertCard ? onInsertCard() : false;
    }

    QStringList messages;
    int insertCardAsked = 0;
    std::function<bool()> onInsertCard;
};

// Installs scripted prompts for the lifetime of the object.
class ScriptedPromptsScope {
public:
    ScriptedPromptsScope()
    {
        auto prompts = std::make_unique<ScriptedCardPrompts>();
        m_prompts = prompts.get();
        m_previous = card::InstallCardPrompts(std::move(prompts));
    }
    ~ScriptedPromptsScope() { card::InstallCardPrompts(std::move(m_previous)); }
    ScriptedCardPrompts& operator*() const { return *m_prompts; }
    ScriptedCardPrompts* operator->() const { return m_prompts; }

private:
    ScriptedCardPrompts* m_prompts;
    std::unique_ptr<card::CardPrompts> m_previous;
};

inline card::CardSettings settingsFor(const QString& modulePath)
{
    card::CardSettings settings;
    settings.modulePath = modulePath;
    return settings;
}

}  // namespace casedesk::test

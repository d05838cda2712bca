#pragma once
// The card classes' questions and messages, answered by whoever installs prompts: the
// application its dialogs (the card prompt, message boxes), tests scripted answers.

#include <QString>

#include <memory>

namespace casedesk::card {

class TCDCLogin;

class CardPrompts {
public:
    virtual ~CardPrompts() = default;
    // A message with an OK button (PIN, validity and signing messages).
    virtual void showMessage(const QString& message) = 0;
    // The card prompt: asks for a card to be inserted; true for OK (look again), false for cancel.
    virtual bool askInsertCard() = 0;
};

// The prompts in use; never null. Without installed ones, messages go to the application's
// error box (framework/core/userprompts.h) and the card prompt is answered with cancel.
CardPrompts& CardPrompter();
// Installs prompts and returns the previous ones (null restores the default).
std::unique_ptr<CardPrompts> InstallCardPrompts(std::unique_ptr<CardPrompts> prompts);

// Waits until a card of a known kind is in a reader (CheckCardType), showing the card prompt
// while there is none; false when the prompt is cancelled.
bool WaitForKnownCard(TCDCLogin& card);

}  // namespace casedesk::card

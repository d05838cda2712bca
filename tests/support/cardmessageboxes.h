#pragma once
// The card's messages as the program shows them, in a message box through the modal seam, and
// what a person does with such a box: reads it over the window it stands on and presses its 確定;
// the window under it then has its turn again.
//
//   CardMessageBoxesScope boxes;                 // card messages in boxes while it lives
//   bool under = false;
//   AnswerNextMessageBox(*window, under);        // the next box: 確定 clicked, under noted
//   QTest::mouseClick(window->bnNext, Qt::LeftButton);
//   ASSERT_TRUE(TurnBackTo(*window));            // the box gone, the window active again

#include "card/cardprompts.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/modal.h"
#include "tests/support/screenuser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace casedesk::test {

// Card messages in the program's information box; the card prompt is answered with cancel.
class CardMessageBoxes : public card::CardPrompts {
public:
    void showMessage(const QString& message) override { ShowMessage(message); }
    bool askInsertCard() override { return false; }
};

// Installs CardMessageBoxes for the lifetime of the object.
class CardMessageBoxesScope {
public:
    CardMessageBoxesScope() : m_previous(card::InstallCardPrompts(std::make_unique<CardMessageBoxes>())) {}
    ~CardMessageBoxesScope() { card::InstallCardPrompts(std::move(m_previous)); }
    CardMessageBoxesScope(const CardMessageBoxesScope&) = delete;
    CardMessageBoxesScope& operator=(const CardMessageBoxesScope&) = delete;

private:
    std::unique_ptr<card::CardPrompts> m_previous;
};

// The two ways a card refuses a wrong PIN as the program shows them: with its own message, which
// tells the tries left, and without one (a card that does not count down), where the program says
// "驗證失敗". Each sets the fake module's PIN with fake_p11_set_pin(slot, pin, maxTries, triesLeft…).
struct PinRefusal {
    const char* refusal;
    int maxTries, triesLeft;
};
inline constexpr PinRefusal kPinRefusals[] = {
    {"the card's own message", 3, 3},
    {"驗證失敗 from the application's handler", 3, 5},
};

// Scripts the next modal window as a message box that a person closes with a click on its 確定;
// under tells whether window still showed beneath it then.
inline void AnswerNextMessageBox(const QWidget& window, bool& under)
{
    ModalAnswers::setNextAnswer([&window, &under](QDialog& dialog) {
        under = window.isVisible();
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_TRUE(box) << "a message box";
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

// The window has its turn again once a box over it is gone, as the window system gives it back
// (the offscreen platform does not by itself); what the box left to be done is done.
inline testing::AssertionResult TurnBackTo(QWidget& window)
{
    QCoreApplication::processEvents();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return testing::AssertionFailure() << "the window did not become active again";
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

// What has the focus, for a failure's message: its class, its name and what it reads.
inline QString FocusedWidgetName()
{
    return WidgetName(QApplication::focusWidget());
}

}  // namespace casedesk::test

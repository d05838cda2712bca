#pragma once
// The card prompt TInsertCardDlg ("請插入自然人憑證" with "取消" and "確認"), and the card classes'
// prompts answered by the program's windows: the card prompt and message boxes, both opened
// through the modal seam.

#include "card/cardprompts.h"

#include <QDialog>

class QPushButton;

namespace casedesk {

class TInsertCardDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInsertCardDlg(QWidget* parent = nullptr);
    // Shown modally (through the modal seam); 1 when the user says a card is in.
    int ShowModal();

    QPushButton* bnCancel = nullptr;
    QPushButton* bnOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;  // FormShow: "確認" has the focus
};

class WidgetCardPrompts final : public card::CardPrompts {
public:
    void showMessage(const QString& message) override;
    bool askInsertCard() override;
};

// Installs WidgetCardPrompts for the card classes (the program does this at start).
void InstallWidgetCardPrompts();

}  // namespace casedesk

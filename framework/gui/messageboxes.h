#pragma once
// The program's plain message boxes (title: the application's name, font "標楷體", Esc as
// cancel, never narrower than the title needs), opened through the modal seam.

#include <QMessageBox>
#include <QString>

namespace casedesk {

// An information box with one OK button.
void ShowMessage(const QString& text);
// An error box with one OK button (the application's exception handler shows this).
void ShowErrorMessage(const QString& text);
// A warning with Yes and No; Esc answers No. True for Yes.
bool AskWarningYesNo(const QString& text);
// A question box with the given buttons; the button pressed (the escape button on Esc).
QMessageBox::StandardButton MessageDlg(const QString& text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

}  // namespace casedesk

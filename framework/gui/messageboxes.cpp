#include "framework/gui/messageboxes.h"

#include "framework/gui/modal.h"
#include "platform/fonts/fonts.h"

#include <QApplication>
#include <QPushButton>

namespace casedesk {
namespace {

QMessageBox::StandardButton escapeOf(QMessageBox::StandardButtons buttons)
{
    for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                                          QMessageBox::Close, QMessageBox::Ignore, QMessageBox::Ok}) {
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

}  // namespace

QMessageBox::StandardButton MessageDlg(const QString& text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setFont(ui::kaiFont(12));
    if (const QMessageBox::StandardButton escape = escapeOf(buttons); escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int answer = ExecModal(box);
    return static_cast<QMessageBox::StandardButton>(answer);
}

void ShowMessage(const QString& text)
{
    MessageDlg(text, QMessageBox::Information, QMessageBox::Ok);
}

void ShowErrorMessage(const QString& text)
{
    MessageDlg(text, QMessageBox::Critical, QMessageBox::Ok);
}

bool AskWarningYesNo(const QString& text)
{
    return MessageDlg(text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace casedesk

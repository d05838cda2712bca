#include "framework/gui/questions.h"

#include "framework/gui/dialogsizes.h"

namespace casedesk {

std::unique_ptr<TConfirmDialog> NewConfirmDialog(const QString& caption, int width, int height)
{
    auto dialog = TEvCustomDialog::Create<TConfirmDialog>(nullptr);
    dialog->EscAsCancel = true;
    dialog->SetCaption(caption);
    dialog->SetHeight(height);
    dialog->SetWidth(width);
    return dialog;
}

bool ShowTextConfirm(const QString& text)
{
    auto dialog = TEvCustomDialog::Create<TConfirmDialog>(nullptr);
    dialog->EscAsCancel = true;
    dialog->SetCaption(QStringLiteral("請確認"));
    dialog->setFixedSize(TextConfirmSize(text, ScreenSize()));
    TevLayoutGroup* box = dialog->lcDialog->NewGroup(avClient, ahClient, QString());
    TevMemoEdit* memo = box->NewMemoEdit(avClient, ahClient, QString());
    memo->setReadOnly(true);
    memo->setPlainText(text);
    memo->FitText(ScreenSize() - QSize(200, 200));
    dialog->setProperty(kModalMessageProperty, text);
    return dialog->Execute();
}

bool AskYesNo(const QString& message, bool defaultConfirm, const QString& caption,
              const QString& confirmCaption, const QString& cancelCaption)
{
    auto dialog = TEvCustomDialog::Create<TAskDialog>(caption, message);
    if (!confirmCaption.isEmpty())
        dialog->FinishAction()->setText(confirmCaption);
    if (!cancelCaption.isEmpty())
        dialog->CancelAction()->setText(cancelCaption);
    dialog->EscAsCancel = true;
    dialog->SetActiveControl(defaultConfirm ? dialog->FinishButton() : dialog->CancelButton());
    return dialog->Execute();
}

bool AskTwice(const QString& message)
{
    if (!AskYesNo(message, false, QStringLiteral("請確認")))
        return false;
    return AskYesNo(QStringLiteral("再次確認") + message, false, QStringLiteral("請確認"));
}

bool AskDelete()
{
    auto dialog =
        TEvCustomDialog::Create<TAskDialog>(QStringLiteral("請確認"), QStringLiteral("刪除本筆資料 ?"));
    dialog->EscAsCancel = true;
    dialog->SetActiveControl(dialog->CancelButton());
    return dialog->Execute();
}

}  // namespace casedesk

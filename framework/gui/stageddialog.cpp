#include "framework/gui/stageddialog.h"

#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "platform/ui/windowborder.h"

#include <QApplication>

namespace casedesk {

TStagedDialog::TStagedDialog(QWidget* AOwner) : TEvCustomDialog(AOwner) {}

TStagedDialog::~TStagedDialog() = default;

void TStagedDialog::AfterConstruction()
{
    TEvCustomDialog::AfterConstruction();
    ui::SetNoBorderIcons(this);
    setFont(ui::kaiFont(12));
    SetHeight(300);
    SetWidth(600);

    lcDialog = TevLayOutControl::CreateByOwner(this);
    AcCancel = lcDialog->NewAction(
        QStringLiteral(" 取消 "), [this] { CancelExecute(); }, [this] { AcCancel->setEnabled(CanCancel()); });
    AcPrior = lcDialog->NewAction(
        QStringLiteral(" 上一步 "), [this] { PriorExecute(); }, [this] { AcPrior->setEnabled(CanPrior()); });
    AcNext = lcDialog->NewAction(
        QStringLiteral(" 下一步 "), [this] { NextExecute(); },
        [this] {
            AcNext->setEnabled(CanNext());
            UpdateNextCaption();
        });

    TevLayoutGroup* pages = lcDialog->NewGroup(avClient, ahClient, QString());
    pcPage = pages->NewPageControl(avClient, ahClient);
    pcPage->setTabsHidden(true);

    lgButtons = lcDialog->NewHoriGroup(avBottom, ahClient, QString());
    bnCancle = lgButtons->NewButton(AcCancel, ahLeft, avTop);
    // A click cancels without taking the focus from the editor (a half-typed value is given up
    // without being refused first).
    bnCancle->setFocusPolicy(Qt::TabFocus);
    lbHint = lgButtons->NewLabel(avCenter, ahClient, QString(), 0, 0);
    lbHint->SetTextColor(ui::tColor(ui::kRedTextColor));
    ProgressBar = lgButtons->NewProgressBar(avTop, ahRight);
    ProgressBar->setFocusPolicy(Qt::NoFocus);
    ProgressBar->setTextVisible(false);
    ProgressBar->LayoutItem->setVisible(false);
    bnPrior = lgButtons->NewButton(AcPrior, ahRight, avTop);
    liPrior = bnPrior->LayoutItem;
    bnNext = lgButtons->NewButton(AcNext, ahRight, avTop);
    bnNext->setDefault(true);
    liNext = bnNext->LayoutItem;
}

TevLayOutControl* TStagedDialog::NewLayoutControl()
{
    EnsureConstructed();
    return pcPage->NewLayOutControl(QString());
}

int TStagedDialog::PageCount() const
{
    return pcPage ? pcPage->count() : 0;
}

int TStagedDialog::ActivePageIndex() const
{
    return pcPage ? pcPage->currentIndex() : -1;
}

bool TStagedDialog::Execute()
{
    EnsureConstructed();
    BeforeExecute();
    return ShowModal() == mrOk;
}

int TStagedDialog::ShowModal()
{
    EnsureConstructed();
    liPrior->setVisible(PageCount() > 1);
    if (PageCount() > 0)
        pcPage->setCurrentIndex(0);
    ProgressBar->LayoutItem->setVisible(false);
    UpdateActions();
    return TEvCustomDialog::ShowModal();
}

QString TStagedDialog::HintMessage() const
{
    return lbHint ? lbHint->text() : QString();
}

void TStagedDialog::SetHintMessage(const QString& message)
{
    lbHint->setText(message);
    lbHint->repaint();
}

bool TStagedDialog::CanCancel()
{
    return !FInProcess;
}

bool TStagedDialog::CanPrior()
{
    return !FInProcess && ActivePageIndex() > 0;
}

bool TStagedDialog::CanNext()
{
    return !FInProcess;
}

void TStagedDialog::MovePage(bool aForward)
{
    const int at = ActivePageIndex();
    if (aForward) {
        if (at < PageCount() - 1)
            pcPage->setCurrentIndex(at + 1);
    } else if (at > 0) {
        pcPage->setCurrentIndex(at - 1);
    }
}

void TStagedDialog::UpdateNextCaption()
{
    const bool last = ActivePageIndex() == PageCount() - 1;
    if (last)
        AcNext->setText(PageCount() == 1 ? QStringLiteral(" 確認 ") : QStringLiteral(" 完成 "));
    else
        AcNext->setText(QStringLiteral("下一步"));
}

void TStagedDialog::UpdateActions()
{
    AcCancel->Update();
    AcPrior->Update();
    AcNext->Update();
}

void TStagedDialog::CancelExecute()
{
    if (DoCancel())
        done(mrCancel);
}

void TStagedDialog::PriorExecute()
{
    if (DoPrior()) {
        MovePage(false);
        UpdateActions();
    }
}

void TStagedDialog::NextExecute()
{
    if (!DoNext())
        return;
    if (ActivePageIndex() >= PageCount() - 1) {
        done(mrOk);
        return;
    }
    MovePage(true);
    UpdateActions();
}

void TStagedDialog::BeginProgress(int count)
{
    m_progress.Begin(this, ProgressBar, count);
    FInProcess = true;
    UpdateActions();
}

void TStagedDialog::StepProgress(const QString& text)
{
    SetHintMessage(text);
    m_progress.Step(ProgressBar);
}

void TStagedDialog::EndProgress()
{
    SetHintMessage(QString());
    m_progress.End(ProgressBar);
    FInProcess = false;
    UpdateActions();
}

}  // namespace casedesk

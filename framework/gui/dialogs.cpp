#include "framework/gui/dialogs.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/dialogsizes.h"
#include "framework/gui/fieldinput.h"
#include "platform/ui/editors.h"
#include "platform/ui/editorsupport.h"
#include "platform/ui/fieldstops.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "platform/ui/scrollintoview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>

namespace casedesk {

// ---------------------------------------------------------------------------------------------
// TEvCustomDialog

TEvCustomDialog::TEvCustomDialog(QWidget* AOwner) : QDialog(AOwner) {}

TEvCustomDialog::~TEvCustomDialog()
{
    if (m_previewing)
        qApp->removeEventFilter(this);
}

void TEvCustomDialog::EnsureConstructed()
{
    if (m_constructed)
        return;
    m_constructed = true;
    AfterConstruction();
}

void TEvCustomDialog::AfterConstruction()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFont(ui::kaiFont(12));
    SetHeight(300);
    SetWidth(600);
}

void TEvCustomDialog::SetWidth(int width)
{
    setFixedSize(width, height());
}

void TEvCustomDialog::SetHeight(int height)
{
    setFixedSize(width(), height);
}

void TEvCustomDialog::SetActiveControl(QWidget* control)
{
    m_activeControl = control;
    if (control && isVisible())
        control->setFocus(Qt::OtherFocusReason);
}

int TEvCustomDialog::ShowModal()
{
    EnsureConstructed();
    return ExecModal(*this);
}

void TEvCustomDialog::reject()
{
    done(mrCancel);
}

bool TEvCustomDialog::FormKeyDown(QKeyEvent*)
{
    return false;
}

void TEvCustomDialog::FitToContent()
{
    // Sizes asked for since the dialog was built (a text set, a page added) count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QSize need = size();
    for (const ui::LayoutControl* lc : findChildren<ui::LayoutControl*>(Qt::FindDirectChildrenOnly)) {
        if (!lc->isHidden())
            need = need.expandedTo(lc->contentSize());
    }
    const QSize bound = DialogRoom();
    // Scrolling one way takes room the other way.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (need.height() > bound.height())
        need.rwidth() += bar;
    if (need.width() > bound.width())
        need.rheight() += bar;
    const QSize fitted = need.boundedTo(bound);
    if (fitted != size())
        setFixedSize(fitted);
}

void TEvCustomDialog::showEvent(QShowEvent* event)
{
    EnsureConstructed();
    if (!m_positioned) {
        m_positioned = true;
        FitToContent();
        // Centred on the screen.
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect area = s->geometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    if (!m_previewing) {
        m_previewing = true;
        qApp->installEventFilter(this);
    }
    // Opened while the user works with the keys (the window it comes from shows where its focus
    // is), it shows its focus from the start: a focused button or list is seen before a key.
    if (QWidget* from = QApplication::activeWindow();
        from && from != this && from->testAttribute(Qt::WA_KeyboardFocusChange))
        setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(event);
    if (m_activeControl)
        m_activeControl->setFocus(Qt::OtherFocusReason);
}

void TEvCustomDialog::hideEvent(QHideEvent* event)
{
    if (m_previewing) {
        m_previewing = false;
        qApp->removeEventFilter(this);
    }
    QDialog::hideEvent(event);
}

void TEvCustomDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close a dialog by itself (FormKeyDown decides); Enter has no default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TEvCustomDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Key preview: every key typed in the dialog passes here once, before the focused control.
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            // Keys go to the focused control first (to the dialog when nothing has the focus);
            // later calls for the same key are its way up to the parents.
            QWidget* focus = QApplication::focusWidget();
            QWidget* first = focus && focus->window() == this ? focus : this;
            if (w == first && FormKeyDown(static_cast<QKeyEvent*>(event)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TEvDialog

void TEvDialog::AfterConstruction()
{
    TEvCustomDialog::AfterConstruction();
    lcDialog = TevLayOutControl::CreateByOwner(this);
    BuildControls();
}

bool TEvDialog::Execute()
{
    EnsureConstructed();
    BeforeExecute();
    const int result = ShowModal();
    return result == mrOk || result == mrYes || result == mrAll || result == mrYesToAll;
}

// ---------------------------------------------------------------------------------------------
// TConfirmDialog

void TConfirmDialog::AfterConstruction()
{
    EscAsCancel = false;
    TEvDialog::AfterConstruction();
}

void TConfirmDialog::BuildControls()
{
    AcFinish = lcDialog->NewAction(
        QStringLiteral(" 確 認 "), [this] { FinishExecute(); }, [this] { UpdateFinish(); });
    lgBottom = lcDialog->NewHoriGroup(avBottom, ahClient, QString());
    bnFinish = lgBottom->NewButton(AcFinish, ahRight, avTop);
    // A click leaves the focus in the editor: what it holds is settled by the confirm step, not
    // by leaving it, so a text that is no value yet stays as typed.
    bnFinish->setFocusPolicy(Qt::TabFocus);
    liFinish = bnFinish->LayoutItem;
}

void TConfirmDialog::UpdateFinish()
{
    if (AcFinish)
        AcFinish->setEnabled(CanFinish());
}

QPointer<QWidget> TConfirmDialog::PostFocusedEditor()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != this || focused == bnFinish)
        return nullptr;
    // Settled: the editor is left as the click on the button would have left it.
    return SettleFocusedEditor(this);
}

bool TConfirmDialog::DoFinish()
{
    if (OnFinish)
        OnFinish();
    return true;
}

void TConfirmDialog::FinishExecute()
{
    // Disabled while the step runs; enabled again afterwards, also when it fails.
    struct Reenable {
        QPointer<TevButton> button;
        ~Reenable()
        {
            if (button)
                button->setEnabled(true);
        }
    } reenable{bnFinish};
    if (bnFinish)
        bnFinish->setEnabled(false);
    const QPointer<QWidget> left = PostFocusedEditor();
    try {
        if (DoFinish())
            done(mrOk);
    } catch (...) {
        // A refused confirm step leaves the focus where the user was typing.
        if (left && left->isVisible() && left->isEnabled())
            left->setFocus(Qt::OtherFocusReason);
        throw;
    }
}

void TConfirmDialog::showEvent(QShowEvent* event)
{
    QWidget* first = OrderTabChain();
    if (!ActiveControl() && first)
        SetActiveControl(first);
    TEvDialog::showEvent(event);
}

QWidget* TConfirmDialog::OrderTabChain()
{
    if (!lgBottom)
        return nullptr;
    // (A drop-down list's popup is in the chain too, a window of its own.)
    const auto takesTab = [this](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) != 0 && w->window() == this;
    };
    QList<QWidget*> bar;  // in the order they were made, the confirm button first
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (lgBottom->isAncestorOf(w) && takesTab(w))
            bar << w;
    if (bar.isEmpty())
        return nullptr;
    for (qsizetype i = 1; i < bar.size(); ++i)
        QWidget::setTabOrder(bar[i - 1], bar[i]);
    for (QWidget* w = bar.last()->nextInFocusChain(); w != bar.first(); w = w->nextInFocusChain())
        if (!lgBottom->isAncestorOf(w) && ui::isFieldStop(*w, *this))
            return w;
    return nullptr;
}

bool TConfirmDialog::FormKeyDown(QKeyEvent* event)
{
    if (EscAsCancel && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(mrCancel);
        return true;
    }
    // A text only to be read (a question, a notice) has no use for Enter: there it confirms, as
    // a message box's OK does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && bnFinish && bnFinish->isEnabled())
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(QApplication::focusWidget());
            text && text->isReadOnly() && isAncestorOf(text)) {
            bnFinish->Click();
            return true;
        }
    return TEvDialog::FormKeyDown(event);
}

// ---------------------------------------------------------------------------------------------
// TAskConfirmDialog

void TAskConfirmDialog::AfterConstruction()
{
    TConfirmDialog::AfterConstruction();
    EnterAsTab = true;
    AcCancel = lcDialog->NewAction(
        QStringLiteral(" 取 消 "), [this] { done(mrCancel); }, [this] { UpdateCancel(); });
    bnCancle = lgBottom->NewButton(AcCancel, ahLeft, avTop);
    // A click cancels without taking the focus from the editor: nothing typed is settled, so a
    // half-typed value is given up without being refused first.
    bnCancle->setFocusPolicy(Qt::TabFocus);
    liCancel = bnCancle->LayoutItem;
    AddButtons();
    xxHint = lgBottom->NewLabel(avCenter, ahClient, QString(), 0, 0);
    xxHint->SetTextColor(ui::tColor(ui::kRedTextColor));
    xxHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TAskConfirmDialog::UpdateCancel()
{
    if (AcCancel)
        AcCancel->setEnabled(CanCancel());
}

QString TAskConfirmDialog::HintMessage() const
{
    return xxHint ? xxHint->text() : QString();
}

void TAskConfirmDialog::SetHintMessage(const QString& message)
{
    if (xxHint && xxHint->text() != message)
        xxHint->setText(message);
}

bool TAskConfirmDialog::Execute()
{
    const bool confirmed = TConfirmDialog::Execute();
    if (confirmed)
        OnConfirm();
    else
        OnCancel();
    return confirmed;
}

bool TAskConfirmDialog::FormKeyDown(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (EnterAsTab && enter) {
        QWidget* focused = QApplication::focusWidget();
        // Ctrl+Enter in a button editor presses its button, the focus staying.
        if (ui::ButtonEdit::isButtonKey(*event) && qobject_cast<ui::ButtonEdit*>(focused))
            return false;
        // A memo takes Enter as a line break.
        if (ui::isMemo(focused))
            return false;
        QWidget* editor = ui::editorOf(focused, this);
        // An open drop-down list takes Enter as the choice.
        if (editor && ui::dropDownOpen(editor))
            return false;
        try {
            // Refused there, as is a value the field refuses: the focus stays, the text as typed.
            SettleTypedText(editor ? editor : focused, editor);
        } catch (...) {
            HandleCurrentException();
            return true;
        }
        // A confirm button that depends on the value follows at once.
        UpdateFinish();
        // The move waits for the key to go on; it moves on from where Enter was pressed only. A
        // click (or a key) that came in before it, while the window was busy, has put the focus
        // where the user is typing next, and the move must not take it one control further.
        QPointer<TAskConfirmDialog> self(this);
        const QPointer<QWidget> from(focused);
        const bool fromNothing = focused == nullptr;
        QMetaObject::invokeMethod(
            this,
            [self, from, fromNothing] {
                QWidget* now = QApplication::focusWidget();
                const bool stillThere = fromNothing ? now == nullptr : from && now == from;
                if (!self || !self->isVisible() || !stillThere)
                    return;
                // A move by a key: the focus shows where it went, as after Tab.
                self->setAttribute(Qt::WA_KeyboardFocusChange);
                self->focusNextChild();
                // As Tab would have shown it: the dialog's own move goes round its scroll areas.
                if (QWidget* next = QApplication::focusWidget(); next && next->window() == self)
                    ui::scrollIntoView(*next);
            },
            Qt::QueuedConnection);
        return false;  // the key itself goes on unchanged
    }
    return TConfirmDialog::FormKeyDown(event);
}

// ---------------------------------------------------------------------------------------------
// TAskConfirmDialogWithProgress

TAskConfirmDialogWithProgress::~TAskConfirmDialogWithProgress() = default;

void TAskConfirmDialogWithProgress::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    ProgressBar = lgBottom->NewProgressBar(avTop, ahLeft);
    ProgressBar->setFocusPolicy(Qt::NoFocus);
    ProgressBar->setTextVisible(false);
    ProgressBar->LayoutItem->setVisible(false);
}

bool TAskConfirmDialogWithProgress::CanFinish()
{
    return !FInProcess;
}

bool TAskConfirmDialogWithProgress::CanCancel()
{
    return !FInProcess;
}

void TAskConfirmDialogWithProgress::BeginProgress(int count)
{
    m_progress.Begin(this, ProgressBar, count);
    FInProcess = true;
    UpdateFinish();
    UpdateCancel();
}

void TAskConfirmDialogWithProgress::StepProgress(const QString& text)
{
    SetHintMessage(text);
    m_progress.Step(ProgressBar);
}

void TAskConfirmDialogWithProgress::EndProgress()
{
    SetHintMessage(QString());
    m_progress.End(ProgressBar);
    FInProcess = false;
    UpdateFinish();
    UpdateCancel();
}

// ---------------------------------------------------------------------------------------------
// TAskDialog

TAskDialog::TAskDialog(const QString& aCaption, const QString& aMessage)
    : TAskConfirmDialog(nullptr), FCaption(aCaption), FMessage(aMessage)
{
}

void TAskDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    TevLayoutGroup* box = lcDialog->NewGroup(avClient, ahClient, FCaption);
    MsgLabel = box->NewMemoEdit(avClient, ahClient, QString());
    MsgLabel->setFocusPolicy(Qt::NoFocus);
    MsgLabel->setReadOnly(true);
    MsgLabel->setPlainText(FMessage);
    const QSize size = AskDialogSize(FMessage, ScreenSize());
    setFixedSize(size);
    // The question shows whole: the dialog grows to its text (FitToContent) within the screen.
    MsgLabel->FitText(ScreenSize() - QSize(200, 200));
    setWindowTitle(QString());
    setProperty(kModalMessageProperty, FMessage);
}

}  // namespace casedesk

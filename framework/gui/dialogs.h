#pragma once
// The dialog family every code-built modal dialog derives from:
//
//   TEvCustomDialog        a dialog in the program's font and size, seeing every key first
//   TEvDialog              + the layout control lcDialog; BuildControls, BeforeExecute, Execute
//   TConfirmDialog         + the bottom bar lgBottom with the confirm button; CanFinish, DoFinish;
//                            Esc closes only with EscAsCancel
//   TAskConfirmDialog      + cancel button, red hint line, Enter as Tab; CanCancel, OnCancel,
//                            OnConfirm, AddButtons
//   TAskConfirmDialogWithProgress  + a progress bar for long confirm steps
//   TAskDialog             the question box of AskYesNo and AskDelete
//
// A dialog is made with Create<T>(...), which runs its after-construction step (the controls
// are built there, after the object is complete, so the virtual steps of the subclass run):
//
//   auto dialog = TEvCustomDialog::Create<TMyDialog>(owner);
//   if (dialog->Execute()) ...
//
// A subclass extends AfterConstruction (calling the inherited step first) or BuildControls.

#include "framework/gui/dialogprogress.h"
#include "framework/gui/layout.h"
#include "framework/gui/modal.h"
#include "platform/ui/busy.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

namespace casedesk {

class TEvCustomDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEvCustomDialog(QWidget* AOwner = nullptr);
    ~TEvCustomDialog() override;

    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args&&... args)
    {
        auto dialog = std::make_unique<T>(std::forward<Args>(args)...);
        dialog->EnsureConstructed();
        return dialog;
    }
    // Runs the after-construction step once (Create does; showing does it at the latest).
    void EnsureConstructed();

    // Width and height of the window (the user cannot resize a dialog).
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(int width);
    void SetHeight(int height);
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }
    // The control that has the focus when the dialog shows (by default the first of its own).
    void SetActiveControl(QWidget* control);
    QWidget* ActiveControl() const { return m_activeControl; }

    // Shows modally (through the modal seam); the modal result.
    virtual int ShowModal();
    void SetModalResult(int result) { done(result); }

    // Closing by the close box or by Esc (where allowed) gives the cancel result.
    void reject() override;

    // Before it first shows, the dialog keeps the size its screen set, grown where its layout
    // control's content needs more, and never beyond the screen's work area: there the layout
    // control scrolls, the window as a whole.
    void FitToContent();

protected:
    virtual void AfterConstruction();
    // Sees every key typed in the dialog before the focused control; true when it handled the
    // key (the control then does not get it).
    virtual bool FormKeyDown(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_constructed = false;
    bool m_positioned = false;
    bool m_previewing = false;
    QPointer<QWidget> m_activeControl;
};

class TEvDialog : public TEvCustomDialog {
    Q_OBJECT
public:
    using TEvCustomDialog::TEvCustomDialog;

    TevLayOutControl* lcDialog = nullptr;

    // BeforeExecute, then modal; true for OK, Yes, All and Yes-to-all.
    virtual bool Execute();

protected:
    void AfterConstruction() override;
    virtual void BuildControls() {}
    virtual void BeforeExecute() {}
};

class TConfirmDialog : public TEvDialog {
    Q_OBJECT
public:
    using TEvDialog::TEvDialog;

    // Esc closes the dialog with the cancel result (off by default).
    bool EscAsCancel = false;

    TevAction* FinishAction() const { return AcFinish; }
    TevButton* FinishButton() const { return bnFinish; }
    // Runs the confirm action's update handler now.
    void UpdateFinish();

    // The caller's confirm step (what the dialog gathered, posted), run by DoFinish while the
    // dialog still shows: a refusal keeps it open with what was typed.
    std::function<void()> OnFinish;

protected:
    void AfterConstruction() override;
    void BuildControls() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // May the user confirm now (the confirm button is greyed while not).
    virtual bool CanFinish() { return true; }
    // The confirm step; true closes the dialog with OK. A failure keeps it open. Runs OnFinish.
    // What the editor with the focus holds is posted before it (the confirm button takes no focus
    // from a click): a half-typed value stops the confirm there, kept as typed.
    virtual bool DoFinish();

    TevLayoutGroup* lgBottom = nullptr;
    TevButton* bnFinish = nullptr;

private:
    void FinishExecute();
    // The bottom bar's buttons stand together in the tab order, the confirm button first, then
    // the cancel button and the buttons added beside it, and the dialog's own controls follow
    // them round: Tab, or Enter, off the last field reaches the confirm button. (The dialog's own
    // controls are made after the confirm button, before the cancel button or after the others.)
    // The first of the dialog's own controls that takes the focus now, or null.
    QWidget* OrderTabChain();
    // What the editor with the focus holds goes into its field before the confirm step, and the
    // editor is left; a text that is no value of it (a half-typed date, time or number) raises
    // why instead, the focus staying there with the text as typed. The editor left, if any.
    QPointer<QWidget> PostFocusedEditor();
    TevAction* AcFinish = nullptr;
    TevLayoutItem* liFinish = nullptr;
};

class TAskConfirmDialog : public TConfirmDialog {
    Q_OBJECT
public:
    using TConfirmDialog::TConfirmDialog;

    // Enter posts the edited value and moves to the next control.
    bool EnterAsTab = true;

    QString HintMessage() const;
    void SetHintMessage(const QString& message);

    TevAction* CancelAction() const { return AcCancel; }
    TevButton* CancelButton() const { return bnCancle; }
    TevLabel* HintLabel() const { return xxHint; }
    void UpdateCancel();

    bool Execute() override;

protected:
    void AfterConstruction() override;
    bool FormKeyDown(QKeyEvent* event) override;
    virtual bool CanCancel() { return true; }
    virtual void OnCancel() {}
    virtual void OnConfirm() {}
    // Adds buttons to lgBottom, between the cancel button and the hint line.
    virtual void AddButtons() {}

    TevLayoutItem* liCancel = nullptr;
    TevButton* bnCancle = nullptr;

private:
    TevLabel* xxHint = nullptr;
    TevAction* AcCancel = nullptr;
};

class TAskConfirmDialogWithProgress : public TAskConfirmDialog {
    Q_OBJECT
public:
    using TAskConfirmDialog::TAskConfirmDialog;
    ~TAskConfirmDialogWithProgress() override;

    // A long confirm step: both buttons greyed, the hourglass, the bar counting to count. The
    // dialog keeps painting through StepProgress while the user's input is dropped and the
    // dialog (and the windows under it) cannot be closed.
    void BeginProgress(int count);
    void StepProgress(const QString& text);
    void EndProgress();
    bool InProcess() const { return FInProcess; }
    TevProgressBar* Progress() const { return ProgressBar; }

protected:
    void AfterConstruction() override;
    bool CanFinish() override;
    bool CanCancel() override;

private:
    bool FInProcess = false;
    TevProgressBar* ProgressBar = nullptr;
    DialogProgress m_progress;
};

class TAskDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TAskDialog(const QString& aCaption, const QString& aMessage);

    TevMemoEdit* MessageMemo() const { return MsgLabel; }

protected:
    void AfterConstruction() override;

private:
    QString FCaption;
    QString FMessage;
    TevMemoEdit* MsgLabel = nullptr;
};

}  // namespace casedesk

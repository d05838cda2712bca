// The wizard dialog's moves and captions, the status bar's progress and hint, the base frame and
// the page control's close buttons.

#include "framework/gui/baseframe.h"
#include "framework/gui/buttons.h"
#include "framework/gui/editors.h"
#include "framework/gui/modal.h"
#include "framework/gui/stageddialog.h"
#include "framework/gui/statusbar.h"
#include "platform/ui/applicationhint.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMainWindow>
#include <QProgressBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace casedesk;

namespace {

// A wizard whose number of pages and answer to the next step are chosen by the test. Its members
// are public so that a test can steer it and read back what happened.
class Wizard : public TStagedDialog {
public:
    // Only stores the wishes; the pages are made in AfterConstruction, which reads them.
    explicit Wizard(int pages, bool withDate = false) : m_pages(pages), m_withDate(withDate) {}
    bool refuseNext = false;
    // Counts every call of DoNext, the refused ones and the final confirm included.
    int nexts = 0;
    QStringList captions;         // the next button's caption on each page reached
    TevDateEdit* date = nullptr;  // on the first page, when asked for

    // Takes the caption as it is at the moment of the call, so it has to be called after the page
    // is reached and before the next click.
    void record() { captions.append(bnNext->text()); }

protected:
    // The base version runs first, then each turn of the loop adds one page. The labels count from
    // 1 while ActivePageIndex counts from 0. The date field stays null unless it was asked for,
    // and goes on the first page only.
    void AfterConstruction() override
    {
        TStagedDialog::AfterConstruction();
        for (int i = 0; i < m_pages; ++i) {
            TevLayoutGroup* page = NewLayoutControl()->Group();
            page->NewLabel(avTop, ahLeft, QStringLiteral("第 %1 頁").arg(i + 1));
            if (i == 0 && m_withDate)
                date = page->NewDateEdit(avTop, ahLeft, QStringLiteral("日期"));
        }
    }
    // Counts before answering, so a refused step shows up in nexts too. False keeps the wizard on
    // its page; true moves it on or, on the last page, ends Execute with true.
    bool DoNext() override
    {
        ++nexts;
        return !refuseNext;
    }

private:
    int m_pages;
    bool m_withDate;
};

class WizardTest : public ::testing::Test {
protected:
    ModalScript script;
    // Checks after each test of this fixture that the scripted answers met no failure, so the
    // tests need not repeat it.
    void TearDown() override
    {
        EXPECT_TRUE(ModalAnswers::failures().isEmpty())
            << ModalAnswers::failures().join(QLatin1Char('\n')).toStdString();
    }
};

}  // namespace

TEST_F(WizardTest, OnePageHasNoBackButtonAndConfirms)
{
    auto wizard = TEvCustomDialog::Create<Wizard>(1);
    // A plain pointer for the callback; wizard still owns the object and outlives Execute, inside
    // which the callback runs.
    Wizard* w = wizard.get();
    ModalAnswers::setNextAnswer([w](QDialog&) {
        // Visibility can only be judged while the dialog is on screen, which is why these checks
        // sit in the callback.
        EXPECT_FALSE(w->bnPrior->isVisible());
        EXPECT_EQ(w->bnNext->text(), QStringLiteral(" 確認 "));
        EXPECT_TRUE(w->bnNext->isDefault());
        // On the only page this runs DoNext once and then closes the dialog with true.
        w->bnNext->click();
    });
    EXPECT_TRUE(wizard->Execute());
    EXPECT_EQ(w->nexts, 1);
}

TEST_F(WizardTest, ThreePagesNameTheLastMoveFinishAndBackIsGreyedOnTheFirst)
{
    auto wizard = TEvCustomDialog::Create<Wizard>(3);
    Wizard* w = wizard.get();
    ModalAnswers::setNextAnswer([w](QDialog& d) {
        EXPECT_TRUE(w->bnPrior->isVisible());
        // With several pages the back button is shown from the start and merely disabled through
        // its action, unlike the single page, where it is hidden.
        EXPECT_FALSE(w->AcPrior->isEnabled());
        w->record();
        w->bnNext->click();
        EXPECT_EQ(w->ActivePageIndex(), 1);
        EXPECT_TRUE(w->AcPrior->isEnabled());
        w->record();
        w->bnNext->click();
        EXPECT_EQ(w->ActivePageIndex(), 2);
        w->record();
        // Goes back once to show that the last page can be entered again. The captions are not
        // recorded on this second visit, so the list ends up with three entries.
        w->bnPrior->click();
        EXPECT_EQ(w->ActivePageIndex(), 1);
        w->bnNext->click();
        // Moving onto the last page does not finish the wizard; it takes one more click there.
        EXPECT_TRUE(d.isVisible());
        w->bnNext->click();  // finish
    });
    EXPECT_TRUE(wizard->Execute());
    EXPECT_EQ(w->captions,
              (QStringList{QStringLiteral("下一步"), QStringLiteral("下一步"), QStringLiteral(" 完成 ")}));
}

TEST_F(WizardTest, ARefusedStepKeepsThePageAndCancelGivesFalse)
{
    auto wizard = TEvCustomDialog::Create<Wizard>(2);
    Wizard* w = wizard.get();
    // Makes DoNext answer false for the whole run, so the single click on next must leave page 0
    // in front.
    w->refuseNext = true;
    ModalAnswers::setNextAnswer([w](QDialog& d) {
        w->bnNext->click();
        EXPECT_EQ(w->ActivePageIndex(), 0);
        EXPECT_TRUE(d.isVisible());
        w->bnCancle->click();
    });
    EXPECT_FALSE(wizard->Execute());
    // The one call is the refused step; cancelling does not go through DoNext.
    EXPECT_EQ(w->nexts, 1);
}

// Half a date typed on a page: a click on 下一步 is refused with the reason, the page, the text
// and the focus kept; a click on 取消 gives the wizard up at once, without a word.
TEST_F(WizardTest, AHalfTypedDateStopsNextAndCancelGivesItUp)
{
    auto wizard = TEvCustomDialog::Create<Wizard>(2, true);
    Wizard* w = wizard.get();
    ModalAnswers::setNextAnswer([w](QDialog& d) {
        ASSERT_TRUE(w->date);
        // Real mouse events are used here because click() on a button does not move the focus, and
        // this test is about what happens when the user leaves a half-typed field.
        QTest::mouseClick(w->date, Qt::LeftButton, Qt::NoModifier, QPoint(4, w->date->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), w->date);
        QTest::keyClicks(w->date, QStringLiteral("2026/1"));
        // Queued from inside the running callback, for the message that the next click brings up.
        // That message uses the answer up, which is why pending() is 0 below.
        ModalAnswers::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(w->bnNext, Qt::LeftButton, Qt::NoModifier, w->bnNext->rect().center());
        QCoreApplication::processEvents();
        // The date is checked before the step, so DoNext is not even called.
        EXPECT_EQ(w->nexts, 0);
        EXPECT_EQ(w->ActivePageIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w->date);
        EXPECT_EQ(w->date->text(), QStringLiteral("2026/1"));
        EXPECT_EQ(ModalAnswers::pending(), 0) << "the reason was shown";

        // No answer is queued for this click, because cancelling must not ask or tell anything.
        QTest::mouseClick(w->bnCancle, Qt::LeftButton, Qt::NoModifier, w->bnCancle->rect().center());
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(wizard->Execute());
    QStringList messages;
    for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
        if (asked.kind == u"message")
            messages << asked.text;
    // Exactly one message in the whole run: the refusal. A second entry would mean that cancel
    // complained about the date as well.
    EXPECT_EQ(messages, QStringList{QStringLiteral("「2026/1」不是正確的日期，請依 yyyy/mm/dd 輸入")});
}

TEST_F(WizardTest, DuringAStepEveryButtonIsGreyedAndTheCursorIsTheHourglass)
{
    auto wizard = TEvCustomDialog::Create<Wizard>(2);
    Wizard* w = wizard.get();
    ModalAnswers::setNextAnswer([w](QDialog& d) {
        // Locks the wizard for the length of a step: its three actions are disabled and the wait
        // cursor is set for the application.
        w->BeginProgress(2);
        EXPECT_FALSE(w->AcCancel->isEnabled());
        EXPECT_FALSE(w->AcPrior->isEnabled());
        EXPECT_FALSE(w->AcNext->isEnabled());
        // Fatal because the pointer is used on the next line; Qt gives null when no override
        // cursor is set.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        w->StepProgress(QStringLiteral("簽章中"));
        EXPECT_EQ(w->HintMessage(), QStringLiteral("簽章中"));
        d.close();  // refused while the step runs
        EXPECT_TRUE(d.isVisible());
        // Must undo all that BeginProgress did. Override cursors are stacked in Qt, so null here
        // shows that none was left behind.
        w->EndProgress();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(w->AcCancel->isEnabled());
        EXPECT_TRUE(w->AcNext->isEnabled());
        // Cancel works again after the step, and is needed to let Execute return.
        w->bnCancle->click();
    });
    EXPECT_FALSE(wizard->Execute());
}

// ---------------------------------------------------------------------------------------------

TEST(StatusBar, ProgressStartsAtZeroStepsAndEnds)
{
    QMainWindow main;
    TStatusBar* bar = CreateStatusBar(&main);
    EXPECT_EQ(main.statusBar(), bar);

    // A maximum of 0 is taken as 100. Handed on as it is, a range of 0 to 0 would make
    // QProgressBar show a busy indicator instead of a share. A real count, such as 7 further down,
    // is kept.
    bar->BeginProgress(0, QStringLiteral("資料處理中..."));
    EXPECT_EQ(bar->ProgressBar()->maximum(), 100);
    EXPECT_EQ(bar->ProgressBar()->value(), 0);
    EXPECT_TRUE(bar->ProgressBar()->isTextVisible());
    EXPECT_EQ(bar->Hint(), QStringLiteral("資料處理中..."));
    bar->PosProgress(40);
    EXPECT_EQ(bar->ProgressBar()->value(), 40);
    // PosProgress sets an absolute position and StepProgress adds one to it, hence 40 and then 41.
    bar->StepProgress();
    EXPECT_EQ(bar->ProgressBar()->value(), 41);
    EXPECT_EQ(bar->Hint(), QStringLiteral("資料處理中..."));  // an empty text keeps the hint
    bar->StepProgress(QStringLiteral("第 2 筆"));
    EXPECT_EQ(bar->Hint(), QStringLiteral("第 2 筆"));
    // Ending puts the value back to zero, hides the percentage and clears the hint, so nothing of
    // the finished work stays on the bar.
    bar->EndProgress();
    EXPECT_EQ(bar->ProgressBar()->value(), 0);
    EXPECT_FALSE(bar->ProgressBar()->isTextVisible());
    EXPECT_TRUE(bar->Hint().isEmpty());

    bar->BeginProgress(7, QString());
    EXPECT_EQ(bar->ProgressBar()->maximum(), 7);
    bar->EndProgress();
}

TEST(StatusBar, AutomaticHintsReplaceTheProgressHintUnlessAutoHintIsOn)
{
    QMainWindow main;
    TStatusBar* bar = CreateStatusBar(&main);
    // The application hint is one shared object, so a text left by another test is cleared before
    // the bar is checked.
    ui::ApplicationHint* hint = ui::ApplicationHint::instance();
    hint->setHint(QString());

    EXPECT_FALSE(bar->AutoHint());
    bar->BeginProgress(10, QStringLiteral("資料處理中..."));
    // With AutoHint off, as it is by default, a new application hint overwrites the text of the
    // running progress.
    hint->setHint(QStringLiteral("新增案件"));
    EXPECT_EQ(bar->Hint(), QStringLiteral("新增案件"));
    bar->EndProgress();

    // Turned on, it shields the progress text until EndProgress; after that, application hints
    // reach the bar again.
    bar->SetAutoHint(true);
    hint->setHint(QString());
    bar->BeginProgress(10, QStringLiteral("資料處理中..."));
    hint->setHint(QStringLiteral("刪除案件"));
    EXPECT_EQ(bar->Hint(), QStringLiteral("資料處理中..."));
    bar->EndProgress();
    hint->setHint(QStringLiteral("存檔上傳"));
    EXPECT_EQ(bar->Hint(), QStringLiteral("存檔上傳"));
}

TEST(StatusBar, AControlsHintShowsWhileThePointerIsOverItAndGoesWhenItLeaves)
{
    // Two buttons with hints on a panel without one, and one on a panel with its own hint.
    QMainWindow main;
    main.resize(600, 300);
    TStatusBar* bar = CreateStatusBar(&main);
    auto* central = new QWidget;
    main.setCentralWidget(central);
    auto* confirm = new TevButton(central);
    confirm->SetAction(new QAction(QStringLiteral(" 確 認 "), confirm));
    // One button carries its hint as a tool tip and the next as a status tip; the bar has to show
    // either. The tool tip also differs from the action's text, which has spaces around it, so the
    // test can tell which one is shown.
    confirm->setToolTip(QStringLiteral("確 認"));
    confirm->setGeometry(20, 20, 100, 30);
    auto* next = new TevButton(central);
    next->setText(QStringLiteral("下一步"));
    next->setStatusTip(QStringLiteral("下一步"));
    next->setGeometry(140, 20, 100, 30);
    auto* panel = new QWidget(central);
    panel->setToolTip(QStringLiteral("頁面"));
    panel->setGeometry(20, 100, 300, 100);
    auto* close = new TevButton(panel);
    close->setToolTip(QStringLiteral("關閉"));
    close->setGeometry(10, 10, 60, 30);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Starts from an empty hint, since the shared object may still hold one.
    ui::ApplicationHint::instance()->setHint(QString());

    // The order matters: each move starts where the one before ended. Positions are relative to
    // the widget in over, so {50, 15} is the middle of a 100 × 30 button, and {200, 80} on the
    // panel lies clear of its button, which ends at 70.
    const struct {
        QWidget* over;
        QPoint at;
        const char16_t* hint;
    } moves[] = {
        {confirm, {50, 15}, u"確 認"},
        {central, {10, 80}, u""},  // off the button onto the panel without a hint
        {next, {50, 15}, u"下一步"},
        {confirm, {50, 15}, u"確 認"},  // straight from one button to the other
        {close, {30, 15}, u"關閉"},
        {panel, {200, 80}, u"頁面"},  // back onto the panel around it
        {central, {400, 60}, u""},
    };
    for (const auto& move : moves) {
        // Names the expected hint in a failure message, as the checks in the loop share one line.
        SCOPED_TRACE(QString::fromUtf16(move.hint).toStdString());
        QTest::mouseMove(move.over, move.at);
        QApplication::processEvents();
        EXPECT_EQ(bar->Hint(), QString::fromUtf16(move.hint));
    }
    // A button that goes from under the pointer (its dialog confirmed and closed) takes its hint.
    QTest::mouseMove(next, {50, 15});
    QApplication::processEvents();
    ASSERT_EQ(bar->Hint(), QStringLiteral("下一步"));
    // The pointer itself does not move here, so the bar has to drop the hint because the button
    // went away.
    next->hide();
    QApplication::processEvents();
    EXPECT_EQ(bar->Hint(), QString());
}

TEST(StatusBar, ALongerInfoWidensItsPanelAndTheHintPanelGivesWay)
{
    QMainWindow main;
    main.resize(800, 400);
    TStatusBar* bar = CreateStatusBar(&main);
    main.show();
    bar->SetInfo(QStringLiteral("使用者:王"));
    QApplication::processEvents();
    // Measured after the events have run, so that the first text has already been laid out.
    const int infoBefore = bar->InfoPanel->width();
    const int hintBefore = bar->HintPanel->width();
    bar->SetInfo(QStringLiteral("使用者:王大明(專技人員)"));
    // Applies the new widths at once instead of waiting for the layout's own pass.
    bar->layout()->activate();
    QApplication::processEvents();
    EXPECT_GT(bar->InfoPanel->width(), infoBefore);
    EXPECT_LT(bar->HintPanel->width(), hintBefore);
    // The panel is as wide as its text plus 4 pixels and the frame on both sides. The progress
    // panel keeps its 150, so the hint panel is the one that gives up the room.
    EXPECT_EQ(bar->InfoPanel->width(), QFontMetrics(bar->font()).horizontalAdvance(bar->Info()) + 4 +
                                           2 * bar->InfoPanel->frameWidth());
    EXPECT_EQ(bar->ProgressPanel->width(), 150);
    main.hide();
}

// ---------------------------------------------------------------------------------------------

// Its controls take part in the tab order of its window, Tab going from the control before it
// straight into its first control and Shift+Tab back, the frame itself no stop between them.
TEST(BaseFrame, FillsItsTabInTheKaiFontAndTabGoesIntoItsControls)
{
    QWidget tab;
    tab.resize(500, 300);
    // Created before the frame because Qt's default tab order follows the order of creation.
    auto* before = new QLineEdit(&tab);
    auto* frame = TBaseFrame::Create<TBaseFrame>(&tab);
    auto* inside = new QLineEdit(frame);
    tab.show();
    tab.activateWindow();
    // Key focus needs an active window; without this wait the focus checks could run too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
    EXPECT_EQ(frame->geometry(), tab.rect());
    EXPECT_EQ(frame->font().pixelSize(), 16);
    EXPECT_EQ(frame->font().family(), QStringLiteral("標楷體"));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), inside);
    QTest::keyClick(inside, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST(PageControl, CloseButtonsShowOnTheTabInFrontFromMaxActiveCloseIndexOn)
{
    QWidget host;
    TevPageControl* pc = TevPageControl::CreateByOwner(&host);
    EXPECT_EQ(pc->MaxActiveCloseIndex(), -1);
    pc->NewLayOutControl(QStringLiteral("清單"));
    pc->NewLayOutControl(QStringLiteral("案件一"));
    pc->NewLayOutControl(QStringLiteral("案件二"));
    pc->setCurrentIndex(1);
    // The middle page is in front here, so a missing button is due to the setting and not to the
    // page being behind.
    EXPECT_FALSE(pc->tabHasCloseButton(1));  // -1 leaves the close buttons alone

    // From now on a tab shows its button only when it is in front and its index is at least 1. Tab
    // 0 therefore has none even in front, and tabs 1 and 2 have one in turn.
    pc->SetMaxActiveCloseIndex(1);
    pc->setCurrentIndex(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pc->tabHasCloseButton(i)) << i;
    pc->setCurrentIndex(2);
    EXPECT_TRUE(pc->tabHasCloseButton(2));
    EXPECT_FALSE(pc->tabHasCloseButton(1));
    pc->setCurrentIndex(1);
    EXPECT_TRUE(pc->tabHasCloseButton(1));
    EXPECT_FALSE(pc->tabHasCloseButton(2));

    // The close button frees the page.
    QPointer<QWidget> page = pc->widget(1);
    // Sends the signal directly instead of clicking the small button. The page control handles it
    // itself: no slot is connected here, yet the page goes.
    emit pc->closeRequested(1);
    EXPECT_EQ(pc->count(), 2);
    // QPointer turns null when its object is destroyed. No events run in between, so the page is
    // deleted at once and not left for the event loop.
    EXPECT_TRUE(page.isNull());
}

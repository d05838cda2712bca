// The dialog family: what Enter, Esc and the close box do, the tab order, the confirm step, the
// question boxes and their sizes, the progress protocol, and the button that runs disabled.

#include "framework/gui/applicationerrors.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/dialogsizes.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/questions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace casedesk;

namespace {

class DialogTest : public ::testing::Test {
protected:
    ModalScript script;
    void TearDown() override
    {
        EXPECT_TRUE(ModalAnswers::failures().isEmpty())
            << ModalAnswers::failures().join(QLatin1Char('\n')).toStdString();
    }
};

// Sends a key to whatever has the focus now (the dialog when nothing has).
void press(QDialog& dialog, int key)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &dialog ? target : &dialog, static_cast<Qt::Key>(key));
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// An editing dialog: a name, a phone, a remark memo and a kind list, and a button of its own
// beside the cancel button; confirm needs a name. Its fields are built where a dialog builds them:
// after the inherited after-construction step (after every button), or in BuildControls (after
// the confirm button, before the cancel button).
template <bool InBuildControls>
class EditingDialogOf : public TAskConfirmDialog {
public:
    using TAskConfirmDialog::TAskConfirmDialog;
    TevTextEdit* name = nullptr;
    TevTextEdit* phone = nullptr;
    TevMemoEdit* remark = nullptr;
    TevComboBox* kind = nullptr;
    TevButton* clear = nullptr;

protected:
    void BuildControls() override
    {
        TAskConfirmDialog::BuildControls();
        if (InBuildControls)
            buildFields();
    }
    void AfterConstruction() override
    {
        TAskConfirmDialog::AfterConstruction();
        if (!InBuildControls)
            buildFields();
    }
    void AddButtons() override
    {
        clear = lgBottom->NewButton(lcDialog->NewAction(QStringLiteral("清除"), [] {}, {}), ahLeft, avTop);
    }
    bool CanFinish() override { return !name->text().isEmpty(); }

private:
    void buildFields()
    {
        TevLayoutGroup* g = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("資料"));
        name = g->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 10);
        phone = g->NewTextEdit(avTop, ahLeft, QStringLiteral("電話"), 10);
        remark = g->NewMemoEdit(avClient, ahClient, QString());
        kind = g->NewComboBox(avTop, ahLeft, QStringLiteral("種類"), 6,
                              QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")},
                              false);
    }
};
using EditingDialog = EditingDialogOf<false>;

}  // namespace

// A dialog whose confirm step's enabled state fails in its first run (a fault of the program's).
class FailingOnceDialog : public EditingDialog {
public:
    using EditingDialog::EditingDialog;
    int runs = 0;
    bool CanFinish() override
    {
        if (++runs == 1)
            throw std::runtime_error("狀態讀取失敗");
        return EditingDialog::CanFinish();
    }
};

// ---------------------------------------------------------------------------------------------
// Question boxes

TEST_F(DialogTest, AskYesNoAnswersByTheFocusedButtonEscAndTheCloseBox)
{
    struct Case {
        bool defaultConfirm;
        int key;  // 0: the close box
        bool expected;
    };
    const Case cases[] = {
        {false, Qt::Key_Return, false},
        {true, Qt::Key_Return, true},
        {true, Qt::Key_Escape, false},
        {false, Qt::Key_Escape, false},
        {true, 0, false},
    };
    for (const Case& c : cases) {
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            if (c.key)
                press(d, c.key);
            else
                d.close();
        });
        EXPECT_EQ(AskYesNo(QStringLiteral("確定送出?"), c.defaultConfirm), c.expected)
            << "default " << c.defaultConfirm << " key " << c.key;
    }
    EXPECT_EQ(ModalAnswers::asked().size(), 5);
    EXPECT_EQ(ModalAnswers::asked().first().text, QStringLiteral("確定送出?"));
}

TEST_F(DialogTest, AskYesNoTakesItsButtonCaptionsAndShowsTheCaptionAsTheBoxHeader)
{
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& ask = static_cast<TAskDialog&>(d);
        EXPECT_EQ(ask.FinishButton()->text(), QStringLiteral("存檔"));
        EXPECT_EQ(ask.CancelButton()->text(), QStringLiteral(" 取 消 "));
        EXPECT_TRUE(ask.windowTitle().isEmpty());
        auto* box = qobject_cast<TevLayoutGroup*>(ask.MessageMemo()->LayoutItem->parentGroup());
        EXPECT_EQ(box->Caption(), QStringLiteral("提醒"));
        EXPECT_TRUE(ask.MessageMemo()->isReadOnly());
        ask.FinishButton()->click();
    });
    EXPECT_TRUE(
        AskYesNo(QStringLiteral("資料已修改"), false, QStringLiteral("提醒"), QStringLiteral("存檔")));
}

TEST_F(DialogTest, AskTwiceAsksAgainWithTheWarningInFront)
{
    ModalAnswers::setNextAnswer(mrOk);
    ModalAnswers::setNextAnswer(mrOk);
    EXPECT_TRUE(AskTwice(QStringLiteral("取消掛件")));
    ASSERT_EQ(ModalAnswers::asked().size(), 2);
    EXPECT_EQ(ModalAnswers::asked().at(1).text, QStringLiteral("再次確認取消掛件"));

    ModalAnswers::clearAsked();
    ModalAnswers::setNextAnswer(mrCancel);
    EXPECT_FALSE(AskTwice(QStringLiteral("取消掛件")));
    EXPECT_EQ(ModalAnswers::asked().size(), 1);

    ModalAnswers::setNextAnswer(mrOk);
    ModalAnswers::setNextAnswer(mrCancel);
    EXPECT_FALSE(AskTwice(QStringLiteral("取消掛件")));
}

TEST_F(DialogTest, AskDeleteHasCancelFocusedSoAStrayEnterKeepsTheRecord)
{
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& ask = static_cast<TAskDialog&>(d);
        EXPECT_EQ(QApplication::focusWidget(), ask.CancelButton());
        press(d, Qt::Key_Enter);
    });
    EXPECT_FALSE(AskDelete());
    EXPECT_EQ(ModalAnswers::asked().last().text, QStringLiteral("刪除本筆資料 ?"));
    ModalAnswers::setNextAnswer([](QDialog& d) { static_cast<TAskDialog&>(d).FinishButton()->click(); });
    EXPECT_TRUE(AskDelete());
}

// The text has the focus, as the first control; Enter there confirms, as a message box's OK does.
TEST_F(DialogTest, ShowTextConfirmOffersOnlyConfirmEnterInTheTextConfirmsAndEscAnswersFalse)
{
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& confirm = static_cast<TConfirmDialog&>(d);
        EXPECT_EQ(confirm.windowTitle(), QStringLiteral("請確認"));
        EXPECT_EQ(confirm.findChildren<TevButton*>().size(), 1);
        press(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ShowTextConfirm(QStringLiteral("第一行\n第二行")));
    ModalAnswers::setNextAnswer([](QDialog& d) {
        settle();
        ASSERT_TRUE(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()));
        press(d, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowTextConfirm(QStringLiteral("第一行\n第二行")));
    ModalAnswers::setNextAnswer([](QDialog& d) { static_cast<TConfirmDialog&>(d).FinishButton()->click(); });
    EXPECT_TRUE(ShowTextConfirm(QStringLiteral("第一行\n第二行")));
}

TEST_F(DialogTest, AMessageBoxIsNeverNarrowerThanItsTitleNeeds)
{
    // The program's title over a short message (a wrong PIN's "驗證失敗") and over a long one.
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kavell"));
    for (const QString& text : {QStringLiteral("驗證失敗"), QString(60, u'字')}) {
        SCOPED_TRACE(text.toStdString());
        ModalAnswers::setNextAnswer([](QDialog& d) {
            settle();
            const int title = std::max(
                QFontMetrics(d.font()).horizontalAdvance(d.windowTitle()),
                QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(d.windowTitle()));
            // The title and what a window manager puts beside it: the window's icon and three
            // buttons, with their gaps.
            const int buttons = 6 * d.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Kavell"));
            EXPECT_GE(d.width(), title + buttons);
            EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->isVisible());
            d.done(QMessageBox::Ok);
        });
        ShowErrorMessage(text);
    }
    QGuiApplication::setApplicationDisplayName(before);
}

TEST(DialogSizes, QuestionAndTextConfirmFollowTheirTextAndStopAtTheScreen)
{
    const QSize screen(1024, 768);
    EXPECT_EQ(AskDialogSize(QString(10, QChar(0x4E00)), screen), QSize(260, 134));
    EXPECT_EQ(AskDialogSize(QStringLiteral("12345"), screen), QSize(220, 134));
    EXPECT_EQ(AskDialogSize(QStringLiteral("一\n二\n三\n"), screen).height(), 3 * 24 + 110);

    const QString thirty(30, QLatin1Char('x'));
    EXPECT_EQ(TextConfirmSize(thirty + QStringLiteral("\nb\nc"), screen), QSize(524, 132));
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many.append(QStringLiteral("line"));
    EXPECT_EQ(TextConfirmSize(many.join(QLatin1Char('\n')), screen).height(), 668);
    // The limit holds from the value on that equals it.
    EXPECT_EQ(AskDialogSize(QString(58, QLatin1Char('x')), QSize(1028, 768)).width(), 928);
    EXPECT_EQ(AskDialogSize(QString(500, QLatin1Char('x')), screen).width(), 924);
}

// Whether a dialog's layout shows its whole content: no scroll bar on it or on a read-only memo.
bool showsWhole(const TEvDialog& dialog)
{
    const auto scrolls = [](const QAbstractScrollArea* area) {
        return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
    };
    if (scrolls(dialog.lcDialog))
        return false;
    for (const TevMemoEdit* memo : dialog.findChildren<TevMemoEdit*>())
        if (memo->isReadOnly() && scrolls(memo))
            return false;
    return true;
}

TEST_F(DialogTest, AQuestionShowsItsTextWholeWithoutScrollBars)
{
    for (const QString& message :
         {QStringLiteral("刪除本筆資料 ?"), QStringLiteral("複製本消防設備檢查表資料 ?"),
          QStringLiteral("第一行\n第二行比較長一些的說明文字\n第三行")}) {
        SCOPED_TRACE(message.toStdString());
        ModalAnswers::setNextAnswer([](QDialog& d) {
            settle();
            EXPECT_TRUE(showsWhole(static_cast<TAskDialog&>(d)));
            d.reject();
        });
        AskYesNo(message, true, QStringLiteral("請確認"));
        ModalAnswers::setNextAnswer([](QDialog& d) {
            settle();
            EXPECT_TRUE(showsWhole(static_cast<TConfirmDialog&>(d)));
            d.reject();
        });
        ShowTextConfirm(message);
    }
}

TEST_F(DialogTest, ADialogGrowsToItsContentAndScrollsAsAWholeOnlyBeyondTheScreen)
{
    // A dialog of the default size (600 × 300) with rows of two edits, wider than the dialog: one
    // row within the screen and then wider than the screen; then, within the screen's width, so
    // many rows that they are taller than the screen (the dialog as wide as its rows: the bar
    // down its side must not take their room).
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    const struct {
        int characters, rows;
        bool scrollsAcross, scrollsDown;
    } cases[] = {
        {50, 1, false, false},
        {area.width() / 4, 1, true, false},
        {50, area.height() / 20, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters << " characters, " << c.rows << " rows");
        auto dialog = TEvCustomDialog::Create<TAskConfirmDialog>();
        for (int r = 0; r < c.rows; ++r) {
            TevLayoutGroup* row = dialog->lcDialog->NewHoriGroup(avTop, ahClient, QString());
            row->NewTextEdit(avTop, ahLeft, QStringLiteral("附件類別"), 20);
            row->NewTextEdit(avTop, ahLeft, QStringLiteral("檔名"), c.characters);
        }
        ModalAnswers::setNextAnswer([&c, area](QDialog& d) {
            settle();
            auto& shown = static_cast<TAskConfirmDialog&>(d);
            EXPECT_LE(d.width(), area.width());
            EXPECT_LE(d.frameGeometry().height(), area.height()) << "title bar and borders included";
            EXPECT_EQ(shown.lcDialog->horizontalScrollBar()->isVisible(), c.scrollsAcross);
            EXPECT_EQ(shown.lcDialog->verticalScrollBar()->isVisible(), c.scrollsDown);
            if (c.scrollsDown) {
                // Everything across shows: the widest row is not cut off under the scroll bar.
                const QScrollBar* bar = shown.lcDialog->horizontalScrollBar();
                EXPECT_EQ(bar->maximum(), bar->minimum());
            } else if (!c.scrollsAcross) {
                EXPECT_EQ(d.height(), 300) << "the size its screen set is kept where the content fits";
                EXPECT_GT(d.width(), 20 * 8 + 50 * 8);
                EXPECT_TRUE(showsWhole(shown));
            }
            d.reject();
        });
        dialog->Execute();
    }
}

// ---------------------------------------------------------------------------------------------
// Editing dialogs

TEST_F(DialogTest, EscDoesNotCloseAnEditingDialogButTheCloseBoxCancels)
{
    auto dialog = TEvCustomDialog::Create<EditingDialog>(nullptr);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        press(d, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->result(), mrCancel);
}

TEST_F(DialogTest, EnterPostsAndMovesOnButNotInAMemoOrAnOpenList)
{
    auto dialog = TEvCustomDialog::Create<EditingDialog>(nullptr);
    EditingDialog* dlg = dialog.get();
    ModalAnswers::setNextAnswer([dlg](QDialog& d) {
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dlg->name);
        EXPECT_FALSE(dlg->FinishAction()->isEnabled());  // no name yet
        QTest::keyClicks(dlg->name, QStringLiteral("ABC"));
        press(d, Qt::Key_Return);
        EXPECT_TRUE(dlg->FinishAction()->isEnabled());  // at once, before any idle update
        settle();
        EXPECT_EQ(QApplication::focusWidget(), dlg->phone);
        EXPECT_TRUE(d.isVisible());

        // An open list takes Enter as the choice and keeps the focus.
        dlg->kind->setFocus();
        dlg->kind->showPopup();
        settle();
        ASSERT_TRUE(dlg->kind->view()->isVisible());
        QTest::keyClick(dlg->kind->view(), Qt::Key_Down);
        QTest::keyClick(dlg->kind->view(), Qt::Key_Return);
        settle();
        EXPECT_FALSE(dlg->kind->view()->isVisible());
        EXPECT_EQ(dlg->kind->currentText(), QStringLiteral("乙"));
        EXPECT_EQ(QApplication::focusWidget(), dlg->kind);

        // A memo takes Enter as a line break.
        dlg->remark->setFocus();
        QTest::keyClicks(dlg->remark, QStringLiteral("a"));
        press(d, Qt::Key_Return);
        QTest::keyClicks(dlg->remark, QStringLiteral("b"));
        settle();
        EXPECT_EQ(dlg->remark->toPlainText(), QStringLiteral("a\nb"));
        EXPECT_EQ(QApplication::focusWidget(), dlg->remark);
        dlg->FinishButton()->click();
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dlg->name->text(), QStringLiteral("ABC"));
}

// Where keys put the focus, it shows: Enter's move shows it as Tab's does, and a dialog opened from a
// window that shows its focus shows its own from the start (the question's focused 取消 is seen
// before a key is pressed); one opened from a window worked with the mouse does not.
TEST_F(DialogTest, TheFocusShowsWhereKeysPutIt)
{
    auto dialog = TEvCustomDialog::Create<EditingDialog>(nullptr);
    EditingDialog* dlg = dialog.get();
    ModalAnswers::setNextAnswer([dlg](QDialog& d) {
        settle();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.setAttribute(Qt::WA_KeyboardFocusChange, false);
        const auto askFrom = [](bool* shown) {
            ModalAnswers::setNextAnswer([shown](QDialog& ask) {
                *shown = ask.testAttribute(Qt::WA_KeyboardFocusChange);
                ask.reject();
            });
            AskDelete();
        };
        bool shown = true;
        askFrom(&shown);
        EXPECT_FALSE(shown) << "opened from a window worked with the mouse";

        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        dlg->name->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(dlg->name, QStringLiteral("ABC"));
        press(d, Qt::Key_Return);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dlg->phone);
        EXPECT_TRUE(d.testAttribute(Qt::WA_KeyboardFocusChange)) << "Enter's move shows the focus";
        askFrom(&shown);
        EXPECT_TRUE(shown) << "opened from a window worked with the keys";
        d.reject();
    });
    dialog->Execute();
}

// Enter's move to the next control waits for the key to go on. A click that comes in before it
// (the window busy for a moment) has put the focus where the user types next, and keeps it.
TEST_F(DialogTest, AClickThatComesInBeforeEntersMoveKeepsTheFocusWhereItClicked)
{
    auto dialog = TEvCustomDialog::Create<EditingDialog>(nullptr);
    EditingDialog* dlg = dialog.get();
    ModalAnswers::setNextAnswer([dlg](QDialog& d) {
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dlg->name);
        QTest::keyClicks(dlg->name, QStringLiteral("ABC"));
        press(d, Qt::Key_Return);  // its move waits for the event loop
        QTest::mouseClick(dlg->remark->viewport(), Qt::LeftButton);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), dlg->remark) << "not moved on from the clicked memo";
        dlg->FinishButton()->click();
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dlg->name->text(), QStringLiteral("ABC"));
}

// The dialog opens with the focus in its first field. Tab goes from field to field, from the last
// to the confirm button, the cancel button and the dialog's own button, and round to the first
// field, stopping on nothing else (the area that holds the fields takes no focus); Shift+Tab goes
// the same way back. Enter off the last field comes to the confirm button, where a second Enter
// confirms: what was typed is kept, not cancelled.
template <bool InBuildControls>
void ExpectTabOrderFieldsConfirmCancel()
{
    auto dialog = TEvCustomDialog::Create<EditingDialogOf<InBuildControls>>(nullptr);
    auto* dlg = dialog.get();
    ModalAnswers::setNextAnswer([dlg](QDialog& d) {
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dlg->name) << "the first field has the focus";
        QTest::keyClicks(dlg->name, QStringLiteral("ABC"));
        dlg->UpdateFinish();
        const QList<QWidget*> order{dlg->name,           dlg->phone,          dlg->remark, dlg->kind,
                                    dlg->FinishButton(), dlg->CancelButton(), dlg->clear,  dlg->name};
        for (qsizetype i = 1; i < order.size(); ++i) {
            press(d, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab " << i;
        }
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Shift+Tab back to " << i;
        }
        dlg->kind->setFocus();
        press(d, Qt::Key_Return);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), dlg->FinishButton()) << "Enter off the last field";
        press(d, Qt::Key_Return);
        settle();
    });
    EXPECT_TRUE(dialog->Execute()) << "the second Enter confirms";
    EXPECT_EQ(dlg->name->text(), QStringLiteral("ABC"));
}

TEST_F(DialogTest, TabGoesFromTheFieldsToConfirmThenCancelAndTheDialogsButtonsAndRound)
{
    {
        SCOPED_TRACE("fields built in BuildControls");
        ExpectTabOrderFieldsConfirmCancel<true>();
    }
    {
        SCOPED_TRACE("fields built after the inherited step");
        ExpectTabOrderFieldsConfirmCancel<false>();
    }
}

TEST_F(DialogTest, ExecuteIsTrueForOkYesAllAndYesToAll)
{
    const std::pair<int, bool> cases[] = {{mrOk, true},       {mrYes, true},     {mrAll, true},
                                          {mrYesToAll, true}, {mrCancel, false}, {mrNo, false},
                                          {mrAbort, false},   {mrNone, false}};
    for (const auto& [result, expected] : cases) {
        auto dialog = TEvCustomDialog::Create<TEvDialog>(nullptr);
        ModalAnswers::setNextAnswer([result = result](QDialog& d) { d.done(result); });
        EXPECT_EQ(dialog->Execute(), expected) << result;
    }
}

namespace {

class CheckingDialog : public TAskConfirmDialog {
public:
    using TAskConfirmDialog::TAskConfirmDialog;
    int attempts = 0;
    bool confirmed = false;
    bool cancelled = false;
    TevTextEdit* name = nullptr;

protected:
    void AfterConstruction() override
    {
        TAskConfirmDialog::AfterConstruction();
        name = lcDialog->Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 10);
        SetActiveControl(name);
    }
    bool DoFinish() override
    {
        if (++attempts == 1)
            throw std::runtime_error("請輸入名稱");
        return attempts > 2;
    }
    void OnConfirm() override { confirmed = true; }
    void OnCancel() override { cancelled = true; }
};

}  // namespace

TEST_F(DialogTest, AFailingOrRefusingConfirmStepKeepsTheDialogOpenWithTheButtonEnabled)
{
    auto dialog = TEvCustomDialog::Create<CheckingDialog>(nullptr);
    CheckingDialog* dlg = dialog.get();
    ModalAnswers::setNextAnswer([dlg](QDialog& d) {
        ModalAnswers::setNextAnswer(QMessageBox::Ok);  // the error box of the first attempt
        ASSERT_EQ(QApplication::focusWidget(), dlg->name);
        QTest::mouseClick(dlg->FinishButton(), Qt::LeftButton, {}, dlg->FinishButton()->rect().center());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(dlg->FinishButton()->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), dlg->name) << "the focus stays where the user was typing";
        dlg->FinishButton()->click();  // answers false: stays
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(dlg->FinishButton()->isEnabled());
        dlg->FinishButton()->click();
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dlg->attempts, 3);
    EXPECT_TRUE(dlg->confirmed);
    EXPECT_FALSE(dlg->cancelled);
    const auto asked = ModalAnswers::asked();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(1).kind, QStringLiteral("message"));
    EXPECT_EQ(asked.at(1).text, QStringLiteral("請輸入名稱"));
}

TEST_F(DialogTest, HintMessageRepaintsOnlyWhenTheTextChanges)
{
    auto dialog = TEvCustomDialog::Create<TAskConfirmDialog>(nullptr);
    dialog->show();
    settle();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    dialog->HintLabel()->installEventFilter(&counter);
    dialog->SetHintMessage(QStringLiteral("請輸入名稱"));
    settle();
    const int afterFirst = counter.paints;
    dialog->SetHintMessage(QStringLiteral("請輸入名稱"));
    settle();
    EXPECT_EQ(counter.paints, afterFirst);
    EXPECT_EQ(dialog->HintMessage(), QStringLiteral("請輸入名稱"));
    dialog->hide();
}

TEST_F(DialogTest, TheBottomBarReadsCancelHintConfirm)
{
    auto dialog = TEvCustomDialog::Create<TAskConfirmDialogWithProgress>(nullptr);
    dialog->SetHintMessage(QStringLiteral("提示"));
    dialog->show();
    settle();
    auto x = [&](QWidget* w) { return w->mapTo(dialog.get(), QPoint()).x(); };
    EXPECT_LT(x(dialog->CancelButton()), x(dialog->HintLabel()));
    EXPECT_LT(x(dialog->HintLabel()), x(dialog->FinishButton()));
    EXPECT_GT(x(dialog->FinishButton()), dialog->width() - 100);
    EXPECT_FALSE(dialog->Progress()->isVisible());
    EXPECT_EQ(dialog->Width(), 600);
    EXPECT_EQ(dialog->Height(), 300);
    EXPECT_EQ(dialog->font().family(), QStringLiteral("標楷體"));
    dialog->hide();
}

// ---------------------------------------------------------------------------------------------
// Progress

TEST_F(DialogTest, ProgressGreysBothButtonsAndHoldsTheDialogOpenUntilItEnds)
{
    auto dialog = TEvCustomDialog::Create<TAskConfirmDialogWithProgress>(nullptr);
    TAskConfirmDialogWithProgress* dlg = dialog.get();
    ModalAnswers::setNextAnswer([dlg](QDialog& d) {
        dlg->BeginProgress(3);
        EXPECT_FALSE(dlg->FinishAction()->isEnabled());
        EXPECT_FALSE(dlg->CancelAction()->isEnabled());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_TRUE(dlg->Progress()->isVisible());
        EXPECT_EQ(dlg->Progress()->maximum(), 3);

        // Input typed meanwhile is dropped; a close request is refused.
        int clicks = 0;
        QObject::connect(dlg->CancelButton(), &QPushButton::clicked, [&] { ++clicks; });
        dlg->CancelButton()->setEnabled(true);  // even a button that were enabled
        QCoreApplication::postEvent(dlg->CancelButton(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space,
                                                                       Qt::NoModifier, QStringLiteral(" ")));
        QCoreApplication::postEvent(dlg->CancelButton(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space,
                                                                       Qt::NoModifier, QStringLiteral(" ")));
        QCoreApplication::postEvent(&d, new QCloseEvent);
        dlg->StepProgress(QStringLiteral("第 1 筆"));
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(d.isVisible());
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dlg->HintMessage(), QStringLiteral("第 1 筆"));
        EXPECT_EQ(dlg->Progress()->value(), 1);

        dlg->EndProgress();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(dlg->HintMessage().isEmpty());
        EXPECT_FALSE(dlg->Progress()->isVisible());
        EXPECT_TRUE(dlg->FinishAction()->isEnabled());
        EXPECT_TRUE(dlg->CancelAction()->isEnabled());
        d.close();
    });
    EXPECT_FALSE(dialog->Execute());
}

// ---------------------------------------------------------------------------------------------
// Buttons

TEST_F(DialogTest, AButtonIsGreyedWhileItsCommandRunsAndAfterAFailureComesBack)
{
    auto dialog = TEvCustomDialog::Create<TEvDialog>(nullptr);
    TevButton* button = nullptr;
    int runs = 0;
    bool greyedInside = false;
    TevAction* ask = dialog->lcDialog->NewAction(
        QStringLiteral("問"),
        [&] {
            ++runs;
            ModalAnswers::setNextAnswer([&](QDialog& inner) {
                greyedInside = !button->isEnabled();
                button->click();  // a second click while the command runs does nothing
                inner.done(mrOk);
            });
            AskDelete();
        },
        {});
    button = dialog->lcDialog->Group()->NewButton(ask, ahLeft, avTop);
    button->click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(greyedInside);
    EXPECT_TRUE(button->isEnabled());

    ask->OnExecute = [] { throw std::runtime_error("失敗"); };
    ModalAnswers::setNextAnswer(QMessageBox::Ok);
    button->click();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(ModalAnswers::asked().last().text, QStringLiteral("失敗"));
}

// A button pressed from the keyboard passes the focus on while its command runs disabled, and has
// it again once the command is over, a dialog it opened closed; a command that puts the focus
// elsewhere keeps it there.
TEST_F(DialogTest, AButtonPressedFromTheKeyboardHasTheFocusAgainAfterItsCommand)
{
    auto dialog = TEvCustomDialog::Create<TEvDialog>(nullptr);
    TevLayoutGroup* g = dialog->lcDialog->Group();
    TevTextEdit* name = g->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 10);
    bool toName = false;
    TevAction* ask = dialog->lcDialog->NewAction(QStringLiteral("問"),
                                                 [&] {
                                                     ModalAnswers::setNextAnswer(mrCancel);
                                                     AskDelete();
                                                     if (toName)
                                                         name->setFocus();
                                                 },
                                                 {});
    TevButton* button = g->NewButton(ask, ahLeft, avTop);
    g->NewButton(dialog->lcDialog->NewAction(QStringLiteral("下一個"), {}, {}), ahLeft, avTop);
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        settle();
        for (const bool elsewhere : {false, true}) {
            toName = elsewhere;
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), elsewhere ? static_cast<QWidget*>(name) : button)
                << (elsewhere ? "the command's choice" : "back on the button");
        }
        d.reject();
    });
    dialog->Execute();
}

TEST_F(DialogTest, ADropDownButtonGetsOneMenuAndIsWidenedOnce)
{
    auto dialog = TEvCustomDialog::Create<TEvDialog>(nullptr);
    TevButton* button = dialog->lcDialog->Group()->NewButton(
        dialog->lcDialog->NewAction(QStringLiteral("列印"), {}, {}), ahLeft, avTop);
    const int width = ui::controlWidth(button);
    for (const char* caption : {"甲", "乙", "丙"})
        button->AddDropDownButton(dialog->lcDialog->NewAction(QString::fromUtf8(caption), {}, {}));
    ASSERT_NE(button->DropDownMenu(), nullptr);
    EXPECT_EQ(button->DropDownMenu()->actions().size(), 3);
    EXPECT_EQ(ui::controlWidth(button), width + 10);
    EXPECT_EQ(button->findChildren<QMenu*>().size(), 1);
}

TEST_F(DialogTest, AFailingEnabledStateIsShownOnceAndEveryButtonGoesOnFollowingItsState)
{
    // The failure shows once, after the pass that met it; the passes go on, so the dialog's
    // buttons follow what is typed.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<FailingOnceDialog&>(d);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.runs >= 3; }, 5000));
        EXPECT_FALSE(dialog.FinishButton()->isEnabled()) << "no name yet";
        QTest::keyClicks(dialog.name, QStringLiteral("Li"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.FinishButton()->isEnabled(); }, 5000));
        d.done(mrCancel);
    });
    ModalAnswers::setNextAnswer(QMessageBox::Ok);
    auto dialog = TEvCustomDialog::Create<FailingOnceDialog>(nullptr);
    dialog->Execute();
    QStringList messages;
    for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
        if (asked.kind == QLatin1String("message"))
            messages << asked.text;
    EXPECT_EQ(messages, QStringList{QStringLiteral("狀態讀取失敗")});
}

// Code-built screens: group structure, captions and borders, the tab order, the fixed sizes of the
// factories on both scales, shared combo lists.

#include "framework/gui/layout.h"
#include "framework/gui/repository.h"
#include "platform/fonts/fonts.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace casedesk;

namespace {

// A host window with a layout control made in it, built anew by each test that needs one. lc is a
// plain pointer that Screen never deletes, so use it only while the Screen lives.
struct Screen {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TevLayOutControl* lc;
    explicit Screen(bool dialogScale = false)
    {
        host->resize(800, 600);
        lc = TevLayOutControl::CreateByOwner(host.get());
        // The look has to be set before the first group is made, because a group takes its scale
        // at creation and keeps it.
        if (dialogScale)
            lc->setLookAndFeel(TevLayOutControl::Dialog16Layout());
    }
    // Call this before reading positions, sizes or visibility. Events are processed, the host's
    // layout is forced to run, and events are processed again so that follow-up layout work is
    // done before a test measures anything.
    void show()
    {
        host->show();
        QApplication::processEvents();
        host->layout()->activate();
        QApplication::processEvents();
    }
};

}  // namespace

TEST(LayoutGroups, TheFirstMainGroupPropertyReadDecidesItsDirection)
{
    Screen a;
    // The first call, HeriGroup or Group, creates the main group with its own direction. A later
    // call to the other one returns that same group unchanged, which is why each order needs a
    // fresh Screen.
    TevLayoutGroup* hori = a.lc->HeriGroup();
    EXPECT_EQ(hori->direction(), ui::LayoutDirection::Horizontal);
    EXPECT_EQ(a.lc->Group(), hori);

    Screen b;
    TevLayoutGroup* vert = b.lc->Group();
    EXPECT_EQ(vert->direction(), ui::LayoutDirection::Vertical);
    EXPECT_EQ(b.lc->HeriGroup(), vert);
    EXPECT_EQ(vert->parentGroup(), b.lc->root());
    EXPECT_EQ(vert->alignHorz(), ahClient);
    EXPECT_EQ(vert->alignVert(), avClient);
}

TEST(LayoutGroups, TheButtonBarStandsFirstInTheMainGroupAndAboveTheRest)
{
    Screen s;
    TevLayoutGroup* box = s.lc->Group()->NewSubGroup(avTop, ahClient, QStringLiteral("基本資料"));
    TevTextEdit* edit = box->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 10);
    // The bar is requested after the box already exists, yet it must take index 0. That shows its
    // place does not depend on the order of calls.
    TevLayoutGroup* bar = s.lc->ButtonGroup();
    TevButton* add = bar->NewButton(s.lc->NewAction(QStringLiteral(" 新 增 "), {}, {}), ahLeft, avTop);
    EXPECT_EQ(bar->index(), 0);
    EXPECT_EQ(bar->parentGroup(), s.lc->Group());
    EXPECT_EQ(bar->direction(), ui::LayoutDirection::Horizontal);
    EXPECT_FALSE(bar->showBorder());
    EXPECT_TRUE(bar->Caption().isEmpty());
    EXPECT_EQ(s.lc->ButtonGroup(), bar);

    s.show();
    // The two controls sit in different groups, so both positions are mapped to the host before
    // they are compared.
    EXPECT_LT(add->mapTo(s.host.get(), QPoint()).y(), edit->mapTo(s.host.get(), QPoint()).y());
}

TEST(LayoutGroups, CaptionDecidesTheFrameAndShowsAHiddenGroup)
{
    Screen s;
    TevLayoutGroup* plain = s.lc->NewGroup(avTop, ahClient, QString());
    EXPECT_FALSE(plain->showBorder());
    EXPECT_FALSE(plain->drawsFrame());

    TevLayoutGroup* framed = s.lc->NewGroup(avTop, ahClient, QStringLiteral("檢修公司"));
    EXPECT_TRUE(framed->drawsFrame());
    EXPECT_EQ(framed->Caption(), QStringLiteral("檢修公司"));

    framed->SetVisible(false);
    // Setting a caption on a hidden group works one way only: text shows the group, an empty
    // string never does. On a visible group, clearing the caption removes the frame but leaves the
    // group visible.
    framed->SetCaption(QString());  // an empty caption leaves it hidden
    EXPECT_FALSE(framed->Visible());
    framed->SetCaption(QStringLiteral("再現"));
    EXPECT_TRUE(framed->Visible());
    EXPECT_TRUE(framed->drawsFrame());
    framed->SetCaption(QString());
    EXPECT_TRUE(framed->Visible());
    EXPECT_FALSE(framed->drawsFrame());
}

TEST(LayoutGroups, AlignmentsPlaceElementsInTheirGroup)
{
    Screen s;
    TevLayoutGroup* bar = s.lc->Group()->NewSubHoriGroup(avBottom, ahClient, QString());
    TevButton* cancel = bar->NewButton(s.lc->NewAction(QStringLiteral("取消"), {}, {}), ahLeft, avTop);
    TevLabel* hint = bar->NewLabel(avCenter, ahClient, QStringLiteral("提示"));
    TevButton* ok = bar->NewButton(s.lc->NewAction(QStringLiteral("確認"), {}, {}), ahRight, avTop);
    // The memo is added after the bar but has to end up above it: the bar's avBottom holds it at
    // the lower edge and avClient gives the memo what is left.
    TevMemoEdit* memo = s.lc->Group()->NewMemoEdit(avClient, ahClient, QString());
    s.show();

    const QRect area = s.lc->viewport()->rect();
    // Gives a control's rectangle in viewport coordinates, so controls from different groups can
    // be compared with each other and with the visible area.
    auto inHost = [&](QWidget* w) { return QRect(w->mapTo(s.lc->viewport(), QPoint()), w->size()); };
    // The bar sits at the bottom; the memo fills the rest above it.
    EXPECT_NEAR(inHost(ok).bottom(), area.bottom(), 6);
    EXPECT_LT(inHost(memo).bottom(), inHost(ok).top());
    // The host is 600 high and 800 wide, so more than 400 in either direction is reached only by a
    // control that takes up the free space.
    EXPECT_GT(inHost(memo).height(), 400);
    // Left to right: cancel, the hint filling the middle, confirm at the right edge.
    EXPECT_LT(inHost(cancel).right(), inHost(hint).left());
    EXPECT_LT(inHost(hint).right(), inHost(ok).left());
    EXPECT_NEAR(inHost(ok).right(), area.right(), 6);
    EXPECT_GT(inHost(hint).width(), 400);
}

// The layout control and its groups only hold controls: the window opens with its first control
// focused, and Tab and Shift+Tab go from control to control round the window, never stopping on
// the scrolling area, a group or a frame that holds them.
TEST(LayoutGroups, TabGoesFromControlToControlPastTheAreaThatHoldsThem)
{
    Screen s;
    TevLayoutGroup* box = s.lc->NewGroup(avTop, ahClient, QStringLiteral("資料"));
    TevTextEdit* name = box->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 10);
    TevLayoutGroup* row = box->NewSubHoriGroup(avTop, ahClient, QString(), false);
    TevTextEdit* phone = row->NewTextEdit(avTop, ahLeft, QStringLiteral("電話"), 10);
    TevButton* ok = s.lc->Group()->NewButton(s.lc->NewAction(QStringLiteral("確認"), {}, {}), ahRight, avTop);
    s.show();
    s.host->activateWindow();
    // Qt reports a focus widget only for an active window, so the test stops here if activation
    // fails instead of sending keys to a null widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.host.get()));
    EXPECT_EQ(QApplication::focusWidget(), name) << "the first control has the focus";
    // The first control is repeated at the end so that the last Tab step proves the focus wraps
    // round from ok to name.
    const QList<QWidget*> order{name, phone, ok, name};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab " << i;
    }
    // The forward loop ends on name at index 3, so going back starts at index 2 and passes ok,
    // phone and name. The first step back also checks wrapping in this direction.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Shift+Tab back to " << i;
    }
}

TEST(LayoutFactories, FixedWidthsOnTheStandardScale)
{
    Screen s;
    TevLayoutGroup* g = s.lc->Group();
    TevCheckBox* manual = g->NewCheckBox(QStringLiteral("手動輸入"), ahLeft, avTop);
    TevButton* confirm = g->NewButton(s.lc->NewAction(QStringLiteral(" 確 認 "), {}, {}), ahLeft, avTop);
    TevButton* wide =
        g->NewButton(s.lc->NewAction(QStringLiteral("匯出附件檔案(&E)"), {}, {}), ahLeft, avTop);
    TevTextEdit* edit = g->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 10);
    TevComboBox* combo = g->NewComboBox(avTop, ahLeft, QStringLiteral("種類"), 4);
    TevDateEdit* date = g->NewDateEdit(avTop, ahLeft, QStringLiteral("日期"));
    TevTempCheckBox* temp = g->NewTempCheckBox(QStringLiteral("暫存"), ahLeft);
    TevKeyCheckBox* key = g->NewKeyCheckBox(QStringLiteral("A1"), QStringLiteral("滅火器"));
    TevTextEdit* staticLabel =
        g->NewStaticLabel(avTop, ahLeft, QStringLiteral("案號"), QStringLiteral("A12"));

    EXPECT_EQ(ui::controlWidth(manual), 90);         // 8 bytes × 8 + 26
    EXPECT_EQ(ui::controlWidth(confirm), 75);        // 7 × 8 + 10 = 66 is below the default width
    EXPECT_EQ(ui::controlWidth(wide), 15 * 8 + 10);  // "&" does not count
    // The requested 10 characters at 8 pixels plus 6 for the edges; the caption 名稱 adds nothing to
    // the control's own width.
    EXPECT_EQ(ui::controlWidth(edit), 86);
    EXPECT_EQ(ui::controlWidth(combo), 4 * 8 + 26);
    EXPECT_EQ(ui::controlWidth(date), 106);
    EXPECT_EQ(ui::controlWidth(temp), 2 * 16 + 26);
    // The width follows the three characters of the name 滅火器, giving 74. The key A1 is only stored
    // and does not affect the size.
    EXPECT_EQ(ui::controlWidth(key), 3 * 16 + 26);
    EXPECT_EQ(key->Key, QStringLiteral("A1"));
    // Sized from the shown text A12, giving 30, and not from the caption. The label is really a
    // text edit made read-only and taken out of the focus order.
    EXPECT_EQ(ui::controlWidth(staticLabel), 3 * 8 + 6);
    EXPECT_TRUE(staticLabel->isReadOnly());
    EXPECT_EQ(staticLabel->focusPolicy(), Qt::NoFocus);

    // The widths so far were the ones the factories fixed. After showing, the real widgets must
    // have the same widths, so the layout has neither stretched nor squeezed them.
    s.show();
    EXPECT_EQ(edit->width(), 86);
    EXPECT_EQ(manual->width(), 90);
    EXPECT_EQ(confirm->width(), 75);
    EXPECT_EQ(edit->LayoutItem->caption(), QStringLiteral("名稱"));
    EXPECT_EQ(edit->LayoutItem->control(), edit);
}

TEST(LayoutFactories, FixedWidthsOnTheDialogScale)
{
    Screen s(true);
    TevLayoutGroup* g = s.lc->Group();
    ASSERT_TRUE(g->IsDialogScale());
    EXPECT_EQ(g->lookAndFeel(), ui::Dialog16LookAndFeel());
    TevCheckBox* manual = g->NewCheckBox(QStringLiteral("手動輸入"), ahLeft, avTop);
    TevButton* confirm = g->NewButton(s.lc->NewAction(QStringLiteral(" 確 認 "), {}, {}), ahLeft, avTop);
    TevComboBox* combo = g->NewComboBox(avTop, ahLeft, QStringLiteral("種類"), 4);
    TevTextEdit* staticLabel =
        g->NewStaticLabel(avTop, ahLeft, QStringLiteral("案號"), QStringLiteral("A12"));

    // The dialog scale counts 11 pixels per byte where the standard one counts 8, with the same
    // extra for the edges: 8 × 11 + 26 = 114 for the check box and 7 × 11 + 10 = 87 for the
    // button.
    EXPECT_EQ(ui::controlWidth(manual), 114);
    EXPECT_EQ(ui::controlHeight(manual), 26);
    EXPECT_EQ(ui::controlWidth(confirm), 87);
    EXPECT_EQ(ui::controlHeight(confirm), 26);
    EXPECT_EQ(ui::controlWidth(combo), 4 * 11 + 26);
    EXPECT_EQ(ui::controlHeight(combo), 26);
    EXPECT_EQ(ui::controlWidth(staticLabel), 3 * 11 + 6);
    EXPECT_EQ(staticLabel->font().pixelSize(), ui::pointsToPixels(16));
    // The item around a control has a look of its own, distinct from the look the group reports.
    EXPECT_EQ(manual->LayoutItem->lookAndFeel(), ui::Dialog16ItemLookAndFeel());
    // The tabbed group keeps the standard look on every scale.
    EXPECT_EQ(s.lc->NewPageGroup(avTop, ahClient, QString())->lookAndFeel(), ui::StandardLayoutLookAndFeel());

    s.show();
    EXPECT_EQ(manual->size(), QSize(114, 26));
    EXPECT_EQ(confirm->size(), QSize(87, 26));
}

TEST(LayoutFactories, TheScaleIsDecidedWhenAGroupIsMade)
{
    Screen s;
    TevLayoutGroup* before = s.lc->NewGroup(avTop, ahClient, QString());
    // Changing the look of the control affects only groups made from now on; the group made before
    // it keeps the standard look. Screens must therefore choose their scale first.
    s.lc->setLookAndFeel(TevLayOutControl::Dialog16Layout());
    TevLayoutGroup* after = s.lc->NewGroup(avTop, ahClient, QString());
    EXPECT_EQ(before->lookAndFeel(), ui::StandardLayoutLookAndFeel());
    EXPECT_EQ(after->lookAndFeel(), ui::Dialog16LookAndFeel());
    EXPECT_EQ(TevLayOutControl::Dialog16Layout(), TevLayOutControl::Dialog16Layout());
}

TEST(LayoutFactories, MemoWithACaptionGetsAFramedBoxOfItsOwn)
{
    Screen s;
    TevLayoutGroup* g = s.lc->Group();
    TevMemoEdit* bare = g->NewMemoEdit(avTop, ahLeft, QString());
    // Without a caption no box is made: the memo's item goes straight into the group and keeps the
    // alignments passed in.
    EXPECT_EQ(bare->LayoutItem->parentGroup(), g);
    EXPECT_EQ(bare->LayoutItem->alignVert(), avTop);
    EXPECT_EQ(bare->LayoutItem->alignHorz(), ahLeft);

    TevMemoEdit* boxed = g->NewMemoEdit(avTop, ahClient, QStringLiteral("備註"));
    auto* box = qobject_cast<TevLayoutGroup*>(boxed->LayoutItem->parentGroup());
    // The cast gives null if the parent is not a layout group, so the test stops here before box
    // is used.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentGroup(), g);
    EXPECT_EQ(box->Caption(), QStringLiteral("備註"));
    EXPECT_FALSE(box->showExpandButton());
    // Inside its box the memo fills all the space, whatever vertical alignment was asked for:
    // avTop was passed, but the item has avClient. The caption moves to the box, leaving the
    // item's own empty so it is not shown twice.
    EXPECT_EQ(boxed->LayoutItem->alignVert(), avClient);
    EXPECT_EQ(boxed->LayoutItem->alignHorz(), ahClient);
    EXPECT_TRUE(boxed->LayoutItem->caption().isEmpty());
}

TEST(LayoutFactories, HidingAnItemHidesTheControlWithItsCaption)
{
    Screen s;
    TevTextEdit* edit = s.lc->Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("電話"), 10);
    // A widget counts as visible only when its window is shown, so without this the first check
    // would fail.
    s.show();
    EXPECT_TRUE(edit->isVisible());
    // Visibility is switched on the item, which carries both the control and its caption label.
    edit->LayoutItem->SetVisible(false);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(edit->LayoutItem->captionLabel()->isVisible());
    edit->LayoutItem->SetVisible(true);
    EXPECT_TRUE(edit->isVisible());
}

TEST(RepositoryItems, ComboListsStopAtThirtyDropDownRows)
{
    QStringList many;
    for (int i = 0; i < 45; ++i)
        many.append(QString::number(i));
    QObject owner;
    auto* big = NewComboBoxItemOf(&owner, many, true);
    // The row count is the number of items up to 30: 45 items give 30 rows, five give 5. Only the
    // drop-down height is limited, as the combo box below still holds all 45. Passing true fixes
    // the list and makes Backspace the clear key; false leaves the clear key at 0.
    EXPECT_EQ(big->dropDownRows, 30);
    EXPECT_TRUE(big->fixedList);
    EXPECT_EQ(big->clearKey, Qt::Key_Backspace);
    auto* small = NewComboBoxItem(&owner, QStringLiteral("甲,乙,丙,丁,戊"), false);
    EXPECT_EQ(small->dropDownRows, 5);
    EXPECT_EQ(small->items.size(), 5);
    EXPECT_EQ(small->clearKey, 0);

    Screen s;
    TevComboBox* combo = s.lc->Group()->NewComboBox(avTop, ahLeft, QStringLiteral("樓層"), 4, many, true);
    EXPECT_EQ(combo->maxVisibleItems(), 30);
    EXPECT_TRUE(combo->fixedList());
    EXPECT_EQ(combo->count(), 45);
    // Something has to be selected first, or the index would already be -1 and the key press would
    // prove nothing.
    combo->setCurrentIndex(3);
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentIndex(), -1);

    // The combo box's own list has no such cap, and a second load appends.
    TevComboBox* own = s.lc->Group()->NewComboBox(avTop, ahLeft, QStringLiteral("項目"), 4);
    // 40 lies above 30, so a cap applied here by mistake would show. Loading the same list twice
    // gives 80 entries, so duplicates are kept.
    QStringList forty = many.mid(0, 40);
    own->LoadComboBox(forty, false);
    EXPECT_EQ(own->maxVisibleItems(), 40);
    own->LoadComboBox(forty, false);
    EXPECT_EQ(own->count(), 80);
}

TEST(RepositoryItems, IntegerCheckComboSetsOneBitPerTickedItem)
{
    QObject owner;
    // An item's position decides its bit: the first is worth 1, the second 2. Reordering the list
    // would therefore change the meaning of values already stored.
    auto* notify = NewIntegerCheckComboBoxItem(&owner, {QStringLiteral("郵件"), QStringLiteral("簡訊")});
    Screen s;
    TevCheckComboBox* combo = s.lc->Group()->NewCheckComboBox(avTop, ahLeft, QStringLiteral("通知"), notify);
    // The width comes from the item texts: two of four bytes each and 2 more make 10, so 10 × 8 +
    // 16 = 96.
    EXPECT_EQ(ui::controlWidth(combo), (4 + 4 + 2) * 8 + 16);
    combo->setChecked(1, true);
    EXPECT_EQ(combo->editValue().toLongLong(), 2);
    // Ticking adds to the bits already set, 2 + 1 = 3. The text follows the order of the list, not
    // the order of ticking, since the second item was ticked first.
    combo->setChecked(0, true);
    EXPECT_EQ(combo->editValue().toLongLong(), 3);
    EXPECT_EQ(combo->displayText(), QStringLiteral("郵件,簡訊"));
    // Setting a value replaces all ticks: 1 has only the lowest bit, so the second item is
    // cleared.
    combo->setEditValue(1);
    EXPECT_TRUE(combo->isChecked(0));
    EXPECT_FALSE(combo->isChecked(1));
}

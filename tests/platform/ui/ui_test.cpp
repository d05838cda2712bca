// The widget kit: the program font, docking, a control scrolled into view, tabbed groups,
// plain-text captions, editors that hold a null, and busy steps that keep their window open.

#include "platform/ui/busy.h"
#include "platform/ui/docklayout.h"
#include "platform/ui/editors.h"
#include "platform/ui/idleupdates.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/lookandfeel.h"
#include "platform/ui/programstyle.h"
#include "platform/ui/scrollintoview.h"
#include "platform/ui/windowfit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

using namespace casedesk;
using namespace casedesk::ui;

// QFont::family() gives back the name that was asked for, while QFontInfo tells which face was
// matched to it. The test needs both: the asked name must survive on the font, and the
// substitution must lead to the installed face, in the bold variant too. Checking the asked name
// alone would pass with a fallback face on the screen.
TEST(ProgramFont, TheKaiNameIsDrawnWithTheKaiFaceNotSilentlyReplaced)
{
    // The substitutions have to be in place before the first QFontInfo query, since the match is
    // looked up from them.
    installFontSubstitutions();
    // An ASSERT, not an EXPECT: without the installed face every later expectation would fail for
    // a reason that has nothing to do with the code under test.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("AR PL UKai TW")))
        << "fonts-arphic-ukai is not installed";
    const QFont font = kaiFont(12);
    EXPECT_EQ(font.family(), QStringLiteral("標楷體"));
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("AR PL UKai TW"));
    EXPECT_EQ(QFontInfo(kaiFont(14, true)).family(), QStringLiteral("AR PL UKai TW"));
    // At 96 pixels per inch 12 points are exactly 16 pixels, but 16 points are 21.33, so the
    // expected 21 shows the fraction dropped.
    EXPECT_EQ(pointsToPixels(16), 21);
    // One Chinese character is two narrow cells wide, as the fixed widths assume.
    const QFontMetrics fm(font);
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("消")), 16);
}

// The look-and-feel objects hold pixel sizes, so the expected sizes go through pointsToPixels and
// not through bare numbers. Those fonts then follow the same conversion as the program font.
TEST(LookAndFeels, TheProgramsColoursAndFonts)
{
    const LookAndFeel* standard = StandardLayoutLookAndFeel();
    EXPECT_EQ(standard->groupCaptionColor, QColor(192, 220, 192));
    EXPECT_EQ(standard->groupBackground, QColor(255, 251, 240));
    EXPECT_EQ(standard->controlBorderColor, QColor(0, 0, 255));
    EXPECT_TRUE(standard->groupCaptionFont.bold());
    EXPECT_EQ(standard->groupCaptionFont.pixelSize(), pointsToPixels(12));
    EXPECT_EQ(standard->itemCaptionFont.pixelSize(), pointsToPixels(12));
    const LookAndFeel* dialog = Dialog16LookAndFeel();
    EXPECT_EQ(dialog->groupCaptionFont.pixelSize(), pointsToPixels(14));
    EXPECT_EQ(dialog->itemCaptionFont.pixelSize(), pointsToPixels(16));
    // A second call must return the same object, not an equal copy, so pointers to it can be
    // compared and shared.
    EXPECT_EQ(Dialog16LookAndFeel(), dialog);
    EXPECT_EQ(StandardItemLookAndFeel()->offsets.itemsAreaHorz, 0);
    EXPECT_EQ(standard->offsets.rootItemsAreaHorz, 2);
    // The number keeps blue in the high byte and red in the low one: 15780518 is 240 * 65536 + 202
    // * 256 + 166, which makes red 166, green 202 and blue 240. Reading it in the usual RGB order
    // would swap red and blue.
    EXPECT_EQ(tColor(15780518), QColor(166, 202, 240));
}

// Top and bottom take the full width first, left takes the height between them, and the client
// gets what remains. In a 400 by 300 host that leaves 300 - 30 - 20 = 250 pixels of height for
// left, and 400 - 50 = 350 of width for the client.
TEST(Docking, SidesTakeTheirRoomAndTheClientFillsTheRest)
{
    QWidget host;
    host.resize(400, 300);
    auto* top = new QWidget(&host);
    // Just the 30 counts for a top-docked widget: its width of 10 is replaced by the host's 400.
    // For the left one it is the other way round, the width of 50 being kept.
    top->resize(10, 30);
    setAlign(top, Align::Top);
    auto* left = new QWidget(&host);
    left->resize(50, 10);
    setAlign(left, Align::Left);
    auto* client = new QWidget(&host);
    setAlign(client, Align::Client);
    // The bottom widget is docked last, after left and client, and still spans the whole width.
    // The order of the setAlign calls must not let left reach down to the host's lower edge.
    auto* bottom = new QWidget(&host);
    bottom->resize(10, 20);
    setAlign(bottom, Align::Bottom);
    host.show();
    // Aligning the children has given the host its layout. Activating it sets the geometries at
    // once, so they can be read without running the event loop.
    host.layout()->activate();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 280, 400, 20));
    EXPECT_EQ(left->geometry(), QRect(0, 30, 50, 250));
    EXPECT_EQ(client->geometry(), QRect(50, 30, 350, 250));
    EXPECT_EQ(alignOf(left), Align::Left);
}

TEST(WindowFit, ARestoredWindowKeepsWhatFitsAndIsMovedInAndShrunkWhereItDoesNot)
{
    // With the area at the origin the far limits are plain differences: a window of 521 by 148 can
    // start at most at 800 - 521 = 279 and 517 - 148 = 369. The cases sit on that limit, one pixel
    // past it and far beyond it.
    const QRect area(0, 0, 800, 517);
    // An empty minimum is an invalid QSize and asks for nothing. In the last case the width of
    // 1000 is first cut to the area's 800, then raised to the minimum of 900. The window is then
    // wider than the area, and its left edge goes to the area's start, not to 800 - 900 = -100, so
    // that its beginning stays in view.
    const struct {
        const char* what;
        QRect window;
        QSize minimum;
        QRect fitted;
    } cases[] = {
        {"inside", {100, 50, 521, 148}, {}, {100, 50, 521, 148}},
        {"filling the area", {0, 0, 800, 517}, {}, {0, 0, 800, 517}},
        {"at the far corner", {279, 369, 521, 148}, {}, {279, 369, 521, 148}},
        {"one pixel out", {280, 370, 521, 148}, {}, {279, 369, 521, 148}},
        {"far out", {2000, 1500, 642, 466}, {}, {158, 51, 642, 466}},
        {"before the area's start", {-30, -10, 300, 200}, {}, {0, 0, 300, 200}},
        {"wider and higher", {279, 369, 1000, 600}, {}, {0, 0, 800, 517}},
        {"wider only", {50, 100, 804, 300}, {}, {0, 100, 800, 300}},
        {"a minimum larger than the area", {300, 50, 1000, 300}, {900, 0}, {0, 50, 900, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::FittedGeometry(c.window, area, c.minimum), c.fitted) << c.what;
    // An area that does not start at the origin.
    EXPECT_EQ(ui::FittedGeometry({0, 0, 300, 200}, {10, 20, 400, 300}), QRect(10, 20, 300, 200));
    // The far limit includes the area's own offset: 10 + 400 - 300 = 110 and 20 + 300 - 200 = 120.
    // Leaving the offset out would give 100 and 100.
    EXPECT_EQ(ui::FittedGeometry({500, 500, 300, 200}, {10, 20, 400, 300}), QRect(110, 120, 300, 200));
}

// A control brought into view in an area that shows 200 pixels of a 1000-pixel content: it comes
// in at the edge it was beyond, and one taller than what the area shows shows its top, where its
// first line is typed, from wherever the area was scrolled.
TEST(ScrollIntoView, AControlComesInAtTheNearEdgeAndOneTallerThanTheViewShowsItsTop)
{
    // A control below the view is lined up at its lower edge: 500 + 50 - 200 = 350. One above is
    // lined up at its top, 100. One in view leaves the area where it was. A control 300 high
    // cannot fit in 200, so its top decides from either side. The targets stay under the largest
    // scroll value, 1000 - 200 = 800, so the bar's own limit doesn't shape a result.
    const struct {
        const char* what;
        int top;
        int height;
        int scrolledFrom;
        int scrolledTo;  // the content's line at the top of the view
    } cases[] = {
        {"below the view", 500, 50, 0, 350},
        {"above the view", 100, 50, 400, 100},
        {"in the view", 250, 50, 200, 200},
        {"taller than the view, below it", 500, 300, 0, 500},
        {"taller than the view, above it", 100, 300, 600, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QScrollArea area;
        // A frame or a horizontal scroll bar would take pixels from the viewport, and the expected
        // positions count on its height being exactly 200.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* content = new QWidget;
        content->resize(100, 1000);
        auto* control = new QWidget(content);
        control->setGeometry(0, c.top, 100, c.height);
        // The area takes ownership of the content here, and the control belongs to the content, so
        // neither is deleted by the test.
        area.setWidget(content);
        area.resize(150, 200);
        area.show();
        // The scroll range is worked out from the laid-out viewport. Before that, setValue would
        // clamp the starting position to whatever range the bar had, and the case would start from
        // the wrong place.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        ASSERT_EQ(area.viewport()->height(), 200);
        area.verticalScrollBar()->setValue(c.scrolledFrom);
        scrollIntoView(*control);
        EXPECT_EQ(area.verticalScrollBar()->value(), c.scrolledTo);
    }
}

// Takes a tabbed group through its states: the first page current without being chosen, the second
// chosen by its tab, then the second hidden while it is current. A page has two separate
// conditions, being shown by the screen and being the current page, and is visible when both hold.
TEST(LayoutControl, TabbedGroupsShowOnePageAtATimeNamedByItsCaption)
{
    LayoutControl control;
    control.resize(400, 300);
    auto* tabs = new LayoutGroup(&control, control.root(), nullptr);
    tabs->setAlignHorz(ahClient);
    tabs->setAlignVert(avClient);
    tabs->setDirection(LayoutDirection::Tabbed);
    auto* first = new LayoutGroup(&control, tabs, nullptr);
    first->setCaptionText(QStringLiteral("基本資料"));
    // The border is asked for on purpose, to show that being a page overrides the setting.
    first->setShowBorder(true);
    auto* second = new LayoutGroup(&control, tabs, nullptr);
    second->setCaptionText(QStringLiteral("人員"));
    control.show();
    // The event loop runs after each change so that posted layout work is done before the tabs and
    // the pages' visibility are read.
    QApplication::processEvents();
    ASSERT_EQ(tabs->tabBar()->count(), 2);
    EXPECT_EQ(tabs->tabBar()->tabText(0), QStringLiteral("基本資料"));
    EXPECT_FALSE(first->drawsFrame());  // a page draws no frame of its own
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    tabs->tabBar()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(first->isShown());  // hidden as a page, not by the screen

    second->setVisible(false);  // a hidden page loses its tab
    QApplication::processEvents();
    EXPECT_EQ(tabs->tabBar()->count(), 1);
    // The hidden page was the current one, so the remaining page has to become current by itself.
    // Otherwise the group would stand there with a tab and no page.
    EXPECT_TRUE(first->isVisible());
}

// A QLabel left on its automatic text format would take the tags for markup and draw the caption
// bold. With the plain format a caption read from data appears character for character.
TEST(LayoutControl, CaptionsAreNeverRichText)
{
    LayoutControl control;
    auto* item = new LayoutItem(&control, control.root());
    item->setCaption(QStringLiteral("<b>名稱</b>"));
    item->setControl(new QLineEdit);
    EXPECT_EQ(item->captionLabel()->textFormat(), Qt::PlainText);
}

TEST(LayoutControl, AFoldedGroupKeepsOnlyItsCaptionBar)
{
    LayoutControl control;
    control.resize(300, 300);
    auto* group = new LayoutGroup(&control, control.root(), nullptr);
    group->setCaptionText(QStringLiteral("說明"));
    group->setShowBorder(true);
    group->setShowExpandButton(true);
    auto* item = new LayoutItem(&control, group);
    item->setControl(new QLineEdit);
    control.show();
    QApplication::processEvents();
    // The open height is measured first and the folded one compared with it, so the test depends
    // on no pixel count of a font or style.
    const int open = group->sizeHint().height();
    group->setExpanded(false);
    QApplication::processEvents();
    EXPECT_FALSE(item->isVisible());
    EXPECT_LT(group->sizeHint().height(), open);
    group->setExpanded(true);
    QApplication::processEvents();
    EXPECT_TRUE(item->isVisible());
}

TEST(LayoutControl, ALabelOrButtonIsNeverNarrowerThanItsText)
{
    LayoutControl control;
    control.resize(800, 200);
    auto* row = new LayoutGroup(&control, control.root(), nullptr);
    row->setDirection(LayoutDirection::Horizontal);
    auto* label = new QLabel(QStringLiteral("   "));
    auto* button = new QPushButton(QStringLiteral("設定"));
    // The casts give both list elements one type; the element type of the braced list can't be
    // deduced from a QLabel pointer and a QPushButton pointer.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button)}) {
        setControlWidth(w, 30);  // the width of a blank text, or a short one
        (new LayoutItem(&control, row))->setControl(w);
    }
    control.show();
    // The texts grow after the window is shown, so a least width worked out once, when the control
    // was put into its item, would be too small by now. The least width has to follow the text and
    // outweigh the fixed 30 pixels.
    label->setText(QStringLiteral("消防檢修股份有限公司"));  // read later, longer
    button->setText(QStringLiteral("匯入常用頁面"));
    // Two rounds, so that a layout request posted while the first is being handled is also carried
    // out before the widths are read.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(button->width(), button->sizeHint().width());
}

// A nested control gives up its own scroll bars and reports its content's full width as its least
// size. The 500-pixel editor therefore overflows the outer control, 300 wide, and the outer bar is
// the one that appears. If the inner control kept a small least size, it would be squeezed to fit
// and the editor cut off with no bar to reach it.
TEST(LayoutControl, OneInsideAnotherShowsItsWholeContentAndTheOutermostScrolls)
{
    LayoutControl outer;
    outer.resize(300, 200);
    // It starts as a control of its own and becomes nested when it is handed to an item of the
    // outer one.
    auto* inner = new LayoutControl;
    auto* edit = new QLineEdit;
    setControlWidth(edit, 500);
    (new LayoutItem(inner, inner->root()))->setControl(edit);
    auto* holder = new LayoutItem(&outer, outer.root());
    holder->setAlignHorz(ahClient);
    holder->setControl(inner);
    outer.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(inner->isNested());
    EXPECT_FALSE(outer.isNested());
    EXPECT_GE(inner->minimumSizeHint().width(), 500);
    EXPECT_FALSE(inner->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(inner->verticalScrollBar()->isVisible());
    EXPECT_TRUE(outer.horizontalScrollBar()->isVisible());
    EXPECT_GE(edit->width(), 500);
}

// The widest line comes from two different items: the long caption belongs to the 50-pixel editor,
// but the column it sets also pushes the 300-pixel editor to the right. Taking the larger of the
// two items' own widths would come out too small.
TEST(LayoutControl, TheContentSizeCountsCaptionsLinedUp)
{
    // A short caption lined up with a long one takes its width: the content is as wide as that.
    LayoutControl control;
    auto* group = new LayoutGroup(&control, control.root(), nullptr);
    auto* wide = new QLineEdit;
    setControlWidth(wide, 300);
    auto* shortItem = new LayoutItem(&control, group);
    shortItem->setCaption(QStringLiteral("名"));
    shortItem->setControl(wide);
    auto* longItem = new LayoutItem(&control, group);
    longItem->setCaption(QStringLiteral("身分證字號(統一編號)"));
    auto* narrow = new QLineEdit;
    setControlWidth(narrow, 50);
    longItem->setControl(narrow);
    // The control gets exactly the size it reports, without slack, so a width counted too small
    // shows up as a scroll bar or as an editor narrower than 300.
    control.resize(control.contentSize());
    control.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(control.horizontalScrollBar()->isVisible());
    EXPECT_GE(wide->width(), 300);
}

TEST(Editors, ACheckBoxStoresItsValuesAndTheClearKeyMakesItNull)
{
    // The properties are declared before the box, so they are destroyed after it. The box is given
    // a pointer to them and the test keeps ownership.
    CheckBoxProperties values;
    values.valueChecked = 1;
    values.valueUnchecked = 0;
    values.clearKey = Qt::Key_Delete;
    values.nullShownUnchecked = true;
    CheckBox box;
    box.setRepositoryItem(&values);
    // With a repository item but no value set yet, the box holds a value; null has to be put in
    // explicitly.
    EXPECT_FALSE(box.isNull());
    box.setEditValue(QVariant());
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(box.checkState(), Qt::Unchecked);  // a null shows unticked
    // From a null, shown unticked, the click goes on from what the user sees and ticks the box.
    // The next click stores the unchecked value 0, so clicking doesn't lead back to null; the
    // clear key does.
    box.click();
    EXPECT_EQ(box.editValue(), QVariant(1));
    box.click();
    EXPECT_EQ(box.editValue(), QVariant(0));
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_TRUE(box.editValue().isNull());
    box.setEditValue(1);
    EXPECT_EQ(box.checkState(), Qt::Checked);
}

// A box ticked or cleared in code (as a wizard presets its choices) is turned over by the user's
// first click or Space, and its value is what it shows.
TEST(Editors, ACheckBoxSetInCodeIsTurnedOverByTheFirstClickOrSpace)
{
    CheckBoxProperties values;
    values.valueChecked = 1;
    values.valueUnchecked = 0;
    CheckBox box;
    box.setRepositoryItem(&values);
    // The first setChecked below therefore starts from a null, the state in which the value and
    // the shown tick could most easily drift apart.
    box.setEditValue(QVariant());
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Space" : "click");
        box.setChecked(true);
        EXPECT_EQ(box.editValue(), QVariant(1));
        byKey ? QTest::keyClick(&box, Qt::Key_Space) : box.click();
        EXPECT_FALSE(box.isChecked());
        EXPECT_EQ(box.editValue(), QVariant(0));
        // The click has already left the box unticked, so this call changes nothing in its look.
        // The following click or Space must still tick it and not be spent on a state the user
        // can't see.
        box.setChecked(false);
        byKey ? QTest::keyClick(&box, Qt::Key_Space) : box.click();
        EXPECT_TRUE(box.isChecked());
    }
}

TEST(Editors, AnImageComboBoxShowsTheEntriesOfItsItemOrItsOwn)
{
    ImageComboBox box;
    box.properties()->items.append({7, QStringLiteral("一般建築物"), -1});
    // Appending to the list directly tells nobody; the box fills its entries from the properties
    // when it is notified.
    box.properties()->notifyChanged();
    ASSERT_EQ(box.count(), 1);
    box.setEditValue(7);
    EXPECT_EQ(box.currentText(), QStringLiteral("一般建築物"));

    ImageComboBoxProperties shared;
    shared.items = {{1, QStringLiteral("甲"), -1}, {2, QStringLiteral("乙"), -1}};
    // The count goes from 1 to 2, not to 3: the shared item's entries replace the box's own and
    // are not added to them.
    box.setRepositoryItem(&shared);
    EXPECT_EQ(box.count(), 2);
    // After this notice the shared entries must still be the listed ones; the value 2 exists only
    // among them.
    box.properties()->notifyChanged();
    box.setEditValue(2);
    EXPECT_EQ(box.currentText(), QStringLiteral("乙"));
}

namespace {

// A check combo that tells where its text is drawn.
class ShownCheckCombo : public CheckComboBox {
public:
    QRect textField() const
    {
        QStyleOptionComboBox option;
        // QComboBox keeps initStyleOption protected, which is why the check needs a subclass. The
        // style then gives the rectangle left for the text once the button and the frame are taken
        // off.
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    }
    // Every entry ticked, the text fits where it is drawn.
    ::testing::AssertionResult showsAllTickedWhole()
    {
        // Ticking every entry makes the longest text the box can show. The entries are read afresh
        // on each call, so ones added later are ticked and measured too.
        for (int i = 0; i < properties()->items.size(); ++i)
            setChecked(i, true);
        const int text = fontMetrics().horizontalAdvance(displayText());
        if (textField().width() < text)
            return ::testing::AssertionFailure()
                   << "\"" << displayText().toStdString() << "\" takes " << text << " pixels, "
                   << textField().width() << " beside the button";
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

// A check combo shows its widest text (every entry ticked) whole beside its button: at its size
// hint, squeezed to its least size, laid out on its own or at a fixed width narrower than that
// text; entries given later widen it.
TEST(Editors, ACheckComboShowsItsWidestTextWhole)
{
    installProgramStyle();
    CheckComboBoxProperties ways;
    ways.delimiter = QStringLiteral(",");
    ways.items = {{1, QStringLiteral("郵件")}, {2, QStringLiteral("簡訊")}};
    ShownCheckCombo alone;
    alone.setFont(kaiPixelFont(16));
    alone.setRepositoryItem(&ways);
    // The least size is tried as well as the preferred one because a layout short of room may go
    // down to it.
    for (const QSize size : {alone.sizeHint(), alone.minimumSizeHint()}) {
        alone.resize(size);
        EXPECT_TRUE(alone.showsAllTickedWhole()) << size.width();
    }

    LayoutControl control;
    control.resize(800, 200);
    auto* row = new LayoutGroup(&control, control.root(), nullptr);
    row->setDirection(LayoutDirection::Horizontal);
    auto* hinted = new ShownCheckCombo;
    auto* fixed = new ShownCheckCombo;
    // With the 16-pixel font the four characters of the two entries alone need 64 pixels, before
    // the delimiter and the button, so a fixed width of 60 can't hold them. The box must come out
    // wider than it was told to be.
    setControlWidth(fixed, 60);
    for (ShownCheckCombo* box : {hinted, fixed}) {
        box->setFont(kaiPixelFont(16));
        box->setRepositoryItem(&ways);
        (new LayoutItem(&control, row))->setControl(box);
    }
    const auto laidOutWhole = [&](const char* entries) {
        SCOPED_TRACE(entries);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(hinted->showsAllTickedWhole()) << "at its size hint";
        EXPECT_TRUE(fixed->showsAllTickedWhole()) << "at a fixed width";
    };
    control.show();
    laidOutWhole("two entries");
    // Both boxes share this one item, so a single notice must make both work out their width
    // again. The full text grows from two entries and one delimiter to three entries and two
    // delimiters.
    ways.items.append({4, QStringLiteral("傳真")});
    ways.notifyChanged();
    laidOutWhole("a third given later");
}

// However narrow its box, a drop-down list shows its longest entry whole, all its entries in
// view or beside the scroll bar of more entries than its rows.
TEST(Editors, ADropDownListIsAsWideAsItsLongestEntry)
{
    installProgramStyle();
    const QStringList kinds{QStringLiteral("其他"), QStringLiteral("二氧化碳滅火設備"),
                            QStringLiteral("簡易自動滅火設備"), QStringLiteral("瓦斯漏氣火警自動警報設備"),
                            QStringLiteral("住宅用火災警報器")};
    // Five entries fit into ten rows without a scroll bar; with three rows a bar appears and takes
    // its width from the list. The list has to be wider in the second case for the same text.
    for (int rows : {10, 3}) {
        SCOPED_TRACE(rows);
        ComboBox box;
        box.setFont(kaiPixelFont(16));
        box.addItems(kinds);
        box.setDropDownRows(rows);
        // The box is 60 pixels wide, while the longest entry has twelve characters of about 16
        // pixels each, some 192 in all.
        box.resize(60, box.sizeHint().height());
        box.show();
        box.showPopup();
        const QAbstractItemView* list = box.view();
        ASSERT_TRUE(list->isVisible());
        const int longest = list->sizeHintForColumn(0);
        // The view's own hint is checked against the measured text first. If the hint were too
        // small, comparing the viewport with it would prove nothing.
        EXPECT_GE(longest, list->fontMetrics().horizontalAdvance(kinds.at(3)));
        // The viewport is measured, not the list: it leaves out the scroll bar, which would
        // otherwise be counted as room for text.
        EXPECT_GE(list->viewport()->width(), longest);
        box.hidePopup();
    }
}

// An entry wider than the screen: the list is as wide as the screen and the entry wraps onto
// further lines of its row.
TEST(Editors, ADropDownListWrapsAnEntryWiderThanItsScreen)
{
    installProgramStyle();
    ComboBox box;
    box.setFont(kaiPixelFont(16));
    // Fifteen characters eight times over make 120, about 1920 pixels in the 16-pixel font.
    const QString longest = QStringLiteral("榮譽國民之家、長期照顧服務機構").repeated(8);
    box.addItems({QStringLiteral("觀光旅館、旅館。"), longest, QStringLiteral("非上述用途")});
    box.resize(120, box.sizeHint().height());
    box.show();
    box.showPopup();
    const QAbstractItemView* list = box.view();
    ASSERT_TRUE(list->isVisible());
    const int screen = box.screen()->availableGeometry().width();
    // The case exists just when the text is wider than the screen, so on a wider screen the test
    // stops here and doesn't pass without having wrapped anything.
    ASSERT_GT(list->fontMetrics().horizontalAdvance(longest), screen);
    // The list's parent is the popup's container, so its frame counts towards the limit as well.
    EXPECT_LE(list->parentWidget()->width(), screen);
    const QRect entry = list->visualRect(list->model()->index(1, 0));
    const QRect single = list->visualRect(list->model()->index(0, 0));
    // The text is measured wrapped at the row's real width. The height of 10000 only gives it
    // room, as the returned rectangle is as high as the lines need.
    const QRect wrapped =
        list->fontMetrics().boundingRect(QRect(0, 0, entry.width(), 10000), Qt::TextWordWrap, longest);
    EXPECT_GE(entry.height(), wrapped.height());
    EXPECT_GT(entry.height(), 2 * single.height());
    box.hidePopup();
}

TEST(Editors, ADateEditorCanBeEmptyAndStaysInItsRange)
{
    DateEdit edit;
    edit.setRange(firstScaleDate(), QDate(2099, 12, 31));
    // Setting a range must not put a date into an empty editor, even though an empty value lies
    // outside the range.
    EXPECT_TRUE(edit.isNull());
    EXPECT_FALSE(edit.value().isValid());
    edit.setValue(QDate(2024, 3, 5));
    EXPECT_EQ(edit.text(), QStringLiteral("2024/03/05"));
    // A date past the end is moved to the last allowed day; it is neither refused nor turned into
    // an empty value.
    edit.setValue(QDate(2150, 1, 1));
    EXPECT_EQ(edit.value(), QDate(2099, 12, 31));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_TRUE(edit.isNull());
}

// Both editors get the same broken text and the same loss of focus, so the difference in the
// result comes from nullOnInvalid alone.
TEST(Editors, ADateEditorsItemMakesTextThatIsNoDateEmptyWhenLeft)
{
    DateEditProperties item;
    item.nullOnInvalid = true;
    DateEdit plain;
    DateEdit withItem;
    withItem.setRepositoryItem(&item);
    for (DateEdit* edit : {&plain, &withItem}) {
        edit->setValue(QDate(2024, 3, 5));
        // The cursor goes to the end without selecting, so each Backspace removes one character
        // and not the whole date.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);  // "2024/03/": no date
        // The editors are not shown and so don't hold the keyboard focus. The event is sent
        // directly to run the check made on leaving.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    EXPECT_TRUE(withItem.isNull());
    EXPECT_EQ(plain.value(), QDate(2024, 3, 5)) << "without the setting the last date comes back";

    item.readOnly = true;
    // A setting changed after the item was attached reaches the editor through this notice.
    item.notifyChanged();
    EXPECT_TRUE(withItem.isReadOnly());
}

// The scope is given a child widget, but it is the window around that child which has to refuse
// closing. The inner block ends the step: once the scope is destroyed, the same close call
// succeeds.
TEST(Busy, TheOwningWindowsCannotCloseWhileAStepRuns)
{
    QWidget main;
    QWidget tab(&main);
    main.show();
    {
        BusyScope busy(&tab);
        EXPECT_TRUE(BusyScope::active());
        EXPECT_TRUE(BusyScope::holdsOpen(&main));
        EXPECT_FALSE(main.close());
        EXPECT_TRUE(main.isVisible());

        QLineEdit typed;
        typed.show();
        // The event queue takes ownership of the posted event. Posting and not sending it leaves
        // the key waiting, as if typed during the step, so that processPendingEvents is what meets
        // it.
        QCoreApplication::postEvent(
            &typed, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        BusyScope::processPendingEvents();
        EXPECT_TRUE(typed.text().isEmpty());
    }
    EXPECT_FALSE(BusyScope::active());
    EXPECT_TRUE(main.close());
}

TEST(IdleUpdates, AFailingHandlerStopsNeitherTheOthersNorLaterPassesAndIsReportedOnce)
{
    // Three handlers in a shown window; the middle one fails in its first two runs.
    QWidget window;
    window.show();
    int before = 0, failing = 0, after = 0;
    QStringList reports;
    // The inner lambda refers to the counter passed in, not to the parameter of the outer one, so
    // it remains valid after count has returned.
    auto count = [](int& runs) { return [&runs] { ++runs; }; };
    registerIdleUpdate(
        &window, [&window] { return &window; }, count(before));
    registerIdleUpdate(
        &window, [&window] { return &window; },
        [&failing] {
            // The run is counted before the throw, so failed runs show in the number too: runs 1
            // and 2 fail, run 3 goes through.
            if (++failing <= 2)
                throw std::runtime_error("half-typed value");
        },
        [&reports](const std::exception_ptr& failure) {
            // An exception_ptr can't be looked into directly; throwing it again is the way to
            // reach its text.
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                reports << QString::fromUtf8(e.what());
            }
        });
    registerIdleUpdate(
        &window, [&window] { return &window; }, count(after));

    // No event loop has run since the window was shown, nor does one run before the last exact
    // count, so the heartbeat can't add passes of its own to these numbers.
    runIdleUpdates();
    EXPECT_EQ(std::tuple(before, failing, after), std::tuple(1, 1, 1)) << "the pass went on past the failure";
    EXPECT_EQ(reports, QStringList{QStringLiteral("half-typed value")});

    runIdleUpdates();
    runIdleUpdates();
    EXPECT_EQ(std::tuple(before, failing, after), std::tuple(3, 3, 3))
        << "later passes run, the failing one too";
    EXPECT_EQ(reports.size(), 1) << "a failure that comes back is not told again";

    // The heartbeat, which runs the handlers while their window shows, keeps going.
    const int beat = after;
    // Waiting runs the event loop that drives the heartbeat. Two more runs are asked for because a
    // single one could be a leftover and wouldn't show that it repeats.
    EXPECT_TRUE(QTest::qWaitFor([&] { return after >= beat + 2; }, 5000));
}

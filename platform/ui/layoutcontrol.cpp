/*
 * Arranges controls inside a scroll area as a tree of groups and captioned items, with alignment,
 * fixed sizes, frames, collapsing and tabs. A LayoutControl holds the root LayoutGroup, a group
 * measures and places its children through its ElementLayout, and a LayoutItem pairs one control
 * with its caption. Sizes flow up: an item composes its hint from the control's, and computeSize
 * adds up the children and caches the result until invalidate clears it here and in the holding
 * groups. Positions flow down through setGeometry. Changes to a group end in refreshChildren,
 * which syncs tabs, suppresses children and asks for a new layout.
 */
#include "platform/ui/layoutcontrol.h"

#include "platform/ui/editors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace casedesk::ui {

// ---------------------------------------------------------------------------------------------
// Fixed control sizes

namespace {

// The fixed sizes live on the control as dynamic properties, so a widget of any class can have
// one. A control that was never given one reads as 0, which means no fixed size.
const char* const kWidthProperty = "casedeskControlWidth";
const char* const kHeightProperty = "casedeskControlHeight";

// Both alignment enums come down to this one set, so the placing code is the same along and across
// a group whichever way the group runs.
enum class Place { Near, Center, Far, Client };

Place placeOf(AlignHorz a)
{
    switch (a) {
        case ahLeft:
            return Place::Near;
        case ahCenter:
            return Place::Center;
        case ahRight:
            return Place::Far;
        case ahClient:
            return Place::Client;
    }
    return Place::Near;
}

Place placeOf(AlignVert a)
{
    switch (a) {
        case avTop:
            return Place::Near;
        case avCenter:
            return Place::Center;
        case avBottom:
            return Place::Far;
        case avClient:
            return Place::Client;
    }
    return Place::Near;
}

// The element's size along and across the direction of its group.
struct Extent {
    int main = 0;
    int cross = 0;
};

// In a vertical group the height is the main size: 80 wide by 20 high gives main 20 and cross 80,
// in a horizontal one main 80 and cross 20. fromExtent turns positions back the same way.
Extent toExtent(const QSize& s, bool vertical)
{
    return vertical ? Extent{s.height(), s.width()} : Extent{s.width(), s.height()};
}

QRect fromExtent(int mainPos, int crossPos, int mainLen, int crossLen, bool vertical)
{
    return vertical ? QRect(crossPos, mainPos, crossLen, mainLen)
                    : QRect(mainPos, crossPos, mainLen, crossLen);
}

// A widget with no hint reports -1 by -1, which is raised to 0 before the widget's own minimum
// counts. The maximum comes last, so it wins over a larger hint.
QSize boundedHint(const QWidget* w, bool minimum)
{
    QSize s = minimum ? w->minimumSizeHint() : w->sizeHint().expandedTo(w->minimumSizeHint());
    s = s.expandedTo(QSize(0, 0)).expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
    return s;
}

}  // namespace

// A width of 0 or less clears the fixed width and leaves the present size alone until the next
// layout.
void setControlWidth(QWidget* control, int width)
{
    control->setProperty(kWidthProperty, width > 0 ? width : 0);
    if (width > 0)
        control->resize(width, control->height());
    // The item around the control has no QLayout, so Qt sends it a LayoutRequest when it is
    // visible, and LayoutItem::event then measures and places again.
    control->updateGeometry();
}

void setControlHeight(QWidget* control, int height)
{
    control->setProperty(kHeightProperty, height > 0 ? height : 0);
    if (height > 0)
        control->resize(control->width(), height);
    control->updateGeometry();
}

int controlWidth(const QWidget* control)
{
    return control->property(kWidthProperty).toInt();
}

int controlHeight(const QWidget* control)
{
    return control->property(kHeightProperty).toInt();
}

namespace {

// A push button's text with the button's margins and frame (its size hint adds the style's least
// button width, which is no text); any other button's size hint.
int textButtonWidth(const QAbstractButton& button)
{
    if (!qobject_cast<const QPushButton*>(&button))
        return button.sizeHint().width();
    const QStyle* style = button.style();
    const int margins = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    // The icon counts with 4 pixels of gap. With a text of 50, a button margin of 4, a frame of 1
    // and an icon of 16 the width is 50 + 10 + 20 = 80.
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    return button.fontMetrics().horizontalAdvance(button.text()) + margins + icon;
}

}  // namespace

// Gives 0 where no line of text has to stay whole, as for a label that wraps, an empty text or
// another kind of control. fittedWidth takes the larger of this and the fixed width, so 0 leaves
// the fixed width as it is.
int textLineWidth(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().isEmpty() ? 0 : textButtonWidth(*button);
    if (const auto* combo = qobject_cast<const CheckComboBox*>(control))
        return combo->properties()->widestText().isEmpty() ? 0 : combo->minimumSizeHint().width();
    return 0;
}

namespace {

// A fixed width, but never narrower than the control's line of text.
int fittedWidth(const QWidget* control, int fixed)
{
    return std::max(fixed, textLineWidth(control));
}

}  // namespace

QSize controlPreferredSize(const QWidget* control)
{
    QSize s = control->sizeHint().expandedTo(control->minimumSizeHint());
    if (!s.isValid())
        s = s.expandedTo(QSize(0, 0));
    if (const int w = controlWidth(control))
        s.setWidth(fittedWidth(control, w));
    if (const int h = controlHeight(control))
        s.setHeight(h);
    // The control's own limits apply to fixed sizes too: a fixed width of 200 on a control with a
    // maximum of 150 gives 150.
    return s.expandedTo(control->minimumSize()).boundedTo(control->maximumSize());
}

// ---------------------------------------------------------------------------------------------
// LayoutElement

LayoutElement::LayoutElement(LayoutControl* control) : m_control(control)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int LayoutElement::index() const
{
    return m_group ? m_group->elements().indexOf(const_cast<LayoutElement*>(this)) : -1;
}

void LayoutElement::setAlignHorz(AlignHorz align)
{
    if (m_alignHorz == align)
        return;
    m_alignHorz = align;
    if (m_group)
        m_group->refreshChildren();
}

void LayoutElement::setAlignVert(AlignVert align)
{
    if (m_alignVert == align)
        return;
    m_alignVert = align;
    if (m_group)
        m_group->refreshChildren();
}

// Two flags decide whether the element shows: m_shown is what the caller asked for, m_suppressed
// what the group imposes while it is collapsed or has another page in front. Kept apart, they let
// an element hidden by the caller stay hidden when its group expands again.
void LayoutElement::setVisible(bool visible)
{
    m_shown = visible;
    applyVisibility();
    if (m_group)
        m_group->childVisibilityChanged();
}

// Called by the group from refreshChildren, so it does not tell the group as setVisible does; that
// would start the refresh again from inside itself.
void LayoutElement::setSuppressed(bool suppressed)
{
    if (m_suppressed == suppressed)
        return;
    m_suppressed = suppressed;
    applyVisibility();
}

void LayoutElement::applyVisibility()
{
    // The qualified call goes past LayoutElement::setVisible, which would overwrite m_shown and
    // call back here without end.
    QWidget::setVisible(m_shown && !m_suppressed);
}

// An extent of 0 or less goes back to the size the element asks for, because elementSize reads 0
// as not set.
void LayoutElement::setUserExtent(Qt::Orientation orientation, int extent)
{
    (orientation == Qt::Horizontal ? m_userWidth : m_userHeight) = std::max(0, extent);
    updateGeometry();
    if (m_group)
        m_group->refreshChildren();
}

int LayoutElement::userExtent(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_userWidth : m_userHeight;
}

// ---------------------------------------------------------------------------------------------
// ElementLayout

namespace {

// A user extent replaces the hint, also with a smaller value, but stops at the widget's explicit
// minimum: a hint of 120 with an extent of 80 and a minimum of 100 gives 100.
QSize elementSize(const LayoutElement* e, bool minimum)
{
    QSize s = boundedHint(e, minimum);
    if (const int w = e->userExtent(Qt::Horizontal))
        s.setWidth(std::max(w, e->minimumSize().width()));
    if (const int h = e->userExtent(Qt::Vertical))
        s.setHeight(std::max(h, e->minimumSize().height()));
    return s;
}

// The minimum an element can take: what it asks for, except along the sides it fills.
QSize elementMinimum(const LayoutElement* e)
{
    const QSize hint = elementSize(e, false);
    const QSize min = elementSize(e, true);
    // An element with ahClient but not avClient that asks for 200 by 30 and can shrink to 50 by 20
    // has a minimum of 50 by 30.
    return QSize(e->alignHorz() == ahClient ? min.width() : hint.width(),
                 e->alignVert() == avClient ? min.height() : hint.height());
}

}  // namespace

ElementLayout::ElementLayout(LayoutGroup* group) : QLayout(group), m_group(group)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetDefaultConstraint);
}

ElementLayout::~ElementLayout()
{
    // The layout owns the layout items, not the widgets in them; those are children of the group's
    // widget.
    qDeleteAll(m_items);
}

void ElementLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

void ElementLayout::insertElement(int index, LayoutElement* element)
{
    // An index outside the list appends, so -1 means at the end.
    if (index < 0 || index > m_items.size())
        index = static_cast<int>(m_items.size());
    m_items.insert(index, new QWidgetItem(element));
    invalidate();
}

QLayoutItem* ElementLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// The caller owns the returned item. Besides removeElement, Qt calls this when a child widget is
// deleted or gets another parent, at a moment when the group cannot be refreshed yet. The refresh
// is therefore queued, and the QPointer covers a group that is gone by the time it runs.
QLayoutItem* ElementLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    QMetaObject::invokeMethod(
        m_group,
        [g = QPointer<LayoutGroup>(m_group)] {
            if (g)
                g->childVisibilityChanged();
        },
        Qt::QueuedConnection);
    return item;
}

int ElementLayout::indexOfElement(const LayoutElement* element) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->widget() == element)
            return i;
    }
    return -1;
}

void ElementLayout::moveElement(int from, int to)
{
    if (from < 0 || from >= m_items.size())
        return;
    // The check on from has shown that the list is not empty, so the clamp has a valid range. With
    // three elements a target of 7 becomes 2, the last place.
    to = std::clamp(to, 0, static_cast<int>(m_items.size()) - 1);
    m_items.move(from, to);
    invalidate();
}

QSize ElementLayout::sizeHint() const
{
    if (!m_hint)
        m_hint = computeSize(false);
    return *m_hint;
}

QSize ElementLayout::minimumSize() const
{
    if (!m_minimum)
        m_minimum = computeSize(true);
    return *m_minimum;
}

void ElementLayout::invalidate()
{
    const bool wasValid = m_hint || m_minimum;
    m_hint.reset();
    m_minimum.reset();
    QLayout::invalidate();
    if (!wasValid)
        return;  // the holders were told when it last changed, and computed nothing since
    // The group that holds this one, also across a nested layout control.
    for (QWidget* w = m_group->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* holder = qobject_cast<LayoutGroup*>(w)) {
            // This call climbs on to the next holder by itself, so one step is enough here, and
            // the climb ends at the first group that has nothing cached.
            holder->m_layout->invalidate();
            return;
        }
    }
}

void ElementLayout::lineUpCaptions() const
{
    // Line up the controls of the captioned items of a vertical group.
    if (m_group->direction() != LayoutDirection::Vertical)
        return;
    // The widest natural caption sets the width for all the lined-up items: captions of 40, 65 and
    // 50 all get 65, so their controls start at the same x.
    int captionWidth = 0;
    QList<LayoutItem*> lined;
    for (QLayoutItem* entry : m_items) {
        auto* item = qobject_cast<LayoutItem*>(entry->widget());
        if (item && item->isShown() && item->control() && item->captionShown() &&
            item->captionLayout() == clLeft) {
            lined.append(item);
            captionWidth = std::max(captionWidth, item->naturalCaptionWidth());
        }
    }
    // An unchanged width returns at once in setAlignedCaptionWidth, so running this for both
    // measuring and placing moves nothing the second time.
    for (LayoutItem* item : lined)
        item->setAlignedCaptionWidth(captionWidth);
}

QSize ElementLayout::computeSize(bool minimum) const
{
    // The sizes count with the captions lined up as they will be placed.
    lineUpCaptions();
    const QMargins m = m_group->itemsAreaMargins();
    int width = 0;
    int height = 0;
    // A collapsed group counts none of its children; what remains is its margins and, with a
    // frame, the width its caption needs.
    if (m_group->expanded()) {
        const bool vertical = m_group->direction() != LayoutDirection::Horizontal;
        const bool tabbed = m_group->direction() == LayoutDirection::Tabbed;
        const int spacing = m_group->itemSpacing();
        int mainTotal = 0;
        int crossMax = 0;
        int shown = 0;
        for (const QLayoutItem* item : m_items) {
            const auto* e = qobject_cast<const LayoutElement*>(item->widget());
            if (!e || !e->isShown())
                continue;
            const QSize s = minimum ? elementMinimum(e) : elementSize(e, false);
            const Extent x = toExtent(s, vertical);
            if (tabbed) {
                // Pages lie on top of one another, so the largest one counts instead of the sum.
                mainTotal = std::max(mainTotal, x.main);
            } else {
                // Spacing goes between shown elements and not before the first: three heights of
                // 20 with a spacing of 5 give 20 + 25 + 25 = 70.
                mainTotal += x.main + (shown > 0 ? spacing : 0);
            }
            crossMax = std::max(crossMax, x.cross);
            ++shown;
        }
        width = vertical ? crossMax : mainTotal;
        height = vertical ? mainTotal : crossMax;
        // The height of the tab bar is already in the margins from itemsAreaMargins, so just its
        // width is compared here.
        if (tabbed && m_group->tabBar())
            width = std::max(width, m_group->tabBar()->sizeHint().width());
    }
    QSize total(width + m.left() + m.right(), height + m.top() + m.bottom());
    if (m_group->drawsFrame()) {
        const QFontMetrics fm(m_group->lookAndFeel()->groupCaptionFont);
        // A group filling its holder may be narrower than its caption, down to two lines of it.
        const int caption = fm.horizontalAdvance(m_group->caption());
        // A caption 101 wide asks for 101 + 12 = 113 and has a minimum of 51 + 12 = 63. The 12 is
        // the same room that captionLines takes off the placed width, and so is the button's width
        // plus 4 below; the two must change together.
        int captionWidth = (minimum ? (caption + 1) / 2 : caption) + 12;
        if (m_group->showExpandButton())
            captionWidth += m_group->expandButtonSize().width() + 4;
        total.setWidth(std::max(total.width(), captionWidth));
    }
    return total;
}

QRect ElementLayout::contentRect(const QRect& rect) const
{
    return rect.marginsRemoved(m_group->itemsAreaMargins());
}

void ElementLayout::setGeometry(const QRect& rect)
{
    // Where the caption wraps onto another line now, the group asks for that height.
    const int lines = m_group->captionLines();
    // captionLines works from this width, so the count is taken before and after it is stored. A
    // changed count alters the caption bar and with it the top margin, which makes the cached
    // sizes stale.
    m_group->m_placedWidth = rect.width();
    if (m_group->captionLines() != lines)
        invalidate();
    QLayout::setGeometry(rect);
    m_group->placeDecorations();
    if (!m_group->expanded())
        return;
    const QRect area = contentRect(rect);
    const bool vertical = m_group->direction() != LayoutDirection::Horizontal;

    QList<LayoutElement*> shown;
    for (QLayoutItem* item : m_items) {
        if (auto* e = qobject_cast<LayoutElement*>(item->widget()); e && e->isShown())
            shown.append(e);
    }

    // The front page gets the whole area. The others are suppressed and get their place when
    // setCurrentPage brings them forward and has the group laid out again.
    if (m_group->direction() == LayoutDirection::Tabbed) {
        if (LayoutElement* page = m_group->currentPageElement())
            page->setGeometry(area);
        return;
    }

    lineUpCaptions();

    const int spacing = m_group->itemSpacing();
    const int mainAvail = vertical ? area.height() : area.width();
    const int crossAvail = vertical ? area.width() : area.height();

    // What one shown element brings to the placing. size.main starts as the size it asks for; for
    // a client it is replaced further down by minMain plus a share of the free room.
    struct Slot {
        LayoutElement* e;
        Place main;
        Place cross;
        Extent size;
        int minMain;
    };
    QList<Slot> placed;
    int fixedTotal = 0;
    int clientMinTotal = 0;
    int clients = 0;
    for (LayoutElement* e : shown) {
        Slot s{e, vertical ? placeOf(e->alignVert()) : placeOf(e->alignHorz()),
               vertical ? placeOf(e->alignHorz()) : placeOf(e->alignVert()),
               toExtent(elementSize(e, false), vertical), toExtent(elementMinimum(e), vertical).main};
        if (s.main == Place::Client) {
            ++clients;
            clientMinTotal += s.minMain;
        } else {
            fixedTotal += s.size.main;
        }
        placed.append(s);
    }
    if (placed.isEmpty())
        return;
    const int spacingTotal = spacing * (static_cast<int>(placed.size()) - 1);
    // With 301 available, a fixed element of 60, two clients with a minimum of 50 each and a
    // spacing of 5, extra is 301 - 60 - 100 - 10 = 131. The clients get 66 and 65 on top of their
    // minimum. Where extra is 0 or less they stay at the minimum and the run reaches past the
    // area.
    int extra = mainAvail - fixedTotal - clientMinTotal - spacingTotal;
    int clientIndex = 0;
    for (Slot& s : placed) {
        if (s.main != Place::Client)
            continue;
        int share = 0;
        if (extra > 0) {
            share = extra / clients;
            // The first client takes the remainder of the division, so the shares add up to extra
            // with no pixel left over.
            if (clientIndex == 0)
                share += extra % clients;
        }
        s.size.main = s.minMain + share;
        ++clientIndex;
    }

    // Places one element across the group. A client takes the full breadth; another keeps its
    // size, cut to the area. In a breadth of 100 an element of 40 starts at 0 when near, at 30
    // when centred and at 60 when far.
    auto crossGeometry = [&](const Slot& s, int& pos, int& len) {
        const int base = vertical ? area.left() : area.top();
        len = s.cross == Place::Client ? crossAvail : std::min(s.size.cross, std::max(crossAvail, 0));
        if (s.cross == Place::Client)
            len = std::max(len, 0);
        switch (s.cross) {
            case Place::Near:
            case Place::Client:
                pos = base;
                break;
            case Place::Center:
                pos = base + (crossAvail - len) / 2;
                break;
            case Place::Far:
                pos = base + crossAvail - len;
                break;
        }
    };

    const int start = vertical ? area.top() : area.left();
    const int end = start + mainAvail;

    // Along the group: the near-aligned elements from the start in their order, the far-aligned
    // ones against the end in their order, and the client and centred ones in between (clients
    // share the free room; centred ones without clients stand in the middle of it).
    QList<const Slot*> head;
    QList<const Slot*> middle;
    QList<const Slot*> tail;
    // The three runs hold pointers into placed, so placed must not change from here on.
    for (const Slot& s : placed) {
        if (s.main == Place::Near)
            head.append(&s);
        else if (s.main == Place::Far)
            tail.append(&s);
        else
            middle.append(&s);
    }
    // Spacing stands between the elements of a run and not after the last: 30 and 40 with a
    // spacing of 5 make 75. An empty run has length 0, which the max with 0 sees to.
    auto runLength = [spacing](const QList<const Slot*>& run) {
        int length = 0;
        for (const Slot* s : run)
            length += s->size.main;
        return length + spacing * std::max<int>(0, static_cast<int>(run.size()) - 1);
    };
    auto placeRun = [&](const QList<const Slot*>& run, int pos) {
        for (const Slot* s : run) {
            int crossPos = 0, crossLen = 0;
            crossGeometry(*s, crossPos, crossLen);
            s->e->setGeometry(fromExtent(pos, crossPos, s->size.main, crossLen, vertical));
            pos += s->size.main + spacing;
        }
    };
    const int headLength = runLength(head);
    const int middleLength = runLength(middle);
    const int tailLength = runLength(tail);
    // Includes the spacing after the head, so whatever follows can start right here.
    const int headEnd = start + headLength + (head.isEmpty() ? 0 : spacing);
    placeRun(head, start);
    // The tail stands against the end unless the runs before it need that room; then it is pushed
    // past the end instead of covering them. With an end of 200, a tail of 50, a headEnd of 105, a
    // middle of 60 and a spacing of 5 it starts at max(150, 170) = 170.
    const int tailStart =
        std::max(end - tailLength, headEnd + middleLength + (middle.isEmpty() ? 0 : spacing));
    placeRun(tail, tailStart);
    int middleStart = headEnd;
    // Without clients the middle run holds just centred elements. With an end of 300, no tail, a
    // headEnd of 105 and a middle of 45 the free room is 150, so the run starts at 105 + 75 = 180.
    // With clients there is no free room left to centre in.
    if (clients == 0 && !middle.isEmpty()) {
        const int free = (tail.isEmpty() ? end : tailStart - spacing) - headEnd - middleLength;
        if (free > 0)
            middleStart += free / 2;
    }
    placeRun(middle, middleStart);
}

// ---------------------------------------------------------------------------------------------
// LayoutGroup

LayoutGroup::LayoutGroup(LayoutControl* control, LayoutGroup* parent, const LookAndFeel* lookAndFeel)
    : LayoutElement(control), m_lookAndFeel(lookAndFeel)
{
    // Made before the group joins its parent, because the parent measures its children through
    // their layouts.
    m_layout = new ElementLayout(this);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (parent)
        parent->insertElement(this);
}

LayoutGroup::~LayoutGroup() = default;

// Builds a new list from the layout on each call, so the order is the layout's and a caller can
// change the group while walking the list.
QList<LayoutElement*> LayoutGroup::elements() const
{
    QList<LayoutElement*> list;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto* e = qobject_cast<LayoutElement*>(m_layout->itemAt(i)->widget()))
            list.append(e);
    }
    return list;
}

int LayoutGroup::count() const
{
    return m_layout->count();
}

LayoutElement* LayoutGroup::element(int index) const
{
    QLayoutItem* item = m_layout->itemAt(index);
    return item ? qobject_cast<LayoutElement*>(item->widget()) : nullptr;
}

void LayoutGroup::insertElement(LayoutElement* element, int index)
{
    if (!element || element == this)
        return;
    if (LayoutGroup* former = element->m_group) {
        // Inserting into the group that already holds the element is a move, and a negative index
        // then means the last place.
        if (former == this) {
            moveElement(element, index < 0 ? count() - 1 : index);
            return;
        }
        // The element leaves its former group first, so that its layout item there is deleted and
        // two layouts do not place the same widget.
        former->removeElement(element);
    }
    element->m_group = this;
    element->setParent(this);
    m_layout->insertElement(index, element);
    // The suppression was the former group's. It is cleared here, and refreshChildren sets it
    // again if this group is collapsed or has another page in front.
    element->m_suppressed = false;
    element->applyVisibility();
    refreshChildren();
}

void LayoutGroup::moveElement(LayoutElement* element, int index)
{
    const int from = m_layout->indexOfElement(element);
    if (from < 0)
        return;
    m_layout->moveElement(from, index);
    refreshChildren();
}

// Deletes the layout item and not the element, which remains a child widget of this group until it
// is given another parent.
void LayoutGroup::removeElement(LayoutElement* element)
{
    const int at = m_layout->indexOfElement(element);
    if (at < 0)
        return;
    delete m_layout->takeAt(at);
    element->m_group = nullptr;
    refreshChildren();
}

void LayoutGroup::setDirection(LayoutDirection direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    // The tab bar is made on the first switch to tabs and then kept; other directions just hide
    // it.
    if (direction == LayoutDirection::Tabbed && !m_tabBar) {
        m_tabBar = new QTabBar(this);
        m_tabBar->setDrawBase(true);
        m_tabBar->setExpanding(false);
        connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
            // syncTabs and setCurrentPage change the bar themselves, and the signals that causes
            // must not be taken for a page chosen by the user.
            if (m_syncingTabs)
                return;
            setCurrentPage(index);
        });
    }
    if (m_tabBar)
        m_tabBar->setVisible(direction == LayoutDirection::Tabbed);
    refreshChildren();
}

void LayoutGroup::setCaptionText(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // In a tabbed parent this caption is the text of a tab. With any other parent syncTabs returns
    // at once.
    if (LayoutGroup* parent = parentGroup())
        parent->syncTabs();
    updateGeometry();
    update();
}

void LayoutGroup::setShowBorder(bool show)
{
    if (m_showBorder == show)
        return;
    m_showBorder = show;
    refreshChildren();
}

void LayoutGroup::setShowExpandButton(bool show)
{
    m_showExpandButton = show;
    if (show && !m_expandButton) {
        m_expandButton = new QToolButton(this);
        m_expandButton->setAutoRaise(true);
        m_expandButton->setFocusPolicy(Qt::NoFocus);
        connect(m_expandButton, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    }
    refreshChildren();
}

void LayoutGroup::setExpandButtonSize(const QSize& size)
{
    m_expandButtonSize = size;
    refreshChildren();
}

void LayoutGroup::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    refreshChildren();
    // Sent after the refresh, so a receiver finds the children already shown or suppressed.
    emit expandedChanged(expanded);
}

// Looks for the group's own look first, then the layout control's, then the standard one. It is
// looked up on each call, so a change on the control reaches the groups that have none of their
// own.
const LookAndFeel* LayoutGroup::lookAndFeel() const
{
    if (m_lookAndFeel)
        return m_lookAndFeel;
    if (layoutControl() && layoutControl()->lookAndFeel())
        return layoutControl()->lookAndFeel();
    return StandardLayoutLookAndFeel();
}

void LayoutGroup::setLookAndFeel(const LookAndFeel* lookAndFeel)
{
    // The pointer is kept and the look is not copied, so it has to outlive the group.
    m_lookAndFeel = lookAndFeel;
    refreshChildren();
}

// The root has no frame, and neither has a page of a tabbed group, whose caption stands on its tab
// instead.
bool LayoutGroup::drawsFrame() const
{
    if (!m_showBorder || isRoot())
        return false;
    const LayoutGroup* parent = parentGroup();
    return !(parent && parent->direction() == LayoutDirection::Tabbed);
}

// Gives 1 until the group has been placed, as there is no width to wrap in before that. A placed
// width of 112 without a button leaves 100, so a caption 180 wide wraps onto two lines; the count
// stops at 3. ElementLayout::setGeometry compares this value to see whether the group needs
// another height.
int LayoutGroup::captionLines() const
{
    if (!drawsFrame() || m_caption.isEmpty() || m_placedWidth <= 0)
        return 1;
    const QFontMetrics fm(lookAndFeel()->groupCaptionFont);
    int room = m_placedWidth - 12;
    if (m_showExpandButton)
        room -= m_expandButtonSize.width() + 4;
    if (room <= 0 || fm.horizontalAdvance(m_caption) <= room)
        return 1;
    const QRect text = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWrapAnywhere, m_caption);
    return std::clamp(text.height() / std::max(1, fm.height()), 1, 3);
}

int LayoutGroup::captionBarHeight() const
{
    if (!drawsFrame())
        return 0;
    const QFontMetrics fm(lookAndFeel()->groupCaptionFont);
    // With a font height of 16 and two lines the bar is 38 high. An expand button of height 20
    // needs 22, so it changes nothing there, but it would not fit beside a font height of 12 on
    // one line (18), and the bar grows to 22.
    int height = fm.height() * captionLines() + 6;
    if (m_showExpandButton)
        height = std::max(height, m_expandButtonSize.height() + 2);
    return height;
}

// The room around the children, by the group's role: root, framed group or tab page. A frameless
// group elsewhere gets none, so its children line up with its neighbours. In a framed group the 1
// is the frame line: a bar of 22 and an itemsAreaVert of 10 give 33 at the top and 11 at the
// bottom.
QMargins LayoutGroup::itemsAreaMargins() const
{
    const LookAndFeel::Offsets& o = lookAndFeel()->offsets;
    QMargins m;
    if (isRoot()) {
        m = QMargins(o.rootItemsAreaHorz, o.rootItemsAreaVert, o.rootItemsAreaHorz, o.rootItemsAreaVert);
    } else if (drawsFrame()) {
        m = QMargins(1 + o.itemsAreaHorz, 1 + captionBarHeight() + o.itemsAreaVert, 1 + o.itemsAreaHorz,
                     1 + o.itemsAreaVert);
    } else if (const LayoutGroup* parent = parentGroup();
               parent && parent->direction() == LayoutDirection::Tabbed) {
        m = QMargins(o.itemsAreaHorz, o.itemsAreaVert, o.itemsAreaHorz, o.itemsAreaVert);
    }
    // The tab bar stands in the lowest part of the top margin, and placeDecorations finds its
    // place by taking the height off again.
    if (m_direction == LayoutDirection::Tabbed && m_tabBar)
        m.setTop(m.top() + m_tabBar->sizeHint().height());
    return m;
}

int LayoutGroup::itemSpacing() const
{
    return lookAndFeel()->offsets.items;
}

int LayoutGroup::currentPage() const
{
    return m_currentPage;
}

// Page numbers count the shown elements: with the second of three hidden, page 1 is the third
// element. The list holds QPointers, so a page that has been deleted gives null, as does a number
// outside the list.
LayoutElement* LayoutGroup::currentPageElement() const
{
    if (m_currentPage < 0 || m_currentPage >= m_tabElements.size())
        return nullptr;
    return m_tabElements.at(m_currentPage).data();
}

void LayoutGroup::setCurrentPage(int index)
{
    if (index < 0 || index >= m_tabElements.size())
        return;
    m_currentPage = index;
    // Setting the bar's index emits currentChanged, whose handler would call this method again;
    // the flag makes it return.
    if (m_tabBar && m_tabBar->currentIndex() != index) {
        m_syncingTabs = true;
        m_tabBar->setCurrentIndex(index);
        m_syncingTabs = false;
    }
    refreshChildren();
}

void LayoutGroup::childVisibilityChanged()
{
    refreshChildren();
}

void LayoutGroup::syncTabs()
{
    if (m_direction != LayoutDirection::Tabbed || !m_tabBar)
        return;
    QList<QPointer<LayoutElement>> pages;
    for (LayoutElement* e : elements()) {
        if (e->isShown())
            pages.append(e);
    }
    // Read before m_tabElements is replaced, because the front page is followed by element and not
    // by number. With A, B and C and C in front, hiding A leaves B and C, and C goes from page 2
    // to page 1.
    LayoutElement* front = currentPageElement();
    m_syncingTabs = true;
    while (m_tabBar->count() > pages.size())
        m_tabBar->removeTab(m_tabBar->count() - 1);
    for (int i = 0; i < pages.size(); ++i) {
        if (i < m_tabBar->count())
            m_tabBar->setTabText(i, pages.at(i)->caption());
        else
            m_tabBar->addTab(pages.at(i)->caption());
    }
    m_tabElements = pages;
    int current = front ? static_cast<int>(pages.indexOf(front)) : -1;
    // The front page was hidden or removed: the page now at its number takes over, or the last one
    // if the number is too high. With no pages left the number is 0, and currentPageElement then
    // gives null.
    if (current < 0)
        current = std::clamp(m_currentPage, 0, std::max(0, static_cast<int>(pages.size()) - 1));
    m_currentPage = current;
    if (!pages.isEmpty())
        m_tabBar->setCurrentIndex(current);
    m_syncingTabs = false;
}

void LayoutGroup::refreshChildren()
{
    // The tabs come first, because the loop below asks currentPageElement, which reads the page
    // list that syncTabs rebuilds.
    syncTabs();
    for (LayoutElement* e : elements()) {
        bool suppressed = !m_expanded;
        if (m_direction == LayoutDirection::Tabbed)
            suppressed = suppressed || e != currentPageElement();
        e->setSuppressed(suppressed);
        // Whether a child group draws a frame depends on this group's direction, so its expand
        // button has to be shown or hidden again after a change here.
        if (auto* group = qobject_cast<LayoutGroup*>(e))
            group->placeDecorations();
    }
    m_layout->invalidate();
    updateGeometry();
    placeDecorations();
    update();
}

// The expand button and the tab bar are child widgets outside the layout, so they stay where they
// are until this is called. They are raised so that no element covers them.
void LayoutGroup::placeDecorations()
{
    if (m_expandButton) {
        const bool show = m_showExpandButton && drawsFrame();
        m_expandButton->setVisible(show);
        if (show) {
            const int bar = captionBarHeight();
            m_expandButton->setFixedSize(m_expandButtonSize);
            m_expandButton->setArrowType(m_expanded ? Qt::UpArrow : Qt::DownArrow);
            // The button ends 3 pixels from the right edge, one for the frame and two of gap, and
            // is centred in the bar. In a group 200 wide a button of 16 by 16 in a bar of 22
            // stands at x 181 and y 4.
            m_expandButton->move(width() - 1 - m_expandButtonSize.width() - 2,
                                 1 + (bar - m_expandButtonSize.height()) / 2);
            m_expandButton->raise();
        }
    }
    if (m_tabBar && m_direction == LayoutDirection::Tabbed) {
        QMargins m = itemsAreaMargins();
        const int tabHeight = m_tabBar->sizeHint().height();
        m_tabBar->setGeometry(m.left(), m.top() - tabHeight, std::max(0, width() - m.left() - m.right()),
                              tabHeight);
        m_tabBar->raise();
    }
}

void LayoutGroup::resizeEvent(QResizeEvent* event)
{
    LayoutElement::resizeEvent(event);
    placeDecorations();
}

void LayoutGroup::setCaptionAlignment(Qt::Alignment alignment)
{
    // The vertical bits are dropped because paintEvent centres the caption in the bar itself, and
    // two vertical flags would conflict.
    m_captionAlignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void LayoutGroup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const LookAndFeel* laf = lookAndFeel();
    p.fillRect(rect(), laf->groupBackground);
    if (!drawsFrame())
        return;
    const int bar = captionBarHeight();
    const QRect barRect(1, 1, width() - 2, bar);
    p.fillRect(barRect, laf->groupCaptionColor);
    p.setPen(laf->groupFrameColor);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so without the
    // -1 the right and bottom lines would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawLine(1, bar + 1, width() - 2, bar + 1);
    p.setFont(laf->groupCaptionFont);
    p.setPen(palette().color(QPalette::WindowText));
    QRect textRect = barRect.adjusted(6, 0, -6, 0);
    if (m_showExpandButton)
        textRect.setRight(textRect.right() - m_expandButtonSize.width() - 4);
    const int wrap = captionLines() > 1 ? int(Qt::TextWrapAnywhere) : int(Qt::TextSingleLine);
    p.drawText(textRect, int(m_captionAlignment) | Qt::AlignVCenter | wrap, m_caption);
}

// ---------------------------------------------------------------------------------------------
// LayoutItem

LayoutItem::LayoutItem(LayoutControl* control, LayoutGroup* parent)
    : LayoutElement(control), m_captionLabel(new QLabel(this))
{
    // Plain text shows a caption with angle brackets as it was written, where QLabel would
    // otherwise guess at rich text.
    m_captionLabel->setTextFormat(Qt::PlainText);
    m_captionLabel->hide();
    if (parent)
        parent->insertElement(this);
    // Comes after joining the parent, since an item without a look of its own takes the parent
    // group's font and colours.
    applyLookAndFeel();
}

void LayoutItem::setControl(QWidget* control)
{
    if (m_controlWidget == control)
        return;
    if (m_controlWidget)
        m_controlWidget->removeEventFilter(this);
    m_controlWidget = control;
    if (control) {
        control->setParent(this);
        control->installEventFilter(this);
        // Giving a widget a new parent hides it, so it has to be shown again.
        control->show();
        // As the label's buddy the control gets the focus when the caption's mnemonic is pressed.
        if (m_captionLabel)
            m_captionLabel->setBuddy(control);
    }
    updateGeometry();
    placeChildren();
}

QString LayoutItem::caption() const
{
    return m_captionLabel->text();
}

void LayoutItem::setCaption(const QString& caption)
{
    m_captionLabel->setText(caption);
    m_captionLabel->setVisible(!caption.isEmpty());
    // The whole group is refreshed, as one caption can change the width all lined-up captions
    // share, or the text of a tab.
    if (LayoutGroup* g = parentGroup())
        g->refreshChildren();
    updateGeometry();
    placeChildren();
}

void LayoutItem::setCaptionLayout(CaptionLayout layout)
{
    m_captionLayout = layout;
    updateGeometry();
    placeChildren();
}

bool LayoutItem::captionShown() const
{
    return !m_captionLabel->text().isEmpty();
}

const LookAndFeel* LayoutItem::lookAndFeel() const
{
    if (m_lookAndFeel)
        return m_lookAndFeel;
    if (parentGroup())
        return parentGroup()->lookAndFeel();
    return StandardLayoutLookAndFeel();
}

void LayoutItem::setLookAndFeel(const LookAndFeel* lookAndFeel)
{
    m_lookAndFeel = lookAndFeel;
    applyLookAndFeel();
}

void LayoutItem::applyLookAndFeel()
{
    const LookAndFeel* laf = lookAndFeel();
    m_captionLabel->setFont(laf->itemCaptionFont);
    QPalette pal = m_captionLabel->palette();
    // An invalid colour in the look stands for the application's own text colour.
    pal.setColor(QPalette::WindowText, laf->itemCaptionColor.isValid()
                                           ? laf->itemCaptionColor
                                           : QApplication::palette().color(QPalette::WindowText));
    m_captionLabel->setPalette(pal);
    updateGeometry();
    placeChildren();
}

// Moves the children without calling updateGeometry. ElementLayout calls this while it measures,
// and an invalidation then would drop the sizes being worked out.
void LayoutItem::setAlignedCaptionWidth(int width)
{
    if (m_alignedCaptionWidth == width)
        return;
    m_alignedCaptionWidth = width;
    placeChildren();
}

// Measures the label's text and not the aligned width. If the aligned width counted here, the
// shared width could grow but not shrink when a long caption gets shorter.
int LayoutItem::naturalCaptionWidth() const
{
    return captionShown() ? m_captionLabel->sizeHint().width() : 0;
}

int LayoutItem::captionGap() const
{
    return captionShown() && m_controlWidget ? 5 : 0;
}

// Adds the caption and the control's offsets to a control size. With a caption of 60 by 16, a
// control of 100 by 22 and offsets of 1 across and 2 down, the control takes 102 by 26. With the
// caption beside it the item is 60 + 5 + 102 = 167 by 26, with the caption above or below it 102
// by 16 + 2 + 26 = 44.
QSize LayoutItem::compose(const QSize& controlSize) const
{
    const LookAndFeel::Offsets& o = lookAndFeel()->offsets;
    QSize caption = captionShown() ? m_captionLabel->sizeHint() : QSize(0, 0);
    if (!m_controlWidget)
        return caption;
    if (m_captionLayout == clLeft && m_alignedCaptionWidth > 0)
        caption.setWidth(m_alignedCaptionWidth);
    const QSize control(controlSize.width() + 2 * o.controlHorz, controlSize.height() + 2 * o.controlVert);
    if (m_captionLayout == clLeft || m_captionLayout == clRight)
        return QSize(caption.width() + captionGap() + control.width(),
                     std::max(caption.height(), control.height()));
    return QSize(std::max(caption.width(), control.width()),
                 caption.height() + (captionShown() ? 2 : 0) + control.height());
}

QSize LayoutItem::sizeHint() const
{
    // The empty size is not read: without a control compose returns the caption's size alone.
    if (!m_controlWidget)
        return compose(QSize());
    return compose(controlPreferredSize(m_controlWidget));
}

// Unlike sizeHint, this leaves out the fixed width of an ahClient item: a control set to 200 still
// asks for 200 there, but a narrow row may squeeze it to what its text or its own minimum needs.
QSize LayoutItem::minimumSizeHint() const
{
    if (!m_controlWidget)
        return compose(QSize());
    QSize min =
        m_controlWidget->minimumSizeHint().expandedTo(m_controlWidget->minimumSize()).expandedTo(QSize(0, 0));
    // A control filling its row across asks for its width but takes what the row has, down to
    // its own least (a line of text stays whole).
    if (alignHorz() == ahClient)
        min.setWidth(fittedWidth(m_controlWidget, min.width()));
    else if (const int w = controlWidth(m_controlWidget))
        min.setWidth(fittedWidth(m_controlWidget, w));
    if (const int h = controlHeight(m_controlWidget))
        min.setHeight(h);
    return compose(min);
}

// The item has no QLayout, so this has to be called after each change to its size, caption, look
// or control. The sums mirror those in compose; if one changes alone, the control no longer fits
// the size the item asked for.
void LayoutItem::placeChildren()
{
    const QRect r = rect();
    if (!m_controlWidget) {
        m_captionLabel->setGeometry(r);
        return;
    }
    const LookAndFeel::Offsets& o = lookAndFeel()->offsets;
    QSize caption = captionShown() ? m_captionLabel->sizeHint() : QSize(0, 0);
    if (m_captionLayout == clLeft && m_alignedCaptionWidth > 0 && captionShown())
        caption.setWidth(m_alignedCaptionWidth);
    const int gap = captionGap();
    QRect controlArea = r;
    switch (m_captionLayout) {
        case clLeft:
            m_captionLabel->setGeometry(r.left(), r.top() + (r.height() - caption.height()) / 2,
                                        caption.width(), caption.height());
            controlArea.setLeft(r.left() + caption.width() + gap);
            break;
        case clRight:
            // QRect::right() is the last pixel inside, hence the + 1. In an item from 0 to 199
            // with a caption of 60 and a gap of 5 the label starts at 140 and the control ends at
            // 134, which leaves 135 to 139 as the gap.
            m_captionLabel->setGeometry(r.right() - caption.width() + 1,
                                        r.top() + (r.height() - caption.height()) / 2, caption.width(),
                                        caption.height());
            controlArea.setRight(r.right() - caption.width() - gap);
            break;
        case clTop:
            m_captionLabel->setGeometry(r.left(), r.top(), std::min(caption.width(), r.width()),
                                        caption.height());
            controlArea.setTop(r.top() + caption.height() + (captionShown() ? 2 : 0));
            break;
        case clBottom:
            m_captionLabel->setGeometry(r.left(), r.bottom() - caption.height() + 1,
                                        std::min(caption.width(), r.width()), caption.height());
            controlArea.setBottom(r.bottom() - caption.height() - (captionShown() ? 2 : 0));
            break;
    }
    controlArea = controlArea.adjusted(o.controlHorz, o.controlVert, -o.controlHorz, -o.controlVert);
    // The control keeps its fixed height when the item is taller than it needs, centred.
    const QSize preferred = controlPreferredSize(m_controlWidget);
    // An area 40 high with a control that prefers 22 moves the top down by 9. An avClient item
    // skips this and gives the control the full height.
    if (alignVert() != avClient && controlArea.height() > preferred.height()) {
        const int top = controlArea.top() + (controlArea.height() - preferred.height()) / 2;
        controlArea = QRect(controlArea.left(), top, controlArea.width(), preferred.height());
    }
    // A narrower control stays at the left of its area and is not centred as it is in height.
    if (alignHorz() != ahClient && controlArea.width() > preferred.width())
        controlArea.setWidth(preferred.width());
    m_controlWidget->setGeometry(controlArea);
}

void LayoutItem::resizeEvent(QResizeEvent* event)
{
    LayoutElement::resizeEvent(event);
    placeChildren();
}

bool LayoutItem::event(QEvent* event)
{
    // The control asked for another size (a label's new text, a nested layout control's new
    // content): the group makes room for it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeChildren();
    }
    return LayoutElement::event(event);
}

// Qt sends the request to the control itself when the control has a layout whose content changed;
// event() above handles the requests that reach the item. The control still gets the event.
bool LayoutItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controlWidget && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeChildren();
    }
    return LayoutElement::eventFilter(watched, event);
}

void LayoutItem::paintEvent(QPaintEvent*)
{
    const LookAndFeel* laf = lookAndFeel();
    if (laf->kind != LookAndFeel::Kind::Web || !m_controlWidget || !m_controlWidget->isVisible())
        return;
    QPainter p(this);
    p.setPen(laf->controlBorderColor);
    // drawRect reaches one pixel past the given size, so moving just the left and top edges out
    // puts the line one pixel outside the control on all four sides.
    p.drawRect(m_controlWidget->geometry().adjusted(-1, -1, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// LayoutControl

LayoutControl::LayoutControl(QWidget* parent)
    : QScrollArea(parent), m_lookAndFeel(StandardLayoutLookAndFeel())
{
    setFrameShape(QFrame::NoFrame);
    // The root fills the viewport but does not go below its minimum size; when that does not fit,
    // the area scrolls.
    setWidgetResizable(true);
    // Only the controls it holds take the focus: Tab goes from one to the next without stopping
    // on the area itself, a window opens with its first control focused, and a click between the
    // controls (or on a control that takes no focus from a click, such as a dialog's confirm
    // button) leaves the focus in the editor that has it. The wheel scrolls it all the same.
    setFocusPolicy(Qt::NoFocus);
    // Made without a parent group and without a look, so the root takes the look of this control.
    // setWidget then hands its ownership to the scroll area.
    m_root = new LayoutGroup(this, nullptr, nullptr);
    m_root->setAlignHorz(ahClient);
    m_root->setAlignVert(avClient);
    setWidget(m_root);
    m_root->installEventFilter(this);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, m_lookAndFeel->groupBackground);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

void LayoutControl::setLookAndFeel(const LookAndFeel* lookAndFeel)
{
    m_lookAndFeel = lookAndFeel;
    if (m_lookAndFeel) {
        QPalette pal = viewport()->palette();
        pal.setColor(QPalette::Window, m_lookAndFeel->groupBackground);
        viewport()->setPalette(pal);
    }
    for (LayoutElement* e : allElements()) {
        if (auto* g = qobject_cast<LayoutGroup*>(e))
            g->refreshChildren();
    }
    // allElements leaves out the root, so it is refreshed on its own.
    m_root->refreshChildren();
}

QSize LayoutControl::frameExtent() const
{
    const int frame = 2 * frameWidth();
    return QSize(frame, frame);
}

// The size at which the content needs no scrolling, at the minimum its elements can take.
QSize LayoutControl::contentSize() const
{
    return m_root->minimumSizeHint().expandedTo(QSize(0, 0)) + frameExtent();
}

// The search ends at the first window, so a control in a dialog is not nested even if the dialog's
// parent window lies within another layout control.
bool LayoutControl::isNested() const
{
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const LayoutControl*>(w))
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

// A nested control asks for all its content, so that the outer one does the scrolling. One that is
// not nested keeps the limited hint of QScrollArea and scrolls by itself.
QSize LayoutControl::sizeHint() const
{
    if (!isNested())
        return QScrollArea::sizeHint();
    return m_root->sizeHint().expandedTo(m_root->minimumSizeHint()).expandedTo(QSize(0, 0)) + frameExtent();
}

QSize LayoutControl::minimumSizeHint() const
{
    return isNested() ? contentSize() : QScrollArea::minimumSizeHint();
}

bool LayoutControl::eventFilter(QObject* watched, QEvent* event)
{
    // The content's size changed: the group that holds a nested control makes room for it.
    if (watched == m_root && event->type() == QEvent::LayoutRequest && isNested())
        updateGeometry();
    // QScrollArea watches its content through this same filter to keep the scroll bars right, so
    // the event goes on to it.
    return QScrollArea::eventFilter(watched, event);
}

// Walks level by level, taking groups from the front and adding subgroups at the back, so a
// group's children come before its grandchildren. The root is not in the list, nor is the content
// of a layout control nested in an item.
QList<LayoutElement*> LayoutControl::allElements() const
{
    QList<LayoutElement*> out;
    QList<LayoutGroup*> stack{m_root};
    while (!stack.isEmpty()) {
        LayoutGroup* g = stack.takeFirst();
        const QList<LayoutElement*> children = g->elements();
        for (LayoutElement* e : children) {
            out.append(e);
            if (auto* sub = qobject_cast<LayoutGroup*>(e))
                stack.append(sub);
        }
    }
    return out;
}

LayoutItem* LayoutControl::itemOf(const QWidget* control)
{
    if (!control)
        return nullptr;
    auto* item = qobject_cast<LayoutItem*>(control->parentWidget());
    // The caption label is a child of the item too, so the parent alone proves nothing; the item
    // must also name this widget as its control. A widget deeper inside the control gives null.
    return item && item->control() == control ? item : nullptr;
}

}  // namespace casedesk::ui

/*
 * Walks the widgets of a shown window and turns each geometry problem into a sentence that starts
 * with the caller's label and the path of the widget. FitFaults lets pending events settle, then
 * builds a Checker for one pass: run compares the window's frame with the screen, and visit goes
 * down the tree, calling the checks that suit each widget's type. The checks share the window,
 * which is the origin for mapped coordinates, the screen's available area and the growing list of
 * faults. They read live geometry, so the window must be visible and laid out first. Combo boxes
 * are actually dropped down and closed again during the pass.
 */
#include "tests/e2e/fitcheck.h"

#include "platform/ui/layoutcontrol.h"
#include "platform/ui/programstyle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace casedesk::test {
namespace {

// How far a size may be off by rounding.
constexpr int kSlack = 1;
// The rows a grid shows at the least: on the page of a page control (a case frame's tabs), and
// anywhere else.
constexpr int kPageGridRows = 5;
constexpr int kGridRows = 2;

// Builds the class name, then # and the object name if there is one, then up to 30 characters of
// the text in quotes. Line breaks and runs of spaces in the text collapse to single spaces, so a
// fault stays on one line.
QString nameOf(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += u'#' + w->objectName();
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (const auto* item = qobject_cast<const ui::LayoutElement*>(w))
        text = item->caption();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.simplified().left(30));
    return name;
}

// The control with the nearest ancestors that say where it is.
QString pathOf(const QWidget* w, const QWidget* window)
{
    // Starts with the widget itself and puts captioned ancestors in front, so the outermost stands
    // first. Ancestors without a caption are passed over and do not count towards the limit of
    // four parts: the result is the widget and at most three captions.
    QStringList parts{nameOf(w)};
    for (const QWidget* p = w->parentWidget(); p && p != window && parts.size() < 4; p = p->parentWidget()) {
        if (const auto* e = qobject_cast<const ui::LayoutElement*>(p); e && !e->caption().isEmpty())
            parts.prepend(QStringLiteral("\"%1\"").arg(e->caption().simplified().left(20)));
    }
    return parts.join(QStringLiteral(" / "));
}

// The width of the line of text a label or button shows, or a check combo's widest text beside
// its button (0: none to look at).
int textWidthNeeded(const QWidget* w)
{
    // A label with a picture has no line of text to measure. The 0 makes checkText pass it at any
    // width.
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->pixmap().isNull())
        return 0;
    // An editor's end button ("…") shows its glyph alone, without a button's margins.
    if (const auto* end = qobject_cast<const QToolButton*>(w);
        end && qobject_cast<const QLineEdit*>(w->parentWidget()))
        return end->fontMetrics().horizontalAdvance(end->text());
    return ui::textLineWidth(w);
}

// Holds the state of one pass over one window. It keeps a reference to the window, which must
// outlive it, and run appends to a list that is not cleared, so a second run would repeat the
// first one's faults.
class Checker {
public:
    Checker(QWidget& window, const QString& where) : m_window(window), m_where(where)
    {
        // The fallbacks keep the size checks working without a screen: first the primary screen,
        // then a fixed area of 1920 by 1080.
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        m_area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    }

    QStringList run()
    {
        // A widget embedded in another window has no frame of its own to compare with the screen,
        // so just a top-level window is measured here.
        if (m_window.isWindow()) {
            const QRect frame = m_window.frameGeometry();
            if (frame.width() > m_area.width() + kSlack || frame.height() > m_area.height() + kSlack)
                fault(&m_window, QStringLiteral("is %1×%2, larger than the screen's %3×%4")
                                     .arg(frame.width())
                                     .arg(frame.height())
                                     .arg(m_area.width())
                                     .arg(m_area.height()));
        }
        visit(&m_window);
        return m_faults;
    }

private:
    void fault(const QWidget* w, const QString& what)
    {
        // The three texts go in through one arg call, which fills all places in a single pass. A
        // caption that itself contains something like %2 is therefore left as it is; chained calls
        // would replace it.
        m_faults.append(QStringLiteral("%1: %2 %3").arg(m_where, pathOf(w, &m_window), what));
    }

    // The window stands at the screen's limit in height: its own scrolling is allowed there.
    bool atScreenLimit() const
    {
        // Either measure is enough: the frame of the top-level window within 60 pixels of the
        // area's height, or the checked widget itself within 200, which covers a window embedded
        // in a main window. With an area 1080 high, that means a frame of at least 1020 or a
        // widget of at least 880.
        return m_window.window()->frameGeometry().height() >= m_area.height() - 60 ||
               m_window.height() >= m_area.height() - 200;
    }

    // Goes depth first. The order of the type tests matters: a table view is a scroll area too, so
    // it must be met before the general scroll area return, or its rows would go unchecked. The
    // memo check stands before that return for the same reason.
    void visit(QWidget* w)
    {
        // A hidden widget takes its whole subtree with it, so the pages of a tab control that are
        // not in front are not judged.
        if (!w->isVisible())
            return;
        // These checks compare a widget with its holders inside the window. The window itself has
        // none there, and its size was judged in run.
        if (w != &m_window) {
            checkInParent(w);
            checkShown(w);
            checkAcross(w);
            checkText(w);
            checkSqueezed(w);
        }
        if (const auto* group = qobject_cast<const ui::LayoutGroup*>(w))
            checkCaptionBar(group);
        if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            checkTabs(tabs);
        if (auto* box = qobject_cast<QComboBox*>(w))
            checkDropDown(box);
        if (const auto* memo = qobject_cast<const QAbstractScrollArea*>(w);
            memo && (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)))
            checkReadsWhole(memo);
        // Goes on with the content widget alone, so the control's scroll bars and viewport are not
        // judged as if they were controls.
        if (auto* lc = qobject_cast<ui::LayoutControl*>(w)) {
            checkLayoutControl(lc);
            if (lc->widget())
                visit(lc->widget());
            return;
        }
        if (auto* table = qobject_cast<QTableView*>(w)) {
            checkGrid(table);
            return;
        }
        if (qobject_cast<QAbstractScrollArea*>(w))
            return;  // scrolls its own content
        for (QObject* child : w->children()) {
            // Dialogs and popups can be children of a widget while being windows of their own.
            // Their position is not relative to this parent, so they are left out.
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
                visit(cw);
        }
    }

    void checkInParent(const QWidget* w)
    {
        const QWidget* parent = w->parentWidget();
        if (!parent || qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            return;  // the content of a scroll area: its scroll bars tell
        // Widened by the slack on every side. In a holder 100 wide, a child at x 0 may be 101 wide
        // and pass; at 102 its right edge is outside and it is a fault.
        const QRect inner = parent->rect().adjusted(-kSlack, -kSlack, kSlack, kSlack);
        if (!inner.contains(w->geometry()))
            fault(w, QStringLiteral("lies outside its holder (%1,%2 %3×%4 in %5×%6)")
                         .arg(w->x())
                         .arg(w->y())
                         .arg(w->width())
                         .arg(w->height())
                         .arg(parent->width())
                         .arg(parent->height()));
    }

    // A button or label whose holders show only part of it, up to the window, is cut off. A
    // scroll area that scrolls in a direction brings it into view that way: from there on up,
    // nothing clips it in that direction.
    void checkShown(const QWidget* w)
    {
        if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLabel*>(w))
            return;
        // Everything is compared in the window's coordinates. The visible part starts as the whole
        // widget and is cut down by one holder after another; a button 80 wide in a holder that
        // leaves 60 of it ends with 60 of 80 and is a fault.
        const QRect whole(w->mapTo(&m_window, QPoint(0, 0)), w->size());
        QRect shown = whole;
        bool scrollsAcross = false, scrollsAlong = false;
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p) {
                // Once set, a flag stays set for all holders further up. It is set before this
                // viewport's own clip is applied, so the viewport that scrolls does not cut the
                // widget either. A maximum above 0 means there is something to scroll in that
                // direction.
                scrollsAcross = scrollsAcross || area->horizontalScrollBar()->maximum() > 0;
                scrollsAlong = scrollsAlong || area->verticalScrollBar()->maximum() > 0;
            }
            QRect clip(p == &m_window ? QPoint(0, 0) : p->mapTo(&m_window, QPoint(0, 0)), p->size());
            if (scrollsAcross) {
                // Giving the clip the edges of the part still shown makes the intersection below
                // leave this direction unchanged, while the other direction is still clipped.
                clip.setLeft(shown.left());
                clip.setRight(shown.right());
            }
            if (scrollsAlong) {
                clip.setTop(shown.top());
                clip.setBottom(shown.bottom());
            }
            shown &= clip;
            if (p == &m_window)
                break;
        }
        if (shown.width() + kSlack < whole.width() || shown.height() + kSlack < whole.height())
            fault(w, QStringLiteral("is cut off (%1×%2 of its %3×%4 show)")
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(whole.width())
                         .arg(whole.height()));
    }

    // The controls a user reads or works: what must lie within the window's visible width.
    static bool isControl(const QWidget* w)
    {
        // A layout control is a container. It may well be wider than what shows of it, and the
        // controls inside it are judged one by one.
        if (qobject_cast<const ui::LayoutControl*>(w))
            return false;
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
               qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
               qobject_cast<const QAbstractScrollArea*>(w);
    }

    // A control that its holders show only in part across, where one of them scrolls sideways:
    // the rest is reached only by scrolling the window sideways. (Where nothing scrolls across,
    // checkShown names a cut-off button or label.)
    void checkAcross(const QWidget* w)
    {
        if (!isControl(w))
            return;
        // Unlike checkShown, this keeps clipping at viewports that scroll, because the part hidden
        // by scrolling is what it looks for. A control 200 wide at x 500 in a viewport ending at
        // 600 shows 100 pixels and is a fault if that viewport scrolls sideways.
        const int left = w->mapTo(&m_window, QPoint(0, 0)).x();
        int shownLeft = left;
        int shownRight = left + w->width();
        bool scrolls = false;
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p && area->horizontalScrollBar()->maximum() > 0)
                scrolls = true;
            const int x = p == &m_window ? 0 : p->mapTo(&m_window, QPoint(0, 0)).x();
            shownLeft = std::max(shownLeft, x);
            shownRight = std::min(shownRight, x + p->width());
            if (p == &m_window)
                break;
        }
        if (scrolls && shownRight - shownLeft + kSlack < w->width())
            fault(w, QStringLiteral("lies beyond the window's visible width (%1 of its %2 pixels show; the "
                                    "rest only by scrolling sideways)")
                         .arg(std::max(0, shownRight - shownLeft))
                         .arg(w->width()));
    }

    // A framed caption bar shows its caption whole, on as many lines as it wraps to.
    void checkCaptionBar(const ui::LayoutGroup* group)
    {
        if (!group->drawsFrame() || group->caption().isEmpty())
            return;
        const QFontMetrics fm(group->lookAndFeel()->groupCaptionFont);
        // The width left for the caption after 12 pixels of margin and, with an expand button, its
        // width and 4 pixels of gap. A group 200 wide with a button of 14 leaves 170.
        int room = group->width() - 12;
        if (group->showExpandButton())
            room -= group->expandButtonSize().width() + 4;
        // The height of 10000 leaves the wrapped text free to grow downwards, and the width is
        // kept at 1 or more so that the rectangle stays valid. A room of 0 or less is reported
        // below whatever the line count says.
        const QRect text =
            fm.boundingRect(QRect(0, 0, std::max(1, room), 10000), Qt::TextWrapAnywhere, group->caption());
        // Rounds up to whole lines: with a font height of 16, a text 32 high gives 2 lines and one
        // 40 high gives 3.
        const int lines = (text.height() + fm.height() - 1) / std::max(1, fm.height());
        if (room <= 0 || lines > group->captionLines())
            fault(group, QStringLiteral("shows its caption clipped (%1 lines of its %2)")
                             .arg(group->captionLines())
                             .arg(lines));
    }

    // Every tab of a bar shows on the bar, its caption whole.
    void checkTabs(const QTabBar* tabs)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QRect tab = tabs->tabRect(i);
            const QString caption = tabs->tabText(i);
            // The bare width of the caption, without the tab's padding or icon, so a tab is called
            // clipped when not even the letters fit. A tab off the bar is reported for that alone.
            const int needed = tabs->fontMetrics().horizontalAdvance(caption);
            if (tab.left() < -kSlack || tab.right() > tabs->width() + kSlack)
                fault(tabs, QStringLiteral("shows its tab \"%1\" off the bar (%2..%3 of %4)")
                                .arg(caption)
                                .arg(tab.left())
                                .arg(tab.right())
                                .arg(tabs->width()));
            else if (tab.width() < needed)
                fault(tabs, QStringLiteral("shows its tab \"%1\" clipped (%2 of %3 pixels)")
                                .arg(caption)
                                .arg(tab.width())
                                .arg(needed));
        }
    }

    // The drop-down list, dropped, shows its longest entry whole: as wide as the entry, or as the
    // screen with the entry wrapped onto further lines.
    void checkDropDown(QComboBox* box)
    {
        if (box->count() == 0 || !box->isEnabled())
            return;
        // Capped at the screen's width, since a longer entry can be shown by wrapping. The heights
        // of the entries are then tested below.
        const int needed = std::min(ui::dropDownListWidth(*box), m_area.width());
        // The list has to be really open, because its width and the rectangles of its entries are
        // settled when it drops. It is closed again before anything is reported, so no popup stays
        // over the window for the checks that follow.
        box->showPopup();
        const QAbstractItemView* list = box->view();
        const bool dropped = list->parentWidget() && list->parentWidget()->isVisible();
        // The width is taken from the popup that holds the list. If nothing dropped, it stays 0
        // and the box is reported as too narrow.
        const int shown = dropped ? list->parentWidget()->width() : 0;
        QString cut;
        for (int row = 0; dropped && row < box->count() && cut.isEmpty(); ++row) {
            const QModelIndex index = list->model()->index(row, box->modelColumn(), list->rootIndex());
            const QRect entry = list->visualRect(index);
            const QString text = index.data().toString();
            // The height the text takes when wrapped at the entry's own width. An entry 20 high
            // whose text wraps to 32 is cut off; the loop stops at the first such entry.
            const QRect whole = list->fontMetrics().boundingRect(
                QRect(0, 0, std::max(1, entry.width()), 10000), Qt::TextWordWrap, text);
            if (qobject_cast<const QListView*>(list) && entry.height() + kSlack < whole.height()) {
                cut = text;
            }
        }
        box->hidePopup();
        if (shown + kSlack < needed)
            fault(box, QStringLiteral("drops a list narrower than its longest entry (%1 of %2 pixels)")
                           .arg(shown)
                           .arg(needed));
        else if (!cut.isEmpty())
            fault(box, QStringLiteral("drops a list that cuts off its entry \"%1\"").arg(cut.left(30)));
    }

    // A text shown in a memo is read without scrolling sideways: it wraps, or the memo is as wide
    // as its lines.
    void checkReadsWhole(const QAbstractScrollArea* memo)
    {
        if (memo->horizontalScrollBar()->maximum() > 0)
            fault(memo, QStringLiteral("scrolls its text sideways (%1 pixels more)")
                            .arg(memo->horizontalScrollBar()->maximum()));
    }

    void checkText(const QWidget* w)
    {
        const int needed = textWidthNeeded(w);
        if (needed > w->width() + kSlack)
            fault(w, QStringLiteral("shows its text clipped (%1 of %2 pixels)").arg(w->width()).arg(needed));
    }

    void checkSqueezed(const QWidget* w)
    {
        const ui::LayoutItem* item = ui::LayoutControl::itemOf(w);
        const int fixed = ui::controlWidth(w);
        // An item aligned with ahClient is not held to its set width, and neither is a widget
        // without a layout item or with no positive width set.
        if (item && fixed > 0 && item->alignHorz() != ui::ahClient && w->width() + kSlack < fixed)
            fault(w, QStringLiteral("is squeezed to %1 of its %2 pixels").arg(w->width()).arg(fixed));
    }

    void checkLayoutControl(const ui::LayoutControl* lc)
    {
        if (lc->horizontalScrollBar()->isVisible()) {
            fault(lc, QStringLiteral("shows a horizontal scroll bar (content %1, room %2)")
                          .arg(lc->contentSize().width())
                          .arg(lc->viewport()->width()));
            // Setting this environment variable to a non-empty value helps to find what forces the
            // scroll bar: it prints each shown element whose minimum width exceeds a third of the
            // viewport.
            if (!qEnvironmentVariableIsEmpty("CASEDESK_FIT_DUMP"))
                for (const ui::LayoutElement* e : lc->allElements())
                    if (e->isShown() && e->minimumSizeHint().width() > lc->viewport()->width() / 3)
                        qInfo().noquote() << "  " << pathOf(e, &m_window) << "min" << e->minimumSizeHint()
                                          << "hint" << e->sizeHint();
        }
        if (lc->verticalScrollBar()->isVisible()) {
            // A nested layout control may not scroll vertically at any window height. An outer one
            // may, once the window has grown as far as the screen lets it.
            if (lc->isNested())
                fault(lc, QStringLiteral("scrolls by itself inside its window (content %1, room %2)")
                              .arg(lc->contentSize().height())
                              .arg(lc->viewport()->height()));
            else if (!atScreenLimit())
                fault(lc, QStringLiteral("shows a vertical scroll bar in a window below the screen's height "
                                         "(content %1, room %2)")
                              .arg(lc->contentSize().height())
                              .arg(lc->viewport()->height()));
        }
    }

    void checkGrid(const QTableView* table)
    {
        // A grid whose screen fixed its height (a one-record grid) shows what it was made for.
        for (const QWidget* w = table; w && w != &m_window; w = w->parentWidget())
            if (ui::controlHeight(w) > 0)
                return;
        const int row = table->verticalHeader()->defaultSectionSize();
        const int rows = onPage(table) ? kPageGridRows : kGridRows;
        // Measured on the viewport, which leaves out the header. With rows of 20 pixels a grid on
        // a page needs 100 pixels and one elsewhere 40, with no slack for rounding.
        if (row > 0 && table->viewport()->height() < rows * row)
            fault(table, QStringLiteral("has room for fewer than %1 rows (%2 pixels, rows of %3)")
                             .arg(rows)
                             .arg(table->viewport()->height())
                             .arg(row));
    }

    // On a page of a page control (inside the window looked at).
    bool onPage(const QWidget* w) const
    {
        // Knows two kinds of page: a widget inside the stack that a QTabWidget keeps for its
        // pages, and a layout group whose parent group is tabbed. The window itself is not looked
        // at, so a window that is a page of something outside does not count.
        for (const QWidget* p = w->parentWidget(); p && p != &m_window; p = p->parentWidget()) {
            if (qobject_cast<const QStackedWidget*>(p) && qobject_cast<const QTabWidget*>(p->parentWidget()))
                return true;
            if (const auto* group = qobject_cast<const ui::LayoutGroup*>(p);
                group && group->parentGroup() &&
                group->parentGroup()->direction() == ui::LayoutDirection::Tabbed)
                return true;
        }
        return false;
    }

    QWidget& m_window;
    QString m_where;
    // Just its width and height are used; the checks do not care where on the desktop the area
    // lies.
    QRect m_area;
    QStringList m_faults;
};

}  // namespace

void SettleLayouts()
{
    // One pass is not enough, since a layout that runs can resize its children and so post further
    // layout requests. Each pass delivers what is posted and then handles events for at most about
    // 20 milliseconds.
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

QStringList FitFaults(QWidget& window, const QString& where)
{
    // Has to come before the check, or sizes from before the last layout would be judged. The
    // window must be shown by then: visit turns back at a hidden one, and its controls would yield
    // no faults.
    SettleLayouts();
    return Checker(window, where).run();
}

}  // namespace casedesk::test

#include "platform/ui/programstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace casedesk::ui {
namespace {

int g_hintPause = 700;
QHash<const QWidget*, int> g_cellTextIndents;

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
            case SH_ComboBox_Popup:
                return 0;  // a list under the box, with its row count
            case SH_ToolTip_WakeUpDelay:
                return g_hintPause;
            case SH_DrawMenuBarSeparator:
                return 1;  // the menus after a menu bar's separator stand at its right end
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    // A menu highlighted in the menu bar from the keyboard (the bar has the focus then, which the
    // mouse pointer never gives it) is drawn as an open one is; the bar draws none under the
    // pointer, as before.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem && (option->state & State_Selected) && widget && widget->hasFocus())
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem highlighted = *item;
                highlighted.state |= State_Sunken;
                QProxyStyle::drawControl(element, &highlighted, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // An item view draws its cells' text one pixel further in than this margin (asked for
        // every cell painted or measured: one look in a small table).
        if (metric == PM_FocusFrameHMargin && widget && !g_cellTextIndents.isEmpty()) {
            const auto indent = g_cellTextIndents.constFind(widget);
            if (indent != g_cellTextIndents.constEnd())
                return std::max(0, *indent - 1);
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // A drop-down list wraps an entry wider than its screen onto more lines (the list is never
    // wider than its screen) instead of cutting it off.
    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* box = qobject_cast<QComboBox*>(widget))
            if (auto* list = qobject_cast<QListView*>(box->view())) {
                list->setWordWrap(true);
                list->setTextElideMode(Qt::ElideNone);
            }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control == CC_ComboBox && part == SC_ComboBoxListBoxPopup)
            if (const auto* box = qobject_cast<const QComboBox*>(widget))
                rect.setWidth(std::max(rect.width(), dropDownListWidth(*box)));
        return rect;
    }
};

}  // namespace

int dropDownListWidth(const QComboBox& box)
{
    const QAbstractItemView* view = box.view();
    if (!view || box.count() == 0)
        return 0;
    // A list of several columns (a lookup) shows them all; a list of one its longest entry.
    int content = 0;
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        content = tree->header()->length();
    if (content <= 0)
        content = view->sizeHintForColumn(box.modelColumn());
    int width = content + 2 * view->frameWidth();
    if (const QWidget* container = view->parentWidget()) {
        const QMargins m = container->contentsMargins();
        width += m.left() + m.right();
    }
    // The rows beyond the drop-down row count scroll: the bar takes its width beside them.
    if (box.count() > box.maxVisibleItems())
        width += view->verticalScrollBar()->sizeHint().width();
    return width;
}

void installProgramStyle()
{
    if (!qApp || dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ProgramStyle);
}

void setCellTextIndent(QWidget* itemView, int pixels)
{
    if (!itemView)
        return;
    if (!g_cellTextIndents.contains(itemView))
        QObject::connect(itemView, &QObject::destroyed, [itemView] { g_cellTextIndents.remove(itemView); });
    g_cellTextIndents.insert(itemView, pixels);
}

void setHintPause(int milliseconds)
{
    g_hintPause = milliseconds;
}

int hintPause()
{
    return g_hintPause;
}

}  // namespace casedesk::ui

#include "platform/ui/docklayout.h"

#include <QWidget>

#include <algorithm>

namespace casedesk::ui {

DockLayout::DockLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DockLayout::~DockLayout()
{
    for (const Entry& e : m_items)
        delete e.item;
}

void DockLayout::addItem(QLayoutItem* item)
{
    m_items.append({item, Align::Client});
    invalidate();
}

void DockLayout::addWidget(QWidget* widget, Align align)
{
    addChildWidget(widget);
    m_items.append({new QWidgetItem(widget), align});
    invalidate();
}

void DockLayout::setAlign(QWidget* widget, Align align)
{
    for (Entry& e : m_items) {
        if (e.item->widget() == widget) {
            e.align = align;
            invalidate();
            return;
        }
    }
    addWidget(widget, align);
}

Align DockLayout::alignOf(const QWidget* widget) const
{
    for (const Entry& e : m_items) {
        if (e.item->widget() == widget)
            return e.align;
    }
    return Align::None;
}

QLayoutItem* DockLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem* DockLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index).item;
    invalidate();
    return item;
}

QSize DockLayout::compute(bool minimum) const
{
    // Walk the docking order backwards: each side control adds to what lies inside it.
    int width = 0;
    int height = 0;
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        if (it->item->isEmpty() || it->align == Align::None)
            continue;
        const QSize s = minimum ? it->item->minimumSize() : it->item->sizeHint();
        switch (it->align) {
            case Align::Top:
            case Align::Bottom:
                height += s.height();
                width = std::max(width, s.width());
                break;
            case Align::Left:
            case Align::Right:
                width += s.width();
                height = std::max(height, s.height());
                break;
            case Align::Client:
                width = std::max(width, s.width());
                height = std::max(height, s.height());
                break;
            case Align::None:
                break;
        }
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize DockLayout::sizeHint() const
{
    return compute(false);
}

QSize DockLayout::minimumSize() const
{
    return compute(true);
}

void DockLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect free = rect.marginsRemoved(contentsMargins());
    auto placeSide = [&](Align side) {
        for (const Entry& e : m_items) {
            if (e.align != side || e.item->isEmpty())
                continue;
            // A side control keeps the size it was given (by its screen or a splitter); one that
            // was never sized takes its size hint.
            const QWidget* w = e.item->widget();
            const bool sized = w && w->testAttribute(Qt::WA_Resized);
            const QSize min = e.item->minimumSize();
            const QSize max = e.item->maximumSize();
            const QSize hint = e.item->sizeHint();
            const int h = std::clamp(sized ? w->height() : hint.height(), min.height(),
                                     std::max(min.height(), max.height()));
            const int wd = std::clamp(sized ? w->width() : hint.width(), min.width(),
                                      std::max(min.width(), max.width()));
            switch (side) {
                case Align::Top:
                    e.item->setGeometry(QRect(free.left(), free.top(), free.width(), h));
                    free.setTop(free.top() + h);
                    break;
                case Align::Bottom:
                    e.item->setGeometry(QRect(free.left(), free.bottom() - h + 1, free.width(), h));
                    free.setBottom(free.bottom() - h);
                    break;
                case Align::Left:
                    e.item->setGeometry(QRect(free.left(), free.top(), wd, free.height()));
                    free.setLeft(free.left() + wd);
                    break;
                case Align::Right:
                    e.item->setGeometry(QRect(free.right() - wd + 1, free.top(), wd, free.height()));
                    free.setRight(free.right() - wd);
                    break;
                default:
                    break;
            }
        }
    };
    // The original docked in this order whatever the creation order: top, bottom, left, right.
    placeSide(Align::Top);
    placeSide(Align::Bottom);
    placeSide(Align::Left);
    placeSide(Align::Right);
    for (const Entry& e : m_items) {
        if (e.align == Align::Client && !e.item->isEmpty())
            e.item->setGeometry(free);
    }
}

void setAlign(QWidget* widget, Align align)
{
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return;
    QLayout* layout = parent->layout();
    if (!layout)
        layout = new DockLayout(parent);
    if (auto* dock = qobject_cast<DockLayout*>(layout)) {
        dock->setAlign(widget, align);
    } else if (layout->indexOf(widget) < 0) {
        layout->addWidget(widget);
    }
    widget->show();
}

Align alignOf(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return Align::None;
    if (auto* dock = qobject_cast<DockLayout*>(parent->layout()))
        return dock->alignOf(widget);
    return Align::None;
}

}  // namespace casedesk::ui

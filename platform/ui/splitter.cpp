#include "platform/ui/splitter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace casedesk::ui {

Splitter::Splitter(QWidget* control) : QWidget(control->parentWidget()), m_control(control)
{
    const Align controlSide = alignOf(control);
    switch (controlSide) {
        case Align::Top:
        case Align::Bottom:
        case Align::Left:
        case Align::Right:
            m_side = controlSide;
            break;
        default:
            m_side = Align::Left;
            break;
    }
    setCursor(horizontalDrag() ? Qt::SplitHCursor : Qt::SplitVCursor);
    if (parentWidget())
        ui::setAlign(this, m_side);
}

void Splitter::setHotZone(bool on)
{
    m_hotZone = on;
    update();
}

QSize Splitter::sizeHint() const
{
    return horizontalDrag() ? QSize(8, 8) : QSize(8, 8);
}

void Splitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (!m_hotZone)
        return;
    // A grip of dots in the middle, across the splitter.
    p.setPen(palette().color(QPalette::Dark));
    const QPoint c = rect().center();
    for (int i = -12; i <= 12; i += 4) {
        const QPoint dot = horizontalDrag() ? QPoint(c.x(), c.y() + i) : QPoint(c.x() + i, c.y());
        p.drawRect(dot.x() - 1, dot.y() - 1, 2, 2);
    }
}

void Splitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_control)
        return;
    m_dragging = true;
    m_pressPos = event->globalPosition().toPoint();
    m_pressExtent = horizontalDrag() ? m_control->width() : m_control->height();
}

void Splitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_control)
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
    int extent = m_pressExtent;
    switch (m_side) {
        case Align::Left:
        case Align::None:
            extent += delta.x();
            break;
        case Align::Right:
            extent -= delta.x();
            break;
        case Align::Top:
            extent += delta.y();
            break;
        case Align::Bottom:
            extent -= delta.y();
            break;
        case Align::Client:
            break;
    }
    extent = std::max(extent, m_minSize);
    if (horizontalDrag())
        m_control->resize(extent, m_control->height());
    else
        m_control->resize(m_control->width(), extent);
    if (QWidget* parent = parentWidget(); parent && parent->layout())
        parent->layout()->invalidate();
}

void Splitter::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

LayoutSplitterItem::LayoutSplitterItem(LayoutControl* control, LayoutGroup* parent) : LayoutElement(control)
{
    if (parent)
        parent->insertElement(this);
}

Qt::Orientation LayoutSplitterItem::dragOrientation() const
{
    const LayoutGroup* g = parentGroup();
    return g && g->direction() == LayoutDirection::Horizontal ? Qt::Horizontal : Qt::Vertical;
}

LayoutElement* LayoutSplitterItem::target() const
{
    const int at = index();
    return at > 0 ? parentGroup()->element(at - 1) : nullptr;
}

void LayoutSplitterItem::enterEvent(QEnterEvent* event)
{
    setCursor(dragOrientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    LayoutElement::enterEvent(event);
}

void LayoutSplitterItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
}

void LayoutSplitterItem::mousePressEvent(QMouseEvent* event)
{
    LayoutElement* t = target();
    if (event->button() != Qt::LeftButton || !t)
        return;
    m_dragging = true;
    m_pressPos = event->globalPosition().toPoint();
    m_pressExtent = dragOrientation() == Qt::Horizontal ? t->width() : t->height();
}

void LayoutSplitterItem::mouseMoveEvent(QMouseEvent* event)
{
    LayoutElement* t = target();
    if (!m_dragging || !t)
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
    const int change = dragOrientation() == Qt::Horizontal ? delta.x() : delta.y();
    t->setUserExtent(dragOrientation(), std::max(10, m_pressExtent + change));
}

void LayoutSplitterItem::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

}  // namespace casedesk::ui

#pragma once
// Splitters. A Splitter is docked beside the control it resizes (the same side) and drags that
// control's width or height; a LayoutSplitterItem is a 7 x 7 handle between two elements of a
// group that drags the size of the element before it.

#include "platform/ui/docklayout.h"
#include "platform/ui/layoutcontrol.h"

#include <QPointer>
#include <QWidget>

namespace casedesk::ui {

class Splitter : public QWidget {
    Q_OBJECT
public:
    // A splitter in the control's parent, docked on the control's side (left of the parent's
    // free room when the control has no side).
    explicit Splitter(QWidget* control);

    QWidget* control() const { return m_control; }
    Align side() const { return m_side; }
    int minSize() const { return m_minSize; }
    void setMinSize(int size) { m_minSize = size; }
    // The grip drawn in the middle of the splitter (the media-player style).
    bool hotZone() const { return m_hotZone; }
    void setHotZone(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool horizontalDrag() const
    {
        return m_side == Align::Left || m_side == Align::Right || m_side == Align::None;
    }

    QPointer<QWidget> m_control;
    Align m_side = Align::Left;
    int m_minSize = 30;
    bool m_hotZone = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    int m_pressExtent = 0;
};

class LayoutSplitterItem : public LayoutElement {
    Q_OBJECT
public:
    LayoutSplitterItem(LayoutControl* control, LayoutGroup* parent);

    QString caption() const override { return {}; }
    QSize sizeHint() const override { return QSize(7, 7); }
    QSize minimumSizeHint() const override { return QSize(7, 7); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    Qt::Orientation dragOrientation() const;
    LayoutElement* target() const;

    bool m_dragging = false;
    QPoint m_pressPos;
    int m_pressExtent = 0;
};

}  // namespace casedesk::ui

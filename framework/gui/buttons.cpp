#include "framework/gui/buttons.h"

#include "framework/gui/actions.h"
#include "framework/gui/applicationerrors.h"
#include "platform/ui/layoutcontrol.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace casedesk {

namespace {
constexpr int kArrowWidth = 10;
}

TevButton::TevButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TevButton::Click);
}

void TevButton::SetAction(QAction* action)
{
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    if (action)
        connect(action, &QAction::changed, this, &TevButton::syncFromAction);
    syncFromAction();
}

void TevButton::syncFromAction()
{
    if (!m_action)
        return;
    setText(m_action->text());
    if (!m_running)
        setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    if (!m_action->toolTip().isEmpty() && m_action->toolTip() != m_action->text())
        setToolTip(m_action->toolTip());
}

void TevButton::Click()
{
    if (m_running)
        return;
    m_running = true;
    // Disabled, a focused button passes the focus on to the next control; it takes it back once
    // its command has run (a dialog it opened has closed), unless the command put it elsewhere.
    const bool focused = hasFocus();
    setEnabled(false);
    const QPointer<QWidget> passedTo = focused ? window()->focusWidget() : nullptr;
    QPointer<TevButton> self(this);
    auto reenable = [self, focused, passedTo] {
        if (!self)
            return;
        self->m_running = false;
        self->setEnabled(self->m_action ? self->m_action->isEnabled() : true);
        if (focused && self->isEnabled() && self->isVisible() && self->window()->focusWidget() == passedTo)
            self->setFocus(Qt::OtherFocusReason);
    };
    try {
        if (auto* action = qobject_cast<TevAction*>(m_action.data())) {
            action->Execute();
        } else if (m_action) {
            m_action->trigger();
        } else if (OnClick) {
            OnClick();
        }
    } catch (...) {
        reenable();
        HandleCurrentException();
        return;
    }
    reenable();
}

void TevButton::makeSplit()
{
    if (m_menu)
        return;
    m_menu = new QMenu(this);
    m_menu->setSeparatorsCollapsible(false);
    if (const int fixed = ui::controlWidth(this))
        ui::setControlWidth(this, fixed + kArrowWidth);
    else
        ui::setControlWidth(this, QPushButton::sizeHint().width() + kArrowWidth);
    updateGeometry();
    update();
}

void TevButton::AddDropDownButton(QAction* action)
{
    makeSplit();
    m_menu->addAction(action);
}

void TevButton::AddDropDownSeparator()
{
    makeSplit();
    m_menu->addSeparator()->setText(QStringLiteral("-"));
}

void TevButton::HintMessage(const QString& message)
{
    setToolTip(message);
}

QSize TevButton::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    if (m_menu)
        s.setWidth(s.width() + kArrowWidth);
    return s;
}

QRect TevButton::arrowRect() const
{
    return QRect(width() - kArrowWidth - 4, 0, kArrowWidth + 4, height());
}

void TevButton::keyPressEvent(QKeyEvent* event)
{
    // Enter on a focused button runs it, as on the original buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (isEnabled())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TevButton::mousePressEvent(QMouseEvent* event)
{
    if (m_menu && event->button() == Qt::LeftButton && arrowRect().contains(event->position().toPoint())) {
        event->accept();
        m_menu->exec(mapToGlobal(QPoint(0, height())));
        return;
    }
    QPushButton::mousePressEvent(event);
}

void TevButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!m_menu)
        return;
    QPainter p(this);
    const QRect arrow = arrowRect();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(arrow.left(), 4, arrow.left(), height() - 5);
    QStyleOption option;
    option.initFrom(this);
    option.rect = arrow.adjusted(2, 0, -2, 0);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p, this);
}

}  // namespace casedesk

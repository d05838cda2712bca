#include "platform/ui/pagecontrol.h"

#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace casedesk::ui {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    tabBar()->setAttribute(Qt::WA_Hover);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        emit pageChanged(index);
        placeCloseButtons();
    });
}

void PageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    placeCloseButtons();
}

void PageControl::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    placeCloseButtons();
}

void PageControl::setCloseButtons(CloseButtons mode)
{
    if (m_closeButtons == mode)
        return;
    m_closeButtons = mode;
    placeCloseButtons();
}

void PageControl::setTabsHidden(bool hidden)
{
    m_tabsHidden = hidden;
    tabBar()->setVisible(!hidden);
    // Without tabs the control is no stop of its own: the focus it would pass on to its hidden
    // tabs would go nowhere, and every later Tab with it.
    setFocusPolicy(hidden ? Qt::NoFocus : Qt::TabFocus);
}

bool PageControl::tabHasCloseButton(int index) const
{
    const QTabBar::ButtonPosition side = static_cast<QTabBar::ButtonPosition>(
        style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, tabBar()));
    return tabBar()->tabButton(index, side) != nullptr;
}

void PageControl::placeCloseButtons()
{
    const QTabBar::ButtonPosition side = static_cast<QTabBar::ButtonPosition>(
        style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, tabBar()));
    QTabBar* bar = tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        const bool wanted = m_closeButtons == CloseButtons::AllTabs ||
                            (m_closeButtons == CloseButtons::ActiveTabOnly && i == bar->currentIndex());
        QWidget* existing = bar->tabButton(i, side);
        if (wanted && !existing) {
            auto* button = new QToolButton(bar);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
            button->setIconSize(QSize(10, 10));
            button->setFixedSize(16, 16);
            button->setToolTip(QStringLiteral("關閉"));
            QWidget* page = widget(i);
            connect(button, &QToolButton::clicked, this, [this, page] {
                const int at = indexOf(page);
                if (at >= 0)
                    emit closeRequested(at);
            });
            bar->setTabButton(i, side, button);
        } else if (!wanted && existing) {
            bar->setTabButton(i, side, nullptr);
            existing->deleteLater();
        }
    }
}

}  // namespace casedesk::ui

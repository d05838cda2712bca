#include "framework/gui/dialogprogress.h"

#include "framework/gui/editors.h"
#include "framework/gui/layout.h"

#include <QApplication>

namespace casedesk {

DialogProgress::~DialogProgress()
{
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void DialogProgress::Begin(QWidget* owner, TevProgressBar* bar, int count)
{
    if (!m_cursorSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSet = true;
    }
    bar->LayoutItem->setVisible(true);
    bar->setRange(0, count);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->repaint();
    if (!m_busy)
        m_busy = std::make_unique<ui::BusyScope>(owner);
}

void DialogProgress::Step(TevProgressBar* bar)
{
    bar->setValue(bar->value() + 1);
    bar->repaint();
    ui::BusyScope::processPendingEvents();
}

void DialogProgress::End(TevProgressBar* bar)
{
    bar->setTextVisible(false);
    bar->setValue(0);
    bar->LayoutItem->setVisible(false);
    bar->repaint();
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    m_busy.reset();
}

}  // namespace casedesk

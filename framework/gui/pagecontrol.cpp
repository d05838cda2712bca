#include "framework/gui/pagecontrol.h"

#include "framework/gui/layout.h"
#include "platform/ui/docklayout.h"

namespace casedesk {

TevTabSheet::TevTabSheet(TevPageControl* pageControl) : QWidget(pageControl), m_pageControl(pageControl) {}

QString TevTabSheet::Caption() const
{
    const int at = m_pageControl->indexOf(const_cast<TevTabSheet*>(this));
    return at < 0 ? QString() : m_pageControl->tabText(at);
}

void TevTabSheet::SetCaption(const QString& caption)
{
    const int at = m_pageControl->indexOf(this);
    if (at >= 0)
        m_pageControl->setTabText(at, caption);
}

TevLayOutControl* TevTabSheet::NewLayOutControl()
{
    return TevLayOutControl::CreateByOwner(this);
}

TevPageControl::TevPageControl(QWidget* owner) : ui::PageControl(owner)
{
    connect(this, &ui::PageControl::pageChanged, this, &TevPageControl::PageChanged);
    connect(this, &ui::PageControl::closeRequested, this, [this](int index) {
        if (OnCanClose && !OnCanClose(index))
            return;
        QWidget* page = widget(index);
        removeTab(index);
        delete page;
        emit PageClosed();
    });
}

TevPageControl* TevPageControl::CreateByOwner(QWidget* aWinColtrol)
{
    auto* pc = new TevPageControl(aWinColtrol);
    ui::setAlign(pc, ui::Align::Client);
    return pc;
}

TevTabSheet* TevPageControl::NewTabSheet(const QString& caption)
{
    auto* sheet = new TevTabSheet(this);
    addTab(sheet, caption);
    return sheet;
}

TevLayOutControl* TevPageControl::NewLayOutControl(const QString& caption)
{
    return NewTabSheet(caption)->NewLayOutControl();
}

void TevPageControl::PageChanged(int index)
{
    if (m_maxActiveCloseIndex < 0)
        return;
    setCloseButtons(index >= m_maxActiveCloseIndex ? CloseButtons::ActiveTabOnly : CloseButtons::None);
}

}  // namespace casedesk

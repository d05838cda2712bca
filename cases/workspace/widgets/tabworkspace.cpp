#include "cases/workspace/widgets/tabworkspace.h"

#include "platform/ui/docklayout.h"

namespace casedesk {

TxxTabSheet::TxxTabSheet(TevPageControl* aPC, const QString& aID, const QString& aCaption)
    : TevTabSheet(aPC), ID(aID)
{
    aPC->addTab(this, aCaption);
}

TevTabSheet* OpenFramePage(TevPageControl* aPC, const QString& aCaption, const QString& aID,
                           const FrameFactory& aFrame)
{
    for (int i = 0; i < aPC->count(); ++i) {
        if (GetPageID(aPC->widget(i)) == aID) {
            aPC->setCurrentIndex(i);
            return static_cast<TevTabSheet*>(aPC->widget(i));
        }
    }
    const int previous = aPC->currentIndex();
    auto* sheet = new TxxTabSheet(aPC, aID, aCaption);
    if (aFrame) {
        try {
            QWidget* frame = aFrame(sheet);
            frame->setParent(sheet);
            ui::setAlign(frame, ui::Align::Client);
        } catch (...) {
            delete sheet;
            aPC->setCurrentIndex(previous);
            throw;
        }
    }
    aPC->setCurrentWidget(sheet);
    return sheet;
}

QString GetPageID(const QWidget* aSheet)
{
    const auto* sheet = qobject_cast<const TxxTabSheet*>(aSheet);
    return sheet ? sheet->ID : QString();
}

void UpdatePageCloseButton(TevPageControl* aPC, int aIndex)
{
    aPC->setCloseButtons(aIndex < aPC->currentIndex() ? ui::PageControl::CloseButtons::ActiveTabOnly
                                                      : ui::PageControl::CloseButtons::None);
}

}  // namespace casedesk

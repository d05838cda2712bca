#include "cases/workspace/widgets/tabworkspace.h"

#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "platform/ui/docklayout.h"
#include "platform/ui/fieldstops.h"
#include "platform/ui/layoutcontrol.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace casedesk {
namespace {

// The rows a grid of a case frame shows however little room its tab has: the frame scrolls as a
// whole instead (a grid whose screen fixed its height keeps it).
constexpr int kCaseGridRows = 5;

void GiveGridsTheirRows(QWidget* frame)
{
    for (TevGrid* grid : frame->findChildren<TevGrid*>())
        if (ui::controlHeight(grid) == 0)
            grid->SetMinimumRows(kCaseGridRows);
}

}  // namespace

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
            ShowFramePage(aPC, i);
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
            GiveGridsTheirRows(frame);
        } catch (...) {
            delete sheet;
            aPC->setCurrentIndex(previous);
            throw;
        }
    }
    ShowFramePage(aPC, aPC->indexOf(sheet));
    return sheet;
}

void ShowFramePage(TevPageControl* aPC, int aIndex)
{
    aPC->setCurrentIndex(aIndex);
    QWidget* page = aPC->widget(aIndex);
    QWidget* focus = QApplication::focusWidget();
    if (!page || (focus && focus->window() != aPC->window()))
        return;
    if (focus && page->isAncestorOf(focus) && ui::isFieldStop(*focus, *page))
        return;  // the field the page last had, given back by the page control
    if (QWidget* field = ui::firstFieldStop(*page))
        field->setFocus(Qt::OtherFocusReason);
}

void CloseFramePage(TevPageControl* aPC, const QString& aID)
{
    if (aID.isEmpty())
        return;
    for (int i = aPC->count() - 1; i > 0; --i)
        if (GetPageID(aPC->widget(i)) == aID)
            delete aPC->widget(i);
}

namespace {

// The tab in front, in the window in front.
void BringForward(TevTabSheet* sheet)
{
    sheet->PageControl()->setCurrentWidget(sheet);
    for (QWidget* w = sheet; w; w = w->parentWidget())
        if (auto* window = qobject_cast<QMdiSubWindow*>(w)) {
            if (window->isMinimized())
                window->showMaximized();
            if (QMdiArea* area = window->mdiArea())
                area->setActiveSubWindow(window);
            break;
        }
}

}  // namespace

bool OfferUploadBeforeClosing(QWidget* aSheet, const std::function<bool()>& pending,
                              const std::function<void()>& upload)
{
    if (!pending())
        return true;
    if (auto* sheet = qobject_cast<TevTabSheet*>(aSheet))
        BringForward(sheet);
    if (!AskYesNo(QStringLiteral("資料未上傳, 是否上傳"), true))
        return true;
    upload();
    return !pending();
}

bool OfferUploadOfEveryCaseTab(TevPageControl* aPC, const std::function<bool(int index)>& offer)
{
    for (int i = 1; i < aPC->count(); ++i)
        if (!offer(i))
            return false;
    return true;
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

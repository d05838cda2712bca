/*
 * Hosts a page document's form in a confirm dialog. BuildControls sets up the base dialog, lets a
 * subclass add its rows, then opens the document and places its form. Execute runs the dialog and
 * settles whether the document keeps its edited text; the two free functions differ just in the
 * mode they pass.
 */
#include "pages/widgets/pagedialog.h"

#include "ebook/widgets/edtcontroler.h"
#include "ebook/widgets/viecontroler.h"
#include "framework/gui/dialogsizes.h"

#include <algorithm>

namespace casedesk::pages {

TPageDocumentDialog::TPageDocumentDialog(PageDocument& document, ebook::EBookMode mode, QWidget* AOwner)
    : TAskConfirmDialog(AOwner), FDocument(document), FMode(mode)
{
}

void TPageDocumentDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    QWidget* first = BuildHead();
    // The two controllers are different types, so one branch is cast to their common base to give
    // the conditional a single reference type.
    ebook::TEBookWidgetControler& controler =
        FMode == ebook::EBookMode::Edit
            ? static_cast<ebook::TEBookWidgetControler&>(FDocument.Open<ebook::TEBookEdtControler>())
            : FDocument.Open<ebook::TEBookVieControler>();
    FEBookFrame = controler.EBookFrame();
    // The form fills the main group below the rows of the head (which may stand in it too).
    lcDialog->Group()->NewControl(avClient, ahClient, FEBookFrame, QString());
    SetActiveControl(first ? first : FEBookFrame->FirstControl());
    SetWidth(controler.nMaxWidth + 40);
    // A screen 1080 high gives min(1030, 1010) = 1010; one 900 high gives 850.
    SetHeight(std::min(ScreenSize().height() - 50, 1010));
}

bool TPageDocumentDialog::Execute()
{
    const bool confirmed = TAskConfirmDialog::Execute();
    // Only a confirmed edit leaves its text in the document.
    if (!confirmed || FMode == ebook::EBookMode::View)
        FDocument.Close();
    return confirmed;
}

namespace {

bool runPageDialog(PageDocument& document, ebook::EBookMode mode, const QString& caption, QWidget* owner)
{
    auto dialog = TEvCustomDialog::Create<TPageDocumentDialog>(document, mode, owner);
    dialog->SetCaption(caption);
    return dialog->Execute();
}

}  // namespace

bool EditPageDocument(PageDocument& document, const QString& caption, QWidget* owner)
{
    return runPageDialog(document, ebook::EBookMode::Edit, caption, owner);
}

bool ViewPageDocument(PageDocument& document, const QString& caption, QWidget* owner)
{
    return runPageDialog(document, ebook::EBookMode::View, caption, owner);
}

}  // namespace casedesk::pages

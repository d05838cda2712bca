#pragma once
// A page document in a dialog: the page's form on the edit controller (or, to look only, the
// view controller) filling the dialog above its confirm and cancel buttons. The dialog is as wide
// as the page plus 40 pixels and as high as the screen less 50, at most 1010; a caller with other
// rules sets the size after Create.
//
//   pages::PageDocument page(pages::PageBook::InspectionReport, code, *dataField, records);
//   if (pages::EditPageDocument(page, caption, this))
//       page.WriteBack();
//
// The case dialogs derive from it and put their own rows above the form (BuildHead). Tab goes
// from those rows through the form's editors in their order to the buttons.

#include "ebook/placing.h"
#include "ebook/widgets/frame.h"
#include "framework/gui/dialogs.h"
#include "pages/pagedocument.h"

#include <QPointer>

namespace casedesk::pages {

class TPageDocumentDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    // The document's page opens on the controller of mode when the dialog is built.
    TPageDocumentDialog(PageDocument& document, ebook::EBookMode mode, QWidget* AOwner = nullptr);

    PageDocument& Document() const { return FDocument; }
    ebook::EBookMode Mode() const { return FMode; }
    // The page's form (owned by the document's controller; gone once the document is closed).
    ebook::TEBookFrame* EBookFrame() const { return FEBookFrame; }

    // Shows the dialog; true when confirmed. A cancelled edit, and any view, closes the document
    // (back to its stored text), so only a confirmed edit can be written back.
    bool Execute() override;

protected:
    void BuildControls() override;
    // Rows above the form (a page note, an import button); nothing here. The control the dialog
    // opens in, when the rows hold one; else it opens in the form's first (FirstControl).
    virtual QWidget* BuildHead() { return nullptr; }

private:
    PageDocument& FDocument;
    ebook::EBookMode FMode;
    QPointer<ebook::TEBookFrame> FEBookFrame;
};

// The document's page to edit (the edit controller) or to look at (the view controller), in a
// dialog captioned caption; true when the user confirmed. Nothing is written: after a confirmed
// edit the document holds the edited text (SortedData, Changed, WriteBack); after a cancelled one
// or a view it holds the stored text.
bool EditPageDocument(PageDocument& document, const QString& caption, QWidget* owner = nullptr);
bool ViewPageDocument(PageDocument& document, const QString& caption, QWidget* owner = nullptr);

}  // namespace casedesk::pages

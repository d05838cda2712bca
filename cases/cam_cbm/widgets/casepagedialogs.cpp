/*
 * Wraps the current page of a case's book as a page document and runs the dialogs that edit it,
 * show it or pick a saved page for it. An edit builds a CasePage from the frame's fields, lets the
 * dialog work on the document and the note, and ends in Finish, which either cancels the page
 * record or posts it and then writes the document back. The saved-page picker serves the edit
 * dialog: its chosen text goes to the document's controler, not straight into the record.
 */
#include "cases/cam_cbm/widgets/casepagedialogs.h"

#include "ebook/widgets/edtcontroler.h"
#include "framework/data/servergencds.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "shell/data/pubrmcds.h"
#include "shell/mainform.h"

namespace casedesk::camrm {

// A case or page record of the frame as a book page reads it: the current row's field texts.
class CasePage::Record : public ebook::BookRecord {
public:
    explicit Record(const TServerGenCDS& dataSet) : m_dataSet(dataSet) {}
    QString FieldText(const QString& fieldName) const override
    {
        // Looked up at each call, so the answer follows the dataset's current row; the frame must
        // stay on the page while the document is in use.
        return m_dataSet.ClientDataSet()->FieldByName(fieldName)->AsString();
    }

private:
    const TServerGenCDS& m_dataSet;
};

// The document holds plain pointers to the two records, so they must be declared before it in the
// class: built first, destroyed last.
CasePage::CasePage(const CasePageSets& sets)
    : m_case(std::make_unique<Record>(*sets.cases)),
      m_page(std::make_unique<Record>(*sets.pages)),
      m_document(std::make_unique<pages::PageDocument>(sets.book, sets.code->AsInteger(), *sets.pageData,
                                                       pages::PageRecords{m_case.get(), m_page.get()}))
{
}

// Defined here because Record is complete only in this file, and the unique_ptr members need it
// complete to delete it.
CasePage::~CasePage() = default;

TCasePageEditDialog::TCasePageEditDialog(const CasePageSets& sets, pages::PageDocument& document)
    : pages::TPageDocumentDialog(document, ebook::EBookMode::Edit), FSets(sets)
{
}

bool TCasePageEditDialog::Finish(const CasePageSets& sets, CasePage& page, bool confirmed)
{
    // The note editor is bound to the page record itself, so a cancelled dialog has to drop that
    // record's edit; the document is just not written back.
    if (!confirmed) {
        sets.pages->Cancel();
        return false;
    }
    // The page note is edited in the dialog too; the page text only when it changed.
    sets.pages->Post();
    // Answers for the page text alone: an edit that changes only the note is posted and still
    // gives false.
    return page.Document().WriteBack();
}

QWidget* TCasePageEditDialog::BuildHead()
{
    lcDialog->DataSource = FSets.pages->NewDataSource();
    TevLayoutGroup* row = lcDialog->Group()->NewSubHoriGroup(avTop, ahClient, QString());
    TevDBTextEdit* note = row->NewDBTextEdit(avTop, ahClient, FSets.note);
    row->NewButton(lcDialog->NewAction(
                       QStringLiteral("匯入常用頁面"), [this] { ImportSavedPage(); }, nullptr),
                   ahRight, avTop);
    return note;
}

bool TCasePageEditDialog::ChooseSavedPage(QString& pageData)
{
    auto dialog = TEvCustomDialog::Create<TCasePageDialog>(FSets);
    if (!dialog->Execute())
        return false;
    pageData = dialog->ChosenPageData();
    return true;
}

void TCasePageEditDialog::ImportSavedPage()
{
    QString pageData;
    // A cancelled picker leaves the editors as they were. The unchecked cast relies on the
    // controler being the editing one.
    if (ChooseSavedPage(pageData))
        static_cast<ebook::TEBookEdtControler*>(Document().Controler())->ReadLoad(pageData);
}

TCasePageViewDialog::TCasePageViewDialog(const CasePageSets&, pages::PageDocument& document)
    : pages::TPageDocumentDialog(document, ebook::EBookMode::View)
{
}

TCasePageDialog::TCasePageDialog(const CasePageSets& sets) : FSets(sets) {}

TCasePageDialog::~TCasePageDialog() = default;

void TCasePageDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(600);
    SetHeight(400);
    // Made before the list, which is opened on it; ChosenPageData uses it again after the dialog
    // was confirmed, so the caller must still hold the dialog then.
    oCon = NewMainConnection<pubrm::TPubRMDataSnapConnection>(this);
    cdCodeUser = FSets.newSavedPages(oCon, FSets.code->AsInteger());
    cdCodeUser->Open();
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("自定頁面"));
    group->NewGrid(avClient, ahClient)
        ->NewRecordView(cdCodeUser->NewDataSource(), true)
        ->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool TCasePageDialog::CanFinish()
{
    // Null until BuildControls has run. An empty list can't be confirmed, so ChosenPageData has a
    // row to read.
    return cdCodeUser && !cdCodeUser->IsEmpty();
}

QString TCasePageDialog::ChosenPageData() const
{
    return FSets.savedPageData(
        oCon, cdCodeUser->ClientDataSet()->FieldByName(QStringLiteral("PAGEGUID"))->AsString());
}

}  // namespace casedesk::camrm

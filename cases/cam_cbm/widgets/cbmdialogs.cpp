/*
 * Fits the shared case dialogs to the site-inspection datasets. The page dialogs pass the frame's
 * book, datasets and fields to their base classes in one bundle and then set their own size. The
 * attachment deletion dialog collects deletions in the caller's dataset and applies them on
 * confirmation or discards them on cancel. The new-case dialog opens its own datasets, and a
 * change of the kind leads to the search for the earlier case, whose data is copied into the new
 * one.
 */
#include "cases/cam_cbm/widgets/cbmdialogs.h"

#include "cases/cam_cbm/cbmnewcase.h"
#include "cases/cam_cbm/widgets/cbmframe.h"
#include "framework/core/guid.h"
#include "shell/authority.h"
#include "framework/gui/dialogsizes.h"
#include "framework/gui/grids/grids.h"
#include "shell/data/pubrmcds.h"

#include <algorithm>

namespace casedesk::cbmrm {
namespace {

// The site-inspection page dialogs: 35 pixels wider than the page, at most 850 high.
void SizeToPage(TAskConfirmDialog& dialog, const pages::PageDocument& document)
{
    // A page 700 wide gives a dialog of 735. On a screen 768 high the height is 718, and on one
    // 1080 high the limit of 850 applies.
    dialog.SetWidth(document.Controler()->nMaxWidth + 35);
    dialog.SetHeight(std::min(ScreenSize().height() - 50, 850));
}

}  // namespace

camrm::CasePageSets SiteInspectionPageSets(TCBMFrame* aCBMFrame)
{
    // The bundle holds the frame's own dataset and field pointers, so it is usable only while the
    // frame lives.
    camrm::CasePageSets s;
    s.book = pages::PageBook::SiteInspection;
    s.cases = aCBMFrame->cdCBM;
    s.pages = aCBMFrame->cdCBMPage;
    s.code = aCBMFrame->cdCBMPage->CBMCODEID;
    s.pageData = aCBMFrame->cdCBMPage->CBMDATA;
    s.note = aCBMFrame->cdCBMPage->CBMPAGENOTE;
    s.pageName = aCBMFrame->cdCBMPage->FCBMPageName;
    // Captures nothing and works on the connection it is given. The list is returned with its code
    // set but not yet opened.
    s.newSavedPages = [](pubrm::TPubRMDataSnapConnection* con, int code) {
        auto* list = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCBMCodeUserCDS>(con);
        list->ParamCBMCODEID->setAsInteger(code);
        return list;
    };
    // The temporary dataset is freed on return. A GUID without a stored page gives an empty string
    // rather than an error.
    s.savedPageData = [](pubrm::TPubRMDataSnapConnection* con, const QString& pageGuid) {
        std::unique_ptr<pubrm::TCBMCodePageCDS> page(
            pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCBMCodePageCDS>(con));
        page->ParamPAGEGUID->setAsString(pageGuid);
        page->Open();
        return page->IsEmpty() ? QString() : page->PAGEDATA->AsString();
    };
    return s;
}

TCBMPageEditDialog::TCBMPageEditDialog(TCBMFrame* aCBMFrame, pages::PageDocument& document)
    : camrm::TCasePageEditDialog(SiteInspectionPageSets(aCBMFrame), document)
{
}

bool TCBMPageEditDialog::EditPage(TCBMFrame* aCBMFrame)
{
    return TCasePageEditDialog::EditPage<TCBMPageEditDialog>(SiteInspectionPageSets(aCBMFrame), aCBMFrame);
}

void TCBMPageEditDialog::BuildControls()
{
    // The base builds the controls first, so that the size set afterwards is the one that stays.
    camrm::TCasePageEditDialog::BuildControls();
    SizeToPage(*this, Document());
}

TCBMPageViewDialog::TCBMPageViewDialog(TCBMFrame* aCBMFrame, pages::PageDocument& document)
    : camrm::TCasePageViewDialog(SiteInspectionPageSets(aCBMFrame), document)
{
}

void TCBMPageViewDialog::ViewPage(TCBMFrame* aCBMFrame)
{
    TCasePageViewDialog::ViewPage<TCBMPageViewDialog>(SiteInspectionPageSets(aCBMFrame), aCBMFrame);
}

void TCBMPageViewDialog::BuildControls()
{
    camrm::TCasePageViewDialog::BuildControls();
    SizeToPage(*this, Document());
}

// Maintenance deletion ---------------------------------------------------------------------------

TPeloCBMDelAttsDialog::TPeloCBMDelAttsDialog(TBaseGenCDS* aAtts) : FAtts(aAtts) {}

void TPeloCBMDelAttsDialog::AddButtons()
{
    // The update handler tests gvCBMAtts because the pointer is null until BuildControls has made
    // the grid. After that the button follows the selection.
    acDelete = lcDialog->NewAction(
        QStringLiteral("刪除"), [this] { DeleteSelected(); },
        [this] { acDelete->setEnabled(gvCBMAtts && !gvCBMAtts->SelectedRows().isEmpty()); });
    lgBottom->NewButton(acDelete, ahLeft, avTop);
}

void TPeloCBMDelAttsDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    // The size follows the screen: 1920 by 1080 gives a dialog 1820 wide and 880 high.
    const QSize screen = ScreenSize();
    SetHeight(screen.height() - 200);
    SetWidth(screen.width() - 100);
    gvCBMAtts = lcDialog->Group()->NewGrid(avClient, ahClient)->NewMultiSelectView(FAtts->NewDataSource());
}

void TPeloCBMDelAttsDialog::DeleteSelected()
{
    std::unique_ptr<TBookmarkList> selected = gvCBMAtts->GetBookmarkList();
    FAtts->DisableControls();
    try {
        // Deleting moves the rows of the later bookmarks: each is reached before any deletion.
        std::vector<data::Bookmark> rows;
        // NextBookmark moves FAtts to the next selected row, and the row's own bookmark is kept
        // for the second pass.
        while (selected->NextBookmark())
            rows.push_back(FAtts->Bookmark());
        for (const data::Bookmark& row : rows) {
            FAtts->setBookmark(row);
            FAtts->Delete();
        }
    } catch (...) {
        // The controls are switched on again on the failing path too, otherwise the grid would
        // stay frozen while the error is shown.
        FAtts->EnableControls();
        throw;
    }
    FAtts->EnableControls();
}

void TPeloCBMDelAttsDialog::OnCancel()
{
    // The deletions are still pending in the dataset, so dropping its changes brings the rows
    // back.
    FAtts->CancelUpdates();
}

bool TPeloCBMDelAttsDialog::DoFinish()
{
    // An exception raised here leaves before the base DoFinish runs, which is what keeps the
    // dialog open.
    ApplyOrRaise(*FAtts, DeletionRefusedMessage);
    return TAskConfirmDialog::DoFinish();
}

// The new case ----------------------------------------------------------------------------------

TCAMOriDialog::TCAMOriDialog(TCBMRMDataSnapConnection* aCon, const camrm::EarlierReviewSearch& start)
    : TOriginalCaseDialog([aCon] { return TBaseCBMRMCDS::CreateByConnection<cbmrm::TCAMOriListCDS>(aCon); },
                          [](bool ticked, bool hasRows, bool) { return OriginalCaseHint(ticked, hasRows); },
                          OriginalCaseMayBeMissing(AuthorityIndex), start)
{
}

void TCAMOriDialog::BuildControls()
{
    // FList is read only after the base has built its controls. The cast holds because the factory
    // given to the constructor creates a TCAMOriListCDS.
    TOriginalCaseDialog::BuildControls();
    cdCAMOriList = static_cast<cbmrm::TCAMOriListCDS*>(FList.get());
}

TCBMNewDialog::TCBMNewDialog(TCBMRMDataSnapConnection* aCon) : oCon(aCon) {}

TCBMNewDialog::~TCBMNewDialog()
{
    // Deleting the null pointers is harmless when OpenDataSets never ran.
    delete cdCBM;
    delete cdCBMKD;
}

camrm::NewCaseSets TCBMNewDialog::OpenDataSets()
{
    cdCBMKD = TBaseCBMRMCDS::CreateByConnection<TCBMKDCDS>(oCon);
    cdCBMKD->Open();
    cdCBM = TBaseCBMRMCDS::CreateByConnection<TCBMCDSEx>(oCon);
    cdCBMKS = TBaseGenCDS::CreateByDataSetField<TCBMKSCDS>(cdCBM, cdCBM->qCBMKS);
    // The key must be set before Open. A fresh GUID matches no stored case.
    cdCBM->ParamCBMID->setAsString(NewGuidString());
    cdCBM->Open();
    camrm::NewCaseSets s;
    s.cases = cdCBM;
    s.catalogue = cdCBMKD;
    s.chosenKinds = cdCBMKS;
    // The initializer is positional, so the fields must stay in the order in which NewCaseFields
    // declares them.
    s.f = camrm::NewCaseFields{cdCBM->CBMNAME, cdCBM->ADDR,   cdCBM->KIND,    cdCBM->USELIC, cdCBM->BUILDLIC,
                               cdCBM->BHEIGHT, cdCBM->UFLOOR, cdCBM->ALLAREA, cdCBM->S204,   cdCBM->S204Name};
    s.useType = cdCBM->USETYPE;
    s.buildDate = cdCBM->BUILDDATE;
    s.downFloors = cdCBM->DFLOOR;
    s.caseArea = cdCBM->CASEAREA;
    s.uses = cdCBM->cdS204;
    s.catalogueId = cdCBMKD->CBMKDID;
    s.catalogueName = cdCBMKD->CBMKDNAME;
    s.chosenId = cdCBMKS->CBMKDID;
    s.chosenName = cdCBMKS->CBMKDNAME;
    s.kindList = NewSiteInspectionKinds(AuthorityIndex);
    return s;
}

void TCBMNewDialog::LinkOriginalCase()
{
    // Clearing the kind, as the cancelled search below does, must not start another search.
    if (cdCBM->KIND->AsString().isEmpty())
        return;
    const camrm::EarlierReviewSearch start{cdCBM->CBMNAME->AsString(), cdCBM->ADDR->AsString(),
                                           cdCBM->BUILDLIC->AsString(), cdCBM->USELIC->AsString()};
    auto picker = TEvCustomDialog::Create<TCAMOriDialog>(oCon, start);
    // The record has to be in edit state before either outcome changes its fields.
    cdCBM->Edit();
    if (!picker->Execute()) {
        cdCBM->KIND->Clear();
        return;
    }
    if (picker->CannotFind())
        cdCBM->CAMID->Clear();
    else
        CopyOriginalCase(*picker->cdCAMOriList, *cdCBM);
}

}  // namespace casedesk::cbmrm

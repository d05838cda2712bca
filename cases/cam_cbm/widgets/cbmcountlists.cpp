/*
 * Shows one count list of a case in a grid and hands its rows to the report preview. Grid, pending
 * check, upload and register all work on the one dataset the frame owns, which must outlive the
 * tab.
 */
#include "cases/cam_cbm/widgets/cbmcountlists.h"

#include "cases/cam_cbm/widgets/printdocumentpdf.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/pagecontrol.h"

namespace casedesk::cbmrm {

TCBMCountListTab* TCBMCountListTab::AddTo(TevPageControl* pages, TCBMCDS* cbm, const CBMCountList& list,
                                          bool editable)
{
    return new TCBMCountListTab(pages->NewTabSheet(list.caption), cbm, list, editable);
}

TCBMCountListTab::TCBMCountListTab(QWidget* parent, TCBMCDS* cbm, const CBMCountList& list, bool editable)
    : TevLayOutControl(parent), m_cbm(cbm), m_list(list)
{
    acRegister = NewAction(
        QStringLiteral("清冊"), [this] { PrintCountList(); }, nullptr);
    ButtonGroup()->NewButton(acRegister, ahLeft, avTop);
    TevGrid* grid = Group()->NewGrid(avClient, ahClient);
    // Both views sit on the list's own dataset, so what is typed here is what HasPendingChanges
    // and ApplyChanges see.
    if (editable)
        m_view = grid->NewRecordInsert(m_list.dataSet->NewDataSource());
    else
        m_view = grid->NewRecordView(m_list.dataSet->NewDataSource(), true);
}

bool TCBMCountListTab::HasPendingChanges()
{
    return m_list.dataSet->CheckCanApply();
}

int TCBMCountListTab::ApplyChanges()
{
    return m_list.dataSet->ApplyUpdates(0);
}

void TCBMCountListTab::PrintCountList()
{
    // The register is built anew at each call, from the rows as they then stand.
    cases::ShowDocumentReport(CountRegister(*m_cbm, m_list), m_list.dataSet->ClientDataSet(), this);
}

}  // namespace casedesk::cbmrm

/*
 * Shows a case's defects in a read-only grid and hands them, with the case's values, to the report
 * preview. Both datasets belong to the frame and must outlive the tab.
 */
#include "cases/cam_cbm/widgets/cbmdefects.h"

#include "cases/cam_cbm/cbmdefects.h"
#include "cases/cam_cbm/widgets/printdocumentpdf.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/pagecontrol.h"

namespace casedesk::cbmrm {

TCBMDefectsTab* TCBMDefectsTab::AddTo(TevPageControl* pages, TCBMCDS* cbm, TCBMCKCDS* defects)
{
    return new TCBMDefectsTab(pages->NewTabSheet(QStringLiteral("峻工查驗")), cbm, defects);
}

TCBMDefectsTab::TCBMDefectsTab(QWidget* parent, TCBMCDS* cbm, TCBMCKCDS* defects)
    : TevLayOutControl(parent), m_cbm(cbm), m_defects(defects)
{
    acDefectList = NewAction(
        QStringLiteral("缺失表"), [this] { PrintDefectList(); },
        [this] { AcNotEmpty(*m_defects, acDefectList); });
    ButtonGroup()->NewButton(acDefectList, ahLeft, avTop);
    m_view = Group()->NewGrid(avClient, ahClient)->NewRecordView(m_defects->NewDataSource(), true);
    // The classification names run far shorter than their fields: half their widths keeps the
    // memo in view beside them.
    const auto& columns = m_view->Columns();
    // The index serves both the column list and the view, so the two must run in the same order.
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c]->Field() == m_defects->CBMERR1NAME || columns[c]->Field() == m_defects->CBMERR2NAME ||
            columns[c]->Field() == m_defects->CBMERR3NAME) {
            // A width of 200 becomes 100, stored in the column and set on the view so that they
            // agree.
            columns[c]->Width /= 2;
            m_view->setColumnWidth(static_cast<int>(c), columns[c]->Width);
        }
    // Comes after the loop so that it finds the narrowed columns.
    m_view->AutoMemoWidth();
}

void TCBMDefectsTab::PrintDefectList()
{
    cases::ShowDocumentReport(DefectRecord(*m_cbm, *m_defects), m_defects->ClientDataSet(), this);
}

}  // namespace casedesk::cbmrm

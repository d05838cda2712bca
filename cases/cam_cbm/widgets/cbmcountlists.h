#pragma once
// The site-inspection case frame's tabs of the second authority's count lists
// (cases/cam_cbm/cbmcountlists.h): the list in a grid, edited in place (rows added, changed and
// deleted) while the case is neither closed nor in signing and read only otherwise, and "清冊",
// which shows the list's register in the report preview (in any state, unsaved rows included). The list's
// changes wait for the frame's "存檔上傳".
//
// The frame opens the lists and adds their tabs last, detectors first:
//   cdCBMZ1 = OpenCountList<TCBMZ1CDSEx>(oCon, cdCBM);
//   cdCBMZ2 = OpenCountList<TCBMZ2CDSEx>(oCon, cdCBM);
//   tsCBMZ1 = TCBMCountListTab::AddTo(pcTabs, cdCBM, DetectorCounts(cdCBMZ1), editable);
//   tsCBMZ2 = TCBMCountListTab::AddTo(pcTabs, cdCBM, ResidentialAlarmCounts(cdCBMZ2), editable);
// and, in "存檔上傳" after the case is applied, tsCBMZ1->ApplyChanges(), then tsCBMZ2's.

#include "cases/cam_cbm/cbmcountlists.h"
#include "framework/gui/layout.h"

namespace casedesk {
class TevBaseGridView;
class TevPageControl;
}  // namespace casedesk

namespace casedesk::cbmrm {

class TCBMCountListTab : public TevLayOutControl {
    Q_OBJECT
public:
    // The entry point: appends the tab captioned with the list's caption to the frame's page
    // control. cbm is the case (its values head the register); editable: the case is neither
    // closed nor in signing. The datasets stay the frame's.
    static TCBMCountListTab* AddTo(TevPageControl* pages, TCBMCDS* cbm, const CBMCountList& list,
                                   bool editable);

    // Fills parent (the tab's sheet).
    TCBMCountListTab(QWidget* parent, TCBMCDS* cbm, const CBMCountList& list, bool editable);

    // True while the list has rows being edited or changes not yet applied.
    bool HasPendingChanges();
    // Posts the row being edited and applies the list's changes, none refused; rows the server
    // refuses go to the reconcile-error form. Answers the number refused.
    int ApplyChanges();

    // "清冊": always enabled.
    TevAction* acRegister = nullptr;
    TevBaseGridView* View() const { return m_view; }

    // The register in the report preview (which prints it or saves it as PDF).
    void PrintCountList();

private:
    TCBMCDS* m_cbm;
    CBMCountList m_list;
    TevBaseGridView* m_view = nullptr;
};

}  // namespace casedesk::cbmrm

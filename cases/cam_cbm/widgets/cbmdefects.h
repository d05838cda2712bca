#pragma once
// The site-inspection case frame's tab "峻工查驗": the authority's completion-inspection defects of
// the case in a read-only grid, and "缺失表", which prints them as the defect record
// "峻工查驗缺失記錄" (cases/cam_cbm/cbmdefects.h) in the report preview.
//
// The frame adds it, for an authority whose profile has SCBMCKFunc, once its case is open:
//   TCBMDefectsTab::AddTo(pcTabs, cdCBM, cdCBMCK);  // cdCBMCK on cdCBM->qCBMCK

#include "cases/cam_cbm/cbmrmcds.h"
#include "framework/gui/layout.h"

namespace casedesk {
class TevPageControl;
class TevRecordGridView;
}  // namespace casedesk

namespace casedesk::cbmrm {

class TCBMDefectsTab : public TevLayOutControl {
    Q_OBJECT
public:
    // The entry point: appends the tab "峻工查驗" to the frame's page control, showing defects
    // (the case's nested qCBMCK) and printing them with cbm's values. Both stay the frame's.
    static TCBMDefectsTab* AddTo(TevPageControl* pages, TCBMCDS* cbm, TCBMCKCDS* defects);

    // Fills parent (the tab's sheet).
    TCBMDefectsTab(QWidget* parent, TCBMCDS* cbm, TCBMCKCDS* defects);

    // "缺失表": enabled while there are defects.
    TevAction* acDefectList = nullptr;
    TevRecordGridView* View() const { return m_view; }

    // The defect record in the report preview (which prints it or saves it as PDF).
    void PrintDefectList();

private:
    TCBMCDS* m_cbm;
    TCBMCKCDS* m_defects;
    TevRecordGridView* m_view = nullptr;
};

}  // namespace casedesk::cbmrm

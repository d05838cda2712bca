#pragma once
// The site-inspection case frame: one case on a tab of the site-inspection list window, the
// tab's key being the case key. The frame owns a connection of its own to "ICBMRM" and the
// case with its nested details.
//
//   OpenFramePage(pcCBM, caption, cbmId, [](QWidget* owner) { return TBaseFrame::Create<TCBMFrame>(owner);
//   });
//
// The list window reads cdCBM (CheckCanApply / ApplyUpdates) when a case tab closes.

#include "cases/cam_cbm/cbmrmcdsex.h"
#include "framework/gui/baseframe.h"

namespace casedesk::cbmrm {

class TCBMFrame : public TBaseFrame {
    Q_OBJECT
public:
    // aOwner is the case's tab (a TxxTabSheet); its key is the case to open.
    explicit TCBMFrame(QWidget* aOwner);

    // True when the case or one of its nested details has changes not yet applied.
    bool HasPendingChanges();
    // "存檔上傳": posts the nested details being edited, then applies the case with all nested
    // changes in one request. Returns the error count.
    int SaveAndUpload();

    TCBMRMDataSnapConnection* oCon = nullptr;
    TCBMCDSEx* cdCBM = nullptr;
    TCBMManCDSEx* cdCBMMan = nullptr;
    TCBMFloorCDSEx* cdCBMFloor = nullptr;
    TCBMPageCDSEx* cdCBMPage = nullptr;
    TCBMAttsCDSEx* cdCBMAtts = nullptr;

private:
    friend class TBaseFrame;
    void AfterConstruction() override;
    void OpenDataSets();
};

}  // namespace casedesk::cbmrm

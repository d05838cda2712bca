#pragma once
// The plan-review case frame: one case on a tab of the list window, the tab's key being the
// case key. The frame owns a connection of its own to "ICAMRM" and every dataset of the case;
// edits stay on the client until "存檔上傳" (SaveAndUpload).
//
//   OpenFramePage(pcCAM, caption, camId, [](QWidget* owner) { return TCAMFrame::Create<TCAMFrame>(owner); });
//
// The list window reads cdCAM (CheckCanApply / ApplyUpdates) when a case tab closes.

#include "cases/cam_cbm/camrmcdsex.h"
#include "framework/gui/baseframe.h"

namespace casedesk::camrm {

class TCAMFrame : public TBaseFrame {
    Q_OBJECT
public:
    // aOwner is the case's tab (a TxxTabSheet); its key is the case to open.
    explicit TCAMFrame(QWidget* aOwner);

    // True when the case or one of its nested details has changes not yet applied.
    bool HasPendingChanges();
    // "存檔上傳": posts the nested details being edited, then applies the case with all nested
    // changes in one request. Returns the error count.
    int SaveAndUpload();

    TCAMRMDataSnapConnection* oCon = nullptr;
    TCAMCDSEx* cdCAM = nullptr;
    TCAMManCDSEx* cdCAMMan = nullptr;
    TCAMFloorCDSEx* cdCAMFloor = nullptr;
    TCAMPageCDSEx* cdCAMPage = nullptr;
    TCAMAttsCDSEx* cdCAMAtts = nullptr;

protected:
    void AfterConstruction() override;
};

}  // namespace casedesk::camrm

#pragma once
// The pages tab ("消防設備概要表") and the floors tab ("樓層") of the twin case frames (plan
// review, site inspection). The two modules keep the same page and floor fields under their own
// names and their own book; the frame hands them over and says what the tab offers in its
// layout.
//
//   auto* pagesTab = new TCasePagesTab(pageSets, hooks, frame);
//   pagesTab->Build(pcTabs->NewLayOutControl("消防設備概要表"), layout);

#include "cases/cam_cbm/caseframerules.h"
#include "cases/cam_cbm/widgets/casepagedialogs.h"
#include "framework/gui/layout.h"

#include <QObject>

#include <functional>
#include <memory>

namespace casedesk {
class TevBaseGridView;
}
namespace casedesk::pages {
class TBasePageSelectDialog;
}

namespace casedesk::camrm {

struct CasePagesTabHooks {
    // The page picker of "新增" (the module's book).
    std::function<std::unique_ptr<pages::TBasePageSelectDialog>()> newSelectDialog;
    // "編輯" and "查詢" on the current page (the module's page dialogs).
    std::function<void()> editPage;
    std::function<void()> viewPage;
};

class TCasePagesTab : public QObject {
    Q_OBJECT
public:
    // sets: the pages; disp, subDisp: the page's order fields.
    TCasePagesTab(const CasePageSets& sets, data::Field* disp, data::Field* subDisp, CasePagesTabHooks hooks,
                  QObject* parent);
    void Build(TevLayOutControl* lc, const CAMFrameLayout& layout);

    TevAction *acAddPages = nullptr, *acEditPage = nullptr, *acCopyPage = nullptr, *acDeletePage = nullptr,
              *acViewPage = nullptr;

    // "新增": the chosen standard pages appended in the order chosen (not applied).
    void AddPages();
    // "複製": the current page appended again, after the question.
    void CopyPage();

private:
    CasePageSets d;
    data::Field *m_disp, *m_subDisp;
    CasePagesTabHooks m_hooks;
};

// The floors' fields, named alike in both modules.
struct CaseFloorSets {
    TServerGenCDS* floors = nullptr;
    TServerGenCDS* uses = nullptr;  // the building-use list of the S204 column's editor
    QString propertyItems;          // the PROPERTY column's list (a comma text, caserules.h)
    // "上移", "下移", "置頂", "置尾" and their enabling (more than one floor).
    std::function<void()> moveUp, moveDown, moveTop, moveBottom;
    std::function<bool()> canMove;
};

class TCaseFloorsTab : public QObject {
    Q_OBJECT
public:
    TCaseFloorsTab(const CaseFloorSets& sets, QObject* parent);
    void Build(TevLayOutControl* lc, const CAMFrameLayout& layout);

    TevAction *acDeleteFloor = nullptr, *acCopyFloor = nullptr;
    // The floor grid: while the case is editable, floors are added and changed in it (the use
    // from its lookup, the property from its list) and its rows keep the floors' own order.
    TevBaseGridView* gvFloors = nullptr;

    // "複製樓層資料": a floor named in a small dialog, with the current floor's height, areas
    // (not AREA_CHANGE and AREA_TOTAL), use, purposes and property; a failing post cancels it.
    void CopyFloor();

private:
    data::Field* F(const char* name) const;

    CaseFloorSets d;
};

}  // namespace casedesk::camrm

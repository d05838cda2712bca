#pragma once
// The header of a case frame of the twin modules (plan review, site inspection): the case's own
// number and contact, the case actions and "存檔上傳", the assistant, professional and company
// with their "設定"/"查詢" buttons, the officers, the site data with its tools, the application
// kinds and the user memo. The two modules keep the same fields under their own names; the frame
// hands them over in CaseHeaderFields and says what the header offers in its layout.
//
//   CaseHeaderFields f = ...;                // the frame's fields
//   TCaseHeader header(f, layout, state, callbacks);
//   header.Build(lcGroup);                   // lcGroup: the frame's layout, its datasource the case

#include "cases/cam_cbm/caseframerules.h"
#include "framework/data/gencds.h"
#include "framework/gui/layout.h"

#include <functional>
#include <memory>

namespace casedesk {
class TServerGenCDS;
}

namespace casedesk::camrm {

// "案件變更申請": a reason asked for, and a history row "變更申請" with it, the time and the
// user's name applied at once, while the dialog shows (caseKey: the history's case field and the
// case's key).
void RequestCaseChangeInto(TBaseGenCDS* history, data::Field* caseKey, const QString& key);

struct CaseHeaderFields {
    TServerGenCDS* cases = nullptr;  // the case record
    data::Field *userNumber = nullptr, *userMan = nullptr, *userTel = nullptr;
    data::Field *assistantId = nullptr, *assistantName = nullptr;
    data::Field *professionalId = nullptr, *professionalName = nullptr;
    data::Field *companyId = nullptr, *companyName = nullptr;
    data::Field* officerName = nullptr;
    data::Field *useType = nullptr, *buildDate = nullptr, *buildLic = nullptr, *useLic = nullptr;
    data::Field *height = nullptr, *upFloors = nullptr, *downFloors = nullptr, *allArea = nullptr;
    data::Field *caseArea = nullptr, *baseArea = nullptr;
    data::Field *use = nullptr, *useName = nullptr;  // S204 and its lookup name
    TServerGenCDS* uses = nullptr;                   // the use list the lookup offers
    data::Field *name = nullptr, *landLot = nullptr, *addr = nullptr, *kind = nullptr, *userMemo = nullptr;
    TServerGenCDS* kinds = nullptr;  // the case's application kinds (the grid of "申請類別")
    // "施工中防護計畫": the plan row's dataset and field, the application kind's code and name.
    TServerGenCDS* firePlan = nullptr;
    data::Field *firePlanCheck = nullptr, *kindId = nullptr, *kindName = nullptr;
    // The names shown with the case's officer (sub-users and linked users).
    std::function<QStringList()> officerNames;
};

// The header's fields both twins name alike, read from the case record c.
template <class Case>
void SetCommonHeaderFields(CaseHeaderFields& f, Case* c)
{
    f.cases = c;
    f.userMan = c->USERMAN;
    f.userTel = c->USERTEL;
    f.assistantId = c->KaSUBUSERID;
    f.assistantName = c->KaSUBUSERNAME;
    f.professionalId = c->KaUSERID;
    f.professionalName = c->KaUSERNAME;
    f.companyId = c->KaCOMPID;
    f.companyName = c->KaCOMPNAME;
    f.officerName = c->USERNAME;
    f.useType = c->USETYPE;
    f.buildDate = c->BUILDDATE;
    f.buildLic = c->BUILDLIC;
    f.useLic = c->USELIC;
    f.height = c->BHEIGHT;
    f.upFloors = c->UFLOOR;
    f.downFloors = c->DFLOOR;
    f.allArea = c->ALLAREA;
    f.caseArea = c->CASEAREA;
    f.baseArea = c->BASEAREA;
    f.use = c->S204;
    f.useName = c->S204Name;
    f.uses = c->cdS204;
    f.addr = c->ADDR;
    f.kind = c->KIND;
}

// What the header runs that belongs to its frame.
struct CaseHeaderCallbacks {
    std::function<void()> requestCaseChange;
    std::function<void()> exportAttachments;
    std::function<void()> saveAndUpload;
    std::function<bool()> hasPendingChanges;
};

// The names shown with a case's officer: the case's sub-users (SubUsers by the case key
// caseKeyName) and the officer's linked users (UserLinks by USERID).
template <class SubUsers, class UserLinks>
QStringList OfficerNames(TBaseGenCDS* cases, const QString& caseKeyName, const QString& caseKey,
                         const QString& officerId)
{
    QStringList names;
    const auto read = [&names](TBaseGenCDS& list) {
        list.Open();
        for (list.First(); !list.Eof(); list.Next())
            names << list.ClientDataSet()->FieldByName(QStringLiteral("USERNAME"))->AsString();
    };
    std::unique_ptr<SubUsers> subUsers(TBaseGenCDS::CreateByCDS<SubUsers>(cases));
    subUsers->Params().ParamByName(caseKeyName).setAsString(caseKey);
    read(*subUsers);
    std::unique_ptr<UserLinks> links(TBaseGenCDS::CreateByCDS<UserLinks>(cases));
    links->Params().ParamByName(QStringLiteral("USERID")).setAsString(officerId);
    read(*links);
    return names;
}

class TCaseHeader {
public:
    TCaseHeader(const CaseHeaderFields& fields, const CAMFrameLayout& layout, const CAMCaseState& state,
                CaseHeaderCallbacks callbacks);

    // Builds the header at the top of lc (whose data source is the case).
    void Build(TevLayOutControl* lc);

    TevAction* acSaveAndUpload = nullptr;
    TevAction* acCaseChange = nullptr;
    TevAction* acExportAttachments = nullptr;

    // The header's actions on the case record.
    void ChooseAssistant();
    void ChooseProfessional();
    void ChooseCompany();
    void ShowProfessional();
    void ShowCompany();
    void EditBuildPermit();
    void EditUsePermit();
    void EditLandLot();
    void EditCaseAddress();
    void EditFirePlan();

private:
    void BuildPeople(TevLayoutGroup* row);
    void BuildSiteData(TevLayoutGroup* column);
    TevAction* Action(const char* caption, std::function<void()> run);

    CaseHeaderFields f;
    CAMFrameLayout m_layout;
    CAMCaseState m_state;
    CaseHeaderCallbacks m_callbacks;
    TevLayOutControl* m_lc = nullptr;
};

}  // namespace casedesk::camrm

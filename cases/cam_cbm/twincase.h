#pragma once
// What the plan-review module and its twin, the site-inspection module, share on the client: one
// descriptor per module (its names, texts and every difference between the two, each stated
// here), and the dataset classes each twin's shared steps are built from.
//
// Names: a field, parameter or nested detail of a twin is written with "@" for the module code
// ("@ID" is CAMID or CBMID, "q@Atts" qCAMAtts or qCBMAtts); TwinCase::Name fills it in.
//
//   const cases::TwinCase& m = cases::SiteInspection();
//   list->AddSqlParam(CaseListCondition(query, today, m));
//   cases::TwinField(*list, m, "@NAME")->AsString();
//
// The shared steps are templates over a module's dataset classes (PlanReviewTypes,
// SiteInspectionTypes), instantiated for both in their source files.

#include "cases/cam_cbm/camrmcds.h"
#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/cbmrmcds.h"
#include "cases/cam_cbm/cbmrmcdsex.h"

#include <QString>

namespace casedesk::cases {

// The texts that name a module in its list window and its messages.
struct CaseListTexts {
    QString caption;              // "審查案件" / "勘查案件": the window and its list tab
    QString applicationFormName;  // "審查案件申請書.pdf" / "勘查案件申請書.pdf"
    QString copyOpenCase;         // the copy's refusal while the case is open in a tab
    QString copyQuestion;         // "複製本案件到新案件編輯 ?"
    QString nameFilterCaption;    // "申請人(起造人)" / "建物名稱"
    QString testCaseName;         // the name filter's prefill when the test marker file exists;
                                  // empty: no prefill (site inspection)
};

// What the registration checks beyond those of both twins.
struct RegistrationChecks {
    bool returnedDocuments = false;        // first authority: a returned case whose documents were
                                           // not collected (the limit provider) is refused
    bool contactPerson = false;            // third authority: the contact person is required
    bool designChangeSelfCheck = false;    // first authority: a design change needs its supervisor
                                           // and his signed self-check report
    bool approvalDocument = false;         // third authority: an attachment of kind "65" is required
    bool constructionPlanReceipt = false;  // second authority: kind "91" needs an attachment "A1"
    bool defectiveAttachments = false;     // an attachment reviewed "有缺失" is refused
    bool zeroSizeNamesFile = false;        // the zero-size message names the attachment
    bool historyNamesUser = false;         // the history row "掛號" carries the user's name
    bool equipmentCalculator = false;      // second authority: the required-equipment calculator
};

struct TwinCase {
    QString code;  // "CAM" / "CBM"
    CaseListTexts texts;
    QString bulletinSetting;  // the setting of the first authority's bulletin page address
    // The list shows "已校對" for every authority (site inspection), or by the authority's
    // profile switch (plan review).
    bool proofreadColumnAlways = false;
    // A copied floor also takes its changed and total areas (site inspection).
    bool copiesChangedAreas = false;
    // The key of an attachment's content record: a files key of its own (plan review) or the
    // attachment's own key (site inspection).
    QString filesKey;
    RegistrationChecks registration;
    // The closing signature's history row carries the user's name (plan review).
    bool closingHistoryNamesUser = false;

    // The name with "@" read as the module code.
    QString Name(QStringView pattern) const;
};

const TwinCase& PlanReview();
const TwinCase& SiteInspection();

// The field or parameter of a twin's dataset by its "@" name.
data::Field* TwinField(const TServerGenCDS& dataSet, const TwinCase& module, QStringView pattern);
data::Param& TwinParam(TServerGenCDS& dataSet, const TwinCase& module, QStringView pattern);

// The dataset classes of a module's shared steps.
struct PlanReviewTypes {
    using Connection = camrm::TCAMRMDataSnapConnection;
    using Base = camrm::TBaseCAMRMCDS;
    using List = camrm::TCAMListCDS;
    using Case = camrm::TCAMCDS;
    using CaseEx = camrm::TCAMCDSEx;
    using Parties = camrm::TCAMManCDS;
    using Floors = camrm::TCAMFloorCDS;
    using FloorsEx = camrm::TCAMFloorCDSEx;
    using Pages = camrm::TCAMPageCDS;
    using Atts = camrm::TCAMAttsCDS;
    using AttsEx = camrm::TCAMAttsCDSEx;
    using Kinds = camrm::TCAMKSCDS;
    using History = camrm::TCAMHistoryCDS;
    using Files = camrm::TCAMFilesCDS;
    using ArchiveFiles = camrm::T_CAMFilesCDS;
    using Certificates = camrm::TCAMCERCDS;
    using ArchiveCertificates = camrm::T_CAMCERCDS;
    using FirePlan = camrm::TCAMFiCDS;
    using SelfCheckReport = camrm::TCAMManFilesCDS;  // the design change's self-check report
    static const TwinCase& Module() { return PlanReview(); }
    // PreViewCAM of CAMPrintService.
    static QByteArray ApplicationForm(rpc::BinMessage& message, rpc::HttpChannel& channel,
                                      const QString& camId);
};

struct SiteInspectionTypes {
    using Connection = cbmrm::TCBMRMDataSnapConnection;
    using Base = cbmrm::TBaseCBMRMCDS;
    using List = cbmrm::TCBMListCDS;
    using Case = cbmrm::TCBMCDS;
    using CaseEx = cbmrm::TCBMCDSEx;
    using Parties = cbmrm::TCBMManCDS;
    using Floors = cbmrm::TCBMFloorCDS;
    using FloorsEx = cbmrm::TCBMFloorCDSEx;
    using Pages = cbmrm::TCBMPageCDS;
    using Atts = cbmrm::TCBMAttsCDS;
    using AttsEx = cbmrm::TCBMAttsCDSEx;
    using Kinds = cbmrm::TCBMKSCDS;
    using History = cbmrm::TCBMHistoryCDS;
    using Files = cbmrm::TCBMFilesCDS;
    using ArchiveFiles = cbmrm::T_CBMFilesCDS;
    using Certificates = cbmrm::TCBMCERCDS;
    using ArchiveCertificates = cbmrm::T_CBMCERCDS;
    using FirePlan = cbmrm::TCBMFiCDS;
    using ReturnLimit = cbmrm::TCBMLimitCDS;  // a returned case whose documents were not collected
    static const TwinCase& Module() { return SiteInspection(); }
    // PreViewCBM of CBMPrintService.
    static QByteArray ApplicationForm(rpc::BinMessage& message, rpc::HttpChannel& channel,
                                      const QString& cbmId);
};

// A dataset on a twin's connection for the length of one step (the step frees it).
template <class T, class Connection>
std::unique_ptr<T> NewTwinDataSet(Connection* con)
{
    return std::unique_ptr<T>(data::NewDataSet<T>(static_cast<TBaseGenRODataSnapConnection*>(con)));
}

// A nested detail of a twin's dataset by its "@" name (owned by the master).
template <class T>
T* NestedTwinDataSet(TBaseGenCDS* master, const TwinCase& module, QStringView pattern)
{
    return TBaseGenCDS::CreateByDataSetField<T>(master, TwinField(*master, module, pattern));
}

}  // namespace casedesk::cases

#pragma once
// The client-side rules of the supervision datasets, on top of the dataset classes of
// cdmrmcds.h (same providers, parameters and fields), and the per-kind summary of a document
// category. They read the session through CurrentCaseSession() (cases/cam_cbm/casesession.h).
//
//   TCDMCDSEx      new case: key, "編輯中", the user's side (below); SAMKIND "案件類別" for the
//                  fourth authority
//   TCDMATTSCDSEx  a new document gets a new key
//   TCDMAttxCDX    one row per document kind of a category: count, latest upload and note times

#include "cases/cam_cbm/newcase.h"
#include "cases/ccm_cdm/cdmrmcds.h"
#include "platform/data/calcdataset.h"

namespace casedesk::cdmrm {

// The defaults of a new supervision case: a new key and "編輯中"; then, by the user's kind:
//   professional: himself as the professional, nothing else;
//   assistant: himself as the assistant; the professional (and his company) when the picker
//     offers exactly one;
//   inspection company: itself as the company; the professional when the picker offers exactly
//     one (and his company, when the row names one).
void ApplyNewSupervisionDefaults(TCDMCDS& cds, const TKaUserInfo& user, const cases::PickLists& lists);

class TCDMCDSEx : public TCDMCDS {
public:
    using TCDMCDS::TCDMCDS;

    // The new-record step: ApplyNewSupervisionDefaults with the session's user and the pickers'
    // lists read on this dataset's connection.
    void NewRecordDefaults();

protected:
    void DefineDataSet() override;
};

class TCDMATTSCDSEx : public TCDMATTSCDS {
public:
    using TCDMATTSCDS::TCDMATTSCDS;

protected:
    void DefineDataSet() override;
};

// The per-kind summary of one category dataset, which owns it. The table exists after
// construction; ReCalc fills it from the category's rows.
class TCDMAttxCDX : public data::TCalcDataSet {
    Q_OBJECT
public:
    explicit TCDMAttxCDX(TCDMATTSCDS* aParent);

    TCDMATTSCDS* FParent = nullptr;
    Field *AttxKey = nullptr, *AttxCnt = nullptr, *AttxDa1 = nullptr, *AttxDa2 = nullptr;

    // One row per kind, in the order the kinds first occur in the parent's rows; the parent's
    // current row is kept.
    void ReCalc();

protected:
    void DefineFields() override;

private:
    // Moves to the summary row of the kind (exact text); false when there is none.
    bool MoveToKind(const QString& kind);
};

}  // namespace casedesk::cdmrm

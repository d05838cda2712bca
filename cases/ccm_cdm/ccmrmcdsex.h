#pragma once
// The client-side extensions of the inspection-report datasets (same providers, parameters and
// fields as ccmrmcds.h; the definitions add what the case frame and the filing wizard show):
//
//   TCCMPageCDSEx   lookup CCMNAME ("概要表", the page kind's table name) right after CCMCODEID,
//                   from the module's page-kind catalogue owned by the dataset; empty for a kind
//                   the catalogue does not hold
//   TCCMAttsCDSEx   calculated DSIZE ("檔案大小") right after EXT: the larger of XSIZE and YSIZE,
//                   null counting as 0
//
// The lookup list is a dataset on the same connection, fetched when the extension opens.

#include "cases/ccm_cdm/ccmrmcds.h"

namespace casedesk::ccmrm {

class TCCMPageCDSEx : public TCCMPageCDS {
public:
    using TCCMPageCDS::TCCMPageCDS;
    TCCMCodeCDS* cdCCMCode = nullptr;
    Field* CCMNAME = nullptr;

protected:
    void DefineDataSet() override;
};

class TCCMAttsCDSEx : public TCCMATTSCDS {
public:
    using TCCMATTSCDS::TCCMATTSCDS;
    Field* DSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

}  // namespace casedesk::ccmrm

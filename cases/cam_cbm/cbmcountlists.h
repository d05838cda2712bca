#pragma once
// The second authority's two per-floor count lists of a site-inspection case, without widgets:
// the detector counts ("火災自動警報設備探測器", pCBMZ1) and the residential fire alarm counts
// ("住宅用火災警報器設置數量統計", pCBMZ2), each with its register ("清冊"). The lists are
// datasets of their own, linked to the case on CBMID and applied by themselves, after the case.
//
//   cdCBMZ1 = OpenCountList<TCBMZ1CDSEx>(oCon, cdCBM);
//   const CBMCountList detectors = DetectorCounts(cdCBMZ1);
//   PrintDocument doc = CountRegister(*cdCBM, detectors);  // rows: detectors.dataSet

#include "cases/cam_cbm/cbmrmcds.h"
#include "cases/cam_cbm/printdocument.h"

namespace casedesk::cbmrm {

// One list as the case frame's tab and the register read it.
struct CBMCountList {
    QString caption;  // the tab's caption and the register's name
    TBaseCBMRMCDS* dataSet = nullptr;
    data::Field* floor = nullptr;     // Z1FLOOR / Z2FLOOR
    data::Field* quantity = nullptr;  // Z1QTY / Z2QTY
};

CBMCountList DetectorCounts(TCBMZ1CDS* list);
CBMCountList ResidentialAlarmCounts(TCBMZ2CDS* list);

// A count list of the case on the connection, owned by it, linked to the case on CBMID (a new
// row takes the case's key) and opened.
template <class List>
List* OpenCountList(TCBMRMDataSnapConnection* con, TCBMCDS* cbm)
{
    List* list = TBaseCBMRMCDS::CreateByConnection<List>(con);
    list->LinkToMaster(cbm->NewDataSource(), {cbm->CBMID}, {list->CBMID}, 0);
    list->Open();
    return list;
}

// The list's register on an A4 landscape page: a framed header row of the case's and the list's
// field labels, then one row per list row in the list's order repeating the case's receipt
// number, applicant, address, permits and total floor area beside the row's floor and quantity.
// The header row heads every page. Its row band shows the list's fields.
cases::PrintDocument CountRegister(const TCBMCDS& cbm, const CBMCountList& list);

}  // namespace casedesk::cbmrm

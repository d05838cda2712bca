/*
 * Extends the inherited dataset definitions with one lookup field and one calculated field.
 */
#include "cases/ccm_cdm/ccmrmcdsex.h"

#include "cases/cam_cbm/caserules.h"

#include <algorithm>

namespace casedesk::ccmrm {

void TCCMPageCDSEx::DefineDataSet()
{
    // The base definition must run first, because the lookup is keyed on the CCMCODEID field it
    // creates.
    TCCMPageCDS::DefineDataSet();
    cdCCMCode = TBaseGenCDS::CreateByCDS<TCCMCodeCDS>(this);
    CCMNAME = NewLookupField(cdCCMCode, CCMCODEID, cdCCMCode->CCMCODEID, cdCCMCode->CCMNAME);
}

void TCCMAttsCDSEx::DefineDataSet()
{
    TCCMATTSCDS::DefineDataSet();
    DSIZE = NewIntegerField(QStringLiteral("DSIZE"), QStringLiteral("檔案大小"), QStringLiteral("##,###,##0"),
                            10, EXT);
    // An XSIZE of 0 with a YSIZE of 1200 shows 1200.
    ClientDataSet()->OnCalcFields = [this](data::ClientDataSet&) {
        DSIZE->setValue(static_cast<int>(
            std::max(cases::WholeNumber(XSIZE->Value()), cases::WholeNumber(YSIZE->Value()))));
    };
}

}  // namespace casedesk::ccmrm

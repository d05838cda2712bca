// The inspection table of page kind 49, 室外消防栓檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM49Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM49Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddOutdoorHydrantBlocks();             // elements 1–224
    Group(u"室外消防栓箱等", 60, 3, [&] {  // elements 225–236
        Cell(u"水帶、瞄子", 100);
        AddResultRow(1);
        Cell(u"水帶水壓試驗", 100);
        AddResultRow(1);
        Cell(u"室外消防栓", 100);
        AddResultRow(1);
    });
    AddSeismicRow();  // elements 237–240
    AddOverallBanner();
    AddPumpPerformanceSection();  // elements 241–264
    AddGravityTankSection();      // elements 265–272
    AddRemarks(10);               // element 273
    AddInstrumentTable();         // elements 274–297
}

CCM_PAGE_CLASS(TCCM49Frame)

}  // namespace casedesk::books

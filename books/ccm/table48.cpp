// The inspection table of page kind 48, 室內消防栓檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM48Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM48Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddIndoorHydrantBlocks();          // elements 1–236
    Group(u"消防栓箱等", 25, 6, [&] {  // elements 237–256
        Group(u"水帶瞄子", 35, 4, [&] {
            Cell(u"第一種消防栓", 100);
            AddResultRow(1);
            Cell(u"水帶水壓試驗\n(限第一種)", 100, 2);
            AddResultRow(2);
            Cell(u"第二種消防栓", 100);
            AddResultRow(1);
        });
        Cell(u"消防栓開關閥", 135);
        AddResultRow(1);
        Cell(u"屋頂測試出水口", 135);
        AddResultRow(1);
    });
    AddSeismicRow();  // elements 257–260
    AddOverallBanner();
    AddPumpPerformanceSection();  // elements 261–284
    AddGravityTankSection();      // elements 285–292
    AddRemarks(10);               // element 293
    AddInstrumentTable();         // elements 294–317
}

CCM_PAGE_CLASS(TCCM48Frame)

}  // namespace casedesk::books

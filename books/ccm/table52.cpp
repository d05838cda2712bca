// The inspection table of page kind 52, 泡沫滅火設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM52Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM52Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddFoamBlocks();                           // elements 1–310
    Group(u"泡沫消防栓箱", 50, 3, Pt10, [&] {  // elements 311–322
        Cell(u"水帶瞄子", 110);
        AddResultRow(1);
        Cell(u"水帶水壓試驗", 110);
        AddResultRow(1);
        Cell(u"開 關 閥", 110);
        AddResultRow(1);
    });
    AddAlarmValveSection2();  // elements 323–338
    AddDelugeValveRow2();     // elements 339–342
    AddEmergencyStopRow();    // elements 343–346
    AddZoneMethodRow();       // elements 347–350
    AddSeismicRow();          // elements 351–354
    AddOverallBanner();
    AddFixedSystemSection();   // elements 355–390
    AddMobileSystemSection();  // elements 391–418
    AddRemarks(10);            // element 419
    AddInstrumentTable();      // elements 420–443
}

CCM_PAGE_CLASS(TCCM52Frame)

}  // namespace casedesk::books

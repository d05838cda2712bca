// The inspection table of page kind 50, 連結送水管檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM50Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM50Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddStandpipeBlocks();            // elements 1–92
    Group(u"水帶箱等", 75, 4, [&] {  // elements 93–104
        Cell(u"水帶瞄子", 85);
        AddResultRow(1);
        Cell(u"水帶水壓\n試驗", 85, 2);
        AddResultRow(2);
        Cell(u"開 關 閥", 85);
        AddResultRow(1);
    });
    AddMotorControlSection();      // elements 105–128
    AddStarterRow2();              // elements 129–132
    AddPumpUnitSection2();         // elements 133–168
    AddPrimingTankSection2();      // elements 169–180
    AddRelayTankQualitySection();  // elements 181–196
    AddPipingRow2();               // elements 197–200
    AddOverallBanner();
    AddPumpUnitRow2();        // elements 201–204
    AddCurrentRow();          // elements 205–208
    AddShutoffPressureRow();  // elements 209–212
    AddRunningRow();          // elements 213–216
    AddRemarks(10);           // element 217
    AddInstrumentTable();     // elements 218–241
}

CCM_PAGE_CLASS(TCCM50Frame)

}  // namespace casedesk::books

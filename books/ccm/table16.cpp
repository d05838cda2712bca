// The inspection table of page kind 16, 連結送水管檢查表.
// AddStandpipeBlocks is shared with table 50.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM16Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddStandpipeBlocks()
{
    Cell(u"連 結 送 水 管 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddInletSection2();       // elements 5–12
    AddHoseBoxSection2();     // elements 13–32
    AddMotorPanelSection2();  // elements 33–56
    AddStarterRow();          // elements 57–60
    AddPumpUnitRow();         // elements 61–64
    AddPrimingSection2();     // elements 65–72
    AddRelayTankSection();    // elements 73–84
    AddPipingRow();           // elements 85–88
    AddPerformanceBanner();
    AddInletRow();  // elements 89–92
}

void TCCM16Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddStandpipeBlocks();            // elements 1–92
    Group(u"水帶箱等", 75, 2, [&] {  // elements 93–100
        Cell(u"水帶瞄子", 85);
        AddResultRow(1);
        Cell(u"開 關 閥", 85);
        AddResultRow(1);
    });
    AddMotorControlSection();      // elements 101–124
    AddStarterRow2();              // elements 125–128
    AddPumpUnitSection2();         // elements 129–164
    AddPrimingTankSection2();      // elements 165–176
    AddRelayTankQualitySection();  // elements 177–192
    AddPipingRow2();               // elements 193–196
    AddOverallBanner();
    AddPumpUnitRow2();        // elements 197–200
    AddCurrentRow();          // elements 201–204
    AddShutoffPressureRow();  // elements 205–208
    AddRunningRow();          // elements 209–212
    AddRemarks(10);           // element 213
    AddInstrumentTable();     // elements 214–237
}

CCM_PAGE_CLASS(TCCM16Frame)

}  // namespace casedesk::books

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
    Cell(u"連 結 送 水 管 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddInletSection2();  // elements 5–12
    AddHoseBoxSection2();  // elements 13–32
    AddMotorPanelSection2();  // elements 33–56
    AddStarterRow();  // elements 57–60
    AddPumpUnitRow();  // elements 61–64
    AddPrimingSection2();  // elements 65–72
    AddRelayTankSection();  // elements 73–84
    AddPipingRow();  // elements 85–88
    AddPerformanceBanner();
    AddInletRow();  // elements 89–92
    Group(u"水帶箱等", 75, 4, [&] {  // elements 93–104
        Cell(u"水帶瞄子", 85); AddResultRow(1);
        Cell(u"水帶水壓\n試驗", 85, 2); AddResultRow(2);
        Cell(u"開 關 閥", 85); AddResultRow(1);
    });
    AddMotorControlSection();  // elements 105–128
    AddStarterRow2();  // elements 129–132
    AddPumpUnitSection2();  // elements 133–168
    AddPrimingTankSection2();  // elements 169–180
    AddRelayTankQualitySection();  // elements 181–196
    AddPipingRow2();  // elements 197–200
    AddOverallBanner();
    AddPumpUnitRow2();  // elements 201–204
    AddCurrentRow();  // elements 205–208
    AddShutoffPressureRow();  // elements 209–212
    AddRunningRow();  // elements 213–216
    AddRemarks(10);  // element 217
    AddInstrumentTable();  // elements 218–241
}

CCM_PAGE_CLASS(TCCM50Frame)

}  // namespace casedesk::books

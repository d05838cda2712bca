// The inspection table of page kind 6, 泡沫滅火設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM06Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM06Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"泡 沫 滅 火 設 備 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddWaterTankSection();          // elements 5–20
    AddMotorPanelSection();         // elements 21–44
    AddSprinklerStarterSection();   // elements 45–68
    AddPumpUnitRow();               // elements 69–72
    AddPrimingSection();            // elements 73–80
    AddPipingRow();                 // elements 81–84
    AddFoamTankSection();           // elements 85–100
    AddFoamMixerRow();              // elements 101–104
    AddFoamOutletSection();         // elements 105–116
    AddFoamHydrantSection();        // elements 117–140
    AddAlarmValveSection();         // elements 141–152
    AddDelugeValveRow();            // elements 153–156
    AddHighExpansionZoneSection();  // elements 157–164
    AddPerformanceBanner();
    AddWaterQualitySection();    // elements 165–180
    AddMotorControlSection();    // elements 181–204
    AddStarterSection2();        // elements 205–216
    AddPumpUnitSection();        // elements 217–264
    AddPrimingTankSection();     // elements 265–280
    AddPipingSection();          // elements 281–292
    AddFoamTankSection2();       // elements 293–304
    AddFoamMixerSection();       // elements 305–312
    AddFoamHydrantBoxSection();  // elements 313–320
    AddAlarmValveSection2();     // elements 321–336
    AddDelugeValveRow2();        // elements 337–340
    AddEmergencyStopRow();       // elements 341–344
    AddZoneMethodRow();          // elements 345–348
    AddSeismicRow();             // elements 349–352
    AddOverallBanner();
    AddFixedSystemSection();   // elements 353–388
    AddMobileSystemSection();  // elements 389–416
    AddRemarks(10);            // element 417
    AddInstrumentTable();      // elements 418–441
}

CCM_PAGE_CLASS(TCCM06Frame)

}  // namespace casedesk::books

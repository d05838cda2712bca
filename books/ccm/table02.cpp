// The inspection table of page kind 2, 室內消防栓檢查表.
// AddIndoorHydrantBlocks is shared with table 48.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM02Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddIndoorHydrantBlocks()
{
    Cell(u"室   內   消   防   栓   檢   查   表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddWaterTankSection();           // elements 5–20
    AddMotorPanelSection();          // elements 21–44
    Group(u"啟動裝置", 25, 4, [&] {  // elements 45–60
        Group(u"直  接\n操作部", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
        Group(u"遠  隔\n操作部", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
    });
    AddPressureSwitchSection();  // elements 61–68
    AddPumpUnitRow();            // elements 69–72
    AddPrimingSection();         // elements 73–80
    AddPipingRow();              // elements 81–84
    AddHydrantBoxSection();      // elements 85–112
    AddPerformanceBanner();
    AddWaterQualitySection();  // elements 113–128
    AddMotorControlSection();  // elements 129–152
    AddStarterSection();       // elements 153–160
    AddPumpUnitSection();      // elements 161–208
    AddPrimingTankSection();   // elements 209–224
    AddPipingSection();        // elements 225–236
}

void TCCM02Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddIndoorHydrantBlocks();                // elements 1–236
    Group(u"消防栓箱等", 25, 4, Pt10, [&] {  // elements 237–252
        Group(u"水帶瞄子", 35, 2, [&] {
            Cell(u"第一種消防栓", 100);
            AddResultRow(1);
            Cell(u"第二種消防栓", 100);
            AddResultRow(1);
        });
        Cell(u"消防栓開關閥", 135);
        AddResultRow(1);
        Cell(u"屋頂測試出水口", 135);
        AddResultRow(1);
    });
    AddSeismicRow();  // elements 253–256
    AddOverallBanner();
    AddPumpPerformanceSection();  // elements 257–280
    AddGravityTankSection();      // elements 281–288
    AddRemarks(10);               // element 289
    AddInstrumentTable();         // elements 290–313
}

CCM_PAGE_CLASS(TCCM02Frame)

}  // namespace casedesk::books

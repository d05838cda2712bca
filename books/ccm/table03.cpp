// The inspection table of page kind 3, 室外消防栓檢查表.
// AddOutdoorHydrantBlocks is shared with table 49.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM03Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddOutdoorHydrantBlocks()
{
    Cell(u"室   外   消   防   栓   檢   查   表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddWaterTankSection();           // elements 5–20
    AddMotorPanelSection();          // elements 21–44
    Group(u"啟動裝置", 25, 4, [&] {  // elements 45–60
        Group(u"直  接\n操作部", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
        Group(u"水壓開\n關裝置", 50, 2, [&] {
            Cell(u"周圍狀況", 85);
            AddResultRow(1);
            Cell(u"壓 力 槽", 85);
            AddResultRow(1);
        });
    });
    AddPumpUnitRow();     // elements 61–64
    AddPrimingSection();  // elements 65–72
    AddPipingRow();       // elements 73–76
    AddHoseBoxSection();  // elements 77–100
    AddPerformanceBanner();
    AddWaterQualitySection();  // elements 101–116
    AddMotorControlSection();  // elements 117–140
    AddStarterSection();       // elements 141–148
    AddPumpUnitSection();      // elements 149–196
    AddPrimingTankSection();   // elements 197–212
    AddPipingSection();        // elements 213–224
}

void TCCM03Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddOutdoorHydrantBlocks();             // elements 1–224
    Group(u"室外消防栓箱等", 75, 2, [&] {  // elements 225–232
        Cell(u"水帶、瞄子", 85);
        AddResultRow(1);
        Cell(u"室外消防栓", 85);
        AddResultRow(1);
    });
    AddSeismicRow();  // elements 233–236
    AddOverallBanner();
    AddPumpPerformanceSection();  // elements 237–260
    AddGravityTankSection();      // elements 261–268
    AddRemarks(10);               // element 269
    AddInstrumentTable();         // elements 270–293
}

CCM_PAGE_CLASS(TCCM03Frame)

}  // namespace casedesk::books

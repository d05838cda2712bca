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
    Cell(u"室   內   消   防   栓   檢   查   表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddWaterTankSection();  // elements 5–20
    AddMotorPanelSection();  // elements 21–44
    Group(u"啟動裝置", 25, 4, [&] {  // elements 45–60
        Group(u"直  接\n操作部", 50, 2, [&] {
            Cell(u"周圍狀況", 85); AddResultRow(1);
            Cell(u"外    形", 85); AddResultRow(1);
        });
        Group(u"遠  隔\n操作部", 50, 2, [&] {
            Cell(u"周圍狀況", 85); AddResultRow(1);
            Cell(u"外    形", 85); AddResultRow(1);
        });
    });
    AddPressureSwitchSection();  // elements 61–68
    AddPumpUnitRow();  // elements 69–72
    AddPrimingSection();  // elements 73–80
    AddPipingRow();  // elements 81–84
    AddHydrantBoxSection();  // elements 85–112
    AddPerformanceBanner();
    AddWaterQualitySection();  // elements 113–128
    AddMotorControlSection();  // elements 129–152
    AddStarterSection();  // elements 153–160
    AddPumpUnitSection();  // elements 161–208
    AddPrimingTankSection();  // elements 209–224
    AddPipingSection();  // elements 225–236
    Group(u"消防栓箱等", 25, 6, [&] {  // elements 237–256
        Group(u"水帶瞄子", 35, 4, [&] {
            Cell(u"第一種消防栓", 100); AddResultRow(1);
            Cell(u"水帶水壓試驗\n(限第一種)", 100, 2); AddResultRow(2);
            Cell(u"第二種消防栓", 100); AddResultRow(1);
        });
        Cell(u"消防栓開關閥", 135); AddResultRow(1);
        Cell(u"屋頂測試出水口", 135); AddResultRow(1);
    });
    AddSeismicRow();  // elements 257–260
    AddOverallBanner();
    AddPumpPerformanceSection();  // elements 261–284
    AddGravityTankSection();  // elements 285–292
    AddRemarks(10);  // element 293
    AddInstrumentTable();  // elements 294–317
}

CCM_PAGE_CLASS(TCCM48Frame)

}  // namespace casedesk::books

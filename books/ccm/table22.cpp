// The inspection table of page kind 22, 泡沫滅火設備檢查表.
// AddFoamBlocks is shared with table 52.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM22Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddFoamBlocks()
{
    auto& c = Controler();
    c.OffSet(430, 0);
    c.Script(999, 999, u"(設備方式:#固定式##移動式#)"_s);  // elements 1–2
    c.LineFeed(1);
    Cell(u"泡 沫 滅 火 設 備 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 3–6
    AddResultHeader();
    AddAppearanceBanner();
    AddWaterTankSection();          // elements 7–22
    AddMotorPanelSection();         // elements 23–46
    AddSprinklerStarterSection();   // elements 47–70
    AddPumpUnitRow();               // elements 71–74
    AddPrimingSection();            // elements 75–82
    AddPipingRow();                 // elements 83–86
    AddFoamTankSection();           // elements 87–102
    AddFoamMixerRow();              // elements 103–106
    AddFoamOutletSection();         // elements 107–118
    AddFoamHydrantSection();        // elements 119–142
    AddAlarmValveSection();         // elements 143–154
    AddDelugeValveRow();            // elements 155–158
    AddHighExpansionZoneSection();  // elements 159–166
    AddPerformanceBanner();
    AddWaterQualitySection();              // elements 167–182
    AddMotorControlSection();              // elements 183–206
    Group(u"啟動裝置", 25, 3, Pt10, [&] {  // elements 207–218
        Cell(u"手動啟動裝置", 135);
        AddResultRow(1);
        Group(u"自動啟動裝置", 40, 2, Pt10, [&] {
            Cell(u"開關裝置", 95, 1, Pt10);
            AddResultRow(1);
            Cell(u"火警探測器", 95, 1, Pt10);
            AddResultRow(1);
        });
    });
    Group(u"加壓送水裝置", 25, 11, [&] {  // elements 219–262
        Group(u"幫浦方式", 20, 9, [&] {
            Group(u"電動機", 20, 4, [&] {
                Cell(u"回轉軸", 95);
                AddResultRow(1);
                Cell(u"軸承部", 95);
                AddResultRow(1);
                Cell(u"軸接頭", 95);
                AddResultRow(1);
                Cell(u"本  體", 95);
                AddResultRow(1);
            });
            Group(u"幫浦", 20, 5, [&] {
                Cell(u"回轉軸", 95);
                AddResultRow(1);
                Cell(u"軸承部", 95);
                AddResultRow(1);
                Cell(u"底  部", 95);
                AddResultRow(1);
                Cell(u"連成表、壓力表", 95, 1, Pt8);
                AddResultRow(1);
                Cell(u"性  能", 95);
                AddResultRow(1);
            });
        });
        Cell(u"重力水箱方式", 135);
        AddResultRow(1);
        Cell(u"壓力水箱方式", 135);
        AddResultRow(1);
    });
    AddPrimingTankSection();  // elements 263–278
    AddPipingSection();       // elements 279–290
    AddFoamTankSection2();    // elements 291–302
    AddFoamMixerSection();    // elements 303–310
}

void TCCM22Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddFoamBlocks();             // elements 1–310
    AddFoamHydrantBoxSection();  // elements 311–318
    AddAlarmValveSection2();     // elements 319–334
    AddDelugeValveRow2();        // elements 335–338
    AddEmergencyStopRow();       // elements 339–342
    AddZoneMethodRow();          // elements 343–346
    AddSeismicRow();             // elements 347–350
    AddOverallBanner();
    AddFixedSystemSection();   // elements 351–386
    AddMobileSystemSection();  // elements 387–414
    AddRemarks(10);            // element 415
    AddInstrumentTable();      // elements 416–439
}

CCM_PAGE_CLASS(TCCM22Frame)

}  // namespace casedesk::books

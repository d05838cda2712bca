// The inspection table of page kind 9, 海龍滅火設備.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM09Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM09Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"海 龍 滅 火 設 備", 675);
    AddResultHeader();
    AddAppearanceBanner();
    AddStoredPressureSection();      // elements 1–24
    AddPressurizedSection();         // elements 25–76
    AddStartGasSection2();           // elements 77–92
    AddSelectorValveSection();       // elements 93–104
    AddPilotPipeRow();               // elements 105–108
    Group(u"啟動裝置", 25, 5, [&] {  // elements 109–128
        Group(u"手動啟動裝置", 50, 3, [&] {
            AddSurroundingsAndShapeRows(85);
            Cell(u"電源標示燈", 85);
            AddResultRow(1);
        });
        Group(u"自動啟動裝置", 50, 2, [&] {
            Cell(u"火災探測裝置", 85, 1, Pt10);
            AddResultRow(1);
            Cell(u"切換裝置", 85);
            AddResultRow(1);
        });
    });
    AddAlarmRow();               // elements 129–132
    AddControlUnitSection();     // elements 133–156
    AddPipingRow();              // elements 157–160
    AddDischargeLampRow();       // elements 161–164
    AddNozzleSection();          // elements 165–172
    AddEnclosureSection();       // elements 173–180
    AddEmergencyPowerSection();  // elements 181–188
    AddHoseSection();            // elements 189–196
    AddSignLampRow();            // elements 197–200
    AddPerformanceBanner();
    AddStoredAgentSection();       // elements 201–212
    AddPressurizedAgentSection();  // elements 213–244
    AddStartGasSection();          // elements 245–252
    AddSelectorValveSection2();    // elements 253–264
    AddPilotPipeRow2();            // elements 265–268
    AddGasStarterSection();        // elements 269–296
    AddAlarmSection();             // elements 297–304
    AddControlUnitSection2();      // elements 305–332
    AddDischargeLampRow2();        // elements 333–336
    AddEnclosureRow();             // elements 337–340
    AddEmergencyPowerSection2();   // elements 341–356
    AddHoseReelSection();          // elements 357–372
    AddSeismicRow();               // elements 373–376
    AddOverallBanner();
    AddTotalFloodingSection();     // elements 377–400
    AddLocalApplicationSection();  // elements 401–412
    AddMobileRow();                // elements 413–416
    AddRemarks(10);                // element 417
    AddInstrumentTable();          // elements 418–441
}

CCM_PAGE_CLASS(TCCM09Frame)

}  // namespace casedesk::books

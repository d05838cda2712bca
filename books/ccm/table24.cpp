// The inspection table of page kind 24, 海龍滅火設備.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM24Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM24Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    c.OffSet(400, 0);
    c.EditText(275, 1);                                                                  // element 1
    c.Script(999, 999, u"(區劃名稱:                  (設備方式:#全區##局部##移動#)"_s);  // elements 2–5
    c.LineFeed(1);
    Cell(u"海 龍 滅 火 設 備", 675);
    AddResultHeader();
    AddAppearanceBanner();
    AddStoredPressureSection();      // elements 6–29
    AddPressurizedSection();         // elements 30–81
    AddStartGasSection2();           // elements 82–97
    AddSelectorValveSection();       // elements 98–109
    AddPilotPipeRow();               // elements 110–113
    Group(u"啟動裝置", 25, 5, [&] {  // elements 114–133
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
    AddAlarmRow();               // elements 134–137
    AddControlUnitSection();     // elements 138–161
    AddPipingRow();              // elements 162–165
    AddDischargeLampRow();       // elements 166–169
    AddNozzleSection();          // elements 170–177
    AddEnclosureSection();       // elements 178–185
    AddEmergencyPowerSection();  // elements 186–193
    AddHoseSection();            // elements 194–201
    AddSignLampRow();            // elements 202–205
    AddPerformanceBanner();
    AddStoredAgentSection();       // elements 206–217
    AddPressurizedAgentSection();  // elements 218–249
    AddStartGasSection();          // elements 250–257
    AddSelectorValveSection2();    // elements 258–269
    AddPilotPipeRow2();            // elements 270–273
    AddGasStarterSection();        // elements 274–301
    AddAlarmSection();             // elements 302–309
    AddControlUnitSection2();      // elements 310–337
    AddDischargeLampRow2();        // elements 338–341
    AddEnclosureRow();             // elements 342–345
    AddEmergencyPowerSection2();   // elements 346–361
    AddHoseReelSection();          // elements 362–377
    AddSeismicRow();               // elements 378–381
    AddOverallBanner();
    AddTotalFloodingSection();     // elements 382–405
    AddLocalApplicationSection();  // elements 406–417
    AddMobileRow();                // elements 418–421
    AddRemarks(10);                // element 422
    AddInstrumentTable();          // elements 423–446
}

CCM_PAGE_CLASS(TCCM24Frame)

}  // namespace casedesk::books

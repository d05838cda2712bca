// The inspection table of page kind 8, 乾粉滅火設備.

#include "books/ccm/ccmpageclass.h"
#include "books/ccm/zoneline.h"

namespace casedesk::books {

class TCCM08Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM08Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddZoneLine(c);  // elements 1–4
    Cell(u"乾 粉 滅 火 設 備", 675);
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"蓄壓式滅火藥劑儲存容器等", 25, 6, Pt8, [&] {  // elements 5–28
        Group(u"滅火藥劑儲存容器", 50, 3, Pt8, [&] {
            Cell(u"外    形", 85);
            AddResultRow(1);
            Cell(u"設置狀況", 85);
            AddResultRow(1);
            Cell(u"標    示", 85);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"壓力計", 135);
        AddResultRow(1);
        Cell(u"閥類", 135);
        AddResultRow(1);
    });
    Group(u"加壓式滅火藥劑儲存容器等", 25, 14, [&] {  // elements 29–84
        Group(u"滅火藥劑儲存容器", 25, 4, Pt8, [&] {
            Cell(u"外    形", 110);
            AddResultRow(1);
            Cell(u"設置狀況", 110);
            AddResultRow(1);
            Cell(u"標    示", 110);
            AddResultRow(1);
            Cell(u"安全裝置", 110);
            AddResultRow(1);
        });
        Cell(u"放出閥", 135);
        AddResultRow(1);
        Cell(u"閥  類", 135);
        AddResultRow(1);
        Group(u"加壓氣體容器等", 25, 6, Pt10, [&] {
            Group(u"加壓氣體容器", 25, 3, Pt8, [&] {
                Cell(u"外形", 85);
                AddResultRow(1);
                Cell(u"設置狀況", 85);
                AddResultRow(1);
                Cell(u"標示", 85);
                AddResultRow(1);
            });
            Cell(u"容器閥等", 110);
            AddResultRow(1);
            Cell(u"容器閥開放裝置", 110, 1, Pt10);
            AddResultRow(1);
            Cell(u"壓力調整器", 110);
            AddResultRow(1);
        });
        Cell(u"連結管 集合管", 135);
        AddResultRow(1);
        Cell(u"定壓動作裝置", 135);
        AddResultRow(1);
    });
    AddStartGasSection2();           // elements 85–100
    AddSelectorValveSection();       // elements 101–112
    AddPilotPipeRow();               // elements 113–116
    Group(u"啟動裝置", 25, 5, [&] {  // elements 117–136
        Group(u"手動啟動裝置", 50, 3, [&] {
            AddSurroundingsAndShapeRows(85);
            Cell(u"電源表示燈", 85);
            AddResultRow(1);
        });
        Group(u"自動啟動裝置", 50, 2, [&] {
            Cell(u"火災探測裝置", 85, 1, Pt10);
            AddResultRow(1);
            Cell(u"切換裝置", 85);
            AddResultRow(1);
        });
    });
    AddAlarmRow();               // elements 137–140
    AddControlUnitSection();     // elements 141–164
    AddPipingRow();              // elements 165–168
    AddDischargeLampRow();       // elements 169–172
    AddNozzleSection();          // elements 173–180
    AddEnclosureSection();       // elements 181–188
    AddEmergencyPowerSection();  // elements 189–196
    AddHoseSection();            // elements 197–204
    AddSignLampRow();            // elements 205–208
    AddPerformanceBanner();
    Group(u"蓄壓式滅火\n設備儲存容器", 75, 2, Pt8, [&] {  // elements 209–216
        Cell(u"滅火藥劑量", 85);
        AddResultRow(1);
        Cell(u"壓力計", 85);
        AddResultRow(1);
    });
    Group(u"加壓式滅火藥劑儲存容器等", 25, 9, Pt8, [&] {  // elements 217–252
        Cell(u"滅火藥劑量", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"放出閥", 135);
        AddResultRow(1);
        Cell(u"閥類等", 135);
        AddResultRow(1);
        Group(u"加壓用氣體容器", 25, 4, Pt8, [&] {
            Cell(u"氣體量", 110);
            AddResultRow(1);
            Group(u"容 器 閥開放裝置", 50, 2, Pt8, [&] {
                Cell(u"電氣式", 60);
                AddResultRow(1);
                Cell(u"氣壓式", 60);
                AddResultRow(1);
            });
            Cell(u"壓力調整器", 110);
            AddResultRow(1);
        });
        Cell(u"連結管  集合管", 135);
        AddResultRow(1);
        Cell(u"定壓動作裝置", 135);
        AddResultRow(1);
    });
    AddStartGasSection();         // elements 253–260
    AddSelectorValveSection2();   // elements 261–272
    AddPilotPipeRow2();           // elements 273–276
    AddGasStarterSection();       // elements 277–304
    AddAlarmSection();            // elements 305–312
    AddControlUnitSection2();     // elements 313–340
    AddDischargeLampRow2();       // elements 341–344
    AddEnclosureRow();            // elements 345–348
    AddEmergencyPowerSection2();  // elements 349–364
    AddHoseReelSection();         // elements 365–380
    AddSeismicRow();              // elements 381–384
    AddOverallBanner();
    Group(u"全區放射方式", 25, 6, [&] {  // elements 385–408
        Cell(u"警報方式", 135);
        AddResultRow(1);
        Cell(u"遲延裝置", 135);
        AddResultRow(1);
        Cell(u"開口部自動關閉裝置", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"啟動裝置及選擇閥", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"試驗氣體有無洩漏", 135);
        AddResultRow(1);
        Cell(u"放射表示燈 ", 135);
        AddResultRow(1);
    });
    AddLocalApplicationSection();  // elements 409–420
    AddMobileRow();                // elements 421–424
    AddRemarks(10);                // element 425
    AddInstrumentTable();          // elements 426–449
}

CCM_PAGE_CLASS(TCCM08Frame)

}  // namespace casedesk::books

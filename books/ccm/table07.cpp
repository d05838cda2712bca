// The inspection table of page kind 7, 二氧化碳滅火設備.

#include "books/ccm/ccmpageclass.h"
#include "books/ccm/zoneline.h"

namespace casedesk::books {

class TCCM07Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM07Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddZoneLine(c);  // elements 1–4
    Cell(u"二 氧 化 碳 滅 火 設 備", 675);
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"二氧化碳滅火藥劑儲存容器等", 25, 7, Pt8, [&] {  // elements 5–32
        Group(u"滅火藥劑儲存容器", 50, 2, Pt8, [&] {
            Cell(u"外    形", 85);
            AddResultRow(1);
            Cell(u"設置狀況", 85);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
        Cell(u"警報裝置等", 135);
        AddResultRow(1);
        Cell(u"自動冷涷機", 135);
        AddResultRow(1);
        Cell(u"連結管．集合管", 135);
        AddResultRow(1);
    });
    Group(u"啟動用氣體容器等", 25, 4, Pt8, [&] {  // elements 33–48
        Group(u"啟動用氣體容器", 50, 2, Pt8, [&] {
            Cell(u"外   形", 85);
            AddResultRow(1);
            Cell(u"標   示", 85);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
    });
    AddSelectorValveSection();  // elements 49–60
    AddPilotPipeRow();          // elements 61–64
    // The heading "啟動裝置" is six rows high over the five rows of its group, so it reaches
    // one row into the alarm row below it. Stored pages depend on this layout as it is.
    Group(u"啟動裝置", 25, 6, [&] {  // elements 65–84
        Group(u"手動\n啟動\n裝置", 50, 3, [&] {
            AddSurroundingsAndShapeRows(85);
            Cell(u"電源表示燈", 85);
            AddResultRow(1);
        });
        Group(u"自動\n啟動\n裝置", 50, 2, Pt10, [&] {
            Cell(u"火災探測裝置", 85, 1, Pt8);
            AddResultRow(1);
            Cell(u"自動手動切換裝置", 85, 1, Pt6);
            AddResultRow(1);
        });
    });
    AddAlarmRow();               // elements 85–88
    AddControlUnitSection();     // elements 89–112
    AddPipingRow();              // elements 113–116
    AddDischargeLampRow();       // elements 117–120
    AddNozzleSection();          // elements 121–128
    AddEnclosureSection();       // elements 129–136
    AddEmergencyPowerSection();  // elements 137–144
    AddHoseSection();            // elements 145–152
    AddSignLampRow();            // elements 153–156
    AddPerformanceBanner();
    Group(u"二氧化碳滅火藥劑儲存容器", 25, 8, Pt8, [&] {  // elements 157–188
        Group(u"高壓式", 25, 3, [&] {
            Cell(u"滅火藥劑量", 110);
            AddResultRow(1);
            Group(u"容器閥開放裝置", 50, 2, Pt8, [&] {
                Cell(u"電氣式", 60);
                AddResultRow(1);
                Cell(u"氣壓式", 60);
                AddResultRow(1);
            });
        });
        Group(u"低壓式", 25, 4, [&] {
            Cell(u"滅火藥劑量", 110);
            AddResultRow(1);
            Cell(u"液面計及壓力表", 110, 1, Pt10);
            AddResultRow(1);
            Cell(u"警報裝置等", 110);
            AddResultRow(1);
            Cell(u"自動冷涷機", 110);
            AddResultRow(1);
        });
        Cell(u"連結管及集合管", 135);
        AddResultRow(1);
    });
    AddStartGasSection();         // elements 189–196
    AddSelectorValveSection2();   // elements 197–208
    AddPilotPipeRow2();           // elements 209–212
    AddGasStarterSection();       // elements 213–240
    AddAlarmSection();            // elements 241–248
    AddControlUnitSection2();     // elements 249–276
    AddDischargeLampRow2();       // elements 277–280
    AddEnclosureRow();            // elements 281–284
    AddEmergencyPowerSection2();  // elements 285–300
    AddHoseReelSection();         // elements 301–316
    AddSeismicRow();              // elements 317–320
    AddOverallBanner();
    Group(u"全區放射方式", 25, 6, [&] {  // elements 321–344
        Cell(u"警報裝置", 135);
        AddResultRow(1);
        Cell(u"遲延裝置", 135);
        AddResultRow(1);
        Cell(u"開口部自動關閉裝置", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"啟動裝置,選擇閥", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"二氧化碳無洩漏", 135);
        AddResultRow(1);
        Cell(u"放射表示燈 ", 135);
        AddResultRow(1);
    });
    Group(u"局部放出方式", 25, 3, Pt8, [&] {  // elements 345–356
        Cell(u"警報裝置", 135);
        AddResultRow(1);
        Cell(u"啟動裝置．選擇閥", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"二氧化碳無洩漏", 135);
        AddResultRow(1);
    });
    Group(u"移動式", 25, 2, Pt8, [&] {  // elements 357–364
        Cell(u"瞄子開關閥", 135);
        AddResultRow(1);
        Cell(u"二氧化碳無洩漏", 135);
        AddResultRow(1);
    });
    AddRemarks(10);        // element 365
    AddInstrumentTable();  // elements 366–389
}

CCM_PAGE_CLASS(TCCM07Frame)

}  // namespace casedesk::books

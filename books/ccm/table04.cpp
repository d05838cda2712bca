// The inspection table of page kind 4, 自動撒水設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM04Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM04Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"自  動  撒  水  設  備  檢  查  表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddWaterTankSection();         // elements 5–20
    AddMotorPanelSection();        // elements 21–44
    AddSprinklerStarterSection();  // elements 45–68
    AddPumpUnitRow();              // elements 69–72
    AddPrimingSection();           // elements 73–80
    AddPipingMarkSection();        // elements 81–88
    AddInletSection();             // elements 89–96
    Group(u"撒水頭", 50, 3, [&] {  // elements 97–108
        Cell(u"外形", 110);
        AddResultRow(1);
        Cell(u"感熱及撒水分佈障礙", 110, 1, Pt8);
        AddResultRow(1);
        Cell(u"未警戒部份", 110);
        AddResultRow(1);
    });
    AddAlarmValveSection();                // elements 109–120
    AddDelugeValveRow();                   // elements 121–124
    Group(u"輔助撒水栓箱等", 50, 6, [&] {  // elements 125–148
        Group(u"輔助撒水栓箱", 50, 2, [&] {
            Cell(u"周圍狀況", 60, 1, Pt10);
            AddResultRow(1);
            Cell(u"外形", 60, 1, Pt10);
            AddResultRow(1);
        });
        Cell(u"皮管、瞄子", 110);
        AddResultRow(1);
        Cell(u"消防栓開關閥", 110);
        AddResultRow(1);
        Cell(u"標示燈", 110);
        AddResultRow(1);
        Cell(u"使用標示", 110);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    AddWaterQualitySection();    // elements 149–164
    AddMotorControlSection();    // elements 165–188
    AddStarterSection2();        // elements 189–200
    AddPumpUnitSection();        // elements 201–248
    AddPrimingTankSection();     // elements 249–264
    Group(u"配管", 25, 4, [&] {  // elements 265–280
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"過濾裝置", 135);
        AddResultRow(1);
        Cell(u"排放管", 135);
        AddResultRow(1);
        Cell(u"流水檢知裝置", 135);
        AddResultRow(1);
    });
    AddInletRow();                           // elements 281–284
    Group(u"自動警報逆止閥等", 50, 5, [&] {  // elements 285–304
        Cell(u"閥本體", 110);
        AddResultRow(1);
        Cell(u"延遲裝置", 110);
        AddResultRow(1);
        Cell(u"壓力開關", 110);
        AddResultRow(1);
        Cell(u"音響警報裝置", 110);
        AddResultRow(1);
        Cell(u"減壓警報裝置", 110);
        AddResultRow(1);
    });
    AddDelugeValveRow2();                    // elements 305–308
    Group(u"輔助撒水栓 箱 等", 75, 2, [&] {  // elements 309–316
        Cell(u"皮管及瞄子", 85);
        AddResultRow(1);
        Cell(u"消防栓開關閥", 85, 1, Pt10);
        AddResultRow(1);
    });
    AddSeismicRow();  // elements 317–320
    AddOverallBanner();
    Group(u"密閉式撒水設備", 25, 7, [&] {  // elements 321–348
        Group(u"幫浦方式", 25, 5, [&] {
            Group(u"啟動性能", 25, 4, [&] {
                Cell(u"加壓送水裝置", 85, 1, Pt10);
                AddResultRow(1);
                Cell(u"表示、警報等", 85, 1, Pt10);
                AddResultRow(1);
                Cell(u"運轉電流", 85);
                AddResultRow(1);
                Cell(u"運轉狀況", 85);
                AddResultRow(1);
            });
            Cell(u"放水壓力", 110);
            AddResultRow(1);
        });
        Group(u"重力水箱方式", 50, 2, [&] {
            Cell(u"表示警報等", 85);
            AddResultRow(1);
            Cell(u"放水壓力", 85);
            AddResultRow(1);
        });
    });
    Group(u"開放式撒水設備", 25, 7, [&] {  // elements 349–376
        Group(u"幫浦方式", 25, 5, [&] {
            Group(u"啟動性能", 25, 4, [&] {
                Cell(u"加壓送水裝置", 85, 1, Pt10);
                AddResultRow(1);
                Cell(u"表示、警報等", 85, 1, Pt10);
                AddResultRow(1);
                Cell(u"運轉電流", 85);
                AddResultRow(1);
                Cell(u"運轉狀況", 85);
                AddResultRow(1);
            });
            Cell(u"一齊開放閥", 110);
            AddResultRow(1);
        });
        Group(u"重力水箱方式", 50, 2, [&] {
            Cell(u"表示警報等", 85);
            AddResultRow(1);
            Cell(u"一齊開放閥", 85);
            AddResultRow(1);
        });
    });
    Group(u"輔助撒水栓", 25, 10, [&] {  // elements 377–416
        Group(u"幫浦方式", 25, 6, [&] {
            Group(u"啟動性能", 25, 4, [&] {
                Cell(u"加壓送水裝置", 85, 1, Pt10);
                AddResultRow(1);
                Cell(u"表示、警報等", 85, 1, Pt10);
                AddResultRow(1);
                Cell(u"運轉電流", 85);
                AddResultRow(1);
                Cell(u"運轉狀況", 85);
                AddResultRow(1);
            });
            Cell(u"放水壓力", 110);
            AddResultRow(1);
            Cell(u"放水量", 110);
            AddResultRow(1);
        });
        Group(u"重力水箱方式", 50, 3, [&] {
            Cell(u"表示警報等", 85);
            AddResultRow(1);
            Cell(u"放水壓力", 85);
            AddResultRow(1);
            Cell(u"放水量", 85);
            AddResultRow(1);
        });
        Cell(u"操 作 性", 135);
        AddResultRow(1);
    });
    AddRemarks(10);        // element 417
    AddInstrumentTable();  // elements 418–441
}

CCM_PAGE_CLASS(TCCM04Frame)

}  // namespace casedesk::books

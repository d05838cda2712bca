// The inspection table of page kind 5, 水霧滅火設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM05Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM05Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"水 霧 滅 火 設 備 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    AddWaterTankSection();           // elements 5–20
    AddMotorPanelSection();          // elements 21–44
    AddSprinklerStarterSection();    // elements 45–68
    AddPumpUnitRow();                // elements 69–72
    AddPrimingSection();             // elements 73–80
    AddPipingMarkSection();          // elements 81–88
    AddInletSection();               // elements 89–96
    Group(u"水霧噴頭", 50, 3, [&] {  // elements 97–108
        Cell(u"外形", 110);
        AddResultRow(1);
        Cell(u"撒水分布障礙", 110);
        AddResultRow(1);
        Cell(u"未警戒部份", 110);
        AddResultRow(1);
    });
    AddAlarmValveSection();          // elements 109–120
    AddDelugeValveRow();             // elements 121–124
    Group(u"排水設備", 50, 2, [&] {  // elements 125–132
        Cell(u"排水溝", 110);
        AddResultRow(1);
        Cell(u"地區境界堤", 110);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    AddWaterQualitySection();             // elements 133–148
    AddMotorControlSection();             // elements 149–172
    AddStarterSection2();                 // elements 173–184
    Group(u"加壓送水裝置", 25, 11, [&] {  // elements 185–228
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
    AddPrimingTankSection();     // elements 229–244
    Group(u"配管", 25, 3, [&] {  // elements 245–256
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"過濾裝置", 135);
        AddResultRow(1);
        Cell(u"排放管", 135);
        AddResultRow(1);
    });
    AddInletRow();                           // elements 257–260
    Group(u"自動警報逆止閥等", 50, 4, [&] {  // elements 261–276
        Cell(u"閥本體", 110);
        AddResultRow(1);
        Cell(u"延遲裝置", 110);
        AddResultRow(1);
        Cell(u"壓力開關", 110);
        AddResultRow(1);
        Cell(u"音響警報裝置", 110);
        AddResultRow(1);
    });
    AddDelugeValveRow2();            // elements 277–280
    Group(u"排水設備", 50, 2, [&] {  // elements 281–288
        Cell(u"集水管", 110);
        AddResultRow(1);
        Cell(u"滅火坑", 110);
        AddResultRow(1);
    });
    AddSeismicRow();  // elements 289–292
    AddOverallBanner();
    Group(u"幫浦方式", 25, 6, [&] {  // elements 293–316
        Group(u"啟動性能", 25, 4, [&] {
            Cell(u"加壓送水裝置", 110);
            AddResultRow(1);
            Cell(u"表示、警報等", 110);
            AddResultRow(1);
            Cell(u"運轉電流", 110);
            AddResultRow(1);
            Cell(u"運轉狀況", 110);
            AddResultRow(1);
        });
        Cell(u"一齊開放閥", 135);
        AddResultRow(1);
        Cell(u"放水壓力", 135);
        AddResultRow(1);
    });
    Group(u"重力水箱等", 50, 3, [&] {  // elements 317–328
        Cell(u"表示、警報等", 110);
        AddResultRow(1);
        Cell(u"一齊開放閥", 110);
        AddResultRow(1);
        Cell(u"放水壓力", 110);
        AddResultRow(1);
    });
    AddRemarks(10);        // element 329
    AddInstrumentTable();  // elements 330–353
}

CCM_PAGE_CLASS(TCCM05Frame)

}  // namespace casedesk::books

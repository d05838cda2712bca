// 自動撒水設備概要表 (page kind 5).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM05Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM05Frame::CreateControls()
{
    BeginPage(800, u"自動撒水設備概要表");
    AddItemHeader();
    Item(u"方式", 200, [&] {  // E1-E4
        Check(u"密閉濕式");
        Check(u"密閉乾式");
        Check(u"預動式");
        Check(u"開放式");
    });
    AddWaterSourceRows();                // E5-E11
    Group(u"加壓送水裝置", 30, 8, [&] {  // E12-E29
        AddFirePumpRows();               // E12-E18
        Cell(u"中繼幫浦方式", 170, 2);
        Group(u"設置位置", 100, 2, [&] {                                         // E19-E24
            ScriptCell(500, 1, u"    樓          ");                             // E19-E20
            ScriptCell(500, 1, u"出水量    l /min×揚程    m×輸出功率    m×kW");  // E21-E24
        });
        AddTankRows();  // E25-E29
    });
    Item(u"屋頂水箱容量", 200, [&] {
        Text(u"有效水量");
        Edit(80);
        Text(u"m³");
    });                             // E30
    Group(u"撒水頭", 200, 3, [&] {  // E31-E37
        Row([&] {                   // E31-E33
            Check(u"密閉式");
            Text(u"設置數量");
            Edit(80);
            Text(u"個、標示溫度");
            Edit(80);
            Text(u"℃");
        });
        Row([&] {  // E34-E36
            Check(u"開放式");
            Text(u"設置數量");
            Edit(80);
            Text(u"個、標示溫度");
            Edit(80);
            Text(u"℃");
        });
        Row([&] {
            Text(u"合計設置數量");
            Edit(80);
            Text(u"個");
        });  // E37
    });
    Item(u"感知撒水頭", 200, [&] {  // E38-E39
        Text(u"設置數量");
        Edit(80);
        Text(u"個、標示溫度");
        Edit(80);
        Text(u"℃");
    });
    Item(u"一齊開放閥", 200, [&] {  // E40-E41
        Text(u"口徑");
        Edit(80);
        Text(u"A、");
        Edit(80);
        Text(u"個");
    });
    Group(u"放水區域", 200, 3, [&] {  // E42-E46
        Row([&] {
            Text(u"放水區域數");
            Edit(80);
        });        // E42
        Row([&] {  // E43-E44
            Text(u"最大放水區域面積");
            Edit(80);
            Text(u"㎡、放水量");
            Edit(80);
            Text(u"l /min");
        });
        Row([&] {  // E45-E46
            Text(u"最小放水區域面積");
            Edit(80);
            Text(u"㎡、放水量");
            Edit(80);
            Text(u"l /min");
        });
    });
    Group(u"啟動裝置", 200, 2, [&] {  // E47-E53
        Row([&] {                     // E47-E49
            Text(u"幫浦啟動方式");
            Check(u"啟動用水壓開關裝置");
            Check(u"流水檢知裝置");
            Check(u"其他");
        });
        Row([&] {  // E50-E53
            Text(u"感知啟動方式");
            Check(u"撒水頭");
            Check(u"探測器");
            Check(u"手動啟動裝置");
            Check(u"其他");
        });
    });
    Group(u"自動警報逆止閥", 200, 2, [&] {  // E54-E57
        Row([&] {
            Text(u"口徑");
            Edit(80);
            Text(u"A、設置數量");
            Edit(80);
            Text(u"個");
        });  // E54-E55
        Row([&] {
            Text(u"警報方式");
            Check(u"電氣式");
            Check(u"機械式");
        });  // E56-E57
    });
    Group(u"流水檢知裝置", 200, 2, [&] {  // E58-E61
        Row([&] {
            Text(u"口徑");
            Edit(80);
            Text(u"A、設置數量");
            Edit(80);
            Text(u"個");
        });  // E58-E59
        Row([&] {
            Text(u"警報方式");
            Check(u"電氣式");
            Check(u"機械式");
        });  // E60-E61
    });
    AddPipingRows();            // E62-E69
    Item(u"送水口", 200, [&] {  // E70-E71
        Text(u"雙口型");
        Edit(80);
        Text(u"個、設置位置");
        Edit(200);
    });
    AddWiringRows();              // E72-E78
    Item(u"緊急電源", 200, [&] {  // E79-E81
        Check(u"發電機設備");
        Check(u"蓄電池設備");
        Check(u"其他（動力引擎方式）");
    });
    AddRemarks(200, 600, 4);  // E82
}

CAM_PAGE_CLASS(TCAM05Frame)

}  // namespace casedesk::books

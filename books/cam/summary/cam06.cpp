// 水霧滅火設備概要表 (page kind 6).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM06Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM06Frame::CreateControls()
{
    BeginPage(800, u"水霧滅火設備概要表");
    AddItemHeader();
    AddWaterSourceRows();                // E1-E7
    Group(u"加壓送水裝置", 30, 6, [&] {  // E8-E19
        AddFirePumpRows();               // E8-E14
        AddTankRows();                   // E15-E19
    });
    Group(u"水霧噴頭", 200, 2, [&] {  // E20-E22
        Row([&] {                     // E20-E21
            Text(u"標準放射量");
            Edit(80);
            Text(u"l /min 標準放射壓力");
            Edit(80);
            Text(u"kgf/㎝2");
        });
        Row([&] {
            Text(u"合計設置數量");
            Edit(80);
            Text(u"個");
        });  // E22
    });
    Item(u"一齊開放閥", 200, [&] {  // E23-E24
        Text(u"口徑");
        Edit(80);
        Text(u"A、");
        Edit(80);
        Text(u"個");
    });
    Group(u"放水區域", 200, 3, [&] {  // E25-E29
        Row([&] {
            Text(u"放水區域數");
            Edit(80);
        });        // E25
        Row([&] {  // E26-E27
            Text(u"最大放水區域面積");
            Edit(80);
            Text(u"㎡、放水量");
            Edit(80);
            Text(u"l /min");
        });
        Row([&] {  // E28-E29
            Text(u"最小放水區域面積");
            Edit(80);
            Text(u"㎡、放水量");
            Edit(80);
            Text(u"l /min");
        });
    });
    Group(u"啟動裝置", 200, 2, [&] {  // E30-E36
        Row([&] {                     // E30-E32
            Text(u"幫浦啟動方式");
            Check(u"啟動用水壓開關裝置");
            Check(u"流水檢知裝置");
            Check(u"其他");
        });
        Row([&] {  // E33-E36
            Text(u"感知啟動方式");
            Check(u"撒水頭");
            Check(u"探測器");
            Check(u"手動啟動裝置");
            Check(u"其他");
        });
    });
    Group(u"自動警報逆止閥", 200, 2, [&] {  // E37-E40
        Row([&] {
            Text(u"設置數量");
            Edit(80);
            Text(u"個、口徑");
            Edit(80);
            Text(u"A");
        });  // E37-E38
        Row([&] {
            Text(u"警報方式");
            Check(u"電氣式");
            Check(u"機械式");
        });  // E39-E40
    });
    Group(u"流水檢知裝置", 200, 2, [&] {  // E41-E44
        Row([&] {
            Text(u"設置數量");
            Edit(80);
            Text(u"個、口徑");
            Edit(80);
            Text(u"A");
        });  // E41-E42
        Row([&] {
            Text(u"警報方式");
            Check(u"電氣式");
            Check(u"機械式");
        });  // E43-E44
    });
    AddPipingRows();  // E45-E52
    AddWiringRows();  // E53-E59
    Item(u"緊急電源", 200, [&] {
        Check(u"發電機設備");
        Check(u"蓄電池設備");
    });                       // E60-E61
    AddRemarks(200, 600, 4);  // E62
}

CAM_PAGE_CLASS(TCAM06Frame)

}  // namespace casedesk::books

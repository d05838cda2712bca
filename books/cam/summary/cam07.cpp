// 泡沫滅火設備概要表 (page kind 7).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM07Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM07Frame::CreateControls()
{
    BeginPage(800, u"泡沫滅火設備概要表");
    AddItemHeader();
    Item(u"設備方式", 200, [&] {  // E1-E6
        Check(u"固定式");
        Text(u"（");
        Check(u"全區");
        Check(u"局部");
        Text(u"）（");
        Check(u"高發泡");
        Check(u"低發泡");
        Text(u"）");
        Check(u"移動式");
    });
    AddWaterSourceRows(8, [&] {  // E7-E25
        AddFirePumpRows();       // E14-E20
        AddTankRows();           // E21-E25
    });
    Item(u"泡沫放出口", 200, [&] {  // E26-E29
        Check(u"泡水噴頭");
        Check(u"泡沫噴頭");
        Check(u"高發泡放出口");
        Check(u"泡沫瞄子");
    });
    Item(u"一齊開放閥", 200, [&] {  // E30-E31
        Text(u"設置數量");
        Edit(80);
        Text(u"個、口徑");
        Edit(80);
        Text(u"A、");
    });
    Group(u"放射區域", 200, 2, [&] {  // E32-E34
        Row([&] {
            Text(u"放射區域數");
            Edit(80);
        });        // E32
        Row([&] {  // E33-E34
            Text(u"最大放射區域");
            Edit(80);
            Text(u"㎡、放射量");
            Edit(80);
            Text(u"l /min");
        });
    });
    Group(u"滅火藥劑", 200, 4, [&] {  // E35-E46
        Row([&] {                     // E35-E37
            Text(u"種類");
            Check(u"蛋白質泡沫液");
            Check(u"合成界面活性泡沫液");
            Check(u"水成膜泡沫液");
        });
        Row([&] {  // E38-E40
            Text(u"儲存量");
            Edit(80);
            Text(u"l，設置樓層");
            Edit(80);
            Text(u"，加水稀釋使用濃度");
            Edit(80);
            Text(u"﹪");
        });
        Row([&] {  // E41-E43
            Text(u"混合方式");
            Check(u"差壓混合方式");
            Check(u"加壓混合方式");
            Check(u"管路混合方式");
        });
        Row([&] {  // E44-E46
            Text(u"        ");
            Check(u"幫浦混合方式");
            Check(u"其他");
            Text(u"（");
            Edit(160);
            Text(u"）");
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
            Text(u"設置數量");
            Edit(80);
            Text(u"個、口徑");
            Edit(80);
            Text(u"A");
        });  // E54-E55
        Row([&] {
            Text(u"警報方式");
            Check(u"電氣式");
            Check(u"機械式");
        });  // E56-E57
    });
    Group(u"流水檢知裝置", 200, 2, [&] {  // E58-E61
        Row([&] {
            Text(u"設置個數");
            Edit(80);
            Text(u"個、口徑");
            Edit(80);
            Text(u"A");
        });  // E58-E59
        Row([&] {
            Text(u"警報方式");
            Check(u"電氣式");
            Check(u"機械式");
        });  // E60-E61
    });
    AddPipingRows();  // E62-E69
    AddWiringRows();  // E70-E76
    Item(u"緊急電源", 200, [&] {
        Check(u"發電機設備");
        Check(u"蓄電池設備");
    });                       // E77-E78
    AddRemarks(200, 600, 4);  // E79
}

CAM_PAGE_CLASS(TCAM07Frame)

}  // namespace casedesk::books

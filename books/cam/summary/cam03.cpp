// 室內消防栓設備概要表 (page kind 3).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM03Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM03Frame::CreateControls()
{
    BeginPage(800, u"室內消防栓設備概要表");
    AddItemHeader();
    Item(u"種類", 200, [&] {
        Check(u"第一種消防栓");
        Check(u"第二種消防栓");
    });                                  // E1-E2
    AddWaterSourceRows();                // E3-E9
    Group(u"加壓送水裝置", 30, 8, [&] {  // E10-E26
        AddFirePumpRows();               // E10-E16
        Cell(u"中繼幫浦方式", 170, 2);
        Group(u"設置位置", 100, 2, [&] {  // E17-E21
            Row([&] {
                Edit(100);
                Text(u"樓");
                Edit(300);
            });        // E17-E18
            Row([&] {  // E19-E21
                Text(u"出水量");
                Edit(60);
                Text(u"l /min×揚程");
                Edit(60);
                Text(u"m×輸出功率");
                Edit(60);
                Text(u"m×kW");
            });
        });
        AddTankRows();  // E22-E26
    });
    Item(u"屋頂水箱容量", 200, [&] {
        Text(u"有效水量");
        Edit(80);
        Text(u"m³");
    });  // E27
    Item(u"消防栓", 200, [&] {
        Text(u"合計設置數量");
        Edit(80);
        Text(u"個");
    });  // E28
    Item(u"啟動裝置", 200, [&] {
        Check(u"手動啟動");
        Check(u"自動啟動");
    });                                                 // E29-E30
    Item(u"啟動表示燈", 200, [&] { Check(u"專用"); });  // E31
    AddPipingRows();                                    // E32-E39
    AddWiringRows();                                    // E40-E46
    Item(u"緊急電源", 200, [&] {                        // E47-E49
        Check(u"發電機設備");
        Check(u"蓄電池設備");
        Check(u"其他（動力引擎方式）");
    });
    AddRemarks(200, 600, 4);  // E50
}

CAM_PAGE_CLASS(TCAM03Frame)

}  // namespace casedesk::books

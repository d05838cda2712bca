// 室外消防栓設備概要表 (page kind 4).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM04Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM04Frame::CreateControls()
{
    BeginPage(800, u"室外消防栓設備概要表");
    AddItemHeader();
    AddWaterSourceRows();                // E1-E7
    Group(u"加壓送水裝置", 30, 6, [&] {  // E8-E19
        AddFirePumpRows();               // E8-E14
        AddTankRows();                   // E15-E19
    });
    Item(u"消防栓", 200, [&] {
        Text(u"合計設置數量");
        Edit(80);
        Text(u"個");
    });  // E20
    Item(u"啟動裝置", 200, [&] {
        Check(u"手動啟動");
        Check(u"自動啟動");
    });                                                 // E21-E22
    Item(u"啟動表示燈", 200, [&] { Check(u"專用"); });  // E23
    AddPipingRows();                                    // E24-E31
    AddWiringRows();                                    // E32-E38
    Item(u"緊急電源", 200, [&] {                        // E39-E41
        Check(u"發電機設備");
        Check(u"蓄電池設備");
        Check(u"其他（動力引擎方式）");
    });
    AddRemarks(200, 600, 4);  // E42
}

CAM_PAGE_CLASS(TCAM04Frame)

}  // namespace casedesk::books

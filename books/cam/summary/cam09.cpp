// 乾粉滅火設備概要表 (page kind 9).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Builds the dry powder extinguishing summary from top to bottom in one method, with no members to
// carry anything over. Its sequence parallels the carbon dioxide page and uses the same helpers
// for protection zones, operation flow, containers, zone grid and remarks. The power supply cell
// and a fourth pipe entry add seven elements, which moves the remarks from E126 there to E133
// here.
class TCAM09Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM09Frame::CreateControls()
{
    auto& c = Controler();
    BeginPage(800, u"乾粉滅火設備概要表");
    AddItemHeader();
    Item(u"設備方式", 200, [&] {  // E1-E3
        Check(u"全區放射方式");
        Check(u"局部放設方式");
        Check(u"移動放射方式");
    });
    Item(u"滅火劑種類", 200, [&] {  // E4-E7
        Check(u"第一種乾粉");
        Check(u"第二種乾粉");
        Check(u"第三種乾粉");
        Check(u"第四種乾粉");
    });
    Item(u"啟動方式", 200, [&] {  // E8-E10
        Check(u"手動電氣方式");
        Check(u"手動氣壓方式");
        Check(u"自動式");
    });
    Item(u"儲存容器", 200, [&] {  // E11-E13
        Edit(80);
        Text(u"瓶，設置處所");
        Edit(80);
        Text(u"樓");
        Edit(200);
    });
    Item(u"加壓用氣體", 200, [&] {  // E14-E17
        Check(u"氮氣");
        Check(u"二氧化碳");
        Text(u"、數量");
        Edit(80);
        Text(u"l ·kg、容器數");
        Edit(80);
        Text(u"瓶");
    });
    Item(u"控制盤設置位置", 200, [&] {
        Edit(80);
        Text(u"樓");
        Edit(200);
    });                       // E18-E19
    AddProtectionZoneRows();  // E20-E26
    Cell(u"電源", 200);
    // In a script string a name between hash signs becomes a checkbox and a run of spaces becomes
    // an input. The primary supply thus has two checkboxes and a voltage blank, and so has the
    // secondary: 2 × 3 = 6 elements.
    ScriptCell(600, 1, u"一次電源#直流##交流#    V、二次電源#直流##交流#    V");  // E27-E32
    Item(u"音響警報", 200, [&] {                                                  // E33-E36
        Check(u"人語發音");
        Check(u"電動警報");
        Check(u"蜂鳴器");
        Check(u"其他");
    });
    Item(u"放射表示燈", 200, [&] {  // E37-E39
        Text(u"設置數量");
        Edit(80);
        Text(u"處");
        Check(u"專用");
        Check(u"兼用");
    });
    Item(u"感知探測器", 200, [&] {  // E40-E42
        Text(u"設置數量");
        Edit(80);
        Text(u"個");
        Check(u"專用");
        Check(u"兼用");
    });
    AddOperationFlowRows();               // E43-E55
    // Seven rows: two for containers, four for the pipe checks and one for fittings. Another pipe
    // check means raising this height, the inner group's 4 and the ContentCell's 4 together.
    Group(u"組件等之規格", 30, 7, [&] {   // E56-E65
        AddContainerRows();               // E56-E59
        Group(u"配管材料", 170, 4, [&] {  // E60-E63
            ContentCell(
                4, [&] { Check(u"CNS4626之無縫鋼管（SCH80以上）"); },
                [&] { Check(u"CNS4626之無縫鋼管（SCH40以上）"); }, [&] { Check(u"CNS5127"); },
                [&] { Check(u"管接頭需與配管材料強度相同以上"); });
        });
        Item(u"接頭閥類", 170, [&] {  // E64-E65
            Text(u"接頭耐壓力");
            Edit(80);
            Text(u"kgf/㎝2、閥類耐壓力");
            Edit(80);
            Text(u"kgf/㎝2");
        });
    });
    Item(u"移動式設備數量", 200, [&] {
        Edit(80);
        Text(u"處");
    });  // E66
    Item(u"緊急電源", 200, [&] {
        Check(u"發電機設備");
        Check(u"蓄電池設備");
    });  // E67-E68
    // The break comes before the 64-element grid, so the grid starts on a fresh page.
    c.NewPage();
    AddZoneGrid();            // E69-E132
    AddRemarks(170, 630, 4);  // E133
}

CAM_PAGE_CLASS(TCAM09Frame)

}  // namespace casedesk::books

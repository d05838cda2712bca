// 二氧化碳滅火設備概要表 (page kind 8).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Lays out the carbon dioxide extinguishing summary as one fixed run of calls in CreateControls;
// the class keeps no state of its own. Captions and units are plain text, while checkboxes and
// edit boxes are the numbered elements, counted in creation order through the shared helpers as
// well, so adding or moving an input shifts the E numbers after it. A labelled row gives 200 of
// the 800 page width to its caption and leaves 600 for inputs.
class TCAM08Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM08Frame::CreateControls()
{
    auto& c = Controler();
    BeginPage(800, u"二氧化碳滅火設備概要表");
    AddItemHeader();
    Item(u"儲存方式", 200, [&] {
        Check(u"高壓式");
        Check(u"低壓式");
    });                           // E1-E2
    Item(u"放射方式", 200, [&] {  // E3-E5
        Check(u"全區放射方式");
        Check(u"局部放設方式");
        Check(u"移動放射方式");
    });
    Item(u"滅火藥劑量", 200, [&] {
        Edit(80);
        Text(u"kg");
    });                           // E6
    Item(u"儲存容器", 200, [&] {  // E7-E10
        Edit(80);
        Text(u"kg/瓶×");
        Edit(80);
        Text(u"瓶＝");
        Edit(80);
        Text(u"kg、設置處所");
        Edit(80);
        Text(u"樓");
    });
    Item(u"加壓用氣體", 200, [&] {  // E11-E14
        Check(u"氮氣");
        Check(u"二氧化碳");
        Text(u"、數量");
        Edit(80);
        Text(u"l ·kg、容器數");
        Edit(80);
        Text(u"瓶");
    });
    Item(u"啟動方式", 200, [&] {  // E15-E17
        Check(u"手動電氣式");
        Check(u"手動氣壓方式");
        Check(u"自動式");
    });
    Item(u"控制盤設置位置", 200, [&] {
        Edit(80);
        Text(u"樓");
        Edit(200);
    });                           // E18-E19
    // The shared helper adds seven elements, so the alarm checkboxes start at E27. The dry powder
    // page calls it too, and a change to its count renumbers both.
    AddProtectionZoneRows();      // E20-E26
    Item(u"音響警報", 200, [&] {  // E27-E30
        Check(u"人語發音");
        Check(u"電動警報");
        Check(u"蜂鳴器");
        Check(u"其他");
    });
    Item(u"放射表示燈", 200, [&] {  // E31-E33
        Text(u"設置數量");
        Edit(80);
        Text(u"處");
        Check(u"專用");
        Check(u"兼用");
    });
    Item(u"感知探測器", 200, [&] {  // E34-E36
        Text(u"設置數量");
        Edit(80);
        Text(u"個");
        Check(u"專用");
        Check(u"兼用");
    });
    AddOperationFlowRows();               // E37-E49
    // The height of 6 is the sum of the rows inside: two from AddContainerRows, three pipe
    // standards and one for fittings. The captions of 30 and 170 together match the 200 used
    // outside the group, which keeps the input column aligned.
    Group(u"組件等之規格", 30, 6, [&] {   // E50-E58
        AddContainerRows();               // E50-E53
        Group(u"配管材料", 170, 3, [&] {  // E54-E56
            ContentCell(
                3, [&] { Check(u"CNS4626之無縫鋼管（SCH80以上）"); },
                [&] { Check(u"CNS4626之無縫鋼管（SCH40以上）"); }, [&] { Check(u"CNS5127"); });
        });
        Item(u"接頭閥類", 170, [&] {  // E57-E58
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
    });  // E59
    Item(u"緊急電源", 200, [&] {
        Check(u"發電機設備");
        Check(u"蓄電池設備");
    });  // E60-E61
    c.NewPage();
    // The grid alone takes 64 elements, which is why the single remarks element comes out as E126.
    AddZoneGrid();            // E62-E125
    AddRemarks(170, 630, 4);  // E126
}

CAM_PAGE_CLASS(TCAM08Frame)

}  // namespace casedesk::books

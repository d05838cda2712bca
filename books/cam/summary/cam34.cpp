// 簡易自動滅火設備概要表 (page kind 34).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM34Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM34Frame::CreateControls()
{
    BeginPage(800, u"簡易自動滅火設備概要表");
    AddItemHeader();
    Cell(u"設置處所", 150);
    Script2Cell(650, 1, u"______樓____________");  // E1-E2
    Cell(u"滅火藥劑", 150);
    Script2Cell(650, 1, u"藥劑種類____________");  // E3
    Cell(u"儲存容器", 150);
    Script2Cell(650, 1, u"______kg/瓶×____瓶＝______kg");  // E4-E6
    Cell(u"儲存方式", 150);
    Script2Cell(650, 1, u"□加壓式  □蓄壓式");  // E7-E8
    Cell(u"加壓用氣體", 150);
    Script2Cell(650, 1, u"□氮氣  □二氧化碳、數量______l ·kg、容器數______瓶");  // E9-E12
    Cell(u"啟動方式", 150);
    Script2Cell(650, 1, u"□手動電氣式  □手動氣壓式  □自動式");  // E13-E15
    Cell(u"啟動用氣體容器", 150);
    Script2Cell(650, 1, u"_______l_______支");  // E16-E17
    Cell(u"控制盤", 150);
    Script2Cell(650, 1, u"□壁掛型□直立型□埋入型□專用□兼用");  // E18-E22
    Cell(u"音響警報", 150);
    Script2Cell(650, 1, u"□人語發音  □電動警報  □蜂鳴器  □其他");  // E23-E26
    Cell(u"放射表示燈", 150);
    Script2Cell(650, 1, u"設置數量____________處  □專用  □兼用");  // E27-E29
    Cell(u"探測部", 150, 3);
    Script2Cell(650, 3,
                u"□探測器型，設置數量________個   □專用  □兼用\n"  // E30-E41
                u"□易熔性金屬型，設置數量________個   □專用  □兼用\n"
                u"□火焰探測器型，設置數量________個   □專用  □兼用");
    Group(u"組件等之規格", 45, 4, [&] {  // E42-E46
        Cell(u"儲存容器", 105, 2);
        Script2Cell(650, 2,
                    u"安全裝置    □其他\n"  // E42-E43
                    u"容器閥      □其他");
        Cell(u"配管材料", 105);
        Script2Cell(650, 1, u"配管材質為________");  // E44
        Cell(u"接頭閥類", 105);
        Script2Cell(650, 1, u"接頭耐壓力________kgf/㎝2、閥類耐壓力________kgf/㎝2");  // E45-E46
    });
    Cell(u"噴頭", 150);
    Script2Cell(650, 1, u"______個");  // E47
    Cell(u"瓦斯遮斷閥", 150);
    Script2Cell(650, 1, u"________個    □免設");  // E48-E49
    Cell(u"緊急電源", 150);
    Script2Cell(650, 1, u"□發電機設備  □蓄電池設備  □免設(機械式)");  // E50-E52
    AddRemarks(150, 650, 5);                                          // E53
}

CAM_PAGE_CLASS(TCAM34Frame)

}  // namespace casedesk::books

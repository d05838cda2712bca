// 冷卻撒水設備概要表 (page kind 31).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM31Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM31Frame::CreateControls()
{
    BeginPage(800, u"冷卻撒水設備概要表");
    AddItemHeader();
    Cell(u"用途", 150, 2);
    Script2Cell(650, 2,
                u"□可燃性高壓氣體製造場所、加氣站、天然氣儲槽及可燃性高壓氣體儲槽\n"  // E1-E2
                u"□室內、室外儲槽儲存閃火點在攝氏70度以下之第四類公共危險物品之顯著滅火困難場所）");
    Group(u"水源", 45, 2, [&] {  // E3-E9
        Cell(u"種別", 105);
        Script2Cell(650, 1, u"□地下水池           □地上水槽             □其他");  // E3-E5
        Cell(u"水量", 105);
        Script2Cell(650, 1, u"總水量________m3 有效水量________m3  □專用  □兼用");  // E6-E9
    });
    Group(u"加壓送水裝置", 45, 3, [&] {  // E10-E16
        Group(u"消防幫浦方式", 105, 3, [&] {
            Cell(u"消防幫浦", 170, 2);
            Script2Cell(480, 2,
                        u"□專用  □兼用、壓力調整裝置□有  □無\n"  // E10-E15
                        u"出水量________l /min、全揚程________m");
            Cell(u"電動機(柴油引擎)", 170);
            Script2Cell(480, 1, u"輸出功率________kW");  // E16
        });
    });
    Group(u"撒水頭", 150, 2, [&] {                                                               // E17-E19
        Script2Cell(650, 1, u"□撒水噴孔     □撒水噴頭");                                         // E17-E18
        Script2Cell(650, 1, u"設置數量______個(撒水噴孔須符合CNS 12854之規定，孔徑在4㎜以上)");  // E19
    });
    Cell(u"用途", 150, 7);
    Script2Cell(650, 7,
                u"□ 可燃性高壓氣體製造場所、加氣站、天然氣儲槽及可燃性高壓氣體儲槽部分：\n"  // E20-E23
                u" □ 按防護面積5 l/min/m2以上計算\n"
                u" □ 以厚度25mm以上之岩棉或同等以上防火性能之隔熱材被覆，外側以厚度\n"
                u"     0.35mm以上符合CNS1244規定之鋅鐵板或具有同等以上強度及防火性能\n"
                u"     之材料被覆者，按防護面積2.5 l/min/m2以上計算\n"
                u"□ 室內、室外儲槽儲存閃火點在攝氏70度以下之第四類公共危險物品部分，\n"
                u"    按防護面積2 l/min/m2以上計算");
    Cell(u"選擇閥或開關閥", 150);
    Script2Cell(650, 1, u"設置數量______個");  // E24
    Cell(u"啟動裝置", 150);
    Script2Cell(650, 1, u"□手動啟動裝置  □遠隔啟動裝置  □其他");  // E25-E27
    Cell(u"水壓開關裝置\n或流水檢知裝置", 150, 2);
    Script2Cell(650, 2, u"口徑________A、設置數量________個");  // E28-E29
    Group(u"配管", 30, 3, [&] {                                 // E30-E37
        Cell(u"立管", 120, 2);
        Script2Cell(650, 2,
                    u"立管口徑________A、□專用  □兼用\n"  // E30-E35
                    u"立管材質  □CNS6445  □CNS4626  □其他");
        Cell(u"閥類", 120);
        Script2Cell(650, 1, u"□止水閥  □逆止閥");  // E36-E37
    });
    Group(u"配線", 30, 2, [&] {  // E38-E44
        Cell(u"緊急電源回路", 120);
        Script2Cell(650, 1, u"□耐燃電線  □電線管埋設  □其他");  // E38-E40
        Cell(u"操作回路", 120);
        Script2Cell(650, 1, u"□耐熱電線  □電線管露出  □電線管埋設  □其他");  // E41-E44
    });
    Cell(u"緊急電源", 150);
    Script2Cell(650, 1, u"□發電機設備  □蓄電池設備  □其他（動力引擎方式）");  // E45-E47
    AddRemarks(150, 650, 5);                                                  // E48
}

CAM_PAGE_CLASS(TCAM31Frame)

}  // namespace casedesk::books

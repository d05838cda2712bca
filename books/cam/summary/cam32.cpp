// 射水設備概要表 (page kind 32).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM32Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM32Frame::CreateControls()
{
    BeginPage(800, u"射水設備概要表");
    AddItemHeader();
    Group(u"水源", 45, 2, [&] {  // E1-E7
        Cell(u"種別", 105);
        Script2Cell(650, 1, u"□地下水池  □地上水槽  □其他");  // E1-E3
        Cell(u"水量", 105);
        Script2Cell(650, 1, u"總水量________m3 有效水量________m3  □專用  □兼用");  // E4-E7
    });
    Group(u"加壓送水裝置", 30, 5, [&] {       // E8-E18
        Group(u"消防幫浦方式", 120, 3, [&] {  // E8-E14
            Cell(u"消防幫浦", 90, 2);
            Script2Cell(560, 2,
                        u"□專用  □兼用、壓力調整裝置□有  □無\n"  // E8-E13
                        u"出水量________l /min、全揚程________m");
            Cell(u"電動機", 90);
            Script2Cell(560, 1, u"輸出功率________kW");  // E14
        });
        Group(u"壓力水箱方式", 120, 2, [&] {                                       // E15-E18
            Script2Cell(650, 1, u"加壓壓力________kgf/㎝2、容量________l");        // E15-E16
            Script2Cell(650, 1, u"加壓裝置  容量________m3/min、動力________kW");  // E17-E18
        });
    });
    Cell(u"設備種類", 150, 3);
    Script2Cell(650, 3,
                u"□室外消防栓：合計設置數量______個\n"  // E19-E24
                u"□固定式射水槍：合計設置數量______個\n"
                u"□移動式射水槍：合計設置數量______個");
    Cell(u"啟動裝置", 150);
    Script2Cell(650, 1, u"□手動啟動  □自動啟動");  // E25-E26
    Cell(u"啟動表示燈", 150);
    Script2Cell(650, 1, u"□專用");  // E27
    Group(u"配管", 30, 3, [&] {     // E28-E35
        Cell(u"立管", 120, 2);
        Script2Cell(650, 2,
                    u"立管口徑________A、□專用  □兼用\n"  // E28-E33
                    u"立管材質  □CNS6445  □CNS4626  □其他");
        Cell(u"閥類", 120);
        Script2Cell(650, 1, u"□止水閥  □逆止閥");  // E34-E35
    });
    Group(u"配線", 30, 2, [&] {  // E36-E42
        Cell(u"緊急電源回路", 120);
        Script2Cell(650, 1, u"□耐燃電線  □電線管埋設  □其他");  // E36-E38
        Cell(u"操作回路", 120);
        Script2Cell(650, 1, u"□耐熱電線  □電線管露出  □電線管埋設  □其他");  // E39-E42
    });
    Cell(u"緊急電源", 150);
    Script2Cell(650, 1, u"□發電機設備  □蓄電池設備  □其他（動力引擎方式）");  // E43-E45
    AddRemarks(150, 650, 5);                                                  // E46
}

CAM_PAGE_CLASS(TCAM32Frame)

}  // namespace casedesk::books

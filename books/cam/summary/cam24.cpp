// 水道連結型自動撒水設備概要表 (page kind 24).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM24Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM24Frame::CreateControls()
{
    BeginPage(800, u"水道連結型自動撒水設備概要表");
    AddItemHeader();
    Cell(u"方式", 90, 3);
    Script2Cell(710, 3,
                u"□民生水箱共用式(A)        □民生水箱共用式(B)\n"  // E1-E5
                u"□獨立水箱式-地面水箱型(C) □獨立水箱式－屋頂水箱型(D)\n"
                u"□獨立水箱式-樓層水箱型(E)");
    Cell(u"水源容量", 90);
    Script2Cell(710, 1, u"總水量________m3  有效水量________m3  □專用  □兼用");  // E6-E9
    Cell(u"增壓供水裝置", 90, 2);
    Script2Cell(710, 2,
                u"□有 □無\n"  // E10-E14
                u"最大流量________l/min、最高揚程________m、輸入功率________W");
    Cell(u"撒水頭", 90);
    Script2Cell(710, 1, u"設置數量________個、標示溫度________℃、有效防護半徑________m");  // E15-E17
    Cell(u"配管材質", 90, 5);
    Script2Cell(710, 5,
                u"□CNS6445 □CNS4626 □CNS6331 □其他\n"  // E18-E32
                u"□聚乙烯塑膠管   □聚氯乙烯塑膠管  □聚乙烯夾鋁塑膠管\n"
                u"□內襯聚乙烯之聚氯乙烯塑膠管        □聚丁烯塑膠管\n"
                u"□丙烯腈-丁二烯-苯乙烯(ABS)塑膠管   □玻璃纖維強化塑膠管\n"
                u"□碳鋼鋼管       □鎳鉻鐵合金管    □不銹鋼管  □鋼管");
    Cell(u"閥類", 90);
    Script2Cell(710, 1, u"□止水閥  □逆止閥  □防止水滯留之管接頭  □末端查驗閥");  // E33-E36
    AddRemarks(90, 710, 10);                                                     // E37
}

CAM_PAGE_CLASS(TCAM24Frame)

}  // namespace casedesk::books

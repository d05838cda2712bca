// 防災中心概要表 (page kind 22).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM22Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // The "has" box beside a function row, nHeight rows high (1 element).
    void AddHasBox(int nHeight);
};

void TCAM22Frame::CreateControls()
{
    BeginPage(800, u"防災中心概要表");
    AddItemHeader();
    Item(u"防災中心種類", 300, [&] {
        Check(u"主防災中心");
        Check(u"副防災中心");
    });  // E1-E2
    Cell(u"設置場所", 300);
    Full(500);  // E3
    Cell(u"防災中心面積", 300);
    ScriptCell(500, 1, u"          ㎡");        // E4
    Group(u"防災中心之構造機能", 30, 28, [&] {  // E5-E31
        Group(u"構造", 30, 3, [&] {             // E5-E7
            ScriptCell(340, 1, u"出入口至屋外任一出入口之步行距離");
            Full(400);  // E5
            ScriptCell(340, 1, u"天花板及室內牆面包括其底材材料");
            Full(400);  // E6
            ScriptCell(340, 1, u"冷暖、換氣等空調設備設置情形");
            Full(400);  // E7
        });
        Group(u"機能", 30, 25, [&] {  // E8-E31
            ScriptCell(680, 1, u"操作盤‧綜合操作盤之設置(桌上式‧直立式‧併用式‧其他)");
            AddHasBox(1);  // E8
            ScriptCell(680, 1, u"室內‧室外消防栓設備之監視、操作等(操作盤‧綜合操作裝置)");
            AddHasBox(1);  // E9
            ScriptCell(680, 1, u"自動撒水‧水霧滅火設備之監視、操作等(操作盤、綜合操作裝置)");
            AddHasBox(1);  // E10
            ScriptCell(680, 1, u"＊泡沫滅火設備之監視‧操作等(操作盤、綜合操作裝置)");
            AddHasBox(1);  // E11
            ScriptCell(680, 2,
                       u"＊惰性氣體滅火設備、鹵化烴滅火設備、乾粉滅火設備之監視、操作等(操作盤、綜合\n"
                       u"操作裝置)");
            AddHasBox(2);  // E12
            ScriptCell(680, 1, u"＊海龍替代品滅火設備之監視、操作等(操作盤、綜合操作裝置)");
            AddHasBox(1);  // E13
            ScriptCell(680, 1, u"移動式滅火設備之啟動顯示裝置(泡沫‧惰性氣體‧乾粉)");
            AddHasBox(1);  // E14
            ScriptCell(680, 1, u"火警自動警報設備的監視、操作等(收信機‧操作盤‧綜合操作裝置)");
            AddHasBox(1);  // E15
            ScriptCell(680, 1, u"瓦斯漏氣火災警報設備之監視、操作等(收信機‧操作盤‧綜合操作裝置)");
            AddHasBox(1);  // E16
            ScriptCell(680, 1, u"廣播設備之監視、操作等(操作部‧操作盤‧綜合操作裝置)");
            AddHasBox(1);  // E17
            ScriptCell(680, 2,
                       u"連結送水管(設有加壓送水裝置)之監視、操作等(操作盤‧綜合操作裝置)與送水口的\n"
                       u"通話裝置");
            AddHasBox(2);  // E18
            ScriptCell(680, 1, u"排煙設備之監視、操作等(操作盤‧綜合操作裝置)");
            AddHasBox(1);  // E19
            ScriptCell(680, 1, u"排煙設備(排煙口動作位置‧排煙機動作狀態‧自動關閉裝置的動作裝置)");
            AddHasBox(1);  // E20
            ScriptCell(680, 2,
                       u"無線電通信輔助設備(設有增幅器者)之監視、操作等(操作盤‧綜合操作裝置)與無線\n"
                       u"電連接端子");
            AddHasBox(2);  // E21
            ScriptCell(680, 1, u"緊急電源插座設備之監視，操作等(操作盤‧綜合操作裝置)");
            AddHasBox(1);  // E22
            ScriptCell(680, 1, u"機械換氣設備或空氣調節設備之運轉狀況顯示");
            AddHasBox(1);  // E23
            ScriptCell(680, 1, u"緊急昇降機車廂之運行顯示裝置與通話裝置");
            AddHasBox(1);  // E24
            ScriptCell(680, 1, u"緊急昇降機車廂呼返裝置(動作、停止狀況等)");
            AddHasBox(1);  // E25
            ScriptCell(680, 1, u"緊急昇降機以外之電梯停止裝置與運行顯示");
            AddHasBox(1);  // E26
            ScriptCell(680, 1, u"防災中心相互間之通話裝置(電話、對講機等)");
            AddHasBox(1);  // E27
            Full(680);     // E28
            AddHasBox(1);  // E29
            Full(680);     // E30
            AddHasBox(1);  // E31
        });
    });
    AddRemarks(60, 740, 4);  // E32
}

void TCAM22Frame::AddHasBox(int nHeight)
{
    ScriptCell(60, nHeight, u"#有#");
}

CAM_PAGE_CLASS(TCAM22Frame)

}  // namespace casedesk::books

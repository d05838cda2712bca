// The rows the gas and powder tables share (page kinds 8, 9, 25 and 27). Numbers in the
// comments count from the block's first element.

#include "books/cam/summary/summarybook.h"

namespace casedesk::books {

// The protection zones: count, largest and smallest zone (7 elements).
void TCAMSummaryBook::AddProtectionZoneRows()
{
    Cell(u"防護區域", 200, 3);
    ScriptCell(600, 3,
               u"放射區域數    \n"
               u"最大一區面積    ㎡、放射率    kg/sec、最大放射體積    m³\n"
               u"最小一區面積    ㎡、放射率    kg/sec、最大放射體積    m³");
}

// The operation flow: automatic and manual start-up, two scripts in one cell (13 elements).
void TCAMSummaryBook::AddOperationFlowRows()
{
    auto& c = Controler();
    Group(u"動作流程", 200, 14, [&] {  // +0-+12
        c.BorderToEnd(14);
        c.PushXY();
        Script(999, 999,
               u"※自動啟動\n"  // +0-+5
               u"　一、火警探測\n"
               u"　二、音響警報啟動\n"
               u"　三、滅火設備啟動\n"
               u"　　　#火災表示移報#\n"
               u"　　　#換氣裝置停止#\n"
               u"　　　#自動閉鎖裝置啟動#\n"
               u"　　　#延遲裝置啟動#\n"
               u"　四、容器開放裝置啟動\n"
               u"　五、滅火劑放出\n"
               u"　　　#氣壓自動閉鎖裝置啟動#\n"
               u"　　　#滅火劑放出表示#");
        c.PopXY();
        c.OffSet(300, 1);
        Script(999, 999,
               u"　一、火警確認\n"  // +6-+12
               u"　二、音響警報啟動\n"
               u"　　　#火災表示移報#\n"
               u"　三、啟動準備\n"
               u"　　　#啟動閥連鎖打開#\n"
               u"　四、確認無人後滅火設備啟動\n"
               u"　　　#換氣裝置停止\n"
               u"　　　#自動閉鎖裝置啟動#\n"
               u"　　　#延遲裝置啟裝#\n"
               u"　五、容器開放裝置啟動\n"
               u"　六、滅火劑放出\n"
               u"　　　#氣壓自動閉鎖裝置啟動\n"
               u"　　　#滅火劑放出表示\n"
               u"");
    });
}

// The storage container's safety device and valve (4 elements).
void TCAMSummaryBook::AddContainerRows()
{
    Group(u"儲存容器", 170, 2, [&] {  // +0-+3
        ContentCell(
            2,
            [&] {
                Text(u"安全裝置");
                Check(u"CNS11176");
                Check(u"其他");
            },
            [&] {
                Text(u"容 器 閥");
                Check(u"CNS10848及10849");
                Check(u"其他");
            });
    });
}

// The protection-zone grid: column heads and eight zones (64 elements).
void TCAMSummaryBook::AddZoneGrid()
{
    Cell(u"", 15);
    Cell(u"防護區域名稱", 155);
    Cell(u"樓層", 50);
    Cell(u"面積", 50);
    Cell(u"體積", 50);
    Cell(u"開口‧換氣裝置", 200);
    Cell(u"排放措施", 100);
    Cell(u"滅火藥劑量", 100);
    Cell(u"噴頭數", 80);
    for (int nI = 1; nI <= 8; ++nI)  // +0-+63
        AddZoneRow(nI);
}

// Protection zone nI of the zone grid: name, floor, area, volume, openings, discharge, agent, heads.
void TCAMSummaryBook::AddZoneRow(int nI)
{
    Cell(QString::number(nI), 15);
    Full(155);
    Full(50);
    Full(50);
    Full(50);
    Full(200);
    Full(100);
    Full(100);
    Full(80);
}

// The items of the inert-gas and halogenated-agent tables: a caption cell and a script cell each, E1-E61.
void TCAMSummaryBook::AddGasItemScripts()
{
    Cell(u"儲存方式", 200);
    Script2Cell(600, 1, u"□高壓式  □低壓式");  // E1-E2
    Cell(u"放射方式", 200);
    Script2Cell(600, 1, u"□全區放射方式  □局部放設方式  □移動放射方式");  // E3-E5
    Cell(u"滅火藥劑量", 200);
    Script2Cell(600, 1, u"____________kg");  // E6
    Cell(u"儲存容器", 200);
    Script2Cell(600, 1, u"______kg/瓶×____瓶＝______kg、設置處所______樓");  // E7-E10
    Cell(u"加壓用氣體", 200);
    Script2Cell(600, 1, u"□氮氣  □二氧化碳、數量______ l ·kg、容器數______瓶");  // E11-E14
    Cell(u"啟動方式", 200);
    Script2Cell(600, 1, u"□手動電氣式  □手動氣壓方式  □自動式");  // E15-E17
    Cell(u"控制盤設置位置", 200);
    Script2Cell(600, 1, u"________樓________________");  // E18-E19
    Cell(u"防護區域", 200, 3);
    Script2Cell(600, 3,
                u"放射區域數______\n"  // E20-E26
                u"最大一區面積______m2、放射率______kg/sec、最大放射體積______m3\n"
                u"最小一區面積______m2、放射率______kg/sec、最大放射體積______m3");
    Cell(u"音響警報", 200);
    Script2Cell(600, 1, u"□人語發音  □電動警報  □蜂鳴器  □其他");  // E27-E30
    Cell(u"放射表示燈", 200);
    Script2Cell(600, 1, u"設置數量____________處  □專用  □兼用");  // E31-E33
    Cell(u"感知探測器", 200);
    Script2Cell(600, 1, u"設置數量________個   □專用  □兼用   ");  // E34-E36
    Cell(u"動作流程", 200, 14);
    Script2Cell(600, 14,
                u"※自動啟動                         ※手動啟動\n"  // E37-E49
                u"  一、火警探測                        一、火警確認\n"
                u"  二、音響警報啟動                    二、音響警報啟動\n"
                u"  三、滅火設備啟動                      □火災表示移報\n"
                u"       □火災表示移報               三、啟動準備\n"
                u"       □換氣裝置停止                  □啟動閥連鎖打開\n"
                u"       □自動閉鎖裝置啟動           四、確認無人後滅火設備啟動\n"
                u"       □延遲裝置啟動                  □換氣裝置停止\n"
                u"  四、容器開放裝置啟動                  □自動閉鎖裝置啟動\n"
                u"  五、滅火劑放出                        □延遲裝置啟裝\n"
                u"       □氣壓自動閉鎖裝置啟動       五、容器開放裝置啟動\n"
                u"       □滅火劑放出表示             六、滅火劑放出\n"
                u"                                        □氣壓自動閉鎖裝置啟動\n"
                u"                                        □滅火劑放出表示");
    Group(u"組件等之規格", 30, 6, [&] {  // E50-E58
        Cell(u"儲存容器", 170, 2);
        Script2Cell(600, 2,
                    u"安全裝置  □CNS11176  □其他\n"  // E50-E53
                    u"容器閥    □CNS10848及10849  □其他");
        Cell(u"配管材料", 170, 3);
        Script2Cell(600, 3,
                    u"□CNS4626之無縫鋼管（SCH80以上）\n"  // E54-E56
                    u"□CNS4626之無縫鋼管（SCH40以上）\n"
                    u"□CNS5127");
        Cell(u"接頭閥類", 170);
        Script2Cell(600, 1, u"接頭耐壓力________kgf/㎝2、閥類耐壓力________kgf/㎝2");  // E57-E58
    });
    Cell(u"移動式設備數量", 200);
    Script2Cell(600, 1, u"________處");  // E59
    Cell(u"緊急電源", 200);
    Script2Cell(600, 1, u"□發電機設備  □蓄電池設備");  // E60-E61
}

}  // namespace casedesk::books

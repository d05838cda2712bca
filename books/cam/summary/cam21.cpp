// 緊急電源設備概要表 (page kind 21).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM21Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM21Frame::CreateControls()
{
    BeginPage(800, u"緊急電源設備概要表");
    AddItemHeader();
    Item(u"種類", 200, [&] {
        Check(u"發電機設備");
        Check(u"蓄電池設備");
    });  // E1-E2
    Item(u"使用區分", 200, [&] {
        Check(u"僅供消防安全設備使用");
        Check(u"與其他設備共用");
    });                           // E3-E4
    Item(u"輸出電壓", 200, [&] {  // E5-E14
        Check(u"6V");
        Check(u"12V");
        Check(u"24V");
        Check(u"48V");
        Check(u"110V");
        Check(u"220V");
        Check(u"380V");
        Check(u"440V");
        Check(u"其他");
        Edit(30);
    });
    Cell(u"設置空間區劃", 200, 2);
    ScriptCell(600, 2,
               u"牆壁、天花板(#防火##不燃#)，開口部﹙#甲種防火門##乙種防火門#﹚\n"  // E15-E22
               u"#強制換氣##自然換氣#，風管﹙#附FD##防火被覆#﹚");
    Group(u"設置樓層\n樓地板面積", 200, 2, [&] {  // E23-E25
        ContentCell(
            2,
            [&] {
                Text(u"設置場所﹙");
                Edit(100);
                Text(u"樓");
                Edit(100);
                Text(u"﹚");
            },
            [&] {
                Text(u"設置面積");
                Edit(100);
                Text(u"㎡");
            });
    });
    Item(u"容量計算書", 200, [&] {
        Check(u"有");
        Check(u"無");
    });                                 // E26-E27
    Group(u"發電機設備", 30, 11, [&] {  // E28-E52
        Item(u"額定輸出", 170, [&] {
            Edit(100);
            Text(u"kVA");
        });                               // E28
        Group(u"運轉時間", 170, 2, [&] {  // E29-E33
            ContentCell(
                2,
                [&] {
                    Text(u"冷卻水槽容量");
                    Edit(100);
                    Text(u"m³，");
                },
                [&] {
                    Text(u"運轉時間");
                    Edit(30);
                    Text(u"小時＝﹙燃料槽");
                    Edit(30);
                    Text(u"l＋主槽");
                    Edit(30);
                    Text(u"l﹚÷燃料消耗量");
                    Edit(30);
                    Text(u"l/小時");
                });
        });
        Cell(u"引擎機構", 170);
        ScriptCell(600, 1, u"馬力      ，總排氣量      cc，冷卻方式﹙#氣冷##水冷#﹚");  // E34-E37
        Item(u"絕緣方式", 170, [&] { Edit(200); });                                     // E38
        Group(u"控制盤", 170, 2, [&] {                                                  // E39-E42
            ContentCell(
                2,
                [&] {
                    Text(u"主線路電壓");
                    Edit(100);
                    Text(u"V，控制電壓DC");
                    Edit(100);
                    Text(u"V，");
                },
                [&] {
                    Text(u"控制電源﹙");
                    Check(u"內置");
                    Check(u"外接");
                    Text(u"﹚");
                });
        });
        Item(u"啟動方式", 170, [&] {
            Check(u"蓄電池設備");
            Check(u"空氣啟動");
        });                                            // E43-E44
        Item(u"斷路器種類", 170, [&] { Edit(100); });  // E45
        Item(u"燃料種類", 170, [&] {                   // E46-E50
            Check(u"柴油");
            Check(u"重油");
            Check(u"瓦斯");
            Check(u"其他");
            Edit(100);
        });
        Item(u"汽電共生", 170, [&] {
            Check(u"有");
            Check(u"無");
        });  // E51-E52
    });
    Group(u"蓄電池設備", 30, 6, [&] {  // E53-E65
        Item(u"額定輸出", 170, [&] {   // E53-E55
            Edit(100);
            Text(u"AH﹙容量");
            Edit(100);
            Text(u"AH×電池數");
            Edit(100);
            Text(u"﹚");
        });
        Item(u"電池充電裝置", 170, [&] {  // E56-E59
            Check(u"浮動充電");
            Check(u"均等充電");
            Text(u"，出力");
            Edit(100);
            Text(u"V，");
            Edit(100);
            Text(u"A");
        });
        Group(u"蓄電池種類", 170, 3, [&] {  // E60-E64
            ContentCell(
                3,
                [&] {
                    Check(u"通氣型蓄電池");
                    Text(u"﹙");
                    Check(u"鉛蓄電池");
                    Check(u"鹼性蓄電池");
                    Text(u"﹚");
                },
                [&] { Check(u"密閉型鉛蓄電池"); }, [&] { Check(u"密閉型鹼性蓄電池"); });
        });
        Item(u"斷路器種類", 170, [&] { Edit(150); });  // E65
    });
    Item(u"耐震措施", 200, [&] {  // E66-E67
        Text(u"錨定螺栓");
        Edit(50);
        Text(u"ψ ×");
        Edit(50);
        Text(u"支");
    });
    Group(u"滅火設備", 200, 2, [&] {  // E68-E76
        ContentCell(
            2,
            [&] {
                Check(u"滅火器");
                Check(u"大型滅火器");
                Check(u"移動式滅火設備");
                Check(u"水霧滅火設備");
            },
            [&] {
                Check(u"泡沫滅火設備");
                Check(u"二氧化碳滅火設備");
                Check(u"乾粉滅火設備");
                Check(u"其他");
                Edit(100);
            });
    });
    AddRemarks(200, 600, 4);  // E77
}

CAM_PAGE_CLASS(TCAM21Frame)

}  // namespace casedesk::books

// The test report of page kind 23, 緊急電源（發電機設備）測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM23Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM23Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"緊急電源（發電機設備）測試報告書");
    AfterTitle();
    SetGrid(320, 430, 50);

    // sheet 1
    Band(u"使用區分", 120, 2, [&] {
        ScriptCell(u"#僅供消防安全設備使用#(消防設備種類                               )", 680);  // E1–E2
        ScriptCell(u"#與其他設備共用#(共用設備種類                                     )", 680);  // E3–E4
    });
    Band(u"發電機設備\n規格", 120, 2, [&] {
        ScriptCell(u"製造廠", 100);
        c.FullEditText(200, 1);
        ScriptCell(u"型式號碼‧製造年", 150);
        c.FullEditText(230, 1);
        // E5–E6
        ScriptCell(u"額定輸出", 100);
        ScriptCell(u"    kVA", 100);
        ScriptCell(u"絕緣等級", 100);
        ScriptCell(u"    V", 100);
        ScriptCell(u"絕緣等級", 100);
        c.FullEditText(180, 1);  // E7–E9
    });
    Band(u"原動機規格", 120, 2, [&] {
        ScriptCell(u"引擎馬力", 150);
        ScriptCell(u"    BHP", 150);
        ScriptCell(u"轉速", 100);
        ScriptCell(u"    rpm", 280);  // E10–E11
        ScriptCell(u"額定電壓", 150);
        ScriptCell(u"    V", 150);
        ScriptCell(u"額定頻率", 100);
        ScriptCell(u"    Hz", 280);  // E12–E13
    });
    HeaderRow();
    Band(u"外觀試驗", 23, 17, [&] {
        Band(u"設置場所等", 23, 7, [&] {
            EditRow(u"設置場所", 274);  // E14–E15
            Band(u"專用室‧機械室等", 74, 6, [&] {
                DashRow(u"換氣設備", 200);               // E16
                DashRow(u"有效之防火區劃", 200);         // E17
                DashRow(u"防水措施", 200);               // E18
                DashRow(u"防止起火‧防止擴大延燒", 200);  // E19
                DashRow(u"有無照明設備", 200);           // E20
                DashRow(u"標示", 200);                   // E21
            });
        });
        DashRow(u"構造‧性能", 297);  // E22
        Band(u"保有距離︵ｍ︶", 23, 9, [&] {
            Positioned([&] {  // x from the sheet's left edge, rows from the block's top
                At(46, 0);
                Cell(
                    u"　　　　　　　應確保保有\n　　　　　　　距離之機器\n　　　　　　　　　等部分\n\n機器名"
                    u"　　　　　　　　　",
                    274, 5);
                At(320, 0);
                Cell(u"操作面前面", 30, 5);
                At(350, 0);
                Cell(u"檢修面", 30, 5);
                At(380, 0);
                Cell(u"換氣面", 30, 5);
                At(410, 0);
                Cell(u"其他面", 30, 5);
                At(440, 0);
                Cell(u"周圍", 30, 5);
                At(470, 0);
                Cell(u"相互間", 30, 5);
                At(500, 0);
                Cell(u"相對面", 120);
                At(500, 1);
                Cell(u"操作面", 30, 4);
                At(530, 1);
                Cell(u"檢修面", 30, 4);
                At(560, 1);
                Cell(u"換氣面", 30, 4);
                At(590, 1);
                Cell(u"其他面", 30, 4);
                At(620, 0);
                Cell(u"變電設備或\n蓄電池設備", 100, 2);
                At(620, 2);
                Cell(u"整套式", 30, 3);
                At(650, 2);
                Cell(u"整套式以外", 70, 3);
                At(720, 0);
                Cell(u"建築物等", 30, 5);
                At(750, 0);
                DashCell(50, 5);
            });
            Cell(u"整套式", 274);
            Edits(4, 30);
            DashCell(30, 1);
            DashCell(30, 1);
            Edits(5, 30);
            c.FullEditText(70, 1);
            c.FullEditText(30, 1);
            MarkComboBox(50, 1);  // E23–E34
            Band(u"整套式以外", 30, 3, Pt10, [&] {
                Cell(u"發電裝置", 244);
                Dashes(4, 30);
                Edits(7, 30);
                DashCell(70, 1);
                c.FullEditText(30, 1);
                MarkComboBox(50, 1);  // E35–E43
                Cell(u"控制裝置", 244);
                Edits(4, 30);
                DashCell(30, 1);
                DashCell(30, 1);
                Edits(5, 30);
                DashCell(70, 1);
                c.FullEditText(30, 1);
                MarkComboBox(50, 1);  // E44–E54
                Cell(u"燃料槽原動機", 244);
                Dashes(5, 30);
                c.FullEditText(30, 1);
                Dashes(5, 30);
                DashCell(70, 1);
                DashCell(30, 1);
                MarkComboBox(50, 1);  // E55–E56
            });
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    Cell(u"外觀試驗", 23, 12);
    Band(u"設置方法", 23, 12, [&] {
        DashRow(u"分岐方法", 274);                                                // E57
        DashRow(u"結線‧接續", 274);                                               // E58
        DashRow(u"標示", 274);                                                    // E59
        DashRow(u"耐震措施", 274);                                                // E60
        DashRow(u"發電裝置‧控制裝置﹙高水溫、低油壓、超轉速保護裝置﹚", 274, 2);  // E61
        DashRow(u"配線", 274);                                                    // E62
        DashRow(u"引擎排氣管與固定設備連接處有無裝設防震軟管", 274, 2);           // E63
        DashRow(u"引擎運轉部有無安全護網裝置", 274);                              // E64
        DashRow(u"控制盤﹙電壓、電流、頻率表﹚", 274);                            // E65
        ScriptRow(u"油箱", 274, u"供滿載運轉   小時，燃料種類      ");            // E66–E68
    });
    Band(u"性能試驗", 23, 10, [&] {
        Band(u"啟動方式", 23, 2, Pt8, [&] {
            ScriptRow(u"蓄電池設備啟動", 274, u"    V，    個，    AH，啟動    次");  // E69–E73
            ScriptRow(u"空氣系統啟動", 274, u"    Kg/cm2，    l，啟動    次");        // E74–E77
        });
        ScriptRow(u"通風換氣試驗", 297, u"風機     V，    kW，風量      CMM");  // E78–E81
        Band(u"絕緣阻抗試驗", 23, 7, [&] {
            Band(u"電樞捲線‧主回路", 174, 2, [&] {
                ScriptRow(u"高壓", 100, u"    MΩ");  // E82–E83
                ScriptRow(u"低壓", 100, u"    MΩ");  // E84–E85
            });
            ScriptRow(u"激磁繞組", 274, u"    MΩ");          // E86–E87
            ScriptRow(u"控制回路", 274, u"    MΩ");          // E88–E89
            ScriptRow(u"控制回路(自動盤)", 274, u"    MΩ");  // E90–E91
            Band(u"充電裝置", 74, 2, [&] {
                ScriptRow(u"交流側端子", 200, u"    MΩ");  // E92–E93
                ScriptRow(u"直流側端子", 200, u"    MΩ");  // E94–E95
            });
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    Band(u"性能試驗", 23, 16, [&] {
        ScriptRow(u"接地阻抗試驗", 297, u"    MΩ");         // E96–E97
        ScriptRow(u"絕緣耐力試驗", 297, u"施加電壓    V");  // E98–E99
        Band(u"動作試驗", 23, 14, [&] {
            Band(u"保護裝置動作試驗", 23, 12, [&] {
                ScriptRow(u"過電流遮斷器", 251, u"動作電流值    A");                        // E100–E101
                ScriptRow(u"超速停止裝置", 251, u"動作回轉值    rpm");                      // E102–E103
                ScriptRow(u"斷水或水溫上昇停止裝置\n(水冷式)", 251, u"動作溫度    度", 2);  // E104–E105
                ScriptRow(u"氣體溫度上昇停止裝置\n(氣渦輪機)", 251, u"動作溫度    度", 2);  // E106–E107
                ScriptRow(u"減液警報裝置(電氣啟動式)", 251, u"設定液面    mm");             // E108–E109
                ScriptRow(u"啟動空氣壓下降警報裝置\n(空氣啟動式)", 251, u"動作壓    kgf/cm2",
                          2);  // E110–E111
                ScriptRow(u"啟動空氣壓自動充氣裝置\n(空氣啟動式)", 251, u"動作壓    kgf/cm2",
                          2);                   // E112–E113
                EditRow(u"手動停止裝置", 251);  // E114–E115
            });
            Band(u"切換試驗", 23, 2, Pt8, [&] {
                ScriptRow(u"啟動試驗", 251, u"電壓確立時間    sec");                // E116–E117
                ScriptRow(u"自動切換試驗﹙ATS﹚", 251, u"    V，    A，    極數");  // E118–E121
            });
        });
    });
    Remarks(23, 777, 10);  // E122
}

CBM_PAGE_CLASS(TCBM23Frame)

}  // namespace casedesk::books::cbm

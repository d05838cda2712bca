// The test report of page kind 24, 緊急電源（蓄電池設備）測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM24Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM24Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"緊急電源（蓄電池設備）測試報告書");
    AfterTitle();
    SetGrid(320, 430, 50);

    // sheet 1
    Band(u"使用區分", 120, 2, [&] {
        ScriptCell(u"#僅供消防安全設備使用#(消防設備種類                               )", 680);  // E1–E2
        ScriptCell(u"#與其他設備共用#(共用設備種類                                     )", 680);  // E3–E4
    });
    Band(u"蓄電池設備", 120, 2, [&] {
        ScriptCell(u"容量", 100);
        ScriptCell(u"    AH", 200);
        ScriptCell(u"輸出電壓", 100);
        ScriptCell(u"    V", 280);  // E5–E6
        ScriptCell(u"種類", 100);
        c.FullEditText(200, 1);
        ScriptCell(u"單元數", 100);
        c.FullEditText(280, 1);
        // E7–E8
    });
    Band(u"充電裝置", 120, 2, [&] {
        ScriptCell(u"充電方法", 100);
        c.FullEditText(200, 1);
        ScriptCell(u"輸出電壓", 100);
        ScriptCell(u"    V", 280);
        // E9–E10
        ScriptCell(u"輸入電壓", 100);
        ScriptCell(u"    V", 200);
        ScriptCell(u"輸出電流", 100);
        ScriptCell(u"    A", 280);  // E11–E12
    });
    HeaderRow();
    Band(u"外觀試驗", 23, 16, [&] {
        Band(u"設置場所等", 23, 7, [&] {
            EditRow(u"設置場所", 274);  // E13–E14
            Band(u"專用室‧機械室等", 74, 6, [&] {
                DashRow(u"換氣設備", 200);               // E15
                DashRow(u"有效之防火區劃", 200);         // E16
                DashRow(u"防水措施", 200);               // E17
                DashRow(u"防止起火‧防止擴大延燒", 200);  // E18
                DashRow(u"有無照明設備", 200);           // E19
                DashRow(u"標示", 200);                   // E20
            });
        });
        DashRow(u"構造‧性能", 297);  // E21
        Band(u"保有距離︵ｍ︶", 23, 8, [&] {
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
                Cell(u"列相互間", 30, 5);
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
                Cell(u"變電設備或\n發電設備", 100, 2);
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
            MarkComboBox(50, 1);  // E22–E33
            Band(u"整套式以外", 30, 2, Pt8, [&] {
                Cell(u"蓄電池設備", 244);
                DashCell(30, 1);
                c.FullEditText(30, 1);
                DashCell(30, 1);
                c.FullEditText(30, 1);
                DashCell(30, 1);
                c.FullEditText(30, 1);
                Dashes(5, 30);
                DashCell(70, 1);
                DashCell(30, 1);
                MarkComboBox(50, 1);  // E34–E37
                Cell(u"充電裝置", 244);
                Edits(4, 30);
                Dashes(7, 30);
                DashCell(70, 1);
                DashCell(30, 1);
                MarkComboBox(50, 1);  // E38–E42
            });
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    Cell(u"外觀試驗", 23, 6);
    Band(u"設置方法", 53, 6, [&] {
        DashRow(u"分岐方法", 244);             // E43
        DashRow(u"結線‧接續", 244);            // E44
        DashRow(u"標示", 244);                 // E45
        DashRow(u"耐震措施", 244);             // E46
        DashRow(u"蓄電池設備‧充電裝置", 244);  // E47
        DashRow(u"配線", 244);                 // E48
    });
    Band(u"性能試驗", 23, 6, [&] {
        ScriptRow(u"接地阻抗試驗", 297, u"    種接地    Ω");  // E49–E51
        Band(u"絕緣阻抗試驗", 53, 3, [&] {
            ScriptRow({u"充電裝置之交流側端子與大地間", Pt8}, 244, u"    MΩ");        // E52–E53
            ScriptRow({u"變流﹙逆﹚裝置之交流側端子與大地間", Pt8}, 244, u"    MΩ");  // E54–E55
            ScriptRow(u"直流側端子與大地間", 244, u"    MΩ");                         // E56–E57
        });
        Band(u"動作試驗", 53, 2, [&] {
            DashRow(u"減液警報裝置", 244);  // E58
            DashRow(u"切換裝置", 244);      // E59
        });
    });
    Remarks(23, 777, 10);  // E60
}

CBM_PAGE_CLASS(TCBM24Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 25, 耐燃耐熱配線測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM25Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM25Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 770;
    PageNote();
    TitleBox(u"耐燃耐熱配線測試報告書");
    AfterTitle();
    SetGrid(290, 430, 50);

    // sheet 1
    Cell(u"消防安全\n設備的種類", 100, 5);
    ScriptCell(
        u"#室內消防栓設備##自動撒水設備##水霧滅火設備##泡沫滅火設備#\n#二氧化碳滅火設備##乾粉滅火設備##"
        u"室外消防栓設備#\n#火警自動警報設備##瓦斯漏氣火警自動警報設備#\n#緊急廣設備##標示設備##排煙設備##"
        u"連結送水管#\n#緊急電源插座##無線電通信輔助設備#",
        670, 5);
    // E1–E15
    HeaderRow();
    Band(u"外觀試驗", 30, 12, [&] {
        Band(u"電源回路的開閉器‧遮斷器等", 110, 3, [&] {
            DashRow(u"設置場所", 150);  // E16
            DashRow(u"開關器", 150);    // E17
            DashRow(u"遮斷器", 150);    // E18
        });
        Band(u"耐燃耐熱保護配線", 110, 5, [&] {
            ScriptRow(u"保護配線之線路", 150, u"#電源回路##操作回路##表示燈回路##警報回路#");  // E19–E23
            DashRow(u"電線的種類‧大小", 150);                                                  // E24
            DashRow(u"配線方法", 150);                                                         // E25
            DashRow(u"接續", 150);                                                             // E26
            DashRow(u"工事方法", 150);                                                         // E27
        });
        Band(u"配線(耐燃耐熱保護配線除外)", 110, 3, [&] {
            DashRow(u"電線的種類‧大小", 150);  // E28
            DashRow(u"配線方法", 150);         // E29
            DashRow(u"接續", 150);             // E30
        });
        DashRow(u"耐震措施", 260);  // E31
    });
    Band(u"性能試驗", 30, 6, [&] {
        Band(u"接地阻抗試驗", 110, 2, [&] {
            ScriptRow(u"電壓種類", 150, u"#低壓##高壓##特別高壓#");  // E32–E35
            ScriptRow(u"接地阻抗值", 150, u"      Ω");               // E36–E37
        });
        Band(u"絕緣抵抗試驗", 110, 4, [&] {
            ScriptRow(u"電源回路", 150, u"      V      MΩ");    // E38–E40
            ScriptRow(u"操作回路", 150, u"      V      MΩ");    // E41–E43
            ScriptRow(u"表示燈回路", 150, u"      V      MΩ");  // E44–E46
            ScriptRow(u"警報回路", 150, u"      V      MΩ");    // E47–E49
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"性能試驗", 30, 3, Pt10, [&] {
        Band(u"絕緣阻抗試驗", 110, 2, [&] {
            ScriptRow(u"探測器回路", 150, u"      V      MΩ");      // E50–E52
            ScriptRow(u"附屬裝置回路等", 150, u"      V      MΩ");  // E53–E55
        });
        ScriptRow(u"絕緣耐力試驗", 260, u"      V      MΩ");  // E56–E58
    });
    Remarks(30, 740, 10);  // E59
}

CBM_PAGE_CLASS(TCBM25Frame)

}  // namespace casedesk::books::cbm

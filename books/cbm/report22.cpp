// The test report of page kind 22, 無線電通信輔助設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws a two-sheet form in which inspection rows fill sheet 1 and most of sheet 2, followed by
// one tall performance block and the remarks. Label widths come to 290 on each row, the middle is
// 460 and the result 50. Callbacks run inside nested bands, and the order of their calls sets both
// the position on the sheet and the element numbers.
class TCBM22Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM22Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"無線電通信輔助設備測試報告書");
    AfterTitle();
    SetGrid(290, 460, 50);

    // sheet 1
    HeaderRow();
    Band(u"外觀試驗", 30, 19, [&] {
        Band(u"使用區分‧設備方式", 260, 2, [&] {
            // Two choices, the blank in the brackets and the result mark give E1–E4. The band's
            // 260 and the outer 30 already fill the label part, so the row needs no label of its
            // own.
            ScriptCell(u"#專用##共用#（                  ）", 460);
            MarkComboBox(50, 1);  // E1–E4
            ScriptCell(u"周波數    MHz", 460);
            MarkComboBox(50, 1);  // E5–E6
        });
        Band(u"無線電接頭", 60, 3, [&] {
            DashRow(u"設置場所", 200);  // E7
            DashRow(u"保護箱", 200);    // E8
            DashRow(u"接續端子", 200);  // E9
        });
        Band(u"增幅器", 60, 2, [&] {
            DashRow(u"設置場所", 200);   // E10
            DashRow(u"構造‧性能", 200);  // E11
        });
        // Four groups of three rows make the 12. Each group takes five numbers, two for each of
        // its first two rows and one for the last, so they start at E12, E17, E22 and E27.
        Band(u"混合分配器‧混合器‧分配器‧分波器或其他類似器具", 60, 12, [&] {
            Band(u"混合分配器", 100, 3, [&] {
                EditRow(u"設置場所", 100);               // E12–E13
                ScriptRow(u"插入損失", 100, u"    dB");  // E14–E15
                DashRow(u"構造‧性能", 100);              // E16
            });
            Band(u"混合器", 100, 3, [&] {
                EditRow(u"設置場所", 100);               // E17–E18
                ScriptRow(u"插入損失", 100, u"    dB");  // E19–E20
                DashRow(u"構造‧性能", 100);              // E21
            });
            Band(u"分配器", 100, 3, [&] {
                EditRow(u"設置場所", 100);               // E22–E23
                ScriptRow(u"插入損失", 100, u"    dB");  // E24–E25
                DashRow(u"構造‧性能", 100);              // E26
            });
            Band(u"分波器", 100, 3, [&] {
                EditRow(u"設置場所", 100);               // E27–E28
                ScriptRow(u"插入損失", 100, u"    dB");  // E29–E30
                DashRow(u"構造‧性能", 100);              // E31
            });
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 30, 15, [&] {
        // Nine rows: two single ones, then 2 + 3 + 2. The single rows use a label of 200, equal to
        // the 100 + 100 of the grouped ones.
        Band(u"天線‧洩波同軸電纜‧同軸電纜", 60, 9, [&] {
            EditRow(u"電纜", 200);  // E32–E33
            EditRow(u"接續", 200);  // E34–E35
            Band(u"天線", 100, 2, [&] {
                ScriptRow(u"利得", 100, u"    dB");  // E36–E37
                EditRow(u"設置個數", 100);           // E38–E39
            });
            Band(u"洩波同軸電纜", 100, 3, [&] {
                ScriptRow(u"結合損失", 100, u"    dB");     // E40–E41
                ScriptRow(u"使用長", 100, u"    m");        // E42–E43
                ScriptRow(u"傳送損失", 100, u"    dB/Km");  // E44–E45
            });
            Band(u"同軸電纜", 100, 2, [&] {
                ScriptRow(u"使用長", 100, u"    m");        // E46–E47
                ScriptRow(u"傳送損失", 100, u"    dB/Km");  // E48–E49
            });
        });
        Band(u"工程方法", 60, 6, [&] {
            EditRow(u"設置位置", 200);            // E50–E51
            DashRow(u"設置方法", 200);            // E52
            DashRow(u"接線", 200);                // E53
            DashRow(u"接續部之防水措施", 200);    // E54
            DashRow(u"耐熱措施", 200);            // E55
            DashRow(u"金屬板等影響之有無", 200);  // E56
        });
    });
    Cell(u"性能試驗", 30, 4);
    Cell(u"電壓定在波比之測定", 260, 4);
    // One editor four rows high. The two labels and the mark have the same height, so together
    // they form one block of 30 + 260 + 460 + 50 = 800.
    c.FullEditText(460, 4);
    MarkComboBox(50, 4);   // E57–E58
    Remarks(30, 770, 10);  // E59
}

CBM_PAGE_CLASS(TCBM22Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 13, 瓦斯漏氣火警自動警報設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Lays out a three-sheet gas leak alarm test report as a stream of cells that wraps at 800. Sheet
// 1 records equipment data in widths of its own; sheets 2 and 3 hold test rows that share one
// grid. Bands nest up to four deep, and each level takes its heading's width from the space left
// for the rows inside. Elements are numbered in creation order, E1 to E133.
class TCBM13Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM13Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"瓦斯漏氣火警自動警報設備測試報告書");
    AfterTitle();
    // Has to come before the first HeaderRow and DashRow, which are not passed these widths. Label
    // widths on sheets 2 and 3 add up to 425, for example 25 + 130 + 270.
    SetGrid(425, 330, 45);

    // sheet 1
    Band(u"受信總機", 155, 2, [&] {
        Cell(u"預備電源", 80);
        ScriptCell(u"          型號    V    AH", 565);  // E1–E3
        Cell(u"回路數", 80);
        c.FullEditText(565, 1);  // E4
    });
    Cell(u"中繼器", 155, 3);
    // Three check boxes between # signs and four runs of spaces make the seven elements. The width
    // is what the 155 heading leaves: 800 - 155 = 645.
    ScriptCell(u"#專用方式##受信機供給方式##其他方式#\n  回路  電源\n預備電源    V    AH", 645, 3);  // E5–E11
    Cell(u"檢知器", 155, 2);
    Band(u"檢知對象", 100, 2, [&] {
        Cell(u"比空氣輕之瓦斯", 170);
        ScriptCell(u"    個", 375);  // E12
        Cell(u"比空氣重之瓦斯", 170);
        ScriptCell(u"    個", 375);  // E13
    });
    // Nine rows: 5 for the sound devices, then 2 and 2 for the pairs of cells below them.
    Band(u"警報裝置", 155, 9, [&] {
        Band(u"音聲警報裝置", 100, 5, [&] {
            Band(u"增幅器", 100, 3, [&] {
                Cell(u"額定電壓", 200);
                Cell(u"額定輸出功率", 245);
                // Two script lines in a cell 2 rows high, under a heading row of 1, fill the
                // band's 3 rows. The AC and DC blanks are numbered before the W blank.
                ScriptCell(u"AC    V\nDC    V", 200, 2);
                ScriptCell(u"    W", 245, 2);  // E14–E16
            });
            Band(u"揚聲器", 100, 2, [&] {
                // The widths 150 + 150 + 145 make 445, which reaches 800 from x = 355. The next
                // three cells therefore wrap onto the second row and stand under their types.
                ScriptCell(u"喇叭型(   W)", 150);
                ScriptCell(u"號角型(   W)", 150);
                ScriptCell(u"其他(   W)", 145);
                // E17–E19
                ScriptCell(u"   個", 150);
                ScriptCell(u"   個", 150);
                ScriptCell(u"   個", 145);  // E20–E22
            });
        });
        Cell(u"瓦斯漏氣\n表示燈", 100, 2);
        ScriptCell(u"附屬在中繼器者    個", 300, 2);
        ScriptCell(u"其他    個", 245, 2);
        // E23–E24
        Cell(u"檢知區域\n警報裝置", 100, 2);
        ScriptCell(u"附屬在中繼器者    個", 300, 2);
        ScriptCell(u"其他    個", 245, 2);
        // E25–E26
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    // Rows by group: 1 + 6 + 3 + 2 + 6 + 8 = 26. A row added to an inner band must be added here
    // too.
    Band(u"外觀試驗", 25, 26, [&] {
        Cell(u"警報分區", 130);
        Cell(u"警報分區設定", 270);
        DashCell(330, 1);
        MarkComboBox(45, 1);  // E27
        Band(u"受信總機", 130, 6, [&] {
            Band(u"設置場所等", 80, 3, [&] {
                EditRow(u"設置場所", 190);         // E28–E29
                DashRow(u"周圍狀況‧操作性", 190);  // E30
                DashRow(u"設置狀況", 190);         // E31
            });
            DashRow(u"構造‧性能", 270);                         // E32
            ScriptRow(u"操作部", 270, u"距樓地板面高度    m");  // E33–E34
            DashRow(u"預備品", 270);                            // E35
        });
        Band(u"中繼器", 130, 3, [&] {
            EditRow(u"設置場所", 270);   // E36–E37
            DashRow(u"構造‧性能", 270);  // E38
            DashRow(u"預備品", 270);     // E39
        });
        Band(u"電源", 130, 2, [&] {
            ScriptRow(u"常用電源", 270, u"      V");  // E40–E41
            EditRow(u"緊急電源種類", 270);            // E42–E43
        });
        Band(u"檢知器", 130, 6, [&] {
            DashRow(u"警戒狀況", 270);  // E44
            // Two labels of 2 rows each fill the height of 4.
            Band(u"設置狀況", 80, 4, [&] {
                DashRow(u"檢知之瓦斯對空氣\n比重未滿1者", 190, 2);  // E45
                DashRow(u"檢知之瓦對空氣\n比重大於1者", 190, 2);    // E46
            });
            DashRow(u"構造‧性能", 270);  // E47
        });
        Band(u"警報裝置", 130, 8, [&] {
            Band(u"音聲警報裝置", 80, 4, [&] {
                // The deepest nesting on this sheet: 25 + 130 + 80 + 50 leaves 140 of the 425 for
                // the label.
                Band(u"增幅器", 50, 2, [&] {
                    DashRow(u"設置場所", 140);  // E48
                    DashRow(u"構造", 140);      // E49
                });
                Band(u"揚聲器", 50, 2, [&] {
                    DashRow(u"設置場所", 140);  // E50
                    DashRow(u"構造", 140);      // E51
                });
            });
            Band(u"瓦斯漏氣表示燈", 80, 2, [&] {
                DashRow(u"設置場所", 190);  // E52
                DashRow(u"構造", 190);      // E53
            });
            Band(u"檢知區域警報裝置", 80, 2, [&] {
                DashRow(u"設置場所", 190);  // E54
                DashRow(u"構造", 190);      // E55
            });
        });
    });
    Band(u"性能試驗", 25, 8, [&] {
        // A cell of 3 rows beside a band of 3 rows; the two heights must stay equal. The next pair
        // does the same with 5.
        Cell(u"配線", 130, 3);
        Band(u"串接配線試驗", 80, 3, [&] {
            DashRow(u"試驗回路－１", 190);  // E56
            DashRow(u"試驗回路－２", 190);  // E57
            DashRow(u"試驗回路－３", 190);  // E58
        });
        Cell(u"受信總機", 130, 5);
        Band(u"瓦斯漏氣表示試驗", 80, 5, [&] {
            DashRow(u"瓦斯漏氣燈", 190);                   // E59
            DashRow(u"地區表示裝置動作狀況", 190);         // E60
            DashRow(u"主音響裝置鳴動狀況", 190);           // E61
            DashRow(u"試驗中其他回路\n動作狀況", 190, 2);  // E62
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    Band(u"性能試驗", 25, 23, [&] {
        // Rows by group: 2 + 1 + 2 + 1 + 5 + 1 + 2 = 14.
        Band(u"受信機", 130, 14, [&] {
            Band(u"回路導通試驗", 70, 2, [&] {
                DashRow(u"回路導通狀況", 200);            // E63
                DashRow(u"試驗中其他回路動作狀況", 200);  // E64
            });
            DashRow(u"同時動作試驗", 270);  // E65
            Band(u"預備電源試驗", 120, 2, [&] {
                DashRow(u"電源自動切換機能", 150);                  // E66
                ScriptRow(u"端子電壓．容量", 150, u"    V    AH");  // E67–E69
            });
            Cell(u"緊急電源試驗", 120);
            Cell(u"電源自動切換機能", 150);
            DashCell(330, 1);
            MarkComboBox(45, 1);  // E70
            // The two long labels take 2 rows each and the last takes 1, which gives 5.
            Band(u"故障表示試驗", 50, 5, [&] {
                DashRow(u"對中繼器之外部負荷供給電力回路之保險絲斷線狀況", 220, 2);  // E71
                DashRow(u"由其他中繼器之主電源供給者，其電源中斷狀況", 220, 2);      // E72
                DashRow(u"檢知器電源遮斷狀況", 220);                                 // E73
            });
            DashRow(u"附屬裝置試驗", 270);  // E74
            Band(u"相互動作試驗", 70, 2, [&] {
                DashRow(u"相互通話狀況", 200);          // E75
                DashRow(u"音響警報裝置鳴動狀況", 200);  // E76
            });
        });
        Cell(u"中繼器", 130);
        Cell(u"回路導通試驗", 270);
        DashCell(330, 1);
        MarkComboBox(45, 1);  // E77
        Cell(u"警報分區", 400, 4);
        // Ten fields of 33 split the 330 result column, so the mark still starts at 755. The
        // label, the fields and the mark are all 4 rows high. Ten memos and one mark make E78–E88.
        Memos(10, 33, 4);
        MarkComboBox(45, 4);  // E78–E88
        Cell(u"檢知器動作試驗", 400);
        Marks(10, 33);
        MarkComboBox(45, 1);  // E89–E99
        // Each of the three rows has the same ten columns as the zone row above and adds 11
        // elements. The last one uses edits instead of marks because its label asks for a dB
        // value.
        Band(u"警報裝置", 130, 3, [&] {
            Cell(u"音聲警報裝置", 270);
            Marks(10, 33);
            MarkComboBox(45, 1);  // E100–E110
            Cell(u"瓦斯漏氣表示燈", 270);
            Marks(10, 33);
            MarkComboBox(45, 1);  // E111–E121
            Cell(u"檢知區域警報裝置（dB）", 270);
            Edits(10, 33);
            MarkComboBox(45, 1);  // E122–E132
        });
    });
    // The widths 25 + 775 fill the row, and the whole block counts as one element.
    Remarks(25, 775, 10);  // E133
}

CBM_PAGE_CLASS(TCBM13Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 7, 二氧化碳滅火設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws the carbon dioxide report as four sheets, with nested bands narrowing the label column
// until row helpers or hand-built cells fill the rest of the line. The first sheet opens with site
// and discharge blocks that use their own widths; the grid columns apply from the header row on.
// The test sheets split the result column into four equal parts, so one line records four areas
// under a single mark. Input numbers follow the order of the calls through to the remarks, and a
// row's position in the code is thus part of its identity.
class TCBM07Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

// Widths and row counts are plain numbers that have to agree with each other: labels and bands
// must reach 434, and a band's height must be the sum of the rows in its body.
void TCBM07Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"二氧化碳滅火設備測試報告書");
    AfterTitle();
    // 434 + 320 + 46 = 800. The 320 divides evenly by four, which the 80-wide columns on sheets 3
    // and 4 depend on.
    SetGrid(434, 320, 46);

    // sheet 1
    Band(u"設置場所", 48, 4, [&] {
        // Two captions over three boxes: 106 + 646 = 752 is what the 48-wide band leaves of 800,
        // and the 646 covers two boxes of 323. One caption row and boxes three rows high give the
        // band its 4.
        Cell(u"設置樓層", 106);
        Cell(u"防護對象種類", 646);
        c.FullEditText(106, 3);
        c.FullEditText(323, 3);
        c.FullEditText(323, 3);  // E1–E3
    });
    Band(u"放射方式", 48, 2, [&] {
        // Text between # signs becomes a check box, three in this cell. The blank for the seconds
        // in the next cell is the fourth input, E7. The two cells fill the line: 386 + 366 = 752.
        ScriptCell(u"#固定式#(#全區放射方式##局部放射方式#)", 386);
        ScriptCell(u"設計放射時間   sec", 366);  // E4–E7
        ScriptCell(u"#移動式#", 386);
        ScriptCell(u"設計放射時間   sec", 366);  // E8–E9
    });
    HeaderRow();
    // The 15 rows are 5 + 2 + 8. Labels are 362 wide after the two band columns: 24 + 48 + 362 =
    // 434.
    Band(u"外觀試驗", 24, 15, [&] {
        Band(u"控制裝置", 48, 5, [&] {
            EditRow(u"設置場所", 362);               // E10–E11
            DashRow(u"標示燈‧開關", 362);            // E12
            DashRow(u"防護措施", 362);               // E13
            DashRow(u"延遲裝置", 362);               // E14
            DashRow(u"自動‧手動啟動切換裝置", 362);  // E15
        });
        Band(u"電源", 48, 2, [&] {
            ScriptRow(u"常用電源", 362, u"          V");              // E16–E17
            ListRow(u"緊急電源種類", 362, u"發電機設備,蓄電池設備");  // E18–E19
        });
        // A plain cell as high as the band next to it, 8 rows. The two 24s together equal the 48
        // of the groups above, so the 362 labels keep their edge.
        Cell(u"啟動裝置", 24, 8);
        Band(u"手動啟動裝置", 24, 8, [&] {
            // Five of the eight rows sit in this sub-band, where 82 + 280 replaces the 362 used by
            // the three rows after it.
            Band(u"設置場所等", 82, 5, [&] {
                EditRow(u"設置場所", 280);                            // E20–E21
                EditRow(u"設置位置", 280);                            // E22–E23
                ScriptRow(u"設置高度", 280, u"距樓地板面高度    m");  // E24–E25
                DashRow(u"設備表示", 280);                            // E26
                DashRow(u"操作表示", 280);                            // E27
            });
            DashRow(u"塗色等", 362);    // E28
            DashRow(u"防護措施", 362);  // E29
            DashRow(u"表示燈", 362);    // E30
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    // The rows are 3 + 3 + 1 + 8 + 6 + 4 + 2 + 2 = 29. Wherever the columns are cut differently,
    // the sum to 434 holds: 24 + 130 + 280 for the first group, 24 + 48 + 362 for most of the
    // others.
    Band(u"外觀試驗", 24, 29, [&] {
        Band(u"自動啟動裝置", 130, 3, [&] {
            EditRow(u"設備場所", 280);    // E31–E32
            DashRow(u"構造．性能", 280);  // E33
            DashRow(u"探測器", 280);      // E34
        });
        Band(u"警報裝置", 48, 3, [&] {
            DashRow(u"設置位置", 362);    // E35
            DashRow(u"警報方式", 362);    // E36
            DashRow(u"構造．性能", 362);  // E37
        });
        // The agent quantity has no group of its own, so its label spans 410. The blank before kg
        // and the mark are E38 and E39.
        ScriptRow(u"儲存滅火藥劑量", 410, u"      kg");  // E38–E39
        Band(u"儲存容器等", 48, 8, [&] {
            Band(u"設置場所等", 82, 2, [&] {
                DashRow(u"設置場所", 280);  // E40
                DashRow(u"標示", 280);      // E41
            });
            DashRow(u"儲存容器", 362);          // E42
            DashRow(u"充填比", 362);            // E43
            DashRow(u"容器閥", 362);            // E44
            DashRow(u"容器閥開放裝置", 362);    // E45
            DashRow(u"安全裝置．破壞板", 362);  // E46
            DashRow(u"耐震措施", 362);          // E47
        });
        Band(u"配管閥類", 48, 6, [&] {
            DashRow(u"設置狀況", 362);      // E48
            DashRow(u"配管管路", 362);      // E49
            DashRow(u"構造．材質", 362);    // E50
            DashRow(u"口徑．使用數", 362);  // E51
            DashRow(u"安全裝置", 362);      // E52
            DashRow(u"耐震措施", 362);      // E53
        });
        Band(u"選擇閥", 48, 4, [&] {
            Band(u"設置場所等", 82, 2, [&] {
                EditRow(u"設置場所", 280);  // E54–E55
                DashRow(u"標識", 280);      // E56
            });
            DashRow(u"導管接續部", 362);  // E57
            DashRow(u"構造", 362);        // E58
        });
        Band(u"啟動用氣體容器", 48, 2, Pt10, [&] {
            EditRow(u"設置場所", 362);    // E59–E60
            DashRow(u"構造．性能", 362);  // E61
        });
        Band(u"噴頭", 48, 2, [&] {
            EditRow(u"設置位置", 362);    // E62–E63
            DashRow(u"構造．性能", 362);  // E64
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    Band(u"外觀試驗", 24, 8, [&] {
        Band(u"噴頭皮管", 130, 2, [&] {
            DashRow(u"設置位置", 280);    // E65
            DashRow(u"構造．性能", 280);  // E66
        });
        Band(u"防護區劃等", 130, 6, [&] {
            DashRow(u"防護區域", 280);                // E67
            DashRow(u"開口部自動關閉措施", 280);      // E68
            DashRow(u"追加滅火藥劑開口部面積", 280);  // E69
            DashRow(u"滅火藥劑流失防止措施", 280);    // E70
            DashRow(u"開口部位置", 280);              // E71
            DashRow(u"滅火藥劑排出措施", 280);        // E72
        });
    });
    // Performance tests: three single rows, groups of 4, 5 and 2, two single rows and a group of 3
    // make 19. The cell and the band beside it must both carry that number.
    Cell(u"性能試驗", 24, 19);
    Band(u"動作試驗", 130, 19, [&] {
        Cell(u"防護區域", 280);
        // Four area entries, 4 × 80 = 320, name the columns for the rows that follow. The dash in
        // place of a mark keeps this row at four numbers, E73–E76.
        Edits(4, 80);
        DashCell(46, 1);  // E73–E76
        Cell(u"選擇閥動作試驗", 280);
        // Marks puts a mark in each column where Edits puts an entry field, and the combo box adds
        // one for the row: E77–E81. Rows that record a value, such as the delay time, use Edits
        // but take five numbers as well.
        Marks(4, 80);
        MarkComboBox(46, 1);  // E77–E81
        Cell(u"容器閥開放裝置動作試驗", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E82–E86
        Band(u"控制裝置試驗", 80, 4, [&] {
            Cell(u"延遲時間", 200);
            Edits(4, 80);
            MarkComboBox(46, 1);  // E87–E91
            Cell(u"緊急停止裝置動作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E92–E96
            Cell(u"音響警報先行動作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E97–E101
            Cell(u"自動．手動切換動作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E102–E106
        });
        Band(u"音響警裝置試驗", 80, 5, [&] {
            Cell(u"由啟動裝置動作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E107–E111
            Cell(u"警報鳴動狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E112–E116
            Cell(u"音量", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E117–E121
            Cell(u"音聲警報裝置動作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E122–E126
            Cell(u"自動警報動作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E127–E131
        });
        Band(u"附屬裝置連動試驗", 80, 2, [&] {
            Cell(u"動作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E132–E136
            Cell(u"復歸操作狀況", 200);
            Marks(4, 80);
            MarkComboBox(46, 1);  // E137–E141
        });
        Cell(u"滅火藥劑排出試驗", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E142–E146
        Cell(u"放射表示燈試驗", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E147–E151
        // The refrigerator is not tested by area, so these rows return to a single result. The
        // last script has two blanks, temperature and pressure, which with the mark give
        // E155–E157.
        Band(u"自動冷凍機試驗", 80, 3, [&] {
            DashRow(u"啟動狀況", 200);                           // E152
            ScriptRow(u"電流", 200, u"      A");                 // E153–E154
            ScriptRow(u"溫度．壓力", 200, u"    ℃    kgf/cm2");  // E155–E157
        });
    });
    // The overall test is cut by the sheet break, four rows here and three on sheet 4. Both parts
    // repeat the headings and keep the four columns.
    Cell(u"綜合試驗", 24, 4);
    Band(u"綜合動作試驗", 130, 4, [&] {
        Cell(u"選擇閥動作狀況．放出管路", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E158–E162
        Cell(u"通氣狀況", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E163–E167
        Cell(u"氣密狀況", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E168–E172
        Cell(u"區劃別儲存容器開放數", 280);
        Edits(4, 80);
        MarkComboBox(46, 1);  // E173–E177
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    Cell(u"綜合試驗", 24, 3, Pt10);
    Band(u"綜合動作試驗", 130, 3, [&] {
        Cell(u"音響警報裝置動作狀況", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E178–E182
        Cell(u"放射表示燈點燈狀況況", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E183–E187
        Cell(u"附屬裝置動作狀況", 280);
        Marks(4, 80);
        MarkComboBox(46, 1);  // E188–E192
    });
    // 24 + 776 = 800, with the first width the same as the outer bands. Fifteen rows high and a
    // single input, E193.
    Remarks(24, 776, 15);  // E193
}

// Stands after the class, in the same namespace, because it uses the bare class name.
CBM_PAGE_CLASS(TCBM07Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 8, 乾粉滅火設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws the dry powder report as four sheets in one pass, using nested bands for the headings and
// row helpers for the lines. Its test tables have three result columns, and the middle grid column
// is sized for them. One block on the first sheet places its check boxes directly through the
// controller, saving and restoring the drawing position around them; elsewhere the helpers do the
// placing. Inputs take their numbers in call order over the four sheets, from the site boxes to
// the remarks.
class TCBM08Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

// Keep three sums intact when editing: full lines reach 800, bands plus label reach 434, and a
// band's row count equals what its body draws. The E ranges in the row comments then show whether
// the numbering still agrees.
void TCBM08Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"乾粉滅火設備測試報告書");
    AfterTitle();
    // 434 + 321 + 45 = 800. The middle column is 321 so that three columns of 107 fit exactly;
    // changing it means changing the 107 in the test rows too.
    SetGrid(434, 321, 45);

    // sheet 1
    Band(u"設置場所", 48, 4, [&] {
        // The captions, 106 + 646, and the boxes, 106 + 323 + 323, both come to 752, the width
        // left beside the 48 band. The boxes are three rows high, which with the caption row makes
        // 4.
        Cell(u"設置樓層", 106);
        Cell(u"防護對象種類", 646);
        c.FullEditText(106, 3);
        c.FullEditText(323, 3);
        c.FullEditText(323, 3);  // E1–E3
    });
    Band(u"放射方式", 48, 2, [&] {
        // Draws the frame of the cell first and then places the boxes and brackets inside it one
        // by one. The frame is 386 wide, and the script cell after it takes 366, together 752.
        c.Border(386, 1, false);
        // The boxes and labels move the drawing position by their own widths. Saving it here and
        // restoring it after the closing bracket makes the next cell independent of how long the
        // texts are.
        c.PushXY();
        c.CheckBox(QStringLiteral("固定式"), 1);
        c.LabelText(QStringLiteral("("));
        c.CheckBox(QStringLiteral("全區放射方式"), 1);
        c.CheckBox(QStringLiteral("局部放射方式"), 1);
        c.LabelText(QStringLiteral(")"));
        c.PopXY();
        // Steps over the framed cell by exactly its width from the restored position. This 386
        // must equal the one given to Border, or the script cell would overlap the frame or leave
        // a gap.
        c.OffSet(386, 0);
        ScriptCell(u"設計放射時間   sec", 366);  // E4–E7
        c.Border(386, 1, false);
        c.PushXY();
        // Same steps for the second row. One box and one blank give E8–E9, against three boxes and
        // one blank, E4–E7, in the row above.
        c.CheckBox(QStringLiteral("移動式"), 1);
        c.PopXY();
        c.OffSet(386, 0);
        ScriptCell(u"設計放射時間   sec", 366);  // E8–E9
    });
    HeaderRow();
    // 5 + 2 + 7 + 3 = 17 rows. The automatic start group uses one 130 column with 280 labels; the
    // others use 48 + 362, and both come to 410 after the outer 24.
    Band(u"外觀試驗", 24, 17, [&] {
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
        // The cell and the band to its right share the height 7, five rows in the sub-band and two
        // below it. Their widths, 24 + 24, stand for the 48 of the groups above.
        Cell(u"啟動裝置", 24, 7);
        Band(u"手動啟動裝置", 24, 7, [&] {
            Band(u"設置場所等", 82, 5, [&] {
                EditRow(u"設置場所", 280);                            // E20–E21
                DashRow(u"設置位置", 280);                            // E22
                ScriptRow(u"設置高度", 280, u"距樓地板面高度    m");  // E23–E24
                DashRow(u"設備表示", 280);                            // E25
                DashRow(u"操作表示", 280);                            // E26
            });
            DashRow(u"防護措施", 362);  // E27
            DashRow(u"表示燈", 362);    // E28
        });
        Band(u"自動啟動裝置", 130, 3, [&] {
            EditRow(u"設備場所", 280);    // E29–E30
            DashRow(u"構造．性能", 280);  // E31
            DashRow(u"探測器", 280);      // E32
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    // The 30 rows are 3 + 1 + 10 + 6 + 4 + 2 + 2 + 2, and the bands start afresh here after the
    // sheet break.
    Band(u"外觀試驗", 24, 30, [&] {
        Band(u"警報裝置", 48, 3, [&] {
            DashRow(u"設置位置", 362);        // E33
            DashRow(u"警報方式(種類)", 362);  // E34
            DashRow(u"構造．性能", 362);      // E35
        });
        // Two blanks in one script, the powder class and the weight, and a mark: E36–E38. The
        // label spans 410 because the row belongs to no group.
        ScriptRow(u"儲存滅火藥劑量", 410, u"種類第  種、藥劑量    kg");  // E36–E38
        Band(u"儲存容器等", 48, 10, [&] {
            Band(u"設置場所等", 82, 2, [&] {
                DashRow(u"設置場所", 280);  // E39
                DashRow(u"標識", 280);      // E40
            });
            // An extra level inside the container group. Its 7 rows are 3 for the stored-pressure
            // type, 2 for the pressurised type and 2 common to both. Labels are 280 wide in the
            // sub-bands, after 57, and 337 outside them, since 57 + 280 = 337.
            Band(u"機器", 25, 7, [&] {
                Band(u"蓄壓式", 57, 3, [&] {
                    DashRow(u"儲存容器", 280);        // E41
                    DashRow(u"容器閥", 280);          // E42
                    DashRow(u"容器閥開放裝置", 280);  // E43
                });
                Band(u"加壓式", 57, 2, [&] {
                    DashRow(u"儲存槽", 280);        // E44
                    DashRow(u"定壓動作裝置", 280);  // E45
                });
                DashRow(u"充填比", 337);    // E46
                DashRow(u"安全裝置", 337);  // E47
            });
            // Outside the 25-wide machine band the label goes back to 362. With 2 + 7 rows above,
            // this one completes the 10.
            DashRow(u"耐震措施", 362);  // E48
        });
        Band(u"配管閥類", 48, 6, [&] {
            DashRow(u"設置狀況", 362);      // E49
            DashRow(u"配管管路", 362);      // E50
            DashRow(u"構造．材質", 362);    // E51
            DashRow(u"口徑．使用數", 362);  // E52
            DashRow(u"安全裝置", 362);      // E53
            DashRow(u"耐震措施", 362);      // E54
        });
        Band(u"選擇閥", 48, 4, [&] {
            Band(u"設置場所等", 82, 2, [&] {
                EditRow(u"設置場所", 280);  // E55–E56
                DashRow(u"標示", 280);      // E57
            });
            DashRow(u"導管接續部", 362);  // E58
            DashRow(u"構造", 362);        // E59
        });
        Band(u"啟動用氣體容器", 48, 2, Pt10, [&] {
            EditRow(u"設置場所", 362);    // E60–E61
            DashRow(u"構造．性能", 362);  // E62
        });
        Band(u"噴頭", 48, 2, [&] {
            DashRow(u"設置位置", 362);    // E63
            DashRow(u"構造．性能", 362);  // E64
        });
        Band(u"瞄子．皮管", 48, 2, Pt10, [&] {
            DashRow(u"設置位置", 362);    // E65
            DashRow(u"構造．性能", 362);  // E66
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    // 4 + 5 + 2 = 11 rows, all with the 130 + 280 split, so the label edge stays in line with the
    // test section below.
    Band(u"外觀試驗", 24, 11, [&] {
        Band(u"防護區劃等", 130, 4, [&] {
            DashRow(u"防護區域", 280);                // E67
            DashRow(u"開口部自動關閉措施", 280);      // E68
            DashRow(u"追加滅火藥劑開口部面積", 280);  // E69
            DashRow(u"滅火藥劑流失防止措施", 280);    // E70
        });
        Band(u"加壓用氣體容器", 130, 5, [&] {
            EditRow(u"設置場所", 280);        // E71–E72
            DashRow(u"加壓容器", 280);        // E73
            DashRow(u"容器閥", 280);          // E74
            DashRow(u"容器閥開放裝置", 280);  // E75
            DashRow(u"耐震措施", 280);        // E76
        });
        Band(u"加壓用氣體", 130, 2, [&] {
            EditRow(u"種類", 280);                         // E77–E78
            ScriptRow(u"氣體量", 280, u"            kg");  // E79–E80
        });
    });
    // The 19 rows are 3 single ones, groups of 4, 5, 2 and 2, and 3 single ones. Both bands have
    // this same height, as the inner one fills the outer.
    Band(u"性能試驗", 24, 19, [&] {
        Band(u"動作試驗", 130, 19, [&] {
            Cell(u"防護區域", 280);
            // Three areas, 3 × 107 = 321, head the columns for the tests below. No mark here, so
            // the row is E81–E83.
            Edits(3, 107);
            DashCell(45, 1);  // E81–E83
            Cell(u"選擇閥動作試驗", 280);
            // One mark for each area and one for the row make four numbers, E84–E87. The later
            // rows of this section follow the same count, with either Marks or Edits in the
            // columns.
            Marks(3, 107);
            MarkComboBox(45, 1);  // E84–E87
            Cell(u"容器閥開放裝置動作試驗", 280);
            Marks(3, 107);
            MarkComboBox(45, 1);  // E88–E91
            Band(u"控制裝置試驗", 80, 4, [&] {
                Cell(u"延遲時間", 200);
                Edits(3, 107);
                MarkComboBox(45, 1);  // E92–E95
                Cell(u"緊急停止裝置動作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E96–E99
                Cell(u"音響警報先行動作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E100–E103
                Cell(u"自動．手動切換動作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E104–E107
            });
            Band(u"音響警裝置試驗", 80, 5, [&] {
                Cell(u"由啟動裝置動作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E108–E111
                Cell(u"警報鳴動狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E112–E115
                Cell(u"音量", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E116–E119
                Cell(u"音聲警報裝置動作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E120–E123
                Cell(u"自動警報動作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E124–E127
            });
            Band(u"附屬裝置連動試驗", 80, 2, [&] {
                Cell(u"動作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E128–E131
                Cell(u"復歸操作狀況", 200);
                Marks(3, 107);
                MarkComboBox(45, 1);  // E132–E135
            });
            // The pressure and the time are values to write down, so Edits replaces Marks. The
            // last column is still a combo box, and the count stays at four a row: E136–E143 for
            // the two.
            Band(u"定壓動作裝置試驗", 80, 2, [&] {
                Cell(u"動作壓力(kgf/cm2)", 200);
                Edits(3, 107);
                MarkComboBox(45, 1);  // E136–E139
                Cell(u"動作時間 (sec)", 200);
                Edits(3, 107);
                MarkComboBox(45, 1);  // E140–E143
            });
            Cell(u"放射表示燈試驗", 280);
            Marks(3, 107);
            MarkComboBox(45, 1);  // E144–E147
            Cell(u"壓力調整裝置試驗", 280);
            Marks(3, 107);
            MarkComboBox(45, 1);  // E148–E151
            Cell(u"清潔裝置試驗", 280);
            Marks(3, 107);
            MarkComboBox(45, 1);  // E152–E155
        });
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    // The whole overall test is on this sheet. Six rows of four numbers run from E156 to E179, and
    // the cell and the band must both say 6.
    Cell(u"綜合試驗", 24, 6);
    Band(u"綜合動作試驗", 130, 6, [&] {
        Cell(u"選擇閥動作狀況．放出管路", 280);
        Marks(3, 107);
        MarkComboBox(45, 1);  // E156–E159
        Cell(u"通氣狀況", 280);
        Marks(3, 107);
        MarkComboBox(45, 1);  // E160–E163
        Cell(u"氣密狀況", 280);
        Marks(3, 107);
        MarkComboBox(45, 1);  // E164–E167
        Cell(u"音響警報裝置動作狀況", 280);
        Marks(3, 107);
        MarkComboBox(45, 1);  // E168–E171
        Cell(u"放射表示燈點燈狀況況", 280);
        Marks(3, 107);
        MarkComboBox(45, 1);  // E172–E175
        Cell(u"附屬裝置動作狀況", 280);
        Marks(3, 107);
        MarkComboBox(45, 1);  // E176–E179
    });
    // The closing box fills the line, 24 + 776 = 800, and is the last input, E180. A change of
    // columns in the tables above shifts it: a fourth area would add one number to each test row.
    Remarks(24, 776, 15);  // E180
}

// Comes after the complete class and inside its namespace, since the name is given without a
// qualifier.
CBM_PAGE_CLASS(TCBM08Frame)

}  // namespace casedesk::books::cbm

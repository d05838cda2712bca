// The test report of page kind 9, 火警自動警報設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Lays out a four-sheet fire alarm test report by issuing cells in reading order; the class adds
// no fields of its own. CreateControls sets the width and the grid, then draws from left to right.
// A row ends when its widths fill the 800 limit, and a Band repeats this in the space to the right
// of its heading. Input elements are numbered in the order they are created, E1 to E131, so a
// control added or moved in the middle shifts the numbers after it.
class TCBM09Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

// Sheet 1 picks its column widths band by band, while sheets 2 to 4 keep to the grid. Labels,
// borders and dashes take no element number; edits, check boxes, combo boxes and marks take one
// each.
void TCBM09Frame::CreateControls()
{
    auto& c = Controler();
    // Set before the first cell, because most rows below have no LineFeed and rely on wrapping at
    // this width.
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"火警自動警報設備測試報告書");
    AfterTitle();
    // Label, result and mark columns: 425 + 330 + 45 = 800. The row helpers are given just their
    // label's width, so the widths nested around a label must add up to 425, as in 25 + 140 + 260
    // or, one level deeper, 25 + 140 + 80 + 180.
    SetGrid(425, 330, 45);

    // sheet 1
    Band(u"受信總機", 165, 3, [&] {
        Cell(u"預備電源", 80);
        // A run of spaces in a script stands for one input. There is one before 型號, one before V
        // and one before AH, so removing a run would also remove an element.
        ScriptCell(u"          型號    V    AH", 555);  // E1–E3
        // The frame is drawn first and the loose controls then follow inside it. Their widths are
        // not meant to fill the row, so it needs the LineFeed at its end.
        c.BorderToEnd(1);
        c.EditText(20, 1);
        c.LabelText(QStringLiteral("型"));
        c.EditText(20, 1);
        c.LabelText(QStringLiteral("級"));
        c.CheckBox(QStringLiteral("蓄積式"), 1);
        c.CheckBox(QStringLiteral("二信號式"), 1);
        c.CheckBox(QStringLiteral("類比式"), 1);
        c.CheckBox(QStringLiteral("其他"), 1);
        c.LabelText(QStringLiteral("("));
        c.EditText(100, 1);
        c.LabelText(QStringLiteral(")"));
        c.LineFeed(1);  // E4–E10
        // The inset editor moves the cursor by its width + 4: this row reaches 804 and wraps.
        Cell(u"回路數", 80);
        c.EditText(200, 1);
        Cell(u"額定電壓", 80);
        // Starts at 165 + 80 + 204 + 80 = 529, which puts its right edge at 804.
        ScriptCell(u"AC   V‧DC   V", 275);
        // E11–E13
    });
    Cell(u"手動報警機", 165);
    c.BorderToEnd(1);
    c.EditText(20, 1);
    c.LabelText(QStringLiteral("型"));
    c.EditText(20, 1);
    c.LabelText(QStringLiteral("級"));
    c.CheckBox(QStringLiteral("屋內型"), 1);
    c.EditText(20, 1);
    c.LabelText(QStringLiteral("個"));
    c.CheckBox(QStringLiteral("屋外型"), 1);
    c.EditText(20, 1);
    c.LabelText(QStringLiteral("個"));
    c.LineFeed(1);  // E14–E19
    Band(u"中繼器", 165, 4, [&] {
        // Text between two # signs is a check box. Three of them plus the four runs of spaces give
        // seven elements, and the three script lines match the height of 3.
        ScriptCell(u"#專用方式##受信機供給方式##其他方式#\n  回路  電源\n預備電源    V    AH", 635,
                   3);                               // E20–E26
        ScriptCell(u"#蓄積式##類比式##其他#", 635);  // E27–E29
    });
    // The heading row and five passes of the loop fill the 6 rows. Each pass spans 335 + 100 + 200
    // = 635, the width left beside the 165 heading.
    Band(u"探測器", 165, 6, [&] {
        Cell(u"種類", 435);
        Cell(u"數量", 200);
        for (int row = 0; row < 5; ++row) {  // E30–E54, 5 each
            ScriptCell(u"      式      型(        )", 335);
            ScriptCell(u"    種", 100);
            ScriptCell(u"    個", 200);
        }
    });
    Band(u"音響裝置", 165, 5, [&] {
        Cell(u"主音響裝置", 200);
        ScriptCell(u"DC    V    mA    個", 435);  // E55–E57
        Cell(u"副音響裝置", 200);
        ScriptCell(u"DC    V    mA    個", 435);  // E58–E60
        Cell(u"地區音響裝置", 200);
        ScriptCell(u"DC    V    mA    個", 435);  // E61–E63
        Cell(u"與緊急廣播設備之連動", 200);
        HaveNoneComboBox(435, 1);  // E64
        Cell(u"鳴動方式", 200);
        c.StringComboBox(435, 1, QStringLiteral("一齊鳴動,分區鳴動"));  // E65
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    // The height must equal the rows drawn inside: 1 + 6 + 3 + 2 + 9 = 21.
    Band(u"外觀試驗", 25, 21, [&] {
        Cell(u"火警分區", 140);
        Cell(u"火警分區設定", 260);
        // These two cells have the widths that DashRow gives its result and mark columns. The dash
        // has no number, so the row yields E66 alone.
        DashCell(330, 1);
        MarkComboBox(45, 1);  // E66
        Band(u"受信機", 140, 6, [&] {
            Band(u"設置場所等", 80, 3, [&] {
                EditRow(u"設置場所", 180);         // E67–E68
                DashRow(u"周圍狀況‧操作性", 180);  // E69
                DashRow(u"設置狀況", 180);         // E70
            });
            DashRow(u"構造‧性能", 260);                         // E71
            // One number goes to the blank and one to the mark. EditRow likewise takes two, while
            // DashRow takes one.
            ScriptRow(u"操作部", 260, u"距樓地板面高度    m");  // E72–E73
            DashRow(u"預備品", 260);                            // E74
        });
        Band(u"中繼器", 140, 3, [&] {
            EditRow(u"設置場所", 260);   // E75–E76
            DashRow(u"構造‧性能", 260);  // E77
            DashRow(u"預備品", 260);     // E78
        });
        Band(u"電源", 140, 2, [&] {
            ScriptRow(u"常用電源", 260, u"      V");  // E79–E80
            EditRow(u"緊急電源種類", 260);            // E81–E82
        });
        // The cell and the band beside it need the same height, 9, to close on the same line.
        // Their widths, 115 + 25, keep the 140 column of the bands above.
        Cell(u"探測器", 115, 9);
        Band(u"警戒狀況‧設置狀況‧構造‧性能", 25, 9, Pt8, [&] {
            DashRow(u"差動式局限型", 260);              // E83
            DashRow(u"定溫式局限型", 260);              // E84
            DashRow(u"補償式局限型", 260);              // E85
            DashRow(u"熱複合式局限型", 260);            // E86
            DashRow(u"熱類比式局限型", 260);            // E87
            DashRow(u"定溫式感知線型", 260);            // E88
            DashRow(u"差動式分布型(空氣管式)", 260);    // E89
            DashRow(u"差動式分布型式(熱電偶式)", 260);  // E90
            DashRow(u"差動式分布型(熱半導體式)", 260);  // E91
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    Band(u"外觀試驗", 25, 14, [&] {
        Cell(u"探測器", 115, 8);
        Band(u"警戒狀況‧設置狀況‧構造‧性能", 25, 8, Pt8, [&] {
            // The two-line label takes 2 rows, so seven calls fill the 8 rows of the band.
            DashRow(u"偵煙式探測器\n(光電式分離型及類比式除外)", 260, 2);  // E92
            DashRow(u"離子類比式局限型", 260);                             // E93
            DashRow(u"光電類比式局限型", 260);                             // E94
            DashRow(u"熱煙複合式局限型", 260);                             // E95
            DashRow(u"光電式分離型", 260);                                 // E96
            DashRow(u"光電類比式分離型", 260);                             // E97
            DashRow(u"火焰式探測器", 260);                                 // E98
        });
        Band(u"手動報警機", 140, 2, [&] {
            DashRow(u"設置場所", 260);    // E99
            DashRow(u"構造．性能", 260);  // E100
        });
        Band(u"標示燈", 140, 2, [&] {
            DashRow(u"設置場所", 260);  // E101
            DashRow(u"構造", 260);      // E102
        });
        Band(u"地區音響裝置", 140, 2, [&] {
            DashRow(u"設置場所", 260);  // E103
            DashRow(u"構造", 260);      // E104
        });
    });
    Band(u"性能試驗", 25, 12, [&] {
        Band(u"配線", 25, 4, [&] {
            // With no inner heading the label takes the whole remainder, 425 - 25 - 25 = 375. The
            // rows below split the same width into 115 + 260.
            DashRow(u"公用線試驗", 375);  // E105
            Band(u"串接配線試驗", 115, 3, [&] {
                DashRow(u"試驗回路－１", 260);  // E106
                DashRow(u"試驗回路－２", 260);  // E107
                DashRow(u"試驗回路－３", 260);  // E108
            });
        });
        Band(u"受信機", 25, 8, [&] {
            Band(u"火災表示試驗", 115, 3, [&] {
                DashRow(u"火災表示狀況", 260);  // E109
                DashRow(u"２信號式機能", 260);  // E110
                DashRow(u"蓄積式機能", 260);    // E111
            });
            Cell(u"注意表示試驗", 115);
            Cell(u"注意表示狀況", 260);
            DashCell(330, 1);
            MarkComboBox(45, 1);            // E112
            DashRow(u"回路導通試驗", 375);  // E113
            Band(u"同時動作試驗", 115, 2, [&] {
                DashRow(u"使用常用電源時", 260);  // E114
                DashRow(u"使用預備電源時", 260);  // E115
            });
            Cell(u"預備電源試驗", 115);
            Cell(u"電源自動切換機能", 260);
            DashCell(330, 1);
            MarkComboBox(45, 1);  // E116
        });
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    // Rows by group: 7 + 3 + 5 + 1 = 16.
    Band(u"性能試驗", 25, 16, [&] {
        Band(u"受信機", 25, 7, [&] {
            Cell(u"預備電源試驗", 115);
            Cell(u"端子電壓．容量", 260);
            ScriptCell(u"    V    AH", 330);
            MarkComboBox(45, 1);
            // E117–E119
            Cell(u"緊急電源試驗", 115);
            Cell(u"電源自動切換機能", 260);
            DashCell(330, 1);
            MarkComboBox(45, 1);  // E120
            Band(u"附屬裝置試驗", 115, 3, [&] {
                DashRow(u"火災表示狀況", 260);  // E121
                DashRow(u"二信號式", 260);      // E122
                DashRow(u"蓄積式", 260);        // E123
            });
            Band(u"相互動作試驗", 115, 2, [&] {
                DashRow(u"相互通話狀況", 260);          // E124
                DashRow(u"地區音響裝置鳴動狀況", 260);  // E125
            });
        });
        Band(u"中繼器", 25, 3, [&] {
            DashRow(u"回路導通試驗", 375);  // E126
            Band(u"預備電源試驗", 115, 2, [&] {
                DashRow(u"電源自動切換機能", 260);                  // E127
                ScriptRow(u"端子電壓．容量", 260, u"    V    AH");  // E128–E130
            });
        });
        Band(u"差動式分布型\n(空氣管式)", 140, 5, [&] {
            Cell(u"火災動作試驗", 260);
            // Saves x = 425 on the first of these five rows for the merged cell drawn later. The
            // labels stop there, short of 800, so each row is ended by hand with LineFeed.
            c.PushXY();
            c.LineFeed(1);  // the saved position is right of this label
            Cell(u"動作持續試驗", 260);
            c.LineFeed(1);
            Cell(u"流通試驗", 260);
            c.LineFeed(1);
            Cell(u"接點水高試驗", 260);
            c.LineFeed(1);
            Cell(u"回路合成阻抗試驗", 260);
            c.LineFeed(1);
        });
        Cell(u"地區音響裝置", 140);
        Cell(u"音響裝置試驗", 260);
        // Must follow the 地區音響裝置 label row, since it takes the cursor back up five rows.
        c.PopXY();  // right of "火災動作試驗"
        // Fills the result and mark columns, 330 + 45 = 375, over the five rows of the band and
        // the one after it. It takes no input, which is why the numbers go straight from E130 to
        // E131.
        Cell(
            u"依據火警自動警報設備表之二（探測器動作試驗表）、之三（多信號．類比式探測器動作試驗表）、之四﹙"
            u"差動式分佈型、定溫式感知線型探測器動作試驗表﹚",
            375, 6);
    });
    Remarks(25, 775, 4);  // E131
}

CBM_PAGE_CLASS(TCBM09Frame)

}  // namespace casedesk::books::cbm

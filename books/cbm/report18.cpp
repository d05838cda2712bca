// The test report of page kind 18, 連結送水管設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws a four-sheet form whose rows mostly consist of a label part of 370, a middle of 380 and a
// result cell of 50. Bands nest up to three deep and pass control to callbacks that fill the space
// to their right, so a width or row count changed at one level has to be balanced at the others.
// Groups cut by a sheet break are opened again with their headings on the next sheet, with row
// counts for that sheet alone. Element numbers follow call order through all four sheets, from E1
// to E186.
class TCBM18Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM18Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"連結送水管設備測試報告書");
    AfterTitle();
    // Set before any row helper runs, since calls such as DashRow(label, 190) do not carry the 380
    // and 50 themselves.
    SetGrid(370, 380, 50);

    // sheet 1
    Band(u"送水口", 180, 2, [&] {
        Cell(u"設置位置", 190);
        // 430 takes in the middle and result columns, so the row ends at 180 + 190 + 430 = 800
        // with no mark.
        c.FullEditText(430, 1);  // E1
        Cell(u"種類", 190);
        c.FullEditText(280, 1);
        Cell(u"設置數量", 80);
        // This row reaches the same right edge with four cells: 190 + 280 + 80 + 70 = 620 after
        // the 180 band. The editor is E2 and the blank is E3.
        ScriptCell(u"   個", 70);  // E2–E3
    });
    HeaderRow();
    // The 18 rows are the 5 and 13 of the two bands inside.
    Band(u"外觀試驗", 30, 18, [&] {
        Band(u"送水口", 30, 5, [&] {
            Band(u"設置場所等", 120, 3, [&] {
                DashRow(u"設置場所", 190);                            // E4
                ScriptRow(u"設置高度", 190, u"距基地地面高度    m");  // E5–E6
                DashRow(u"標示", 190);                                // E7
            });
            DashRow(u"送水口", 310);  // E8
            DashRow(u"逆止閥", 310);  // E9
        });
        Band(u"出水口等", 30, 13, [&] {
            Band(u"出水口\n設置數量", 120, 3, [&] {
                Cell(u"樓層", 60);
                // Fifteen editors of 34 make 510. After labels of 30 + 30 + 120 + 60 they end at
                // 750, leaving 50 for the last column. The two rows below use the same 15 and 34,
                // so their counts stand under the floors entered here.
                Edits(15, 34);
                // The floor row gets an empty bordered cell instead of a mark. It takes no number,
                // so this row has 15 elements and the next two have 16 each.
                c.Border(50, 1, true);  // E10–E24
                Cell(u"雙口形", 60);
                Edits(15, 34);
                MarkComboBox(50, 1);  // E25–E40
                Cell(u"單口形", 60);
                Edits(15, 34);
                MarkComboBox(50, 1);  // E41–E56
            });
            Band(u"出水口", 120, 5, [&] {
                DashRow(u"設置場所", 190);                            // E57
                DashRow(u"周圍狀況‧操作性", 190);                     // E58
                ScriptRow(u"設置高度", 190, u"距樓地板面高度    m");  // E59–E60
                DashRow(u"構造", 190);                                // E61
                DashRow(u"標示", 190);                                // E62
            });
            Band(u"水帶箱", 120, 5, [&] {
                DashRow(u"設置場所", 190);  // E63
                DashRow(u"設置狀況", 190);  // E64
                DashRow(u"周圍狀況", 190);  // E65
                DashRow(u"材質", 190);      // E66
                DashRow(u"標示", 190);      // E67
            });
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    // The 30 rows are 3 for the hose group and 27 for the pump unit.
    Band(u"外觀試驗", 30, 30, [&] {
        Cell(u"出水口等", 30, 3);
        Band(u"水帶‧瞄子", 120, 3, [&] {
            EditRow(u"水帶", 190);      // E68–E69
            EditRow(u"瞄子", 190);      // E70–E71
            EditRow(u"結合狀態", 190);  // E72–E73
        });
        // The 27 is the sum of the groups inside: 1 + 3 + 4 + 4 + 4 + 1 + 6 + 4. A row added to
        // one of them has to be added here and to the outer 30 as well.
        Band(u"加壓送水裝置", 30, 27, [&] {
            EditRow(u"設置場所", 310);  // E74–E75
            Band(u"幫浦規格", 120, 3, [&] {
                // The band's own label holds a blank, which is numbered before the callback's
                // cells: E76, then E77 and E78. With 180 of outer bands, 290 + 330 reaches 800, so
                // these rows have no result mark.
                ScriptBand(u"製造廠\n          ", 290, 2, [&] {  // E76
                    ScriptCell(u"額定出水量    l/min", 330);     // E77
                    ScriptCell(u"額定全揚程        m", 330);     // E78
                });
                ScriptCell(u"型號          ", 290);
                ScriptCell(u"製造號碼          ", 330);  // E79–E80
            });
            Band(u"電動機規格", 120, 4, [&] {
                ScriptBand(u"製造廠\n          ", 290, 2, [&] {  // E81
                    ScriptCell(u"種類      型電動機", 330);      // E82
                    ScriptCell(u"額定電壓         V", 330);      // E83
                });
                ScriptCell(u"型號          ", 290);
                ScriptCell(u"額定電流    A", 330);  // E84–E85
                ScriptCell(u"製造號碼      ", 290);
                ScriptCell(u"額定輸出    kVA", 330);  // E86–E87
            });
            Band(u"幫浦‧電動機", 120, 4, [&] {
                DashRow(u"設置狀況", 190);                   // E88
                ScriptRow(u"接地工程", 190, u"    種接地");  // E89–E90
                DashRow(u"配線", 190);                       // E91
                DashRow(u"潤滑油", 190);                     // E92
            });
            Band(u"防止水溫上昇之排放裝置", 120, 4, [&] {
                ScriptRow(u"配管", 190, u"管徑    A");         // E93–E94
                ScriptRow(u"限流孔", 190, u"流過口徑    mm");  // E95–E96
                // One label serves two rows, so each row is built from a 380 cell and a mark
                // rather than with ScriptRow, which brings its own label.
                Band(u"設在中繼幫浦之排放配管‧排放裝置", 190, 2, [&] {
                    ScriptCell(u"排放配管高度    m", 380);
                    MarkComboBox(50, 1);  // E97–E98
                    ScriptCell(u"排放裝置設定壓力    kgf/cm2", 380);
                    MarkComboBox(50, 1);  // E99–E100
                });
            });
            DashRow(u"性能試驗裝置配管‧閥類", 310);  // E101
            Band(u"呼水裝置", 120, 6, [&] {
                // Two choices between # signs and the result mark make three numbers, E102–E104.
                ScriptRow(u"材質", 190, u"#鋼板製##合成樹脂製#");    // E102–E104
                ScriptRow(u"水量", 190, u"    l");                   // E105–E106
                ScriptRow(u"溢水用排水管", 190, u"管徑    A");       // E107–E108
                ScriptRow(u"呼水管", 190, u"管徑    A");             // E109–E110
                ScriptRow(u"補給水管", 190, u"管徑    A");           // E111–E112
                ScriptRow(u"減水警報裝置", 190, u"#浮球閥##電極#");  // E113–E115
            });
            Band(u"控制裝置", 120, 4, [&] {
                EditRow(u"設置場所", 190);  // E116–E117
                DashRow(u"控制盤", 190);    // E118
                DashRow(u"預備品", 190);    // E119
                // No result cell: the row ends at 750, the cursor stays on it, and the sheet ends here.
                Cell(u"接地工程", 190);
                ScriptCell(u"    種接地", 380);  // E120
            });
        });
    });

    // The row before this stopped 50 short of the right edge, so the new sheet has to start before
    // anything else is drawn.
    c.NewPage();  // sheet 3
    HeaderRow();
    // Rows on this sheet: 3 + 5 + 6 + 2 + 4 = 20.
    Band(u"外觀試驗", 30, 20, [&] {
        // The label split differs from the bands below but has the same sum: 55 + 145 + 140 = 340,
        // as 30 + 310 does there.
        Band(u"加壓送水裝置", 55, 3, [&] {
            Band(u"壓力計‧連成計", 145, 2, [&] {
                DashRow(u"設置位置", 140);  // E121
                Cell(u"性能", 140);
                DashCell(380, 1);
                // A border in place of the mark keeps the row full width without using a number,
                // so E121 is followed directly by E122.
                c.Border(50, 1, true);
            });
            YesNoRow(u"耐震措施", 285);  // E122–E123
        });
        Band(u"啟動裝置", 30, 5, [&] {
            Band(u"直接操作部", 120, 2, [&] {
                DashRow(u"設置場所", 190);  // E124
                DashRow(u"表示", 190);      // E125
            });
            Band(u"遠隔操作部", 120, 3, [&] {
                DashRow(u"設置場所", 190);  // E126
                DashRow(u"構造", 190);      // E127
                DashRow(u"表示", 190);      // E128
            });
        });
        Band(u"配管‧閥類", 30, 6, [&] {
            ScriptRow(u"設置狀況", 310, u"#專用##兼用#");  // E129–E131
            ScriptRow(u"配管", 310, u"    A");             // E132–E133
            DashRow(u"材質", 310);                         // E134
            DashRow(u"閥類", 310);                         // E135
            DashRow(u"吸水管", 310);                       // E136
            DashRow(u"耐震措施", 310);                     // E137
        });
        Band(u"電源", 30, 2, [&] {
            ScriptRow(u"常用電源", 310, u"    V");                         // E138–E139
            ScriptRow(u"緊急電源種類", 310, u"#發電機設備##蓄電池設備#");  // E140–E142
        });
        Band(u"屋頂‧中繼水箱", 30, 4, Pt8, [&] {
            DashRow(u"構造", 310);              // E143
            ScriptRow(u"水量", 310, u"    l");  // E144–E145
            DashRow(u"給水裝置", 310);          // E146
            DashRow(u"耐震措施", 310);          // E147
        });
    });
    // This cell and the band next to it must keep the same height; 11 is 3 + 2 + 3 + 3.
    Cell(u"性能試驗", 30, 11);
    Band(u"加壓送水裝置試驗", 30, 11, [&] {
        Band(u"呼水裝置動作試驗", 120, 3, [&] {
            ScriptRow(u"減水警報裝置動作狀況", 190, u"距底面之高度    cm");  // E148–E149
            DashRow(u"自動給水裝置動作狀況", 190);                           // E150
            DashRow(u"由呼水槽補給水狀況", 190);                             // E151
        });
        Band(u"控制裝置試驗", 120, 2, [&] {
            ScriptRow(u"啟動‧停止操作時狀況", 190, u"距底面之高度    cm");  // E152–E153
            DashRow(u"電源切換時之運轉狀況", 190);                          // E154
        });
        Band(u"啟動裝置試驗‧啟動表示試驗", 120, 3, [&] {
            DashRow(u"幫浦啟動狀況", 190);      // E155
            DashRow(u"啟動表示點燈狀況", 190);  // E156
            DashRow(u"運轉狀況", 190);          // E157
        });
        // Two label levels share the usual 190 here, as 90 + 100, so the middle column still
        // starts at 30 + 30 + 120 + 90 + 100 = 370.
        Cell(u"幫浦試驗", 120, 3);
        Band(u"全閉運轉時狀況", 90, 3, [&] {
            ScriptRow(u"全閉揚程", 100, u"    m");  // E158–E159
            ScriptRow(u"電壓", 100, u"    V");      // E160–E161
            ScriptRow(u"電流", 100, u"    A");      // E162–E163
        });
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    Band(u"性能試驗", 30, 7, [&] {
        Band(u"加壓送水裝置", 30, 5, [&] {
            Cell(u"幫浦試驗", 120, 3);
            // The pump test continues from sheet 3 with its 190 split as 110 + 80.
            Band(u"額定負荷運轉時狀況", 110, 3, [&] {
                ScriptRow(u"額定揚程", 80, u"    m");  // E164–E165
                ScriptRow(u"電壓", 80, u"    V");      // E166–E167
                ScriptRow(u"電流", 80, u"    A");      // E168–E169
            });
            ScriptRow(u"防止水溫上昇排放裝置試驗", 310, u"排放水量    l/min");  // E170–E171
            ScriptRow(u"幫浦性能試驗裝置試驗", 310, u"標示值的差    l/min");    // E172–E173
        });
        // Drawn outside the 30-wide inner band, so the label is 340 rather than 310.
        ScriptRow(u"未用加壓送水裝置之配管部分", 340, u"試驗壓力    kgf/cm2");  // E174–E175
        ScriptRow(u"使用加壓送水裝置之配管部分", 340, u"試驗壓力    kgf/cm2");  // E176–E177
    });
    Band(u"綜合試驗", 30, 5, [&] {
        Band(u"放水試驗", 150, 3, [&] {
            ScriptRow(u"送水壓力", 190, u"    kgf/cm2");  // E178–E179
            ScriptRow(u"放水壓力", 190, u"    kgf/cm2");  // E180–E181
            ScriptRow(u"放水量", 190, u"    l/min");      // E182–E183
        });
        Band(u"緊急電源\n切換試驗", 150, 2, [&] {
            DashRow(u"發電機設備", 190);  // E184
            DashRow(u"蓄電池設備", 190);  // E185
        });
    });
    // 30 + 770 uses the full width, and the block takes the single last number.
    Remarks(30, 770, 10);  // E186
}

CBM_PAGE_CLASS(TCBM18Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 6, 泡沫滅火設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws the foam extinguishing report as six sheets of one form, top to bottom, in a single
// method. Nested bands take their width off the left and leave the rest to their body, down to row
// helpers that fill a shared grid of label, result and mark columns. The grid must be set before
// the first header row, because later rows rely on it. Inputs are numbered in the order they are
// created, straight across sheet breaks, so adding, removing or moving one changes the numbers
// after it.
class TCBM06Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

// The E ranges show what a helper uses up: a DashRow takes one number, for its mark; EditRow,
// ListRow, YesNoRow and HaveNoneRow take two; a ScriptRow takes one per blank in its text and one
// for the mark. Edits takes one per column. Check the ranges against these counts after changing a
// row.
void TCBM06Frame::CreateControls()
{
    auto& c = Controler();
    // c is a reference, so the width is set on the controller itself and not on a copy. Full rows
    // on the sheets below add up to this 800.
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"泡沫滅火設備測試報告書");
    AfterTitle();
    // The three columns must add up to nMaxWidth: 415 + 340 + 45 = 800. The first is the room
    // shared by the band labels and the row label, so widths further down are chosen to reach 415.
    SetGrid(415, 340, 45);

    // sheet 1
    Cell(u"種別", 145);
    // In a script, a name between two # signs becomes a check box and the brackets stay plain
    // text, which gives four boxes here. The 655 fills what the 145 label leaves of 800. This row
    // comes before HeaderRow and so ignores the grid columns.
    ScriptCell(u"#固定式#(#全區放射方式##局部放射方式#)#移動式#", 655);  // E1–E4
    HeaderRow();
    // A band's row count is given by hand and must match its body: 6 rows for the water source and
    // 17 for the pressurising equipment make 23. Change a row inside and each enclosing count has
    // to change with it.
    Band(u"外觀試驗", 25, 23, [&] {
        Band(u"水源", 55, 6, [&] {
            DashRow(u"水源種類．構造", 335);                                           // E5
            // Runs of spaces in the script are the blanks to fill in: one before m3 and three on
            // the second line, so four inputs and a mark make E6–E10. The final 2 makes the row
            // two lines high, which the band's 6 already includes.
            ScriptRow(u"水量", 335, u"          m3\n長   m，寬   m，有效深度  m", 2);  // E6–E10
            YesNoRow(u"吸水障礙防止措施", 335);                                        // E11–E12
            DashRow(u"給  水  裝  置", 335);                                           // E13
            YesNoRow(u"耐  震  措  施", 335);                                          // E14–E15
        });
        // The 17 rows are 1 for the location, then 4, 5 and 7 for the three kinds of supply.
        // Directly in this band a label is 365 wide, since 25 + 25 + 365 = 415.
        Band(u"加壓送水裝置", 25, 17, [&] {
            EditRow(u"設置場所", 365);  // E16–E17
            // One more level of 95 leaves 270 for the labels, because 95 + 270 is the 365 used one
            // level up.
            Band(u"重力水箱", 95, 4, [&] {
                EditRow(u"構造", 270);                                        // E18–E19
                ScriptRow(u"內容積．落差", 270, u"          m3          m");  // E20–E22
                DashRow(u"配管．閥類", 270);                                  // E23
                DashRow(u"水位計", 270);                                      // E24
            });
            Band(u"壓力水箱", 95, 5, [&] {
                EditRow(u"種類．構造", 270);                                            // E25–E26
                ScriptRow(u"內容積．有效壓力", 270, u"          m3          kgf/cm2");  // E27–E29
                YesNoRow(u"自動加壓裝置", 270);                                         // E30–E31
                DashRow(u"配管．閥類", 270);                                            // E32
                DashRow(u"水位計．壓力計", 270);                                        // E33
            });
            Band(u"消防幫浦", 95, 7, [&] {
                // This band already ends at 415, so its body draws straight into the result and
                // mark columns: 140 + 245 = 385 = 340 + 45. These rows have no mark, and their
                // numbers are inputs only.
                Band(u"幫浦規格", 270, 3, [&] {
                    Cell(u"製造廠", 140);
                    ScriptCell(u"額定出水量       l/min", 245);  // E34
                    // The maker's name goes below its caption, so this line starts the second row
                    // with E35, and the script cell beside it becomes E36. Swapping the two calls
                    // would swap both places and numbers.
                    c.FullEditText(140, 1);
                    ScriptCell(u"額定全揚程           m", 245);  // E35–E36
                    // The trailing spaces are the input itself. Trimming the string would remove
                    // the blank and shift the numbers that follow.
                    ScriptCell(u"型號         ", 140);
                    ScriptCell(u"製造號碼              ", 245);  // E37–E38
                });
                // The same two-cell pattern with one row more: 3 pump rows and 4 motor rows fill
                // the 7 of the enclosing band. Seven inputs, E39–E45, and no mark.
                Band(u"電動機規格", 270, 4, [&] {
                    Cell(u"製造廠", 140);
                    ScriptCell(u"種類          型電動機", 245);  // E39
                    c.FullEditText(140, 1);
                    ScriptCell(u"額定電壓             V", 245);  // E40–E41
                    ScriptCell(u"型號         ", 140);
                    ScriptCell(u"額定電流             A", 245);  // E42–E43
                    ScriptCell(u"製造號碼     ", 140);
                    ScriptCell(u"額定輸出         HP/kW", 245);  // E44–E45
                });
            });
        });
    });

    // Bands do not run across a sheet break. They are closed before NewPage, then the header row
    // and the open bands are drawn again with row counts for the new sheet alone. Numbering does
    // not restart: E45 is followed by E46.
    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 25, 31, [&] {
        Band(u"加壓送水裝置", 25, 21, [&] {
            // The 19 rows are 4 + 2 + 1 + 6 + 4 + 2. With the two rows for pressure reduction and
            // earthquake protection after it, the parent reaches 21.
            Band(u"消防幫浦", 95, 19, [&] {
                // The line breaks in the label set its two parts apart in the tall cell. At this
                // depth the row labels are 190 wide: 25 + 25 + 95 + 80 + 190 = 415.
                Band(u"幫  浦\n\n電動機", 80, 4, [&] {
                    DashRow(u"設置狀況", 190);                    // E46
                    ScriptRow(u"接地工程", 190, u"     種接地");  // E47–E48
                    DashRow(u"配線", 190);                        // E49
                    DashRow(u"潤滑油", 190);                      // E50
                });
                // Pt10 is an optional argument between the row count and the body. It is given
                // here for an eleven-character label in a cell only 80 wide and two rows high.
                Band(u"防止水溫上昇之排放裝置", 80, 2, Pt10, [&] {
                    ScriptRow(u"配管．閥類", 190, u"管徑                A");  // E51–E52
                    ScriptRow(u"限流孔", 190, u"流過口徑           mm");      // E53–E54
                });
                // No inner band here, so the label takes the 80 of the neighbouring bands as well
                // as their 190.
                DashRow(u"性能試驗裝置配管．閥類", 270);  // E55
                Band(u"呼水裝置", 80, 6, [&] {
                    // The choices are one string split at commas, so a choice cannot contain a
                    // comma itself. The list and its mark are two inputs, E56 and E57.
                    ListRow(u"材質", 190, u"鋼板製,合成樹脂製");         // E56–E57
                    ScriptRow(u"水量", 190, u"     l");                  // E58–E59
                    ScriptRow(u"溢水用排水管", 190, u"管徑         A");  // E60–E61
                    ScriptRow(u"呼水管", 190, u"管徑         A");        // E62–E63
                    ScriptRow(u"補給水管", 190, u"管徑         A");      // E64–E65
                    ListRow(u"減水警報裝置", 190, u"浮球閥,電極");       // E66–E67
                });
                Band(u"控制裝置", 80, 4, [&] {
                    EditRow(u"設置場所", 190);                     // E68–E69
                    DashRow(u"控制盤", 190);                       // E70
                    DashRow(u"預備品", 190);                       // E71
                    ScriptRow(u"接地工程", 190, u"      種接地");  // E72–E73
                });
                Band(u"壓力計．連成計", 80, 2, [&] {
                    DashRow(u"設置位置", 190);  // E74
                    // NoResult leaves the row without an input: the row above is E74 and the next
                    // one below starts at E75. The row still counts towards the band's height of
                    // 2. The 1 before it is the row height and has to be written out to reach the
                    // last argument.
                    DashRow(u"性能", 190, 1, NoResult);
                });
            });
            HaveNoneRow(u"減壓措施", 365);  // E75–E76
            HaveNoneRow(u"耐震措施", 365);  // E77–E78
        });
        // Ten rows: one directly in the band at 365, then 3, 2 and 4 in the sub-bands, whose
        // labels are 270 wide.
        Band(u"啟動裝置", 25, 10, [&] {
            DashRow(u"直接操作部", 365);  // E79
            Band(u"啟動用水壓開關裝置", 95, 3, [&] {
                // Counts as one of the band's three rows but takes no number, so the tank volume
                // below starts at E80, right after E79.
                DashRow(u"啟動用壓力槽", 270, 1, NoResult);
                ScriptRow(u"水槽容量", 270, u"      l");        // E80–E81
                ScriptRow(u"配管．閥類", 270, u"管徑      A");  // E82–E83
            });
            Band(u"自動啟動裝置", 95, 2, [&] {
                DashRow(u"密閉式撒水頭", 270);      // E84
                DashRow(u"自動火災感知裝置", 270);  // E85
            });
            Band(u"手動啟動裝置", 95, 4, [&] {
                DashRow(u"設置場所", 270);                              // E86
                ScriptRow(u"設置高度", 270, u"距樓地板面高度      m");  // E87–E88
                DashRow(u"構造", 270);                                  // E89
                DashRow(u"標示", 270);                                  // E90
            });
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    // The 30 rows are 1 + 7 + 2 and then five groups of 4. The single row stands directly in the
    // band, so its label is 390 wide, while the groups use 120 + 270.
    Band(u"外觀試驗", 25, 30, [&] {
        DashRow(u"自動警報逆止閥", 390);  // E91
        Band(u"配管．閥類", 120, 7, [&] {
            DashRow(u"設置狀況", 270);      // E92
            DashRow(u"配管", 270);          // E93
            DashRow(u"閥類", 270);          // E94
            DashRow(u"吸水管", 270);        // E95
            DashRow(u"底閥", 270);          // E96
            HaveNoneRow(u"防蝕措施", 270);  // E97–E98
            HaveNoneRow(u"耐震措施", 270);  // E99–E100
        });
        Band(u"電源", 120, 2, [&] {
            ScriptRow(u"常用電源", 270, u"   V");                       // E101–E102
            ListRow(u"緊急電源的種類", 270, u"發電機設備,蓄電池設備");  // E103–E104
        });
        // Here the result column is split into four: 4 × 85 = 340, the width given to SetGrid.
        // These rows are built cell by cell because the row helpers fill that column with a single
        // result.
        Band(u"放射區域數及設定狀況", 120, 4, [&] {
            Cell(u"樓層", 270);
            Edits(4, 85);
            // The mark column is closed with a dash, so this row has only its four inputs,
            // E105–E108.
            DashCell(45, 1);  // E105–E108
            Cell(u"放射區域數", 270);
            Edits(4, 85);
            DashCell(45, 1);  // E109–E112
            Cell(u"發泡方式(高發泡．低發泡)", 270);
            Edits(4, 85);
            // With a combo box in the mark column the row has five inputs, four entries and one
            // mark for them together: E113–E117.
            MarkComboBox(45, 1);  // E113–E117
            Cell(u"設置狀況", 270);
            Edits(4, 85);
            MarkComboBox(45, 1);  // E118–E122
        });
        Band(u"泡沫放出口", 120, 4, [&] {
            // A sub-band of two rows next to two plain rows: 80 + 190 matches the 270 of the rows
            // below, which keeps the label edge straight.
            Band(u"設置方法", 80, 2, [&] {
                DashRow(u"配置", 190);      // E123
                DashRow(u"裝置方向", 190);  // E124
            });
            DashRow(u"泡沫噴頭", 270);      // E125
            DashRow(u"高發泡放出口", 270);  // E126
        });
        Band(u"制水閥", 120, 4, [&] {
            EditRow(u"設置場所", 270);                              // E127–E128
            ScriptRow(u"設置高度", 270, u"距樓地板面高度      m");  // E129–E130
            DashRow(u"構造", 270);                                  // E131
            DashRow(u"標示", 270);                                  // E132
        });
        Band(u"自動警報逆止閥", 120, 4, [&] {
            DashRow(u"設置場所", 270);    // E133
            DashRow(u"種類．口徑", 270);  // E134
            DashRow(u"減壓警報", 270);    // E135
            DashRow(u"構造．性能", 270);  // E136
        });
        Band(u"一齊開放閥", 120, 4, [&] {
            Band(u"啟動操作部", 80, 2, [&] {
                EditRow(u"設置場所", 190);                              // E137–E138
                ScriptRow(u"設置高度", 190, u"距樓地板面高度      m");  // E139–E140
            });
            DashRow(u"動作試驗裝置", 270);  // E141
            DashRow(u"構造．性能", 270);    // E142
        });
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    // Four groups make the 28 rows: 2 + 3 + 9 + 14. The first two use a 120 label; the others
    // split it into 25 + 95 to gain a level, so the 270 row labels stay the same.
    Band(u"外觀試驗", 25, 28, [&] {
        Band(u"自動警報裝置", 120, 2, [&] {
            DashRow(u"音響警報裝置", 270);  // E143
            DashRow(u"火災表示裝置", 270);  // E144
        });
        Band(u"防護區域開口部(限高發泡)", 120, 3, [&] {
            DashRow(u"開口部之措施", 270);              // E145
            DashRow(u"不設自動關閉裝置之開口部", 270);  // E146
            DashRow(u"開口部之構造", 270);              // E147
        });
        Band(u"儲存槽等", 25, 9, [&] {
            Band(u"儲存槽", 95, 4, [&] {
                EditRow(u"設置場所", 270);                        // E148–E149
                DashRow(u"滅火藥劑之適合性", 270);                // E150
                ScriptRow(u"儲存量", 270, u"      kg");           // E151–E152
                ScriptRow(u"壓力計指示", 270, u"      kgf/cm2");  // E153–E154
            });
            Band(u"混合裝置", 95, 2, [&] {
                EditRow(u"設置場所", 270);  // E155–E156
                EditRow(u"混合方式", 270);  // E157–E158
            });
            Band(u"泡沫滅火藥劑", 95, 2, [&] {
                ListRow(u"種類", 270, u"蛋白,合成界面活性劑,水成膜");  // E159–E160
                ScriptRow(u"性能", 270, u"稀釋容量濃度   %");          // E161–E162
            });
            // This row belongs to the tank group as a whole and not to one of its 95-wide
            // sub-bands, hence 365.
            DashRow(u"耐震措施", 365);  // E163
        });
        Band(u"泡沫消防栓等", 25, 14, [&] {
            Band(u"泡沫消防栓", 95, 6, [&] {
                // Ten columns of 34 again fill 340. The band's 100 and the cell's 170 make up the
                // usual 270. Neither row has a mark, so together they take twenty numbers,
                // E164–E183.
                Band(u"泡沫消防栓設置個數", 100, 2, [&] {
                    Cell(u"樓層", 170);
                    Edits(10, 34);
                    DashCell(45, 1);  // E164–E173
                    Cell(u"設置個數", 170);
                    Edits(10, 34);
                    DashCell(45, 1);  // E174–E183
                });
                DashRow(u"設置場所", 270);                                 // E184
                DashRow(u"周圍狀況．操作性", 270);                         // E185
                ScriptRow(u"開關閥設置高度", 270, u"距樓地板面高度   m");  // E186–E187
                DashRow(u"水帶接續口", 270);                               // E188
            });
            Band(u"泡沫消防栓箱", 95, 5, [&] {
                DashRow(u"周圍狀況", 270);  // E189
                DashRow(u"設置狀況", 270);  // E190
                DashRow(u"材質", 270);      // E191
                DashRow(u"標示燈", 270);    // E192
                DashRow(u"標示", 270);      // E193
            });
            Band(u"水帶‧瞄子", 95, 3, [&] {
                DashRow(u"水帶", 270);        // E194
                DashRow(u"水帶接續口", 270);  // E195
                DashRow(u"瞄子", 270);        // E196
            });
        });
    });

    c.NewPage();  // sheet 5
    HeaderRow();
    // Plain cells stand in for the outer bands, because one inner band fills their whole height.
    // All three must have the same row count, 2, and the widths still add up: 25 + 120 + 80 + 190
    // = 415.
    Cell(u"外觀試驗", 25, 2, Pt6);
    Cell(u"消防栓等", 120, 2);
    Band(u"水帶‧瞄子", 80, 2, [&] {
        DashRow(u"結合狀態", 190);  // E197
        DashRow(u"收納狀態", 190);  // E198
    });
    Band(u"性能試驗", 25, 27, [&] {
        Band(u"加壓送水裝置試驗", 25, 24, [&] {
            Band(u"重力水箱", 95, 2, [&] {
                // A DashRow built by hand, since it needs two label cells: 80 + 190 + 340 + 45 =
                // 655, the rest of the 800 after 25 + 25 + 95. Only the combo box takes a number,
                // E199.
                Cell(u"動作試驗", 80);
                Cell(u"給水裝置動作狀況", 190);
                DashCell(340, 1);
                MarkComboBox(45, 1);                                             // E199
                ScriptRow(u"靜水壓測定", 270, u"最低位       m、最高位     m");  // E200–E202
            });
            Band(u"壓力水箱", 95, 4, [&] {
                Band(u"動作試驗", 80, 2, [&] {
                    DashRow(u"給水裝置動作狀況", 190);      // E203
                    DashRow(u"自動加壓裝置動作狀況", 190);  // E204
                });
                // The lowest and highest pressures share a two-line script, giving two inputs and
                // one mark. With the two rows above it this fills the band's 4.
                ScriptRow(u"靜水壓測定", 270,
                          u"最低位                 kgf/cm2\n最高位                 kgf/cm2", 2);  // E205–E207
            });
            // The 18 rows are 3 + 2 + 4 + 7 and two single rows. In the group of 4, the last
            // script is two lines high and counts twice.
            Band(u"消防幫浦", 95, 18, [&] {
                Band(u"呼水裝置動作試驗", 80, 3, [&] {
                    ScriptRow(u"減水警報裝置動作狀況", 190, u"距底面之高度       cm");  // E208–E209
                    DashRow(u"自動給水裝置動作狀況", 190);                              // E210
                    DashRow(u"由呼水槽補給水狀況", 190);                                // E211
                });
                Band(u"控制裝置試驗", 80, 2, [&] {
                    DashRow(u"啟動．停止操作時狀況", 190);  // E212
                    DashRow(u"電源切換時運轉狀況", 190);    // E213
                });
                Band(u"啟動裝置試驗", 80, 4, [&] {
                    DashRow(u"幫浦啟動狀況等", 190);    // E214
                    DashRow(u"啟動表示點燈狀況", 190);  // E215
                    ScriptRow(u"啟動用水壓開關裝置的動作壓力", 190,
                              u"設定壓力             kgf/cm2\n動作壓力             kgf/cm2", 2);  // E216–E218
                });
                Band(u"幫浦試驗", 80, 7, [&] {
                    DashRow(u"運轉狀況", 190);  // E219
                    // The deepest nesting on this sheet: 60 + 130 replaces the 190 label. The
                    // shut-off and rated-load groups have the same three rows, so a change of
                    // width in one belongs in the other too.
                    Band(u"全閉運轉時的狀況", 60, 3, [&] {
                        ScriptRow(u"全閉揚程", 130, u"          m");  // E220–E221
                        ScriptRow(u"電壓", 130, u"          V");      // E222–E223
                        ScriptRow(u"電流", 130, u"          A");      // E224–E225
                    });
                    Band(u"額定負荷運轉時的狀況", 60, 3, [&] {
                        ScriptRow(u"額定揚程", 130, u"          m");  // E226–E227
                        ScriptRow(u"電壓", 130, u"          V");      // E228–E229
                        ScriptRow(u"電流", 130, u"          A");      // E230–E231
                    });
                });
                ScriptRow(u"＊防止水溫上昇排放裝置試驗", 270, u"排放水量      l/min");  // E232–E233
                ScriptRow(u"＊幫浦性能試驗裝置試驗", 270, u"表示值的差        l");      // E234–E235
            });
        });
        // Back outside the 24-row supply band, the label widens to 390. These three rows bring the
        // performance section to 27.
        ScriptRow(u"配   管   耐   壓   試   驗", 390, u"試驗壓力      kgf/cm2");  // E236–E237
        DashRow(u"手動啟動裝置試驗", 390);                                         // E238
        DashRow(u"流水檢知裝置﹙自動警報逆止閥﹚．表示等", 390);                   // E239
    });
    // Flat cells again around one band of equal height, 3. This test goes on over the sheet break:
    // sheet 6 opens the same headings once more and carries on with the same ten columns.
    Cell(u"綜合試驗", 25, 3);
    Cell(u"泡沫放射試驗（使用低發泡者)", 120, 3);
    // 25 + 120 + 30 + 240 = 415. The area names in the first row get no mark, so it has ten
    // numbers and the two rows below it eleven each.
    Band(u"固定式", 30, 3, [&] {
        Cell(u"放射區域", 240);
        Edits(10, 34);
        DashCell(45, 1);  // E240–E249
        Cell(u"由自動火災感知裝置啟動", 240);
        Edits(10, 34);
        MarkComboBox(45, 1);  // E250–E260
        Cell(u"由手動啟動裝置啟動", 240);
        Edits(10, 34);
        MarkComboBox(45, 1);  // E261–E271
    });

    c.NewPage();  // sheet 6
    HeaderRow();
    // 13 rows for low expansion, 7 for high expansion and 2 for the power change-over make 22.
    Band(u"綜合試驗", 25, 22, [&] {
        Band(u"泡沫放射試驗（使用低發泡者）", 120, 13, [&] {
            Band(u"固定式", 30, 6, [&] {
                Cell(u"泡沫噴頭放射狀況", 240);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E272–E282
                // Splits the 240 label into 190 + 50 for the highest and lowest pressure. Each of
                // the two rows has its own mark, eleven numbers a row.
                Band(u"放射壓力（kgf/cm2）", 190, 2, [&] {
                    Cell(u"最高", 50);
                    Edits(10, 34);
                    MarkComboBox(45, 1);  // E283–E293
                    Cell(u"最低", 50);
                    Edits(10, 34);
                    MarkComboBox(45, 1);  // E294–E304
                });
                Cell(u"稀釋容量濃度（％）", 240);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E305–E315
                Cell(u"發泡倍率(倍)", 240);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E316–E326
                Cell(u"25%還原時間(sec)", 240);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E327–E337
            });
            // The mobile type has two result columns instead of ten: 2 × 170 = 340. Each row
            // therefore takes three numbers, two entries and a mark, and seven rows give the 21
            // from E338 to E358.
            Band(u"移動式", 30, 7, [&] {
                Cell(u"放射區域", 240);
                c.FullEditText(170, 1);
                c.FullEditText(170, 1);
                MarkComboBox(45, 1);
                // E338–E340
                Cell(u"放射狀況", 240);
                c.FullEditText(170, 1);
                c.FullEditText(170, 1);
                MarkComboBox(45, 1);
                // E341–E343
                Band(u"放射量測定", 140, 2, [&] {
                    // The band takes 140 and this cell 100, which together are the 240 of the rows
                    // around them.
                    Cell(u"放射壓力", 100);
                    ScriptCell(u"     l/min", 170);
                    ScriptCell(u"     l/min", 170);
                    MarkComboBox(45, 1);  // E344–E346
                    Cell(u"放射量", 100);
                    ScriptCell(u"     l/min", 170);
                    ScriptCell(u"     l/min", 170);
                    MarkComboBox(45, 1);  // E347–E349
                });
                Cell(u"稀釋容量濃度", 240);
                ScriptCell(u"     %", 170);
                ScriptCell(u"     %", 170);
                MarkComboBox(45, 1);  // E350–E352
                Cell(u"發泡倍率", 240);
                ScriptCell(u"     倍", 170);
                ScriptCell(u"     倍", 170);
                MarkComboBox(45, 1);  // E353–E355
                Cell(u"25%還原時間)", 240);
                ScriptCell(u"     sec", 170);
                ScriptCell(u"     sec", 170);
                MarkComboBox(45, 1);  // E356–E358
            });
        });
        // Without the 30-wide type column of the low expansion part, labels are 270 here, or 60 +
        // 210 in the sub-band. The area row has no mark; the six rows after it take eleven numbers
        // each, E369–E434.
        Band(u"泡沫放射試驗(使用高發泡者)", 120, 7, [&] {
            Cell(u"放射區域", 270);
            Edits(10, 34);
            DashCell(45, 1);  // E359–E368
            Band(u"啟動性能等", 60, 2, [&] {
                Cell(u"由自動火災感知裝置啟動", 210);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E369–E379
                Cell(u"由手動啟動裝置啟動", 210);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E380–E390
            });
            Cell(u"自動關閉裝置動作狀況", 270);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E391–E401
            Cell(u"放射狀況", 270);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E402–E412
            Cell(u"由放出停止裝置之停止狀況", 270);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E413–E423
            Cell(u"放射壓力測定(kgf/cm2)", 270);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E424–E434
        });
        // Returns to one result per row, so the row helpers and the plain grid serve again.
        Band(u"緊急電源切換試驗", 120, 2, [&] {
            DashRow(u"發電機設備", 270);  // E435
            DashRow(u"蓄電池設備", 270);  // E436
        });
    });
    // Drawn outside the bands over the full width, 25 + 775 = 800, and five rows high. It is the
    // last input, E437, so its number moves with any change above.
    Remarks(25, 775, 5);  // E437
}

// Takes the class name unqualified, so it has to stay inside the namespace and below the class.
CBM_PAGE_CLASS(TCBM06Frame)

}  // namespace casedesk::books::cbm

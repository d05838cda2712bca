// The test report of page kind 4, 自動撒水設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Builds a six-sheet test form as one long run of calls that lay out cells from left to right and
// top to bottom. Each sheet has a header row and nested bands: a band takes a title, a width and a
// row count, and its lambda fills the space beside the title. Most rows end in a value column and
// a result column. The class adds no state of its own; position and grid are kept behind the
// inherited helpers and the object that Controler() returns, so the order of the calls is the
// layout.
class TCBM04Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

// The E numbers run on in call order from E1 to E334, across the sheets. Adding, moving or
// dropping a field shifts the numbers after it, so the row comments from there on must be
// renumbered. The share differs by helper: a DashRow without NoResult takes one number; EditRow,
// YesNoRow, HaveNoneRow and ListRow take two; ScriptRow takes one for each blank in its text plus
// one for the result.
void TCBM04Frame::CreateControls()
{
    // Held by reference so that the width set below and the later NewPage and FullEditText calls
    // act on the same object; plain auto would ask for a copy.
    auto& c = Controler();
    // No call in this method ends a row explicitly. The cells of a row have to add up to this
    // width, bands included, or the cells after them no longer line up.
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"自動撒水設備測試報告書");
    AfterTitle();
    // Label side, value column and result column: 415 + 340 + 45 = 800. The Row helpers are passed
    // only a label width, so the grid must be set before the first of them. The label and the
    // bands around it must come to 415, for example 25 + 55 + 335 under 水源.
    SetGrid(415, 340, 45);

    // sheet 1
    Cell(u"加壓送水裝置種類", 145);
    // The rows above the header do not follow the three-column grid: 145 + 655 = 800. They have no
    // result column, so the one blank in this text accounts for the single number E1.
    ScriptCell(u"        方式", 655);  // E1
    Cell(u"流水檢知裝置方式", 145);
    // Three fields come from one string: the two texts enclosed in # signs and the run of spaces
    // before the last word, which gives E2 to E4.
    ScriptCell(u"#濕式##乾式#    預動作式", 655);  // E2–E4
    Band(u"撒水頭", 145, 2, [&] {
        ScriptCell(u"種別            ", 655);      // E5
        ScriptCell(u"設置數量          個", 655);  // E6
    });
    HeaderRow();
    // The row count is given before the lambda runs and has to match what the lambda lays out: 5
    // rows for 水源 and 13 for 加壓送水裝置 make 18. A row added inside must be added to the count of each
    // band around it.
    Band(u"外觀試驗", 25, 18, [&] {
        Band(u"水源", 55, 5, [&] {
            DashRow(u"水源種類．構造", 335);                                                     // E7
            // The spaces in the label are only spacing; those in the third argument are fields.
            // The volume, length, width and depth blanks give four numbers and the result gives
            // the fifth, E8 to E12. Even the two spaces before the last m count as a blank. The
            // final 2 makes the row two lines high, so this band has 1 + 2 + 1 + 1 = 5 rows.
            ScriptRow(u"水          量", 335, u"          m3\n長   m，寬   m，有效深度  m", 2);  // E8–E12
            DashRow(u"給  水  裝  置", 335);                                                     // E13
            YesNoRow(u"耐  震  措  施", 335);                                                    // E14–E15
        });
        Band(u"加壓送水裝置", 25, 13, [&] {
            EditRow(u"設置場所", 365);  // E16–E17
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
            // A plain cell three rows high does the work of an outer band here, because the one
            // band beside it fills the same three rows. The two counts must stay equal.
            Cell(u"消防幫浦", 95, 3);
            Band(u"幫浦規格", 270, 3, [&] {
                Cell(u"製造廠", 140);
                ScriptCell(u"額定出水量       l/min", 245);  // E34
                // An edit without a label, placed under the 製造廠 caption of the row above. These
                // specification rows split the 385 units right of the band title into 140 + 245,
                // across both the value and the result column, so they carry no result mark.
                c.FullEditText(140, 1);
                ScriptCell(u"額定全揚程           m", 245);  // E35–E36
                ScriptCell(u"型號         ", 140);
                ScriptCell(u"製造號碼              ", 245);  // E37–E38
            });
        });
    });

    // Bands do not carry over to a new sheet. The header row and the enclosing titles are issued
    // again, and the counts cover only the rows on the new sheet: 消防幫浦 has 3 rows on sheet 1 and
    // 26 here.
    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 25, 31, [&] {
        Band(u"加壓送水裝置", 25, 27, [&] {
            Band(u"消防幫浦", 95, 26, [&] {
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
                // One level deeper, the label shrinks to keep the label side at 415: 25 + 25 + 95
                // + 80 + 190.
                Band(u"幫  浦\n\n電動機", 80, 4, [&] {
                    DashRow(u"設置狀況", 190);                    // E46
                    ScriptRow(u"接地工程", 190, u"     種接地");  // E47–E48
                    DashRow(u"配線", 190);                        // E49
                    DashRow(u"潤滑油", 190);                      // E50
                });
                Band(u"防止水溫\n上 昇 之\n排放裝置", 80, 5, [&] {
                    ScriptRow(u"配管．閥類", 190, u"管徑                A");  // E51–E52
                    ScriptRow(u"限流孔", 190, u"流過口徑           mm");      // E53–E54
                    // Label and text both run over three lines, the middle line of the text being
                    // empty, hence the height of 3. With the two single rows above, that fills the
                    // 5 rows of the band. The two blanks and the result give E55 to E57.
                    ScriptRow(u"設在中繼幫浦\n之排放配管\n排放裝置", 190,
                              u"排放配管高度                    m\n\n排放裝置設定壓力          kgf/cm2",
                              3);  // E55–E57
                });
                DashRow(u"性能試驗裝置配管．閥類", 270);  // E58
                Band(u"呼水裝置", 80, 6, [&] {
                    // The comma separates the choices of one list, so the number of choices does
                    // not affect the numbering: one number for the list and one for the result.
                    ListRow(u"材質", 190, u"鋼板製,合成樹脂製");         // E59–E60
                    ScriptRow(u"水量", 190, u"     l");                  // E61–E62
                    ScriptRow(u"溢水用排水管", 190, u"管徑         A");  // E63–E64
                    ScriptRow(u"呼水管", 190, u"管徑         A");        // E65–E66
                    ScriptRow(u"補給水管", 190, u"管徑         A");      // E67–E68
                    ListRow(u"減水警報裝置", 190, u"浮球閥,電極");       // E69–E70
                });
                Band(u"控制裝置", 80, 4, [&] {
                    EditRow(u"設置場所", 190);                     // E71–E72
                    DashRow(u"控制盤", 190);                       // E73
                    DashRow(u"預備品", 190);                       // E74
                    ScriptRow(u"接地工程", 190, u"      種接地");  // E75–E76
                });
                Band(u"壓力計．連成計", 80, 2, [&] {
                    DashRow(u"設置位置", 190);  // E77
                    // NoResult leaves out the result field, so this row uses up no number and the
                    // next one, 耐震措施, starts at E78. It still counts as a row in the band.
                    DashRow(u"性能", 190, 1, NoResult);
                });
            });
            HaveNoneRow(u"耐震措施", 365);  // E78–E79
        });
        Band(u"啟動裝置", 25, 4, [&] {
            DashRow(u"直接操作部", 365);  // E80
            Band(u"啟動用水壓開關裝置", 95, 3, [&] {
                DashRow(u"啟動用壓力槽", 270, 1, NoResult);
                ScriptRow(u"水槽容量", 270, u"      l");        // E81–E82
                ScriptRow(u"配管．閥類", 270, u"管徑      A");  // E83–E84
            });
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    // The rows are 7 + 8 + 2 + 8 + 4 = 29. 啟動裝置 is continued from the sheet before, with its own
    // count for the part shown here.
    Band(u"外觀試驗", 25, 29, [&] {
        Band(u"啟動裝置", 25, 7, [&] {
            Band(u"自動啟動裝置", 95, 2, [&] {
                DashRow(u"密閉式撒水頭", 270);      // E85
                DashRow(u"自動火災感知裝置", 270);  // E86
            });
            Band(u"手動啟動裝置", 95, 4, [&] {
                DashRow(u"設置場所", 270);                              // E87
                ScriptRow(u"設置高度", 270, u"距樓地板面高度      m");  // E88–E89
                DashRow(u"構造", 270);                                  // E90
                DashRow(u"標示", 270);                                  // E91
            });
            DashRow(u"流水檢知裝置", 365);  // E92
        });
        Band(u"配管．閥類", 25, 8, [&] {
            DashRow(u"設置狀況", 365);      // E93
            DashRow(u"配管", 365);          // E94
            DashRow(u"閥類", 365);          // E95
            DashRow(u"吸水管", 365);        // E96
            DashRow(u"底閥", 365);          // E97
            HaveNoneRow(u"防蝕措施", 365);  // E98–E99
            HaveNoneRow(u"排水措施", 365);  // E100–E101
            HaveNoneRow(u"耐震措施", 365);  // E102–E103
        });
        Band(u"電源", 25, 2, [&] {
            ScriptRow(u"常用電源", 365, u"   V");                     // E104–E105
            ListRow(u"緊急電源種類", 365, u"發電機設備,蓄電池設備");  // E106–E107
        });
        Band(u"撒水頭", 25, 8, [&] {
            // The title is 175 wide because it takes the place of a 95 and an 80 column; with the
            // 190 label it still makes 365.
            Band(u"放水區域數及設定狀況(限開放式撒水頭)", 175, 3, [&] {
                Cell(u"樓層", 190);
                // Ten edits of 34 fill the value column exactly: 10 * 34 = 340. The dash cell then
                // closes the result column without a number, so the row takes ten, E108 to E117.
                Edits(10, 34);
                DashCell(45, 1);  // E108–E117
                Cell(u"放水區域數", 190);
                Edits(10, 34);
                DashCell(45, 1);  // E118–E127
                Cell(u"設定狀況", 190);
                Edits(10, 34);
                DashCell(45, 1);  // E128–E137
            });
            Band(u"設置方法", 95, 2, [&] {
                DashRow(u"配置", 270);      // E138
                DashRow(u"裝置方向", 270);  // E139
            });
            Band(u"密閉式撒水頭", 95, 2, [&] {
                EditRow(u"標示溫度", 270);    // E140–E141
                DashRow(u"構造．性能", 270);  // E142
            });
            DashRow(u"開放式撒水頭", 365);  // E143
        });
        // A single title of 120 replaces the usual 25 + 95 pair, which leaves the 270 label where
        // it stands in the bands above.
        Band(u"制水閥", 120, 4, [&] {
            DashRow(u"設置場所", 270);                              // E144
            ScriptRow(u"設置高度", 270, u"距樓地板面高度      m");  // E145–E146
            DashRow(u"構造", 270);                                  // E147
            EditRow(u"標示", 270);                                  // E148–E149
        });
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    Band(u"外觀試驗", 25, 31, [&] {
        Band(u"流水檢知裝置﹙自動警報逆止閥﹚．壓力檢知裝置", 120, 4, [&] {
            DashRow(u"設置場所", 270);    // E150
            DashRow(u"種類．口徑", 270);  // E151
            DashRow(u"減壓警報", 270);    // E152
            DashRow(u"構造．性能", 270);  // E153
        });
        Band(u"一齊開放閥", 120, 4, [&] {
            Band(u"啟動操作部", 80, 2, [&] {
                EditRow(u"設置場所", 190);                              // E154–E155
                ScriptRow(u"設置高度", 190, u"距樓地板面高度      m");  // E156–E157
            });
            DashRow(u"動作試驗裝置", 270);  // E158
            DashRow(u"構造．性能", 270);    // E159
        });
        Band(u"末端查驗閥", 120, 3, [&] {
            DashRow(u"設置場所", 270);  // E160
            DashRow(u"構造", 270);      // E161
            DashRow(u"標示", 270);      // E162
        });
        Band(u"自動警報裝置", 120, 2, [&] {
            DashRow(u"音響警報裝置", 270);  // E163
            DashRow(u"火災表示裝置", 270);  // E164
        });
        Band(u"送水口", 25, 5, [&] {
            Band(u"設置場所等", 95, 3, [&] {
                DashRow(u"設置場所", 270);                              // E165
                ScriptRow(u"設置高度", 270, u"距樓地板面高度      m");  // E166–E167
                DashRow(u"標示", 270);                                  // E168
            });
            DashRow(u"結合構件", 365);  // E169
            DashRow(u"逆止閥", 365);    // E170
        });
        // With no inner band, the label takes everything right of the outer title: 25 + 390 = 415.
        DashRow(u"減壓裝置", 390);  // E171
        // The 12 rows are 7 for the hydrant and 5 for its box. The first two of the 7 are built
        // from single cells and ten edits each, and count one row apiece.
        Band(u"補助撒水栓等", 25, 12, [&] {
            Band(u"補助撒水栓", 95, 7, [&] {
                Band(u"撒水栓設置個數", 80, 2, [&] {
                    Cell(u"樓層", 190);
                    Edits(10, 34);
                    DashCell(45, 1);  // E172–E181
                    Cell(u"設置個數", 190);
                    Edits(10, 34);
                    DashCell(45, 1);  // E182–E191
                });
                EditRow(u"設置場所", 270);                                    // E192–E193
                DashRow(u"周圍狀況．操作性", 270);                            // E194
                ScriptRow(u"開關閥設置高度", 270, u"距樓地板面高度      m");  // E195–E196
                DashRow(u"水帶接續", 270);                                    // E197
                DashRow(u"消防栓開關閥", 270);                                // E198
            });
            Band(u"補助撒水栓箱", 95, 5, [&] {
                DashRow(u"周圍狀況", 270);    // E199
                DashRow(u"設置狀況", 270);    // E200
                DashRow(u"材質", 270);        // E201
                DashRow(u"紅色標示燈", 270);  // E202
                DashRow(u"標示", 270);        // E203
            });
        });
    });

    c.NewPage();  // sheet 5
    HeaderRow();
    // Both outer titles are plain cells of five rows, since the band that follows fills the whole
    // height beside them. A row added to that band must be added to all three counts.
    Cell(u"外觀試驗", 25, 5);
    Cell(u"補助撒水栓等", 25, 5);
    Band(u"水帶‧瞄子", 175, 5, [&] {
        DashRow(u"水帶", 190);                            // E204
        DashRow(u"水帶接續口", 190);                      // E205
        DashRow(u"瞄子", 190);                            // E206
        DashRow(u"結合狀態", 190);                        // E207
        ListRow(u"收納狀態", 190, u"捲盤式,折疊收納式");  // E208–E209
    });
    Band(u"性能試驗", 25, 27, [&] {
        Band(u"加壓送水裝置試驗", 25, 24, [&] {
            Band(u"重力水箱", 95, 2, [&] {
                // Spelled out from single cells because the label side is split in two, 80 + 190.
                // The dash cell and the mark take the grid's 340 and 45 by hand, and the row uses
                // one number, as a DashRow would.
                Cell(u"動作試驗", 80);
                Cell(u"給水裝置動作狀況", 190);
                DashCell(340, 1);
                MarkComboBox(45, 1);                                             // E210
                ScriptRow(u"靜水壓測定", 270, u"最低位       m、最高位     m");  // E211–E213
            });
            Band(u"壓力水箱", 95, 4, [&] {
                Band(u"動作試驗", 80, 2, [&] {
                    DashRow(u"給水裝置動作狀況", 190);      // E214
                    DashRow(u"自動加壓裝置動作狀況", 190);  // E215
                });
                ScriptRow(u"靜水壓測定", 270,
                          u"最低位                 kgf/cm2\n最高位                 kgf/cm2", 2);  // E216–E218
            });
            Band(u"消防幫浦", 95, 18, [&] {
                Band(u"呼水裝置動作試驗", 80, 3, [&] {
                    ScriptRow(u"減水警報裝置動作狀況", 190, u"距底面之高度       cm");  // E219–E220
                    DashRow(u"自動給水裝置動作狀況", 190);                              // E221
                    DashRow(u"由呼水槽補給水狀況", 190);                                // E222
                });
                Band(u"控制裝置測試", 80, 2, [&] {
                    DashRow(u"啟動．停止操作時狀況", 190);  // E223
                    DashRow(u"電源切換時運轉狀況", 190);    // E224
                });
                Band(u"啟動裝置試驗．幫浦啟動表示試驗", 80, 4, [&] {
                    DashRow(u"幫浦啟動狀況", 190);      // E225
                    DashRow(u"啟動表示點燈狀況", 190);  // E226
                    ScriptRow(u"啟動用水壓開關裝置\n動作壓力", 190,
                              u"設定壓力             kgf/cm2\n動作壓力             kgf/cm2", 2);  // E227–E229
                });
                // One row and two groups of three make 7. The groups add a further level, so the
                // innermost label is down to 130: 25 + 25 + 95 + 80 + 60 + 130 = 415.
                Band(u"幫浦測試", 80, 7, [&] {
                    DashRow(u"運轉狀況", 190);  // E230
                    Band(u"全閉運轉時狀況", 60, 3, [&] {
                        ScriptRow(u"全閉揚程", 130, u"          m");  // E231–E232
                        ScriptRow(u"電壓", 130, u"          V");      // E233–E234
                        ScriptRow(u"電流", 130, u"          A");      // E235–E236
                    });
                    Band(u"額定負荷運轉時狀況", 60, 3, [&] {
                        ScriptRow(u"額定揚程", 130, u"          m");  // E237–E238
                        ScriptRow(u"電壓", 130, u"          V");      // E239–E240
                        ScriptRow(u"電流", 130, u"          A");      // E241–E242
                    });
                });
                ScriptRow(u"＊防止水溫上昇排放裝置試驗", 270, u"排放水量      l/min");  // E243–E244
                ScriptRow(u"＊幫浦性能試驗裝置試驗", 270, u"表示值的差        l");      // E245–E246
            });
        });
        ScriptRow(u"配管耐壓試驗", 390, u"試驗壓力      kgf/cm2");  // E247–E248
        DashRow(u"手動啟動裝置試驗", 390);                          // E249
        DashRow(u"流水檢知裝置﹙自動警報逆止閥﹚．表示等", 390);    // E250
    });

    c.NewPage();  // sheet 6
    HeaderRow();
    Band(u"綜合試驗", 25, 12, [&] {
        Band(u"放水試驗", 25, 9, [&] {
            Cell(u"放水區域別", 365);
            Edits(10, 34);
            DashCell(45, 1);  // E251–E260
            // Three label columns share the 365 here, 95 + 70 + 200. The cell and the band beside
            // it are both two rows high and must change together.
            Cell(u"使用開放式撒水頭者", 95, 2);
            Band(u"啟動性能等", 70, 2, [&] {
                Cell(u"由自動火災感知裝置啟動", 200);
                Edits(10, 34);
                // Unlike the dash cell in the zone row above, the mark is a field of its own, so
                // this row takes eleven numbers: ten edits and the result, E261 to E271.
                MarkComboBox(45, 1);  // E261–E271
                Cell(u"由手動啟動裝置啟動", 200);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E272–E282
            });
            Cell(u"樓層別", 365);
            Edits(10, 34);
            DashCell(45, 1);  // E283–E292
            Band(u"使用密閉式撒水頭者", 95, 3, [&] {
                Cell(u"啟動性能", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E293–E303
                Cell(u"放水壓力(kgf/cm2)", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E304–E314
                Cell(u"放水量(l/min)", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E315–E325
            });
            Band(u"補助撒水栓", 95, 2, [&] {
                ScriptRow(u"放水壓力", 270, u"      kgf/cm2");  // E326–E327
                ScriptRow(u"放水量", 270, u"      l/min");      // E328–E329
            });
        });
        ListRow(u"補助撒水栓操作性試驗", 390, u"捲盤式,折疊收納式");  // E330–E331
        Band(u"緊急電源切換試驗", 120, 2, [&] {
            DashRow(u"發電機設備", 270);  // E332
            DashRow(u"蓄電池設備", 270);  // E333
        });
    });
    // Placed after the last band has closed, at full width: 25 + 775 = 800. It holds the last
    // number of the form.
    Remarks(25, 775, 15);  // E334
}

CBM_PAGE_CLASS(TCBM04Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 5, 水霧滅火設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Lays out a five-sheet test form by issuing cells in reading order through the inherited helpers.
// Bands nest to form the title columns on the left, and the rows inside them supply the value and
// result columns. Each new sheet starts with a fresh header row and opens its bands again, because
// sections run across sheet breaks. The class holds no data of its own, so what a call produces
// depends on the calls made before it.
class TCBM05Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

// Fields are numbered E1 to E313 in the order of the calls. The title calls and the header rows
// take no number, and plain cells and dash cells take none either. A field inserted on an early
// sheet moves the numbers on the sheets after it, so the row comments have to follow.
void TCBM05Frame::CreateControls()
{
    // The reference matters: the width, the page breaks and the unlabelled edits must all reach
    // the one object behind the helpers, not a copy.
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"水霧滅火設備測試報告書");
    AfterTitle();
    // 415 + 340 + 45 fills the 800 set above. Set before the first row, as the Row helpers take
    // just the width of their label and leave the other two columns to the grid.
    SetGrid(415, 340, 45);

    // sheet 1
    HeaderRow();
    // 6 rows of 水源 and 17 of 加壓送水裝置 give 23. These counts are literals that nothing here compares
    // with the rows in the lambda, so a change to the rows means correcting the counts by hand at
    // each level.
    Band(u"外觀試驗", 25, 23, [&] {
        Band(u"水源", 55, 6, [&] {
            DashRow(u"水源種類．構造", 335);                                           // E1
            // Two lines high, so the six rows of the band come from only five calls. Four blanks,
            // volume, length, width and depth, plus the result give E2 to E6.
            ScriptRow(u"水量", 335, u"          m3\n長   m，寬   m，有效深度  m", 2);  // E2–E6
            YesNoRow(u"吸水障礙防止措施", 335);                                        // E7–E8
            DashRow(u"給  水  裝  置", 335);                                           // E9
            YesNoRow(u"耐  震  措  施", 335);                                          // E10–E11
        });
        Band(u"加壓送水裝置", 25, 17, [&] {
            EditRow(u"設置場所", 365);  // E12–E13
            Band(u"重力水箱", 95, 4, [&] {
                EditRow(u"構造", 270);                                        // E14–E15
                ScriptRow(u"內容積．落差", 270, u"          m3          m");  // E16–E18
                DashRow(u"配管．閥類", 270);                                  // E19
                DashRow(u"水位計", 270);                                      // E20
            });
            Band(u"壓力水箱", 95, 5, [&] {
                EditRow(u"種類．構造", 270);                                            // E21–E22
                ScriptRow(u"內容積．有效壓力", 270, u"          m3          kgf/cm2");  // E23–E25
                YesNoRow(u"自動加壓裝置", 270);                                         // E26–E27
                DashRow(u"配管．閥類", 270);                                            // E28
                DashRow(u"水位計．壓力計", 270);                                        // E29
            });
            // Pump and motor specifications stand together on this sheet, 3 + 4 = 7 rows. The rest
            // of the pump section follows on the next sheet under the same title.
            Band(u"消防幫浦", 95, 7, [&] {
                Band(u"幫浦規格", 270, 3, [&] {
                    Cell(u"製造廠", 140);
                    ScriptCell(u"額定出水量       l/min", 245);  // E30
                    // Fills the space below the 製造廠 caption, at the caption's width of 140. The
                    // neighbouring 245 cell completes the 385 left of the row, so the result
                    // column is used up and no mark follows.
                    c.FullEditText(140, 1);
                    ScriptCell(u"額定全揚程           m", 245);  // E31–E32
                    ScriptCell(u"型號         ", 140);
                    ScriptCell(u"製造號碼              ", 245);  // E33–E34
                });
                Band(u"電動機規格", 270, 4, [&] {
                    Cell(u"製造廠", 140);
                    ScriptCell(u"種類          型電動機", 245);  // E35
                    c.FullEditText(140, 1);
                    ScriptCell(u"額定電壓             V", 245);  // E36–E37
                    ScriptCell(u"型號         ", 140);
                    ScriptCell(u"額定電流             A", 245);  // E38–E39
                    ScriptCell(u"製造號碼     ", 140);
                    ScriptCell(u"額定輸出         HP/kW", 245);  // E40–E41
                });
            });
        });
    });

    // The break comes between two bands, after the lambdas of sheet 1 have returned. The titles
    // 外觀試驗, 加壓送水裝置 and 消防幫浦 are then opened again for the rows that continue here.
    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 25, 32, [&] {
        Band(u"加壓送水裝置", 25, 24, [&] {
            // 4 + 5 + 1 + 6 + 4 + 2 + 1 = 23 rows. The 耐震措施 row below stands outside this band and
            // brings the outer one to 24.
            Band(u"消防幫浦", 95, 23, [&] {
                Band(u"幫  浦\n\n電動機", 80, 4, [&] {
                    DashRow(u"設置狀況", 190);                    // E42
                    ScriptRow(u"接地工程", 190, u"     種接地");  // E43–E44
                    DashRow(u"配線", 190);                        // E45
                    DashRow(u"潤滑油", 190);                      // E46
                });
                Band(u"防止水溫\n上 昇 之\n排放裝置", 80, 5, [&] {
                    DashRow(u"配管．閥類", 190);                          // E47
                    ScriptRow(u"限流孔", 190, u"流過口徑           mm");  // E48–E49
                    // The height of 3 matches the three lines of the label and of the text. Two
                    // blanks and the result make E50 to E52.
                    ScriptRow(u"設在中繼幫浦\n之排放配管\n排放裝置", 190,
                              u"排放配管高度                    m\n\n排放裝置設定壓力          kgf/cm2",
                              3);  // E50–E52
                });
                DashRow(u"性能試驗裝置配管．閥類", 270);  // E53
                Band(u"呼水裝置", 80, 6, [&] {
                    ListRow(u"材質", 190, u"鋼板製,合成樹脂製");         // E54–E55
                    ScriptRow(u"水量", 190, u"     l");                  // E56–E57
                    ScriptRow(u"溢水用排水管", 190, u"管徑         A");  // E58–E59
                    ScriptRow(u"呼水管", 190, u"管徑         A");        // E60–E61
                    ScriptRow(u"補給水管", 190, u"管徑         A");      // E62–E63
                    // Two choices in one comma-separated string form one list field; with the
                    // result that makes E64 and E65.
                    ListRow(u"減水警報裝置", 190, u"浮球閥,電極");       // E64–E65
                });
                Band(u"控制裝置", 80, 4, [&] {
                    EditRow(u"設置場所", 190);                     // E66–E67
                    DashRow(u"控制盤", 190);                       // E68
                    DashRow(u"預備品", 190);                       // E69
                    ScriptRow(u"接地工程", 190, u"      種接地");  // E70–E71
                });
                Band(u"壓力計．連成計", 80, 2, [&] {
                    DashRow(u"設置位置", 190);  // E72
                    // Without a result field the row takes no number, so E72 is followed directly
                    // by E73 in the next row. Its height of 1 still counts towards the band's 2.
                    DashRow(u"性能", 190, 1, NoResult);
                });
                HaveNoneRow(u"減壓措置", 270);  // E73–E74
            });
            HaveNoneRow(u"耐震措施", 365);  // E75–E76
        });
        Band(u"啟動裝置", 25, 8, [&] {
            DashRow(u"直接操作部", 365);  // E77
            Band(u"啟動用水壓開關裝置", 95, 3, [&] {
                DashRow(u"啟動用壓力槽", 270, 1, NoResult);
                ScriptRow(u"水槽容量", 270, u"      l");        // E78–E79
                ScriptRow(u"配管．閥類", 270, u"管徑      A");  // E80–E81
            });
            Band(u"自動啟動裝置", 95, 2, [&] {
                DashRow(u"密閉式撒水頭", 270);      // E82
                DashRow(u"自動火災感知裝置", 270);  // E83
            });
            // Only the first two rows of this group fit under this heading; the other two, 構造 and
            // 標示, open sheet 3 under the same title. The column widths differ there, 25 + 120 + 80
            // + 190 against 25 + 25 + 95 + 270 here, but both come to 415.
            Band(u"手動啟動裝置", 95, 2, [&] {
                DashRow(u"設置場所", 270);                              // E84
                ScriptRow(u"設置高度", 270, u"距樓地板面高度      m");  // E85–E86
            });
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    // The eight bands hold 3 + 7 + 2 + 3 + 3 + 4 + 4 + 4 = 30 rows. They share a title width of
    // 120, so their direct labels are 270 wide.
    Band(u"外觀試驗", 25, 30, [&] {
        Band(u"啟動裝置", 120, 3, [&] {
            Band(u"手動啟動裝置", 80, 2, [&] {
                DashRow(u"構造", 190);  // E87
                DashRow(u"標示", 190);  // E88
            });
            DashRow(u"流水檢知裝置", 270);  // E89
        });
        Band(u"配管．閥類", 120, 7, [&] {
            DashRow(u"設置狀況", 270);      // E90
            DashRow(u"配管", 270);          // E91
            DashRow(u"閥類", 270);          // E92
            DashRow(u"吸水管", 270);        // E93
            DashRow(u"底閥", 270);          // E94
            HaveNoneRow(u"防蝕措施", 270);  // E95–E96
            HaveNoneRow(u"耐震措施", 270);  // E97–E98
        });
        Band(u"電源", 120, 2, [&] {
            ScriptRow(u"常用電源", 270, u"   V");                       // E99–E100
            ListRow(u"緊急電源的種類", 270, u"發電機設備,蓄電池設備");  // E101–E102
        });
        Band(u"放射區域數及設定狀況", 120, 3, [&] {
            Cell(u"樓層", 270);
            // Four edits of 85 fill the value column, 4 * 85 = 340. If the number of edits
            // changes, the width must change with it to keep that product.
            Edits(4, 85);
            DashCell(45, 1);  // E103–E106
            Cell(u"放射區域數", 270);
            Edits(4, 85);
            DashCell(45, 1);  // E107–E110
            Cell(u"設置狀況", 270);
            Edits(4, 85);
            // The two rows above close with a dash cell and take four numbers each. This one ends
            // in a mark, which adds a fifth: E111 to E115.
            MarkComboBox(45, 1);  // E111–E115
        });
        Band(u"水霧噴頭", 120, 3, [&] {
            // Two labels, 80 + 190, stand where the rows below have one of 270, so the row is put
            // together from single cells. The widths 340 and 45 repeat the grid values and must
            // follow them if the grid changes.
            Cell(u"設置方法", 80);
            Cell(u"配置", 190);
            DashCell(340, 1);
            MarkComboBox(45, 1);                // E116
            DashRow(u"水霧噴頭", 270);          // E117
            DashRow(u"自動火災感知裝置", 270);  // E118
        });
        Band(u"制水閥（控制閥）", 120, 4, [&] {
            DashRow(u"設置場所", 270);                              // E119
            ScriptRow(u"設置高度", 270, u"距樓地板面高度      m");  // E120–E121
            DashRow(u"構造", 270);                                  // E122
            DashRow(u"標示", 270);                                  // E123
        });
        Band(u"自動警報逆止閥", 120, 4, [&] {
            DashRow(u"設置場所", 270);    // E124
            DashRow(u"種類．口徑", 270);  // E125
            DashRow(u"減壓警報", 270);    // E126
            DashRow(u"構造．性能", 270);  // E127
        });
        Band(u"一齊開放閥", 120, 4, [&] {
            Band(u"啟動操作部", 80, 2, [&] {
                EditRow(u"設置場所", 190);                              // E128–E129
                ScriptRow(u"設置高度", 190, u"距樓地板面高度      m");  // E130–E131
            });
            DashRow(u"動作試驗裝置", 270);  // E132
            DashRow(u"構造．性能", 270);    // E133
        });
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    Band(u"外觀試驗", 25, 7, [&] {
        Band(u"自動警報裝置", 120, 2, [&] {
            DashRow(u"音響警報裝置", 270);  // E134
            DashRow(u"火災表示裝置", 270);  // E135
        });
        Band(u"排水設備", 120, 5, [&] {
            DashRow(u"地板面坡度", 270);      // E136
            DashRow(u"排水溝．集水管", 270);  // E137
            Band(u"滅火坑", 80, 2, [&] {
                DashRow(u"構造", 190);      // E138
                DashRow(u"設置位置", 190);  // E139
            });
            DashRow(u"地區境界堤高度", 270);  // E140
        });
    });
    // A cell is enough for the outer title, as the band next to it covers the same 24 rows: 2 + 4
    // + 18. With the 7 rows above, the sheet has 31 below its header.
    Cell(u"性能試驗", 25, 24);
    Band(u"加壓送水裝置試驗", 25, 24, [&] {
        Band(u"重力水箱", 95, 2, [&] {
            Cell(u"動作試驗", 80);
            Cell(u"給水裝置動作狀況", 190);
            DashCell(340, 1);
            MarkComboBox(45, 1);                                             // E141
            ScriptRow(u"靜水壓測定", 270, u"最低位       m、最高位     m");  // E142–E144
        });
        Band(u"壓力水箱", 95, 4, [&] {
            Band(u"動作試驗", 80, 2, [&] {
                DashRow(u"給水裝置動作狀況", 190);      // E145
                DashRow(u"自動加壓裝置動作狀況", 190);  // E146
            });
            // Lowest and highest pressure share one row of two lines. Two blanks and one result
            // give E147 to E149, and the height of 2 brings the band to 4 rows.
            ScriptRow(u"靜水壓測定", 270, u"最低位                 kgf/cm2\n最高位                 kgf/cm2",
                      2);  // E147–E149
        });
        Band(u"消防幫浦", 95, 18, [&] {
            Band(u"呼水裝置動作試驗", 80, 3, [&] {
                ScriptRow(u"減水警報裝置動作狀況", 190, u"距底面之高度       cm");  // E150–E151
                DashRow(u"自動給水裝置動作狀況", 190);                              // E152
                DashRow(u"由呼水槽補給水狀況", 190);                                // E153
            });
            Band(u"控制裝置試驗", 80, 2, [&] {
                DashRow(u"啟動．停止操作時狀況", 190);  // E154
                DashRow(u"電源切換時運轉狀況", 190);    // E155
            });
            Band(u"啟動裝置試驗", 80, 4, [&] {
                DashRow(u"幫浦啟動狀況", 190);      // E156
                DashRow(u"啟動表示點燈狀況", 190);  // E157
                ScriptRow(u"啟動用水壓開關裝置動作壓力", 190,
                          u"設定壓力             kgf/cm2\n動作壓力             kgf/cm2", 2);  // E158–E160
            });
            // The 7 rows are one single row and two groups of three. Within a group the label is
            // 130 wide, since the 60 of the group title comes out of the 190 used by the row
            // above.
            Band(u"幫浦試驗", 80, 7, [&] {
                DashRow(u"運轉狀況", 190);  // E161
                Band(u"全閉運轉時狀況", 60, 3, [&] {
                    ScriptRow(u"全閉揚程", 130, u"          m");  // E162–E163
                    ScriptRow(u"電壓", 130, u"          V");      // E164–E165
                    ScriptRow(u"電流", 130, u"          A");      // E166–E167
                });
                Band(u"額定負荷運轉時狀況", 60, 3, [&] {
                    ScriptRow(u"額定揚程", 130, u"          m");  // E168–E169
                    ScriptRow(u"電壓", 130, u"          V");      // E170–E171
                    ScriptRow(u"電流", 130, u"          A");      // E172–E173
                });
            });
            ScriptRow(u"＊防止水溫上昇排放裝置測試", 270, u"排放水量      l/min");  // E174–E175
            ScriptRow(u"＊幫浦性能測試裝置測試", 270, u"表示值的差        l");      // E176–E177
        });
    });

    c.NewPage();  // sheet 5
    HeaderRow();
    // The three rows left over from 性能試驗 have no middle title, so their labels span 390 beside the
    // 25 of the band.
    Band(u"性能試驗", 25, 3, [&] {
        ScriptRow(u"配管耐壓試驗", 390, u"測試壓力      kgf/cm2");  // E178–E179
        DashRow(u"手動啟動裝置試驗", 390);                          // E180
        DashRow(u"流水檢知裝置﹙自動警報逆止閥﹚．表示等", 390);    // E181
    });
    Band(u"綜合試驗", 25, 12, [&] {
        // The rows add up as 1 + 2 + 1 + 2 + 1 + 3 = 10; the two rows for the emergency supply
        // below complete the outer 12.
        Band(u"放射試驗", 25, 10, [&] {
            Cell(u"放射區域", 365);
            Edits(10, 34);
            // The first row only names the areas, so its result column is dashed and it takes ten
            // numbers, E182 to E191. The rows after it in this band end in a mark and take eleven
            // each.
            DashCell(45, 1);  // E182–E191
            Band(u"啟動性能等", 95, 2, [&] {
                Cell(u"由自動火災感知裝置啟動", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E192–E202
                Cell(u"由手動啟動裝置啟動", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E203–E213
            });
            Cell(u"水霧噴頭放射狀況", 365);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E214–E224
            Band(u"放射壓力(kgf/cm2)", 95, 2, [&] {
                Cell(u"最高", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E225–E235
                Cell(u"最低", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E236–E246
            });
            Cell(u"放射量(l/min)", 365);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E247–E257
            Band(u"排水設備", 95, 3, [&] {
                Cell(u"地區境界堤狀態", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E258–E268
                Cell(u"滅火坑水位", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E269–E279
                Cell(u"排水狀況", 270);
                Edits(10, 34);
                MarkComboBox(45, 1);  // E280–E290
            });
        });
        // These rows have ten edits as well as a mark, so each takes eleven numbers: E291 to E301,
        // then E302 to E312. The title of 120 spans the two columns, 25 + 95, used in the band
        // above.
        Band(u"緊急電源切換試驗", 120, 2, [&] {
            Cell(u"發電機設備", 270);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E291–E301
            Cell(u"蓄電池設備", 270);
            Edits(10, 34);
            MarkComboBox(45, 1);  // E302–E312
        });
    });
    // Comes after the bands have closed, so it starts at the left edge and spans the full 25 + 775
    // = 800. It takes the final number.
    Remarks(25, 775, 15);  // E313
}

CBM_PAGE_CLASS(TCBM05Frame)

}  // namespace casedesk::books::cbm

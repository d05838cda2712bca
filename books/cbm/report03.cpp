// The test report of page kind 3, 室外消防栓設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM03Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM03Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"室外消防栓設備測試報告書");
    AfterTitle();
    SetGrid(415, 340, 45);

    // sheet 1
    AddHydrantSourceSheet();  // E1–E39

    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 25, 31, [&] {
        Band(u"加壓送水裝置", 25, 20, [&] {
            Band(u"消防幫浦", 95, 19, [&] {
                Band(u"幫  浦\n\n電動機", 80, 4, [&] {
                    DashRow(u"設置狀況", 190);                    // E40
                    ScriptRow(u"接地工程", 190, u"     種接地");  // E41–E42
                    DashRow(u"配線", 190);                        // E43
                    DashRow(u"潤滑油", 190);                      // E44
                });
                Band(u"防止水溫上昇之排放裝置", 80, 2, Pt10, [&] {
                    ScriptRow(u"配管．閥類", 190, u"管徑                A");  // E45–E46
                    ScriptRow(u"限流孔", 190, u"流過口徑           mm");      // E47–E48
                });
                DashRow(u"性能試驗裝置配管．閥類", 270);  // E49
                Band(u"呼水裝置", 80, 6, [&] {
                    ListRow(u"材質", 190, u"鋼板製,合成樹脂製");         // E50–E51
                    ScriptRow(u"水量", 190, u"     l");                  // E52–E53
                    ScriptRow(u"溢水用排水管", 190, u"管徑         A");  // E54–E55
                    ScriptRow(u"呼水管", 190, u"管徑         A");        // E56–E57
                    ScriptRow(u"補給水管", 190, u"管徑         A");      // E58–E59
                    ListRow(u"減水警報裝置", 190, u"浮球閥,電極");       // E60–E61
                });
                Band(u"控制裝置", 80, 4, [&] {
                    EditRow(u"設置場所", 190);                     // E62–E63
                    DashRow(u"控制盤", 190);                       // E64
                    DashRow(u"預備品", 190);                       // E65
                    ScriptRow(u"接地工程", 190, u"      種接地");  // E66–E67
                });
                Band(u"壓力計．連成計", 80, 2, [&] {
                    DashRow(u"設置位置", 190);  // E68
                    DashRow(u"性能", 190, 1, NoResult);
                });
            });
            HaveNoneRow(u"耐震措施", 365);  // E69–E70
        });
        Band(u"啟動裝置", 25, 9, [&] {
            Band(u"直接操作部", 95, 2, [&] {
                EditRow(u"設置場所", 270);  // E71–E72
                DashRow(u"標示", 270);      // E73
            });
            Band(u"遠隔操作部", 95, 3, [&] {
                DashRow(u"設置場所", 270);  // E74
                DashRow(u"構造", 270);      // E75
                DashRow(u"標示", 270);      // E76
            });
            DashRow(u"啟動表示燈", 365);  // E77
            Band(u"啟動用水壓開關裝置", 95, 3, [&] {
                DashRow(u"啟動用壓力水槽", 270, 1, NoResult);
                ScriptRow(u"水槽容量", 270, u"   l");              // E78–E79
                ScriptRow(u"配管．閥類", 270, u"管徑         A");  // E80–E81
            });
        });
        Band(u"配管．閥類", 120, 2, [&] {
            EditRow(u"設置狀況", 270);  // E82–E83
            DashRow(u"配管", 270);      // E84
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    Band(u"外觀試驗", 25, 24, [&] {
        Band(u"配管．閥類", 120, 4, [&] {
            DashRow(u"閥類", 270);          // E85
            DashRow(u"吸水管", 270);        // E86
            DashRow(u"底閥", 270);          // E87
            HaveNoneRow(u"耐震措施", 270);  // E88–E89
        });
        Band(u"電源", 25, 2, [&] {
            ScriptRow(u"常用電源", 365, u"   V");                     // E90–E91
            ListRow(u"緊急電源種類", 365, u"發電機設備,蓄電池設備");  // E92–E93
        });
        Band(u"消防栓等", 25, 18, [&] {
            Band(u"消防栓", 95, 7, [&] {
                EditRow(u"設置數量", 270, NoResult);                                // E94
                EditRow(u"設置場所", 270, NoResult);                                // E95
                DashRow(u"周圍狀況．操作性", 270);                                  // E96
                ScriptRow(u"開關閥設置位置", 270, u"距樓地板面之高度          m");  // E97–E98
                ScriptRow(u"水帶接續口", 270, u"距樓地板面之高度          m");      // E99–E100
                DashRow(u"消防栓開關閥", 270);                                      // E101
                DashRow(u"標示", 270);                                              // E102
            });
            Band(u"室外消防栓箱", 95, 5, [&] {
                DashRow(u"設置場所", 270);  // E103
                DashRow(u"設置狀況", 270);  // E104
                DashRow(u"周圍狀況", 270);  // E105
                DashRow(u"材質", 270);      // E106
                DashRow(u"標示", 270);      // E107
            });
            Band(u"水帶‧瞄子", 95, 5, [&] {
                DashRow(u"水帶", 270);                  // E108
                DashRow(u"水帶接續口", 270);            // E109
                ScriptRow(u"瞄子", 270, u"       mm");  // E110–E111
                DashRow(u"結合狀態", 270);              // E112
                DashRow(u"收納狀態", 270);              // E113
            });
            EditRow(u"減壓措置", 365);  // E114–E115
        });
    });
    Cell(u"性能試驗", 25, 8);
    Band(u"加壓送水裝置試驗", 25, 8, [&] {
        Band(u"重力水箱", 95, 2, [&] {
            Cell(u"動作試驗", 80);
            Cell(u"給水裝置動作狀況", 190);
            DashCell(340, 1);
            MarkComboBox(45, 1);                                             // E116
            ScriptRow(u"靜水壓測定", 270, u"最低位       m、最高位     m");  // E117–E119
        });
        Band(u"壓力水箱", 95, 4, [&] {
            Band(u"動作試驗", 80, 2, [&] {
                DashRow(u"給水裝置動作狀況", 190);      // E120
                DashRow(u"自動加壓裝置動作狀況", 190);  // E121
            });
            ScriptRow(u"靜水壓測定", 270, u"最低位                 kgf/cm2\n最高位                 kgf/cm2",
                      2);  // E122–E124
        });
        Band(u"消防幫浦", 95, 2, [&] {
            Band(u"呼水裝置動作試驗", 80, 2, [&] {
                ScriptRow(u"減水警報裝置動作狀況", 190, u"距底面之高度       cm");  // E125–E126
                DashRow(u"自動給水裝置動作狀況", 190);                              // E127
            });
        });
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    Cell(u"性能試驗", 25, 18);
    Band(u"加壓送水裝置試驗", 25, 18, [&] {
        Band(u"消防幫浦", 95, 17, [&] {
            Cell(u"呼水裝置動作試驗", 80, 2);
            Cell(u"由呼水槽補給水狀況", 190, 2);
            DashCell(340, 2);
            MarkComboBox(45, 2);
            // E128
            Band(u"控制裝置測試", 80, 2, [&] {
                DashRow(u"啟動．停止操作時狀況", 190);  // E129
                DashRow(u"電源切換時運轉狀況", 190);    // E130
            });
            Band(u"啟動裝置試驗．幫浦啟動表示試驗", 80, 4, [&] {
                DashRow(u"幫浦啟動狀況", 190);      // E131
                DashRow(u"啟動表示點燈狀況", 190);  // E132
                ScriptRow(u"啟動用水壓開關裝置\n動作壓力", 190,
                          u"設定壓力             kgf/cm2\n動作壓力             kgf/cm2", 2);  // E133–E135
            });
            Band(u"幫浦測試", 80, 7, [&] {
                DashRow(u"運轉狀況", 190);  // E136
                Band(u"全閉運轉時狀況", 60, 3, [&] {
                    ScriptRow(u"全閉揚程", 130, u"          m");  // E137–E138
                    ScriptRow(u"電壓", 130, u"          V");      // E139–E140
                    ScriptRow(u"電流", 130, u"          A");      // E141–E142
                });
                Band(u"額定負荷運轉時狀況", 60, 3, [&] {
                    ScriptRow(u"額定揚程", 130, u"          m");  // E143–E144
                    ScriptRow(u"電壓", 130, u"          V");      // E145–E146
                    ScriptRow(u"電流", 130, u"          A");      // E147–E148
                });
            });
            ScriptRow(u"＊防止水溫上昇排放裝置試驗", 270, u"排放水量      l/min");  // E149–E150
            ScriptRow(u"＊幫浦性能試驗裝置試驗", 270, u"表示值的差        l");      // E151–E152
        });
        ScriptRow(u"配管耐壓試驗", 365, u"測試壓力      kgf/cm2");  // E153–E154
    });
    Band(u"綜合試驗", 25, 6, [&] {
        Band(u"放水試驗", 25, 4, [&] {
            c.Border(75, 1, true);
            Cell(u"消防栓編號", 100);
            Cell(u"放水壓力", 190);
            Cell(u"放水量", 340);
            DashCell(45, 1);
            Band(u"同時放水試驗", 75, 2, [&] {
                c.FullEditText(100, 1);
                ScriptCell(u"      kgf/cm2", 190);
                ScriptCell(u"      l/min", 340);
                MarkComboBox(45, 1);  // E155–E158
                c.FullEditText(100, 1);
                ScriptCell(u"      kgf/cm2", 190);
                ScriptCell(u"      l/min", 340);
                MarkComboBox(45, 1);  // E159–E162
            });
            Cell(u"個別", 75);
            c.FullEditText(100, 1);
            ScriptCell(u"      kgf/cm2", 190);
            ScriptCell(u"      l/min", 340);
            MarkComboBox(45, 1);  // E163–E166
        });
        Band(u"緊急電源切換試驗", 120, 2, [&] {
            DashRow(u"發電機設備", 270);  // E167
            DashRow(u"蓄電池設備", 270);  // E168
        });
    });
    Remarks(25, 775, 4);  // E169
}

CBM_PAGE_CLASS(TCBM03Frame)

}  // namespace casedesk::books::cbm

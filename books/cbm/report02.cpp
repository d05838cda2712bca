// The test report of page kind 2, 室內消防栓設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM02Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM02Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"室內消防栓設備測試報告書");
    AfterTitle();
    SetGrid(415, 340, 45);

    // sheet 1
    AddHydrantSourceSheet();  // E1–E39

    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 25, 32, [&] {
        Band(u"加壓送水裝置", 25, 23, [&] {
            Band(u"消防幫浦", 95, 22, [&] {
                Band(u"幫  浦\n\n電動機", 80, 4, [&] {
                    DashRow(u"設置狀況", 190);                    // E40
                    ScriptRow(u"接地工程", 190, u"     種接地");  // E41–E42
                    DashRow(u"配線", 190);                        // E43
                    DashRow(u"潤滑油", 190);                      // E44
                });
                Band(u"防止水溫\n上 昇 之\n排放裝置", 80, 5, [&] {
                    ScriptRow(u"配管．閥類", 190, u"管徑                A");  // E45–E46
                    ScriptRow(u"限流孔", 190, u"流過口徑           mm");      // E47–E48
                    ScriptRow(u"設在中繼幫浦\n之排放配管\n排放裝置", 190,
                              u"排放配管高度                    m\n\n排放裝置設定壓力          kgf/cm2",
                              3);  // E49–E51
                });
                DashRow(u"性能試驗裝置配管．閥類", 270);  // E52
                Band(u"呼水裝置", 80, 6, [&] {
                    ListRow(u"材質", 190, u"鋼板製,合成樹脂製");         // E53–E54
                    ScriptRow(u"水量", 190, u"     l");                  // E55–E56
                    ScriptRow(u"溢水用排水管", 190, u"管徑         A");  // E57–E58
                    ScriptRow(u"呼水管", 190, u"管徑         A");        // E59–E60
                    ScriptRow(u"補給水管", 190, u"管徑         A");      // E61–E62
                    ListRow(u"減水警報裝置", 190, u"浮球閥,電極");       // E63–E64
                });
                Band(u"控制裝置", 80, 4, [&] {
                    EditRow(u"設置場所", 190);                     // E65–E66
                    DashRow(u"控制盤", 190);                       // E67
                    DashRow(u"預備品", 190);                       // E68
                    ScriptRow(u"接地工程", 190, u"      種接地");  // E69–E70
                });
                Band(u"壓力計．連成計", 80, 2, [&] {
                    DashRow(u"設置位置", 190);  // E71
                    DashRow(u"性能", 190, 1, NoResult);
                });
            });
            HaveNoneRow(u"耐震措施", 365);  // E72–E73
        });
        Band(u"啟動裝置", 25, 9, [&] {
            Band(u"直接操作部", 95, 2, [&] {
                EditRow(u"設置場所", 270);  // E74–E75
                DashRow(u"標示", 270);      // E76
            });
            Band(u"遠隔操作部", 95, 3, [&] {
                DashRow(u"設置場所", 270);  // E77
                DashRow(u"構造", 270);      // E78
                DashRow(u"標示", 270);      // E79
            });
            DashRow(u"遠隔自動啟動裝置(限第２種消防栓)", 365);  // E80
            Band(u"啟動用水壓開關裝置", 95, 3, [&] {
                DashRow(u"啟動用壓力水槽", 270, 1, NoResult);
                ScriptRow(u"水槽容量", 270, u"   l");              // E81–E82
                ScriptRow(u"配管．閥類", 270, u"管徑         A");  // E83–E84
            });
        });
    });

    c.NewPage();  // sheet 3
    HeaderRow();
    Band(u"外觀試驗", 25, 29, [&] {
        Band(u"配管．閥類", 25, 6, [&] {
            EditRow(u"設置狀況", 365);      // E85–E86
            DashRow(u"配管", 365);          // E87
            DashRow(u"閥類", 365);          // E88
            DashRow(u"吸水管", 365);        // E89
            DashRow(u"底閥", 365);          // E90
            HaveNoneRow(u"耐震措施", 365);  // E91–E92
        });
        Band(u"電源", 25, 2, [&] {
            ScriptRow(u"常用電源", 365, u"   V");                     // E93–E94
            ListRow(u"緊急電源種類", 365, u"發電機設備,蓄電池設備");  // E95–E96
        });
        Band(u"消防栓等", 25, 20, [&] {
            Band(u"消防栓", 95, 9, [&] {
                Band(u"設置數量", 80, 3, [&] {
                    Cell(u"設置樓層", 190);
                    Edits(10, 34);
                    DashCell(45, 1);  // E97–E106
                    Cell(u"第１種消防栓", 190);
                    Edits(10, 34);
                    DashCell(45, 1);  // E107–E116
                    Cell(u"第２種消防栓", 190);
                    Edits(10, 34);
                    DashCell(45, 1);  // E117–E126
                });
                DashRow(u"設置場所", 270);                                          // E127
                DashRow(u"周圍狀況．操作性", 270);                                  // E128
                ScriptRow(u"開關閥設置高度", 270, u"距樓地板面之高度          m");  // E129–E130
                Band(u"水帶接續狀況", 80, 2, [&] {
                    DashRow(u"第１種消防栓", 190);  // E131
                    DashRow(u"第２種消防栓", 190);  // E132
                });
                DashRow(u"消防栓開關閥", 270);  // E133
            });
            Band(u"室內消防栓箱", 95, 5, [&] {
                DashRow(u"周圍狀況", 270);    // E134
                DashRow(u"設置狀況", 270);    // E135
                DashRow(u"材質", 270);        // E136
                DashRow(u"啟動表示燈", 270);  // E137
                DashRow(u"標示", 270);        // E138
            });
            Band(u"水帶‧瞄子", 95, 6, [&] {
                DashRow(u"水帶", 270);        // E139
                DashRow(u"水帶接續口", 270);  // E140
                Band(u"瞄子", 80, 2, [&] {
                    DashRow(u"第１種消防栓", 190);  // E141
                    DashRow(u"第２種消防栓", 190);  // E142
                });
                DashRow(u"結合狀態", 270);                             // E143
                ListRow(u"收納狀態", 270, u"捲盤式,折疊收納式,其他");  // E144–E145
            });
        });
        EditRow(u"減壓措置", 390);  // E146–E147
    });

    c.NewPage();  // sheet 4
    HeaderRow();
    Cell(u"性能試驗", 25, 25);
    Band(u"加壓送水裝置試驗", 25, 25, [&] {
        Band(u"重力水箱", 95, 2, [&] {
            Cell(u"動作試驗", 80);
            Cell(u"給水裝置動作狀況", 190);
            DashCell(340, 1);
            MarkComboBox(45, 1);                                             // E148
            ScriptRow(u"靜水壓測定", 270, u"最低位       m、最高位     m");  // E149–E151
        });
        Band(u"壓力水箱", 95, 4, [&] {
            Band(u"動作試驗", 80, 2, [&] {
                DashRow(u"給水裝置動作狀況", 190);      // E152
                DashRow(u"自動加壓裝置動作狀況", 190);  // E153
            });
            ScriptRow(u"靜水壓測定", 270, u"最低位                 kgf/cm2\n最高位                 kgf/cm2",
                      2);  // E154–E156
        });
        Band(u"消防幫浦", 95, 18, [&] {
            Band(u"呼水裝置動作試驗", 80, 3, [&] {
                ScriptRow(u"減水警報裝置動作狀況", 190, u"距底面之高度       cm");  // E157–E158
                DashRow(u"自動給水裝置動作狀況", 190);                              // E159
                DashRow(u"由呼水槽補給水狀況", 190);                                // E160
            });
            Band(u"控制裝置測試", 80, 2, [&] {
                DashRow(u"啟動．停止操作時狀況", 190);  // E161
                DashRow(u"電源切換時運轉狀況", 190);    // E162
            });
            Band(u"啟動裝置測試．幫浦啟動表示測試", 80, 4, [&] {
                DashRow(u"幫浦啟動狀況等", 190);    // E163
                DashRow(u"啟動表示點燈狀況", 190);  // E164
                ScriptRow(u"啟動用水壓開關裝置的動作壓力", 190,
                          u"設定壓力             kgf/cm2\n動作壓力             kgf/cm2", 2);  // E165–E167
            });
            Band(u"幫浦測試", 80, 7, [&] {
                DashRow(u"運轉狀況", 190);  // E168
                Band(u"全閉運轉時的狀況", 60, 3, [&] {
                    ScriptRow(u"全閉揚程", 130, u"          m");  // E169–E170
                    ScriptRow(u"電壓", 130, u"          V");      // E171–E172
                    ScriptRow(u"電流", 130, u"          A");      // E173–E174
                });
                Band(u"額定負荷運轉時的狀況", 60, 3, [&] {
                    ScriptRow(u"額定揚程", 130, u"          m");  // E175–E176
                    ScriptRow(u"電壓", 130, u"          V");      // E177–E178
                    ScriptRow(u"電流", 130, u"          A");      // E179–E180
                });
            });
            ScriptRow(u"＊防止水溫上昇排放裝置測試", 270, u"排放水量      l/min");  // E181–E182
            ScriptRow(u"＊幫浦性能測試裝置測試", 270, u"表示值的差        l");      // E183–E184
        });
        ScriptRow(u"配   管   耐   壓   測   試", 365, u"測試壓力      kgf/cm2");  // E185–E186
    });

    c.NewPage();  // sheet 5
    HeaderRow();
    Band(u"綜合試驗", 25, 7, [&] {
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
                MarkComboBox(45, 1);  // E187–E190
                c.FullEditText(100, 1);
                ScriptCell(u"      kgf/cm2", 190);
                ScriptCell(u"      l/min", 340);
                MarkComboBox(45, 1);  // E191–E194
            });
            Cell(u"個別", 75);
            c.FullEditText(100, 1);
            ScriptCell(u"      kgf/cm2", 190);
            ScriptCell(u"      l/min", 340);
            MarkComboBox(45, 1);  // E195–E198
        });
        ListRow(u"操作性試驗(限第２種消防栓)", 390, u"捲盤式,折疊收納式");  // E199–E200
        Band(u"緊急電源切換試驗", 120, 2, [&] {
            DashRow(u"發電機設備", 270);  // E201
            DashRow(u"蓄電池設備", 270);  // E202
        });
    });
    Remarks(25, 775, 15);  // E203
}

CBM_PAGE_CLASS(TCBM02Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 20, 排煙設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws a two-sheet form: an inspection table that crosses the sheet break, then performance
// tests, an overall test and the remarks. Most rows have a label part of 400, a middle of 350 and
// a result of 50, with the label part divided among nested bands and the row's own label. The
// performance rows divide the middle into ten narrow columns instead. Numbering follows call
// order, so the ranges on sheet 2 depend on the rows drawn on sheet 1.
class TCBM20Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM20Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"排煙設備測試報告書");
    AfterTitle();
    SetGrid(400, 350, 50);

    // sheet 1
    HeaderRow();
    // 23 rows: 5 + 8 + 9 + 1.
    Band(u"外觀試驗", 30, 23, [&] {
        Band(u"排煙機", 90, 5, [&] {
            EditRow(u"設置場所", 280);               // E1–E2
            DashRow(u"設置方法", 280);               // E3
            DashRow(u"構造．材質", 280);             // E4
            ScriptRow(u"性能", 280, u"    m3/min");  // E5–E6
            DashRow(u"電動機與排煙機之連結", 280);   // E7
        });
        Band(u"啟動裝置", 90, 8, [&] {
            Band(u"自動啟動裝置", 60, 4, [&] {
                Band(u"探測器", 80, 3, [&] {
                    DashRow(u"設置場所", 140);    // E8
                    DashRow(u"構造．性能", 140);  // E9
                    DashRow(u"配線", 140);        // E10
                });
                // This label sits beside no inner band, so its 220 replaces the 80 + 140 of the
                // rows above.
                DashRow(u"自動控制盤或自動啟動盤", 220);  // E11
            });
            Band(u"手動啟動裝置", 60, 4, [&] {
                DashRow(u"設置場所", 220);      // E12
                DashRow(u"構造", 220);          // E13
                DashRow(u"遠隔操作方式", 220);  // E14
                DashRow(u"標示", 220);          // E15
            });
        });
        Band(u"排煙口等", 90, 9, [&] {
            Band(u"排煙區劃", 60, 4, [&] {
                DashRow(u"區劃構成", 220);      // E16
                DashRow(u"構造", 220);          // E17
                DashRow(u"規模", 220);          // E18
                DashRow(u"可動式防煙壁", 220);  // E19
            });
            Band(u"排煙口", 60, 5, [&] {
                DashRow(u"設置位置", 220);    // E20
                DashRow(u"周圍狀況", 220);    // E21
                DashRow(u"開口面積", 220);    // E22
                DashRow(u"與風管接續", 220);  // E23
                DashRow(u"構造．材質", 220);  // E24
            });
        });
        // Lies directly in the outer band: 30 + 370 = 400.
        DashRow(u"排煙口", 370);  // E25
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 30, 7, [&] {
        Band(u"風管", 90, 5, [&] {
            DashRow(u"設置場所等", 280);        // E26
            DashRow(u"設置方法", 280);          // E27
            DashRow(u"斷面積", 280);            // E28
            DashRow(u"防火區劃貫通部分", 280);  // E29
            DashRow(u"閘門", 280);              // E30
        });
        Band(u"電源", 90, 2, [&] {
            ScriptRow(u"常用電源", 280, u"   V");                          // E31–E32
            ScriptRow(u"緊急電源種類", 280, u"#發電機設備##蓄電池設備#");  // E33–E35
        });
    });
    // Seven rows of 11 elements each account for the 77 numbers E36–E112.
    Band(u"性能試驗", 30, 7, [&] {
        Cell(u"排煙區劃", 370);
        // Ten editors of 35 fill the 350 middle exactly. The six Marks rows below repeat 10 and
        // 35, so each editor heads a column of marks; changing one row alone would break that
        // alignment.
        Edits(10, 35);
        MarkComboBox(50, 1);  // E36–E46
        Band(u"自動啟動裝置動作試驗", 90, 3, [&] {
            Cell(u"探測器動作狀況", 280);
            Marks(10, 35);
            MarkComboBox(50, 1);  // E47–E57
            Cell(u"排煙機動作狀況", 280);
            Marks(10, 35);
            MarkComboBox(50, 1);  // E58–E68
            Cell(u"排煙口狀態", 280);
            Marks(10, 35);
            MarkComboBox(50, 1);  // E69–E79
        });
        Band(u"手動啟動裝置動作試驗", 90, 3, [&] {
            Cell(u"探測器動作狀況", 280);
            Marks(10, 35);
            MarkComboBox(50, 1);  // E80–E90
            Cell(u"排煙機動作狀況", 280);
            Marks(10, 35);
            MarkComboBox(50, 1);  // E91–E101
            Cell(u"遠隔操作狀況", 280);
            Marks(10, 35);
            MarkComboBox(50, 1);  // E102–E112
        });
    });
    Cell(u"綜合試驗", 30, 3);
    Band(u"排煙風量", 90, 3, [&] {
        ScriptRow(u"室內排煙", 280, u"    m3/min");                           // E113–E114
        // The label has two lines and the row is two high, which with the row above fills the
        // band's 3.
        ScriptRow(u"特別安全梯或\n緊急昇降機間排煙", 280, u"    m3/min", 2);  // E115–E116
    });
    Remarks(30, 770, 10);  // E117
}

CBM_PAGE_CLASS(TCBM20Frame)

}  // namespace casedesk::books::cbm

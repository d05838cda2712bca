// The test report of page kind 16, 標示設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws a table of quantities and then an inspection and test table that runs over the sheet
// break, with the remarks last. Quantity rows are split into two halves of 400 and have no result
// cell, while the later rows have a label part of 400, a middle of 350 and a result of 50. Each
// nested callback draws what lies to the right of its band, so the label widths from the outermost
// band inward must come to 400.
class TCBM16Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM16Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"標示設備測試報告書");
    AfterTitle();
    // DashRow and ScriptRow are passed a label width but no middle or result width, so this grid
    // has to be in place before them.
    SetGrid(400, 350, 50);

    // sheet 1
    Cell(u"器具", 400);
    Cell(u"設置個數", 400);
    Band(u"標示設備種類及數量", 90, 11, [&] {
        Band(u"出口標示燈", 100, 3, [&] {
            Cell(u"大型", 210);
            // The blank before 個 is the row's one element. The row closes at 90 + 100 + 210 + 400
            // = 800.
            ScriptCell(u"    個", 400);  // E1
            Cell(u"中型", 210);
            ScriptCell(u"    個", 400);  // E2
            Cell(u"小型", 210);
            ScriptCell(u"    個", 400);  // E3
        });
        Band(u"室內避難方向指示燈", 100, 3, [&] {
            Cell(u"大型", 210);
            ScriptCell(u"    個", 400);  // E4
            Cell(u"中型", 210);
            ScriptCell(u"    個", 400);  // E5
            Cell(u"小型", 210);
            ScriptCell(u"    個", 400);  // E6
        });
        Band(u"走廊避難方向指示燈", 100, 3, [&] {
            Cell(u"大型", 210);
            ScriptCell(u"    個", 400);  // E7
            Cell(u"中型", 210);
            ScriptCell(u"    個", 400);  // E8
            Cell(u"小型", 210);
            ScriptCell(u"    個", 400);  // E9
        });
        // No inner band here, so 310 covers the 100 and 210 used by the rows above.
        Cell(u"樓梯通路誘導燈", 310);
        ScriptCell(u"    個", 400);  // E10
        Cell(u"客席誘導燈", 310);
        ScriptCell(u"    個", 400);  // E11
    });
    Band(u"避難指標", 90, 2, [&] {
        Cell(u"設在避難出口", 310);
        ScriptCell(u"    個", 400);  // E12
        Cell(u"設在通路", 310);
        ScriptCell(u"    個", 400);  // E13
    });
    HeaderRow();
    Band(u"外觀試驗", 30, 6, [&] {
        Band(u"出口標示燈", 160, 3, [&] {
            DashRow(u"設置場所等", 210);  // E14
            DashRow(u"外形尺寸", 210);    // E15
            DashRow(u"標示面", 210);      // E16
        });
        // This cell and the band beside it are both three rows high, and 80 + 80 equals the 160 of
        // the group above, which keeps the row labels aligned.
        Cell(u"避難方向指示燈", 80, 3);
        Band(u"室內指示燈", 80, 3, [&] {
            DashRow(u"設置場所等", 210);  // E17
            DashRow(u"外形尺寸", 210);    // E18
            DashRow(u"標示面", 210);      // E19
        });
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    // The heading is opened again because its sheet 1 band is already closed. Its 14 rows are 5 +
    // 6 + 3.
    Band(u"外觀試驗", 30, 14, [&] {
        Band(u"避難方向指示燈", 80, 5, [&] {
            Band(u"走廊指示燈", 110, 3, [&] {
                DashRow(u"設置場所", 180);  // E20
                DashRow(u"外形尺寸", 180);  // E21
                DashRow(u"標示面", 180);    // E22
            });
            // Both labels change on this row, so it is built cell by cell: 110 + 180 + 350 + 50 =
            // 690, after 110 of outer bands. The dash cell takes no number, the mark takes E23.
            Cell(u"樓梯指示燈", 110);
            Cell(u"設置場所", 180);
            DashCell(350, 1);
            MarkComboBox(50, 1);  // E23
            Cell(u"客席指示燈", 110);
            Cell(u"設置場所", 180);
            DashCell(350, 1);
            MarkComboBox(50, 1);  // E24
        });
        Band(u"避難指標", 80, 6, [&] {
            Band(u"設在避難出口", 110, 3, [&] {
                DashRow(u"設置場所", 180);  // E25
                DashRow(u"外形尺寸", 180);  // E26
                DashRow(u"標示面", 180);    // E27
            });
            Band(u"設在通路", 110, 3, [&] {
                DashRow(u"設置場所", 180);  // E28
                DashRow(u"外形尺寸", 180);  // E29
                DashRow(u"標示面", 180);    // E30
            });
        });
        Band(u"電源", 80, 3, [&] {
            ScriptRow(u"常用電源", 290, u"    V");  // E31–E32
            Band(u"緊急電源", 110, 2, [&] {
                // Each text between a pair of # signs is one element, so three choices and the
                // result mark give E33–E36.
                ScriptRow(u"種類", 180, u"#蓄電池設備#(#內藏型##別置型#)");  // E33–E36
                DashRow(u"設置狀況(限內藏型)", 180);                         // E37
            });
        });
    });
    Band(u"性能試驗", 30, 9, [&] {
        DashRow(u"電源自動切換試驗", 370);  // E38
        Band(u"切換動作試驗", 80, 5, [&] {
            Cell(u"減光型", 110);
            Cell(u"減光機能", 180);
            DashCell(350, 1);
            MarkComboBox(50, 1);  // E39
            Cell(u"消燈方式", 110);
            Cell(u"消燈機能", 180);
            DashCell(350, 1);
            MarkComboBox(50, 1);  // E40
            Cell(u"點滅型", 110);
            Cell(u"點滅機能", 180);
            DashCell(350, 1);
            MarkComboBox(50, 1);  // E41
            Cell(u"內照點滅型", 110);
            Cell(u"點滅機能", 180);
            DashCell(350, 1);
            MarkComboBox(50, 1);  // E42
            Cell(u"附誘導音裝置", 110);
            Cell(u"誘導音機能", 180);
            DashCell(350, 1);
            MarkComboBox(50, 1);  // E43
        });
        Cell(u"連動停止試驗", 80, 3);
        Band(u"附誘導音裝置", 110, 3, [&] {
            // The trailing 2 makes this row two high; with the next row it fills the band's 3.
            DashRow(u"與火警自動警報設備之連動停止", 180, 2);  // E44
            DashRow(u"與緊急廣播之連動停止", 180);             // E45
        });
    });
    Remarks(30, 770, 10);  // E46
}

CBM_PAGE_CLASS(TCBM16Frame)

}  // namespace casedesk::books::cbm

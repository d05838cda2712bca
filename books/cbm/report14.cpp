// The test report of page kind 14, 緊急廣播設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Lays out a two-sheet emergency broadcast test report as cells that wrap at 800. Equipment data
// comes first in widths chosen per band, then test rows on a shared grid that starts low on sheet
// 1 and goes on after the page break. Elements are numbered in creation order, E1 to E90.
class TCBM14Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM14Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"緊急廣播設備測試報告書");
    AfterTitle();
    // The result column is 360 here, so that it divides into six fields of 60. Label widths add up
    // to 395, for example 25 + 80 + 290.
    SetGrid(395, 360, 45);

    // sheet 1
    Band(u"增幅器", 105, 3, [&] {
        Cell(u"型號", 250);
        Cell(u"額定電壓", 200);
        Cell(u"額定輸出功率", 245);
        // Two rows high like the scripts beside it, which completes the band's 3 rows with the
        // heading row.
        c.FullEditText(250, 2);
        ScriptCell(u"AC    V\nDC    V", 200, 2);
        ScriptCell(u"    W", 245, 2);
        // E1–E4
    });
    Band(u"操作器", 105, 2, [&] {
        Cell(u"廣播分區", 400);
        Cell(u"回路數", 295);
        ScriptCell(u"#一齊##依樓層別選擇#", 400);
        c.FullEditText(295, 1);  // E5–E7
    });
    Band(u"揚聲器", 105, 4, [&] {
        Cell(u"配線方式", 180);
        Cell(u"型號", 140);
        Cell(u"揚聲器種類", 140);
        Cell(u"音壓", 100);
        Cell(u"設置方式", 135);
        // The empty middle line puts the two check boxes on the first and third of the 3 rows.
        ScriptCell(u"#2線式#\n\n#3線式#", 180, 3);
        ScriptCell(u"喇叭型   個\n號角型   個\n其　他   個", 140, 3);
        ScriptCell(u"L級   個\nM級   個\nS級   個", 140, 3);
        ScriptCell(u"L級   dB\nM級   dB\nS級   dB", 100, 3);
        ScriptCell(u"壁掛型   個\n埋入型   個\n其　他   個", 135, 3);  // E8–E21
    });
    Cell(u"啟動裝置(火警自動警報設備除外)", 105, 3);
    // The trailing spaces on each line are the inputs E22–E24, so trimming them would lose the
    // fields.
    ScriptCell(u"按　　鈕               \n緊急電話               \n其　　他               ", 695,
               3);  // E22–E24
    HeaderRow();
    // Stands beside a band of the same height, 6. The heading is drawn again on sheet 2, because a
    // band does not run across NewPage here.
    Cell(u"外觀試驗", 25, 6);
    Band(u"增幅器‧操作裝置‧遠隔操作器", 80, 6, [&] {
        EditRow(u"設置場所", 290);                          // E25–E26
        DashRow(u"周圍狀況‧操作性", 290);                   // E27
        DashRow(u"設置狀況", 290);                          // E28
        DashRow(u"構造‧性能", 290);                         // E29
        ScriptRow(u"操作部", 290, u"距樓地板面高度    m");  // E30–E31
        DashRow(u"預備品", 290);                            // E32
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 25, 6, [&] {
        Band(u"電源", 80, 2, [&] {
            ScriptRow(u"常用電源", 290, u"    V");  // E33–E34
            EditRow(u"緊急電源種類", 290);          // E35–E36
        });
        Band(u"啟動裝置\n緊急電話", 80, 2, [&] {
            DashRow(u"設置場所", 290);   // E37
            DashRow(u"構造‧性能", 290);  // E38
        });
        Band(u"揚聲器", 80, 2, [&] {
            DashRow(u"設置場所", 290);  // E39
            DashRow(u"構造", 290);      // E40
        });
    });
    Cell(u"性能試驗", 25, 10);
    // Rows: three single ones, 3 for the levels, 1, 2 and 1, which make 10.
    Band(u"增幅器‧操作裝置‧遠隔操作裝置及複合裝置", 80, 10, [&] {
        Cell(u"層(系統)", 290);
        Memos(6, 60);
        // This row only names the six columns below it, so its mark column gets a dash and the row
        // ends at E46 with six elements.
        DashCell(45, 1);  // E41–E46
        Cell(u"回路選擇試驗", 290);
        Marks(6, 60);
        MarkComboBox(45, 1);  // E47–E53
        Cell(u"啟動裝置試驗", 290);
        Marks(6, 60);
        MarkComboBox(45, 1);  // E54–E60
        // The label width 290 is split into 100 + 100 + 90. Each level then adds six edits and a
        // mark, seven elements a row.
        Cell(u"音響裝置試驗(dB)", 100, 3);
        Band(u"揚聲器", 100, 3, [&] {
            Cell(u"L級", 90);
            Edits(6, 60);
            MarkComboBox(45, 1);  // E61–E67
            Cell(u"M級", 90);
            Edits(6, 60);
            MarkComboBox(45, 1);  // E68–E74
            Cell(u"S級", 90);
            Edits(6, 60);
            MarkComboBox(45, 1);  // E75–E81
        });
        EditRow(u"回路短路試驗", 290);  // E82–E83
        Band(u"緊急電源試驗", 100, 2, [&] {
            DashRow(u"電源自動切換機能", 190);                 // E84
            ScriptRow(u"端子電壓‧容量", 190, u"    V    AH");  // E85–E87
        });
        EditRow(u"一般廣播停止試驗", 290);  // E88–E89
    });
    Remarks(25, 775, 10);  // E90
}

CBM_PAGE_CLASS(TCBM14Frame)

}  // namespace casedesk::books::cbm

// The test report of page kind 15, 避難器具測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws a two-sheet form from left to right and top to bottom: page width, note and title first,
// then the table rows, then the remarks. A band takes a label width, a row count and a callback
// that draws the cells to its right, so the widths and row counts inside it have to add up. Input
// elements are numbered in call order, sheet 2 following on from sheet 1, so adding or moving one
// shifts the numbers after it. Plain label cells take no number.
class TCBM15Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM15Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"避難器具測試報告書");
    AfterTitle();
    // The columns add up to the 800 set above: 290 + 460 + 50. HeaderRow() is given no widths, so
    // the grid has to be set before it.
    SetGrid(290, 460, 50);

    // sheet 1
    Cell(u"樓層", 290);
    // Ten memos of 51 make 510, the 460 and 50 columns together, so these rows have no separate
    // result cell.
    Memos(10, 51);  // E1–E10
    Cell(u"用途", 290, 3);
    Memos(10, 51, 3);  // E11–E20
    Cell(u"樓層別計算之收容人員", 290);
    Memos(10, 51);  // E21–E30
    Cell(u"基準設置個數", 290);
    Memos(10, 51);  // E31–E40
    Cell(u"減免數", 290);
    Memos(10, 51);  // E41–E50
    Cell(u"減免對象事項", 290);
    Memos(10, 51);  // E51–E60
    // The band's 90 and the inner 200 make up the 290 label column. The 8 has to match the one-row
    // labels inside.
    Band(u"避難器具\n種類及個數", 90, 8, [&] {
        Cell(u"避難梯", 200);
        Memos(10, 51);  // E61–E70
        Cell(u"緩降機", 200);
        Memos(10, 51);  // E71–E80
        Cell(u"滑杆", 200);
        Memos(10, 51);  // E81–E90
        Cell(u"避難繩索", 200);
        Memos(10, 51);  // E91–E100
        Cell(u"滑臺", 200);
        Memos(10, 51);  // E101–E110
        Cell(u"避難橋", 200);
        Memos(10, 51);  // E111–E120
        Cell(u"救助袋(直降)", 200);
        Memos(10, 51);  // E121–E130
        Cell(u"救助袋(斜降)", 200);
        Memos(10, 51);  // E131–E140
    });
    Cell(u"設置數量（合計）", 290);
    Memos(10, 51);  // E141–E150
    HeaderRow();
    Cell(u"外觀試驗", 30, 6);
    Band(u"設置場所等", 60, 6, [&] {
        Cell(u"避難器具\n種類", 200, 2);
        for (int n = 1; n <= 4; ++n)  // E151–E154, one editor each
            ScriptCell(QStringLiteral("器　具　－　") + QString::number(n) + QStringLiteral("\n(        )"),
                       115, 2);
        // Closes the 50-wide result column over both rows without using a number: the loop ends at
        // E154 and the next row starts at E155.
        c.Border(50, 2, true);
        Cell(u"開口部大小\n長×寬×腰高(cm)", 200, 2);
        Edits(4, 115, 2);
        MarkComboBox(50, 2);  // E155–E159
        Cell(u"設置狀況", 200);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E160–E164
        Cell(u"有無障礙物", 200);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E165–E169
    });

    c.NewPage();  // sheet 2
    HeaderRow();
    Band(u"外觀試驗", 30, 8, [&] {
        Band(u"設置場所等", 60, 2, [&] {
            Cell(u"下降空間確保", 200);
            Edits(4, 115);
            MarkComboBox(50, 1);  // E170–E174
            Cell(u"著地點狀況", 200);
            Edits(4, 115);
            MarkComboBox(50, 1);  // E175–E179
        });
        Cell(u"構造．性能", 260);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E180–E184
        Cell(u"裝置部", 260);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E185–E189
        Cell(u"裝置器具", 260);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E190–E194
        Cell(u"固定部材料", 260);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E195–E199
        Cell(u"收納", 260);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E200–E204
        Cell(u"標識", 260);
        Edits(4, 115);
        MarkComboBox(50, 1);  // E205–E209
    });
    Band(u"性能性驗", 30, 10, [&] {
        Band(u"荷重\n試驗", 60, 2, [&] {
            ScriptCell(u"器具名(          )", 200);
            ScriptCell(u"荷重    kg", 460);
            MarkComboBox(50, 1);
            // E210–E212
            ScriptCell(u"器具名(          )", 200);
            ScriptCell(u"荷重    kg", 460);
            MarkComboBox(50, 1);
            // E213–E215
        });
        Band(u"拉拔強度試驗", 60, 8, [&] {
            ScriptCell(u"器具-1(         )", 200, 2);
            ScriptCell(u"設計拉拔荷重    kgf\n試驗荷重        kgf", 460, 2);
            // The first cell has one blank, the second has two, and the mark comes last, which
            // gives the four numbers E216–E219.
            MarkComboBox(50, 2);  // E216–E219
            ScriptCell(u"器具-2(         )", 200, 2);
            ScriptCell(u"設計拉拔荷重    kgf\n試驗荷重        kgf", 460, 2);
            MarkComboBox(50, 2);  // E220–E223
            ScriptCell(u"器具-3(         )", 200, 2);
            ScriptCell(u"設計拉拔荷重    kgf\n試驗荷重        kgf", 460, 2);
            MarkComboBox(50, 2);  // E224–E227
            ScriptCell(u"器具-4(         )", 200, 2);
            ScriptCell(u"設計拉拔荷重    kgf\n試驗荷重        kgf", 460, 2);
            MarkComboBox(50, 2);  // E228–E231
        });
    });
    Remarks(30, 770, 10);  // E232
}

CBM_PAGE_CLASS(TCBM15Frame)

}  // namespace casedesk::books::cbm

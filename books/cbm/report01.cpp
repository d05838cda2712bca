// The test report of page kind 1, 滅火器測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM01Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM01Frame::CreateControls()
{
    auto& c = Controler();
    // AddExtinguisherRow: one table row of 16 elements, all one row high; the last reaches the page
    // width, so the cursor wraps to the next row.
    const auto AddExtinguisherRow = [&] {
        c.FullEditText(30, 1);
        c.FullEditText(100, 1);
        c.FullEditText(80, 1);
        Edits(8, 45);
        MarkComboBox(45, 1);
        Marks(4, 50);
    };

    c.nMaxWidth = 815;
    PageNote();
    TitleBox(u"滅火器測試報告書");
    AfterTitle();

    Cell(u"樓層", 30, 4);
    Cell(u"用途", 100, 4);
    Band(u"面積", 80, 4, [&] {
        Cell(u"滅火器種類及數量", 270);
        Cell(u"滅火效能值", 135);
        Cell(u"結果", 200);
        Cell(u"a", 45, 3);
        Cell(u"b", 45, 3);
        Cell(u"c", 45, 3);
        Cell(u"d", 45, 3);
        Cell(u"e", 45, 3);
        Cell(u"合計", 45, 3);
        Cell(u"A", 45, 3);
        Cell(u"B", 45, 3);
        Cell(u"C", 45, 3);
        Cell(u"適應性", 50, 3);
        Cell(u"設置場所等", 50, 3);
        Cell(u"標識", 50, 3);
        Cell(u"機器", 50, 3);
    });
    for (int row = 0; row < 25; ++row)  // E1–E400, 16 each
        AddExtinguisherRow();
    Cell(u"合計", 130);
    c.FullEditText(80, 1);
    Edits(9, 45);
    DashCell(200, 1);      // E401–E410
    Remarks(130, 685, 7);  // E411
}

CBM_PAGE_CLASS(TCBM01Frame)

}  // namespace casedesk::books::cbm

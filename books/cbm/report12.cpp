// The test report of page kind 12, 火警自動警報設備之四﹙差動式分佈型、定溫式感知線型探測器動作試驗表﹚.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws a one-sheet detector test table from a heading block placed by coordinates, 19 input rows
// that wrap at 800, and a remarks row. The heading positions and the widths in the loop describe
// the same columns and have to be changed together.
class TCBM12Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM12Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;

    // Row 0 holds the title, so the table heading runs from row 1 to row 12. Names over the narrow
    // columns mostly end at row 11 and leave row 12 for the unit.
    Positioned([&] {  // x from the sheet's left edge, rows from the block's top
        At(0, 0);
        c.LabelText(QStringLiteral("火警自動警報設備之四﹙差動式分佈型、定溫式感知線型探測器動作試驗表﹚"));
        At(0, 1);
        Cell(u"火警分區", 310);
        At(310, 1);
        Cell(u"種類", 30, 12);
        At(340, 1);
        Cell(u"製造號碼", 50, 12);
        At(390, 1);
        Cell(u"差    動    式    分    布    型", 300);
        At(690, 1);
        Cell(u"定溫式感知線型", 60, 3);
        At(0, 2);
        Cell(u"受信機之表示號碼", 30, 11);
        At(30, 2);
        Cell(u"名      稱", 280, 11);
        At(390, 2);
        Cell(u"空氣管式", 180, 2);
        At(570, 2);
        Cell(u"熱電偶式", 60, 2);
        At(630, 2);
        Cell(u"熱半導體式", 60, 2);
        At(390, 4);
        Cell(u"空氣管長", 30, 8);
        At(420, 4);
        Cell(u"送氣量", 30, 8);
        At(450, 4);
        Cell(u"動作試驗", 30, 8);
        At(480, 4);
        Cell(u"動作繼續試驗", 30, 8);
        At(510, 4);
        Cell(u"流通試驗", 30, 8);
        At(540, 4);
        Cell(u"接點水高試驗", 30, 8);
        At(570, 4);
        Cell(u"動作試驗", 30, 8);
        At(600, 4);
        Cell(u"回路合成阻抗試驗", 30, 8);
        At(630, 4);
        Cell(u"動作試驗", 30, 8);
        At(660, 4);
        Cell(u"回路合成阻抗試驗", 30, 8);
        At(690, 4);
        // This column has no unit cell, so its name is 9 rows high instead of 8 and reaches the
        // bottom of the heading.
        Cell(u"動作試驗", 30, 9);
        At(720, 4);
        Cell(u"回路合成阻抗試驗", 30, 8);
        At(390, 12);
        Cell(u"m", 30);
        At(420, 12);
        Cell(u"cc", 30);
        At(450, 12);
        Cell(u"秒", 30);
        At(480, 12);
        Cell(u"秒", 30);
        At(510, 12);
        Cell(u"秒", 30);
        At(540, 12);
        Cell(u"mm", 30);
        At(570, 12);
        Cell(u"mv", 30);
        At(600, 12);
        Cell(u"Ω", 30);
        At(630, 12);
        Cell(u"mv", 30);
        At(660, 12);
        Cell(u"Ω", 30);
        At(720, 12);
        Cell(u"Ω", 30);
        At(750, 1);
        Cell(u"結果", 50, 12);
    });
    // Four leading fields end at 30 + 280 + 30 + 50 = 390, where the first 30-wide column begins.
    // Twelve of those reach 750 and the mark closes the row at 800. That is 4 + 12 + 1 = 17
    // elements, or 323 in 19 rows.
    for (int row = 0; row < 19; ++row) {  // E1–E323, 17 each
        c.FullEditText(30, 1);
        c.FullEditText(280, 1);
        c.FullEditText(30, 1);
        c.FullEditText(50, 1);
        Edits(12, 30);
        MarkComboBox(50, 1);
    }
    Remarks(30, 770, 2);  // E324
}

CBM_PAGE_CLASS(TCBM12Frame)

}  // namespace casedesk::books::cbm

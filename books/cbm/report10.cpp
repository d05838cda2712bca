// The test report of page kind 10, 火警自動警報設備之二（探測器動作試驗表）.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// Draws a one-sheet detector test table: a heading block placed by coordinates, 19 input rows and
// a total row. The heading cells only label columns, so their x positions must agree with the
// widths that the loop uses afterwards. Those rows flow from left to right and wrap at 800.
class TCBM10Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM10Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;

    c.LabelText(QStringLiteral("火警自動警報設備之二（探測器動作試驗表）"));
    c.LineFeed(1);
    // The block is 11 rows deep, 0 to 10. In each column the heights must add up to that, as at x
    // = 525: 1 + 3 + 6 under the top row.
    Positioned([&] {  // x from the sheet's left edge, rows from the block's top
        At(0, 0);
        Cell(u"火警分區", 400);
        At(0, 1);
        Cell(u"受信機之表示號碼", 25, 10);
        At(25, 1);
        Cell(u"名      稱", 375, 10);
        At(400, 0);
        Cell(u"探      測      器", 300);
        At(400, 1);
        Cell(u"差  動  式", 100);
        At(400, 2);
        Cell(u"*分布型", 75);
        At(400, 3);
        Cell(u"空氣管式", 25, 8);
        At(425, 3);
        Cell(u"熱電偶式", 25, 8);
        At(450, 3);
        Cell(u"熱半導體式", 25, 8);
        At(475, 2);
        Cell(u"局限型", 25, 9);
        At(500, 1);
        Cell(u"補償式局限型", 25, 10);
        At(525, 1);
        Cell(u"定溫式", 75);
        At(525, 2);
        Cell(u"再用型", 25, 3);
        At(525, 5);
        Cell(u"局限型", 25, 6);
        At(550, 2);
        Cell(u"非再用型", 50, 3);
        At(550, 5);
        Cell(u"局限型", 25, 6);
        At(575, 5);
        Cell(u"*感知線型", 25, 6);
        At(600, 1);
        Cell(u"煙感知器", 100);
        At(600, 2);
        Cell(u"離子式局限型", 25, 9);
        At(625, 2);
        Cell(u"光電式", 50, 1, Pt10);
        At(625, 3);
        Cell(u"局限型", 25, 8);
        At(650, 3);
        Cell(u"分離型", 25, 8);
        At(675, 2);
        Cell(u"火焰式探測器", 25, 9);
        At(700, 0);
        Cell(u"地區音響裝置", 50, 10);
        At(700, 10);
        Cell(u"個", 25);
        At(725, 10);
        Cell(u"dB", 25);
        At(750, 0);
        Cell(u"結果", 50, 11);
    });
    // Each row spans 25 + 375 + 14 × 25 + 50 = 800 and makes 2 + 14 + 1 = 17 elements, so 19 rows
    // end at E323.
    for (int row = 0; row < 19; ++row) {  // E1–E323, 17 each
        c.FullEditText(25, 1);
        c.FullEditText(375, 1);
        Edits(14, 25);
        MarkComboBox(50, 1);
    }
    Cell(u"合計", 400);
    // One edit fewer than in the rows above: the dB column and the result column get bare borders,
    // which have no number.
    Edits(13, 25);
    c.Border(25, 1, true);
    c.Border(50, 1, true);  // E324–E336
}

CBM_PAGE_CLASS(TCBM10Frame)

}  // namespace casedesk::books::cbm

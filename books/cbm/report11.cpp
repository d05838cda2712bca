// The test report of page kind 11, 火警自動警報設備之三（多信號．類比式探測器動作試驗表）.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM11Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM11Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;

    Positioned([&] {  // x from the sheet's left edge, rows from the block's top
        At(0, 0);
        c.LabelText(QStringLiteral("火警自動警報設備之三（多信號．類比式探測器動作試驗表）"));
        At(0, 1);
        Cell(u"火警分區", 450);
        At(450, 1);
        Cell(u"探      測      器", 246);
        At(696, 1);
        Cell(u"地區音響裝置", 54, 11);
        At(0, 2);
        Cell(u"受信機之表示號碼", 30, 10);
        At(30, 2);
        Cell(u"名      稱", 420, 10);
        At(450, 2);
        Cell(u"多信號探測器", 120);
        At(570, 2);
        Cell(u"類比式探測器", 126);
        At(450, 3);
        Cell(u"熱複合式局限型", 30, 9);
        At(480, 3);
        Cell(u"煙複合式局限型", 30, 9);
        At(510, 3);
        Cell(u"熱煙複合式局限型", 30, 9);
        At(540, 3);
        Cell(u"其他多信號探測器", 30, 9);
        At(570, 3);
        Cell(u"熱類比式局限型", 30, 9);
        At(600, 3);
        Cell(u"偵煙式探測器", 96, 1, Pt10);
        At(600, 4);
        Cell(u"離子類比式局限型", 32, 8);
        At(632, 4);
        Cell(u"光電類比式", 64, 2);
        At(632, 6);
        Cell(u"局限型", 32, 6);
        At(664, 6);
        Cell(u"分離型", 32, 6);
        At(696, 11);
        Cell(u"個", 27);
        At(723, 11);
        Cell(u"dB", 27);
        At(750, 1);
        Cell(u"結果", 50, 11);
    });
    for (int row = 0; row < 19; ++row) {  // E1–E247, 13 each
        c.FullEditText(30, 1);
        c.FullEditText(420, 1);
        Edits(5, 30);
        Edits(3, 32);
        c.FullEditText(27, 1);
        c.FullEditText(27, 1);
        MarkComboBox(50, 1);
    }
    Cell(u"合計", 450);
    Edits(5, 30);
    Edits(3, 32);
    c.FullEditText(27, 1);
    c.Border(27, 1, true);
    c.Border(50, 1, true);  // E248–E256
}

CBM_PAGE_CLASS(TCBM11Frame)

}  // namespace casedesk::books::cbm

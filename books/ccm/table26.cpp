// The inspection table of page kind 26, 火警自動警報設備(附表一).

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM26Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM26Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"火 警 自 動 警 報 設 備 (附表一)", 675);
    Cell(u"防護區域", 150);
    Cell(u"探測器", 425);
    c.OffSet(-575, 1);
    Cell(u"回路編號", 25, 6);
    Cell(u"名稱", 125, 6);
    Cell(u"差動式", 100);
    Cell(u"定溫式", 50, 1, Pt10);
    Cell(u"偵煙式", 150);
    c.OffSet(-300, 1);
    Cell(u"局限型", 25, 5);
    Cell(u"分佈型", 75);
    c.OffSet(-75, 1);
    Cell(u"空氣管式", 25, 4);
    Cell(u"熱半導體式", 25, 4);
    Cell(u"熱電偶式", 25, 4);
    c.OffSet(0, -1);
    Cell(u"局限型", 25, 5);
    Cell(u"線型", 25, 5);
    Cell(u"局限型", 100);
    Cell(u"分離型", 50, 1, Pt10);
    c.OffSet(-150, 1);
    Cell(u"離子式", 50, 1, Pt10);
    Cell(u"光電式", 50, 1, Pt10);
    Cell(u"光電式", 50, 1, Pt10);
    c.OffSet(-150, 1);
    Cell(u"非蓄積", 25, 3);
    Cell(u"蓄積", 25, 3);
    Cell(u"非蓄積", 25, 3);
    Cell(u"蓄積", 25, 3);
    Cell(u"非蓄積", 25, 3);
    Cell(u"蓄積", 25, 3);
    c.OffSet(0, -3);
    Cell(u"火焰式探測器", 25, 6);
    Cell(u"熱複合式局限型", 25, 6);
    Cell(u"熱煙複合式局限型", 25, 6);
    Cell(u"煙複合局限型", 25, 6);
    Cell(u"多信號式探測器", 25, 6);
    c.OffSet(0, -1);
    Cell(u"地區音響裝置", 25, 7);
    Cell(u"手動報警機", 25, 7);
    Cell(u"檢查結果", 50, 7);
    for (int row = 0; row < 25; ++row) {  // elements 1–550
        c.FullEditText(25, 1);
        c.FullEditText(125, 1);
        for (int i = 0; i < 19; ++i)
            c.FullEditText(25, 1);
        MarkComboBox(50, 1);
    }
    AddRemarks(5);  // element 551
}

CCM_PAGE_CLASS(TCCM26Frame)

}  // namespace casedesk::books

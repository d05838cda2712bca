// The inspection table of page kind 28, 瓦斯漏氣火警自動警報設備檢查表(附表一).

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM28Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM28Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"瓦斯漏氣火警自動警報設備檢查表(附表一)", 675);
    Cell(u"防護區域", 175);
    c.OffSet(-175, 1);
    Cell(Vert(u"回路編號"), 25, 10);
    Cell(Vert(u"名    稱"), 150, 10);
    c.OffSet(0, -1);
    Cell(Vert(u"瓦斯漏氣檢知器(天然氣)"), 50, 11);
    Cell(Vert(u"瓦斯漏氣檢知器(液化石油氣)"), 50, 11);
    Cell(Vert(u"檢知區域警報裝置"), 50, 11);
    Cell(Vert(u"瓦斯漏氣表示燈"), 50, 11);
    Cell(Vert(u"檢修結果"), 50, 11);
    Cell(Vert(u"採取措施"), 250, 11);
    for (int row = 0; row < 15; ++row) {  // elements 1–120
        c.FullEditText(25, 1);
        c.FullEditText(150, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(250, 1);
    }
    AddRemarks(10);  // element 121
}

CCM_PAGE_CLASS(TCCM28Frame)

}  // namespace casedesk::books

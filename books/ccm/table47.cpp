// The inspection table of page kind 47, 避難器具檢查表(附表）.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Builds a log of descent distance, time and speed by floor and position, as 23 lines of edit
// fields.
class TCCM47Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM47Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"避難器具檢查表(附表）", 675);
    Cell(u"樓層別", 135);
    Cell(u"設置位置", 135);
    Cell(u"下降距離", 135);
    Cell(u"下降時間", 135);
    Cell(u"下降速度", 135);
    // Five equal columns of 135 fill the 675 under their headings, and 23 x 5 gives 115 elements.
    for (int row = 0; row < 23; ++row) {  // elements 1–115
        c.FullEditText(135, 1);
        c.FullEditText(135, 1);
        c.FullEditText(135, 1);
        c.FullEditText(135, 1);
        c.FullEditText(135, 1);
    }
}

CCM_PAGE_CLASS(TCCM47Frame)

}  // namespace casedesk::books

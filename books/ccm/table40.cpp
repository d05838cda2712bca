// The inspection table of page kind 40, 滅火器設備有效期限.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Builds a plain list of extinguisher expiry dates, with 25 lines of edit fields and a remarks
// block.
class TCCM40Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM40Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"滅火器設備有效期限", 675);
    Cell(u"設備名稱", 175);
    Cell(u"樓層", 120);
    Cell(u"有效期限", 80);
    Cell(u"備註", 300);
    // The field widths repeat those of the headings, 175 + 120 + 80 + 300 = 675; change both
    // together or the columns drift apart.
    for (int row = 0; row < 25; ++row) {  // elements 1–100
        c.FullEditText(175, 1);
        c.FullEditText(120, 1);
        c.FullEditText(80, 1);
        c.FullEditText(300, 1);
    }
    AddRemarks(10);  // element 101
}

CCM_PAGE_CLASS(TCCM40Frame)

}  // namespace casedesk::books

// The inspection table of page kind 44, 各樓層面積及有無開口情形表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Builds a list of floors with their use, area, openings and occupants, as 38 lines of edit
// fields.
class TCCM44Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM44Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"各樓層面積及有無開口情形表", 675);
    Cell(u"樓層", 80);
    Cell(u"用途", 275);
    Cell(u"樓層面積", 120);
    Cell(u"有無開口", 80);
    Cell(u"收容人數", 120);
    // The widths must follow the headings, 80 + 275 + 120 + 80 + 120 = 675; five fields on each
    // line give 190 elements.
    for (int row = 0; row < 38; ++row) {  // elements 1–190
        c.FullEditText(80, 1);
        c.FullEditText(275, 1);
        c.FullEditText(120, 1);
        c.FullEditText(80, 1);
        c.FullEditText(120, 1);
    }
}

CCM_PAGE_CLASS(TCCM44Frame)

}  // namespace casedesk::books

// The inspection table of page kind 31, 火警自動警報設備(附表二).

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM31Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM31Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"火 警 自 動 警 報 設 備 (附表二)", 675);
    AddCircuitDetectorHeader(10);
    AddCircuitDetectorRows(25);  // elements 1–475
    AddRemarks(4);               // element 476
}

CCM_PAGE_CLASS(TCCM31Frame)

}  // namespace casedesk::books

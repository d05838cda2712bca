// The inspection table of page kind 32, 照明燈(附表一).

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM32Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM32Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddIlluminationTable(25);  // elements 1–150
    AddRemarks(10);            // element 151
}

CCM_PAGE_CLASS(TCCM32Frame)

}  // namespace casedesk::books

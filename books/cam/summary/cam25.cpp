// 惰性氣體滅火設備概要表 (page kind 25).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM25Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM25Frame::CreateControls()
{
    BeginPage(800, u"惰性氣體滅火設備概要表");
    AddItemHeader();
    AddGasItemScripts();  // E1-E61
}

CAM_PAGE_CLASS(TCAM25Frame)

}  // namespace casedesk::books

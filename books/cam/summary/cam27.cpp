// 鹵化烴滅火設備概要表 (page kind 27).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM27Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM27Frame::CreateControls()
{
    BeginPage(800, u"鹵化烴滅火設備概要表");
    AddItemHeader();
    AddGasItemScripts();  // E1-E61
}

CAM_PAGE_CLASS(TCAM27Frame)

}  // namespace casedesk::books

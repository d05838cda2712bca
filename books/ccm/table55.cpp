// The inspection table of page kind 55, 惰性氣體(________)滅火設備檢查表(附表一).

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM55Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM55Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    c.BorderScript2(675, 1, u"惰 性 氣 體 (________) 滅 火 設 備 檢 查 表(附表一)"_s);  // element 1
    AddInertGasWeightTable();                                                           // elements 2–371
}

CCM_PAGE_CLASS(TCCM55Frame)

}  // namespace casedesk::books

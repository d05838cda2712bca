// The inspection table of page kind 14, 避難器具檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM14Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM14Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"避 難 器 具 檢 查 表", 675);
    Cell(u"避 難 器 具 類 別", 160);
    c.FullEditText(515, 1);  // elements 1–3
    Cell(u"設  置  樓  層", 160);
    c.FullEditText(515, 1);
    Cell(u"設  置  位  置", 160);
    c.FullEditText(515, 1);
    AddResultHeader();
    AddAppearanceBanner();
    AddSurroundingsSection();  // elements 4–23
    AddMarkingRow();           // elements 24–27
    AddPerformanceBanner();
    AddDeviceBodyRow();  // elements 28–31
    AddFixtureRow();     // elements 32–35
    AddStorageRow();     // elements 36–39
    AddOverallBanner();
    Cell(u"綜合性能", 160);
    AddResultRow(1);       // elements 40–43
    AddRemarks(10);        // element 44
    AddInstrumentTable();  // elements 45–68
}

CCM_PAGE_CLASS(TCCM14Frame)

}  // namespace casedesk::books

// The inspection table of page kind 38, 鹵化烴滅火設備檢查表(附表一).

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Lays out a weight log for halon containers: a three-row heading with six date fields, then
// thirty lines of plain edit fields.
class TCCM38Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM38Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"鹵 化 烴 滅 火 設 備 檢 查 表(附表一)", 675);
    Cell(u"號碼", 55, 3);  // elements 1–6
    Cell(u"容器號碼", 100, 3);
    Cell(u"總重量\n(kg)", 60, 2);
    Cell(u"淨重量\n(kg)", 60, 2);
    // Steps back over the two 60 wide columns and below their two rows, so that one 120 wide cell
    // sits under both; the later offset returns to the top row.
    c.OffSet(-120, 2);
    Cell(u"(含容器閥)", 120);
    c.OffSet(0, -2);
    Group(u"氣體重量\n(kg)", 70, 3, Pt10, [&] {
        Cell(u"檢查年月日", 330);
        c.FullEditText(55, 1);
        c.FullEditText(55, 1);
        c.FullEditText(55, 1);
        c.FullEditText(55, 1);
        c.FullEditText(55, 1);
        c.FullEditText(55, 1);
        Cell(u"檢查時氣體之重量", 330);
    });
    // Eleven fields fill a line: 55 + 100 + 60 + 60 + 70 + 6 x 55 = 675.
    for (int row = 0; row < 30; ++row) {  // elements 7–336
        c.FullEditText(55, 1);
        c.FullEditText(100, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(70, 1);
        for (int i = 0; i < 6; ++i)
            c.FullEditText(55, 1);
    }
}

CCM_PAGE_CLASS(TCCM38Frame)

}  // namespace casedesk::books

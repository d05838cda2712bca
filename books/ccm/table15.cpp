// The inspection table of page kind 15, 緊急照明設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM15Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM15Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"緊 急 照 明 設 備 檢 查 表", 675);
    AddResultHeader();
    AddAppearanceBanner();
    Cell(u"緊急電源", 160);
    AddResultRow(1);                       // elements 1–4
    Group(u"緊  急\n照明燈", 60, 2, [&] {  // elements 5–12
        Cell(u"外    形", 100);
        AddResultRow(1);
        Cell(u"照明障礙", 100);
        AddResultRow(1);
    });
    Cell(u"光          源", 160);
    AddResultRow(1);  // elements 13–16
    AddPerformanceBanner();
    Cell(u"照          度", 160);
    AddResultRow(1);  // elements 17–20
    Cell(u"檢  查  開  關", 160);
    AddResultRow(1);  // elements 21–24
    Cell(u"保  險  絲  類", 160);
    AddResultRow(1);  // elements 25–28
    AddWiringRow();   // elements 29–32
    Cell(u"緊  急  電  源", 160);
    AddResultRow(1);       // elements 33–36
    AddRemarks(10);        // element 37
    AddInstrumentTable();  // elements 38–61
}

CCM_PAGE_CLASS(TCCM15Frame)

}  // namespace casedesk::books

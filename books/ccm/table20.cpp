// The inspection table of page kind 20, 緊急電源插座檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM20Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM20Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"緊 急 電 源 插 座 檢 查 表", 675);
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"保 護 箱", 75, 2, [&] {  // elements 1–8
        AddSurroundingsAndShapeRows(85);
    });
    Cell(u"插 座 連 接 器", 160);
    AddResultRow(1);  // elements 9–12
    Cell(u"開 關 器", 160);
    AddResultRow(1);  // elements 13–16
    AddLampRow();     // elements 17–20
    AddPerformanceBanner();
    Cell(u"插 座", 160);
    AddResultRow(1);  // elements 21–24
    Cell(u"開 關 器", 160);
    AddResultRow(1);                 // elements 25–28
    Group(u"端子電壓", 75, 2, [&] {  // elements 29–36
        Cell(u"單   相", 85);
        AddResultRow(1);
        Cell(u"三   相", 85);
        AddResultRow(1);
    });
    Cell(u"回  轉  相  位", 160);
    AddResultRow(1);       // elements 37–40
    AddRemarks(10);        // element 41
    AddInstrumentTable();  // elements 42–65
}

CCM_PAGE_CLASS(TCCM20Frame)

}  // namespace casedesk::books

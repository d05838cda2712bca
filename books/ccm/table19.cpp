// The inspection table of page kind 19, 無線電通信輔助設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM19Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM19Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"無 線 電 通 信 輔 助 設 備 檢 查 表", 675);
    Cell(u"檢修設備\n名稱", 80, 2);  // elements 1–6
    Cell(u"洩波\n同輻電纜", 80, 2);
    Cell(u"製造廠", 55, 1, Pt10);
    c.FullEditText(70, 1);
    c.OffSet(-125, 1);
    Cell(u"型  號", 55, 1, Pt10);
    c.FullEditText(70, 1);
    c.OffSet(0, -1);
    Cell(u"空中天線", 70, 2, Pt10);
    Cell(u"製造廠", 55, 1, Pt10);
    c.FullEditText(70, 1);
    c.OffSet(-125, 1);
    Cell(u"型  號", 55, 1, Pt10);
    c.FullEditText(70, 1);
    c.OffSet(0, -1);
    Group(u"增幅器", 70, 2, [&] {
        Cell(u"製造廠", 55, 1, Pt10);
        c.FullEditText(70, 1);
        Cell(u"型  號", 55, 1, Pt10);
        c.FullEditText(70, 1);
    });
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"保護箱", 25, 3, [&] {  // elements 7–18
        AddSurroundingsAndShapeRows(135);
        Cell(u"標    示", 135);
        AddResultRow(1);
    });
    Cell(u"無線電接頭", 160);
    AddResultRow(1);  // elements 19–22
    Cell(u"增  幅  器", 160);
    AddResultRow(1);  // elements 23–26
    Cell(u"分  配  器", 160);
    AddResultRow(1);  // elements 27–30
    Cell(u"天      線", 160);
    AddResultRow(1);                          // elements 31–34
    Group(u"洩波同軸電纜", 25, 4, Pt8, [&] {  // elements 35–50
        Cell(u"支 撐 部", 135);
        AddResultRow(1);
        Cell(u"防濕措施", 135);
        AddResultRow(1);
        Cell(u"耐熱保護", 135);
        AddResultRow(1);
        Cell(u"可 撓 性", 135);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    Cell(u"無 線 電 接 頭", 160);
    AddResultRow(1);       // elements 51–54
    AddWiringRow();        // elements 55–58
    AddRemarks(10);        // element 59
    AddInstrumentTable();  // elements 60–83
}

CCM_PAGE_CLASS(TCCM19Frame)

}  // namespace casedesk::books

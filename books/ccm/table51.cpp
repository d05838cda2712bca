// The inspection table of page kind 51, 射水設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM51Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM51Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddWaterCannonBlocks();                // elements 1–232
    Group(u"室外消防栓箱等", 60, 3, [&] {  // elements 233–244
        Cell(u"水帶、瞄子", 100);
        AddResultRow(1);
        Cell(u"水帶水壓試驗", 100);
        AddResultRow(1);
        Cell(u"室外消防栓", 100);
        AddResultRow(1);
    });
    Cell(u"射水槍", 160);
    AddResultRow(1);  // elements 245–248
    Cell(u"耐震措施", 160);
    AddResultRow(1);  // elements 249–252
    AddOverallBanner();
    Group(u"幫浦方式", 25, 6, [&] {  // elements 253–276
        Group(u"啟動性能", 25, 4, [&] {
            Cell(u"加壓送水裝置", 110);
            AddResultRow(1);
            Cell(u"表示、警報等", 110);
            AddResultRow(1);
            Cell(u"運轉電流", 110);
            AddResultRow(1);
            Cell(u"運轉狀況", 110);
            AddResultRow(1);
        });
        Cell(u"放水壓力", 135);
        AddResultRow(1);
        Cell(u"放水量", 135);
        AddResultRow(1);
    });
    Group(u"重力水箱方式", 60, 2, [&] {  // elements 277–284
        Cell(u"放水壓力", 100);
        AddResultRow(1);
        Cell(u"放水量", 100);
        AddResultRow(1);
    });
    AddRemarks(10);        // element 285
    AddInstrumentTable();  // elements 286–309
}

CCM_PAGE_CLASS(TCCM51Frame)

}  // namespace casedesk::books

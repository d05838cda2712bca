// The inspection table of page kind 21, 滅火器檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM21Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;

private:
    // Four rows of the list: floor, place, kind name, installed, inspected, passed,
    // discharge-tested, to be repaired and discarded.
    void AddListRows();
};

void TCCM21Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddExtinguisherBlocks({u"乾粉", u"泡沫", u"CO2", u"海龍", u"水"});  // elements 1–200
    Cell(u"開閉式噴嘴等", 160);
    AddKindResultRow(1);  // elements 201–208
    Cell(u"壓力指示計", 160);
    AddKindResultRow(1);  // elements 209–216
    Cell(u"壓力調整器\n(輪架型)", 160, 2);
    AddKindResultRow(2);  // elements 217–224
    Cell(u"安全閥", 160);
    AddKindResultRow(1);  // elements 225–232
    Cell(u"封  板", 160);
    AddKindResultRow(1);  // elements 233–240
    Cell(u"墊  圈", 160);
    AddKindResultRow(1);  // elements 241–248
    Cell(u"虹吸管及氣體導入管", 160);
    AddKindResultRow(1);  // elements 249–256
    Cell(u"過濾網", 160);
    AddKindResultRow(1);  // elements 257–264
    Cell(u"放射能力", 160);
    AddKindResultRow(1);   // elements 265–272
    AddRemarks(10);        // element 273
    AddInstrumentTable();  // elements 274–297
    // One empty row, then the list of extinguishers by floor.
    c.OffSet(0, 1);
    c.Border(25, 2, true);
    Cell(u"樓層", 45, 2);
    Cell(u"場所", 70, 2);
    Cell(u"器具種類名稱", 100, 2);
    Cell(u"設置數量", 70, 2);
    Cell(u"檢修數量", 70, 2);
    Cell(u"合格數量", 70, 2);
    Cell(u"放射能力\n測試數量", 70, 2);
    Cell(u"要修理數目", 85, 2);
    Cell(u"廢棄數量", 70, 2);
    Group(u"外觀檢查", 25, 4, [&] { AddListRows(); });  // elements 298–333
    Group(u"性能檢查", 25, 4, [&] { AddListRows(); });  // elements 334–369
}

void TCCM21Frame::AddListRows()
{
    auto& c = Controler();
    for (int row = 0; row < 4; ++row) {
        c.FullEditText(45, 1);
        c.FullEditText(70, 1);
        c.FullEditText(100, 1);
        c.FullEditText(70, 1);
        c.FullEditText(70, 1);
        c.FullEditText(70, 1);
        c.FullEditText(70, 1);
        c.FullEditText(85, 1);
        c.FullEditText(70, 1);
    }
}

CCM_PAGE_CLASS(TCCM21Frame)

}  // namespace casedesk::books

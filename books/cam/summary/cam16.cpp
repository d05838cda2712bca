// 排煙設備概要表 (page kind 16).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Draws the smoke exhaust summary as two parallel blocks, one for indoor exhaust and one for
// special escape stairs and emergency lifts. Both begin with a pair of side-by-side checkbox cells
// placed by hand, then call AddExhaustColumns and AddExhaustControls, so an edit to either helper
// changes both blocks. Each block has 16 rows and 53 elements, which puts the remarks at E107.
class TCAM16Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // One exhaust row: fan floor, volume, opening size, opening position (7 elements).
    void AddExhaustRow();
    // The column heads and the four exhaust rows (28 elements).
    void AddExhaustColumns();
    // Start-up, ducts, exhaust outlet, air inlet and emergency power (20 elements).
    void AddExhaustControls();
};

void TCAM16Frame::CreateControls()
{
    auto& c = Controler();
    BeginPage(800, u"排煙設備概要表");
    AddItemHeader();
    // Sixteen rows: 2 for the opening cells, 6 for the columns, 1 for the smoke zone and 7 for the
    // controls. The second block has a third opening row in place of the zone row and so stays at
    // 16.
    Group(u"室內排煙設備", 30, 16, [&] {  // E1-E53
        // PushXY keeps the starting point of the cell and PopXY returns to it, so OffSet(470, 0)
        // lands on the cell's right edge. The second cell then takes the remaining 300 of 770.
        c.PushXY();
        LinesCell(
            470, 2,  // E1-E2
            [&] { Check(u"自然排煙方式"); }, [&] { Check(u"機械排煙方式"); });
        c.PopXY();
        c.OffSet(470, 0);
        c.Push();
        LinesCell(
            300, 2,  // E3-E4
            [&] { Check(u"設置直接面向戶外之開口"); }, [&] { Check(u"設置排煙管道"); });
        c.Pop();
        AddExhaustColumns();  // E5-E32
        Item(u"防煙區劃", 200, [&] {
            // Spaces in a Text call are printed as they are, unlike in a script string, so the
            // Edit is the one element here.
            Text(u"防煙區劃面積   最大");
            Edit(40);
            Text(u"㎡");
        });                    // E33
        AddExhaustControls();  // E34-E53
    });
    Group(u"特別安全梯及緊急昇降機間排煙設備", 30, 16, [&] {  // E54-E106
        c.PushXY();
        LinesCell(
            470, 3,  // E54-E56
            [&] { Check(u"特別安全梯間排煙"); }, [&] { Check(u"緊急昇降機間排煙"); },
            [&] { Check(u"特別安全梯間排煙與緊急昇降機間兼用"); });
        c.PopXY();
        c.OffSet(470, 0);
        c.Push();
        LinesCell(
            300, 3,  // E57-E58
            [&] { Check(u"設置直接開向戶外之窗戶"); }, [&] { Check(u"設置排煙、進風管道"); });
        // Two lines were drawn in a cell three rows high, so one more feed is needed to get below
        // it. The indoor block has two lines in two rows and needs none.
        c.LineFeed(1);
        c.Pop();
        AddExhaustColumns();   // E59-E86
        AddExhaustControls();  // E87-E106
    });
    AddRemarks(230, 570, 4);  // E107
}

void TCAM16Frame::AddExhaustRow()
{
    auto& c = Controler();
    Full(100);
    Box(190, 1, [&] {
        Edit(100);
        Text(u"m³/min");
    });
    Box(180, 1, [&] {
        Edit(60);
        Text(u"m×");
        Edit(60);
        Text(u"m");
    });
    // The loose checkboxes need the LineFeed(1) after them, which lets the loop in
    // AddExhaustColumns start the next row at the left.
    c.Border(300, 1, false);
    Check(u"天花板面");
    Check(u"天花板下方");
    Check(u"其他");
    c.LineFeed(1);
}

// The head widths repeat those in AddExhaustRow, 100 + 190 + 180 + 300 = 770, and must change
// together with them.
void TCAM16Frame::AddExhaustColumns()
{
    Cell(u"排煙機\n設置樓層", 100, 2);
    Cell(u"排煙量", 190, 2);
    Cell(u"排煙口大小", 180, 2);
    Cell(u"排煙口設置位置", 300, 2);
    for (int nRow = 1; nRow <= 4; ++nRow)
        AddExhaustRow();
}

void TCAM16Frame::AddExhaustControls()
{
    Item(u"啟動裝置", 200, [&] {
        Check(u"自動啟動（探測器連動）");
        Check(u"手動啟動");
        Check(u"遠隔操作");
    });
    Group(u"風管等", 30, 2, Pt10, [&] {
        Item(u"風管構造", 170, [&] {
            Check(u"耐燃");
            Check(u"不燃");
            Check(u"其他");
        });
        Item(u"區劃閘門", 170, [&] {
            Check(u"無");
            Check(u"FD");
            Check(u"HFD");
            Check(u"PFD");
            Check(u"其他");
        });
    });
    Item(u"排煙出口", 200, [&] {
        Check(u"屋頂");
        Check(u"其他");
    });
    Group(u"進風口", 30, 2, Pt10, [&] {
        Item(u"進風方法", 170, [&] {
            Check(u"自然流入");
            Check(u"其他");
        });
        Item(u"風管構造", 170, [&] {
            Check(u"耐燃");
            Check(u"不燃");
            Check(u"其他");
        });
    });
    Item(u"緊急電源", 200, [&] {
        Check(u"發電機設備");
        Check(u"蓄電池設備");
    });
}

CAM_PAGE_CLASS(TCAM16Frame)

}  // namespace casedesk::books

// 各項自動滅火設備資料表 (page kind 10).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Draws a table with six columns of blank cells, one column per protection zone, and captions at
// the left of the rows. CreateControls walks down the rows, and AddEditors fills the six cells
// after a caption. There are 32 such calls, which yield 32 × 6 = 192 elements numbered from left
// to right within a row. Caption widths add up to 200 whatever the nesting, so the columns line
// up: 200 + 6 × 100 = 800.
class TCAM10Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // The six zone columns of one row, nHeight rows high.
    void AddEditors(int nHeight);
};

void TCAM10Frame::CreateControls()
{
    BeginPage(800, u"各項自動滅火設備資料表");
    Cell(u"樓層別", 200);
    AddEditors(1);  // E1-E6
    Cell(u"防護區域名稱", 200);
    AddEditors(1);  // E7-E12
    Cell(u"樓層高度（m）", 200);
    AddEditors(1);  // E13-E18
    Cell(u"面積（㎡）", 200);
    AddEditors(1);  // E19-E24
    Cell(u"容積（m³）", 200);
    AddEditors(1);                             // E25-E30
    Group(u"防護區域構造", 30, 5, Pt10, [&] {  // E31-E60
        // The widths of the nested captions are 30 for the outer group, 30 for this one and 140
        // for the row name, 200 in total. This height of 2 and the 3 of the next group fill the
        // outer 5.
        Group(u"隔間", 30, 2, [&] {            // E31-E42
            Cell(u"牆壁", 140);
            AddEditors(1);  // E31-E36
            Cell(u"天花板", 140);
            AddEditors(1);  // E37-E42
        });
        Group(u"開口部", 30, 3, [&] {  // E43-E60
            Cell(u"窗戶", 140);
            AddEditors(1);  // E43-E48
            Cell(u"門", 140);
            AddEditors(1);  // E49-E54
            Cell(u"其他", 140);
            AddEditors(1);  // E55-E60
        });
    });
    Group(u"換氣狀況", 30, 6, [&] {  // E61-E96
        Group(u"方式", 30, 3, [&] {  // E61-E78
            Cell(u"強制給氣", 140);
            AddEditors(1);  // E61-E66
            Cell(u"強制排氣", 140);
            AddEditors(1);  // E67-E72
            Cell(u"自然換氣", 140);
            AddEditors(1);  // E73-E78
        });
        Group(u"處置", 30, 3, [&] {  // E79-E96
            Cell(u"停止", 140);
            AddEditors(1);  // E79-E84
            Cell(u"閉鎖", 140);
            AddEditors(1);  // E85-E90
            Cell(u"無（開口面積）", 140);
            AddEditors(1);  // E91-E96
        });
    });
    Cell(u"放射時間（sec）", 200);
    AddEditors(1);                             // E97-E102
    // Nine rows: three single ones, two for the opening area, three for the added amount and one
    // for the total. Two of the input lines are double height, so there are seven lines of inputs,
    // 7 × 6 = 42 elements.
    Group(u"滅火設備滅火藥劑量", 30, 9, [&] {  // E103-E144
        Cell(u"計算係數", 170);
        AddEditors(1);  // E103-E108
        Cell(u"追加倍數", 170);
        AddEditors(1);  // E109-E114
        Cell(u"基本滅火藥劑量", 170);
        AddEditors(1);  // E115-E120
        Cell(u"開口", 30, 2);
        Cell(u"開口面積（㎡）", 140, 2);
        // The height must match the two captions before it. It makes the cells taller but still
        // adds six elements, not twelve.
        AddEditors(2);                 // E121-E126
        Group(u"追加量", 30, 3, [&] {  // E127-E138
            Cell(u"開口係數", 140);
            AddEditors(1);  // E127-E132
            Cell(u"滅火藥劑量", 140, 2);
            AddEditors(2);  // E133-E138
        });
        Cell(u"合計滅火藥劑量", 170);
        AddEditors(1);  // E139-E144
    });
    Cell(u"放射滅火藥劑量", 200);
    AddEditors(1);  // E145-E150
    Cell(u"放射瓶數（kg/瓶）", 200);
    AddEditors(1);                   // E151-E156
    Group(u"配管關係", 30, 5, [&] {  // E157-E186
        Cell(u"主管管徑", 170);
        AddEditors(1);  // E157-E162
        Cell(u"末端管徑", 170);
        AddEditors(1);  // E163-E168
        Cell(u"噴頭型式", 170);
        AddEditors(1);  // E169-E174
        Cell(u"噴頭數量", 170);
        AddEditors(1);  // E175-E180
        Cell(u"噴嘴口徑", 170);
        AddEditors(1);  // E181-E186
    });
    Cell(u"容器共用區域", 200);
    AddEditors(1);  // E187-E192
}

// The captions before a call must leave exactly 600, the width of the six cells. The next caption
// then starts a new row without an explicit line feed.
void TCAM10Frame::AddEditors(int nHeight)
{
    Fulls(6, 100, nHeight);
}

CAM_PAGE_CLASS(TCAM10Frame)

}  // namespace casedesk::books

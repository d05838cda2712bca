// 無線電通信輔助設備概要表 (page kind 18).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Produces the radio communication aid summary, mainly from labelled groups whose lines mix text
// with inputs. CreateControls goes down the page and calls AddTerminalRows twice, for fire service
// use and for other use, so both terminal tables have the same shape and four elements apiece. The
// page ends with a script cell of four blanks in place of the shared remarks helper, which brings
// the count to 51. The class keeps no data.
class TCAM18Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // The terminal rows of one group: heads, above ground, below ground (4 elements).
    void AddTerminalRows();
};

void TCAM18Frame::CreateControls()
{
    BeginPage(800, u"無線電通信輔助設備概要表");
    AddItemHeader();
    Item(u"方式", 200, [&] {
        Check(u"專用");
        Check(u"兼用");
    });  // E1-E2
    Item(u"周波數區域", 200, [&] {
        Edit(150);
        Text(u"MHz");
    });                           // E3
    Item(u"設置方式", 200, [&] {  // E4-E6
        Check(u"洩波同軸電纜方式");
        Check(u"洩波同軸電纜方式與天線方式");
        Check(u"天線方式");
    });
    // Nine rows: three in the content cell and three for either terminal table. The caption of 200
    // leaves 600, and the inner caption of 30 leaves 570 for a table.
    Group(u"無線電接續\n端子位置", 200, 9, [&] {  // E7-E20
        // Two checkboxes, three box dimensions and one power value make the six elements; brackets
        // and units are text and do not count.
        ContentCell(
            3,  // E7-E12
            [&] {
                Text(u"保護箱（");
                Check(u"有");
                Check(u"無");
                Text(u"）");
            },
            [&] {
                Text(u"保護箱大小");
                Edit(20);
                Text(u"㎝×");
                Edit(20);
                Text(u"㎝×");
                Edit(20);
                Text(u"㎝");
            },
            [&] {
                Text(u"容許入力（設計值）");
                Edit(60);
                Text(u"W（連續）");
            });
        Group(u"消防用", 30, 3, [&] {  // E13-E16
            AddTerminalRows();
        });
        Group(u"其他用", 30, 3, [&] {  // E17-E20
            AddTerminalRows();
        });
    });
    Item(u"增幅器", 200, [&] {  // E21-E23
        Check(u"有");
        Check(u"無");
        Text(u"，利得");
        Edit(60);
        Text(u"dB");
    });
    // This group and the distributor group below hold five elements in the same order: yes, no,
    // loss, place and count. E24 to E28 therefore correspond one to one with E29 to E33.
    Group(u"混合器\n共同器", 200, 2, [&] {  // E24-E28
        ContentCell(
            2,
            [&] {
                Check(u"有");
                Check(u"無");
                Text(u"，插入損失");
                Edit(60);
                Text(u"dB");
            },
            [&] {
                Text(u"設置場所");
                Edit(100);
                Text(u"，入力端子數");
                Edit(50);
                Text(u"個");
            });
    });
    Group(u"分配器", 200, 2, [&] {  // E29-E33
        ContentCell(
            2,
            [&] {
                Check(u"有");
                Check(u"無");
                Text(u"，插入損失");
                Edit(60);
                Text(u"dB");
            },
            [&] {
                Text(u"設置場所");
                Edit(100);
                Text(u"，設置個數");
                Edit(50);
                Text(u"個");
            });
    });
    Group(u"同軸電纜", 200, 4, [&] {  // E34-E39
        ContentCell(
            4,
            [&] {
                Text(u"使用長度");
                Edit(30);
                Text(u"m，敷設場所");
                Edit(100);
            },
            [&] {
                // The double space belongs to the caption. In a ScriptCell string it would become
                // a blank and shift the numbers after it by one.
                Text(u"傳送損失  標準");
                Edit(30);
                Text(u"dB/km");
            },
            [&] {
                Text(u"施工方法");
                Check(u"電線管施工");
                Check(u"露出施工");
            },
            [&] {
                Text(u"耐熱處理方法");
                Edit(200);
            });
    });
    Group(u"天線", 200, 2, [&] {  // E40-E43
        ContentCell(
            2,
            [&] {
                Text(u"設置個數");
                Edit(100);
                Text(u"個，利得");
                Edit(50);
                Text(u"dB/km");
            },
            [&] {
                Text(u"電壓定在波比");
                Edit(100);
                Text(u"，MHz");
                Edit(100);
            });
    });
    Group(u"洩波同軸電纜", 200, 2, [&] {  // E44-E47
        ContentCell(
            2,
            [&] {
                Text(u"使用長度");
                Edit(100);
                Text(u"m，敷設場所");
                Edit(100);
                Text(u"，");
            },
            [&] {
                Text(u"結合損失  標準");
                Edit(100);
                Text(u"dB/km，傳送損失  標準");
                Edit(100);
                Text(u"dB/km");
            });
    });
    Cell(u"備考", 200, 2);
    // The four runs of spaces become blanks for the makers of the cable, the antenna, the
    // distributors and the amplifier, in that order. There are no hash signs, so the cell has no
    // checkboxes. Its height of 2 must match the caption beside it.
    ScriptCell(
        600, 2,
        u"製造廠﹙洩波同軸電纜          ，天線          ，分配器等          ，增幅器          )");  // E48-E51
}

// Three rows of 570: the heads are 150 + 100 + 320, and the two lines below are 75 + 75 + 100 +
// 320. The place head thus spans a caption and its input, and the count head sits over the second
// input. A row ends when the width is used up, with no line feed. The empty 320 cells take no
// input but cannot be dropped, or the next caption would be placed beside the count.
void TCAM18Frame::AddTerminalRows()
{
    Cell(u"端子設置場所", 150);
    Cell(u"設置個數", 100);
    Cell(u"", 320);
    Cell(u"地上", 75);
    Full(75);
    Full(100);
    Cell(u"", 320);
    Cell(u"地下", 75);
    Full(75);
    Full(100);
    Cell(u"", 320);
}

CAM_PAGE_CLASS(TCAM18Frame)

}  // namespace casedesk::books

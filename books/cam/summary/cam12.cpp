// 瓦斯漏氣火警自動警報設備概要表 (page kind 12).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Lays out the gas leak alarm summary in drawing order, from the receiver down to the wiring and
// remarks. Ordinary rows go through Item, Group and ContentCell, while the detector block draws
// its last column directly on the controller and has to feed lines itself. The repeater row is a
// strip of script cells. Inputs are numbered in creation order up to E61, and the class stores
// nothing itself.
class TCAM12Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM12Frame::CreateControls()
{
    auto& c = Controler();
    BeginPage(800, u"瓦斯漏氣火警自動警報設備概要表");
    AddItemHeader();
    // Four edits on the first line and two on each of the others give the eight elements; the
    // slash between circuit numbers is plain text.
    Group(u"受信機", 200, 3, [&] {  // E1-E8
        ContentCell(
            3,
            [&] {
                Edit(30);
                Text(u"型");
                Edit(30);
                Text(u"級，");
                Edit(30);
                Text(u"/");
                Edit(30);
                Text(u"回線");
            },
            [&] {
                Text(u"設置場所（");
                Edit(30);
                Text(u"樓");
                Edit(200);
                Text(u"）");
            },
            [&] {
                Text(u"緊急電源（DC");
                Edit(30);
                Text(u"V");
                Edit(30);
                Text(u"AH）");
            });
    });
    // The height of 3 is one row for the gas types and two for the counts. Both use 170 + 3 × 200
    // = 770, so a count sits right below its gas type.
    Group(u"檢知器", 30, 3, [&] {  // E9-E14
        Cell(u"檢知瓦斯種類", 170);
        Box(200, 1, [&] { Check(u"比空氣輕之瓦斯"); });  // E9
        Box(200, 1, [&] { Check(u"比空氣重之瓦斯"); });  // E10
        // The last column is a bare border with a loose checkbox instead of a Box, so the row has
        // to be closed with LineFeed(1). Without it the count caption would not start at the left
        // of the next row.
        c.Border(200, 1, false);
        Check(u"其他");  // E11
        c.LineFeed(1);
        Cell(u"個數", 170, 2);
        Box(200, 2, [&] {
            Edit(60);
            Text(u"個");
        });  // E12
        Box(200, 2, [&] {
            Edit(60);
            Text(u"個");
        });  // E13
        c.Border(200, 2, false);
        Edit(60);  // E14
        Text(u"個");
        // Two feeds because this row is two high; with one, the alarm group would begin halfway
        // down the count cells.
        c.LineFeed(1);
        c.LineFeed(1);
    });
    Group(u"警報裝置", 30, 4, [&] {           // E15-E26
        Group(u"音響警報裝置", 170, 2, [&] {  // E15-E18
            ContentCell(
                2,
                [&] {
                    Text(u"擴音機輸出功率（額定");
                    Edit(20);
                    Text(u"W），揚聲器數（");
                    Edit(20);
                    Text(u"個）");
                },
                [&] {
                    Text(u"有無與廣播設備兼用（");
                    Check(u"有");
                    Check(u"無");
                    Text(u"）");
                });
        });
        Item(u"瓦斯漏氣表示燈", 170, [&] {  // E19-E22
            Check(u"附設於中繼器");
            Text(u"（");
            Edit(20);
            Text(u"個）");
            Check(u"其他");
            Text(u"（");
            Edit(20);
            Text(u"個）");
        });
        Item(u"檢知區域警報裝置", 170, [&] {  // E23-E26
            Check(u"附設於檢知器");
            Text(u"（");
            Edit(20);
            Text(u"個）");
            Check(u"其他");
            Text(u"（");
            Edit(20);
            Text(u"個）");
        });
    });
    // This strip stands outside a Group, so nothing adds up its rows: the caption and the three
    // script cells must agree on the height of 4. At 200 apiece they fill the 800 page width.
    Cell(u"中繼器", 200, 4);
    ScriptCell(200, 4,
               u"設置數    個\n"  // E27-E28
               u"    回線");
    // The first line has neither hash signs nor spaces, so it is just a heading; the three names
    // under it become checkboxes.
    ScriptCell(200, 4,
               u"電源供給\n"  // E29-E31
               u"#專用方式#\n"
               u"#受信機供給方式#\n"
               u"#其他#");
    ScriptCell(200, 4,
               u"預備電源\n"  // E32-E33
               u"    V    AH");
    Group(u"緊急電源", 200, 2, [&] {  // E34-E40
        ContentCell(
            2,
            [&] {
                Check(u"專用");
                Check(u"共用");
            },
            [&] {
                Check(u"蓄電池設備");
                Edit(20);
                Text(u"V");
                Edit(20);
                Text(u"AH、");
                Check(u"發電機設備");
                Edit(20);
                Text(u"kVA");
            });
    });
    // Five circuits with four checkboxes give 5 × 4 = 20 elements. The first and last circuits
    // offer MI cable as their first choice and the middle three heat-resistant wire, so the rows
    // are not interchangeable.
    Group(u"配線", 30, 5, [&] {           // E41-E60
        Item(u"一般電源回路", 170, [&] {  // E41-E44
            Check(u"MI電纜");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"緊急電源回路", 170, [&] {  // E45-E48
            Check(u"耐熱電線");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"檢知器回路", 170, [&] {  // E49-E52
            Check(u"耐熱電線");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"警報回路", 170, [&] {  // E53-E56
            Check(u"耐熱電線");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"弱電回路（其他）", 170, [&] {  // E57-E60
            Check(u"MI電纜");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
    });
    AddRemarks(200, 600, 4);  // E61
}

CAM_PAGE_CLASS(TCAM12Frame)

}  // namespace casedesk::books

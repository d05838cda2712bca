// 緊急廣播設備概要表 (page kind 13).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Builds the emergency broadcast summary: one tall group for the broadcast equipment, then rows
// for power, wiring and remarks. Inside the group, single-line topics use Item, and taller ones
// use an inner Group whose stated height must agree with the lines it draws. The controller is
// used directly in one place, to wrap a long set of checkboxes within a cell. Elements count up in
// call order, 42 in the group and 60 in total.
class TCAM13Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM13Frame::CreateControls()
{
    auto& c = Controler();
    BeginPage(800, u"緊急廣播設備概要表");
    AddItemHeader();
    // Thirteen rows: five single-line items, two for the amplifier, three for automatic broadcast
    // and three for the speakers.
    Group(u"緊急廣播設備", 30, 13, [&] {  // E1-E42
        Item(u"方式", 170, [&] {          // E1-E3
            Check(u"專用");
            Check(u"業務兼用");
            Text(u"、回路數");
            Edit(100);
            Text(u"回路");
        });
        Group(u"擴音機", 170, 2, [&] {  // E4-E5
            Row([&] {
                Text(u"設置場所");
                Edit(500);
            });  // E4
            Row([&] {
                Text(u"額定輸出功率");
                Edit(200);
                Text(u"W");
            });  // E5
        });
        Item(u"操作部", 170, [&] {  // E6-E9
            Text(u"廣播區分");
            Check(u"一齊");
            Check(u"分區鳴動");
            Text(u"、設置場所");
            Edit(40);
            Text(u"樓");
            Edit(200);
        });
        Item(u"遠隔操作裝置", 170, [&] {  // E10-E13
            Check(u"有");
            Check(u"無");
            Text(u"設置場所");
            Edit(40);
            Text(u"樓");
            Edit(200);
        });
        Item(u"啟動裝置", 170, [&] {  // E14-E17
            Check(u"按鈕");
            Check(u"手動報警機");
            Check(u"緊急電話");
            Check(u"火警探測器連動");
        });
        Item(u"緊急電話", 170, [&] {  // E18-E22
            Check(u"有");
            Check(u"無");
            Text(u"，分機");
            Edit(20);
            Text(u"台、主機設置場所");
            Edit(40);
            Text(u"樓");
            Edit(200);
        });
        Group(u"自動廣播", 170, 3, [&] {  // E23-E29
            // Three rows are reserved for two blocks because the second block spreads over two
            // lines by itself.
            ContentCell(
                3,
                [&] {
                    Check(u"有");
                    Check(u"無");
                },
                [&] {
                    Text(u"啟動方式");
                    // Marks the position after the label, so that the line feed below continues
                    // the checkboxes under the first one and not under the label. Pop must follow
                    // to put the earlier margin back. The five checkboxes split three and two, E25
                    // to E29.
                    c.Push();
                    Check(u"按鈕");
                    Check(u"與手動報警機連動");
                    Check(u"與緊急電話連動");
                    c.LineFeed(1);
                    Check(u"與火警探測器連動");
                    Check(u"手動操作");
                    c.Pop();
                });
        });
        Group(u"揚聲器", 170, 3, [&] {  // E30-E42
            // By line there are four checkboxes, three checkboxes, then three pairs of checkbox
            // and number: 4 + 3 + 6 = 13 elements.
            ContentCell(
                3,
                [&] {
                    Check(u"二線式");
                    Check(u"三線式");
                    Text(u"，音量調整器");
                    Check(u"有");
                    Check(u"無");
                },
                [&] {
                    Text(u"設置方法");
                    Check(u"壁掛");
                    Check(u"埋入");
                    Check(u"其他");
                },
                [&] {
                    Text(u"揚聲器種類");
                    Check(u"L級");
                    Text(u"×");
                    Edit(30);
                    Text(u"個");
                    Check(u"M級");
                    Text(u"×");
                    Edit(30);
                    Text(u"個");
                    Check(u"S級");
                    Text(u"×");
                    Edit(30);
                    Text(u"個");
                });
        });
    });
    Item(u"緊急電源", 200, [&] {
        Check(u"別置型");
        Check(u"內藏型");
    });                       // E43-E44
    // The helper accounts for 15 elements, the same number as on the fire alarm page, so a change
    // inside it renumbers the remarks on both.
    AddAlarmWiringRows();     // E45-E59
    AddRemarks(200, 600, 4);  // E60
}

CAM_PAGE_CLASS(TCAM13Frame)

}  // namespace casedesk::books

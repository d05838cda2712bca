// 消防專用蓄水池概要表 (page kind 20).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM20Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM20Frame::CreateControls()
{
    BeginPage(800, u"消防專用蓄水池概要表");
    AddItemHeader();
    Group(u"方式", 30, 3, [&] {  // E1-E10
        Item(u"方式", 170, [&] {
            Check(u"自吸式");
            Check(u"加壓式");
        });                       // E1-E2
        Item(u"種別", 170, [&] {  // E3-E6
            Check(u"地下水池");
            Check(u"地上水槽");
            Check(u"別置");
            Check(u"其他");
        });
        Item(u"水量", 170, [&] {  // E7-E10
            Text(u"總水量");
            Edit(60);
            Text(u"m³ 有效水量");
            Edit(60);
            Text(u"m³");
            Check(u"專用");
            Check(u"兼用");
        });
    });
    Group(u"加壓送水裝置", 30, 7, [&] {              // E11-E24
        Item(u"設置位置", 170, [&] { Edit(150); });  // E11
        Group(u"消防幫浦", 170, 2, [&] {             // E12-E15
            ContentCell(
                2,
                [&] {
                    Check(u"專用");
                    Check(u"兼用");
                    Text(u"出水量");
                    Edit(60);
                    Text(u"l /min");
                },
                [&] {
                    Text(u"全揚程");
                    Edit(60);
                    Text(u"m");
                });
        });
        Item(u"電動機", 170, [&] {  // E16-E17
            Text(u"電壓");
            Edit(60);
            Text(u"V    輸出功率");
            Edit(60);
            Text(u"kW");
        });
        Group(u"呼水裝置", 170, 2, [&] {  // E18-E21
            ContentCell(
                2,
                [&] {
                    Text(u"有效容量");
                    Edit(60);
                    Text(u"l 、給水方法");
                    Edit(100);
                    Text(u"、呼水管");
                    Edit(30);
                    Text(u"A");
                },
                [&] {
                    Text(u"減水警報之種類及顯示場所");
                    Edit(200);
                });
        });
        Item(u"啟動裝置位置", 170, [&] {  // E22-E24
            Check(u"送水口位置");
            Check(u"防災中心內");
            Check(u"其他");
        });
    });
    Item(u"採水口", 200, [&] {
        Check(u"口徑75mm螺牙式");
        Check(u"口徑65mm快速接頭");
    });                                   // E25-E26
    Group(u"吸水管投入孔", 200, 2, [&] {  // E27-E28
        ContentCell(
            2,
            [&] {
                Text(u"投入孔尺寸  直徑");
                Edit(60);
                Text(u"㎝");
            },
            [&] {
                Text(u"投入孔之標示");
                Edit(100);
            });
    });
    AddRemarks(200, 600, 4);  // E29
}

CAM_PAGE_CLASS(TCAM20Frame)

}  // namespace casedesk::books

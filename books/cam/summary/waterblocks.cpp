// The row blocks the water-based tables share (page kinds 3 to 7). Numbers in the comments
// count from the block's first element.

#include "books/cam/summary/summarybook.h"

namespace casedesk::books {

void TCAMSummaryBook::AddWaterSourceRows(int nRows, const std::function<void()>& andThen)
{
    Group(u"水源", 30, nRows, [&] {
        Item(u"種別", 170, [&] {
            Check(u"地下水池");
            Check(u"地上水槽");
            Check(u"其他");
        });                       // +0-+2
        Item(u"水量", 170, [&] {  // +3-+6
            Text(u"總水量");
            Edit(60);
            Text(u"m³ 有效水量");
            Edit(60);
            Text(u"m³");
            Check(u"專用");
            Check(u"兼用");
        });
        if (andThen)
            andThen();
    });
}

// The fire pump: own or shared, pressure regulator, output and head; the motor's power.
void TCAMSummaryBook::AddFirePumpRows()
{
    Group(u"消防幫浦方式", 170, 3, [&] {  // +0-+6
        Group(u"消防幫浦", 100, 2, [&] {  // +0-+5
            Row([&] {                     // +0-+3
                Check(u"專用");
                Check(u"兼用");
                Text(u"、壓力調整裝置");
                Check(u"有");
                Check(u"無");
            });
            Row([&] {  // +4-+5
                Text(u"出水量");
                Edit(100);
                Text(u"l/min、全揚程");
                Edit(100);
                Text(u"m");
            });
        });
        Item(u"電動機", 100, [&] {
            Text(u"輸出功率");
            Edit(100);
            Text(u"kW");
        });  // +6
    });
}

// The gravity tank's head; the pressure tank's pressure, volume and pump.
void TCAMSummaryBook::AddTankRows()
{
    Item(u"重力水箱方式", 170, [&] {
        Text(u"有效落差");
        Edit(80);
        Text(u"m");
    });                                   // +0
    Group(u"壓力水箱方式", 170, 2, [&] {  // +1-+4
        Row([&] {                         // +1-+2
            Text(u"加壓壓力");
            Edit(80);
            Text(u"kgf/㎝2、容量 ");
            Edit(80);
            Text(u"l");
        });
        Row([&] {  // +3-+4
            Text(u"加壓裝置  容量");
            Edit(80);
            Text(u"m³/min、動力");
            Edit(80);
            Text(u"kW");
        });
    });
}

// Riser size, use and material; valves.
void TCAMSummaryBook::AddPipingRows()
{
    Group(u"配管", 30, 3, [&] {       // +0-+7
        Group(u"立管", 170, 2, [&] {  // +0-+5
            Row([&] {                 // +0-+2
                Text(u"立管口徑");
                Edit(80);
                Text(u"A、");
                Check(u"專用");
                Check(u"兼用");
            });
            Row([&] {  // +3-+5
                Text(u"立管材質");
                Check(u"CNS6445");
                Check(u"CNS4626");
                Check(u"其他");
            });
        });
        Item(u"閥類", 170, [&] {
            Check(u"止水閥");
            Check(u"逆止閥");
        });  // +6-+7
    });
}

// Emergency-power and operating circuits.
void TCAMSummaryBook::AddWiringRows()
{
    Group(u"配線", 30, 2, [&] {           // +0-+6
        Item(u"緊急電源回路", 170, [&] {  // +0-+2
            Check(u"耐燃電線");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"操作回路", 170, [&] {  // +3-+6
            Check(u"耐熱電線");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
    });
}

}  // namespace casedesk::books

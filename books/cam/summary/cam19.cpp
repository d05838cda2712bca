// 連結送水管概要表 (page kind 19).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM19Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // The fifteen outlet columns of one row, two rows high.
    void AddOutlets();
};

void TCAM19Frame::CreateControls()
{
    BeginPage(800, u"連結送水管概要表");
    AddItemHeader();
    Item(u"方式", 200, [&] {
        Check(u"乾式");
        Check(u"濕式");
    });  // E1-E2
    Item(u"送水口數", 200, [&] {
        Text(u"雙口型");
        Edit(60);
        Text(u"個");
    });  // E3
    Item(u"系統數", 200, [&] {
        Edit(60);
        Text(u"套");
    });                             // E4
    Item(u"出水口位置", 200, [&] {  // E5-E7
        Check(u"排煙室內");
        Check(u"樓梯間內");
        Check(u"樓梯間等附近");
    });
    Group(u"出水口設置數", 30, 6, [&] {  // E8-E52
        Cell(u"樓  層", 170, 2);
        AddOutlets();  // E8-E22
        Cell(u"單口型", 170, 2);
        AddOutlets();  // E23-E37
        Cell(u"雙口型", 170, 2);
        AddOutlets();  // E38-E52
    });
    Group(u"配管", 30, 4, [&] {       // E53-E63
        Group(u"立管", 170, 2, [&] {  // E53-E58
            ContentCell(
                2,
                [&] {
                    Text(u"立管");
                    Check(u"專用");
                    Check(u"兼用");
                    Text(u"口徑");
                    Edit(80);
                    Text(u"A");
                },
                [&] {
                    Text(u"立管材質");
                    Check(u"CNS6445");
                    Check(u"CNS4626");
                    Check(u"其他");
                });
        });
        Item(u"接頭", 170, [&] {
            Check(u"法蘭");
            Check(u"非法蘭");
            Check(u"其他");
        });  // E59-E61
        Item(u"閥類", 170, [&] {
            Check(u"止水閥");
            Check(u"逆止閥");
        });  // E62-E63
    });
    Group(u"加壓送水裝置", 30, 4, [&] {  // E64-E74
        Item(u"設置位置", 170, [&] {     // E64-E66
            Edit(150);
            Text(u"壓力調整裝置");
            Check(u"有");
            Check(u"無");
        });
        Item(u"消防幫浦", 170, [&] {  // E67-E69
            Text(u"出水量");
            Edit(60);
            Text(u"l /min×全揚程");
            Edit(60);
            Text(u"m×口徑");
            Edit(60);
            Text(u"mm");
        });
        Item(u"電動機", 170, [&] {  // E70-E71
            Text(u"電壓");
            Edit(60);
            Text(u"V    輸出功率");
            Edit(60);
            Text(u"kW");
        });
        Item(u"啟動裝置位置", 170, [&] {  // E72-E74
            Check(u"送水口位置");
            Check(u"防災中心內");
            Check(u"其他");
        });
    });
    Item(u"屋頂水箱容量", 200, [&] {
        Edit(100);
        Text(u"m³");
    });  // E75
    Item(u"中繼水箱容量", 200, [&] {
        Edit(100);
        Text(u"m³");
    });                                   // E76
    Group(u"配線", 30, 2, [&] {           // E77-E83
        Item(u"緊急電源回路", 170, [&] {  // E77-E79
            Check(u"耐燃電線");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"操作回路", 170, [&] {  // E80-E83
            Check(u"耐熱電線");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
    });
    AddRemarks(200, 600, 4);  // E84
}

void TCAM19Frame::AddOutlets()
{
    Fulls(15, 40, 2);
}

CAM_PAGE_CLASS(TCAM19Frame)

}  // namespace casedesk::books

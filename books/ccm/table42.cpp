// The inspection table of page kind 42, 簡易自動滅火設備.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Builds the page for simple automatic extinguishing equipment from label cells and result rows
// under three banners. Stored-pressure and pressurised containers have separate groups in both the
// appearance and the performance part. No equipment name rows come first, so element 1 belongs to
// the first result row. Group spans count rows while elements follow the number of result rows
// placed: an item two rows high still adds four elements, so rows times four does not give the
// element count in every group.
class TCCM42Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM42Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"簡 易 自 動 滅 火 設 備", 675);
    AddResultHeader();
    AddAppearanceBanner();
    // Six rows but 20 elements: four single items and the double-height 壓 力 表 make five result
    // rows of four.
    Group(u"蓄壓式滅火藥劑儲存容器等", 25, 6, Pt8, [&] {  // elements 1–20
        Group(u"滅火藥劑儲存容器", 70, 3, [&] {
            Cell(u"外    形", 65);
            AddResultRow(1);
            Cell(u"設置狀況", 65);
            AddResultRow(1);
            Cell(u"標    示", 65);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        // The label and its result row need the same height, here 2, so that the next line starts
        // level.
        Cell(u"壓 力 表", 135, 2);
        AddResultRow(2);
    });
    // 4 + 1 + 6 + 1 rows make the 12; all are single height, so 12 x 4 gives 48 elements.
    Group(u"加壓式滅火藥劑儲存容器等", 25, 12, [&] {  // elements 21–68
        Group(u"滅火藥劑儲存容器", 70, 4, [&] {
            Cell(u"外    形", 65);
            AddResultRow(1);
            Cell(u"設置狀況", 65);
            AddResultRow(1);
            Cell(u"標    示", 65);
            AddResultRow(1);
            Cell(u"安全裝置", 65);
            AddResultRow(1);
        });
        Cell(u"容 器 閥", 135);
        AddResultRow(1);
        // At its deepest the label column is 25 + 25 + 35 + 75 = 160. The plain items in this
        // group are 110 wide because they also cover the 35 of the nested heading.
        Group(u"加壓用氣體容器等", 25, 6, [&] {
            Group(u"加壓氣體容器", 35, 3, [&] {
                Cell(u"外    形", 75);
                AddResultRow(1);
                Cell(u"設置狀況", 75);
                AddResultRow(1);
                Cell(u"標    示", 75);
                AddResultRow(1);
            });
            Cell(u"容器閥等", 110);
            AddResultRow(1);
            Cell(u"容器閥開放裝置", 110, 1, Pt8);
            AddResultRow(1);
            Cell(u"壓力調整器", 110);
            AddResultRow(1);
        });
        Cell(u"連結管 集合管", 135);
        AddResultRow(1);
    });
    Group(u"啟動裝置", 25, 7, [&] {  // elements 69–88
        Group(u"手動啟動裝置", 50, 3, [&] {
            // Supplies two of the group's three rows and eight elements. The argument is the item
            // width: 25 + 50 + 85 = 160.
            AddSurroundingsAndShapeRows(85);
            Cell(u"電源表示燈", 85);
            AddResultRow(1);
        });
        // Two double-height items fill the four rows with eight elements. With the twelve of the
        // manual group that makes 20 elements over the outer group's seven rows.
        Group(u"自動啟動裝置", 50, 4, [&] {
            Cell(u"火災探測\n裝置", 85, 2);
            AddResultRow(2);
            Cell(u"自動手動\n切換裝置", 85, 2);
            AddResultRow(2);
        });
    });
    Group(u"控制裝置", 25, 6, [&] {  // elements 89–112
        // The helper fills both rows of the group, so nothing else may be added without raising
        // the span.
        Group(u"控制盤", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
        Cell(u"系統狀態指示器或電源燈", 135, 1, Pt8);
        AddResultRow(1);
        Cell(u"開關類", 135);
        AddResultRow(1);
        Cell(u"標  示", 135);
        AddResultRow(1);
        Cell(u"備用品等", 135);
        AddResultRow(1);
    });
    Cell(u"配    管", 160);
    AddResultRow(1);             // elements 113–116
    Group(u"噴頭", 60, 2, [&] {  // elements 117–124
        Cell(u"外    形", 100);
        AddResultRow(1);
        Cell(u"放射障礙", 100);
        AddResultRow(1);
    });
    Group(u"瓦斯遮斷閥", 60, 2, [&] {  // elements 125–132
        Cell(u"外    形", 100);
        AddResultRow(1);
        Cell(u"標    示", 100);
        AddResultRow(1);
    });
    Cell(u"防護對象", 160);
    AddResultRow(1);                 // elements 133–136
    Group(u"緊急電源", 60, 2, [&] {  // elements 137–144
        Cell(u"外    形", 100);
        AddResultRow(1);
        Cell(u"標    示", 100);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    // Two cells side by side replace a Group: 100 + 60 = 160. Both are two rows high, as is the
    // single result row beside them.
    Cell(u"蓄壓式滅火藥劑儲存容器", 100, 2);  // elements 145–148
    Cell(u"滅火藥劑量", 60, 2);
    AddResultRow(2);
    // 1 + 5 + 1 rows make the seven, but one item is double height, so six result rows give 24
    // elements.
    Group(u"加壓式滅火藥劑儲存容器等", 25, 7, Pt8, [&] {  // elements 149–172
        Cell(u"滅火藥劑量", 135);
        AddResultRow(1);
        Group(u"加壓用氣體容器", 35, 5, [&] {
            Cell(u"氣體量", 100);
            AddResultRow(1);
            // One single and one double item make the three rows, and 25 + 35 + 35 + 65 keeps the
            // label column at 160.
            Group(u"容器閥裝置", 35, 3, [&] {
                Cell(u"電氣式", 65);
                AddResultRow(1);
                Cell(u"鋼索牽引之彈簧式", 65, 2);
                AddResultRow(2);
            });
            Cell(u"壓力調整器", 100);
            AddResultRow(1);
        });
        Cell(u"連結管、集合管", 135);
        AddResultRow(1);
    });
    Group(u"啟動用氣體容器等", 60, 2, Pt8, [&] {  // elements 173–180
        Cell(u"氣 體 量", 100);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 100, 1, Pt8);
        AddResultRow(1);
    });
    Cell(u"操作管", 160);
    AddResultRow(1);                 // elements 181–184
    // Five manual and four automatic rows fill the nine; all are single height, so 9 x 4 gives 36
    // elements.
    Group(u"啟動裝置", 25, 9, [&] {  // elements 185–220
        Group(u"手動啟動裝置", 35, 5, [&] {
            Cell(u"操作箱", 100);
            AddResultRow(1);
            Cell(u"警報用開關", 100);
            AddResultRow(1);
            Cell(u"按鈕等", 100);
            AddResultRow(1);
            Cell(u"標示燈", 100);
            AddResultRow(1);
            Cell(u"斷線偵測", 100);
            AddResultRow(1);
        });
        Group(u"自動啟動裝置", 35, 4, [&] {
            Cell(u"火災探測裝置", 100);
            AddResultRow(1);
            Cell(u"切換裝置", 100);
            AddResultRow(1);
            Cell(u"切換表示燈", 100);
            AddResultRow(1);
            Cell(u"斷線偵測", 100);
            AddResultRow(1);
        });
    });
    // 控制裝置 also has six rows in the appearance part, but with other items, so the two groups are
    // maintained separately.
    Group(u"控制裝置", 25, 6, [&] {  // elements 221–244
        Cell(u"開 關 類", 135);
        AddResultRow(1);
        Cell(u"保險絲類", 135);
        AddResultRow(1);
        Cell(u"繼 電 器", 135);
        AddResultRow(1);
        Cell(u"標 示 燈", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
        Cell(u"接    地", 135);
        AddResultRow(1);
    });
    Group(u"緊急電源", 25, 4, [&] {  // elements 245–260
        Cell(u"端子電壓", 135);
        AddResultRow(1);
        Cell(u"切換裝置", 135);
        AddResultRow(1);
        Cell(u"充電裝置", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
    });
    // The same heading was 60 + 100 in the appearance part and is 25 + 135 here; both come to 160.
    Group(u"噴頭", 25, 2, [&] {  // elements 261–268
        Cell(u"噴    嘴", 135);
        AddResultRow(1);
        Cell(u"噴 嘴 蓋", 135);
        AddResultRow(1);
    });
    AddOverallBanner();
    Group(u"局部放射方式", 25, 4, Pt8, [&] {  // elements 269–284
        Cell(u"警報裝置", 135);
        AddResultRow(1);
        Cell(u"啟動裝置", 135);
        AddResultRow(1);
        Cell(u"試驗氣體有無洩漏", 135);
        AddResultRow(1);
        Cell(u"瓦斯遮斷閥有無動作", 135, 1, Pt8);
        AddResultRow(1);
    });
    // The remarks take one element and the instruments 24, from 284 up to 309.
    AddRemarks(10);        // element 285
    AddInstrumentTable();  // elements 286–309
}

CCM_PAGE_CLASS(TCCM42Frame)

}  // namespace casedesk::books

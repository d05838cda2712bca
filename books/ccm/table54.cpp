// The inspection table of page kind 54, 惰性氣體(______)滅火設備檢查表(設備方式:□全區□局部□移動式).

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM54Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM54Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    c.BorderScript2(
        675, 1,
        u"惰 性 氣 體 (______) 滅 火 設 備 檢 查 表   (設備方式:□全區□局部□移動式)"_s);  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"滅火藥劑儲存容器等", 25, 9, [&] {  // elements 5–32
        Group(u"滅火藥劑儲存容器", 70, 2, [&] {
            Cell(u"外形", 65);
            AddResultRow(1);
            Cell(u"設置狀況", 65);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
        Cell(u"警報裝置等\n(限使用CO2低壓)", 135, 2);
        AddResultRow(2);
        Cell(u"自動冷凍機\n(限使用CO2低壓)", 135, 2);
        AddResultRow(2);
        Cell(u"連結管．集合管", 135);
        AddResultRow(1);
    });
    Group(u"啟動用氣體容器等", 25, 4, Pt8, [&] {  // elements 33–48
        Group(u"啟動用氣體容器", 70, 2, [&] {
            Cell(u"外形", 65);
            AddResultRow(1);
            Cell(u"標示", 65);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
    });
    Group(u"選擇閥", 25, 4, [&] {  // elements 49–64
        Group(u"本體", 70, 2, [&] {
            Cell(u"外形", 65);
            AddResultRow(1);
            Cell(u"標示", 65);
            AddResultRow(1);
        });
        Group(u"開放裝置", 70, 2, [&] {
            Cell(u"電氣式", 65);
            AddResultRow(1);
            Cell(u"氣壓式", 65);
            AddResultRow(1);
        });
    });
    Cell(u"操作管．逆止閥", 160);
    AddResultRow(1);                 // elements 65–68
    Group(u"啟動裝置", 25, 6, [&] {  // elements 69–88
        Group(u"手動啟動裝置", 35, 3, [&] {
            Cell(u"周圍狀況", 100);
            AddResultRow(1);
            Cell(u"外形", 100);
            AddResultRow(1);
            Cell(u"電源表示燈", 100);
            AddResultRow(1);
        });
        Group(u"自動啟動裝置", 35, 3, [&] {
            Cell(u"火災探測裝置", 100, 2);
            AddResultRow(2);
            Cell(u"切換裝置", 100);
            AddResultRow(1);
        });
    });
    Cell(u"警報裝置", 160);
    AddResultRow(1);                 // elements 89–92
    Group(u"控制裝置", 25, 6, [&] {  // elements 93–116
        Group(u"控制盤", 55, 2, [&] {
            Cell(u"周圍狀況", 80);
            AddResultRow(1);
            Cell(u"外形", 80);
            AddResultRow(1);
        });
        Cell(u"電壓計", 135);
        AddResultRow(1);
        Cell(u"開關類", 135);
        AddResultRow(1);
        Cell(u"標示", 135);
        AddResultRow(1);
        Cell(u"備用品等", 135);
        AddResultRow(1);
    });
    Cell(u"配管", 160);
    AddResultRow(1);  // elements 117–120
    Cell(u"放射表示燈", 160);
    AddResultRow(1);  // elements 121–124
    Cell(u"壓力上昇防止裝置", 160);
    AddResultRow(1);             // elements 125–128
    Group(u"噴頭", 25, 2, [&] {  // elements 129–136
        Cell(u"外形", 135);
        AddResultRow(1);
        Cell(u"放射障礙", 135);
        AddResultRow(1);
    });
    Group(u"防護區劃", 35, 2, [&] {  // elements 137–144
        Cell(u"區劃變更及氣密", 125);
        AddResultRow(1);
        Cell(u"開口部自動關閉", 125);
        AddResultRow(1);
    });
    Group(u"緊急電源", 35, 2, [&] {  // elements 145–152
        Cell(u"外形", 125);
        AddResultRow(1);
        Cell(u"標示", 125);
        AddResultRow(1);
    });
    Group(u"皮管等\n(限使用CO2移動式)", 95, 2, Pt6, [&] {  // elements 153–160
        Cell(u"周圍狀況", 65);
        AddResultRow(1);
        Cell(u"外形", 65);
        AddResultRow(1);
    });
    Cell(u"標示燈及標示", 160);
    AddResultRow(1);  // elements 161–164
    AddPerformanceBanner();
    // The last cell of this group is 25 pixels wide and has no result row: the group's eighth
    // row stays open to its right, and the next block begins at the left edge of that row.
    // Stored pages depend on this layout as it is.
    Group(u"滅火藥劑儲存容器等", 25, 8, [&] {  // elements 165–192
        Group(u"高壓式", 25, 3, [&] {
            Cell(u"滅火藥劑量", 110);
            AddResultRow(1);
            Group(u"容器閥開放裝置", 55, 2, Pt8, [&] {
                Cell(u"電氣式", 55);
                AddResultRow(1);
                Cell(u"氣壓式", 55);
                AddResultRow(1);
            });
        });
        Group(u"低壓式", 25, 4, [&] {
            Cell(u"滅火藥劑量", 110);
            AddResultRow(1);
            Cell(u"液面計及壓力表", 110, 1, Pt8);
            AddResultRow(1);
            Cell(u"警報裝置等", 110);
            AddResultRow(1);
            Cell(u"自動冷涷機", 110);
            AddResultRow(1);
        });
        Cell(u"連結管及集合管", 25);
    });
    Group(u"啟動用氣體容器", 70, 2, [&] {  // elements 193–200
        Cell(u"氣體量", 90);
        AddResultRow(1);
        Cell(u"容氣閥開放裝置", 90, 1, Pt8);
        AddResultRow(1);
    });
    Group(u"選擇閥", 25, 3, [&] {  // elements 201–212
        Cell(u"閥本體", 135);
        AddResultRow(1);
        Group(u"開放裝置", 70, 2, [&] {
            Cell(u"電氣式", 65);
            AddResultRow(1);
            Cell(u"氣壓式", 65);
            AddResultRow(1);
        });
    });
    Cell(u"操作管及逆止閥", 160);
    AddResultRow(1);               // elements 213–216
    AddGasReleaseControlBlocks();  // elements 217–292
    Cell(u"壓力上昇防止裝置", 160);
    AddResultRow(1);                 // elements 293–296
    Group(u"防護區劃", 35, 3, [&] {  // elements 297–308
        Group(u"自動關閉", 70, 2, [&] {
            Cell(u"電氣式", 55);
            AddResultRow(1);
            Cell(u"氣壓式", 55);
            AddResultRow(1);
        });
        Cell(u"換氣裝置", 125);
        AddResultRow(1);
    });
    Group(u"緊急電源", 25, 4, [&] {  // elements 309–324
        Cell(u"端子電壓", 135);
        AddResultRow(1);
        Cell(u"切換裝置", 135);
        AddResultRow(1);
        Cell(u"充電裝置", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
    });
    Group(u"皮管等", 25, 4, [&] {  // elements 325–340
        Cell(u"皮管", 135);
        AddResultRow(1);
        Cell(u"管盤", 135);
        AddResultRow(1);
        Cell(u"噴嘴", 135);
        AddResultRow(1);
        Cell(u"噴嘴開關閥", 135);
        AddResultRow(1);
    });
    Cell(u"耐震措施", 160);
    AddResultRow(1);  // elements 341–344
    AddOverallBanner();
    Group(u"全區放射方式", 25, 6, [&] {  // elements 345–368
        Cell(u"警報裝置", 135);
        AddResultRow(1);
        Cell(u"遲延裝置", 135);
        AddResultRow(1);
        Cell(u"開口部自動關閉裝置", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"啟動裝置、選擇閥", 135);
        AddResultRow(1);
        Cell(u"試驗用氣體有無洩漏", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"放射表示燈", 135);
        AddResultRow(1);
    });
    Group(u"局部放射方式", 25, 3, Pt8, [&] {  // elements 369–380
        Cell(u"警報裝置", 135);
        AddResultRow(1);
        Cell(u"啟動裝置、選擇閥", 135);
        AddResultRow(1);
        Cell(u"二氧化碳無洩漏", 135);
        AddResultRow(1);
    });
    Group(u"移動式", 25, 2, [&] {  // elements 381–388
        Cell(u"瞄子開關閥", 135);
        AddResultRow(1);
        Cell(u"二氧化碳無洩漏", 135);
        AddResultRow(1);
    });
    AddRemarks(10);        // element 389
    AddInstrumentTable();  // elements 390–413
}

CCM_PAGE_CLASS(TCCM54Frame)

}  // namespace casedesk::books

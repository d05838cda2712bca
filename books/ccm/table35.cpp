// The inspection table of page kind 35, 惰性氣體滅火設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM35Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM35Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"惰 性 氣 體 滅 火 設 備 檢 查 表", 675);
    AddFloodingModeLine();  // element 1
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"滅火藥劑儲存容器等", 25, 5, Pt6, [&] {  // elements 2–21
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
        Cell(u"連結管．集合管", 135);
        AddResultRow(1);
    });
    Group(u"啟動用氣體容器等", 25, 4, Pt6, [&] {  // elements 22–37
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
    Group(u"選擇閥", 25, 4, [&] {  // elements 38–53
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
    AddResultRow(1);                 // elements 54–57
    Group(u"啟動裝置", 25, 6, [&] {  // elements 58–77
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
    AddResultRow(1);                 // elements 78–81
    Group(u"控制裝置", 25, 6, [&] {  // elements 82–105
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
    AddResultRow(1);  // elements 106–109
    Cell(u"放射表示燈", 160);
    AddResultRow(1);  // elements 110–113
    Cell(u"壓力上昇防止裝置", 160);
    AddResultRow(1);             // elements 114–117
    Group(u"噴頭", 25, 2, [&] {  // elements 118–125
        Cell(u"外形", 135);
        AddResultRow(1);
        Cell(u"放射障礙", 135);
        AddResultRow(1);
    });
    Group(u"防護區劃", 35, 2, [&] {  // elements 126–133
        Cell(u"區劃變更及氣密", 125);
        AddResultRow(1);
        Cell(u"開口部自動關閉", 125);
        AddResultRow(1);
    });
    Group(u"緊急電源", 35, 2, [&] {  // elements 134–141
        Cell(u"外形", 125);
        AddResultRow(1);
        Cell(u"標示", 125);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    Group(u"滅火藥劑儲存容器", 25, 3, Pt6, [&] {  // elements 142–153
        Cell(u"滅火藥劑量", 135);
        AddResultRow(1);
        Group(u"容器閥開放裝置", 70, 2, [&] {
            Cell(u"電氣式", 65);
            AddResultRow(1);
            Cell(u"氣壓式", 65);
            AddResultRow(1);
        });
    });
    Group(u"啟動用氣體容器", 70, 2, [&] {  // elements 154–161
        Cell(u"氣體量", 90);
        AddResultRow(1);
        Cell(u"容氣閥開放裝置", 90, 1, Pt8);
        AddResultRow(1);
    });
    Group(u"選擇閥", 25, 3, [&] {  // elements 162–173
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
    AddResultRow(1);               // elements 174–177
    AddGasReleaseControlBlocks();  // elements 178–253
    Cell(u"壓力上昇防止裝置", 160);
    AddResultRow(1);                 // elements 254–257
    Group(u"防護區劃", 35, 3, [&] {  // elements 258–269
        Group(u"自動關閉", 70, 2, [&] {
            Cell(u"電氣式", 55);
            AddResultRow(1);
            Cell(u"氣壓式", 55);
            AddResultRow(1);
        });
        Cell(u"換氣裝置", 125);
        AddResultRow(1);
    });
    Group(u"緊急電源", 25, 4, [&] {  // elements 270–285
        Cell(u"端子電壓", 135);
        AddResultRow(1);
        Cell(u"切換裝置", 135);
        AddResultRow(1);
        Cell(u"充電裝置", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
    });
    Cell(u"耐震措施", 160);
    AddResultRow(1);  // elements 286–289
    AddOverallBanner();
    Group(u"全區放射方式", 25, 6, [&] {  // elements 290–313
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
    AddRemarks(10);        // element 314
    AddInstrumentTable();  // elements 315–338
}

CCM_PAGE_CLASS(TCCM35Frame)

}  // namespace casedesk::books

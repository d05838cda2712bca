// The inspection table of page kind 34, 鹵化烴滅火設備檢查表.
// AddGasReleaseControlBlocks is shared with tables 35 and 54.
// AddFloodingModeLine is shared with table 35.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM34Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddFloodingModeLine()
{
    auto& c = Controler();
    c.OffSet(500, -1);
    c.Script(999, 999, u"(設備方式:#全區#)"_s);  // element 1
    c.LineFeed(1);
}

void TCCMBook::AddGasReleaseControlBlocks()
{
    Group(u"啟動裝置", 25, 9, [&] {  // 36 elements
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
    Group(u"警報裝置", 35, 2, [&] {  // 8 elements
        Cell(u"音響", 125);
        AddResultRow(1);
        Cell(u"音聲", 125);
        AddResultRow(1);
    });
    Group(u"控制裝置", 25, 7, [&] {  // 28 elements
        Cell(u"開關類", 135);
        AddResultRow(1);
        Cell(u"遲延裝置", 135);
        AddResultRow(1);
        Cell(u"保險絲類", 135);
        AddResultRow(1);
        Cell(u"繼電器", 135);
        AddResultRow(1);
        Cell(u"標示燈", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
        Cell(u"接地", 135);
        AddResultRow(1);
    });
    Cell(u"放射表示燈", 160);
    AddResultRow(1);  // 4 elements
}

void TCCM34Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"鹵 化 烴 滅 火 設 備 檢 查 表", 675);
    AddFloodingModeLine();  // element 1
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"蓄壓式滅火藥劑儲存容器等", 25, 5, Pt6, [&] {  // elements 2–21
        Group(u"滅火藥劑儲存容器", 65, 2, [&] {
            Cell(u"外 形", 70);
            AddResultRow(1);
            Cell(u"設置狀況", 70);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
        Cell(u"連結管 集合管", 135);
        AddResultRow(1);
    });
    Group(u"加壓式滅火藥劑儲存容器等", 25, 13, [&] {  // elements 22–73
        Group(u"滅火藥劑儲存容器", 35, 4, [&] {
            Cell(u"外形", 100);
            AddResultRow(1);
            Cell(u"設置狀況", 100);
            AddResultRow(1);
            Cell(u"標示", 100);
            AddResultRow(1);
            Cell(u"安全裝置", 100);
            AddResultRow(1);
        });
        Cell(u"放出閥", 135);
        AddResultRow(1);
        Cell(u"閥類", 135);
        AddResultRow(1);
        Group(u"加壓用氣體容器等", 25, 6, [&] {
            Group(u"加壓氣體容器", 35, 3, [&] {
                Cell(u"外形", 75);
                AddResultRow(1);
                Cell(u"設置狀況", 75);
                AddResultRow(1);
                Cell(u"標示", 75);
                AddResultRow(1);
            });
            Cell(u"容器閥等", 110);
            AddResultRow(1);
            Cell(u"容器閥開放裝置", 110, 1, Pt10);
            AddResultRow(1);
            Cell(u"壓力調整器", 110);
            AddResultRow(1);
        });
        Cell(u"連結管 集合管", 135);
        AddResultRow(1);
    });
    Group(u"啟動用氣體容器等", 25, 4, Pt6, [&] {  // elements 74–89
        Group(u"啟動用氣體容器", 75, 2, [&] {
            Cell(u"外形", 60);
            AddResultRow(1);
            Cell(u"標示", 60);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
    });
    Group(u"選擇閥", 25, 4, [&] {  // elements 90–105
        Group(u"本體", 75, 2, [&] {
            Cell(u"外形", 60);
            AddResultRow(1);
            Cell(u"標示", 60);
            AddResultRow(1);
        });
        Group(u"開放裝置", 75, 2, [&] {
            Cell(u"電氣式", 60);
            AddResultRow(1);
            Cell(u"氣壓式", 60);
            AddResultRow(1);
        });
    });
    Cell(u"操作管及逆止閥", 160);
    AddResultRow(1);                 // elements 106–109
    Group(u"啟動裝置", 25, 5, [&] {  // elements 110–129
        Group(u"手動啟動裝置", 50, 3, [&] {
            Cell(u"周圍狀況", 85);
            AddResultRow(1);
            Cell(u"外形", 85);
            AddResultRow(1);
            Cell(u"電源表示燈", 85);
            AddResultRow(1);
        });
        Group(u"自動啟動裝置", 50, 2, [&] {
            Cell(u"火災探測裝置", 85, 1, Pt10);
            AddResultRow(1);
            Cell(u"切換裝置", 85);
            AddResultRow(1);
        });
    });
    Cell(u"警報裝置", 160);
    AddResultRow(1);                 // elements 130–133
    Group(u"控制裝置", 25, 6, [&] {  // elements 134–157
        Group(u"控制盤", 50, 2, [&] {
            Cell(u"周圍狀況", 85);
            AddResultRow(1);
            Cell(u"外形", 85);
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
    AddResultRow(1);  // elements 158–161
    Cell(u"放射表示燈", 160);
    AddResultRow(1);             // elements 162–165
    Group(u"噴頭", 25, 2, [&] {  // elements 166–173
        Cell(u"外形", 135);
        AddResultRow(1);
        Cell(u"放射障礙", 135);
        AddResultRow(1);
    });
    Group(u"防護區劃", 35, 2, [&] {  // elements 174–181
        Cell(u"區劃變更及氣密", 125);
        AddResultRow(1);
        Cell(u"開口部自動關閉", 125);
        AddResultRow(1);
    });
    Group(u"緊急電源", 35, 2, [&] {  // elements 182–189
        Cell(u"外形", 125);
        AddResultRow(1);
        Cell(u"標示", 125);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    Group(u"蓄壓式滅火藥劑儲存容器", 45, 3, Pt10, [&] {  // elements 190–201
        Cell(u"滅火藥劑量", 115);
        AddResultRow(1);
        Group(u"容器閥開放裝置", 65, 2, [&] {
            Cell(u"電氣式", 50);
            AddResultRow(1);
            Cell(u"氣壓式", 50);
            AddResultRow(1);
        });
    });
    Group(u"加壓式滅火藥劑儲存容器等", 35, 8, [&] {  // elements 202–233
        Cell(u"滅火藥劑量", 125);
        AddResultRow(1);
        Cell(u"放出閥", 125);
        AddResultRow(1);
        Cell(u"閥類等", 125);
        AddResultRow(1);
        Group(u"加壓用氣體容器", 35, 4, [&] {
            Cell(u"氣體量", 90);
            AddResultRow(1);
            Group(u"容器閥裝置", 35, 2, Pt10, [&] {
                Cell(u"電氣式", 55);
                AddResultRow(1);
                Cell(u"氣壓式", 55);
                AddResultRow(1);
            });
            Cell(u"壓力調整器", 90);
            AddResultRow(1);
        });
        Cell(u"連結管集合管", 125);
        AddResultRow(1);
    });
    Group(u"啟動用氣體容氣等", 70, 2, [&] {  // elements 234–241
        Cell(u"氣體量", 90);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 90, 1, Pt8);
        AddResultRow(1);
    });
    Group(u"選擇閥", 25, 3, [&] {  // elements 242–253
        Cell(u"閥本體", 135);
        AddResultRow(1);
        Group(u"開放裝置", 35, 2, [&] {
            Cell(u"電氣式", 100);
            AddResultRow(1);
            Cell(u"氣壓式", 100);
            AddResultRow(1);
        });
    });
    Cell(u"操作管．逆止閥", 160);
    AddResultRow(1);                 // elements 254–257
    AddGasReleaseControlBlocks();    // elements 258–333
    Group(u"防護區劃", 25, 3, [&] {  // elements 334–345
        Group(u"自動關閉", 35, 2, [&] {
            Cell(u"電氣式", 100);
            AddResultRow(1);
            Cell(u"氣壓式", 100);
            AddResultRow(1);
        });
        Cell(u"換氣裝置", 135);
        AddResultRow(1);
    });
    Group(u"緊急電源", 25, 4, [&] {  // elements 346–361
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
    AddResultRow(1);  // elements 362–365
    AddOverallBanner();
    Group(u"全區放射方式", 25, 6, [&] {  // elements 366–389
        Cell(u"警報方式", 135);
        AddResultRow(1);
        Cell(u"遲延裝置", 135);
        AddResultRow(1);
        Cell(u"開口部自動關閉裝置", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"啟動裝置選擇閥", 135);
        AddResultRow(1);
        Cell(u"試驗用氣體有無洩漏", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"放射表示燈", 135);
        AddResultRow(1);
    });
    AddRemarks(10);        // element 390
    AddInstrumentTable();  // elements 391–414
}

CCM_PAGE_CLASS(TCCM34Frame)

}  // namespace casedesk::books

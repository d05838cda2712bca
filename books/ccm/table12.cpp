// The inspection table of page kind 12, 緊急廣播設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM12Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM12Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"緊 急 廣 播 設 備 檢 查 表", 675);
    Cell(u"檢修設備\n名稱", 80, 2);  // elements 1–4
    Cell(u"操作裝置", 80, 2);
    Cell(u"製造廠：", 70);
    c.FullEditText(175, 1);
    c.OffSet(-245, 1);
    Cell(u"型  號：", 70);
    c.FullEditText(175, 1);
    c.OffSet(0, -1);
    Group(u"增幅器", 70, 2, [&] {
        Cell(u"製造廠：", 70);
        c.FullEditText(130, 1);
        Cell(u"型  號：", 70);
        c.FullEditText(130, 1);
    });
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"緊急電源\n(內藏型)", 75, 2, [&] {  // elements 5–12
        Cell(u"外形", 85);
        AddResultRow(1);
        Cell(u"標示", 85);
        AddResultRow(1);
    });
    Group(u"擴音機、操作裝置及遠隔操作裝置", 75, 7, [&] {  // elements 13–40
        Cell(u"周圍狀況", 85);
        AddResultRow(1);
        Cell(u"外形", 85);
        AddResultRow(1);
        Cell(u"電壓表", 85);
        AddResultRow(1);
        Cell(u"開關類", 85);
        AddResultRow(1);
        Cell(u"保護板", 85);
        AddResultRow(1);
        Cell(u"標示", 85);
        AddResultRow(1);
        Cell(u"預備品", 85);
        AddResultRow(1);
    });
    Group(u"啟動裝置", 75, 2, [&] {  // elements 41–48
        AddSurroundingsAndShapeRows(85);
    });
    Group(u"揚 聲 器", 75, 2, [&] {  // elements 49–56
        Cell(u"外    形", 85);
        AddResultRow(1);
        Cell(u"裝置狀態", 85);
        AddResultRow(1);
    });
    AddLampRow();  // elements 57–60
    AddPerformanceBanner();
    Group(u"緊急電源\n(內藏型)", 75, 4, [&] {  // elements 61–76
        Cell(u"端子電壓", 85);
        AddResultRow(1);
        Cell(u"切換裝置", 85);
        AddResultRow(1);
        Cell(u"充電裝置", 85);
        AddResultRow(1);
        Cell(u"結線接續", 85);
        AddResultRow(1);
    });
    Group(u"擴音機、操作裝置及遠隔操作裝置", 75, 13, [&] {  // elements 77–128
        Cell(u"開關類", 85);
        AddResultRow(1);
        Cell(u"保險絲", 85);
        AddResultRow(1);
        Cell(u"繼電器", 85);
        AddResultRow(1);
        Cell(u"計器類", 85);
        AddResultRow(1);
        Cell(u"標示", 85);
        AddResultRow(1);
        Cell(u"結線接續", 85);
        AddResultRow(1);
        Cell(u"接地", 85);
        AddResultRow(1);
        Cell(u"回路選擇", 85);
        AddResultRow(1);
        Cell(u"二台以上之操作裝置及遠隔操作裝置", 85, 1, Pt8);
        AddResultRow(1);
        Cell(u"遠隔操作裝置", 85, 1, Pt10);
        AddResultRow(1);
        Cell(u"緊急廣播切換", 85, 1, Pt10);
        AddResultRow(1);
        Cell(u"回路短路", 85);
        AddResultRow(1);
        Cell(u"麥克風", 85);
        AddResultRow(1);
    });
    Group(u"啟動裝置", 25, 3, Pt8, [&] {  // elements 129–140
        Cell(u"手動按扭裝置", 135);
        AddResultRow(1);
        Cell(u"緊急電話", 135);
        AddResultRow(1);
        Cell(u"與火警警報設備之連動", 135, 1, Pt10);
        AddResultRow(1);
    });
    Group(u"揚聲器", 25, 3, [&] {  // elements 141–152
        Cell(u"音量等", 135);
        AddResultRow(1);
        Cell(u"鳴動方式", 135);
        AddResultRow(1);
        Cell(u"音量調整器", 135);
        AddResultRow(1);
    });
    AddOverallBanner();
    Cell(u"揚聲器之音壓", 160);
    AddResultRow(1);       // elements 153–156
    AddCombinedRow();      // elements 157–160
    AddRemarks(10);        // element 161
    AddInstrumentTable();  // elements 162–185
}

CCM_PAGE_CLASS(TCCM12Frame)

}  // namespace casedesk::books

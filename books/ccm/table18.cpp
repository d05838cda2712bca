// The inspection table of page kind 18, 排煙設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM18Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM18Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"排 煙 設 備 檢 查 表", 675);
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"排煙區劃\n防煙垂壁", 75, 2, [&] {  // elements 1–8
        Cell(u"固定式", 85);
        AddResultRow(1);
        Cell(u"移動式", 85);
        AddResultRow(1);
    });
    Cell(u"排煙口", 160);
    AddResultRow(1);  // elements 9–12
    Cell(u"風    管", 160);
    AddResultRow(1);                 // elements 13–16
    AddMotorPanelSection2();         // elements 17–40
    Group(u"啟動裝置", 25, 4, [&] {  // elements 41–56
        Cell(u"自動啟動裝置", 135);
        AddResultRow(1);
        Group(u"手動啟動裝置", 25, 3, Pt6, [&] {
            Group(u"手動操作箱", 30, 2, Pt8, [&] { AddSurroundingsAndShapeRows(80); });
            Cell(u"操作桿等", 110);
            AddResultRow(1);
        });
    });
    Cell(u"排 煙 機", 160);
    AddResultRow(1);  // elements 57–60
    Cell(u"排 煙 口", 160);
    AddResultRow(1);  // elements 61–64
    AddPerformanceBanner();
    Cell(u"排煙區劃垂壁", 160);
    AddResultRow(1);  // elements 65–68
    Cell(u"排煙口", 160);
    AddResultRow(1);             // elements 69–72
    Group(u"風管", 25, 3, [&] {  // elements 73–84
        Cell(u"支撐固定", 135);
        AddResultRow(1);
        Cell(u"防火閘門", 135);
        AddResultRow(1);
        Cell(u"接 續 部", 135);
        AddResultRow(1);
    });
    AddMotorControlSection();             // elements 85–108
    Group(u"啟動裝置", 25, 2, Pt6, [&] {  // elements 109–116
        Cell(u"自動啟動裝置", 135);
        AddResultRow(1);
        Cell(u"手動啟動裝置", 135);
        AddResultRow(1);
    });
    Group(u"排煙機", 25, 6, [&] {  // elements 117–140
        Group(u"電動機", 25, 4, [&] {
            Cell(u"回轉軸", 110);
            AddResultRow(1);
            Cell(u"軸承部", 110);
            AddResultRow(1);
            Cell(u"動力傳達裝置", 110);
            AddResultRow(1);
            Cell(u"本體", 110);
            AddResultRow(1);
        });
        Group(u"回轉葉片", 25, 2, Pt6, [&] {
            Cell(u"回轉軸", 110);
            AddResultRow(1);
            Cell(u"軸承部", 110);
            AddResultRow(1);
        });
    });
    AddOverallBanner();
    Cell(u"啟動狀況", 160);
    AddResultRow(1);  // elements 141–144
    AddCurrentRow();  // elements 145–148
    AddRunningRow();  // elements 149–152
    Cell(u"回轉方向", 160);
    AddResultRow(1);       // elements 153–156
    AddRemarks(10);        // element 157
    AddInstrumentTable();  // elements 158–181
}

CCM_PAGE_CLASS(TCCM18Frame)

}  // namespace casedesk::books

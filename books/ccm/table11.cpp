// The inspection table of page kind 11, 瓦斯漏氣火警自動警報設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM11Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM11Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"瓦 斯 漏 氣 火 警 自 動 警 報 設 備 檢 查 表", 675);
    Cell(u"檢修設備\n名稱", 80, 2);  // elements 1–4
    Cell(u"火警受信\n總機", 80, 2);
    Cell(u"製造廠：", 70);
    c.FullEditText(175, 1);
    c.OffSet(-245, 1);
    Cell(u"型  號：", 70);
    c.FullEditText(175, 1);
    c.OffSet(0, -1);
    Group(u"中繼器", 70, 2, [&] {
        Cell(u"製造廠：", 70);
        c.FullEditText(130, 1);
        Cell(u"型  號：", 70);
        c.FullEditText(130, 1);
    });
    AddResultHeader();
    AddAppearanceBanner();
    AddReservePowerSection();            // elements 5–12
    Group(u"受信機中繼器", 25, 7, [&] {  // elements 13–40
        AddSurroundingsAndShapeRows(135);
        Cell(u"警報分區之表示裝置", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"電 壓 表", 135);
        AddResultRow(1);
        Cell(u"開 關 類", 135);
        AddResultRow(1);
        Cell(u"標    示", 135);
        AddResultRow(1);
        Cell(u"預備零件", 135);
        AddResultRow(1);
    });
    AddDetectorSection();                  // elements 41–60
    Group(u"警報裝置", 25, 3, Pt10, [&] {  // elements 61–72
        Cell(u"瓦斯漏氣表示燈", 135);
        AddResultRow(1);
        Group(u"檢知區域警報裝置", 50, 2, Pt10, [&] {
            Cell(u"外形", 85);
            AddResultRow(1);
            Cell(u"裝置狀態", 85);
            AddResultRow(1);
        });
    });
    AddPerformanceBanner();
    Group(u"預備電源緊急電源(內藏型)", 75, 4, [&] {  // elements 73–88
        Cell(u"端子電壓 出力電壓", 85, 1, Pt6);
        AddResultRow(1);
        Cell(u"切換裝置", 85);
        AddResultRow(1);
        Cell(u"充電裝置", 85);
        AddResultRow(1);
        Cell(u"結線接續", 85);
        AddResultRow(1);
    });
    Group(u"受信機及中繼器", 25, 11, [&] {  // elements 89–132
        Cell(u"開 關 類", 135);
        AddResultRow(1);
        Cell(u"保險絲類", 135);
        AddResultRow(1);
        Cell(u"繼 電 器", 135);
        AddResultRow(1);
        Cell(u"表 示 燈", 135);
        AddResultRow(1);
        Cell(u"通話裝置", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
        Cell(u"接    地", 135);
        AddResultRow(1);
        Cell(u"附屬裝置", 135);
        AddResultRow(1);
        Cell(u"瓦斯漏氣表示", 135);
        AddResultRow(1);
        Cell(u"回路導通", 135);
        AddResultRow(1);
        Cell(u"故障表示", 135);
        AddResultRow(1);
    });
    Cell(u"瓦斯漏氣檢知器", 160);
    AddResultRow(1);                       // elements 133–136
    Group(u"警報裝置", 25, 3, Pt10, [&] {  // elements 137–148
        Cell(u"瓦斯漏氣表示燈", 135);
        AddResultRow(1);
        Group(u"檢知區域警報裝置", 50, 2, Pt10, [&] {
            Cell(u"音壓", 85);
            AddResultRow(1);
            Cell(u"鳴動區域", 85);
            AddResultRow(1);
        });
    });
    AddOverallBanner();
    AddSimultaneousRow();  // elements 149–152
    Cell(u"檢知區域警報裝置", 160);
    AddResultRow(1);       // elements 153–156
    AddCombinedRow();      // elements 157–160
    AddRemarks(10);        // element 161
    AddInstrumentTable();  // elements 162–185
}

CCM_PAGE_CLASS(TCCM11Frame)

}  // namespace casedesk::books

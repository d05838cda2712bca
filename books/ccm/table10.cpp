// The inspection table of page kind 10, 火警自動警報設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM10Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM10Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"火 警 自 動 警 報 設 備 檢 查 表", 675);
    Cell(u"檢修設備名稱", 80, 2);  // elements 1–3
    Group(u"火警受信總機", 80, 2, [&] {
        Cell(u"製造廠：", 70);
        c.FullEditText(445, 1);
        Cell(u"型  號：", 70);
        c.FullEditText(160, 1);
        Cell(u"標準檢驗局合格號碼：", 185);
        c.FullEditText(100, 1);
    });
    AddResultHeader();
    AddAppearanceBanner();
    AddReservePowerSection();          // elements 4–11
    Group(u"受信總機等", 25, 7, [&] {  // elements 12–39
        AddSurroundingsAndShapeRows(135);
        Cell(u"表示裝置", 135);
        AddResultRow(1);
        Cell(u"電 壓 表", 135);
        AddResultRow(1);
        Cell(u"開    關", 135);
        AddResultRow(1);
        Cell(u"標    示", 135);
        AddResultRow(1);
        Cell(u"預備零件", 135);
        AddResultRow(1);
    });
    AddDetectorSection();                   // elements 40–59
    Group(u"手動報警機", 25, 2, Pt8, [&] {  // elements 60–67
        AddSurroundingsAndShapeRows(135);
    });
    Cell(u"標 示 燈", 160);
    AddResultRow(1);                 // elements 68–71
    Group(u"音響裝置", 50, 2, [&] {  // elements 72–79
        Cell(u"外    形", 110);
        AddResultRow(1);
        Cell(u"裝置狀態", 110);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    Group(u"預備電源緊急電源(內藏型)", 75, 4, [&] {  // elements 80–95
        Cell(u"端子電壓", 85);
        AddResultRow(1);
        Cell(u"切換裝置", 85);
        AddResultRow(1);
        Cell(u"充電裝置", 85);
        AddResultRow(1);
        Cell(u"結線接續", 85);
        AddResultRow(1);
    });
    Group(u"受信機及中繼器", 25, 10, [&] {  // elements 96–135
        Cell(u"開 關 類", 135);
        AddResultRow(1);
        Cell(u"保 險 絲", 135);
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
        Cell(u"火災表示", 135);
        AddResultRow(1);
        Cell(u"回路導通", 135);
        AddResultRow(1);
    });
    Group(u"探測器", 25, 12, [&] {  // elements 136–183
        Group(u"感熱式", 25, 7, [&] {
            Group(u"局限型", 25, 3, [&] {
                Cell(u"差動式", 85);
                AddResultRow(1);
                Cell(u"定溫式", 85);
                AddResultRow(1);
                Cell(u"補償式", 85);
                AddResultRow(1);
            });
            Group(u"分佈型", 25, 3, [&] {
                Cell(u"空氣管式", 85);
                AddResultRow(1);
                Cell(u"熱電偶式", 85);
                AddResultRow(1);
                Cell(u"熱半導體式", 85);
                AddResultRow(1);
            });
            Cell(u"定溫式線型", 110);
            AddResultRow(1);
        });
        Group(u"偵煙式", 25, 3, [&] {
            Group(u"局限型", 50, 2, [&] {
                Cell(u"離子式", 60);
                AddResultRow(1);
                Cell(u"光電式", 60);
                AddResultRow(1);
            });
            Cell(u"光電式分離型", 110);
            AddResultRow(1);
        });
        Cell(u"火焰式探測器", 135);
        AddResultRow(1);
        Cell(u"多信號探測器", 135);
        AddResultRow(1);
    });
    Cell(u"手動報警機", 160);
    AddResultRow(1);                 // elements 184–187
    Group(u"音響裝置", 50, 2, [&] {  // elements 188–195
        Cell(u"音量等", 110);
        AddResultRow(1);
        Cell(u"鳴動方式", 110);
        AddResultRow(1);
    });
    Cell(u"蓄積性能", 160);
    AddResultRow(1);  // elements 196–199
    Cell(u"二信號性能", 160);
    AddResultRow(1);  // elements 200–203
    AddOverallBanner();
    AddSimultaneousRow();  // elements 204–207
    Cell(u"偵煙式探測器之感度", 160);
    AddResultRow(1);  // elements 208–211
    Cell(u"地區音響裝置之音壓", 160);
    AddResultRow(1);       // elements 212–215
    AddCombinedRow();      // elements 216–219
    AddRemarks(10);        // element 220
    AddInstrumentTable();  // elements 221–244
}

CCM_PAGE_CLASS(TCCM10Frame)

}  // namespace casedesk::books

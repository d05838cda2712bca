// The inspection table of page kind 17, 消防專用蓄水池檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM17Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM17Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"消 防 專 用 蓄 水 池 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"水源", 25, 2, [&] {  // elements 5–12
        Cell(u"蓄 水 池", 135);
        AddResultRow(1);
        Cell(u"水    量", 135);
        AddResultRow(1);
    });
    Group(u"投入孔採水口", 25, 4, Pt10, [&] {  // elements 13–28
        AddSurroundingsAndShapeRows(135);
        Cell(u"標    示", 135);
        AddResultRow(1);
        Cell(u"啟動表示燈", 135);
        AddResultRow(1);
    });
    Group(u"電動機", 25, 6, [&] {  // elements 29–52
        Group(u"控制盤", 60, 2, [&] { AddSurroundingsAndShapeRows(75); });
        Cell(u"電 壓 表", 135);
        AddResultRow(1);
        Cell(u"各 開 關", 135);
        AddResultRow(1);
        Cell(u"標    示", 135);
        AddResultRow(1);
        Cell(u"預備品等", 135);
        AddResultRow(1);
    });
    Group(u"啟動裝置", 25, 4, [&] {  // elements 53–68
        Group(u"直  接\n操作部", 60, 2, [&] { AddSurroundingsAndShapeRows(75); });
        Group(u"遠  隔\n操作部", 60, 2, [&] { AddSurroundingsAndShapeRows(75); });
    });
    Cell(u"加壓送水裝置", 160);
    AddResultRow(1);                 // elements 69–72
    Group(u"呼水裝置", 75, 2, [&] {  // elements 73–80
        Cell(u"呼水槽", 85);
        AddResultRow(1);
        Cell(u"閥  類", 85);
        AddResultRow(1);
    });
    Cell(u"配 管", 160);
    AddResultRow(1);  // elements 81–84
    AddPerformanceBanner();
    Group(u"水源", 25, 2, [&] {  // elements 85–92
        Cell(u"水    質", 135);
        AddResultRow(1);
        Cell(u"給水裝置", 135);
        AddResultRow(1);
    });
    Group(u"採水口", 25, 2, Pt10, [&] {  // elements 93–100
        Cell(u"本    體", 135);
        AddResultRow(1);
        Cell(u"開 關 閥", 135);
        AddResultRow(1);
    });
    Group(u"電動機控制裝置", 25, 6, [&] {  // elements 101–124
        Cell(u"各 開 關", 135);
        AddResultRow(1);
        Cell(u"保 險 絲", 135);
        AddResultRow(1);
        Cell(u"繼 電 器", 135);
        AddResultRow(1);
        Cell(u"表 示 燈", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
        Cell(u"接    地", 135);
        AddResultRow(1);
    });
    Group(u"啟動裝置", 50, 2, [&] {  // elements 125–132
        Cell(u"啟動操作部", 110);
        AddResultRow(1);
        Cell(u"啟動表示燈", 110);
        AddResultRow(1);
    });
    Group(u"加壓送水裝置", 25, 10, [&] {  // elements 133–172
        Group(u"幫浦方式", 20, 9, [&] {
            Group(u"電動機", 20, 4, [&] {
                Cell(u"回轉軸", 95);
                AddResultRow(1);
                Cell(u"軸承部", 95);
                AddResultRow(1);
                Cell(u"軸接頭", 95);
                AddResultRow(1);
                Cell(u"本  體", 95);
                AddResultRow(1);
            });
            Group(u"幫浦", 20, 5, [&] {
                Cell(u"回轉軸", 95);
                AddResultRow(1);
                Cell(u"軸承部", 95);
                AddResultRow(1);
                Cell(u"底  部", 95);
                AddResultRow(1);
                Cell(u"連成表、壓力表", 95, 1, Pt8);
                AddResultRow(1);
                Cell(u"性  能", 95);
                AddResultRow(1);
            });
        });
        Cell(u"減壓措施", 135);
        AddResultRow(1);
    });
    AddPrimingTankSection();     // elements 173–188
    Group(u"配管", 25, 3, [&] {  // elements 189–200
        Cell(u"開 關 閥", 135);
        AddResultRow(1);
        Cell(u"過濾裝置", 135);
        AddResultRow(1);
        Cell(u"排 放 管", 135);
        AddResultRow(1);
    });
    AddSeismicRow();  // elements 201–204
    AddOverallBanner();
    Group(u"幫浦方式", 25, 5, [&] {  // elements 205–224
        Group(u"啟動性能", 25, 4, [&] {
            Cell(u"加壓送水裝置", 110);
            AddResultRow(1);
            Cell(u"表示、警報等", 110);
            AddResultRow(1);
            Cell(u"運轉電流", 110);
            AddResultRow(1);
            Cell(u"運轉狀況", 110);
            AddResultRow(1);
        });
        Cell(u"出水量", 135);
        AddResultRow(1);
    });
    AddRemarks(10);        // element 225
    AddInstrumentTable();  // elements 226–249
}

CCM_PAGE_CLASS(TCCM17Frame)

}  // namespace casedesk::books

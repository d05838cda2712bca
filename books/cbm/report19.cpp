// The test report of page kind 19, 消防專用蓄水池測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM19Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM19Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"消防專用蓄水池測試報告書");
    AfterTitle();
    SetGrid(360, 390, 50);

    HeaderRow();
    Band(u"水源", 30, 8, [&] {
        Band(u"設置場所等", 120, 2, [&] {
            ScriptRow(u"距建築物之水平距離", 210, u"    m");  // E1–E2
            DashRow(u"消防車之接近", 210);                    // E3
        });
        Band(u"種類．有效水量", 120, 4, [&] {
            Cell(u"種類", 210);
            Cell(u"防火水槽", 130);
            Cell(u"水池", 130);
            Cell(u"其他", 130);
            MarkComboBox(50, 1);
            // E4
            Cell(u"有效水量(m3)", 210);
            Edits(3, 130);
            MarkComboBox(50, 1);  // E5–E8
            Cell(u"數量", 210);
            Edits(3, 130);
            MarkComboBox(50, 1);  // E9–E12
            Cell(u"有效水量的合計(m3)", 210);
            Edits(3, 130);
            MarkComboBox(50, 1);  // E13–E16
        });
        Band(u"吸水管投入孔", 120, 2, [&] {
            ScriptRow(u"投入孔尺寸", 210, u"    m");  // E17–E18
            DashRow(u"投入孔字樣標示", 210);          // E19
        });
    });
    Remarks(30, 770, 10);  // E20
}

CBM_PAGE_CLASS(TCBM19Frame)

}  // namespace casedesk::books::cbm

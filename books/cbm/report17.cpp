// The test report of page kind 17, 緊急照明設備測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM17Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM17Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"緊急照明設備測試報告書");
    AfterTitle();
    SetGrid(370, 380, 50);

    Cell(u"器具", 370);
    Cell(u"設置個數", 430);
    Band(u"緊急照明設備光源種類及數量", 90, 4, [&] {
        Cell(u"白熾燈型", 280);
        ScriptCell(u"    個", 430);  // E1
        Cell(u"日光燈型", 280);
        ScriptCell(u"    個", 430);  // E2
        Cell(u"水銀燈型", 280);
        ScriptCell(u"    個", 430);  // E3
        Cell(u"其他", 280);
        ScriptCell(u"    個", 430);  // E4
    });
    HeaderRow();
    Band(u"外觀試驗", 30, 12, [&] {
        Band(u"白熾燈型", 160, 2, [&] {
            DashRow(u"設置場所", 180);  // E5
            DashRow(u"表示面", 180);    // E6
        });
        Band(u"日光燈型", 160, 2, [&] {
            DashRow(u"設置場所", 180);  // E7
            DashRow(u"表示面", 180);    // E8
        });
        Band(u"水銀燈型", 160, 2, [&] {
            DashRow(u"設置場所", 180);  // E9
            DashRow(u"表示面", 180);    // E10
        });
        Band(u"光源", 160, 3, [&] {
            DashRow(u"白熾燈型", 180);  // E11
            DashRow(u"日光燈型", 180);  // E12
            DashRow(u"水銀燈型", 180);  // E13
        });
        Band(u"電源", 60, 3, [&] {
            ScriptRow(u"常用電源", 280, u"    V");  // E14–E15
            Band(u"緊急電源", 100, 2, [&] {
                ScriptRow(u"種類", 180, u"#蓄電池設備#(#內藏型##別置型#)");  // E16–E19
                DashRow(u"設置狀況(限內藏型)", 180);                         // E20
            });
        });
    });
    Band(u"性能試驗", 30, 4, [&] {
        Band(u"水平面照度測試", 160, 3, [&] {
            DashRow(u"白熾燈型", 180);  // E21
            DashRow(u"日光燈型", 180);  // E22
            DashRow(u"水銀燈型", 180);  // E23
        });
        DashRow(u"電源自動切換試驗", 340);  // E24
    });
    Remarks(30, 770, 10);  // E25
}

CBM_PAGE_CLASS(TCBM17Frame)

}  // namespace casedesk::books::cbm

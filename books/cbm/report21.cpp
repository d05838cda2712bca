// The test report of page kind 21, 緊急電源插座測試報告書.
// Generated from the report's page list; every element's number is in the comment of its row.

#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

class TCBM21Frame : public TCBMEBook {
public:
    using TCBMEBook::TCBMEBook;
    void CreateControls() override;
};

void TCBM21Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = 800;
    PageNote();
    TitleBox(u"緊急電源插座測試報告書");
    AfterTitle();
    SetGrid(330, 420, 50);

    HeaderRow();
    Band(u"外觀試驗", 30, 14, [&] {
        EditRow(u"設置場所", 300);  // E1–E2
        Band(u"設置數", 60, 4, [&] {
            ScriptRow(u"11層以上", 240, u"    個");                    // E3–E4
            ScriptRow(u"地下建築物", 240, u"    個");                  // E5–E6
            ScriptRow(u"設在一個樓層之最大個數", 240, u"    個");      // E7–E8
            ScriptRow(u"設在一個專用幹線之最大個數", 240, u"    個");  // E9–E10
        });
        DashRow(u"專用幹線", 300);  // E11
        Band(u"過電流遮斷器", 60, 2, [&] {
            DashRow(u"設置場所", 240);                                 // E12
            ScriptRow(u"種類", 240, u"#開閉器15A##配線用遮斷器20A#");  // E13–E15
        });
        Band(u"保護箱", 60, 3, [&] {
            ScriptRow(u"設置場所", 240, u"距地板面的高度   m");  // E16–E17
            DashRow(u"構造", 240);                               // E18
            DashRow(u"接地", 240);                               // E19
        });
        Band(u"電源", 60, 2, [&] {
            ScriptRow(u"常用電源", 240, u"   V");                          // E20–E21
            ScriptRow(u"緊急電源種類", 240, u"#發電機設備##蓄電池設備#");  // E22–E24
        });
        DashRow(u"表示燈", 300);  // E25
    });
    Cell(u"性能試驗", 30, 2, Pt8);
    Band(u"端子電壓試驗", 240, 2, [&] {
        ScriptRow(u"最大", 60, u"   V");  // E26–E27
        ScriptRow(u"最小", 60, u"   V");  // E28–E29
    });
    Remarks(30, 770, 10);  // E30
}

CBM_PAGE_CLASS(TCBM21Frame)

}  // namespace casedesk::books::cbm

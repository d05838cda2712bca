// 緊急電源插座概要表 (page kind 17).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM17Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // The count cell beside a caption cell (1 element).
    void AddCount();
};

void TCAM17Frame::CreateControls()
{
    BeginPage(800, u"緊急電源插座概要表");
    AddItemHeader();
    Cell(u"設置場所", 200);
    Full(600);                     // E1
    Group(u"設置數", 30, 5, [&] {  // E2-E6
        Cell(u"地下建築物", 170);
        AddCount();  // E2
        Cell(u"十一層以上樓層", 170);
        AddCount();  // E3
        Cell(u"緊急昇降機間", 170);
        AddCount();  // E4
        Cell(u"其他", 170);
        AddCount();  // E5
        Cell(u"合計", 170);
        AddCount();  // E6
    });
    Cell(u"幹線數", 200);
    ScriptCell(600, 1, u"    系統");  // E7
    Cell(u"緊急電源", 200);
    ScriptCell(600, 1, u"#發電機設備##蓄電池設備#");  // E8-E9
    AddRemarks(200, 600, 4);                          // E10
}

void TCAM17Frame::AddCount()
{
    ScriptCell(600, 1, u"    個");
}

CAM_PAGE_CLASS(TCAM17Frame)

}  // namespace casedesk::books

// 一一九火災通報裝置概要表 (page kind 30).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM30Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM30Frame::CreateControls()
{
    BeginPage(800, u"一一九火災通報裝置概要表");
    AddItemHeader();
    Group(u"一一九火災通報裝置", 60, 4, [&] {                                       // E1-E12
        Script2Cell(740, 1, u"設置場所（____樓____________________）");             // E1-E2
        Script2Cell(740, 1, u"緊急電源（DC____V、____AH，□細流充電  □浮動充電）");  // E3-E6
        Cell(u"遠端啟動裝置", 140);
        Script2Cell(600, 1, u"□有  □無，設置場所______樓____________");  // E7-E10
        Cell(u"啟動裝置", 140);
        Script2Cell(600, 1, u"□按鈕  □火警探測器連動");  // E11-E12
    });
    Cell(u"副機", 200);
    Script2Cell(600, 1, u"________台，設置場所（____樓______________）");  // E13-E15
    AddRemarks(200, 600, 10);                                              // E16
}

CAM_PAGE_CLASS(TCAM30Frame)

}  // namespace casedesk::books

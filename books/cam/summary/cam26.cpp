// The protection-zone table (page kind 26).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM26Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // Protection zone nI: name, floor, area, volume, openings, discharge, agent, heads.
    void AddEditors(int nI);
};

void TCAM26Frame::CreateControls()
{
    BeginPage(800);
    Cell(u"", 30, 4);
    Cell(u"防護區域名稱", 120, 4);
    Cell(u"樓層", 90, 4);
    Cell(u"面積", 120, 4);
    Cell(u"體積", 120, 4);
    Cell(u"開口‧換氣裝置", 80, 4);
    Cell(u"排放措施", 80, 4);
    Cell(u"滅火藥劑量", 100, 4);
    Cell(u"噴頭數", 60, 4);
    for (int nI = 1; nI <= 8; ++nI)  // E1-E64
        AddEditors(nI);
    AddRemarks(190, 610, 10);  // E65
}

void TCAM26Frame::AddEditors(int nI)
{
    Cell(QString::number(nI), 30);
    Full(120);
    Full(90);
    Script2Cell(120, 1, u"________㎡");
    Script2Cell(120, 1, u"________㎥");
    List(80, u"有(停),有(閉),無");
    List(80, u"機械,自然");
    Script2Cell(100, 1, u"_______kg");
    Script2Cell(60, 1, u"___個");
}

CAM_PAGE_CLASS(TCAM26Frame)

}  // namespace casedesk::books

// 滅火器概要表 (page kind 2).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM02Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // One floor row: floor, use, area, kinds a to e and total, values A to C, four checks.
    void AddEditors();
};

void TCAM02Frame::CreateControls()
{
    BeginPage(840, u"滅火器概要表");
    AddItemHeader();
    Group(u"滅火器設置狀況", 30, 24, [&] {  // E1-E320
        Cell(u"樓層", 80, 4);
        Cell(u"用途", 100, 4);
        Cell(u"面積", 60, 4);
        Cell(u"滅火器之種類及個數\n\n\n  a    b    c     d     e   合計", 300, 4);
        Cell(u"滅火效能值\n\n\nA    B    C", 150, 4);
        Cell(u"適應性", 30, 4);
        Cell(u"設置處所", 30, 4);
        Cell(u"標識", 30, 4);
        Cell(u"機器", 30, 4);
        for (int nRow = 1; nRow <= 20; ++nRow)
            AddEditors();
    });
    AddRemarks(190, 650, 3);  // E321
}

void TCAM02Frame::AddEditors()
{
    Full(80);
    Full(100);
    Full(60);
    Fulls(9, 50);
    Fulls(4, 30);
}

CAM_PAGE_CLASS(TCAM02Frame)

}  // namespace casedesk::books

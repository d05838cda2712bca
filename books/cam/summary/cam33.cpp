// 滅火器概要表 (page kind 33).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM33Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // One floor row: floor, use, area, kinds a to f and total, values A to C, four checks.
    void AddEditors();
};

void TCAM33Frame::CreateControls()
{
    BeginPage(840, u"滅火器概要表");
    AddItemHeader();
    Group(u"滅火器設置狀況", 30, 24, [&] {  // E1-E340
        Cell(u"樓層", 60, 3);
        Cell(u"用途", 80, 3);
        Cell(u"面積", 50, 3);
        Cell(u"滅火器之種類及個數", 350, 3);
        Cell(u"滅火效能值", 150, 3);
        Cell(u"適應性", 30, 3);
        Cell(u"設置處所", 30, 3);
        Cell(u"標識", 30, 3);
        Cell(u"機器", 30, 3);
        Cell(u"", 60);
        Cell(u"", 80);
        Cell(u"", 50);
        Cell(u"a", 50);
        Cell(u"b", 50);
        Cell(u"c", 50);
        Cell(u"d", 50);
        Cell(u"e", 50);
        Cell(u"f", 50);
        Cell(u"合計", 50);
        Cell(u"A", 50);
        Cell(u"B", 50);
        Cell(u"C", 50);
        Cell(u"", 30);
        Cell(u"", 30);
        Cell(u"", 30);
        Cell(u"", 30);
        for (int nRow = 1; nRow <= 20; ++nRow)
            AddEditors();
    });
    AddRemarks(190, 650, 10);  // E341
}

void TCAM33Frame::AddEditors()
{
    Full(60);
    Full(80);
    Fulls(11, 50);
    Fulls(4, 30);
}

CAM_PAGE_CLASS(TCAM33Frame)

}  // namespace casedesk::books

// 標示及緊急照明設備概要表 (page kind 23).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM23Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM23Frame::CreateControls()
{
    BeginPage(800, u"標示及緊急照明設備概要表");
    AddItemHeader();
    Group(u"標示設備", 30, 14, [&] {        // E1-E14
        Group(u"出口標示燈", 170, 3, [&] {  // E1-E3
            Cell(u"A級", 100);
            AddSignCount(1);  // E1
            Cell(u"B級", 100);
            AddSignCount(1);  // E2
            Cell(u"C級", 100);
            AddSignCount(1);  // E3
        });
        Group(u"室內避難方向指示燈", 170, 3, [&] {  // E4-E6
            Cell(u"A級", 100);
            AddSignCount(1);  // E4
            Cell(u"B級", 100);
            AddSignCount(1);  // E5
            Cell(u"C級", 100);
            AddSignCount(1);  // E6
        });
        Group(u"走廊避難方向指示燈", 170, 3, [&] {  // E7-E9
            Cell(u"A級", 100);
            AddSignCount(1);  // E7
            Cell(u"B級", 100);
            AddSignCount(1);  // E8
            Cell(u"C級", 100);
            AddSignCount(1);  // E9
        });
        Cell(u"樓梯避難方向指示燈", 270);
        AddSignCount(1);  // E10
        Cell(u"客席誘導燈", 270);
        AddSignCount(1);  // E11
        Cell(u"觀眾席引導燈", 270);
        AddSignCount(1);                  // E12
        Group(u"避難指標", 170, 2, [&] {  // E13-E14
            Cell(u"出口指標", 100);
            AddSignCount(1);  // E13
            Cell(u"方向指標", 100);
            AddSignCount(1);  // E14
        });
    });
    Group(u"緊急照明設備", 30, 5, [&] {  // E15-E18
        Cell(u"白熾燈型緊急照明燈", 270);
        AddSignCount(1);  // E15
        Cell(u"日光燈型緊急照明燈", 270);
        AddSignCount(1);  // E16
        Cell(u"水銀燈型緊急照明燈", 270);
        AddSignCount(1);  // E17
        Cell(u"其他", 270, 2);
        AddSignCount(2);  // E18
    });
    AddRemarks(300, 500, 10);  // E19
}

CAM_PAGE_CLASS(TCAM23Frame)

}  // namespace casedesk::books

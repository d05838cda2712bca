// The inspection table of page kind 30, 二氧化碳滅火設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM30Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM30Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"二 氧 化 碳 滅 火 設 備 檢 查 表", 675);
    Cell(u"號碼", 25, 3);  // elements 1–6
    Cell(u"容器號碼", 100, 3);
    Cell(u"總重量\n(kg)", 60, 2);
    Cell(u"鋼瓶重\n(kg)", 60, 2);
    c.OffSet(-120, 2);
    Cell(u"(含容器閥)", 120);
    c.OffSet(0, -2);
    Group(u"氣體重量\n(kg)", 70, 3, [&] {
        Cell(u"檢查年月日", 360);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        Cell(u"檢查時氣體之重量(kg)", 360);
    });
    for (int row = 0; row < 30; ++row) {  // elements 7–336
        c.FullEditText(25, 1);
        c.FullEditText(100, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(70, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
    }
}

CCM_PAGE_CLASS(TCCM30Frame)

}  // namespace casedesk::books

// The inspection table of page kind 43, 簡易自動滅火設備(附表一).

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Lays out a container weight log: a three-row heading filled line by line, then thirty lines of
// eleven edit fields.
class TCCM43Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM43Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"簡 易 自 動 滅 火 設 備(附表一)", 675);
    Cell(u"號碼", 65, 3);
    Cell(u"容器號碼", 100, 3);
    Cell(u"總重量\n(kg)", 70, 2);
    Cell(u"鋼瓶重\n(kg)", 70, 2);
    Cell(u"氣體重量\n(kg)", 70, 3);
    Cell(u"檢 查 年 月 日", 300);
    // Steps over the five columns whose headings continue from the row above: 65 + 100 + 70 + 70 +
    // 70 = 375.
    c.OffSet(375, 0);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);  // elements 1–6
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    // On the third row 165 passes the two number columns, and the later 70 passes the gas weight,
    // as those three headings are three rows high.
    c.OffSet(165, 0);
    Cell(u"(含容器閥)", 140);
    c.OffSet(70, 0);
    Cell(u"檢查時氣體之重量", 300);
    for (int row = 0; row < 30; ++row) {  // elements 7–336
        c.FullEditText(65, 1);
        c.FullEditText(100, 1);
        c.FullEditText(70, 1);
        c.FullEditText(70, 1);
        c.FullEditText(70, 1);
        for (int i = 0; i < 6; ++i)
            c.FullEditText(50, 1);
    }
}

CCM_PAGE_CLASS(TCCM43Frame)

}  // namespace casedesk::books

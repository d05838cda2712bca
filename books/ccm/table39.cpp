// The inspection table of page kind 39, 惰性氣體滅火設備檢查表(附表一).
// AddInertGasWeightTable is shared with table 55.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Lays out the weight and pressure log for inert gas containers. The frame sets the width, note
// and title, then AddInertGasWeightTable draws a four-row heading and thirty lines of edit fields;
// the helper places no title, so its caller does that first.
class TCCM39Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddInertGasWeightTable()
{
    auto& c = Controler();
    Cell(u"號碼", 25, 4);
    Cell(u"容器號碼", 100, 4);
    Cell(u"液態充填", 160);
    Cell(u"氣態充填", 140);
    Cell(u"檢查年月日及容器表面溫度", 250);
    // The first two columns, 25 + 100, span all four heading rows, so the second row starts after
    // them.
    c.OffSet(125, 0);
    Cell(u"總重量\n(kg)", 60, 2);
    Cell(u"鋼瓶重\n(kg)", 60, 2);
    c.OffSet(-120, 2);
    Cell(u"(含容器閥)", 120);
    c.OffSet(0, -2);
    Cell(u"氣體重量\n(kg)", 40, 3);
    Cell(u"滅火藥劑量\n（m3）", 70, 3);
    Cell(u"充填壓力\n（20℃）\n(MPa)", 70, 3);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    // Skips the columns whose headings reach down to this row: 125 + 120 + 40 + 70 + 70.
    c.OffSet(425, 0);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.FullEditText(50, 1);
    c.OffSet(425, 0);
    Cell(u"檢查時氣體之重量（kg）或容器內壓力(MPa)", 250, 1, Pt8);
    // Twelve fields to a line; with the ten in the heading that makes 10 + 30 x 12 = 370 elements.
    for (int row = 0; row < 30; ++row) {
        c.FullEditText(25, 1);
        c.FullEditText(100, 1);
        c.FullEditText(60, 1);
        c.FullEditText(60, 1);
        c.FullEditText(40, 1);
        c.FullEditText(70, 1);
        c.FullEditText(70, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
        c.FullEditText(50, 1);
    }
}

void TCCM39Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"惰 性 氣 體 滅 火 設 備 檢 查 表(附表一)", 675);
    AddInertGasWeightTable();  // elements 1–370
}

CCM_PAGE_CLASS(TCCM39Frame)

}  // namespace casedesk::books

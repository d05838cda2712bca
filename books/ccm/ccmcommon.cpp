// The steps every inspection table shares: the result column headers, the banners, the
// equipment name rows of pump-driven equipment, the remarks and the instrument table.

#include "books/ccm/ccmbook.h"

namespace casedesk::books {

void TCCMBook::AddResultHeader()
{
    auto& c = Controler();
    Cell(u"檢修項目", 160, 2);
    Cell(u"檢修結果", 425);
    c.OffSet(-425, 1);
    Cell(u"種別、內容等情形", 200);
    Cell(u"判定", 45);
    Cell(u"不良狀況", 180);
    c.OffSet(0, -1);
    Cell(u"處置措施", 90, 2);
}

void TCCMBook::AddExitResultHeader()
{
    auto& c = Controler();
    Cell(u"檢修項目", 160, 2);
    Cell(u"檢修結果", 425);
    c.OffSet(-425, 1);
    Cell(u"避難口", 70);
    Cell(u"走廊", 70);
    Cell(u"通道", 60);
    Cell(u"判定", 45);
    Cell(u"不良狀況", 180);
    c.OffSet(0, -1);
    Cell(u"處置措施", 90, 2);
}

void TCCMBook::AddAppearanceBanner()
{
    Cell(u"外    觀    檢    查", kPageWidth);
}

void TCCMBook::AddPerformanceBanner()
{
    Cell(u"性    能    檢    查", kPageWidth);
}

void TCCMBook::AddOverallBanner()
{
    Cell(u"綜    合    檢    查", kPageWidth);
}

void TCCMBook::AddEquipmentNameRows()
{
    auto& c = Controler();
    Cell(u"檢修設\n備名稱", 80, 2);
    Cell(u"幫浦", 80, 2);
    Cell(u"製造廠：", 70);
    c.FullEditText(175, 1);
    c.OffSet(-245, 1);
    Cell(u"型  號：", 70);
    c.FullEditText(175, 1);
    c.OffSet(0, -1);
    Group(u"電動機", 70, 2, [&] {
        Cell(u"製造廠：", 70);
        c.FullEditText(130, 1);
        Cell(u"型  號：", 70);
        c.FullEditText(130, 1);
    });
}

// The caption cell and the memo are the only cells of the book made with the stretch flag.
void TCCMBook::AddRemarks(int nHeight)
{
    auto& c = Controler();
    c.BorderLabel(25, nHeight, QString::fromUtf16(u"備註"), true);
    c.Memo(c.nMaxWidth - 25, nHeight, true);
}

// Three rows of two instruments, each as name, model, calibration date and maker.
void TCCMBook::AddInstrumentTable()
{
    auto& c = Controler();
    Group(u"檢查器材", 25, 4, [&] {
        Cell(u"機器名稱", 85);
        Cell(u"型式", 75);
        Cell(u"校正年月日", 85);
        Cell(u"製造廠商", 80);
        Cell(u"機器名稱", 85);
        Cell(u"型式", 75);
        Cell(u"校正年月日", 85);
        Cell(u"製造廠商", 80);
        for (int i = 0; i < 6; ++i) {
            c.FullEditText(85, 1);
            c.FullEditText(75, 1);
            c.FullEditText(85, 1);
            c.FullEditText(80, 1);
        }
    });
}

}  // namespace casedesk::books

// The inspection table of page kind 29, 照明燈(附表一).
// AddIlluminationTable is shared with table 32.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM29Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddIlluminationTable(int nRows)
{
    auto& c = Controler();
    Cell(u"照明燈(附表一)", 675);
    Cell(u"樓  層  別", 120);
    Cell(u"區  域  別", 120);
    Cell(u"場 所 名 稱", 135);
    Cell(u"測 定 位 置", 100);
    Cell(u"光 源 種 類", 100);
    Cell(u"照       度", 100);
    for (int row = 0; row < nRows; ++row) {
        c.FullEditText(120, 1);
        c.FullEditText(120, 1);
        c.FullEditText(135, 1);
        c.FullEditText(100, 1);
        c.FullEditText(100, 1);
        c.BorderScript(100, 1, u"     lux"_s);
    }
}

void TCCM29Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddIlluminationTable(15);  // elements 1–90
    AddRemarks(10);            // element 91
}

CCM_PAGE_CLASS(TCCM29Frame)

}  // namespace casedesk::books

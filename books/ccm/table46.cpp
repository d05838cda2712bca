// The inspection table of page kind 46, 避難器具檢查表.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

// Builds the escape equipment page: device types, floor and position come first, then the checks
// under three banners, mostly through base-class helpers.
class TCCM46Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM46Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"避 難 器 具 檢 查 表", 675);
    Cell(u"避 難 器 具 類 別", 160, 2);  // elements 1–16
    // Eight devices take 16 elements, two apiece, which fits the eight # pairs plus the eight gaps
    // before 處 or 具. Adding a device therefore moves all later numbers by two.
    c.BorderScript(515, 2,
                   u"#滑臺#  處　#避難梯#  具　#避難橋#  處　#救助袋#  具\n"
                   u"#緩降機#  具　#避難繩索#  處　#滑杆#  處　#其他#  具"_s);
    Cell(u"設  置  樓  層", 160);
    c.FullEditText(515, 1);  // element 17
    Cell(u"設  置  位  置", 160);
    c.FullEditText(515, 1);  // element 18
    AddResultHeader();
    AddAppearanceBanner();
    // Takes 20 elements, as many as five result rows.
    AddSurroundingsSection();  // elements 19–38
    AddMarkingRow();           // elements 39–42
    AddPerformanceBanner();
    AddDeviceBodyRow();  // elements 43–46
    AddFixtureRow();     // elements 47–50
    AddStorageRow();     // elements 51–54
    AddOverallBanner();
    // The three overall items have no group, so each label is the full 160 wide.
    Cell(u"下降檢查", 160);
    AddResultRow(1);  // elements 55–58
    Cell(u"收藏檢查", 160);
    AddResultRow(1);  // elements 59–62
    Cell(u"其他", 160);
    AddResultRow(1);       // elements 63–66
    AddRemarks(10);        // element 67
    AddInstrumentTable();  // elements 68–91
}

CCM_PAGE_CLASS(TCCM46Frame)

}  // namespace casedesk::books

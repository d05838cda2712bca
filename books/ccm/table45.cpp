// The inspection table of page kind 45, 配線檢查表.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

// Builds the wiring page: a checklist of equipment types, then circuit and insulation rows from
// base-class helpers, remarks and instruments.
class TCCM45Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM45Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"配 線 檢 查 表", 675);
    Cell(u"消防安全設備種類", 160, 7);  // elements 1–19
    // Each name between a pair of # is one element, 19 in all. The seven script lines match the
    // span of 7 given here and on the label beside it.
    c.BorderScript(515, 7,
                   u"#室內消防栓設備#　　#室外消防栓設備#　　#自動撒水設備#\n"
                   u"#水霧滅火設備#　　　#泡沫滅火設備#　　　#冷卻撒水設備#\n"
                   u"#射水設備#　　　　　#二氧化碳滅火設備#　#乾粉滅火設備#\n"
                   u"#火警自動警報設備#　#瓦斯漏氣火警自動警報設備#\n"
                   u"#緊急廣播設備#　　　#標示設備#　　　　　#緊急照明設備#\n"
                   u"#連結送水管#　　　　#消防專用蓄水池#　　#排煙設備#\n"
                   u"#緊急電源插座#　　　#無線電通信輔助設備#"_s);
    AddResultHeader();
    AddAppearanceBanner();
    AddCircuitRows();  // elements 20–35
    AddPerformanceBanner();
    AddInsulationSection();  // elements 36–51
    // The larger argument does not change the numbering: the remarks still take one element.
    AddRemarks(16);          // element 52
    AddInstrumentTable();    // elements 53–76
}

CCM_PAGE_CLASS(TCCM45Frame)

}  // namespace casedesk::books

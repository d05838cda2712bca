// The inspection table of page kind 58, 配線檢查表.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM58Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM58Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"配 線 檢 查 表", 675);
    Cell(u"消防安全設備種類", 160, 9);  // elements 1–22
    c.BorderScript2(515, 9,
                    u"□室內消防栓設備    □室外消防栓設備    □自動撒水設備\n"
                    u"□水霧滅火設備      □泡沫滅火設備      □冷卻撒水設備\n"
                    u"□射水設備          □惰性氣體滅火設備  □簡易自動滅火設備\n"
                    u"□乾粉滅火設備      □鹵化烴滅火設備    □一一九火災通報裝置\n"
                    u"□火警自動警報設備\n"
                    u"□瓦斯漏氣火警自動警報設備              □緊急廣設備\n"
                    u"□標示設備          □緊急照明設備      □連結送水管\n"
                    u"□消防專用蓄水池    □排煙設備          □緊急電源插座\n"
                    u"□無線電通信輔助設備"_s);
    AddResultHeader();
    AddAppearanceBanner();
    AddCircuitRows();  // elements 23–38
    AddPerformanceBanner();
    AddInsulationSection();  // elements 39–54
    AddRemarks(14);          // element 55
    AddInstrumentTable();    // elements 56–79
}

CCM_PAGE_CLASS(TCCM58Frame)

}  // namespace casedesk::books

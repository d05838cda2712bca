// The inspection table of page kind 56, 水道連結型自動撒水設備檢查表.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM56Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM56Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"水道連結型自動撒水設備檢查表", 675);
    Cell(u"方式", 160, 3);  // elements 1–5
    c.BorderScript2(515, 3,
                    u"□民生水箱共用式(A)           □民生水箱共用式(B)\n"
                    u"□獨立水箱式-地面水箱型(C)    □獨立水箱式-屋頂水箱型(D)\n"
                    u"□獨立水箱式-樓層水箱型(E)"_s);
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"水源", 25, 4, [&] {  // elements 6–21
        Cell(u"蓄 水 池", 135);
        AddResultRow(1);
        Cell(u"水    量", 135);
        AddResultRow(1);
        Cell(u"水 位 計", 135);
        AddResultRow(1);
        Cell(u"閥    類", 135);
        AddResultRow(1);
    });
    Cell(u"增壓供水裝置\n(限有裝設者)", 160, 2);
    AddResultRow(2);             // elements 22–25
    Group(u"配管", 25, 2, [&] {  // elements 26–33
        Cell(u"外形", 135);
        AddResultRow(1);
        Cell(u"標示", 135);
        AddResultRow(1);
    });
    Group(u"撒水頭", 25, 4, [&] {  // elements 34–45
        Cell(u"外形", 135);
        AddResultRow(1);
        Cell(u"感熱及撒水\n分布障礙", 135, 2);
        AddResultRow(2);
        Cell(u"未警戒部份", 135);
        AddResultRow(1);
    });
    Cell(u"使用標示", 160);
    AddResultRow(1);  // elements 46–49
    AddPerformanceBanner();
    Group(u"水源", 25, 4, [&] {  // elements 50–65
        Cell(u"水    質", 135);
        AddResultRow(1);
        Cell(u"給水裝置", 135);
        AddResultRow(1);
        Cell(u"閥    類", 135);
        AddResultRow(1);
        Cell(u"水 位 計", 135);
        AddResultRow(1);
    });
    Group(u"配管", 25, 2, [&] {  // elements 66–73
        Cell(u"閥    類", 135);
        AddResultRow(1);
        Cell(u"過濾裝置", 135);
        AddResultRow(1);
    });
    AddOverallBanner();
    Cell(u"放水壓力", 160);
    AddResultRow(1);  // elements 74–77
    Cell(u"增壓供水裝置\n(限有裝設者)", 160, 2);
    AddResultRow(2);       // elements 78–81
    AddRemarks(10);        // element 82
    AddInstrumentTable();  // elements 83–106
}

CCM_PAGE_CLASS(TCCM56Frame)

}  // namespace casedesk::books

// The inspection table of page kind 57, 一一九火災通報裝置檢查表.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM57Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM57Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"一 一 九 火 災 通 報 裝 置 檢 查 表", 675);
    Cell(u"檢修設備名稱", 55, 2);  // elements 1–2
    Group(u"一一九火災\n通報裝置", 105, 2, [&] {
        c.BorderScript2(515, 1, u"製造廠:___________________________________________"_s);
        c.BorderScript2(515, 1, u"型  號:___________________________________________"_s);
    });
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"一一九火災通報裝置", 25, 10, [&] {  // elements 3–42
        Group(u"預備電源", 25, 3, [&] {
            Cell(u"端子電壓", 110);
            AddResultRow(1);
            Cell(u"標    示", 110);
            AddResultRow(1);
            Cell(u"充電裝置", 110);
            AddResultRow(1);
        });
        Group(u"本體", 25, 4, [&] {
            AddSurroundingsAndShapeRows(110);
            Cell(u"標    示", 110);
            AddResultRow(1);
            Cell(u"預備零件等", 110);
            AddResultRow(1);
        });
        Group(u"遠端啟動裝置等 ", 25, 3, Pt8, [&] {
            AddSurroundingsAndShapeRows(110);
            Cell(u"標    示", 110);
            AddResultRow(1);
        });
    });
    AddPerformanceBanner();
    // The heading is twenty rows high over the nineteen rows of its group, so it reaches one
    // row into the remarks below it. Stored pages depend on this layout as it is.
    Group(u"一一九火災通報裝置", 25, 20, [&] {  // elements 43–102
        Group(u"預備電源", 25, 3, [&] {
            Cell(u"外    型", 110);
            AddResultRow(1);
            Cell(u"切換裝置", 110);
            AddResultRow(1);
            Cell(u"結線接續", 110);
            AddResultRow(1);
        });
        Group(u"本體", 25, 14, [&] {
            Cell(u"保險絲類", 110);
            AddResultRow(1);
            Group(u"啟動機能", 25, 3, Pt10, [&] {
                Cell(u"手動啟動\n裝置", 85, 2);
                AddResultRow(2);
                Cell(u"連動啟動 ", 85);
                AddResultRow(1);
            });
            Cell(u"優先通報機能", 110);
            AddResultRow(1);
            Cell(u"通報自始播放\n機能", 110, 2);
            AddResultRow(2);
            Cell(u"手動啟動裝置\n優先機能", 110, 2);
            AddResultRow(2);
            Cell(u"蓄積語音訊息", 110);
            AddResultRow(1);
            Cell(u"再撥號機能", 110);
            AddResultRow(1);
            Group(u"通話機能", 25, 3, [&] {
                Cell(u"蓄積語音送出後之回撥應答狀況", 85, 1, Pt8);
                AddResultRow(1);
                Cell(u"不應答時的繼續通報狀態", 85, 1, Pt8);
                AddResultRow(1);
                Cell(u"切換狀況", 85);
                AddResultRow(1);
            });
        });
        Cell(u"遠端啟動裝置等\n(限有遠端啟動裝置者)", 135, 2, Pt9);
        AddResultRow(2);
    });
    AddRemarks(10);        // element 103
    AddInstrumentTable();  // elements 104–127
}

CCM_PAGE_CLASS(TCCM57Frame)

}  // namespace casedesk::books

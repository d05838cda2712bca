// The inspection table of page kind 37, 射水設備檢查表.
// AddWaterCannonBlocks is shared with table 51.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Builds the water cannon page in two parts. AddWaterCannonBlocks, a member of the base class,
// places the title, the equipment name rows, the whole appearance part and the performance part as
// far as 配管. TCCM37Frame::CreateControls then adds the remaining performance items, the overall
// checks, the remarks and the instruments. Both write at the same running position and share one
// element numbering, so the helper has to run after the page setup and before the page's own rows.
class TCCM37Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

// Sets neither the page width nor the page note, so a caller does both first. The element numbers
// below hold when no element has been placed before the call. Adding or removing a row here moves
// the numbers of everything a caller places afterwards.
void TCCMBook::AddWaterCannonBlocks()
{
    Cell(u"射 水 設 備 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    Group(u"水源", 25, 4, [&] {  // elements 5–20
        // Label first, then result row: swapped, the result cells would land in the label column.
        Cell(u"蓄水池", 135);
        AddResultRow(1);
        Cell(u"水量", 135);
        AddResultRow(1);
        Cell(u"水位計、壓力計", 135);
        AddResultRow(1);
        Cell(u"閥類", 135);
        AddResultRow(1);
    });
    // Two rows for 控制盤 and four plain items make the span of 6, and 6 x 4 gives 24 elements.
    Group(u"電動機", 25, 6, [&] {  // elements 21–44
        Group(u"控制盤", 70, 2, [&] {
            Cell(u"周圍狀況", 65);
            AddResultRow(1);
            Cell(u"外 形", 65);
            AddResultRow(1);
        });
        Cell(u"電壓表", 135);
        AddResultRow(1);
        Cell(u"各開關", 135);
        AddResultRow(1);
        Cell(u"標示", 135);
        AddResultRow(1);
        Cell(u"預備品等", 135);
        AddResultRow(1);
    });
    Group(u"啟動裝置", 25, 4, [&] {  // elements 45–60
        // 25 + 55 + 80 fills the label column. The next group uses the same split, so the item
        // cells of both line up.
        Group(u"直　接操作部", 55, 2, [&] {
            Cell(u"周圍狀況", 80);
            AddResultRow(1);
            Cell(u"外形", 80);
            AddResultRow(1);
        });
        Group(u"水壓開關裝置", 55, 2, [&] {
            Cell(u"周圍狀況", 80);
            AddResultRow(1);
            Cell(u"壓力槽", 80);
            AddResultRow(1);
        });
    });
    Cell(u"加壓送水裝置", 160);
    AddResultRow(1);                 // elements 61–64
    // There is no outer heading of 25 here, so 70 + 90 has to make up the 160 alone.
    Group(u"呼水裝置", 70, 2, [&] {  // elements 65–72
        Cell(u"呼水槽", 90);
        AddResultRow(1);
        Cell(u"閥類", 90);
        AddResultRow(1);
    });
    Cell(u"配管", 160);
    AddResultRow(1);                 // elements 73–76
    // The rows come as 2 + 1 + 1 + 2. Nested groups and plain items can be mixed freely as long as
    // each line still adds up to 160 and the rows add up to the span.
    Group(u"水帶箱等", 25, 6, [&] {  // elements 77–100
        Group(u"水帶箱", 55, 2, [&] {
            Cell(u"周圍狀況", 80);
            AddResultRow(1);
            Cell(u"外形", 80);
            AddResultRow(1);
        });
        Cell(u"水帶", 135);
        AddResultRow(1);
        Cell(u"瞄子", 135);
        AddResultRow(1);
        Group(u"室　外消防栓", 55, 2, [&] {
            Cell(u"周圍狀況", 80);
            AddResultRow(1);
            Cell(u"外形", 80);
            AddResultRow(1);
        });
    });
    Group(u"射水槍", 60, 2, [&] {  // elements 101–108
        Cell(u"周圍狀況", 100);
        AddResultRow(1);
        Cell(u"外形", 100);
        AddResultRow(1);
    });
    AddPerformanceBanner();
    Group(u"水源", 25, 4, [&] {  // elements 109–124
        Cell(u"水質", 135);
        AddResultRow(1);
        Cell(u"給水裝置", 135);
        AddResultRow(1);
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"水位計、壓力表", 135);
        AddResultRow(1);
    });
    Group(u"電動機控制裝置", 25, 6, [&] {  // elements 125–148
        Cell(u"各開關", 135);
        AddResultRow(1);
        Cell(u"保險絲", 135);
        AddResultRow(1);
        Cell(u"繼電器", 135);
        AddResultRow(1);
        Cell(u"表示燈", 135);
        AddResultRow(1);
        Cell(u"接線接續", 135);
        AddResultRow(1);
        Cell(u"接地", 135);
        AddResultRow(1);
    });
    Group(u"啟動裝置", 35, 2, [&] {  // elements 149–156
        Cell(u"啟動操作部", 125);
        AddResultRow(1);
        Cell(u"水壓開關裝置", 125);
        AddResultRow(1);
    });
    // 9 + 1 + 1 + 1 rows give 12, hence 48 elements. The 9 is itself 4 for 電動機 plus 5 for 幫浦, so a
    // row added to either must be carried up through both enclosing spans.
    Group(u"加壓送水裝置", 25, 12, [&] {  // elements 157–204
        Group(u"幫浦方式", 25, 9, [&] {
            Group(u"電動機", 25, 4, [&] {
                Cell(u"回轉軸", 85);
                AddResultRow(1);
                Cell(u"軸承部", 85);
                AddResultRow(1);
                Cell(u"軸接頭", 85);
                AddResultRow(1);
                Cell(u"本體", 85);
                AddResultRow(1);
            });
            Group(u"幫浦", 25, 5, [&] {
                Cell(u"回轉軸", 85);
                AddResultRow(1);
                Cell(u"軸承部", 85);
                AddResultRow(1);
                Cell(u"底部", 85);
                AddResultRow(1);
                Cell(u"連成表、壓力表", 85, 1, Pt8);
                AddResultRow(1);
                Cell(u"性能", 85);
                AddResultRow(1);
            });
        });
        Cell(u"重力水箱方式", 135);
        AddResultRow(1);
        Cell(u"壓力水箱方式", 135);
        AddResultRow(1);
        Cell(u"減壓措施", 135);
        AddResultRow(1);
    });
    Group(u"呼水裝置", 25, 4, [&] {  // elements 205–220
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"自動給水裝置", 135);
        AddResultRow(1);
        Cell(u"減水警報裝置", 135);
        AddResultRow(1);
        Cell(u"底閥", 135);
        AddResultRow(1);
    });
    // The helper ends with this group, still under the performance banner, so a caller can go on
    // with performance items of its own before it opens the next part.
    Group(u"配管", 25, 3, [&] {  // elements 221–232
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"過濾裝置", 135);
        AddResultRow(1);
        Cell(u"排放管", 135);
        AddResultRow(1);
    });
}

void TCCM37Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    // The rows below continue at element 233 and rely on the performance banner placed in here.
    AddWaterCannonBlocks();                // elements 1–232
    Group(u"室外消防栓箱等", 70, 2, [&] {  // elements 233–240
        Cell(u"水帶、瞄子", 90);
        AddResultRow(1);
        Cell(u"室外消防栓", 90);
        AddResultRow(1);
    });
    Cell(u"射水槍", 160);
    AddResultRow(1);  // elements 241–244
    Cell(u"耐震措施", 160);
    AddResultRow(1);  // elements 245–248
    AddOverallBanner();
    // Four nested rows and two plain ones fill the span; the label widths are 25 + 25 + 110 and 25
    // + 135.
    Group(u"幫浦方式", 25, 6, [&] {  // elements 249–272
        Group(u"啟動性能", 25, 4, [&] {
            Cell(u"加壓送水裝置", 110);
            AddResultRow(1);
            Cell(u"表示、警報等", 110);
            AddResultRow(1);
            Cell(u"運轉電流", 110);
            AddResultRow(1);
            Cell(u"運轉狀況", 110);
            AddResultRow(1);
        });
        Cell(u"放水壓力", 135);
        AddResultRow(1);
        Cell(u"放水量", 135);
        AddResultRow(1);
    });
    Group(u"重力水箱方式", 60, 2, [&] {  // elements 273–280
        Cell(u"放水壓力", 100);
        AddResultRow(1);
        Cell(u"放水量", 100);
        AddResultRow(1);
    });
    // One element for the remarks and 24 for the instruments take the page from 280 to its last
    // element, 305.
    AddRemarks(10);        // element 281
    AddInstrumentTable();  // elements 282–305
}

CCM_PAGE_CLASS(TCCM37Frame)

}  // namespace casedesk::books

// The inspection table of page kind 36, 冷卻撒水設備檢查表.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// Builds the cooling sprinkler page in a single pass, from the title down to the instrument table.
// CreateControls sets the page width and then places label cells, each followed by its result row.
// The position moves on as cells are placed, so the order of calls decides both the layout and the
// element numbers. Group puts a heading beside the rows that its lambda builds. Three banners
// divide the items into appearance, performance and overall checks, and a name such as 水源 can come
// back under a later banner with other items.
class TCCM36Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM36Frame::CreateControls()
{
    auto& c = Controler();
    // Set before anything is placed, because no call below starts a new line: a line is full once
    // its widths add up to the page width.
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"冷 卻 撒 水 設 備 檢 查 表", 675);
    AddEquipmentNameRows();  // elements 1–4
    AddResultHeader();
    AddAppearanceBanner();
    // The numbers are the heading's width and the rows it spans. 25 + 135 gives the 160 wide label
    // column, which leaves 515 of the title's 675 for the result row. Four rows of four elements
    // make 5–20.
    Group(u"水源", 25, 4, [&] {  // elements 5–20
        Cell(u"蓄水池", 135);
        AddResultRow(1);
        Cell(u"水量", 135);
        AddResultRow(1);
        Cell(u"水位計、壓力計", 135);
        AddResultRow(1);
        Cell(u"閥類", 135);
        AddResultRow(1);
    });
    // The span counts rows, not direct children: 控制盤 takes two and four plain items follow. A row
    // added inside must raise this number too.
    Group(u"電動機", 25, 6, [&] {  // elements 21–44
        // A nested heading takes its width from the item label: 25 + 70 + 65 is still 160.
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
        Group(u"手動啟動", 35, 2, [&] {
            Cell(u"周圍狀況", 100);
            AddResultRow(1);
            Cell(u"外形", 100);
            AddResultRow(1);
        });
        Group(u"遠隔啟動", 35, 2, [&] {
            Cell(u"周圍狀況", 100);
            AddResultRow(1);
            Cell(u"外形", 100);
            AddResultRow(1);
        });
    });
    // With no subitems the label fills the 160 itself, so its result row starts level with those
    // inside groups.
    Cell(u"加壓送水裝置", 160);
    AddResultRow(1);                 // elements 61–64
    // The heading is 35 wide here, so the items drop from 135 to 125. The two widths have to
    // change together.
    Group(u"呼水裝置", 35, 2, [&] {  // elements 65–72
        Cell(u"呼水槽", 125);
        AddResultRow(1);
        Cell(u"閥類", 125);
        AddResultRow(1);
    });
    Group(u"配管", 35, 2, [&] {  // elements 73–80
        Cell(u"外形", 125);
        AddResultRow(1);
        Cell(u"標示", 125);
        AddResultRow(1);
    });
    Group(u"冷卻撒水噴頭", 35, 3, [&] {  // elements 81–92
        Cell(u"外形", 125);
        AddResultRow(1);
        Cell(u"撒水分布障礙", 125);
        AddResultRow(1);
        Cell(u"未警戒部份", 125);
        AddResultRow(1);
    });
    Group(u"撒水噴孔", 35, 3, [&] {  // elements 93–104
        Cell(u"外形", 125);
        AddResultRow(1);
        Cell(u"撒水分布障礙", 125);
        AddResultRow(1);
        Cell(u"未警戒部份", 125);
        AddResultRow(1);
    });
    Group(u"自動警報逆止閥", 35, 3, [&] {  // elements 105–116
        Cell(u"閥本體", 125);
        AddResultRow(1);
        Cell(u"延遲裝置", 125);
        AddResultRow(1);
        Cell(u"壓力開關", 125);
        AddResultRow(1);
    });
    // The row span of 1 is written out so that the font size can follow it.
    Cell(u"一齊開放閥(含電磁閥)", 160, 1, Pt10);
    AddResultRow(1);  // elements 117–120
    // The banner takes no element: numbering runs on from 120 to 121.
    AddPerformanceBanner();
    Group(u"水源", 25, 4, [&] {  // elements 121–136
        Cell(u"水質", 135);
        AddResultRow(1);
        Cell(u"給水裝置", 135);
        AddResultRow(1);
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"水位計、壓力表", 135);
        AddResultRow(1);
    });
    Group(u"電動機控制裝置", 25, 6, [&] {  // elements 137–160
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
    Group(u"啟動裝置", 35, 2, [&] {  // elements 161–168
        Cell(u"手動啟動裝置", 125);
        AddResultRow(1);
        Cell(u"遠隔啟動裝置", 125);
        AddResultRow(1);
    });
    // Nine rows for 幫浦方式 and two for the tank types make 11, and 11 x 4 gives the 44 elements
    // 169–212.
    Group(u"加壓送水裝置", 25, 11, [&] {  // elements 169–212
        Group(u"幫浦方式", 25, 9, [&] {
            // Three headings stand side by side here, which leaves 85 for the item: 25 + 25 + 25 +
            // 85 = 160. These four rows and the five of the next group fill the nine of the
            // enclosing one.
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
    });
    Group(u"呼水裝置", 25, 4, [&] {  // elements 213–228
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"自動給水裝置", 135);
        AddResultRow(1);
        Cell(u"減水警報裝置", 135);
        AddResultRow(1);
        Cell(u"底閥", 135);
        AddResultRow(1);
    });
    Group(u"配管", 25, 3, [&] {  // elements 229–240
        Cell(u"閥類", 135);
        AddResultRow(1);
        Cell(u"過濾裝置", 135);
        AddResultRow(1);
        Cell(u"排放管", 135);
        AddResultRow(1);
    });
    Group(u"自動警報逆止閥等", 35, 4, [&] {  // elements 241–256
        Cell(u"閥本體", 125);
        AddResultRow(1);
        Cell(u"延遲裝置", 125);
        AddResultRow(1);
        Cell(u"壓力開關", 125);
        AddResultRow(1);
        Cell(u"音響警報裝置", 125);
        AddResultRow(1);
    });
    Cell(u"一齊開放閥(含電磁閥)", 160, 1, Pt10);
    AddResultRow(1);  // elements 257–260
    Cell(u"耐震措施", 160);
    AddResultRow(1);  // elements 261–264
    AddOverallBanner();
    Group(u"幫浦方式", 25, 6, [&] {  // elements 265–288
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
        Cell(u"一齊開放閥", 135);
        AddResultRow(1);
        Cell(u"放水量", 135);
        AddResultRow(1);
    });
    Group(u"重力水箱等", 35, 3, [&] {  // elements 289–300
        Cell(u"表示、警報等", 125);
        AddResultRow(1);
        Cell(u"一齊開放閥", 125);
        AddResultRow(1);
        Cell(u"放水量", 125);
        AddResultRow(1);
    });
    // The 10 is not an element count; the remarks add one element.
    AddRemarks(10);        // element 301
    // Takes 24 elements, so a result row added higher up moves all of these numbers by four.
    AddInstrumentTable();  // elements 302–325
}

CCM_PAGE_CLASS(TCCM36Frame)

}  // namespace casedesk::books

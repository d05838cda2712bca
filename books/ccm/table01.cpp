// The inspection table of page kind 1, 滅火器檢查表.
// AddExtinguisherBlocks is shared with table 21.

#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

class TCCM01Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCMBook::AddExtinguisherBlocks(const std::array<QStringView, 5>& kinds)
{
    auto& c = Controler();
    Cell(u"滅      火      器      檢      查      表", 675);
    Cell(u"檢修項目", 160, 3);
    Cell(u"檢修結果", 425);
    c.OffSet(-425, 1);
    Cell(u"滅 火 器 的 種 別", 225);
    c.OffSet(-225, 1);
    Cell(kinds[0], 45);
    Cell(kinds[1], 45);
    Cell(kinds[2], 45);
    Cell(kinds[3], 45);
    Cell(kinds[4], 45);
    c.OffSet(0, -1);
    Cell(u"判定", 45, 2);
    Cell(u"不良狀況", 155, 2);
    c.OffSet(0, -1);
    Cell(u"處置措施", 90, 3);
    AddAppearanceBanner();
    Group(u"設置狀況", 25, 4, [&] {  // elements 1–32
        Cell(u"設置數量", 135);
        AddKindResultRow(1);
        Cell(u"設置場所", 135);
        AddKindResultRow(1);
        Cell(u"設置間隔", 135);
        AddKindResultRow(1);
        Cell(u"適 用 性", 135);
        AddKindResultRow(1);
    });
    Cell(u"標    示", 160);
    AddKindResultRow(1);            // elements 33–40
    Group(u"滅火器", 25, 15, [&] {  // elements 41–136
        Cell(u"本體容器", 135);
        AddKindResultRow(1);
        Cell(u"安全插梢", 135);
        AddKindResultRow(1);
        Cell(u"壓把(壓板)", 135);
        AddKindResultRow(1);
        Cell(u"護蓋(加壓式)", 135);
        AddKindResultRow(1);
        Cell(u"皮管", 135);
        AddKindResultRow(1);
        Cell(u"噴嘴等", 135);
        AddKindResultRow(1);
        Cell(u"壓力指示計", 135);
        AddKindResultRow(1);
        Cell(u"壓力調整器\n(輪架型)", 135, 2);
        AddKindResultRow(2);
        Cell(u"安全閥", 135);
        AddKindResultRow(1);
        Cell(u"保持裝置\n(掛勾或放置箱)", 135, 2);
        AddKindResultRow(2);
        Cell(u"車輪(輪架型)", 135);
        AddKindResultRow(1);
        Cell(u"氣體導入管\n(輪架型)", 135, 2);
        AddKindResultRow(2);
    });
    AddPerformanceBanner();
    Group(u"本體容器內筒", 50, 3, [&] {  // elements 137–160
        Cell(u"本體容器", 110);
        AddKindResultRow(1);
        Cell(u"內    筒", 110);
        AddKindResultRow(1);
        Cell(u"液面指示", 110);
        AddKindResultRow(1);
    });
    Group(u"滅火藥劑", 50, 2, [&] {  // elements 161–176
        Cell(u"性狀", 110);
        AddKindResultRow(1);
        Cell(u"滅火藥劑量", 110);
        AddKindResultRow(1);
    });
    Cell(u"加壓用氣體容器", 160);
    AddKindResultRow(1);  // elements 177–184
    Cell(u"壓把(壓板)", 160);
    AddKindResultRow(1);  // elements 185–192
    Cell(u"皮管", 160);
    AddKindResultRow(1);  // elements 193–200
}

void TCCM01Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    AddExtinguisherBlocks({u"A", u"B", u"C", u"D", u"E"});  // elements 1–200
    Cell(u"壓力調整器\n(輪架型)", 160, 2);
    AddKindResultRow(2);  // elements 201–208
    Cell(u"安全閥", 160);
    AddKindResultRow(1);  // elements 209–216
    Cell(u"封  板", 160);
    AddKindResultRow(1);  // elements 217–224
    Cell(u"墊  圈", 160);
    AddKindResultRow(1);  // elements 225–232
    Cell(u"虹吸管及氣體導入管", 160);
    AddKindResultRow(1);  // elements 233–240
    Cell(u"過濾網", 160);
    AddKindResultRow(1);  // elements 241–248
    Cell(u"放射能力", 160);
    AddKindResultRow(1);   // elements 249–256
    AddRemarks(10);        // element 257
    AddInstrumentTable();  // elements 258–281
}

CCM_PAGE_CLASS(TCCM01Frame)

}  // namespace casedesk::books

// The inspection table of page kind 53, 滅火器檢查表.

#include "books/ccm/ccmpageclass.h"

#include <QString>

namespace casedesk::books {

using namespace Qt::StringLiterals;

class TCCM53Frame : public TCCMBook {
public:
    using TCCMBook::TCCMBook;
    void CreateControls() override;
};

void TCCM53Frame::CreateControls()
{
    auto& c = Controler();
    c.nMaxWidth = kPageWidth;
    AddPageNote();
    Cell(u"滅      火      器      檢      查      表", 675);
    Cell(u"檢修項目", 160, 3);
    Cell(u"檢修結果", 425);
    c.OffSet(-425, 1);
    Cell(u"滅 火 器 的 種 別", 245);
    c.OffSet(-245, 1);
    Cell(u"A", 35);
    Cell(u"B", 35);
    Cell(u"C", 35);
    Cell(u"D", 35);
    Cell(u"E", 35);
    Cell(u"F", 35);
    Cell(u"G", 35);
    c.OffSet(0, -1);
    Cell(u"判定", 35, 2);
    Cell(u"不良狀況", 145, 2);
    c.OffSet(0, -1);
    Cell(u"處置措施", 90, 3);
    AddAppearanceBanner();
    Group(u"設置狀況", 25, 4, [&] {  // elements 1–40
        Cell(u"設置數量", 135);
        AddEightMarkRow(1);
        Cell(u"設置場所", 135);
        AddEightMarkRow(1);
        Cell(u"設置間隔", 135);
        AddEightMarkRow(1);
        Cell(u"適 用 性", 135);
        AddEightMarkRow(1);
    });
    Cell(u"標    示", 160);
    AddEightMarkRow(1);             // elements 41–50
    Group(u"滅火器", 25, 15, [&] {  // elements 51–170
        Cell(u"本體容器", 135);
        AddEightMarkRow(1);
        Cell(u"安全插梢", 135);
        AddEightMarkRow(1);
        Cell(u"壓把(壓板)", 135);
        AddEightMarkRow(1);
        Cell(u"護蓋(加壓式)", 135);
        AddEightMarkRow(1);
        Cell(u"皮管", 135);
        AddEightMarkRow(1);
        Cell(u"噴嘴等", 135);
        AddEightMarkRow(1);
        Cell(u"壓力指示計", 135);
        AddEightMarkRow(1);
        Cell(u"壓力調整器\n(輪架型)", 135, 2);
        AddEightMarkRow(2);
        Cell(u"安全閥", 135);
        AddEightMarkRow(1);
        Cell(u"保持裝置\n(掛勾或放置箱)", 135, 2);
        AddEightMarkRow(2);
        Cell(u"車輪(輪架型)", 135);
        AddEightMarkRow(1);
        Cell(u"氣體導入管\n(輪架型)", 135, 2);
        AddEightMarkRow(2);
    });
    AddPerformanceBanner();
    Group(u"本體容器內筒", 50, 3, [&] {  // elements 171–200
        Cell(u"本體容器", 110);
        AddEightMarkRow(1);
        Cell(u"內    筒", 110);
        AddEightMarkRow(1);
        Cell(u"液面指示", 110);
        AddEightMarkRow(1);
    });
    Group(u"滅火藥劑", 50, 2, [&] {  // elements 201–220
        Cell(u"性狀", 110);
        AddEightMarkRow(1);
        Cell(u"滅火藥劑量", 110);
        AddEightMarkRow(1);
    });
    Cell(u"加壓用氣體容器", 160);
    AddEightMarkRow(1);  // elements 221–230
    Cell(u"壓把(壓板)", 160);
    AddEightMarkRow(1);  // elements 231–240
    Cell(u"皮管", 160);
    AddEightMarkRow(1);  // elements 241–250
    Cell(u"開閉式噴嘴等", 160);
    AddEightMarkRow(1);  // elements 251–260
    Cell(u"壓力指示計", 160);
    AddEightMarkRow(1);  // elements 261–270
    Cell(u"壓力調整器\n(輪架型)", 160, 2);
    AddEightMarkRow(2);  // elements 271–280
    Cell(u"安全閥", 160);
    AddEightMarkRow(1);  // elements 281–290
    Cell(u"封  板", 160);
    AddEightMarkRow(1);  // elements 291–300
    Cell(u"墊  圈", 160);
    AddEightMarkRow(1);  // elements 301–310
    Cell(u"虹吸管及氣體導入管", 160);
    AddEightMarkRow(1);  // elements 311–320
    Cell(u"過濾網", 160);
    AddEightMarkRow(1);    // elements 321–330
    AddRemarks(10);        // element 331
    AddInstrumentTable();  // elements 332–355
    // The note on the kind columns A to G, two label lines below the instrument table.
    c.Script2(675, 1,
              u"備註：A：乾粉滅火器、B：泡沫滅火器、C：二氧化碳滅火器、D：海龍滅火器、E:水滅火器、\n"
              u"F:強化液滅火器、G:大型滅火器。"_s);
}

CCM_PAGE_CLASS(TCCM53Frame)

}  // namespace casedesk::books

// 建築物「一般‧無開口」樓層檢討表 (page kind 1).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

class TCAM01Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;

private:
    // One opening row: floor, mark, height, general and large openings, size, area, remarks.
    void AddEditors();
};

void TCAM01Frame::CreateControls()
{
    auto& c = Controler();
    BeginPage(840, u"建築物「一般‧無開口」樓層檢討表");
    Item(u"場所名稱", 160, [&] { Text(FieldText(cdCAM, QStringLiteral("CAMNAME"))); });
    Item(u"場所地址", 160, [&] { Text(FieldText(cdCAM, QStringLiteral("ADDR"))); });
    Cell(u"樓地板面積(A)㎡", 160);
    Cell(u"必需開口面積(A/30)㎡", 290);
    Cell(u"有效開口面積合計㎡", 240);
    Cell(u"計算結果", 150);
    Full(160);                              // E1
    Full(290);                              // E2
    Full(240);                              // E3
    ScriptCell(150, 1, u"#一般##無開口#");  // E4-E5
    Cell(u"樓層", 60, 2);
    Cell(u"開口標示", 100, 2);
    Cell(u"距樓地板面高度(m)", 120, 2);
    Cell(u"開口類別及個數", 200);
    c.OffSet(-200, 1);
    Cell(u"一般", 100);
    Cell(u"大型", 100);
    c.OffSet(0, -1);
    Cell(u"開口面積(㎡)\n寬(m)×高(m)", 120, 2);
    Cell(u"開口面積\n小計(㎡)", 120, 2);
    Cell(u"備考", 120, 2);
    for (int nRow = 1; nRow <= 15; ++nRow)  // E6-E125
        AddEditors();
}

void TCAM01Frame::AddEditors()
{
    for (int nWidth : {60, 100, 120, 100, 100, 120, 120, 120})
        Full(nWidth);
}

CAM_PAGE_CLASS(TCAM01Frame)

}  // namespace casedesk::books

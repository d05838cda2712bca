#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM63Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室外儲存場所概要表(高閃火點物品)"_s);

    ExpectNext(1);
    AddItemRow(2, u"危險物品限定"_s, u"□第四類高閃火點物品。"_s, u"辦法第30條本文"_s);
    ExpectNext(2);
    AddOutdoorOpenSpace(u"辦法第30條第5款"_s);
    ExpectNext(14);
    AddItemRow(2, u"設置位置"_s, u"□不潮濕且排水良好之位置。"_s, u"辦法第30條第2款"_s);
    ExpectNext(15);
    AddItemRow(2, u"圍欄區劃"_s, u"□場所外圍，應以圍欄區劃。"_s, u"辦法第30條第3款"_s);
    ExpectNext(16);
    AddHighRackSection(u"辦法第30條第6款"_s);
    ExpectNext(22);
    AddItemRow(2, u"裝置及堆積高度"_s,
               u"□應以容器裝置。\n"
               u"□容器堆積高度應在4公尺以下。"_s,
               u"辦法第30條本文、第7款"_s);
    ExpectNext(24);
    AddSignBoardRow();
    ExpectTotal(27);
}

CAM_PAGE_CLASS(TCAM63Frame)

}  // namespace casedesk::books

#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM61Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(
        u"公共危險物品室內儲存場所概要表(辦法第27條-高閃火點、未達管制量50倍/獨立、專用、一層建築物)"_s);

    ExpectNext(1);
    AddItemRow(2, u"危險物品限定"_s, u"□第四類高閃火點物品。"_s, u"辦法第27條第1項"_s);
    ExpectNext(2);
    AddLowRiseOpenSpace(u"辦法第27條第2項"_s);
    c.BorderLabel(20, 20, u"建築物使用型態及構造"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"型態及用途"_s);
        ExpectNext(15);
        c.BorderScript(510, 1, u"□獨立、專用、一層建築物。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 5, u"高度"_s);
        c.Push();
        {
            ExpectNext(16);
            c.BorderScript(510, 1, u"□不得超過6公尺(設計高度：      公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(18);
            c.BorderScript(510, 4,
                           u"□20公尺以下(設計高度：      公尺)。但需符合下列規定：\n"
                           u"\u3000避雷設備符合\u00A0CNS\u00A012872規定，或以接地方式達同等以上防護\n"
                           u"\u3000性能。但因周圍環境無致生危險之虞者(如場所周圍已設有避雷\n"
                           u"\u3000設備，且在其保護範圍內)，不在此限。"_s);
            c.LineFeed(4);
        }
        c.Pop();
        c.BorderLabel(120, 2, u"面積"_s);
        c.Push();
        {
            ExpectNext(20);
            c.BorderScript(510, 1, u"□儲存倉庫樓地板面積不得超過150平方公尺。"_s);
            c.LineFeed(1);
            ExpectNext(21);
            c.BorderScript(510, 1, u"設計樓地板面積為：      平方公尺。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"牆壁"_s);
        ExpectNext(22);
        c.BorderScript(510, 1, u"□防火構造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"柱"_s);
        ExpectNext(23);
        c.BorderScript(510, 1, u"□防火構造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 6, u"地板"_s);
        c.Push();
        {
            ExpectNext(24);
            c.BorderScript(510, 1, u"□防火構造。"_s);
            c.LineFeed(1);
            ExpectNext(25);
            c.BorderScript(510, 1, u"□應採用防水滲透之構造。"_s);
            c.LineFeed(1);
            ExpectNext(26);
            c.BorderScript(510, 4,
                           u"□應符合下列規定：\n"
                           u"\u3000□地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                           u"\u3000□作適當之傾斜。\n"
                           u"\u3000□設置集液設施。"_s);
            c.LineFeed(4);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"屋頂"_s);
        ExpectNext(30);
        c.BorderScript(510, 1, u"□防火構造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"窗戶"_s);
        ExpectNext(31);
        c.BorderScript(510, 1, u"□不得設置。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"出入口"_s);
        ExpectNext(32);
        c.BorderScript(510, 2,
                       u"□應設置1小時以上防火時效之常時關閉式防火門。\n"
                       u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
        c.LineFeed(2);
        c.StackPopXY();
        c.BorderLabel(90, 20, u"辦法第27條第1項、第2項"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 2

    ExpectNext(34);
    AddRackSection(
        u"辦法第27條\n"
        u"第1項、第2項"_s);
    ExpectNext(38);
    AddLightingRow(
        u"辦法第27條\n"
        u"第1、2項"_s);
    ExpectNext(40);
    AddVentilationRow(
        u"辦法第27條\n"
        u"第1、2項"_s);
    ExpectNext(41);
    AddLightningRow5(
        u"辦法第27條\n"
        u"第2項"_s);
    ExpectNext(44);
    AddSignBoardRow();
    ExpectTotal(47);
}

CAM_PAGE_CLASS(TCAM61Frame)

}  // namespace casedesk::books

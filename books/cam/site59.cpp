#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM59Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室內儲存場所概要表(辦法第25條-高閃火點/獨立、專用、一層建築物)"_s);

    ExpectNext(1);
    AddItemRow(2, u"危險物品限定"_s, u"□第四類高閃火點物品。"_s, u"辦法第25條本文"_s);
    ExpectNext(2);
    AddSafetyDistance(u"辦法第25條第1款"_s, WithExemption);
    ExpectNext(32);
    AddHighFlashOpenSpace(u"辦法第25條第2款"_s);

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 26, u"建築物使用型態及構造"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"型態及用途"_s);
        ExpectNext(51);
        c.BorderScript(510, 1, u"□獨立、專用、一層建築物。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 7, u"高度"_s);
        c.Push();
        {
            ExpectNext(52);
            c.BorderScript(510, 1, u"□不得超過6公尺(設計高度：      公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(54);
            c.BorderScript(510, 6,
                           u"□20公尺以下(設計高度：      公尺)。但需符合下列規定：\n"
                           u"\u3000□牆壁、樑、柱及地板為防火構造。\n"
                           u"\u3000□窗戶及出入口，設置1小時以上防火時效之防火門窗。\n"
                           u"\u3000□避雷設備符合\u00A0CNS\u00A012872規定，或以接地方式達同等以上防護性\n"
                           u"\u3000\u3000能。但因周圍環境無致生危險之虞者(如場所周圍已設有避雷設備\n"
                           u"\u3000\u3000且在其保護範圍內)，不在此限。"_s);
            c.LineFeed(6);
        }
        c.Pop();
        c.BorderLabel(120, 2, u"面積"_s);
        c.Push();
        {
            ExpectNext(59);
            c.BorderScript(510, 1, u"□儲存倉庫樓地板面積不得超過150平方公尺。"_s);
            c.LineFeed(1);
            c.BorderLabel(510, 1, u"設計樓地板面積為：\u3000\u3000\u3000\u3000\u3000\u3000平方公尺。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        c.BorderLabel(20, 3, u"牆壁"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"牆壁"_s);
            ExpectNext(60);
            c.BorderScript(510, 1, u"#防火構造。"_s);
            c.LineFeed(1);
            c.BorderLabel(60, 2, u"外牆延燒之虞"_s);
            c.Push();
            {
                ExpectNext(61);
                c.BorderScript(40, 1, u"#有"_s);
                ExpectNext(62);
                c.BorderScript(510, 1, u"□防火構造且除出入口外，不得設置開口。"_s);
                c.LineFeed(1);
                ExpectNext(63);
                c.BorderScript(40, 1, u"#無"_s);
                ExpectNext(64);
                c.BorderScript(510, 1, u"□得為不燃材料。"_s);
                c.LineFeed(1);
            }
            c.Pop();
        }
        c.Pop();
        c.BorderLabel(120, 1, u"樑"_s);
        ExpectNext(65);
        c.BorderScript(510, 1, u"□不燃材料。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"柱"_s);
        ExpectNext(66);
        c.BorderScript(510, 1, u"□防火構造。外牆無延燒之虞者，得為不燃材料。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 6, u"地板"_s);
        c.Push();
        {
            ExpectNext(67);
            c.BorderScript(510, 1, u"□防火構造。外牆無延燒之虞者，得為不燃材料。"_s);
            c.LineFeed(1);
            ExpectNext(68);
            c.BorderScript(510, 1, u"□應採用防水滲透之構造。"_s);
            c.LineFeed(1);
            ExpectNext(69);
            c.BorderScript(510, 4,
                           u"□應符合下列規定：\n"
                           u"\u3000□地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                           u"\u3000□作適當之傾斜。\n"
                           u"\u3000□設置集液設施。"_s);
            c.LineFeed(4);
            c.StackPopXY();
            c.BorderLabel(90, 21, u"辦法第25條本文"_s);
        }
        c.Pop();
        ExpectNext(73);
        AddSubItemRow(2, u"屋頂"_s, u"□不燃材料建造。"_s, u"辦法第25條第3款"_s);
        ExpectNext(74);
        AddSubItemRow(3, u"窗戶及出入口"_s,
                      u"□30分鐘以上防火時效之防火門窗。但有延燒之虞者，出入口應設置\n"
                      u"\u30001小時以上防火時效之常時關閉式防火門。\n"
                      u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s,
                      u"辦法第25條本文"_s);
    }
    c.Pop();
    ExpectNext(76);
    AddRackSection(u"辦法第25條本文"_s);
    ExpectNext(80);
    AddLightingRow(u"辦法第25條本文"_s);
    ExpectNext(82);
    AddVentilationRow(u"辦法第25條本文"_s);
    ExpectNext(83);
    AddSignBoardRow();
    ExpectTotal(86);
}

CAM_PAGE_CLASS(TCAM59Frame)

}  // namespace casedesk::books

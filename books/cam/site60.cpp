#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM60Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室內儲存場所概要表(辦法第26條-高閃火點/獨立、專用、二層以上建築物)"_s);

    ExpectNext(1);
    AddItemRow(2, u"危險物品限定"_s, u"□第四類高閃火點物品。"_s, u"辦法第26條"_s);
    ExpectNext(2);
    AddSafetyDistance(u"辦法第26條"_s, WithExemption);
    ExpectNext(32);
    AddHighFlashOpenSpace(u"辦法第26條"_s);

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 22, u"建築物使用型態及構造"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"型態及用途"_s);
        ExpectNext(51);
        c.BorderScript(510, 1, u"□獨立、專用、二層以上建築物。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"高度"_s);
        ExpectNext(52);
        c.BorderScript(510, 2,
                       u"□最低層樓地板應高於地面，且各樓層高度不得超過6公尺。\n"
                       u"(設計高度：      公尺)。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 2, u"面積"_s);
        c.Push();
        {
            ExpectNext(54);
            c.BorderScript(510, 1, u"□總樓地板面積不得超過1,000平方公尺。"_s);
            c.LineFeed(1);
            ExpectNext(55);
            c.BorderScript(510, 1, u"設計總樓地板面積為：      平方公尺。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        c.BorderLabel(120, 2, u"牆壁"_s);
        ExpectNext(56);
        c.BorderScript(510, 2,
                       u"□不燃材料。外牆有延燒之虞者，應為防火構造，除出入口外，不得\n"
                       u"\u3000設置開口。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 1, u"樑"_s);
        ExpectNext(57);
        c.BorderScript(510, 1, u"□不燃材料。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"柱"_s);
        ExpectNext(58);
        c.BorderScript(510, 1, u"□不燃材料。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 8, u"地板"_s);
        c.Push();
        {
            ExpectNext(59);
            c.BorderScript(510, 3,
                           u"□不燃材料。\n"
                           u"□第二層以上之地板不得設有開口。但樓梯隔間牆為防火構造，且設\n"
                           u"\u3000有30分鐘以上防火時效之防火門區劃分隔者，不在此限。"_s);
            c.LineFeed(3);
            ExpectNext(61);
            c.BorderScript(510, 1, u"□應採用防水滲透之構造。"_s);
            c.LineFeed(1);
            ExpectNext(62);
            c.BorderScript(510, 4,
                           u"□應符合下列規定：\n"
                           u"\u3000□地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                           u"\u3000□作適當之傾斜。\n"
                           u"\u3000□設置集液設施。"_s);
            c.LineFeed(4);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"樓梯"_s);
        ExpectNext(66);
        c.BorderScript(510, 1, u"□不燃材料。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"屋頂"_s);
        ExpectNext(67);
        c.BorderScript(510, 1, u"□不燃材料建造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 3, u"窗戶及出入口"_s);
        ExpectNext(68);
        c.BorderScript(510, 3,
                       u"□30分鐘以上防火時效之防火門窗。但有延燒之虞者，出入口應設置\n"
                       u"\u30001小時以上防火時效之常時關閉式防火門。\n"
                       u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
        c.LineFeed(3);
        c.StackPopXY();
        c.BorderLabel(90, 22, u"辦法第26條"_s);
    }
    c.Pop();
    ExpectNext(70);
    AddRackSection(u"辦法第26條"_s);
    ExpectNext(74);
    AddLightingRow(u"辦法第26條"_s);
    ExpectNext(76);
    AddVentilationRow(u"辦法第26條"_s);
    ExpectNext(77);
    AddSignBoardRow();
    ExpectTotal(80);
}

CAM_PAGE_CLASS(TCAM60Frame)

}  // namespace casedesk::books

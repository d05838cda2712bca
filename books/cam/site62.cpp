#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM62Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(
        u"公共危險物品室內儲存場所概要表(辦法第28條-第5類有機過氧化物及A型、B型自反應物質/獨立、專用、一層建築物)"_s);

    ExpectNext(1);
    AddItemRow(2, u"危險物品限定"_s, u"□第5類有機過氧化物及A型、B型自反應物質。"_s, u"辦法第28條本文"_s);
    ExpectNext(2);
    AddSafetyDistance(u"辦法第28條第1款"_s, WithoutExemption);
    ExpectNext(30);
    AddPeroxideOpenSpace(1, 4, u"辦法第28條第2款"_s);

    c.NewPage();  // sheet 2

    ExpectNext(50);
    AddPeroxideOpenSpace(5, 7, u"辦法第28條第2款"_s);
    c.BorderLabel(20, 32, u"建築物使用型態及構造"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"型態及用途"_s);
        ExpectNext(56);
        c.BorderScript(510, 1, u"□獨立、專用、一層建築物。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"高度"_s);
        ExpectNext(57);
        c.BorderScript(510, 1, u"□不得超過6公尺(設計高度：      公尺)。"_s);
        c.LineFeed(1);
        c.StackPopXY();
        c.BorderLabel(90, 2, u"辦法第28條本文"_s);
        ExpectNext(59);
        AddSubItemRow(3, u"面積"_s,
                      u"□每一儲存倉庫樓地板面積不得超過1,000平方公尺。\n"
                      u"\u3000(設計樓地板面積：      平方公尺)。\n"
                      u"□應以分隔牆區劃，每一區劃面積應在150平方公尺以下。"_s,
                      u"辦法第28條本文及第3款"_s);
        c.BorderLabel(20, 7, u"牆壁"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"牆壁"_s);
            ExpectNext(62);
            c.BorderScript(510, 1, u"□防火構造。未達管制量10倍者，得為不燃材料。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 3, u"外牆"_s);
            c.Push();
            {
                ExpectNext(63);
                c.BorderScript(510, 1, u"□有延燒之虞者，除出入口外，不得設置開口。"_s);
                c.LineFeed(1);
                c.StackPopXY();
                c.BorderLabel(90, 2, u"辦法第28條本文"_s);
                ExpectNext(64);
                c.BorderScript(510, 2,
                               u"□應為厚度20公分以上之鋼筋或鋼骨混凝土構造，或厚度30公分以\n"
                               u"\u3000上之鋼筋或鋼骨補強空心磚構造。"_s);
                c.BorderLabel(90, 2, u"辦法第28條第4款"_s);
            }
            c.Pop();
            c.BorderLabel(100, 3, u"分隔牆"_s);
            ExpectNext(65);
            c.BorderScript(510, 3,
                           u"□應為厚度30公分以上之鋼筋或鋼骨混凝土構造，或厚度40公分以\n"
                           u"\u3000上之鋼筋或鋼骨補強空心磚構造。\n"
                           u"□應突出屋頂50公分以上、二側外壁1公尺以上。"_s);
            c.BorderLabel(90, 3, u"辦法第28條第3款"_s);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"樑"_s);
        ExpectNext(67);
        c.BorderScript(510, 1, u"□不燃材料。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"柱"_s);
        ExpectNext(68);
        c.BorderScript(510, 1, u"□防火構造。未達管制量10倍，且外牆無延燒之虞者，得為不燃材料"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 5, u"地板"_s);
        c.Push();
        {
            ExpectNext(69);
            c.BorderScript(510, 1, u"□防火構造。未達管制量10倍，且外牆無延燒之虞者，得為不燃材料。"_s);
            c.LineFeed(1);
            ExpectNext(70);
            c.BorderScript(510, 4,
                           u"□儲存液體公共危險物品者，應符合下列規定：\n"
                           u"\u3000□地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                           u"\u3000□作適當之傾斜。\n"
                           u"\u3000□設置集液設施。"_s);
            c.LineFeed(4);
            c.StackPopXY();
            c.BorderLabel(90, 7, u"辦法第28條本文"_s);
        }
        c.Pop();
        c.BorderLabel(120, 5, u"屋頂"_s);
        ExpectNext(74);
        c.BorderScript(510, 5,
                       u"應符合下列規定之一：\n"
                       u"□構架屋頂面之木構材，其跨度應在30公分以下。\n"
                       u"□屋頂下方以圓型鋼或輕型鋼材質之格子樑構造，其邊長在45公分以下。\n"
                       u"□屋頂下設置金屬網，應與不燃材料建造之屋樑、橫樑等緊密結合。\n"
                       u"□設置厚度在5公分以上，寬度在30公分以上之木材作為屋頂之基礎。"_s);
        c.BorderLabel(90, 5, u"辦法第28條第5款"_s);
        c.BorderLabel(120, 2, u"天花板"_s);
        ExpectNext(78);
        c.BorderScript(510, 2, u"□得以耐燃材料或不燃材料設置天花板。"_s);
        c.BorderLabel(90, 2, u"辦法第28條本文"_s);
        c.BorderLabel(120, 4, u"窗戶"_s);
        ExpectNext(79);
        c.BorderScript(510, 4,
                       u"□30分鐘以上防火時效之防火窗。\n"
                       u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。\n"
                       u"□窗戶距離地板應在2公尺以上，設於同一壁面窗戶之總面積不得超\n"
                       u"\u3000過該壁面面積之1/80，且每一窗戶之面積不得超過0.4平方公尺。"_s);
        c.BorderLabel(90, 4, u"辦法第28條本文及第7款"_s);
        c.BorderLabel(120, 2, u"出入口"_s);
        ExpectNext(82);
        c.BorderScript(510, 2,
                       u"□1小時以上防火時效之防火門。\n"
                       u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
        c.BorderLabel(90, 2, u"辦法第28條本文及第6款"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 3

    ExpectNext(84);
    AddRackSection(u"辦法第28條本文"_s);
    ExpectNext(88);
    AddLightingRow(u"辦法第28條本文"_s);
    ExpectNext(90);
    AddVentilationRow(u"辦法第28條本文"_s);
    ExpectNext(91);
    AddVentDeviceRow(u"辦法第28條本文"_s);
    ExpectNext(93);
    AddLightningRow(
        u"辦法第27條\n"
        u"第2項"_s);
    ExpectNext(96);
    AddSignBoardRow();
    ExpectTotal(99);
}

CAM_PAGE_CLASS(TCAM62Frame)

}  // namespace casedesk::books

#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

namespace {

// The check-list cell of an outer wall exposed to fire spread: one editor 80 for the
// openings of the wall.
const QString& OpeningsOfAnExposedWall()
{
    static const QString text = u"除出入口外，不得設置開口。(說明：        )"_s;
    return text;
}

}  // namespace

void TCAM55Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室內儲存場所概要表(辦法第21條-獨立、專用、一層建築物)"_s);

    ExpectNext(1);
    AddSafetyDistance(u"辦法第21條第1款"_s, WithoutExemption);
    ExpectNext(29);
    AddIndoorOpenSpace(1, 4, u"辦法第21條第2款"_s);

    c.NewPage();  // sheet 2

    ExpectNext(48);
    AddIndoorOpenSpace(5, 8, u"辦法第21條第2款"_s);
    c.BorderLabel(20, 34, u"建築物使用型態及構造"_s);
    c.Push();
    ExpectNext(57);
    AddSubItemRow(2, u"型態及用途"_s, u"#獨立、專用、一層建築物。"_s, u"辦法第21條第3、4款"_s);
    c.BorderLabel(120, 8, u"高度"_s);
    c.Push();
    ExpectNext(58);
    c.BorderScript(510, 1, u"#不得超過6公尺#(設計高度：        公尺)。"_s);
    c.StackPushXY();
    c.LineFeed(1);
    ExpectNext(60);
    c.BorderScript(510, 7,
                   u"#20公尺以下#(設計高度：        公尺)。但需符合下列規定：\n"
                   u"\u3000#儲存第二類或第四類公共危險物品。\n"
                   u"\u3000#牆壁、樑、柱及地板為防火構造。\n"
                   u"\u3000#窗戶及出入口，設置1小時以上防火時效之防火門窗。\n"
                   u"\u3000#避雷設備符合\u00A0CNS\u00A012872規定，或以接地方式達同等以上防護性\n"
                   u"\u3000\u3000能。但因周圍環境無致生危險之虞者(如場所周圍已設有避雷設備\n"
                   u"\u3000\u3000，且在其保護範圍內)，不在此限。"_s);
    c.LineFeed(7);
    c.StackPopXY();
    c.BorderLabel(90, 8, u"辦法第21條第4款"_s);
    c.Pop();
    c.BorderLabel(120, 2, u"面積"_s);
    c.Push();
    ExpectNext(66);
    c.BorderScript(510, 1, u"#每一儲存倉庫樓地板面積不得超過1,000平方公尺。"_s);
    c.StackPushXY();
    c.LineFeed(1);
    ExpectNext(67);
    c.BorderScript(510, 1, u"設計樓地板面積：        平方公尺。"_s);
    c.LineFeed(1);
    c.StackPopXY();
    c.BorderLabel(90, 2, u"辦法第21條第5款"_s);
    c.Pop();
    c.BorderLabel(20, 9, u"牆壁"_s);
    c.Push();
    c.BorderLabel(100, 1, u"牆壁"_s);
    ExpectNext(68);
    c.BorderScript(510, 1, u"#防火構造。"_s);
    c.StackPushXY();
    c.LineFeed(1);
    c.BorderLabel(40, 3, u"外牆延燒之虞"_s);
    c.Push();
    ExpectNext(69);
    c.BorderScript(60, 1, u"#有"_s);
    ExpectNext(70);
    c.BorderScript(510, 1, OpeningsOfAnExposedWall());
    c.LineFeed(1);
    ExpectNext(71);
    c.BorderScript(60, 2, u"#無"_s);
    ExpectNext(72);
    c.BorderScript(510, 2,
                   u"#儲存公共危險物品未達管制量10倍、易燃性固體以外之第二類公共危\n"
                   u"險物品或閃火點在70℃以上之第四類公共危險物品者，得為不燃材料。"_s);
    c.LineFeed(2);
    c.Pop();
    c.BorderLabel(100, 1, u"樑"_s);
    ExpectNext(73);
    c.BorderScript(510, 1, u"#不燃材料。"_s);
    c.LineFeed(1);
    c.BorderLabel(100, 4, u"柱"_s);
    c.Push();
    ExpectNext(74);
    c.BorderScript(510, 1, u"#防火構造。"_s);
    c.LineFeed(1);
    ExpectNext(75);
    c.BorderScript(510, 3,
                   u"#儲存公共危險物品未達管制量10倍、易燃性固體以外之第二類公共危\n"
                   u"\u3000險物品或閃火點在70℃以上之第四類公共危險物品，且外牆無延燒之\n"
                   u"\u3000虞者，得為不燃材料。"_s);
    c.LineFeed(1);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, 9, u"辦法第21條第6款"_s);
    c.Pop();
    c.BorderLabel(120, 13, u"地板"_s);
    c.Push();
    ExpectNext(76);
    c.BorderScript(510, 1, u"#防火構造。"_s);
    c.StackPushXY();
    c.LineFeed(1);
    ExpectNext(77);
    c.BorderScript(510, 3,
                   u"#儲存公共危險物品未達管制量10倍、易燃性固體以外之第二類公共危\n"
                   u"\u3000險物品或閃火點在70℃以上之第四類公共危險物品，且外牆無延燒之\n"
                   u"\u3000虞者，得為不燃材料。"_s);
    c.LineFeed(3);
    c.StackPopXY();
    c.BorderLabel(90, 4, u"辦法第21條第6款"_s);
    ExpectNext(78);
    c.BorderScript(510, 5,
                   u"#儲存下列公共險物品者，應採用防水滲透之構造：\n"
                   u"\u3000#第一類公共危險物品之具鹼金屬成分之無機過氧化物。\n"
                   u"\u3000#第二類公共危險物品之鐵粉、金屬粉、鎂。\n"
                   u"\u3000#第三類公共危險物品之禁水性物質。\n"
                   u"\u3000#第四類公共危險物品。"_s);
    c.BorderLabel(90, 5, u"辦法第21條第10款"_s);
    ExpectNext(83);
    c.BorderScript(510, 4,
                   u"#儲存液體公共危險物品者，應符合下列規定：\n"
                   u"\u3000#地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                   u"\u3000#作適當之傾斜。\n"
                   u"\u3000#設置集液設施。"_s);
    c.BorderLabel(90, 4, u"辦法第21條第11款"_s);
    c.Pop();
    c.Pop();

    c.NewPage();  // sheet 3

    c.BorderLabel(20, 10, u"建築物使用型態及構造"_s);
    c.Push();
    c.BorderLabel(120, 5, u"屋頂"_s);
    c.Push();
    ExpectNext(87);
    c.BorderScript(510, 4,
                   u"#不燃材料建造。\n"
                   u"#以輕質金屬板或其他輕質不燃材料覆蓋。\n"
                   u"#設置設施使該場所無產生爆炸之虞者，得免以輕質金屬板或其他輕質\n"
                   u"\u3000不燃材料覆蓋。"_s);
    c.StackPushXY();
    c.LineFeed(4);
    ExpectNext(90);
    c.BorderScript(510, 1, u"#儲存粉狀及易燃性固體以外之第二類公共危險物品者，得為防火構造。"_s);
    c.LineFeed(1);
    c.Pop();
    c.BorderLabel(120, 2, u"天花板"_s);
    c.Push();
    ExpectNext(91);
    c.BorderScript(510, 1, u"#不得設置天花板。"_s);
    c.LineFeed(1);
    ExpectNext(92);
    c.BorderScript(510, 1, u"#儲存第五類公共危險物品，得以耐燃材料或不燃材料設置天花板。"_s);
    c.LineFeed(1);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, 7, u"辦法第21條第7款"_s);
    ExpectNext(93);
    AddSubItemRow(3, u"窗戶及出入口"_s,
                  u"#30分鐘以上防火時效之防火門窗。但有延燒之虞者，出入口應設置\n"
                  u"\u30001小時以上防火時效之常時關閉式防火門。\n"
                  u"#裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s,
                  u"辦法第21條第8、9款"_s);
    c.Pop();
    ExpectNext(95);
    AddRackSection(u"辦法第21條第12款"_s);
    ExpectNext(99);
    AddLightingRow(u"辦法第21條第13款"_s);
    ExpectNext(101);
    AddVentilationRow21();
    ExpectNext(103);
    AddExhaustSection(u"辦法第21條第13款"_s);
    ExpectNext(106);
    AddVentDeviceRow(u"辦法第21條第15款"_s);
    ExpectNext(108);
    AddLightningRow(u"辦法第21條第15款"_s);
    ExpectNext(111);
    AddSignBoardRow();
    ExpectTotal(114);
}

CAM_PAGE_CLASS(TCAM55Frame)

}  // namespace casedesk::books

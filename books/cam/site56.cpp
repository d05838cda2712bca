#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM56Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室內儲存場所概要表(辦法第22條-獨立、專用、二層以上建築物)"_s);

    BeginItem2(7, u"危險物品限定"_s);
    ExpectNext(1);
    AddScriptRow2(2, u"#第二類(易燃性固體以外)或第四類(閃火點達70℃以上)。"_s, u"辦法第22條本文"_s);
    AddScriptRow2(5,
                  u"儲存下列物品者，不適用辦法第22條規定：\n"
                  u"1.第三類之烷基鋁、烷基鋰。\n"
                  u"2.第四類之乙醛、環氧丙烷。\n"
                  u"3.第五類之有機過氧化物及A型、B型自反應物質。\n"
                  u"4.其他經中央主管機關公告之公共危險物品。"_s,
                  u"辦法第22條本文"_s);
    EndItem2();
    ExpectNext(2);
    AddSafetyDistance(u"辦法第22條本文"_s, WithoutExemption);
    ExpectNext(30);
    AddIndoorOpenSpace(1, 4, u"辦法第22條本文"_s);

    c.NewPage();  // sheet 2

    ExpectNext(49);
    AddIndoorOpenSpace(5, 8, u"辦法第22條本文"_s);
    BeginSide(25, u"建築物使用型態及構造"_s, WithoutCheckBox);
    ExpectNext(58);
    AddSubItemRow(2, u"型態及用途"_s, u"□獨立、專用、二層以上建築物。"_s, u"辦法第22條本文"_s);
    ExpectNext(59);
    AddSubItemRow(5, u"高度"_s,
                  u"□最低層樓地板應高於地面，且各樓層高度不得超過6公尺。（此處「地\n"
                  u"面」適用建築技術規則建築設計施工篇第1條第1項第8款「基地地面」定\n"
                  u"義，係指基地整地完竣後，建築物外牆與地面接觸最低一側之水平面；基\n"
                  u"地地面高低相差超過3公尺，以每相差3公尺之水平面為該部分基地地面。）\n"
                  u"(設計高度：    公尺)。"_s,
                  u"辦法第22條第1款"_s);
    c.BorderLabel(120, 2, u"面積"_s);
    c.Push();
    ExpectNext(61);
    c.BorderScript(510, 1, u"□總樓地板面積不得超過1,000平方公尺。"_s);
    c.StackPushXY();
    c.LineFeed(1);
    ExpectNext(62);
    c.BorderScript(510, 1, u"設計總樓地板面積為：        平方公尺。"_s);
    c.StackPopXY();
    c.BorderLabel(90, 2, u"辦法第22條第2款"_s);
    c.Pop();
    c.BorderLabel(120, 2, u"牆壁"_s);
    ExpectNext(63);
    c.BorderScript(510, 2,
                   u"□防火構造。\n"
                   u"□外牆有延燒之虞者，除出入口外，不得設置開口。"_s);
    c.StackPushXY();
    c.LineFeed(2);
    c.BorderLabel(120, 1, u"樑"_s);
    ExpectNext(65);
    c.BorderScript(510, 1, u"□防火構造。"_s);
    c.LineFeed(1);
    c.BorderLabel(120, 1, u"柱"_s);
    ExpectNext(66);
    c.BorderScript(510, 1, u"□防火構造。"_s);
    c.StackPopXY();
    c.BorderLabel(90, 4, u"辦法第22條第3款"_s);
    c.BorderLabel(120, 10, u"地板"_s);
    c.Push();
    ExpectNext(67);
    c.BorderScript(510, 3,
                   u"□防火構造。\n"
                   u"□第二層以上之地板不得設有開口。但樓梯隔間牆為防火構造，且設\n"
                   u"\u3000有30分鐘以上防火時效之防火門區劃分隔者，不在此限。"_s);
    c.BorderLabel(90, 3, u"辦法第22條第3款"_s);
    ExpectNext(69);
    c.BorderScript(510, 3,
                   u"□儲存下列公共險物品者，應採用防水滲透之構造：\n"
                   u"\u3000□第二類公共危險物品之鐵粉、金屬粉、鎂。\n"
                   u"\u3000□第四類公共危險物品。"_s);
    c.StackPushXY();
    c.LineFeed(3);
    ExpectNext(72);
    c.BorderScript(510, 4,
                   u"□儲存液體公共危險物品者，應符合下列規定：\n"
                   u"\u3000□地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                   u"\u3000□作適當之傾斜。\n"
                   u"\u3000□設置集液設施。"_s);
    c.StackPopXY();
    c.BorderLabel(90, 7, u"辦法第22條本文"_s);
    c.Pop();
    ExpectNext(76);
    AddSubItemRow(2, u"樓梯"_s, u"□不燃材料。"_s, u"辦法第22條第3款"_s);
    EndSide();

    c.NewPage();  // sheet 3

    BeginSide(10, u"建築物使用型態及構造"_s, WithoutCheckBox);
    c.BorderLabel(120, 6, u"屋頂"_s);
    c.Push();
    ExpectNext(77);
    c.BorderScript(510, 4,
                   u"□不燃材料建造。\n"
                   u"□以輕質金屬板或其他輕質不燃材料覆蓋。\n"
                   u"□設置設施使該場所無產生爆炸之虞者，得免以輕質金屬板或其他輕\n"
                   u"\u3000質不燃材料覆蓋。"_s);
    c.StackPushXY();
    c.LineFeed(4);
    ExpectNext(80);
    c.BorderScript(510, 2,
                   u"□儲存粉狀及易燃性固體以外之第二類公共危險物品者，得為防火構\n"
                   u"\u3000造。"_s);
    c.LineFeed(2);
    c.Pop();
    c.BorderLabel(120, 1, u"天花板"_s);
    ExpectNext(81);
    c.BorderScript(510, 1, u"□不得設置天花板。"_s);
    c.LineFeed(1);
    c.BorderLabel(120, 3, u"窗戶及出入口"_s);
    ExpectNext(82);
    c.BorderScript(510, 3,
                   u"□30分鐘以上防火時效之防火門窗。但有延燒之虞者，出入口應設置\n"
                   u"\u30001小時以上防火時效之常時關閉式防火門。\n"
                   u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
    c.LineFeed(3);
    c.StackPopXY();
    c.BorderLabel(90, 10, u"辦法第22條本文"_s);
    EndSide();
    ExpectNext(84);
    AddRackSection(u"辦法第22條本文"_s);
    ExpectNext(88);
    AddLightingRow(u"辦法第22條本文"_s);
    ExpectNext(90);
    AddVentilationRow3(u"辦法第22條本文"_s);
    ExpectNext(92);
    AddLightningRow(u"辦法第22條本文"_s);
    ExpectNext(95);
    AddSignBoardRow();
    ExpectTotal(98);
}

CAM_PAGE_CLASS(TCAM56Frame)

}  // namespace casedesk::books

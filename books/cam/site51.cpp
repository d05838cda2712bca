#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM51Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品製造場所概要表"_s);

    ExpectNext(1);
    AddSafetyDistance(u"辦法第13條"_s, WithoutExemption);
    c.BorderLabel(20, 19, u"保留空地"_s);
    c.Push();
    AddRowC();
    c.StackPushXY();
    c.LineFeed(4);
    c.BorderLabel(120, 1, u"管制量"_s);
    ExpectNext(29);
    c.BorderScript(255, 1, u"#未達10倍#"_s);
    ExpectNext(30);
    c.BorderScript(255, 1, u"#10倍以上#"_s);
    c.LineFeed(1);
    c.BorderLabel(120, 1, u"法定"_s);
    c.BorderLabel(255, 1, u"3公尺以上"_s);
    c.BorderLabel(255, 1, u"5公尺以上"_s);
    c.LineFeed(1);
    c.BorderLabel(120, 1, u"設計"_s);
    ExpectNext(31);
    c.BorderScript(255, 1, u"        公尺"_s);
    ExpectNext(32);
    c.BorderScript(255, 1, u"        公尺"_s);
    c.LineFeed(1);
    ExpectNext(33);
    c.BorderScript(120, 10,
                   u"#製造、儲存或#\n"
                   u"處理場所相鄰\n"
                   u"設置"_s);
    c.Push();
    ExpectNext(34);
    c.BorderScript(510, 2,
                   u"#同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留空地#\n"
                   u"\u3000，應取二者中保留空地寬度較大者。"_s);
    c.LineFeed(2);
    ExpectNext(35);
    c.BorderScript(510, 8,
                   u"#製造或一般處理場所，如因作業流程具有連接性，保持距離會嚴重妨#\n"
                   u"害其作業者，設有符合下列規定之防火牆，將二者有效隔開，得予減免\n"
                   u"\u3000#高於屋頂。#\n"
                   u"\u3000#不燃材料建造。#\n"
                   u"\u3000#2小時以上防火時效。#\n"
                   u"\u3000#防火牆原則上以不設置開口為宜，惟基於作業需求，得設置2小時#\n"
                   u"\u3000\u3000以上防火時效之常時關閉式防火門，但不得設置其他開口。至管線\n"
                   u"\u3000\u3000穿越防火牆部分，應予防火填塞(具2小時以上防火時效)。"_s);
    c.LineFeed(8);
    c.Pop();
    c.BorderLabel(120, 2,
                  u"土地所有權\n"
                  u"或使用權"_s);
    ExpectNext(40);
    c.BorderScript(510, 2, u"#以具有土地所有權或土地使用權者為限。#"_s);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, 19, u"辦法第14條"_s);

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 5, u"保留空地"_s);
    ExpectNext(41);
    AddRowG2();
    c.BorderLabel(90, 5, u"辦法第14條"_s);
    ExpectNext(44);
    AddItemRow(2, u"樓層限制"_s, u"#不得設於建築物地下層。#"_s, u"辦法第15條第1款"_s);
    c.BorderLabel(20, 15, u"建築物構造"_s);
    c.Push();
    c.BorderLabel(120, 2, u"牆壁"_s);
    ExpectNext(45);
    c.BorderScript(510, 2,
                   u"#不燃材料。#\n"
                   u"#外牆有延燒之虞者，應為防火構造，除出入口外，不得設置開口。#"_s);
    c.StackPushXY();
    c.LineFeed(2);
    c.BorderLabel(120, 1, u"樑、柱、樓梯"_s);
    ExpectNext(47);
    c.BorderScript(510, 1, u"#不燃材料。#"_s);
    c.StackPopXY();
    c.BorderLabel(90, 3, u"辦法第15條第2款"_s);
    ExpectNext(48);
    AddSubItemRow(5, u"地板"_s,
                  u"#製造或處理液體公共危險物品者，應採用不滲透構造。#\n"
                  u"#作適當之傾斜。#\n"
                  u"#設置集液設施。#\n"
                  u"#設有洩漏承接設施及洩漏檢測設備，能立即通知相關人員有效處理者#\n"
                  u"\u3000得免作適當之傾斜及設置集液設施。"_s,
                  u"辦法第15條第6款"_s);
    ExpectNext(52);
    AddSubItemRow(4, u"屋頂"_s,
                  u"#不燃材料建造。#\n"
                  u"#以輕質金屬板或其他輕質不燃材料覆蓋。#\n"
                  u"#設置設施使該場所無產生爆炸之虞者，得免以輕質金屬板或其他輕質#\n"
                  u"\u3000不燃材料覆蓋。"_s,
                  u"辦法第15條第3款"_s);
    ExpectNext(55);
    AddSubItemRow(3, u"窗戶及出入口"_s,
                  u"#30分鐘以上防火時效之防火門窗。牆壁開口有延燒之虞者，應設置#\n"
                  u"\u30001小時以上防火時效之常時關閉式防火門。\n"
                  u"#裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。#"_s,
                  u"辦法第15條第4、5款"_s);
    c.Pop();
    ExpectNext(57);
    c.BorderScript(140, 6,
                   u"#設於室外製造#\n"
                   u"或處理液體公共\n"
                   u"危險物品之設備"_s);
    ExpectNext(58);
    c.BorderScript(510, 6,
                   u"#周圍應設置距地面高度在15公分以上之圍阻措施，或具同等以上效能#\n"
                   u"\u3000之防止流出措施。(圍阻措施設計高度：    公分)\n"
                   u"#地面應為混凝土或公共危險物品無法滲透之不燃材料鋪設，且作適當\n"
                   u"\u3000之傾斜，並設置集液設施。\n"
                   u"#處理易燃液體中不溶於水之物質，應於集液設施設置油水分離裝置，\n"
                   u"\u3000以防止直接流入排水溝。"_s);
    c.BorderLabel(90, 6, u"辦法第15條第7款"_s);
    ExpectNext(62);
    AddLightingRow(u"辦法第16條第1款"_s);
    ExpectNext(64);
    AddVentilationRow3(u"辦法第16條第1款"_s);
    ExpectNext(66);
    c.BorderScript(40, 4,
                   u"#排#\n"
                   u"\u3000出\n"
                   u"\u3000設\n"
                   u"\u3000備"_s);
    c.Push();
    c.BorderLabel(100, 2, u"設置場所"_s);
    ExpectNext(67);
    c.BorderScript(510, 2,
                   u"#有積存可燃性蒸氣或可燃性粉塵之虞之建築物者(指在建築物內處理\n"
                   u"\u3000曝露於空氣中之閃火點未滿40℃之易燃液體或可燃性微粉)。#"_s);
    c.StackPushXY();
    c.LineFeed(2);
    c.BorderLabel(100, 2, u"功能"_s);
    ExpectNext(69);
    c.BorderScript(510, 2,
                   u"#應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。#\n"
                   u"#將蒸氣或粉塵有效排至屋簷以上或室外距地面4公尺以上高處。#"_s);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, 4, u"辦法第16條第2款"_s);
    ExpectNext(71);
    AddItemRow(2, u"機械器具或其他設備"_s,
               u"#採可防止公共危險物品溢漏或飛散之構造。但設備中設有防止溢漏或飛散#\n"
               u"\u3000之附屬設備者，不在此限。"_s,
               u"辦法第16條第3款"_s);

    c.NewPage();  // sheet 3

    ExpectNext(72);
    AddItemRow(2, u"測溫裝置"_s,
               u"#公共危險物品之加熱、冷卻設備或處理公共危險物品過程會產生溫度#\n"
               u"\u3000變化之設備，應設置適當之測溫裝置。"_s,
               u"辦法第16條第4款"_s);
    ExpectNext(73);
    AddItemRow(2, u"加熱、乾燥設備"_s,
               u"#應採不直接用火加熱之構造。但設於防火安全處所或設有預防火災之#\n"
               u"\u3000附屬設備者，不在此限。"_s,
               u"辦法第16條第5款"_s);
    ExpectNext(74);
    AddItemRow(2, u"加壓設備"_s,
               u"#公共危險物品之加壓設備或於處理中會產生壓力上昇之設備，應設置#\n"
               u"\u3000適當之壓力計及安全裝置。"_s,
               u"辦法第16條第6款"_s);
    ExpectNext(75);
    AddItemRow(2, u"有效消除靜電裝置"_s, u"#有發生靜電蓄積之虞者，應予設置。#"_s, u"辦法第16條第7款"_s);
    ExpectNext(76);
    AddItemRow(2,
               u"電動機、幫浦、\n"
               u"安全閥、管接頭"_s,
               u"#設置於不妨礙火災之預防及搶救位置。#"_s, u"辦法第16條第9款"_s);
    ExpectNext(77);
    AddItemRow(2, u"避雷設備"_s,
               u"#應予設置，並符合CNS12872【建築物等用避雷設備(避雷針)】規定，#\n"
               u"\u3000或以接地方式達同等以上防護性能者。"_s,
               u"辦法第16條第8款"_s);
    ExpectNext(78);
    AddItemRow(2, u"電氣設備"_s, u"#應符合屋內線路裝置規則相關規定。#"_s, u"辦法第16條第10款"_s);
    ExpectNext(79);
    AddSignBoardRow();
    ExpectTotal(82);
}

CAM_PAGE_CLASS(TCAM51Frame)

}  // namespace casedesk::books

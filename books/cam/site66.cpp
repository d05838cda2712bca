#include "books/cam/sitepages.h"

#include "framework/core/textformat.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM66Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室內儲槽場所概要表(辦法第34條-一層以上建築物)"_s);

    ExpectNext(1);
    AddItemRow(2, u"危險物品限定"_s, u"□閃火點在40℃以上之第四類。"_s, u"辦法第34條本文"_s);
    ExpectNext(2);
    AddItemRow(4, u"數量限制"_s,
               u"□不得超過管制量之40倍，且第四類之第二石油類及第三石油類，\n"
               u"\u3000不得超過2萬公升。\n"
               u"□同一儲槽專用室設置2座以上儲槽時，其容量應合併計算。\n"
               u"□設計儲存最大數量為管制量之            倍。"_s,
               u"辦法第34條本文"_s);
    ExpectNext(6);
    AddItemRow(2, u"槽與槽、槽與牆間距"_s, u"□50公分以上。"_s, u"辦法第34條本文"_s);
    c.BorderLabel(140, 4, u"設置位置"_s);
    c.Push();
    {
        ExpectNext(7);
        c.BorderScript(510, 2, u"□儲槽應設置於儲槽專用室。"_s);
        c.BorderLabel(90, 2, u"辦法第34條第1款"_s);
        ExpectNext(8);
        c.BorderScript(510, 2, u"□儲槽專用室得設於一層以上建築物。"_s);
        c.BorderLabel(90, 2, u"辦法第34條第3款"_s);
    }
    c.Pop();
    c.BorderLabel(20, 33, u"儲槽專用室"_s);
    c.Push();
    {
        c.BorderLabel(120, 2, u"牆壁、樑、柱"_s);
        ExpectNext(9);
        c.BorderScript(510, 2, u"□防火構造。"_s);
        c.BorderLabel(90, 2, u"辦法第34條第3款"_s);
        c.BorderLabel(120, 5, u"地板"_s);
        c.Push();
        {
            ExpectNext(10);
            c.BorderScript(510, 2, u"□防火構造(含上層地板)。"_s);
            c.BorderLabel(90, 2, u"辦法第34條第3款、第4款"_s);
            ExpectNext(11);
            c.BorderScript(510, 3,
                           u"□儲存液體公共危險物品者，應為不滲透構造。\n"
                           u"□有適當傾斜度。\n"
                           u"□設置集液設施。"_s);
            c.BorderLabel(90, 3, u"辦法第34條本文"_s);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"屋頂"_s);
        ExpectNext(14);
        c.BorderScript(510, 1, u"□不燃材料建造。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"天花板"_s);
        ExpectNext(15);
        c.BorderScript(510, 1, u"□不得設置。"_s);
        c.LineFeed(1);
        c.StackPopXY();
        c.BorderLabel(90, 2, u"辦法第34條第4款"_s);
        c.BorderLabel(120, 2, u"窗戶"_s);
        ExpectNext(16);
        c.BorderScript(510, 2, u"□不得設置。"_s);
        c.BorderLabel(90, 2, u"辦法第34條第5款"_s);
        c.BorderLabel(120, 2, u"出入口"_s);
        ExpectNext(17);
        c.BorderScript(510, 2, u"□1小時以上防火時效之常時關閉式防火門。"_s);
        c.BorderLabel(90, 2, u"辦法第34條第6款"_s);
        c.BorderLabel(120, 2, u"防止流出措施"_s);
        ExpectNext(18);
        c.BorderScript(510, 2, u"□應具有防止公共危險物品流出之措施。"_s);
        c.BorderLabel(90, 2, u"辦法第34條第8款"_s);
        c.BorderLabel(120, 2, u"採光及照明設備"_s);
        ExpectNext(19);
        c.BorderScript(510, 2,
                       u"□應符合「勞工安全衛生設施規則」第12章第4節採光及照明相關規定。\n"
                       u"□已設有充分照明設備者，得免設採光設備。"_s);
        c.BorderLabel(90, 2, u"辦法第34條本文"_s);
        c.BorderLabel(120, 7, u"通風設備"_s);
        ExpectNext(21);
        c.BorderScript(510, 7,
                       u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
                       u"□應設置防火閘門。管路以不燃材料建造，或內部設置撒水頭防護，或\n"
                       u"\u3000設置具有同等以上防護性能之措施者(如管路未貫穿建築物內部構造，\n"
                       u"\u3000直接貫穿外牆並連通至屋外空氣流通處，且該場所之建築物外牆無延\n"
                       u"\u3000燒之虞者)，不在此限。\n"
                       u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
                       u"\u3000得兼作通風設備。"_s);
        c.BorderLabel(90, 7, u"辦法第34條本文、第7款"_s);
        ExpectNext(24);
        c.BorderScript(20, 9, VerticalText(u"□排出設備"_s));
        c.Push();
        {
            c.BorderLabel(100, 2, u"設置場所"_s);
            ExpectNext(25);
            c.BorderScript(510, 2,
                           u"□儲存閃火點未達70℃之公共危險物品，有積存可燃性蒸氣或可燃性\n"
                           u"\u3000粉塵之虞者。"_s);
            c.StackPushXY();
            c.LineFeed(2);
            c.BorderLabel(100, 7, u"功能"_s);
            ExpectNext(26);
            c.BorderScript(510, 7,
                           u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規\n"
                           u"\u3000定。\n"
                           u"□將蒸氣或粉塵有效排至屋簷以上或室外距地面4公尺以上高處。\n"
                           u"□應設置防火閘門。管路以不燃材料建造，或內部設置撒水頭防護，\n"
                           u"\u3000或設置具有同等以上防護性能之措施者(如管路未貫穿建築物內部\n"
                           u"\u3000構造，直接貫穿外牆並連通至屋外空氣流通處，且該場所之建築物\n"
                           u"\u3000外牆無延燒之虞者)，不在此限。"_s);
            c.LineFeed(7);
            c.StackPopXY();
            c.BorderLabel(90, 9, u"辦法第34條本文、第7款"_s);
        }
        c.Pop();
    }
    c.Pop();

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 27, u"儲槽構造"_s);
    c.Push();
    {
        c.BorderLabel(20, 6, u"儲槽本體"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"材質、厚度"_s);
            ExpectNext(29);
            c.BorderScript(510, 1, u"□厚度3.2毫米以上鋼板或具有同等以上性能者。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 3, u"水壓檢查"_s);
            ExpectNext(30);
            c.BorderScript(510, 3,
                           u"□正負壓力超過500毫米水柱壓力之儲槽，應經常用壓力之1.5倍進\n"
                           u"\u3000行耐壓試驗10分鐘，不得洩漏或變形。\n"
                           u"□儲存固體公共危險物品者，不在此限。"_s);
            c.LineFeed(3);
            c.BorderLabel(100, 1, u"滿水檢查"_s);
            ExpectNext(32);
            c.BorderScript(510, 1, u"□非壓力儲槽，經滿水試驗後，不得洩漏或變形。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"表面"_s);
            ExpectNext(33);
            c.BorderScript(510, 1, u"□應有防蝕功能。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"安全裝置"_s);
        ExpectNext(34);
        c.BorderScript(510, 1, u"□壓力儲槽應予設置。"_s);
        c.LineFeed(1);
        c.BorderLabel(20, 12, u"通氣管"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"設置規定"_s);
            ExpectNext(35);
            c.BorderScript(510, 1, u"□非壓力儲槽應予設置"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 11, u"種類"_s);
            ExpectNext(36);
            c.BorderScript(510, 11,
                           u"通氣管係指下列之一：\n"
                           u"1.無閥通氣管應符合下列規定：\n"
                           u"□內徑在30毫米以上。\n"
                           u"□前端以水平方向下彎45度以上，俾防止雨水侵入，或具有同等\n"
                           u"\u3000以上性能之措施。\n"
                           u"□有細目銅網等防止引火裝置。但高閃火點物品，其處理溫度未滿\n"
                           u"\u3000100℃者，不在此限。\n"
                           u"2.大氣閥通氣管應符合下列規定：\n"
                           u"□壓力差在500毫米水柱壓力以下，即可動作。\n"
                           u"□有細目銅網等防止引火裝置。但高閃火點公共危險物品，其處理\n"
                           u"\u3000溫度未滿100℃者，不在此限。"_s);
            c.LineFeed(11);
            c.StackPopXY();
            c.BorderLabel(90, 19, u"辦法第34條本文"_s);
        }
        c.Pop();
        c.BorderLabel(120, 2,
                      u"自動顯示\n"
                      u"儲量裝置"_s);
        c.Push();
        {
            ExpectNext(41);
            c.BorderScript(510, 1, u"□儲槽應予設置。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            ExpectNext(42);
            c.BorderScript(510, 1, u"□注入口附近應予設置，但從外部觀察容易者，得免設。"_s);
            c.LineFeed(1);
            c.StackPopXY();
            c.BorderLabel(90, 2, u"辦法第34條本文、第2款"_s);
        }
        c.Pop();
        c.BorderLabel(20, 6, u"注入口"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"位置"_s);
            ExpectNext(43);
            c.BorderScript(510, 1, u"□儲存第四類者，不得設於容易引起火災或妨礙避難逃生之處。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"結合注入(軟)管"_s);
            ExpectNext(44);
            c.BorderScript(510, 2, u"□儲存第四類者，可與注入(軟)管結合，且不得有洩漏之情形。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 1, u"管閥或盲板"_s);
            ExpectNext(45);
            c.BorderScript(510, 1, u"□儲存第四類者，應予設置。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"除去靜電之接地裝置"_s);
            ExpectNext(46);
            c.BorderScript(510, 2,
                           u"□儲存第四類者，儲存物易引起靜電災害者(指特殊易燃物、第一石油\n"
                           u"\u3000類及第二石油類)，應予設置。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            c.BorderLabel(90, 6, u"辦法第34條本文"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(47);
    AddTankValveRow(u"辦法第34條本文"_s);
    ExpectNext(48);
    AddTankDrainRow(u"辦法第34條本文"_s);
    c.BorderLabel(20, 13, VerticalText(u"幫浦設備\u3000儲槽專用室所在建築物以外"_s));
    c.Push();
    {
        ExpectNext(50);
        c.BorderScript(20, 13, VerticalText(u"□幫浦室"_s));
        c.Push();
        {
            c.BorderLabel(100, 1, u"固定"_s);
            ExpectNext(51);
            c.BorderScript(510, 1, u"□應定著於堅固基礎上。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"牆壁、樑、柱"_s);
            ExpectNext(52);
            c.BorderScript(510, 1, u"□不燃材料建造。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 6, u"地板"_s);
            ExpectNext(53);
            c.BorderScript(510, 6,
                           u"□不燃材料建造。\n"
                           u"□不滲透構造。\n"
                           u"□設置適當之傾斜度。\n"
                           u"□設置集液設施。\n"
                           u"□周圍應設置高於地面20公分以上之圍阻措施，或設置具有同等以\n"
                           u"\u3000上效能之防止流出措施。"_s);
            c.LineFeed(6);
            c.BorderLabel(100, 5, u"屋頂"_s);
            ExpectNext(58);
            c.BorderScript(510, 5,
                           u"□不燃材料建造。\n"
                           u"□以輕質金屬板或其他輕質不燃材料覆蓋。\n"
                           u"□設置設施使幫浦室無產生爆炸之虞者，得免以輕質金屬板或其他\n"
                           u"\u3000輕質不燃材料覆蓋。"_s);
            c.LineFeed(5);
            c.StackPopXY();
            c.BorderLabel(90, 13, u"辦法第35條第3款"_s);
        }
        c.Pop();
    }
    c.Pop();

    c.NewPage();  // sheet 3

    ExpectNext(61);
    c.BorderScript(20, 20, VerticalText(u"幫浦設備(□儲槽專用室所在建築物以外)"_s));
    c.Push();
    {
        c.BorderLabel(20, 12, u"幫浦室"_s);
        c.Push();
        {
            c.BorderLabel(100, 2, u"窗戶及出入口"_s);
            ExpectNext(62);
            c.BorderScript(510, 2,
                           u"□30分鐘以上防火時效之防火門窗。\n"
                           u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
            c.StackPushXY();
            c.LineFeed(2);
            c.BorderLabel(100, 2, u"採光及照明設備"_s);
            ExpectNext(64);
            c.BorderScript(510, 2,
                           u"□應符合「勞工安全衛生設施規則」第12章第4節採光及照明相關規定。\n"
                           u"□已設有充分照明設備者，得免設採光設備。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 3, u"通風設備"_s);
            ExpectNext(66);
            c.BorderScript(510, 3,
                           u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
                           u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
                           u"\u3000得兼作通風設備。"_s);
            c.LineFeed(3);
            ExpectNext(68);
            c.BorderScript(20, 5, VerticalText(u"□排出設備"_s));
            c.Push();
            {
                c.BorderLabel(80, 2, u"設置場所"_s);
                ExpectNext(69);
                c.BorderScript(510, 2,
                               u"□有可燃性蒸氣滯留之虞者(指在建築物內處理曝露於空氣中閃火點\n"
                               u"\u3000未滿40℃之易燃液體)。"_s);
                c.LineFeed(2);
                c.BorderLabel(80, 3, u"功能"_s);
                ExpectNext(70);
                c.BorderScript(510, 3,
                               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣之相關規\n"
                               u"\u3000定。\n"
                               u"□將蒸氣有效排至屋簷以上或室外距地面4公尺以上高處。"_s);
                c.LineFeed(3);
            }
            c.Pop();
        }
        c.Pop();
        ExpectNext(72);
        c.BorderScript(20, 8, VerticalText(u"□幫浦室以外"_s));
        c.Push();
        {
            c.BorderLabel(100, 1, u"固定"_s);
            ExpectNext(73);
            c.BorderScript(510, 1, u"□應定著於堅固基礎上。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 3, u"地面"_s);
            ExpectNext(74);
            c.BorderScript(510, 3,
                           u"□應以混凝土或公共危險物品無法滲透之不燃材料鋪設。\n"
                           u"□作適當之傾斜。\n"
                           u"□設置集液設施。"_s);
            c.LineFeed(3);
            c.BorderLabel(100, 2, u"圍阻措施"_s);
            ExpectNext(77);
            c.BorderScript(510, 2,
                           u"□應於幫浦設備周圍地面上設置高於地面15公分以上之圍阻措施，\n"
                           u"\u3000或設置具有同等以上效能之防止流出措施。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 2, u"油水分離裝置"_s);
            ExpectNext(78);
            c.BorderScript(510, 2,
                           u"□幫浦處理不溶於水之第四類者，應設置油水分離裝置，並防止該\n"
                           u"\u3000物品直接流入排水溝。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            c.BorderLabel(90, 20, u"辦法第35條第3款"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(79);
    c.BorderScript(20, 21, VerticalText(u"幫浦設備□(儲槽專用室所在建築物)"_s));
    c.Push();
    {
        ExpectNext(80);
        c.BorderScript(20, 21, VerticalText(u"幫浦室□(儲槽專用室以外)"_s));
        c.Push();
        {
            c.BorderLabel(100, 1, u"固定"_s);
            ExpectNext(81);
            c.BorderScript(510, 1, u"□應定著於堅固基礎上。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"牆壁、樑、柱"_s);
            ExpectNext(82);
            c.BorderScript(510, 1, u"□防火構造。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 6, u"地板"_s);
            ExpectNext(83);
            c.BorderScript(510, 6,
                           u"□不燃材料建造。\n"
                           u"□不滲透構造。\n"
                           u"□設置適當之傾斜度。\n"
                           u"□設置集液設施。\n"
                           u"□周圍應設置高於地面20公分以上之圍阻措施，或設置具有同等以\n"
                           u"\u3000上效能之防止流出措施。"_s);
            c.LineFeed(6);
            c.BorderLabel(100, 1, u"屋頂"_s);
            ExpectNext(88);
            c.BorderScript(510, 1, u"□不燃材料建造。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"天花板"_s);
            ExpectNext(89);
            c.BorderScript(510, 1, u"□不得設置。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"窗戶"_s);
            ExpectNext(90);
            c.BorderScript(510, 1, u"□不得設置。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"出入口"_s);
            ExpectNext(91);
            c.BorderScript(510, 1, u"□1小時以上防火時效之防火門。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"採光及照明設備"_s);
            ExpectNext(92);
            c.BorderScript(510, 2,
                           u"□應符合「勞工安全衛生設施規則」第12章第4節採光及照明相關規定。\n"
                           u"□已設有充分照明設備者，得免設採光設備。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 7, u"通風設備"_s);
            ExpectNext(94);
            c.BorderScript(510, 7,
                           u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
                           u"□應設置防火閘門。管路以不燃材料建造，或內部設置撒水頭防護，或\n"
                           u"\u3000設置具有同等以上防護性能之措施者(如管路未貫穿建築物內部構造\n"
                           u"\u3000，直接貫穿外牆並連通至屋外空氣流通處，且該場所之建築物外牆\n"
                           u"\u3000無延燒之虞者)，不在此限。\n"
                           u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
                           u"\u3000得兼作通風設備。"_s);
            c.LineFeed(7);
            c.StackPopXY();
            c.BorderLabel(90, 21, u"辦法第35條第2款第1目"_s);
        }
        c.Pop();
    }
    c.Pop();

    c.NewPage();  // sheet 4

    c.BorderLabel(20, 20, u"幫浦設備\u3000儲槽專用室所在建築物"_s);
    c.Push();
    {
        c.BorderLabel(20, 9, QString());
        c.Push();
        {
            ExpectNext(97);
            c.BorderScript(20, 9, VerticalText(u"□排出設備"_s));
            c.Push();
            {
                c.BorderLabel(80, 2, u"設置場所"_s);
                ExpectNext(98);
                c.BorderScript(510, 2,
                               u"□有可燃性蒸氣滯留之虞者(指在建築物內處理曝露於空氣中閃火點\n"
                               u"\u3000未滿40℃之易燃液體)。"_s);
                c.StackPushXY();
                c.LineFeed(2);
                c.BorderLabel(80, 7, u"功能"_s);
                ExpectNext(99);
                c.BorderScript(510, 7,
                               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣之相關規\n"
                               u"\u3000定。\n"
                               u"□將蒸氣有效排至屋簷以上或室外距地面4公尺以上高處。\n"
                               u"□應設置防火閘門。管路以不燃材料建造，或內部設置撒水頭防護，或\n"
                               u"\u3000設置具有同等以上防護性能之措施者(如管路未貫穿建築物內部構造\n"
                               u"\u3000，直接貫穿外牆並連通至屋外空氣流通處，且該場所之建築物外牆\n"
                               u"\u3000無延燒之虞者)，不在此限。"_s);
                c.LineFeed(7);
                c.StackPopXY();
                c.BorderLabel(90, 9, u"辦法第35條第4款第1目"_s);
            }
            c.Pop();
        }
        c.Pop();
        ExpectNext(102);
        c.BorderScript(20, 11, VerticalText(u"□幫浦室(儲槽專用室)"_s));
        c.Push();
        {
            c.BorderLabel(100, 1, u"固定"_s);
            ExpectNext(103);
            c.BorderScript(510, 1, u"□應定著於堅固基礎上。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 10, u"圍阻措施或防止流出措施等"_s);
            ExpectNext(104);
            c.BorderScript(510, 10,
                           u"□應以不燃材料在幫浦設備周圍設置高度20公分以上之圍阻措施，\n"
                           u"\u3000或設置具有同等以上效能之防止流出措施。\n"
                           u"□洩漏時無產生火災或爆炸之虞者，不在此限。"_s);
            c.LineFeed(10);
            c.StackPopXY();
            c.BorderLabel(90, 11, u"辦法第35條第4款第2目"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(106);
    AddPipingSection(u"辦法第36條"_s);
    ExpectNext(116);
    AddSignBoardRow();
    ExpectTotal(119);
}

CAM_PAGE_CLASS(TCAM66Frame)

}  // namespace casedesk::books

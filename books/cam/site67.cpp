#include "books/cam/sitepages.h"

#include "framework/core/textformat.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM67Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室外儲槽場所概要表(辦法第37條-高閃火點物品以外)"_s);

    ExpectNext(1);
    AddSafetyDistance(u"辦法第37條第1款"_s, WithoutExemption);
    c.BorderLabel(140, 32, u"儲存液體儲槽側板外壁與儲存場所廠區之境界線距離"_s);
    c.Push();
    {
        c.BorderLabel(160, 3, u"計算方式"_s);
        c.BorderLabel(350, 3,
                      u"1.自儲存液體儲槽側板外壁起算，至儲存場所廠區\n"
                      u"\u3000之境界線距離。\n"
                      u"2.以水平距離計算。"_s);
        c.StackPushXY();
        c.LineFeed(3);
        ExpectNext(29);
        c.BorderScript(160, 12,
                       u"室外儲槽所在廠區達\n"
                       u"下列各款之一者：\n"
                       u"□儲存或處理公共危\n"
                       u"\u3000險物品之總數量除\n"
                       u"\u3000以1萬公秉所得數值\n"
                       u"\u3000為1以上。\n"
                       u"□每日處理之可燃性\n"
                       u"\u3000高壓氣體總數量除\n"
                       u"\u3000以200萬立方公尺\n"
                       u"\u3000所得數值為1以上。\n"
                       u"□前二款之合計值為\n"
                       u"\u30001以上之場所。"_s);
        c.Push();
        {
            ExpectNext(32);
            c.BorderScript(350, 4,
                           u"□閃火點未達21℃：為儲槽水平截面之最大直徑\n"
                           u"\u3000(臥型者則為其橫長)乘以1.8所得數值。但不\n"
                           u"\u3000得小於儲槽高度或50公尺之較大值。\n"
                           u"\u3000\u3000(設計距離：      公尺。)"_s);
            c.LineFeed(4);
            ExpectNext(34);
            c.BorderScript(350, 4,
                           u"□閃火點21℃以上未達70℃：為儲槽水平截面之\n"
                           u"\u3000最大直徑(臥型者則為其橫長)乘以1.6所得數\n"
                           u"\u3000值。但不得小於儲槽高度或40公尺之較大值。\n"
                           u"\u3000\u3000(設計距離：      公尺。)"_s);
            c.LineFeed(4);
            ExpectNext(36);
            c.BorderScript(350, 4,
                           u"□閃火點70℃以上：為儲槽水平截面之最大直徑\n"
                           u"(臥型者則為其橫長)之數值。但不得小於儲槽\n"
                           u"高度或30公尺之較大值。\n"
                           u"\u3000\u3000(設計距離：      公尺。)"_s);
            c.LineFeed(4);
        }
        c.Pop();
        ExpectNext(38);
        c.BorderScript(160, 12,
                       u"□上列以外之室外\n"
                       u"儲槽"_s);
        c.Push();
        {
            ExpectNext(39);
            c.BorderScript(350, 4,
                           u"□閃火點未達21℃：為儲槽水平截面之最大直徑\n"
                           u"\u3000(臥型者則為其橫長)乘以1.8所得數值。但不\n"
                           u"\u3000得小於儲槽高度之值。\n"
                           u"\u3000\u3000(設計距離：      公尺。)"_s);
            c.LineFeed(4);
            ExpectNext(41);
            c.BorderScript(350, 4,
                           u"□閃火點21℃以上未達70℃：為儲槽水平截面之\n"
                           u"\u3000最大直徑(臥型者則為其橫長)乘以1.6所得數\n"
                           u"\u3000值。但不得小於儲槽高度之值。\n"
                           u"\u3000\u3000(設計距離：      公尺。)"_s);
            c.LineFeed(4);
            ExpectNext(43);
            c.BorderScript(350, 4,
                           u"□閃火點70℃以上：為儲槽水平截面之最大直徑\n"
                           u"\u3000(臥型者則為其橫長)之數值。但不得小於儲\n"
                           u"\u3000槽高度之值。\n"
                           u"\u3000\u3000(設計距離：      公尺。)"_s);
            c.LineFeed(4);
        }
        c.Pop();
        ExpectNext(45);
        c.BorderScript(160, 5, u"□有右列情形之一者，不在此限："_s);
        ExpectNext(46);
        c.BorderScript(350, 5,
                       u"□以不燃材料建造具2小時以上防火時效之防火\n"
                       u"\u3000牆。\n"
                       u"□不易延燒者(如海洋、湖泊、河川、水路、工業\n"
                       u"\u3000專用區內之空地或作為掩埋之土地)。\n"
                       u"□設置防火水幕者。"_s);
        c.LineFeed(5);
        c.StackPopXY();
        c.BorderLabel(90, 32, u"辦法第37條第2款"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 29, u"保留空地"_s);
    c.Push();
    {
        c.BorderLabel(140, 4, u"計算方式"_s);
        c.BorderLabel(510, 4,
                      u"1.自儲槽側板外壁起算。\n"
                      u"2.以水平距離計算。\n"
                      u"3.依法應設置超過3公尺保留空地寬度之場所，其保留空地面臨海洋、\n"
                      u"\u3000湖泊、水堰或河川者，得縮減為3公尺。"_s);
        c.StackPushXY();
        c.LineFeed(4);
        ExpectNext(49);
        c.BorderScript(140, 5, u"□閃火點未達21℃"_s);
        c.Push();
        {
            ExpectNext(50);
            c.BorderScript(510, 1, u"□容量未達2公秉者，應在1公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(52);
            c.BorderScript(510, 1, u"□2公秉以上未達4公秉者，應在2公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(54);
            c.BorderScript(510, 1, u"□4公秉以上未達10公秉者，應在3公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(56);
            c.BorderScript(510, 1, u"□10公秉以上未達40公秉者，應在5公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(58);
            c.BorderScript(510, 1, u"□40公秉以上者，應在10公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        ExpectNext(60);
        c.BorderScript(140, 5,
                       u"□閃火點21℃以上\n"
                       u"未達70℃"_s);
        c.Push();
        {
            ExpectNext(61);
            c.BorderScript(510, 1, u"□容量未達10公秉者，應在1公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(63);
            c.BorderScript(510, 1, u"□10公秉以上未達20公秉者，應在2公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(65);
            c.BorderScript(510, 1, u"□20公秉以上未達50公秉者，應在3公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(67);
            c.BorderScript(510, 1, u"□50公秉以上未達200公秉者，應在5公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(69);
            c.BorderScript(510, 1, u"□200公秉以上者，應在10公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        ExpectNext(71);
        c.BorderScript(140, 4, u"□閃火點70℃以上"_s);
        c.Push();
        {
            ExpectNext(72);
            c.BorderScript(510, 1, u"□容量未達20公秉者，應在1公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(74);
            c.BorderScript(510, 1, u"□20公秉以上未達40公秉者，應在2公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(76);
            c.BorderScript(510, 1, u"□40公秉以上未達100公秉者，應在3公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(78);
            c.BorderScript(510, 1, u"□100公秉以上者，應在5公尺以上(設計為    公尺)。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        ExpectNext(80);
        c.BorderScript(140, 2,
                       u"□製造、儲存或\n"
                       u"處理場所相鄰設置"_s);
        ExpectNext(81);
        c.BorderScript(510, 2,
                       u"□同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留\n"
                       u"\u3000空地，應取二者中保留空地寬度較大者。"_s);
        c.LineFeed(2);
        c.BorderLabel(140, 2, u"土地所有權或使用權"_s);
        ExpectNext(82);
        c.BorderScript(510, 2, u"□以具有土地所有權或土地使用權者為限。"_s);
        c.LineFeed(2);
        c.BorderLabel(140, 7, u"地面及其上方"_s);
        ExpectNext(83);
        c.BorderScript(510, 7,
                       u"□原則上不得有任何建築物或工作物等，但與製程相關之公共危險物\n"
                       u"\u3000品輸送管線及同一事業單位內之水系統管線、非輸送公共危險物品\n"
                       u"\u3000管線及電氣線路(含前揭管線支撐架)等，不在此限。\n"
                       u"□消防幫浦、發電機設備等，不可設置於保留空地內。\n"
                       u"□該空地不得供(兼)作其他用途使用。\n"
                       u"□防液堤周圍道路與保留空地重疊者，該道路亦可視為保留空地之一\n"
                       u"\u3000部分。"_s);
        c.LineFeed(7);
        c.StackPopXY();
        c.BorderLabel(90, 29, u"辦法第37條第3款"_s);
    }
    c.Pop();
    c.BorderLabel(20, 14, u"相鄰儲槽間距"_s);
    c.Push();
    {
        c.BorderLabel(140, 2, u"計算方式"_s);
        c.BorderLabel(510, 2,
                      u"1.以相鄰儲槽間最接近之儲槽側板外壁起算。\n"
                      u"2.以水平距離計算。"_s);
        c.StackPushXY();
        c.LineFeed(2);
        ExpectNext(87);
        c.BorderScript(140, 6, u"□閃火點未達60℃"_s);
        c.Push();
        {
            ExpectNext(88);
            c.BorderScript(510, 3,
                           u"□浮頂式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/4。"_s);
            c.LineFeed(3);
            ExpectNext(91);
            c.BorderScript(510, 3,
                           u"□固定式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/3。"_s);
            c.LineFeed(3);
        }
        c.Pop();
        ExpectNext(94);
        c.BorderScript(140, 6, u"□閃火點60℃以上"_s);
        c.Push();
        {
            ExpectNext(95);
            c.BorderScript(510, 3,
                           u"□浮頂式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/4。"_s);
            c.LineFeed(3);
            ExpectNext(98);
            c.BorderScript(510, 3,
                           u"□固定式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/4。"_s);
            c.LineFeed(3);
            c.StackPopXY();
            c.BorderLabel(90, 14, u"辦法第37條第4款"_s);
        }
        c.Pop();
    }
    c.Pop();

    c.NewPage();  // sheet 3

    ExpectNext(101);
    AddItemRow(2, u"設置位置"_s, u"□應定著在堅固基礎上，並不得設於岩盤斷層等易滑動之地形。"_s,
               u"辦法第37條第5款"_s);
    c.BorderLabel(20, 33, u"儲槽構造"_s);
    c.Push();
    {
        c.BorderLabel(20, 11, u"儲槽本體"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"材質、厚度"_s);
            ExpectNext(102);
            c.BorderScript(510, 1, u"□厚度3.2毫米以上鋼板或具有同等以上性能者。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 3, u"水壓檢查"_s);
            ExpectNext(103);
            c.BorderScript(510, 3,
                           u"□正負壓力超過500毫米水柱壓力之儲槽，應經常用壓力之1.5倍進\n"
                           u"\u3000行耐壓試驗10分鐘，不得洩漏或變形。\n"
                           u"□儲存固體公共危險物品者，不在此限。"_s);
            c.LineFeed(3);
            c.BorderLabel(100, 1, u"滿水檢查"_s);
            ExpectNext(105);
            c.BorderScript(510, 1, u"□非壓力儲槽，經滿水試驗後，不得洩漏或變形。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"結構"_s);
            ExpectNext(106);
            c.BorderScript(510, 1, u"□具有耐震及耐風壓之結構。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"支柱材料"_s);
            ExpectNext(107);
            c.BorderScript(510, 1, u"□以鋼筋混凝土、鋼骨混凝土或其他具有同等以上防火性能之材料建造。"_s);
            c.LineFeed(1);
            c.StackPopXY();
            c.BorderLabel(90, 7, u"辦法第37條第6款"_s);
            c.BorderLabel(100, 2, u"表面"_s);
            ExpectNext(108);
            c.BorderScript(510, 2, u"□應有防蝕功能。"_s);
            c.BorderLabel(90, 2, u"辦法第37條第8款"_s);
            c.BorderLabel(100, 2, u"底板"_s);
            ExpectNext(109);
            c.BorderScript(510, 2, u"□與地面相接者，底板外表應有防蝕功能。"_s);
            c.BorderLabel(90, 2, u"辦法第37條第9款"_s);
        }
        c.Pop();
        c.BorderLabel(120, 2, u"防爆構造"_s);
        ExpectNext(110);
        c.BorderScript(510, 2, u"□儲槽內壓力異常上升時，有能將內部氣體及蒸氣由儲槽上方排出之構造。"_s);
        c.BorderLabel(90, 2, u"辦法第37條第7款"_s);
        c.BorderLabel(120, 2, u"安全裝置"_s);
        ExpectNext(111);
        c.BorderScript(510, 2, u"□壓力儲槽應予設置。"_s);
        c.BorderLabel(90, 2, u"辦法第37條第10款"_s);
        c.BorderLabel(20, 12, u"通氣管"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"設置規定"_s);
            ExpectNext(112);
            c.BorderScript(510, 1, u"□非壓力儲槽應予設置"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 11, u"種類"_s);
            ExpectNext(113);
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
            c.BorderLabel(90, 12, u"辦法第37條第10款"_s);
        }
        c.Pop();
        c.BorderLabel(20, 6, u"注入口"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"位置"_s);
            ExpectNext(118);
            c.BorderScript(510, 1, u"□儲存第四類者，不得設於容易引起火災或妨礙避難逃生之處。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"結合注入(軟)管"_s);
            ExpectNext(119);
            c.BorderScript(510, 2, u"□儲存第四類者，可與注入(軟)管結合，且不得有洩漏之情形。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 1, u"管閥或盲板"_s);
            ExpectNext(120);
            c.BorderScript(510, 1, u"□儲存第四類者，應予設置。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"除去靜電之接地裝置"_s);
            ExpectNext(121);
            c.BorderScript(510, 2,
                           u"□儲存第四類者，儲存物易引起靜電災害者(指特殊易燃物、第一石油\n"
                           u"\u3000類及第二石油類)，應予設置。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            c.BorderLabel(90, 6, u"辦法第37條第11款"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(122);
    AddItemRow(2, u"儲槽閥"_s, u"□應為鑄鋼或具有同等以上性能之材質，且不得有洩漏之情形。"_s,
               u"辦法第37條第13款"_s);
    ExpectNext(123);
    AddTankDrainRow(u"辦法第37條第14款"_s);
    ExpectNext(125);
    AddItemRow(2, u"浮頂式儲槽防止損傷措施"_s,
               u"□設置於槽壁或浮頂之設備，於地震等災害發生時，不得損傷該\n"
               u"\u3000浮頂或壁板。但設置保安管理上必要設備者，不在此限。"_s,
               u"辦法第37條第15款"_s);

    c.NewPage();  // sheet 4

    c.BorderLabel(20, 39, u"幫浦設備"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"設置場所"_s);
        ExpectNext(126);
        c.BorderScript(510, 1, u"□與儲槽側板外壁之距離不得小於儲槽保留空地寬度之1/3。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 7, u"保留空地"_s);
        c.Push();
        {
            c.BorderLabel(510, 4,
                          u"1.自場所外牆或相當於該外牆之設施外側起算。\n"
                          u"2.以水平距離計算。\n"
                          u"3.依法應設置超過3公尺保留空地寬度之場所，其保留空地面臨海\n"
                          u"\u3000洋、湖泊、水堰或河川者，得縮減為3公尺。"_s);
            c.LineFeed(4);
            ExpectNext(127);
            c.BorderScript(510, 3,
                           u"□不得小於3公尺。\n"
                           u"□但設有具2小時以上防火時效之防火牆或儲存公共危險物品數量\n"
                           u"\u3000未達管制量10倍者，不在此限。"_s);
            c.LineFeed(3);
        }
        c.Pop();
        ExpectNext(129);
        c.BorderScript(20, 24, VerticalText(u"□幫浦室"_s));
        c.Push();
        {
            c.BorderLabel(100, 1, u"固定"_s);
            ExpectNext(130);
            c.BorderScript(510, 1, u"□應定著於堅固基礎上。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"牆壁、樑、柱"_s);
            ExpectNext(131);
            c.BorderScript(510, 1, u"□不燃材料建造。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 6, u"地板"_s);
            ExpectNext(132);
            c.BorderScript(510, 6,
                           u"□不燃材料建造。\n"
                           u"□不滲透構造。\n"
                           u"□設置適當之傾斜度。\n"
                           u"□設置集液設施。\n"
                           u"□周圍應設置高於地面20公分以上之圍阻措施，或設置具有同等以\n"
                           u"\u3000上效能之防止流出措施。"_s);
            c.LineFeed(6);
            c.BorderLabel(100, 4, u"屋頂"_s);
            ExpectNext(137);
            c.BorderScript(510, 4,
                           u"□不燃材料建造。\n"
                           u"□以輕質金屬板或其他輕質不燃材料覆蓋。\n"
                           u"□設置設施使幫浦室無產生爆炸之虞者，得免以輕質金屬板或其他\n"
                           u"\u3000輕質不燃材料覆蓋。"_s);
            c.LineFeed(4);
            c.BorderLabel(100, 2, u"窗戶及出入口"_s);
            ExpectNext(140);
            c.BorderScript(510, 2,
                           u"□30分鐘以上防火時效之防火門窗。\n"
                           u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 2, u"採光及照明設備"_s);
            ExpectNext(142);
            c.BorderScript(510, 2,
                           u"□應符合「勞工安全衛生設施規則」第12章第4節採光及照明相關規定。\n"
                           u"□已設有充分照明設備者，得免設採光設備。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 3, u"通風設備"_s);
            ExpectNext(144);
            c.BorderScript(510, 3,
                           u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
                           u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
                           u"\u3000得兼作通風設備。"_s);
            c.LineFeed(3);
            ExpectNext(146);
            c.BorderScript(20, 5, VerticalText(u"□排出設備"_s));
            c.Push();
            {
                c.BorderLabel(80, 2, u"設置場所"_s);
                ExpectNext(147);
                c.BorderScript(510, 2,
                               u"□有可燃性蒸氣滯留之虞者(指在建築物內處理曝露於空氣中閃火點\n"
                               u"\u3000未滿40℃之易燃液體)。"_s);
                c.LineFeed(2);
                c.BorderLabel(80, 3, u"功能"_s);
                ExpectNext(148);
                c.BorderScript(510, 3,
                               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣之相關規\n"
                               u"\u3000定。\n"
                               u"□將蒸氣有效排至屋簷以上或室外距地面4公尺以上高處。"_s);
                c.LineFeed(3);
            }
            c.Pop();
        }
        c.Pop();
        ExpectNext(150);
        c.BorderScript(20, 7, VerticalText(u"□幫浦室以外"_s));
        c.Push();
        {
            c.BorderLabel(100, 3, u"地面"_s);
            ExpectNext(151);
            c.BorderScript(510, 3,
                           u"□應以混凝土或公共危險物品無法滲透之不燃材料鋪設。\n"
                           u"□作適當之傾斜。\n"
                           u"□設置集液設施。"_s);
            c.LineFeed(3);
            c.BorderLabel(100, 2, u"圍阻措施"_s);
            ExpectNext(154);
            c.BorderScript(510, 2,
                           u"□應於幫浦設備周圍地面上設置高於地面15公分以上之圍阻措施，\n"
                           u"\u3000或設置具有同等以上效能之防止流出措施。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 2, u"油水分離裝置"_s);
            ExpectNext(155);
            c.BorderScript(510, 2,
                           u"□幫浦處理不溶於水之第四類者，應設置油水分離裝置，並防止該\n"
                           u"\u3000物品直接流入排水溝。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            c.BorderLabel(90, 39, u"辦法第33條第12款"_s);
        }
        c.Pop();
    }
    c.Pop();

    c.NewPage();  // sheet 5

    ExpectNext(156);
    AddPipingSection(u"辦法第37條第16款"_s);
    c.BorderLabel(20, 33, u"防液堤"_s);
    c.Push();
    {
        ExpectNext(166);
        AddSubItemRow(2, u"設置規定"_s,
                      u"□儲存液體公共危險物品，應予設置。\n"
                      u"□但儲存二硫化碳者，不在此限。"_s,
                      u"辦法第33條第12款"_s);
        ExpectNext(168);
        AddSubItemRow(3, u"容量"_s,
                      u"□儲存第四類者，為最大儲槽容量110％以上。\n"
                      u"□儲存第四類以外液體公共危險物品者，為最大儲槽容量100％以上。"_s,
                      u"辦法第38條第1項第1款、第2項"_s);
        ExpectNext(170);
        AddSubItemRow(3, u"高度"_s,
                      u"□應在50公分以上。\n"
                      u"□儲槽容量合計超過20萬公秉者，高度應在1公尺以上。"_s,
                      u"辦法第38條第1項第2款"_s);
        ExpectNext(172);
        AddSubItemRow(3, u"堤內面積"_s,
                      u"□不得超過8萬平方公尺。\n"
                      u"□儲存第四類以外液體公共危險物品者除外。"_s,
                      u"辦法第38條第1項第3款、第2項"_s);
        ExpectNext(174);
        AddSubItemRow(6, u"堤內儲槽數量"_s,
                      u"□儲存第四類者：\n"
                      u"\u3000□不得超過10座。\n"
                      u"\u3000□但其儲槽容量均在200公秉以下，且所儲存物之閃火點在70℃\n"
                      u"\u3000\u3000以上未達200℃者，得設置20座以下；儲存物之閃火點在200℃\n"
                      u"\u3000\u3000以上者，無設置數量限制。\n"
                      u"□儲存第四類以外液體公共危險物品者除外。"_s,
                      u"辦法第38條第1項第4款、第2項、第2項"_s);
        ExpectNext(178);
        AddSubItemRow(9, u"堤外道路"_s,
                      u"□儲存第四類者：\n"
                      u"\u3000□防液堤周圍應設道路並與區內道路連接，道路寬度不得小於6公尺。\n"
                      u"\u3000□但有下列情形之一，且設有足供消防車輛迴車用之場地者，其設\n"
                      u"\u3000\u3000置之道路得為二面以上：\n"
                      u"\u3000\u3000□防液堤內部儲槽之容量均在200公秉以下。\n"
                      u"\u3000\u3000□防液堤內部儲槽儲存物之閃火點均在200℃以上。\n"
                      u"\u3000\u3000□周圍設置道路確有困難。\n"
                      u"□儲存第四類以外液體公共危險物品者除外。\n"
                      u"□消防幫浦、發電機設備等，不得設於防液堤周圍道路內。"_s,
                      u"辦法第38條第1項第5款、第2項"_s);
        ExpectNext(186);
        AddSubItemRow(5, u"與儲槽側板外壁間距"_s,
                      u"□儲存第四類者：\n"
                      u"\u3000□儲槽直徑未達15公尺：不得小於儲槽高度之1/3。\n"
                      u"\u3000□儲槽直徑15公尺以上：不得小於儲槽高度之1/2。\n"
                      u"\u3000□但儲存物之閃火點在200℃以上者，不在此限。\n"
                      u"□儲存第四類以外液體公共危險物品者除外。"_s,
                      u"辦法第38條第1項第6款、第2項"_s);
        ExpectNext(191);
        AddSubItemRow(2, u"構造"_s, u"□鋼筋混凝土造或土造，並具有防止儲存物洩漏及滲透之構造。"_s,
                      u"辦法第38條第1項第7款"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 6

    c.BorderLabel(20, 15, u"防液堤"_s);
    c.Push();
    {
        ExpectNext(192);
        AddSubItemRow(3, u"分隔堤"_s,
                      u"□儲槽容量超過10,000公秉者，應在各個儲槽周圍設置分隔堤。\n"
                      u"□高度在30公分以上，且至少低於防液堤20公分。\n"
                      u"□以鋼筋混凝土造或土造。"_s,
                      u"辦法第38條第1項第8款"_s);
        ExpectNext(195);
        AddSubItemRow(2, u"堤內配管"_s, u"□除與儲槽有關之配管及消防用配管外，不得設置任何配管。"_s,
                      u"辦法第38條第1項第9款"_s);
        ExpectNext(196);
        AddSubItemRow(2, u"貫穿部"_s,
                      u"□防液堤不得被配管貫通。\n"
                      u"□但不損傷防液堤構造性能者，不在此限。"_s,
                      u"辦法第38條第1項第10款"_s);
        ExpectNext(198);
        AddSubItemRow(3, u"排水設備"_s,
                      u"□能排放內部積水。\n"
                      u"□操作閥應設在防液堤之外部，平時應保持關閉狀態。\n"
                      u"□儲槽容量在1,000公秉以上者，排水設備操作閥開關，應容易辨別。"_s,
                      u"辦法第38條第1項第11、12款"_s);
        ExpectNext(201);
        AddSubItemRow(3, u"洩漏檢測設備、警報設備"_s,
                      u"□儲槽容量在10,000公秉以上者，其防液堤應設置洩漏檢測設備，\n"
                      u"\u3000並應於可進行處置處所設置警報設備。\n"
                      u"□儲存第四類以外液體公共危險物品者除外。"_s,
                      u"辦法第38條第1項第11、12款"_s);
        ExpectNext(203);
        AddSubItemRow(2, u"階梯或土質坡道"_s,
                      u"□高度1公尺以上之防液堤，每間隔30公尺應設置出入防液堤之階梯\n"
                      u"\u3000或土質坡道。"_s,
                      u"辦法第38條第1項第14款"_s);
    }
    c.Pop();
    ExpectNext(204);
    c.BorderScript(140, 2,
                   u"□儲存固體第三類\n"
                   u"禁水性物質"_s);
    ExpectNext(205);
    c.BorderScript(510, 2, u"□投入口上方防止雨水之設備，應以防水性不燃材料製造。"_s);
    c.BorderLabel(90, 2, u"辦法第37條第19款"_s);
    ExpectNext(206);
    c.BorderScript(140, 2,
                   u"□儲存二硫化碳\n"
                   u"儲槽"_s);
    ExpectNext(207);
    c.BorderScript(510, 2, u"□應沒入於槽壁厚度20公分以上且無漏水之虞之鋼筋混凝土水槽中。"_s);
    c.BorderLabel(90, 2, u"辦法第37條第20款"_s);
    ExpectNext(208);
    c.BorderScript(140, 4,
                   u"□儲存第三類之\n"
                   u"烷基鋁\n"
                   u"□儲存第三類之\n"
                   u"烷基鋰"_s);
    ExpectNext(210);
    c.BorderScript(510, 4,
                   u"□應設置用惰性氣體或有同等效能予以封阻之設備。\n"
                   u"□應設置能將洩漏之儲存物侷限於特定範圍，並導入\n"
                   u"\u3000安全槽或具有同等以上效能之設施。"_s);
    c.StackPushXY();
    c.LineFeed(4);
    ExpectNext(212);
    c.BorderScript(140, 4,
                   u"□儲存第四類之\n"
                   u"乙醛\n"
                   u"□儲存第四類之\n"
                   u"環氧丙烷"_s);
    ExpectNext(214);
    c.BorderScript(510, 4,
                   u"□應設置用惰性氣體或有同等效能予以封阻之設備。\n"
                   u"□儲槽材質不得含有銅、鎂、銀、水銀、或含該等成份之合金，且應\n"
                   u"\u3000設置冷卻裝置或保冷裝置。"_s);
    c.LineFeed(4);
    ExpectNext(216);
    c.BorderScript(140, 3,
                   u"□儲存中央主管機\n"
                   u"關公告之公共危險\n"
                   u"物品"_s);
    ExpectNext(217);
    c.BorderScript(510, 3, u"□應設置用惰性氣體或有同等效能予以封阻之設備。"_s);
    c.LineFeed(3);
    c.StackPopXY();
    c.BorderLabel(90, 11, u"辦法第40條"_s);
    ExpectNext(218);
    c.BorderScript(140, 5, u"□避雷設備"_s);
    ExpectNext(219);
    c.BorderScript(510, 5,
                   u"□應符合CNS12872【建築物等用避雷設備(避雷針)】規定，或以接\n"
                   u"\u3000地方式達同等以上防護性能者。\n"
                   u"□但公共危險物品儲存量未達管制量10倍，或因周圍環境，無致生\n"
                   u"\u3000危險之虞者(如場所周圍已設有避雷設備，且在其保護範圍內)，不\n"
                   u"\u3000在此限。"_s);
    c.BorderLabel(90, 5, u"辦法第37條第17款"_s);
    ExpectNext(221);
    AddSignBoardRow();
    ExpectTotal(224);
}

CAM_PAGE_CLASS(TCAM67Frame)

}  // namespace casedesk::books

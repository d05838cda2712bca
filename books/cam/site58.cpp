#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM58Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室內儲存場所概要表(辦法第24條-未達管制量50倍/獨立、專用、一層建築物)"_s);

    AddItemRow(5, u"危險物品限定"_s,
               u"儲存下列物品者，不適用辦法第24條規定：\n"
               u"1.第三類之烷基鋁、烷基鋰。\n"
               u"2.第四類之乙醛、環氧丙烷。\n"
               u"3.第五類之有機過氧化物及A型、B型自反應物質。\n"
               u"4.其他經中央主管機關公告之公共危險物品。"_s,
               u"辦法第29條"_s);
    c.BorderLabel(20, 30, u"保留空地"_s);
    c.Push();
    {
        c.BorderLabel(120, 4, u"計算方式"_s);
        c.BorderLabel(510, 4,
                      u"1.自場所外牆或相當於該外牆之設施外側起算。\n"
                      u"2.以水平距離計算。\n"
                      u"3.依法應設置超過3公尺保留空地寬度之場所，其保留空地面臨海洋、\n"
                      u"\u3000湖泊、水堰或河川者，得縮減為3公尺。"_s);
        c.StackPushXY();
        c.LineFeed(4);
        ExpectNext(1);
        c.BorderScript(100, 7,
                       u"□建築物\n"
                       u"高度不得\n"
                       u"超過6公尺"_s);
        c.Push();
        {
            c.BorderLabel(20, 3, u"管制量"_s);
            ExpectNext(2);
            c.BorderScript(170, 3, u"□未達5倍"_s);
            ExpectNext(3);
            c.BorderScript(170, 3, u"□5倍以上未達20倍"_s);
            ExpectNext(4);
            c.BorderScript(170, 3, u"□20倍以上未達50倍"_s);
            c.LineFeed(3);
            c.BorderLabel(20, 2, u"法定"_s);
            c.BorderLabel(170, 2, u"免設"_s);
            c.BorderLabel(170, 2, u"1公尺以上"_s);
            c.BorderLabel(170, 2, u"2公尺以上"_s);
            c.LineFeed(2);
            c.BorderLabel(20, 2, u"設計"_s);
            c.BorderLabel(170, 2, u"免設"_s);
            ExpectNext(5);
            c.BorderScript(170, 2, u"      公尺"_s);
            ExpectNext(6);
            c.BorderScript(170, 2, u"      公尺"_s);
            c.LineFeed(2);
        }
        c.Pop();
        ExpectNext(7);
        c.BorderScript(100, 9,
                       u"□建築物\n"
                       u"高度在\n"
                       u"6公尺以上\n"
                       u"20公尺以下"_s);
        c.Push();
        {
            c.BorderLabel(20, 3, u"管制量"_s);
            ExpectNext(8);
            c.BorderScript(120, 3, u"□未達5倍"_s);
            ExpectNext(9);
            c.BorderScript(130, 3,
                           u"□5倍以上\n"
                           u"未達10倍"_s);
            ExpectNext(10);
            c.BorderScript(130, 3,
                           u"□10倍以上\n"
                           u"未達20倍"_s);
            ExpectNext(11);
            c.BorderScript(130, 3,
                           u"□20倍以上\n"
                           u"未達50倍"_s);
            c.LineFeed(3);
            c.BorderLabel(20, 4, u"法定"_s);
            c.Push();
            {
                c.BorderLabel(120, 1, u"免設"_s);
                c.BorderLabel(130, 1, u"1公尺以上"_s);
                c.BorderLabel(130, 1, u"2公尺以上"_s);
                c.BorderLabel(130, 1, u"3公尺以上"_s);
                c.LineFeed(1);
                ExpectNext(12);
                c.BorderScript(510, 3,
                               u"□同一建築基地設置二個以上相鄰儲存第二類公共危險物品之硫磺、鐵\n"
                               u"\u3000粉、金屬粉、鎂或含有任一種成分物品之儲存場所，其場所間保留空\n"
                               u"\u3000地寬度，得縮減至50公分。"_s);
                c.LineFeed(3);
            }
            c.Pop();
            c.BorderLabel(20, 2, u"設計"_s);
            c.BorderLabel(120, 2, u"免設"_s);
            ExpectNext(13);
            c.BorderScript(130, 2, u"      公尺"_s);
            ExpectNext(14);
            c.BorderScript(130, 2, u"      公尺"_s);
            ExpectNext(15);
            c.BorderScript(130, 2, u"      公尺"_s);
            c.LineFeed(2);
        }
        c.Pop();
        ExpectNext(16);
        c.BorderScript(120, 3,
                       u"□製造、儲存或\n"
                       u"處理場所\n"
                       u"相鄰設置"_s);
        ExpectNext(17);
        c.BorderScript(510, 3,
                       u"□同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留空地，\n"
                       u"\u3000應取二者中保留空地寬度較大者。"_s);
        c.LineFeed(3);
        c.BorderLabel(120, 2, u"土地所有權或使用權"_s);
        ExpectNext(18);
        c.BorderScript(510, 2, u"□以具有土地所有權或土地使用權者為限。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 5, u"地面及其上方"_s);
        ExpectNext(19);
        c.BorderScript(510, 5,
                       u"□原則上不得有任何建築物或工作物等，但與製程相關之公共危險物\n"
                       u"\u3000品輸送管線及同一事業單位內之水系統管線、非輸送公共危險物品\n"
                       u"\u3000管線及電氣線路(含前揭管線支撐架)等，不在此限。\n"
                       u"□消防幫浦、發電機設備等，不可設置於保留空地內。\n"
                       u"□該空地不得供(兼)作其他用途使用。"_s);
        c.LineFeed(5);
        c.StackPopXY();
        c.BorderLabel(90, 30,
                      u"辦法第24條\n"
                      u"第1項本文及\n"
                      u"第1款、第2項"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 41, u"建築物使用型態及構造"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"型態及用途"_s);
        ExpectNext(22);
        c.BorderScript(510, 1, u"□獨立、專用、一層建築物。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 7, u"高度"_s);
        c.Push();
        {
            ExpectNext(23);
            c.BorderScript(510, 1, u"□不得超過6公尺(設計高度：      公尺)。"_s);
            c.LineFeed(1);
            ExpectNext(25);
            c.BorderScript(510, 6,
                           u"□20公尺以下(設計高度：      公尺)。但需符合下列規定：\n"
                           u"\u3000□儲存第二類或第四類公共危險物品。\n"
                           u"\u3000□牆壁、樑、柱及地板為防火構造。\n"
                           u"\u3000□避雷設備符合\u00A0CNS\u00A012872規定，或以接地方式達同等以上防護性\n"
                           u"\u3000\u3000能。但因周圍環境無致生危險之虞者(如場所周圍已設有避雷設備\n"
                           u"\u3000\u3000且在其保護範圍內)，不在此限。"_s);
            c.LineFeed(6);
            c.StackPopXY();
            c.BorderLabel(90, 8,
                          u"辦法第24條\n"
                          u"第1項本文、\n"
                          u"第2項"_s);
        }
        c.Pop();
        c.BorderLabel(120, 3, u"面積"_s);
        c.Push();
        {
            ExpectNext(30);
            c.BorderScript(510, 1, u"□儲存倉庫樓地板面積不得超過150平方公尺。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(510, 2, u"設計樓地板面積為：\u3000\u3000\u3000\u3000\u3000\u3000平方公尺。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            c.BorderLabel(90, 3, u"辦法第24條第1項第2款、第2項"_s);
        }
        c.Pop();
        ExpectNext(31);
        AddSubItemRow(3, u"牆壁"_s, u"□防火構造。"_s, u"辦法第24條第1項第3款、第2項"_s);
        ExpectNext(32);
        AddSubItemRow(3, u"樑"_s, u"□防火構造(限建築物高度在6公尺以上20公尺以下者)。"_s,
                      u"辦法第24條第2項"_s);
        ExpectNext(33);
        AddSubItemRow(3, u"柱"_s, u"□防火構造。"_s, u"辦法第24條第1項第3款、第2項"_s);
        c.BorderLabel(120, 12, u"地板"_s);
        c.Push();
        {
            ExpectNext(34);
            c.BorderScript(510, 3, u"□防火構造。"_s);
            c.BorderLabel(90, 3, u"辦法第24條第1項第3款、第2項"_s);
            ExpectNext(35);
            c.BorderScript(510, 5,
                           u"□儲存下列公共危險物品者，應採用防水滲透之構造：\n"
                           u"\u3000□第一類公共危險物品之具鹼金屬成分之無機過氧化物。\n"
                           u"\u3000□第二類公共危險物品之鐵粉、金屬粉、鎂。\n"
                           u"\u3000□第三類公共危險物品之禁水性物質。\n"
                           u"\u3000□第四類公共危險物品。"_s);
            c.StackPushXY();
            c.LineFeed(5);
            ExpectNext(40);
            c.BorderScript(510, 4,
                           u"□儲存液體公共危險物品者，應符合下列規定：\n"
                           u"\u3000□地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                           u"\u3000□作適當之傾斜。\n"
                           u"\u3000□設置集液設施。"_s);
            c.LineFeed(4);
            c.StackPopXY();
            c.BorderLabel(90, 9, u"辦法第24條第1項本文、第2項"_s);
        }
        c.Pop();
        ExpectNext(44);
        AddSubItemRow(3, u"屋頂"_s, u"□防火構造。"_s, u"辦法第24條第1項第3款、第2項"_s);
        ExpectNext(45);
        AddSubItemRow(3, u"窗戶"_s, u"□不得設置。"_s, u"辦法第24條第1項第5款、第2項"_s);
        ExpectNext(46);
        AddSubItemRow(3, u"出入口"_s,
                      u"□應設置1小時以上防火時效之常時關閉式防火門。\n"
                      u"□裝有玻璃時應為鑲嵌鐵絲網玻璃或具同等以上防護性能者。"_s,
                      u"辦法第24條第1項本文及第4款、第2項"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 3

    ExpectNext(48);
    AddRackSection(u"辦法第24條第1項本文、第2項"_s);
    ExpectNext(52);
    AddLightingRow(u"辦法第23條第2款"_s);
    ExpectNext(54);
    AddVentilationRow21();
    ExpectNext(56);
    AddExhaustSection(u"辦法第24條第1項本文、第2項"_s);
    ExpectNext(59);
    AddVentDeviceRow(u"辦法第24條第1項本文、第2項"_s);
    ExpectNext(61);
    AddLightningRow(u"辦法第24條第1項本文、第2項"_s);
    ExpectNext(64);
    AddSignBoardRow();
    ExpectTotal(67);
}

CAM_PAGE_CLASS(TCAM58Frame)

}  // namespace casedesk::books

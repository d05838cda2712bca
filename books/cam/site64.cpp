#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM64Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室外儲存場所概要表(高閃火點物品以外)"_s);

    ExpectNext(1);
    AddItemRow(2, u"危險物品限定"_s,
               u"□第二類之硫磺、閃火點在21℃以上之易燃性固體。\n"
               u"□第四類之第二石油類、第三石油類(高閃火點物品以外)。"_s,
               u"辦法第30條本文"_s);
    ExpectNext(3);
    AddSafetyDistance(u"辦法第30條第1款"_s, WithoutExemption);
    c.BorderLabel(20, 19, u"圍欄四周保留空地"_s);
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
        c.BorderLabel(120, 2, u"管制量"_s);
        ExpectNext(31);
        c.BorderScript(100, 2, u"□未達10倍"_s);
        ExpectNext(32);
        c.BorderScript(100, 2,
                       u"□10倍以上\n"
                       u"未達20倍"_s);
        ExpectNext(33);
        c.BorderScript(100, 2,
                       u"□20倍以上\n"
                       u"未達50倍"_s);
        ExpectNext(34);
        c.BorderScript(100, 2,
                       u"□50倍以上\n"
                       u"未達200倍"_s);
        ExpectNext(35);
        c.BorderScript(110, 2, u"□200倍以上"_s);
        c.LineFeed(2);
        c.BorderLabel(20, 2, u"法定"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"硫磺以外"_s);
            c.BorderLabel(100, 1, u"3公尺以上"_s);
            c.BorderLabel(100, 1, u"6公尺以上"_s);
            c.BorderLabel(100, 1, u"10公尺以上"_s);
            c.BorderLabel(100, 1, u"20公尺以上"_s);
            c.BorderLabel(110, 1, u"30公尺以上"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"硫磺"_s);
            c.BorderLabel(100, 1, u"1公尺以上"_s);
            c.BorderLabel(100, 1, u"2公尺以上"_s);
            c.BorderLabel(100, 1, u"10/3公尺以上"_s);
            c.BorderLabel(100, 1, u"20/3公尺以上"_s);
            c.BorderLabel(110, 1, u"10公尺以上"_s);
            c.LineFeed(1);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"設計"_s);
        ExpectNext(36);
        c.BorderScript(100, 1, u"      公尺"_s);
        ExpectNext(37);
        c.BorderScript(100, 1, u"      公尺"_s);
        ExpectNext(38);
        c.BorderScript(100, 1, u"      公尺"_s);
        ExpectNext(39);
        c.BorderScript(100, 1, u"      公尺"_s);
        ExpectNext(40);
        c.BorderScript(110, 1, u"      公尺"_s);
        c.LineFeed(1);
        ExpectNext(41);
        c.BorderScript(120, 3,
                       u"□製造、儲存或\n"
                       u"處理場所\n"
                       u"相鄰設置"_s);
        ExpectNext(42);
        c.BorderScript(510, 3,
                       u"□同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留空地，\n"
                       u"\u3000應取二者中保留空地寬度較大者。"_s);
        c.LineFeed(3);
        c.BorderLabel(120, 2, u"土地所有權或使用權"_s);
        ExpectNext(43);
        c.BorderScript(510, 2, u"□以具有土地所有權或土地使用權者為限。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 5, u"地面及其上方"_s);
        ExpectNext(44);
        c.BorderScript(510, 5,
                       u"□原則上不得有任何建築物或工作物等，但與製程相關之公共危險物\n"
                       u"\u3000品輸送管線及同一事業單位內之水系統管線、非輸送公共危險物品\n"
                       u"\u3000管線及電氣線路(含前揭管線支撐架)等，不在此限。\n"
                       u"□消防幫浦、發電機設備等，不可設置於保留空地內。\n"
                       u"□該空地不得供(兼)作其他用途使用。"_s);
        c.LineFeed(5);
        c.StackPopXY();
        c.BorderLabel(90, 19, u"辦法第30條第4款"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 2

    ExpectNext(47);
    AddItemRow(2, u"設置位置"_s, u"□不潮濕且排水良好之位置。"_s, u"辦法第30條第2款"_s);
    c.BorderLabel(20, 10, u"圍欄"_s);
    c.Push();
    {
        c.BorderLabel(120, 2, u"區劃"_s);
        ExpectNext(48);
        c.BorderScript(510, 2, u"□場所外圍，應以圍欄區劃。"_s);
        c.BorderLabel(90, 2, u"辦法第30條第3款"_s);
        ExpectNext(49);
        c.BorderScript(120, 8,
                       u"□儲存塊狀硫磺\n"
                       u"，放置地面者"_s);
        ExpectNext(50);
        c.BorderScript(510, 8,
                       u"□每100平方公尺(含未達)應以圍欄區劃，圍欄高度應在1.5公尺以下\n"
                       u"\u3000(設計高度：      公尺)。\n"
                       u"□設有2個以上圍欄者，其內部面積合計應在1,000平方公尺以下(設計\n"
                       u"\u3000面積合計：      平方公尺)，且圍欄間之距離，不得小於上開保\n"
                       u"\u3000留空地寬度之1/3。\n"
                       u"□圍欄應以不燃材料建造，並有防止硫磺洩漏之構造。\n"
                       u"□圍欄每隔2公尺，最少應設一個防水布固定裝置，以防止硫磺溢出或\n"
                       u"\u3000飛散。"_s);
        c.BorderLabel(90, 8, u"辦法第31條第1-4款"_s);
    }
    c.Pop();
    ExpectNext(56);
    AddHighRackSection(u"辦法第30條第6款"_s);
    ExpectNext(62);
    AddItemRow(3, u"裝置及堆積高度"_s,
               u"□應以容器裝置。\n"
               u"□容器堆積高度不得超過3公尺。但儲存第四類之第三石油類(高閃火\n"
               u"\u3000點物品以外)之容器時，其高度得在4公尺以下。"_s,
               u"辦法第30條本文、第7款"_s);
    ExpectNext(64);
    AddItemRow(2, u"排水溝及分離槽"_s, u"□儲存塊狀硫磺，放置地面者，儲存場所周圍應予設置。"_s,
               u"辦法第31條第5款"_s);
    ExpectNext(65);
    AddSignBoardRow();
    ExpectTotal(68);
}

CAM_PAGE_CLASS(TCAM64Frame)

}  // namespace casedesk::books

#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM73Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"可燃性高壓氣體處理場所概要表"_s);

    c.BorderLabel(20, 10, u"販賣場所"_s);
    c.Push();
    {
        c.BorderLabel(120, 2, u"建築物型態"_s);
        ExpectNext(1);
        c.BorderScript(510, 2, u"□設於建築物地面層。"_s);
        c.BorderLabel(90, 2, u"辦法第69條第1款第1目"_s);
        c.BorderLabel(120, 2, u"牆壁"_s);
        ExpectNext(2);
        c.BorderScript(510, 2,
                       u"□為防火構造或不燃材料；與建築物其他使用部分之隔間牆，應為防火\n"
                       u"\u3000構造。"_s);
        c.StackPushXY();
        c.LineFeed(2);
        c.BorderLabel(120, 1, u"樑"_s);
        ExpectNext(3);
        c.BorderScript(510, 1, u"□不燃材料構造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"天花板"_s);
        ExpectNext(4);
        c.BorderScript(510, 1, u"□不燃材料構造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"屋頂"_s);
        ExpectNext(5);
        c.BorderScript(510, 2,
                       u"□上有樓層，上層地板應為防火構造。\n"
                       u"□上無樓層，應為防火構造或不燃材料建造。"_s);
        c.LineFeed(2);
        c.StackPopXY();
        c.BorderLabel(90, 6, u"辦法第69條第1款第2目"_s);
        c.BorderLabel(120, 2, u"電氣設備"_s);
        ExpectNext(7);
        c.BorderScript(510, 2, u"□符合屋內線路裝置規則相關規定。"_s);
        c.BorderLabel(90, 2, u"辦法第69條第1款第3目"_s);
    }
    c.Pop();
    c.BorderLabel(20, 23, u"容器檢驗場所"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"建築物型態"_s);
        ExpectNext(8);
        c.BorderScript(510, 1, u"□設於建築物地面層。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"牆壁"_s);
        ExpectNext(9);
        c.BorderScript(510, 2,
                       u"□為防火構造或不燃材料；與建築物其他使用部分之隔間牆，應為防火\n"
                       u"\u3000構造。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 1, u"樑"_s);
        ExpectNext(10);
        c.BorderScript(510, 1, u"□不燃材料構造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"天花板"_s);
        ExpectNext(11);
        c.BorderScript(510, 1, u"□不燃材料構造。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"屋頂"_s);
        ExpectNext(12);
        c.BorderScript(510, 2,
                       u"□上有樓層，上層地板應為防火構造。\n"
                       u"□上無樓層，應為防火構造或不燃材料建造。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 1, u"電氣設備"_s);
        ExpectNext(14);
        c.BorderScript(510, 1, u"□符合屋內線路裝置規則相關規定。"_s);
        c.LineFeed(1);
        c.StackPopXY();
        c.BorderLabel(90, 8, u"辦法第69條第1款第2目"_s);
        c.BorderLabel(20, 13, u"氣體漏氣警報"_s);
        c.Push();
        {
            c.BorderLabel(100, 2, u"設置處所"_s);
            ExpectNext(15);
            c.BorderScript(510, 2,
                           u"有洩漏液化石油氣之虞之設施，應設置氣體漏氣警報器。\n"
                           u"#殘氣回收設施##卸容器閥設施##容器洗淨設施##塗裝設施#。"_s);
            c.StackPushXY();
            c.LineFeed(2);
            c.BorderLabel(100, 4, u"性能"_s);
            c.Push();
            {
                ExpectNext(19);
                c.BorderScript(510, 1, u"□警報設定值應為爆炸下限之1/4以下之值。（設計設定值：     ）"_s);
                c.LineFeed(1);
                ExpectNext(21);
                c.BorderScript(510, 1, u"□警報靈敏度為警報設定值之正負25%以內。（靈敏度：         ）"_s);
                c.LineFeed(1);
                ExpectNext(23);
                c.BorderScript(510, 2,
                               u"□以警報器設定值濃度之1.6倍測試，自感應至發出信號，應於30秒內。\n"
                               u"\u3000（設計時間：    秒）"_s);
                c.LineFeed(2);
            }
            c.Pop();
            c.BorderLabel(100, 2, u"構造"_s);
            c.Push();
            {
                ExpectNext(25);
                c.BorderScript(510, 1, u"□應具備防爆性能。"_s);
                c.LineFeed(1);
                ExpectNext(26);
                c.BorderScript(510, 1, u"□受信回路獨立設置，可辨別發出信號之地點。"_s);
                c.LineFeed(1);
            }
            c.Pop();
            c.BorderLabel(100, 5, u"設置位置"_s);
            ExpectNext(27);
            c.BorderScript(510, 5,
                           u"設置位置及個數：\n"
                           u"□設置於建築物內之漏洩氣體易滯留處所及設備四周，每10m至少應\n"
                           u"\u3000設置1個。(設計設置個數：    個)\n"
                           u"□設置於建築物外之漏洩氣體易滯留處所及設備四周，每20m至少應\n"
                           u"\u3000設置1個。(設計設置個數：    個)"_s);
            c.LineFeed(5);
            c.StackPopXY();
            c.BorderLabel(90, 13, u"辦法第69條第2款第2目"_s);
        }
        c.Pop();
        c.BorderLabel(120, 2, u"緊急遮斷裝置"_s);
        ExpectNext(31);
        c.BorderScript(510, 2, u"□使用燃氣設備者，應連動緊急遮斷裝置。"_s);
        c.BorderLabel(90, 2, u"辦法第69條第2款第3目"_s);
    }
    c.Pop();
    c.BorderLabel(20, 17, u"容器串接使用場所"_s);
    c.Push();
    {
        c.BorderLabel(120, 2, u"使用量及容器放置處所"_s);
        ExpectNext(32);
        c.BorderScript(510, 2,
                       u"1.串接使用量      公斤（80公斤以上、1,000公斤以下）。\n"
                       u"2.容器放置地點為#室外##室內#。"_s);
        c.BorderLabel(90, 2, u"辦法第69條第2款第3目"_s);
        c.BorderLabel(120, 13, u"防止氣體滯留之有效通風裝置"_s);
        ExpectNext(35);
        c.BorderScript(510, 13,
                       u"□容器放置於室外者，毋須設置。\n"
                       u"□容器放置於室內者，參照行政院勞工委員會所訂定之高壓氣體勞工\n"
                       u"\u3000安全規則相關基準「不滯留之構造」：\n"
                       u"\u3000□採自然通風：\n"
                       u"\u3000\u3000□可對外通風換氣之開口面積應在樓地板面積之3%以上，且應分\n"
                       u"\u3000\u3000散設置於二方向以上。\n"
                       u"\u3000\u3000設計開口面積合計(      ㎡)≧樓地板面積(      ㎡)×3%。\n"
                       u"\u3000□採機械通風：\n"
                       u"\u3000\u3000□通風量應在樓地板面積每平方公尺0.5m³/min以上。\n"
                       u"\u3000\u3000\u3000(設計通風量：每平方公尺        m³/min)。\n"
                       u"\u3000\u3000□吸氣口緊接於地面。\n"
                       u"\u3000\u3000□放氣口應設於距地面5m以上高度之安全處所。\n"
                       u"\u3000\u3000□排氣管應設可檢測廢氣濃度之計測裝置。"_s);
        c.StackPushXY();
        c.LineFeed(13);
        c.BorderLabel(120, 1, u"標示"_s);
        ExpectNext(47);
        c.BorderScript(510, 1, u"□有嚴禁煙火標示。"_s);
        c.LineFeed(1);
        c.BorderLabel(120, 1, u"滅火器"_s);
        ExpectNext(48);
        c.BorderScript(510, 1, u"□設有滅火器。"_s);
        c.LineFeed(1);
        c.StackPopXY();
        c.BorderLabel(90, 15, u"辦法第73條之1第1項第1款"_s);
    }
    c.Pop();

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 47, u"容器串接使用場所"_s);
    c.Push();
    {
        c.BorderLabel(20, 12, u"氣體漏氣警報"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"設置對象"_s);
            ExpectNext(49);
            c.BorderScript(510, 1, u"□使用量120公斤以上者，應予設置。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 4, u"性能"_s);
            c.Push();
            {
                ExpectNext(50);
                c.BorderScript(510, 1, u"□警報設定值應為爆炸下限之1/4以下之值。（設計設定值：     ）"_s);
                c.LineFeed(1);
                ExpectNext(52);
                c.BorderScript(510, 1, u"□警報靈敏度為警報設定值之正負25%以內。（靈敏度：         ）"_s);
                c.LineFeed(1);
                ExpectNext(54);
                c.BorderScript(510, 2,
                               u"□以警報器設定值濃度之1.6倍測試，自感應至發出信號，應於30秒內。\n"
                               u"\u3000（設計時間：    秒）"_s);
                c.LineFeed(2);
            }
            c.Pop();
            c.BorderLabel(100, 2, u"構造"_s);
            c.Push();
            {
                ExpectNext(56);
                c.BorderScript(510, 1, u"□應具備防爆性能。"_s);
                c.LineFeed(1);
                ExpectNext(57);
                c.BorderScript(510, 1, u"□受信回路獨立設置，可辨別發出信號之地點。"_s);
                c.LineFeed(1);
            }
            c.Pop();
            c.BorderLabel(100, 5, u"設置位置"_s);
            ExpectNext(58);
            c.BorderScript(510, 5,
                           u"設置位置及個數：\n"
                           u"□設置於建築物內之漏洩氣體易滯留處所及設備四周，每10m至少應\n"
                           u"\u3000設置1個。(設計設置個數：    個)\n"
                           u"□設置於建築物外之漏洩氣體易滯留處所及設備四周，每20m至少應\n"
                           u"\u3000設置1個。(設計設置個數：    個)"_s);
            c.LineFeed(5);
            c.StackPopXY();
            c.BorderLabel(90, 12, u"辦法第73條之1第1項第3款"_s);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"緊急遮斷裝置"_s);
        ExpectNext(62);
        c.BorderScript(510, 1, u"□使用量300公斤以上者，應設置自動緊急遮斷裝置。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"屋頂"_s);
        ExpectNext(63);
        c.BorderScript(510, 2,
                       u"□使用量300公斤以上者，如容器放置室外，應以輕質金屬板或其他\n"
                       u"\u3000輕質不燃材料覆蓋。"_s);
        c.LineFeed(2);
        c.StackPopXY();
        c.BorderLabel(90, 3, u"辦法第73條之1第1項第3款"_s);
        c.BorderLabel(120, 23, u"安全距離"_s);
        c.Push();
        {
            ExpectNext(64);
            c.BorderScript(510, 1, u"□使用量600公斤以上者，應檢討安全距離。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            ExpectNext(65);
            c.BorderScript(510, 17,
                           u"1.自場所外牆或相當於該外牆之設施外側起算。\n"
                           u"2.以水平距離計算。\n"
                           u"3.得涵蓋廠區外之公用馬路、海洋、河川及湖泊等永久性空地，但不宜\n"
                           u"\u3000涵蓋私人土地。\n"
                           u"4.與第1類保護物最近之安全距離為16.97m以上、與第2類保護物\n"
                           u"\u3000最近之安全距離為11.31m以上，但設有防護牆者，不在此限。\n"
                           u"\u3000防護牆設置情形：\n"
                           u"\u3000□未設置。\n"
                           u"\u3000□設置厚度90mm以上、高度2000mm以上之鋼筋混凝土製防護牆。\n"
                           u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。\n"
                           u"\u3000□設置厚度120mm以上、高度2000mm以上之混凝土空心磚製防護牆。\n"
                           u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。\n"
                           u"\u3000□設置厚度3.2mm以上、高度2000mm以上之鋼板製A防護牆。\n"
                           u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。\n"
                           u"\u3000□設置厚度4.5mm以上、高度2000mm以上之鋼板製B防護牆。\n"
                           u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。\n"
                           u"5.\t設計安全距離："_s);
            c.LineFeed(17);
            c.BorderLabel(70, 1, u"方位"_s);
            c.BorderLabel(150, 1, u"保護物類別"_s);
            c.BorderLabel(170, 1, u"設計安全距離(公尺)"_s);
            c.BorderLabel(120, 1, u"周圍私人土地"_s);
            c.LineFeed(1);
            ExpectNext(82);
            c.BorderScript(70, 1, u"    側"_s);
            ExpectNext(83);
            c.BorderScript(150, 1, u"#第一類##第二類#"_s);
            ExpectNext(85);
            c.BorderScript(170, 1, u"                "_s);
            ExpectNext(86);
            c.BorderScript(120, 1, u"#有##無#"_s);
            c.LineFeed(1);
            ExpectNext(88);
            c.BorderScript(70, 1, u"    側"_s);
            ExpectNext(89);
            c.BorderScript(150, 1, u"#第一類##第二類#"_s);
            ExpectNext(91);
            c.BorderScript(170, 1, u"                "_s);
            ExpectNext(92);
            c.BorderScript(120, 1, u"#有##無#"_s);
            c.LineFeed(1);
            ExpectNext(94);
            c.BorderScript(70, 1, u"    側"_s);
            ExpectNext(95);
            c.BorderScript(150, 1, u"#第一類##第二類#"_s);
            ExpectNext(97);
            c.BorderScript(170, 1, u"                "_s);
            ExpectNext(98);
            c.BorderScript(120, 1, u"#有##無#"_s);
            c.LineFeed(1);
            ExpectNext(100);
            c.BorderScript(70, 1, u"    側"_s);
            ExpectNext(101);
            c.BorderScript(150, 1, u"#第一類##第二類#"_s);
            ExpectNext(103);
            c.BorderScript(170, 1, u"                "_s);
            ExpectNext(104);
            c.BorderScript(120, 1, u"#有##無#"_s);
            c.LineFeed(1);
            c.StackPopXY();
            c.BorderLabel(90, 23, u"辦法第73條之1第1項第4款"_s);
        }
        c.Pop();
        c.BorderLabel(120, 9, u"其他"_s);
        c.Push();
        {
            ExpectNext(106);
            c.BorderScript(510, 1, u"□應保持40℃以下之溫度，有防止日光直射措施。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            ExpectNext(107);
            c.BorderScript(510, 2, u"□容器直立放置，且有防止傾倒之固定措施。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            c.BorderLabel(90, 3, u"辦法第73條之1第1項第1款"_s);
            ExpectNext(108);
            c.BorderScript(510, 3, u"□使用量120公斤以上者，應與用火設備保持2m以上距離。"_s);
            c.BorderLabel(90, 3, u"辦法第73條之1第1項第2款"_s);
            ExpectNext(109);
            c.BorderScript(510, 3, u"□使用量300公斤以上者，如容器放置室外，應設有柵欄或圍牆。"_s);
            c.BorderLabel(90, 3, u"辦法第73條之1第1項第3款"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectTotal(109);
}

CAM_PAGE_CLASS(TCAM73Frame)

}  // namespace casedesk::books

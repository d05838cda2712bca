#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM72Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"可燃性高壓氣體儲存場所概要表"_s);

    c.BorderLabel(140, 2, u"種類/儲存面積"_s);
    ExpectNext(1);
    c.BorderScript(510, 2,
                   u"1.可燃性高壓氣體種類：                    。\n"
                   u"2.儲存面積：            ㎡。"_s);
    c.StackPushXY();
    c.LineFeed(2);
    c.BorderLabel(140, 37, u"安全距離"_s);
    c.Push();
    {
        ExpectNext(3);
        c.BorderScript(510, 32,
                       u"1.自場所外牆或相當於該外牆之設施外側起算。\n"
                       u"2.以水平距離計算。\n"
                       u"3.得涵蓋廠區外之公用馬路、海洋、河川及湖泊等永久性空地，但不宜\n"
                       u"\u3000涵蓋私人土地。\n"
                       u"4.以儲存面積(以下以Y表示，單位為㎡)要求安全距離：\n"
                       u"\u30001)0≦Y﹤8\n"
                       u"\u3000\u3000□A.與第一類保護物距離9√2公尺以上，與第二類保護物距離\n"
                       u"\u3000\u3000\u3000\u30006√2公尺以上。\n"
                       u"\u3000\u3000□B.設有防爆牆或同等以上防護性能者，得免設安全距離。\n"
                       u"\u30002)8≦Y﹤25\n"
                       u"\u3000\u3000□A.與第一類保護物距離4.5√Y公尺以上，與第二類保護物距離\n"
                       u"\u3000\u3000\u3000\u30003√Y公尺以上。\n"
                       u"\u3000\u3000□B.設有防爆牆或同等以上防護性能者，與第一類保護物距離\n"
                       u"\u3000\u3000\u3000□A)液化石油氣儲槽：\n"
                       u"\u3000\u3000\u3000\u30002.25√Y公尺以上，與第二類保護物距離1.5√Y公尺以上。\n"
                       u"\u30003)25≦Y\n"
                       u"\u3000\u3000□A.與第一類保護物距離22.5公尺以上，與第二類保護物距離\n"
                       u"\u3000\u3000\u3000\u300015公尺以上。\n"
                       u"\u3000\u3000□B.設有防爆牆或同等以上防護性能者，與第一類保護物距離\n"
                       u"\u3000\u3000\u3000\u300011.25公尺以上，與第二類保護物距離7.5公尺以上。\n"
                       u"5.防爆牆設置情形：\n"
                       u"\u3000□未設置。\n"
                       u"\u3000□設置厚度150mm以上、高度2000mm以上之鋼筋混凝土製防爆牆，\n"
                       u"\u3000\u3000牆腳與儲存場所建築物之距離不得少於2公尺。\n"
                       u"\u3000\u3000設計厚度    mm、高度    mm，設置於          側。\n"
                       u"\u3000□設置厚度200mm以上、高度2000mm以上3000mm以下之混凝土空心\n"
                       u"\u3000\u3000磚製防爆牆，牆腳與儲存場所建築物之距離不得少於2公尺。\n"
                       u"\u3000\u3000設計厚度    mm、高度    mm，設置於          側。\n"
                       u"\u3000□設置厚度6.0mm以上、高度2000mm以上之鋼板製防爆牆，牆腳與\n"
                       u"\u3000\u3000儲存場所建築物之距離不得少於2公尺。\n"
                       u"\u3000\u3000設計厚度    mm、高度    mm，設置於          側。\n"
                       u"6.設計安全距離："_s);
        c.LineFeed(32);
        c.BorderLabel(70, 1, u"方位"_s);
        c.BorderLabel(150, 1, u"保護物類別"_s);
        c.BorderLabel(170, 1, u"設計安全距離(公尺)"_s);
        c.BorderLabel(120, 1, u"周圍私人土地"_s);
        c.LineFeed(1);
        ExpectNext(23);
        c.BorderScript(70, 1, u"    側"_s);
        ExpectNext(24);
        c.BorderScript(150, 1, u"#第一類##第二類#"_s);
        ExpectNext(26);
        c.BorderScript(170, 1, u"                "_s);
        ExpectNext(27);
        c.BorderScript(120, 1, u"#有##無#"_s);
        c.LineFeed(1);
        ExpectNext(29);
        c.BorderScript(70, 1, u"    側"_s);
        ExpectNext(30);
        c.BorderScript(150, 1, u"#第一類##第二類#"_s);
        ExpectNext(32);
        c.BorderScript(170, 1, u"                "_s);
        ExpectNext(33);
        c.BorderScript(120, 1, u"#有##無#"_s);
        c.LineFeed(1);
        ExpectNext(35);
        c.BorderScript(70, 1, u"    側"_s);
        ExpectNext(36);
        c.BorderScript(150, 1, u"#第一類##第二類#"_s);
        ExpectNext(38);
        c.BorderScript(170, 1, u"                "_s);
        ExpectNext(39);
        c.BorderScript(120, 1, u"#有##無#"_s);
        c.LineFeed(1);
        ExpectNext(41);
        c.BorderScript(70, 1, u"    側"_s);
        ExpectNext(42);
        c.BorderScript(150, 1, u"#第一類##第二類#"_s);
        ExpectNext(44);
        c.BorderScript(170, 1, u"                "_s);
        ExpectNext(45);
        c.BorderScript(120, 1, u"#有##無#"_s);
        c.LineFeed(1);
        c.StackPopXY();
        c.BorderLabel(90, 39, u"辦法第66條、第68條"_s);
    }
    c.Pop();
    ExpectNext(47);
    AddItemRow(3, u"距離"_s,
               u"□儲存場所與製造、販賣場所之距離不得超過5km。(設計距離：    km)\n"
               u"□儲存場所設有圍牆防止非相關人員進入，並有24小時專人管理，與\n"
               u"\u3000製造場所、販賣場所之距離得為20km內。(設計距離：    km)。"_s,
               u"辦法第72條第2項"_s);

    c.NewPage();  // sheet 2

    c.BorderLabel(20, 14, u"建築物使用型態及構造"_s);
    c.Push();
    {
        c.BorderLabel(120, 4, u"型態及用途"_s);
        c.Push();
        {
            ExpectNext(51);
            c.BorderScript(510, 2, u"□不燃材料構造之地面一層建築物。"_s);
            c.BorderLabel(90, 2, u"辦法第70條第4款"_s);
            ExpectNext(52);
            c.BorderScript(510, 2, u"□場所專用。"_s);
            c.BorderLabel(90, 2, u"辦法第70條第13款"_s);
        }
        c.Pop();
        c.BorderLabel(120, 2, u"高度"_s);
        ExpectNext(53);
        c.BorderScript(510, 2,
                       u"□屋簷距離地面2.5公尺以上。\n"
                       u"\u3000(設計高度：      公尺)。"_s);
        c.BorderLabel(90, 2, u"辦法第70條第4款"_s);
        c.BorderLabel(120, 2, u"通路"_s);
        ExpectNext(55);
        c.BorderScript(510, 2,
                       u"□通路面積至少應占儲存場所面積20%以上。\n"
                       u"\u3000設計面積合計(        ㎡)≧儲存場所面積(        ㎡)×20%。"_s);
        c.BorderLabel(90, 2, u"辦法第70條第7款"_s);
        c.BorderLabel(120, 4, u"面積"_s);
        ExpectNext(58);
        c.BorderScript(510, 4,
                       u"□供1家販賣場所使用，面積不得少於10㎡。\n"
                       u"□供2家以上販賣場所共同使用，每一販賣場所使用面積不得少於\n"
                       u"\u30006㎡，並應製作平面配置圖，註明場所之面積、數量、編號及商號資料，\n"
                       u"\u3000懸掛於明顯處所。"_s);
        c.BorderLabel(90, 4, u"辦法第70條第2款、第72條第1項"_s);
        c.BorderLabel(120, 2, u"屋頂"_s);
        ExpectNext(60);
        c.BorderScript(510, 2, u"□以輕質金屬板或其他輕質不燃材料覆蓋。"_s);
        c.BorderLabel(90, 2, u"辦法第70條第4款"_s);
    }
    c.Pop();
    c.BorderLabel(20, 29, u"設備"_s);
    c.Push();
    {
        c.BorderLabel(120, 2, u"標示及照明"_s);
        c.Push();
        {
            ExpectNext(61);
            c.BorderScript(510, 1, u"□設有警戒標示。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            ExpectNext(62);
            c.BorderScript(510, 1, u"□設有防爆型緊急照明設備。"_s);
            c.LineFeed(1);
            c.StackPopXY();
            c.BorderLabel(90, 2, u"辦法第70條第1款"_s);
        }
        c.Pop();
        c.BorderLabel(120, 12, u"防止氣體滯留之有效通風裝置"_s);
        ExpectNext(63);
        c.BorderScript(510, 12,
                       u"參照行政院勞工委員會所訂定之高壓氣體勞工安全規則相關基準「不\n"
                       u"滯留之構造」：\n"
                       u"□採自然通風：\n"
                       u"\u3000□可對外通風換氣之開口面積應在樓地板面積之3%以上，且應分散\n"
                       u"\u3000\u3000設置於二方向以上。\n"
                       u"\u3000\u3000設計開口面積合計(      ㎡)≧樓地板面積(      ㎡)×3%。\n"
                       u"□採機械通風：\n"
                       u"\u3000□通風量應在樓地板面積每平方公尺0.5m³/min以上。\n"
                       u"\u3000\u3000(設計通風量：每平方公尺        m³/min)。\n"
                       u"\u3000□吸氣口緊接於地面。\n"
                       u"\u3000□放氣口應設於距地面5m以上高度之安全處所。\n"
                       u"\u3000□排氣管應設可檢測廢氣濃度之計測裝置。"_s);
        c.BorderLabel(90, 12, u"辦法第70條第3款"_s);
        c.BorderLabel(120, 4, u"避雷設備"_s);
        ExpectNext(73);
        c.BorderScript(510, 4,
                       u"□符合CNS12872【建築物等用避雷設備(避雷針)】規定，或以接地方\n"
                       u"\u3000式達同等以上防護性能者。\n"
                       u"□但因周圍環境，無致生危險之虞者(如場所周圍已設有避雷設備，且\n"
                       u"\u3000在其保護範圍內)，不在此限。"_s);
        c.BorderLabel(90, 4, u"辦法第70條第9款"_s);
        c.BorderLabel(20, 11, u"氣體漏氣自動警報設備"_s);
        c.Push();
        {
            c.BorderLabel(100, 4, u"性能"_s);
            c.Push();
            {
                ExpectNext(75);
                c.BorderScript(510, 1, u"□警報設定值應為爆炸下限之1/4以下之值。（設計設定值：     ）"_s);
                c.StackPushXY();
                c.LineFeed(1);
                ExpectNext(77);
                c.BorderScript(510, 1, u"□警報靈敏度為警報設定值之正負25%以內。（靈敏度：         ）"_s);
                c.LineFeed(1);
                ExpectNext(79);
                c.BorderScript(510, 2,
                               u"□以警報器設定值濃度之1.6倍測試，自感應至發出信號，應於30秒內。\n"
                               u"\u3000（設計時間：    秒）"_s);
                c.LineFeed(2);
            }
            c.Pop();
            c.BorderLabel(100, 2, u"構造"_s);
            c.Push();
            {
                ExpectNext(81);
                c.BorderScript(510, 1, u"□應具備防爆性能。"_s);
                c.LineFeed(1);
                ExpectNext(82);
                c.BorderScript(510, 1, u"□受信回路獨立設置，可辨別發出信號之地點。"_s);
                c.LineFeed(1);
            }
            c.Pop();
            c.BorderLabel(100, 5, u"設置位置"_s);
            ExpectNext(83);
            c.BorderScript(510, 5,
                           u"設置位置及個數：\n"
                           u"□設置於建築物內之漏洩氣體易滯留處所及設備四周，每10m至少應\n"
                           u"\u3000設置1個。(設計設置個數：    個)\n"
                           u"□設置於建築物外之漏洩氣體易滯留處所及設備四周，每20m至少應\n"
                           u"\u3000設置1個。(設計設置個數：    個)"_s);
            c.LineFeed(5);
            c.StackPopXY();
            c.BorderLabel(90, 11, u"辦法第70條第2款"_s);
        }
        c.Pop();
    }
    c.Pop();

    c.NewPage();  // sheet 3

    c.BorderLabel(140, 14, u"其他"_s);
    c.Push();
    {
        ExpectNext(87);
        c.BorderScript(510, 1, u"□儲存場應保持40℃以下之溫度。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        ExpectNext(88);
        c.BorderScript(510, 13,
                       u"□周圍2公尺範圍內嚴禁煙火，且未儲放任何可燃性物質。但儲存場\n"
                       u"\u3000所牆壁以厚度9公分以上鋼筋混凝土造或具有同等以上強度構築防\n"
                       u"\u3000護牆者，不在此限。\n"
                       u"\u3000防護牆設置情形：\n"
                       u"\u3000□未設置。\n"
                       u"\u3000□設置厚度90mm以上、高度2000mm以上之鋼筋混凝土製防護牆。\n"
                       u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。\n"
                       u"\u3000□設置厚度120mm以上、高度2000mm以上之混凝土空心磚製防護牆。\n"
                       u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。\n"
                       u"\u3000□設置厚度3.2mm以上、高度2000mm以上之鋼板製A防護牆。\n"
                       u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。\n"
                       u"\u3000□設置厚度4.5mm以上、高度2000mm以上之鋼板製B防護牆。\n"
                       u"\u3000\u3000設計厚度      mm、高度      mm，設置於        側。"_s);
        c.LineFeed(13);
        c.StackPopXY();
        c.BorderLabel(90, 14, u"辦法第70條第5款、第7款"_s);
    }
    c.Pop();
    ExpectTotal(105);
}

CAM_PAGE_CLASS(TCAM72Frame)

}  // namespace casedesk::books

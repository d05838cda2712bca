/*
 * Builds a four-sheet checklist form from bordered cells in one pass from top to bottom. The cells
 * drawn directly and the rows added by the page helpers go through one controller, so its cursor,
 * left edge and saved positions carry from each call to the next and the order of calls is the
 * layout. Two sums hold the grid together: widths across a row reach 740, and the heights of
 * stacked rows equal the height of the cells beside them. Field numbers run on across the sheets,
 * and ExpectNext states the next one before each script or helper row that uses any.
 */
#include "books/cam/sitepages.h"

#include "framework/core/textformat.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

// Within a section, Push makes the spot right of a heading the left edge for the rows that follow,
// and Pop returns to the edge before it. LineFeed goes down the given number of rows and back to
// the current edge. StackPushXY keeps the spot right of the first row's script, and StackPopXY
// returns there once the rows below are drawn, so that one tall cell can close them all. Each Push
// needs its Pop and each saved position its return, or later sections start in the wrong column.
void TCAM68Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    // This width must be set before the first cell, since a row ends when its cells reach it. The
    // usual split is 20 + 120 + 510 + 90 = 740, and one level deeper the 120 becomes 20 + 100.
    c.nMaxWidth = 740;
    // The title names the site as page 67 does, under article 39 (high-flash-point materials).
    PageTitle(u"公共危險物品室外儲槽場所概要表(辦法第39條-高閃火點物品)"_s);

    ExpectNext(1);
    // The helper has to use up field numbers 1 to 28, because the first script drawn here expects
    // 29. A change to the fields it adds shifts every later number on this page.
    AddSafetyDistance(u"辦法第39條第1款"_s, WithoutExemption);
    // The 18 rows are the sum of the blocks to the right: 4 + 2 + 3 + 2 + 7. To give the last
    // block an eighth row, raise its label, script and LineFeed to 8, and both this heading and
    // the closing 90-wide cell to 19.
    c.BorderLabel(20, 18, u"保留空地"_s);
    c.Push();
    {
        c.BorderLabel(120, 4, u"計算方式"_s);
        c.BorderLabel(510, 4,
                      u"1.自儲槽側板外壁起算。\n"
                      u"2.以水平距離計算。\n"
                      u"3.依法應設置超過3公尺保留空地寬度之場所，其保留空地面臨海洋、\n"
                      u"\u3000湖泊、水堰或河川者，得縮減為3公尺。"_s);
        // The cursor is at 20 + 120 + 510 = 650 in the top row of the section, which is where the
        // 90-wide cell has to start after all five blocks are drawn.
        c.StackPushXY();
        c.LineFeed(4);
        c.BorderLabel(120, 2, u"設置規定"_s);
        ExpectNext(29);
        // Both the □ marks and the runs of four plain spaces count as fields. Two boxes and two
        // blanks take 29 to 32, so the next script starts at 33. Shortening or removing a blank is
        // therefore not a mere spacing change.
        c.BorderScript(510, 2,
                       u"□未達管制量2,000倍：3公尺以上(設計為    公尺)。\n"
                       u"□達管制量2,000倍以上：5公尺以上(設計為    公尺)。"_s);
        c.LineFeed(2);
        ExpectNext(33);
        c.BorderScript(120, 3,
                       u"□製造、儲存或\n"
                       u"處理場所\n"
                       u"相鄰設置"_s);
        ExpectNext(34);
        c.BorderScript(510, 3,
                       u"□同一廠區內製造、儲存或處理場所相鄰設置時，其相互間之保留空地，\n"
                       u"\u3000應取二者中保留空地寬度較大者。"_s);
        c.LineFeed(3);
        c.BorderLabel(120, 2, u"土地所有權或使用權"_s);
        ExpectNext(35);
        c.BorderScript(510, 2, u"□以具有土地所有權或土地使用權者為限。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 7, u"地面及其上方"_s);
        ExpectNext(36);
        // Seven lines hold only four boxes, numbered 36 to 39, because continued lines add none.
        // The next expected number is thus 40.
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
        c.BorderLabel(90, 18, u"辦法第39條第2款"_s);
    }
    c.Pop();
    c.BorderLabel(20, 8, u"相鄰儲槽間距"_s);
    c.Push();
    {
        c.BorderLabel(120, 2, u"計算方式"_s);
        c.BorderLabel(510, 2,
                      u"1.以相鄰儲槽間最接近之儲槽側板外壁起算。\n"
                      u"2.以水平距離計算。"_s);
        c.StackPushXY();
        c.LineFeed(2);
        ExpectNext(40);
        c.BorderScript(120, 6,
                       u"□閃火點\n"
                       u"未達60℃"_s);
        // This second Push puts the left edge at 140, so the two 510-wide scripts stack beside the
        // 120-wide box that governs them both.
        c.Push();
        {
            ExpectNext(41);
            c.BorderScript(510, 3,
                           u"□浮頂式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/4。"_s);
            c.LineFeed(3);
            ExpectNext(44);
            c.BorderScript(510, 3,
                           u"□固定式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/3。"_s);
            c.LineFeed(3);
            // The position was saved before the inner Push and is used inside it, which works
            // because saved positions and left edges are kept apart. The cell it starts is 8 rows
            // high, 2 for the first row plus 3 + 3 for the two tank types.
            c.StackPopXY();
            c.BorderLabel(90, 8, u"辦法第39條第1款"_s);
        }
        c.Pop();
    }
    c.Pop();

    // The sheet changes only after both Pops, with the left edge back at the margin. Numbering
    // does not restart: the last script used 44 to 46 and the new sheet goes on with 47.
    c.NewPage();  // sheet 2

    // The heading is drawn again because its section continues from the sheet before, and its
    // height counts only the 6 rows on this sheet. The two flash point groups read alike but
    // differ in the last fraction for fixed tanks, 1/3 there and 1/4 here, so one text cannot
    // serve both.
    c.BorderLabel(20, 6, u"相鄰儲槽間距"_s);
    c.Push();
    {
        ExpectNext(47);
        c.BorderScript(120, 6,
                       u"□閃火點\n"
                       u"60℃以上"_s);
        c.Push();
        {
            ExpectNext(48);
            c.BorderScript(510, 3,
                           u"□浮頂式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/4。"_s);
            c.StackPushXY();
            c.LineFeed(3);
            ExpectNext(51);
            c.BorderScript(510, 3,
                           u"□固定式儲槽：\n"
                           u"\u3000□直徑未達45公尺：相鄰二座儲槽直徑和之1/6，最低為90公分。\n"
                           u"\u3000□儲槽直徑45公尺以上：相鄰二座儲槽直徑和之1/4。"_s);
            c.LineFeed(3);
            c.StackPopXY();
            c.BorderLabel(90, 6, u"辦法第37條第4款"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(54);
    AddItemRow(2, u"設置位置"_s, u"□應定著在堅固基礎上，並不得設於岩盤斷層等易滑動之地形。"_s,
               u"辦法第39條第1款"_s);
    // The height covers five groups: 9 for the tank body, 2 and 2 for the single rows, 12 for the
    // vent pipe and 6 for the filling port, 31 in all. Each group closes with its own 90-wide
    // cell.
    c.BorderLabel(20, 31, u"儲槽構造"_s);
    c.Push();
    {
        c.BorderLabel(20, 9, u"儲槽本體"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"材質、厚度"_s);
            ExpectNext(55);
            c.BorderScript(510, 1, u"□厚度3.2毫米以上鋼板或具有同等以上性能者。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 3, u"水壓檢查"_s);
            ExpectNext(56);
            c.BorderScript(510, 3,
                           u"□正負壓力超過500毫米水柱壓力之儲槽，應經常用壓力之1.5倍進\n"
                           u"\u3000行耐壓試驗10分鐘，不得洩漏或變形。\n"
                           u"□儲存固體公共危險物品者，不在此限。"_s);
            c.LineFeed(3);
            c.BorderLabel(100, 1, u"滿水檢查"_s);
            ExpectNext(58);
            c.BorderScript(510, 1, u"□非壓力儲槽，經滿水試驗後，不得洩漏或變形。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"結構"_s);
            ExpectNext(59);
            c.BorderScript(510, 1, u"□具有耐震及耐風壓之結構。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"支柱材料"_s);
            ExpectNext(60);
            c.BorderScript(510, 1, u"□以鋼筋混凝土、鋼骨混凝土或其他具有同等以上防火性能之材料建造。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"表面"_s);
            ExpectNext(61);
            c.BorderScript(510, 1, u"□應有防蝕功能。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"底板"_s);
            ExpectNext(62);
            c.BorderScript(510, 1, u"□與地面相接者，底板外表應有防蝕功能。"_s);
            c.LineFeed(1);
            c.StackPopXY();
            c.BorderLabel(90, 9, u"辦法第39條第1款"_s);
        }
        c.Pop();
        // No LineFeed is needed after this row. With the heading's 20, its cells come to 20 + 120
        // + 510 + 90 = 740, so the row is full and the next label starts below it at the current
        // left edge.
        c.BorderLabel(120, 2, u"防爆構造"_s);
        ExpectNext(63);
        c.BorderScript(510, 2, u"□儲槽內壓力異常上升時，有能將內部氣體及蒸氣由儲槽上方排出之構造。"_s);
        c.BorderLabel(90, 2, u"辦法第39條第1款"_s);
        c.BorderLabel(120, 2, u"安全裝置"_s);
        ExpectNext(64);
        c.BorderScript(510, 2, u"□壓力儲槽應予設置。"_s);
        c.BorderLabel(90, 2, u"辦法第39條第1款"_s);
        c.BorderLabel(20, 12, u"通氣管"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"設置規定"_s);
            ExpectNext(65);
            c.BorderScript(510, 1, u"□非壓力儲槽應予設置"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 11, u"種類"_s);
            ExpectNext(66);
            // The lines starting with 1. and 2. are plain text and take no number. Only the five
            // boxes count, 66 to 70, and the next group expects 71.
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
            c.BorderLabel(90, 12, u"辦法第39條第1款"_s);
        }
        c.Pop();
        c.BorderLabel(20, 6, u"注入口"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"位置"_s);
            ExpectNext(71);
            c.BorderScript(510, 1, u"□儲存第四類者，不得設於容易引起火災或妨礙避難逃生之處。"_s);
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"結合注入(軟)管"_s);
            ExpectNext(72);
            c.BorderScript(510, 2, u"□儲存第四類者，可與注入(軟)管結合，且不得有洩漏之情形。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 1, u"管閥或盲板"_s);
            ExpectNext(73);
            c.BorderScript(510, 1, u"□儲存第四類者，應予設置。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"除去靜電之接地裝置"_s);
            ExpectNext(74);
            c.BorderScript(510, 2,
                           u"□儲存第四類者，儲存物易引起靜電災害者(指特殊易燃物、第一石油\n"
                           u"\u3000類及第二石油類)，應予設置。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            c.BorderLabel(90, 6, u"辦法第39條第1款"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(75);
    AddItemRow(2, u"儲槽閥"_s, u"□應為鑄鋼或具有同等以上性能之材質，且不得有洩漏之情形。"_s,
               u"辦法第39條第1款"_s);
    ExpectNext(76);
    // This helper row must take exactly two numbers, 76 and 77, for the row after it to start at
    // 78.
    AddTankDrainRow(u"辦法第39條第1款"_s);
    ExpectNext(78);
    AddItemRow(2, u"浮頂式儲槽防止損傷措施"_s,
               u"□設置於槽壁或浮頂之設備，於地震等災害發生時，不得損傷該\n"
               u"\u3000浮頂或壁板。但設置保安管理上必要設備者，不在此限。"_s,
               u"辦法第39條第1款"_s);

    c.NewPage();  // sheet 3

    // The 38 rows are 2 for the location, 5 for the clear space, 24 for the pump room and 7 for
    // pumps outside a room.
    c.BorderLabel(20, 38, u"幫浦設備"_s);
    c.Push();
    {
        c.BorderLabel(120, 2, u"設置場所"_s);
        ExpectNext(79);
        c.BorderScript(510, 2, u"□與儲槽側板外壁之距離不得小於儲槽保留空地寬度之1/3。"_s);
        c.BorderLabel(90, 2, u"辦法第37條第12款"_s);
        c.BorderLabel(120, 5, u"保留空地"_s);
        c.Push();
        {
            c.BorderLabel(510, 4,
                          u"1.自場所外牆或相當於該外牆之設施外側起算。\n"
                          u"2.以水平距離計算。\n"
                          u"3.依法應設置超過3公尺保留空地寬度之場所，其保留空地面臨海\n"
                          u"\u3000洋、湖泊、水堰或河川者，得縮減為3公尺。"_s);
            c.StackPushXY();
            c.LineFeed(4);
            ExpectNext(80);
            c.BorderScript(510, 1, u"□不得小於1公尺。"_s);
            c.LineFeed(1);
            c.StackPopXY();
            c.BorderLabel(90, 5, u"辦法第39條第3款"_s);
        }
        c.Pop();
        ExpectNext(81);
        // The heading is itself a box, number 81, so it is a script and not a label. In these
        // 20-wide cells scripts get their text through VerticalText, while labels take it as it
        // is. Its 24 rows are 1 + 1 + 6 + 4 + 2 + 2 + 3 + 5.
        c.BorderScript(20, 24, VerticalText(u"□幫浦室"_s));
        c.Push();
        {
            c.BorderLabel(100, 1, u"固定"_s);
            ExpectNext(82);
            c.BorderScript(510, 1, u"□應定著於堅固基礎上。"_s);
            // This position stays saved beyond the pump room. It is taken back only after the rows
            // for pumps outside a room, since one cell closes both groups.
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 1, u"牆壁、樑、柱"_s);
            ExpectNext(83);
            c.BorderScript(510, 1, u"□不燃材料建造。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 6, u"地板"_s);
            ExpectNext(84);
            c.BorderScript(510, 6,
                           u"□不燃材料建造。\n"
                           u"□不滲透構造。\n"
                           u"□設置適當之傾斜度。\n"
                           u"□設置集液設施。\n"
                           u"□周圍應設置高於地面20公分以上之圍阻措施，或設置具有同等以\n"
                           u"\u3000上效能之防止流出措施。"_s);
            c.LineFeed(6);
            c.BorderLabel(100, 4, u"屋頂"_s);
            ExpectNext(89);
            c.BorderScript(510, 4,
                           u"□不燃材料建造。\n"
                           u"□以輕質金屬板或其他輕質不燃材料覆蓋。\n"
                           u"□設置設施使幫浦室無產生爆炸之虞者，得免以輕質金屬板或其他\n"
                           u"\u3000輕質不燃材料覆蓋。"_s);
            c.LineFeed(4);
            c.BorderLabel(100, 2, u"窗戶及出入口"_s);
            ExpectNext(92);
            c.BorderScript(510, 2,
                           u"□30分鐘以上防火時效之防火門窗。\n"
                           u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 2, u"採光及照明設備"_s);
            ExpectNext(94);
            c.BorderScript(510, 2,
                           u"□應符合「勞工安全衛生設施規則」第12章第4節採光及照明相關規定。\n"
                           u"□已設有充分照明設備者，得免設採光設備。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 3, u"通風設備"_s);
            ExpectNext(96);
            c.BorderScript(510, 3,
                           u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
                           u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
                           u"\u3000得兼作通風設備。"_s);
            c.LineFeed(3);
            ExpectNext(98);
            c.BorderScript(20, 5, VerticalText(u"□排出設備"_s));
            // One more level takes another 20 from the label column, which leaves 80: 20 + 20 + 20
            // + 80 + 510 still ends at 650, in line with the rows above.
            c.Push();
            {
                c.BorderLabel(80, 2, u"設置場所"_s);
                ExpectNext(99);
                c.BorderScript(510, 2,
                               u"□有可燃性蒸氣滯留之虞者(指在建築物內處理曝露於空氣中閃火點\n"
                               u"\u3000未滿40℃之易燃液體)。"_s);
                c.LineFeed(2);
                c.BorderLabel(80, 3, u"功能"_s);
                ExpectNext(100);
                c.BorderScript(510, 3,
                               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣之相關規\n"
                               u"\u3000定。\n"
                               u"□將蒸氣有效排至屋簷以上或室外距地面4公尺以上高處。"_s);
                c.LineFeed(3);
            }
            c.Pop();
        }
        c.Pop();
        ExpectNext(102);
        c.BorderScript(20, 7, VerticalText(u"□幫浦室以外"_s));
        c.Push();
        {
            c.BorderLabel(100, 3, u"地面"_s);
            ExpectNext(103);
            c.BorderScript(510, 3,
                           u"□應以混凝土或公共危險物品無法滲透之不燃材料鋪設。\n"
                           u"□作適當之傾斜。\n"
                           u"□設置集液設施。"_s);
            c.LineFeed(3);
            c.BorderLabel(100, 2, u"圍阻措施"_s);
            ExpectNext(106);
            c.BorderScript(510, 2,
                           u"□應於幫浦設備周圍地面上設置高於地面15公分以上之圍阻措施，\n"
                           u"\u3000或設置具有同等以上效能之防止流出措施。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 2, u"油水分離裝置"_s);
            ExpectNext(107);
            c.BorderScript(510, 2,
                           u"□幫浦處理不溶於水之第四類者，應設置油水分離裝置，並防止該\n"
                           u"\u3000物品直接流入排水溝。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            // The cell starts beside the first pump room row and runs down 24 + 7 = 31 rows. A row
            // added to either group has to be added here and to the 38 of the section heading as
            // well.
            c.BorderLabel(90, 31, u"辦法第37條第12款"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(108);
    // The piping rows come from a helper that must use ten numbers, 108 to 117, because the next
    // sheet opens with 118.
    AddPipingSection(u"辦法第39條第1款"_s);

    c.NewPage();  // sheet 4

    // The 43 rows are the sum of the first arguments of the fourteen rows below: 2 + 2 + 3 + 3 + 4
    // + 7 + 5 + 2 + 3 + 2 + 2 + 3 + 3 + 2. Each row closes itself, so this section saves no
    // position.
    c.BorderLabel(20, 43, u"防液堤"_s);
    c.Push();
    {
        ExpectNext(118);
        AddSubItemRow(2, u"設置規定"_s, u"□應設置防止儲存物外洩及滲透之防液堤。"_s, u"辦法第39條第4款"_s);
        ExpectNext(119);
        AddSubItemRow(2, u"容量"_s, u"□為最大儲槽容量100％以上。"_s, u"辦法第39條第4款"_s);
        ExpectNext(120);
        AddSubItemRow(3, u"高度"_s,
                      u"□應在50公分以上。\n"
                      u"□儲槽容量合計超過20萬公秉者，高度應在1公尺以上。"_s,
                      u"辦法第38條第1項第2款"_s);
        ExpectNext(122);
        AddSubItemRow(3, u"堤內面積"_s, u"□不得超過8萬平方公尺。"_s, u"辦法第38條第1項第3款"_s);
        ExpectNext(123);
        AddSubItemRow(4, u"堤內儲槽數量"_s,
                      u"□不得超過10座。\n"
                      u"□但其儲槽容量均在200公秉以下，且所儲存物之閃火點在70℃以\n"
                      u"\u3000上未達200℃者，得設置20座以下；儲存物之閃火點在200℃以\n"
                      u"\u3000上者，無設置數量限制。"_s,
                      u"辦法第38條第1項第4款"_s);
        ExpectNext(125);
        // Nested boxes are numbered in reading order with the rest. The six here take 125 to 130,
        // three of them being the indented conditions under the second box.
        AddSubItemRow(7, u"堤外道路"_s,
                      u"□防液堤周圍應設道路並與區內道路連接，道路寬度不得小於6公尺。\n"
                      u"□但有下列情形之一，且設有足供消防車輛迴車用之場地者，其設置\n"
                      u"\u3000之道路得為二面以上：\n"
                      u"\u3000□防液堤內部儲槽之容量均在200公秉以下。\n"
                      u"\u3000□防液堤內部儲槽儲存物之閃火點均在200℃以上。\n"
                      u"\u3000□周圍設置道路確有困難。\n"
                      u"□消防幫浦、發電機設備等，不得設於防液堤周圍道路內。"_s,
                      u"辦法第38條第1項第5款、第2項"_s);
        ExpectNext(131);
        AddSubItemRow(5, u"與儲槽側板外壁間距"_s,
                      u"□儲槽直徑未達15公尺：不得小於儲槽高度之1/3。\n"
                      u"□儲槽直徑15公尺以上：不得小於儲槽高度之1/2。\n"
                      u"□但儲存物之閃火點在200℃以上者，不在此限。"_s,
                      u"辦法第38條第1項第6款"_s);
        ExpectNext(134);
        AddSubItemRow(2, u"構造"_s, u"□鋼筋混凝土造或土造，並具有防止儲存物洩漏及滲透之構造。"_s,
                      u"辦法第38條第1項第7款"_s);
        ExpectNext(135);
        AddSubItemRow(3, u"分隔堤"_s,
                      u"□儲槽容量超過10,000公秉者，應在各個儲槽周圍設置分隔堤。\n"
                      u"□高度在30公分以上，且至少低於防液堤20公分。\n"
                      u"□以鋼筋混凝土造或土造。"_s,
                      u"辦法第38條第1項第8款"_s);
        ExpectNext(138);
        AddSubItemRow(2, u"堤內配管"_s, u"□除與儲槽有關之配管及消防用配管外，不得設置任何配管。"_s,
                      u"辦法第38條第1項第9款"_s);
        ExpectNext(139);
        AddSubItemRow(2, u"貫穿部"_s,
                      u"□防液堤不得被配管貫通。\n"
                      u"□但不損傷防液堤構造性能者，不在此限。"_s,
                      u"辦法第38條第1項第10款"_s);
        ExpectNext(141);
        AddSubItemRow(3, u"排水設備"_s,
                      u"□能排放內部積水。\n"
                      u"□操作閥應設在防液堤之外部，平時應保持關閉狀態。\n"
                      u"□儲槽容量在1,000公秉以上者，排水設備操作閥開關，應容易辨別。"_s,
                      u"辦法第38條第1項第11、12款"_s);
        ExpectNext(144);
        AddSubItemRow(3, u"洩漏檢測設備、警報設備"_s,
                      u"□儲槽容量在10,000公秉以上者，其防液堤應設置洩漏檢測設備，\n"
                      u"\u3000並應於可進行處置處所設置警報設備。\n"
                      u"□儲存第四類以外液體公共危險物品者除外。"_s,
                      u"辦法第38條第1項第13款、第2項"_s);
        ExpectNext(146);
        AddSubItemRow(2, u"階梯或土質坡道"_s,
                      u"□高度1公尺以上之防液堤，每間隔30公尺應設置出入防液堤之階梯\n"
                      u"\u3000或土質坡道。"_s,
                      u"辦法第38條第1項第14款"_s);
    }
    c.Pop();
    ExpectNext(147);
    AddSignBoardRow();
    // The total is three above the number expected before the sign board row, the same step as
    // from 86 to 89 on page 70. Any field added or dropped earlier moves this figure too.
    ExpectTotal(150);
}

CAM_PAGE_CLASS(TCAM68Frame)

}  // namespace casedesk::books

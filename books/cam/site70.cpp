/*
 * Draws a three-sheet checklist form by walking one controller down the page, with nested headings
 * on the left, a 510-wide text column and a 90-wide column for the article. Groups often share one
 * article cell, so a position saved at the first row may stay open through several Push and Pop
 * pairs before that cell is drawn. The row counts must therefore agree at each level of nesting,
 * and field numbers have to follow the drawing order across the sheets up to the closing total.
 */
#include "books/cam/sitepages.h"

#include "framework/core/textformat.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

// Rows end in two ways. Where the article cell is drawn at once, the row reaches 740 and the next
// one starts below by itself. Where that cell is put off, the row stops at 650 and needs a
// LineFeed of its own height. Leaving that out would draw the next label to the right of the
// script.
void TCAM70Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    // Each 20-wide heading to the left takes 20 from the label column: 120 with one heading, 100
    // with two, 80 with three and 60 with four. The script thus ends at 650 each time, leaving 90
    // for the article cell.
    c.nMaxWidth = 740;
    PageTitle(
        u"公共危險物品地下儲槽場所概要表(辦法第43條-第三類烷基鋁及烷基鋰、第四類乙醛及環氧丙烷、中央主管機關公告者)"_s);

    ExpectNext(1);
    AddItemRow(3, u"危險物品限定"_s,
               u"1.第三類：□烷基鋁、\u3000□烷基鋰。\n"
               u"2.第四類：□乙醛、\u3000□環氧丙烷。\n"
               u"3.□中央主管機關公告之公共危險物品。"_s,
               u"辦法第43條本文"_s);
    // The 39 rows are 3 for the position and spacing, 8 for the tank chamber, 6 for the tank body,
    // 1 for the safety device, 12 for the vent pipe, 2 for the gauge and 7 for the filling port.
    c.BorderLabel(20, 39, u"儲槽"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"設置位置"_s);
        ExpectNext(4);
        c.BorderScript(510, 1, u"□儲槽頂部距離地面應在60公分以上。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"二座儲槽側板外壁間隔"_s);
        ExpectNext(5);
        c.BorderScript(510, 2,
                       u"□1公尺以上。\n"
                       u"□但其容量總和在管制量100倍以下者，得減為50公分以上。"_s);
        c.LineFeed(2);
        c.StackPopXY();
        c.BorderLabel(90, 3, u"辦法第43條本文"_s);
        ExpectNext(7);
        // The box heading has eight characters with its mark, matching the 8 rows it is given. The
        // rows beside it fill the same height as 3 + 2 + 3.
        c.BorderScript(20, 8, VerticalText(u"□應置於地下槽室"_s));
        c.Push();
        {
            c.BorderLabel(100, 3, u"儲槽側板外壁與槽室之牆壁間"_s);
            ExpectNext(8);
            c.BorderScript(510, 3,
                           u"□應有10公分以上之間隔。且儲槽周圍應填塞乾燥砂或具有同等以上\n"
                           u"\u3000效能之防止可燃性蒸氣滯留措施。"_s);
            c.StackPushXY();
            c.LineFeed(3);
            c.BorderLabel(100, 2, u"槽室之牆壁及底部"_s);
            ExpectNext(9);
            c.BorderScript(510, 2,
                           u"□應採用厚度30公分以上之混凝土構造或具有同等以上強度之構\n"
                           u"\u3000造，並有適當之防水措施。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 3, u"頂蓋"_s);
            ExpectNext(10);
            c.BorderScript(510, 3, u"□應採用厚度25公分以上之鋼筋混凝土構造。"_s);
            c.LineFeed(3);
            c.StackPopXY();
            c.BorderLabel(90, 8, u"辦法第43條本文、第1款"_s);
        }
        c.Pop();
        c.BorderLabel(20, 6, u"儲槽本體"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"材質、厚度"_s);
            ExpectNext(11);
            c.BorderScript(510, 1, u"□厚度3.2毫米以上鋼板，並具氣密性。"_s);
            // Saved 11 rows down the section, after the blocks of 3 and 8 rows. It stays open
            // through the four groups that follow and is taken back in the last of them, so no
            // other save in between may be left without its return.
            c.StackPushXY();
            c.LineFeed(1);
            c.BorderLabel(100, 4, u"滿水或水壓試驗"_s);
            ExpectNext(12);
            c.BorderScript(510, 4,
                           u"□非壓力儲槽以0.7kg/㎝²之壓力，實施10分鐘之水壓試驗，不得\n"
                           u"\u3000洩漏或變形。\n"
                           u"□壓力儲槽以最大常用壓力之1.5倍之壓力，實施10分鐘之水壓\n"
                           u"\u3000試驗，不得洩漏或變形。"_s);
            c.LineFeed(4);
            c.BorderLabel(100, 1, u"外表"_s);
            ExpectNext(14);
            c.BorderScript(510, 1, u"□應有防蝕功能。"_s);
            c.LineFeed(1);
        }
        c.Pop();
        c.BorderLabel(120, 1, u"安全裝置"_s);
        ExpectNext(15);
        c.BorderScript(510, 1, u"□壓力儲槽應予設置。"_s);
        // The row stops at 650 because its article cell is shared and comes later, so this step
        // down has to be explicit. It must match the height of the row, here 1.
        c.LineFeed(1);
        c.BorderLabel(20, 12, u"通氣管"_s);
        c.Push();
        {
            c.BorderLabel(100, 1, u"設置規定"_s);
            ExpectNext(16);
            c.BorderScript(510, 1, u"□非壓力儲槽應予設置。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 11, u"種類"_s);
            ExpectNext(17);
            c.BorderScript(510, 11,
                           u"通氣管係指下列之一：\n"
                           u"1.無閥通氣管應符合下列規定：\n"
                           u"\u3000□內徑在30毫米以上。\n"
                           u"\u3000□前端以水平方向下彎45度以上，俾防止雨水侵入，或具有同\n"
                           u"\u3000\u3000等以上性能之措施。\n"
                           u"\u3000□有細目銅網等防止引火裝置。但高閃火點物品，其處理溫度未\n"
                           u"\u3000\u3000滿100℃者，不在此限。\n"
                           u"2.大氣閥通氣管應符合下列規定：\n"
                           u"\u3000□壓力差在500毫米水柱壓力以下，即可動作。 \n"
                           u"\u3000□有細目銅網等防止引火裝置。但高閃火點公共危險物品，其處\n"
                           u"\u3000\u3000理溫度未滿100℃者，不在此限。"_s);
            c.LineFeed(11);
        }
        c.Pop();
        c.BorderLabel(120, 2, u"計量裝置"_s);
        ExpectNext(23);
        c.BorderScript(510, 2,
                       u"□儲存液體公共危險物品時，應有自動顯示儲量裝置或計量口。\n"
                       u"□設置計量口時不得造成槽底受損。"_s);
        c.LineFeed(2);
        c.BorderLabel(20, 7, u"注入口"_s);
        c.Push();
        {
            c.BorderLabel(100, 2, u"位置"_s);
            ExpectNext(25);
            c.BorderScript(510, 2,
                           u"□應設置於室外。\n"
                           u"□儲存第四類者，不得設於容易引起火災或妨礙避難逃生之處。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 2, u"結合注入(軟)管"_s);
            ExpectNext(27);
            c.BorderScript(510, 2, u"□儲存第四類者，可與注入(軟)管結合，且不得有洩漏之情形。"_s);
            c.LineFeed(2);
            c.BorderLabel(100, 1, u"管閥或盲板"_s);
            ExpectNext(28);
            c.BorderScript(510, 1, u"□儲存第四類者，應予設置。"_s);
            c.LineFeed(1);
            c.BorderLabel(100, 2, u"除去靜電之接地裝置"_s);
            ExpectNext(29);
            c.BorderScript(510, 2,
                           u"□儲存第四類者，儲存物易引起靜電災害者(指特殊易燃物、第一石油\n"
                           u"\u3000類及第二石油類)，應予設置。"_s);
            c.LineFeed(2);
            c.StackPopXY();
            // One article cell serves five groups, 6 + 1 + 12 + 2 + 7 = 28 rows. Together with the
            // two cells above it, 3 and 8 rows high, it fills the 39 of the section.
            c.BorderLabel(90, 28, u"辦法第43條本文"_s);
        }
        c.Pop();
    }
    c.Pop();
    ExpectNext(30);
    AddItemRow(2, u"測漏設備"_s,
               u"□於儲槽周圍適當位置設置4處以上之測漏管或具有同等以上效能\n"
               u"\u3000之洩漏檢測設備。"_s,
               u"辦法第43條本文"_s);

    c.NewPage();  // sheet 2

    // The 40 rows are 32 for pumps on the ground and 8 for pumps inside the tank. The 32 split
    // again into 25 for the pump room and 7 for pumps outside a room.
    c.BorderLabel(20, 40, u"幫浦設備"_s);
    c.Push();
    {
        ExpectNext(31);
        c.BorderScript(20, 32, VerticalText(u"□設置於地面"_s));
        c.Push();
        {
            ExpectNext(32);
            c.BorderScript(20, 25, VerticalText(u"□幫浦室"_s));
            c.Push();
            {
                c.BorderLabel(80, 1, u"固定"_s);
                ExpectNext(33);
                c.BorderScript(510, 1, u"□應定著於堅固基礎上。"_s);
                // Saved in the top row of the sheet's section at 20 + 20 + 20 + 80 + 510 = 650.
                // The single article cell drawn from here covers all 40 rows, so it waits until
                // the last pump group is done.
                c.StackPushXY();
                c.LineFeed(1);
                c.BorderLabel(80, 2, u"牆壁、樑、柱"_s);
                ExpectNext(34);
                c.BorderScript(510, 2, u"□不燃材料建造。"_s);
                c.LineFeed(2);
                c.BorderLabel(80, 6, u"地板"_s);
                ExpectNext(35);
                // Six lines give five boxes, 35 to 39, since the last line only continues the
                // fifth. The roof row therefore expects 40.
                c.BorderScript(510, 6,
                               u"□不燃材料建造。\n"
                               u"□不滲透構造。\n"
                               u"□設置適當之傾斜度。\n"
                               u"□設置集液設施。\n"
                               u"□周圍應設置高於地面20公分以上之圍阻措施，或設置具有同等以\n"
                               u"\u3000上效能之防止流出措施。"_s);
                c.LineFeed(6);
                c.BorderLabel(80, 4, u"屋頂"_s);
                ExpectNext(40);
                c.BorderScript(510, 4,
                               u"□不燃材料建造。\n"
                               u"□以輕質金屬板或其他輕質不燃材料覆蓋。\n"
                               u"□設置設施使幫浦室無產生爆炸之虞者，得免以輕質金屬板或其他\n"
                               u"\u3000輕質不燃材料覆蓋。"_s);
                c.LineFeed(4);
                c.BorderLabel(80, 2, u"窗戶及出入口"_s);
                ExpectNext(43);
                c.BorderScript(510, 2,
                               u"□30分鐘以上防火時效之防火門窗。\n"
                               u"□裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s);
                c.LineFeed(2);
                c.BorderLabel(80, 2, u"採光及照明設備"_s);
                ExpectNext(45);
                c.BorderScript(510, 2,
                               u"□應符合「勞工安全衛生設施規則」第12章第4節採光及照明相關規定。\n"
                               u"□已設有充分照明設備者，得免設採光設備。"_s);
                c.LineFeed(2);
                c.BorderLabel(80, 3, u"通風設備"_s);
                ExpectNext(47);
                c.BorderScript(510, 3,
                               u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
                               u"□如藉由排出設備可有效置換場所內部空氣，而且無溫度上升之虞者，\n"
                               u"\u3000得兼作通風設備。"_s);
                c.LineFeed(3);
                ExpectNext(49);
                c.BorderScript(20, 5, VerticalText(u"□排出設備"_s));
                // This is the deepest level of the form, with four narrow headings to the left.
                // Its two rows, 2 + 3, fill the 5 rows of the heading and complete the 25 of the
                // pump room.
                c.Push();
                {
                    c.BorderLabel(60, 2, u"設置場所"_s);
                    ExpectNext(50);
                    c.BorderScript(510, 2,
                                   u"□有可燃性蒸氣滯留之虞者(指在建築物內處理曝露於空氣中閃火點\n"
                                   u"\u3000未滿40℃之易燃液體)。"_s);
                    c.LineFeed(2);
                    c.BorderLabel(60, 3, u"功能"_s);
                    ExpectNext(51);
                    c.BorderScript(510, 3,
                                   u"□應符合「勞工安全衛生設施規則」第12章第3節通風及換氣之相關規\n"
                                   u"\u3000定。\n"
                                   u"□將蒸氣有效排至屋簷以上或室外距地面4公尺以上高處。"_s);
                    c.LineFeed(3);
                }
                c.Pop();
            }
            c.Pop();
            ExpectNext(53);
            c.BorderScript(20, 7, VerticalText(u"□幫浦室以外"_s));
            c.Push();
            {
                c.BorderLabel(80, 3, u"地面"_s);
                ExpectNext(54);
                c.BorderScript(510, 3,
                               u"□應以混凝土或公共危險物品無法滲透之不燃材料鋪設。\n"
                               u"□作適當之傾斜。\n"
                               u"□設置集液設施。"_s);
                c.LineFeed(3);
                c.BorderLabel(80, 2, u"圍阻措施"_s);
                ExpectNext(57);
                c.BorderScript(510, 2,
                               u"□應於幫浦設備周圍地面上設置高於地面15公分以上之圍阻措施，\n"
                               u"\u3000或設置具有同等以上效能之防止流出措施。"_s);
                c.LineFeed(2);
                c.BorderLabel(80, 2, u"油水分離裝置"_s);
                ExpectNext(58);
                c.BorderScript(510, 2,
                               u"□幫浦處理不溶於水之第四類者，應設置油水分離裝置，並防止該\n"
                               u"\u3000物品直接流入排水溝。"_s);
                c.LineFeed(2);
            }
            c.Pop();
        }
        c.Pop();
        ExpectNext(59);
        // A single row follows this heading, so it needs no Push, and the LineFeed after it leads
        // back to the edge of the pump section. The height of 8 suits the eight characters of the
        // heading, not the five lines of the script.
        c.BorderScript(20, 8, VerticalText(u"□設置於儲槽內部"_s));
        c.BorderLabel(100, 8, u"電動機"_s);
        ExpectNext(60);
        c.BorderScript(510, 8,
                       u"□電動機之定子為金屬製容器，並充填不受公共危險物品侵害之樹脂\n"
                       u"□於運轉中能冷卻定子之構造。\n"
                       u"□電動機內部有防止空氣滯留之構造。\n"
                       u"□連接電動機之電線，應有保護措施，不得與公共危險物品直接接觸。\n"
                       u"□幫浦設備有防止電動機運轉升溫之功能。"_s);
        c.LineFeed(8);
        c.StackPopXY();
        c.BorderLabel(90, 40, u"辦法第41條第10款、第42條第1款"_s);
    }
    c.Pop();

    // The section for pumps inside the tank is split here. Its numbering goes on, with 60 to 64
    // used on the sheet before and 65 next.
    c.NewPage();  // sheet 3

    c.BorderLabel(20, 6, u"幫浦設備"_s);
    c.Push();
    {
        // A label this time, not a script: the box for this choice is number 59 on the sheet
        // before, and drawing it again would add a second field for the same answer and shift all
        // later numbers.
        c.BorderLabel(20, 6, u"設置於儲槽內部"_s);
        c.Push();
        {
            c.BorderLabel(100, 3, u"緊急停止"_s);
            ExpectNext(65);
            c.BorderScript(510, 3,
                           u"□幫浦設備在下列情形時，電動機能自動停止：\n"
                           u"\u3000□電動機溫度急遽升高時。\n"
                           u"\u3000□幫浦吸引口外露時。"_s);
            c.StackPushXY();
            c.LineFeed(3);
            c.BorderLabel(100, 3, u"設置基準"_s);
            ExpectNext(68);
            c.BorderScript(510, 3,
                           u"□幫浦設備應與儲槽凸緣接合。\n"
                           u"□應設於保護管內。但有足夠強度之外裝保護者，不在此限。\n"
                           u"□幫浦設備設於地下儲槽上部部分，應有公共危險物品洩漏檢測設備。"_s);
            c.LineFeed(3);
            c.StackPopXY();
            c.BorderLabel(90, 6, u"辦法第43條本文"_s);
        }
        c.Pop();
    }
    c.Pop();
    // The 11 rows are 1 + 2 + 5 + 1 + 2, closed by one article cell of the same height from the
    // position saved in the first row.
    c.BorderLabel(20, 11, u"配管"_s);
    c.Push();
    {
        c.BorderLabel(120, 1, u"設置位置"_s);
        ExpectNext(71);
        c.BorderScript(510, 1, u"□應裝設於儲槽頂部。"_s);
        c.StackPushXY();
        c.LineFeed(1);
        c.BorderLabel(120, 2, u"材質"_s);
        ExpectNext(72);
        c.BorderScript(510, 2,
                       u"□應為鋼製或金屬製。\n"
                       u"□鋼製或金屬製配管會造成作業污染者，得設置塑材雙套管。"_s);
        c.LineFeed(2);
        c.BorderLabel(120, 5, u"耐壓試驗"_s);
        ExpectNext(74);
        // Five lines hold three boxes, 74 to 76, as two of the lines are continuations.
        c.BorderScript(510, 5,
                       u"□應經該配管最大常用壓力之1.5倍以上水壓進行耐壓試驗10分鐘，\n"
                       u"\u3000不得洩漏或變形。\n"
                       u"□以水壓進行耐壓試驗確有困難者，得以該配管最大常用壓力之1.1\n"
                       u"\u3000倍以上氣壓進行耐壓試驗。\n"
                       u"□設置塑材雙套管者，其耐壓試驗以內管為限。"_s);
        c.LineFeed(5);
        ExpectNext(77);
        // The row heading is a choice of its own, so it takes number 77 before the requirement
        // beside it takes 78. ExpectNext is called for each of the two, in the order they are
        // drawn.
        c.BorderScript(120, 1, u"□設於地上"_s);
        ExpectNext(78);
        c.BorderScript(510, 1, u"□不得接觸地面，且外部應有防蝕功能。"_s);
        c.LineFeed(1);
        ExpectNext(79);
        c.BorderScript(120, 2, u"□埋設於地下"_s);
        ExpectNext(80);
        c.BorderScript(510, 2,
                       u"□外部應有防蝕功能；接合部分，應有可供檢查之措施。\n"
                       u"□以熔接接合者，不在此限。"_s);
        c.LineFeed(2);
        c.StackPopXY();
        c.BorderLabel(90, 11, u"辦法第43條本文"_s);
    }
    c.Pop();
    ExpectNext(82);
    // Drawn at the outer margin, so one 140-wide cell stands in for the 20 + 120 of the sections
    // above. The two substances are broken over four lines but make only two boxes, 82 and 83.
    c.BorderScript(140, 4,
                   u"□儲存第四類之\n"
                   u"乙醛\n"
                   u"□儲存第四類之\n"
                   u"環氧丙烷"_s);
    ExpectNext(84);
    c.BorderScript(510, 4,
                   u"□儲槽材質不得含有銅、鎂、銀、水銀、或含該等成份之合金，且\n"
                   u"\u3000應設置冷卻裝置或保冷裝置。\n"
                   u"□但儲槽構造具有可維持物品於適當溫度者，可免設冷卻裝置或保\n"
                   u"\u3000冷裝置。"_s);
    // Drawn straight after the script, this cell fills the row, 140 + 510 + 90 = 740, and the sign
    // board row can follow without a LineFeed.
    c.BorderLabel(90, 4, u"辦法第43條第2款"_s);
    ExpectNext(86);
    AddSignBoardRow();
    ExpectTotal(89);
}

CAM_PAGE_CLASS(TCAM70Frame)

}  // namespace casedesk::books

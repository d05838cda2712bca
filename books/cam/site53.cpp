#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM53Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品第一種販賣場所概要表"_s);

    ExpectNext(1);
    AddItemRow(2, u"樓層限制"_s, u"#設於建築物地面層。"_s, u"辦法第17條第1款"_s);
    BeginSide(8, u"使用建築物之部分"_s, WithoutCheckBox);
    ExpectNext(2);
    AddSubItemRow(2, u"牆壁"_s,
                  u"#防火構造或不燃材料建造。但與建築物其他使用部分之隔間牆，應為\n"
                  u"\u3000防火構造。"_s,
                  u"辦法第17條第3款第1目"_s);
    ExpectNext(3);
    AddSubItemRow(2, u"樑及天花板"_s, u"#不燃材料。"_s, u"辦法第17條第3款第2目"_s);
    ExpectNext(4);
    BeginSubRows(1, u"上層地板"_s, u"#防火構造。"_s);
    ExpectNext(5);
    EndSubRows(1, u"屋頂"_s, u"#防火構造或不燃材料建造。"_s, u"辦法第17條第3款第3目"_s);
    ExpectNext(6);
    AddSubItemRow(2, u"窗戶及出入口"_s,
                  u"#30分鐘以上防火時效之防火門窗。\n"
                  u"#裝有玻璃時，應為鑲嵌鐵絲網玻璃或具有同等以上防護性能者。"_s,
                  u"辦法第17條第3款第2目"_s);
    EndSide();
    ExpectNext(8);
    BeginSide(13, u"公共危險物品調配室"_s, WithCheckBox);
    ExpectNext(9);
    AddSubItemRow(2, u"面積"_s,
                  u"#樓地板面積應在6平方公尺以上，10平方公尺以下。\n"
                  u"\u3000(設計樓地板面積：            平方公尺)。"_s,
                  u"辦法第17條第3款第2目"_s);
    ExpectNext(11);
    AddSubItemRow(2, u"區劃"_s, u"#應以牆壁分隔區劃。"_s, u"辦法第17條第4款第2目"_s);
    ExpectNext(12);
    AddSubItemRow(3, u"地板"_s,
                  u"#應為不滲透構造。\n"
                  u"#設置適當傾斜度。\n"
                  u"#設置集液設施。"_s,
                  u"辦法第17條第4款第3目"_s);
    ExpectNext(15);
    AddSubItemRow(2, u"出入口"_s, u"#1小時以上防火時效之防火門。"_s, u"辦法第17條第4款第4目"_s);
    ExpectNext(16);
    c.BorderScript(40, 4,
                   u"#排\n"
                   u"\u3000出\n"
                   u"\u3000設\n"
                   u"\u3000備"_s);
    c.Push();
    c.BorderLabel(80, 2, u"設置場所"_s);
    ExpectNext(17);
    c.BorderScript(510, 2,
                   u"#有積存可燃性蒸氣或可燃性粉塵之虞之建築物者(指在建築物內處理\n"
                   u"\u3000曝露於空氣中之閃火點未滿40℃之易燃液體或可燃性微粉)。"_s);
    c.StackPushXY();
    c.LineFeed(2);
    c.BorderLabel(80, 2, u"功能"_s);
    ExpectNext(18);
    c.BorderScript(510, 2,
                   u"#應符合「勞工安全衛生設施規則」第12章第3節通風及換氣相關規定。\n"
                   u"#將蒸氣或粉塵有效排至屋簷以上或室外距地面4公尺以上高處。"_s);
    c.Pop();
    c.StackPopXY();
    c.BorderLabel(90, 4, u"辦法第16條第2款"_s);
    EndSide();
    ExpectNext(20);
    AddSignBoardSection();
    ExpectTotal(24);
}

CAM_PAGE_CLASS(TCAM53Frame)

}  // namespace casedesk::books

#include "books/cam/sitepages.h"

namespace casedesk::books {

using namespace ebook;
using namespace Qt::Literals::StringLiterals;

void TCAM57Frame::CreateControls()
{
    PageNote();
    TEBookControler& c = Controler();
    c.nMaxWidth = 740;
    PageTitle(u"公共危險物品室內儲存場所概要表(辦法第23條-建築物一部分供室內儲存場所使用)"_s);

    AddItemRow(5, u"危險物品限定"_s,
               u"儲存下列物品者，不適用辦法第23條規定：\n"
               u"1.第三類之烷基鋁、烷基鋰。\n"
               u"2.第四類之乙醛、環氧丙烷。\n"
               u"3.第五類之有機過氧化物及A型、B型自反應物質。\n"
               u"4.其他經中央主管機關公告之公共危險物品。"_s,
               u"辦法第29條"_s);
    ExpectNext(1);
    AddBuildingUseRow();
    BeginSide(27, u"供作室內儲存場所使用部分之建築構造"_s, WithoutCheckBox);
    ExpectNext(2);
    AddSubItemRow(3, u"樓層限制"_s,
                  u"□限建築物之第一層或第二層。\n"
                  u"□同一樓層不得相臨設置(指在符合該條文規定之前提下，只要不是在\n"
                  u"\u3000同一樓層相連設置，可在同一建築物中設置2處以上)。"_s,
                  u"辦法第23條第1款、第2款第7目"_s);
    c.BorderLabel(120, 5, u"高度"_s);
    ExpectNext(4);
    c.BorderScript(510, 5,
                   u"□地板應高於地面，且樓層高度不得超過6公尺。（此處「地面」適用建\n"
                   u"\u3000築技術規則建築設計施工篇第1條第1項第8款「基地地面」定義，係指\n"
                   u"\u3000基地整地完竣後，建築物外牆與地面接觸最低一側之水平面；基地地\n"
                   u"\u3000面高低相差超過3公尺，以每相差3公尺之水平面為該部分基地地面。）\n"
                   u"\u3000(設計高度：第一層      公尺；第二層      公尺)。"_s);
    c.StackPushXY();
    c.LineFeed(5);
    c.BorderLabel(120, 2, u"面積"_s);
    c.Push();
    ExpectNext(7);
    c.BorderScript(510, 1, u"□樓地板面積不得超過75平方公尺。"_s);
    c.LineFeed(1);
    ExpectNext(8);
    c.BorderScript(510, 1, u"設計樓地板面積為：      平方公尺。"_s);
    c.LineFeed(1);
    c.Pop();
    c.BorderLabel(20, 3, u"牆壁"_s);
    c.Push();
    c.BorderLabel(100, 1, u"牆壁"_s);
    ExpectNext(9);
    c.BorderScript(510, 1, u"□防火構造。"_s);
    c.LineFeed(1);
    c.BorderLabel(100, 2, u"區劃部分"_s);
    ExpectNext(10);
    c.BorderScript(510, 2,
                   u"□應以厚度7公分以上鋼筋混凝土或具有1小時以上防火時效之地板或牆\n"
                   u"\u3000壁與其他場所區劃，外牆有延燒之虞者，除出入口外，不得設置開口。"_s);
    c.LineFeed(2);
    c.Pop();
    c.BorderLabel(120, 1, u"樑"_s);
    ExpectNext(11);
    c.BorderScript(510, 1, u"□防火構造。"_s);
    c.LineFeed(1);
    c.BorderLabel(120, 1, u"柱"_s);
    ExpectNext(12);
    c.BorderScript(510, 1, u"□防火構造。"_s);
    c.LineFeed(1);
    c.BorderLabel(120, 10, u"地板"_s);
    c.Push();
    ExpectNext(13);
    c.BorderScript(510, 1, u"□防火構造(含上層地板)。"_s);
    c.LineFeed(1);
    ExpectNext(14);
    c.BorderScript(510, 5,
                   u"□儲存下列公共危險物品者，應採用防水滲透之構造：\n"
                   u"\u3000□第一類公共危險物品之具鹼金屬成分之無機過氧化物。\n"
                   u"\u3000□第二類公共危險物品之鐵粉、金屬粉、鎂。\n"
                   u"\u3000□第三類公共危險物品之禁水性物質。\n"
                   u"\u3000□第四類公共危險物品。"_s);
    c.LineFeed(5);
    ExpectNext(19);
    c.BorderScript(510, 4,
                   u"□儲存液體公共危險物品者，應符合下列規定：\n"
                   u"\u3000□地面以混凝土或該物品無法滲透之不燃材料鋪設。\n"
                   u"\u3000□作適當之傾斜。\n"
                   u"\u3000□設置集液設施。"_s);
    c.LineFeed(4);
    c.Pop();
    c.BorderLabel(120, 1, u"窗戶"_s);
    ExpectNext(23);
    c.BorderScript(510, 1, u"□不得設置。"_s);
    c.LineFeed(1);
    c.BorderLabel(120, 1, u"出入口"_s);
    ExpectNext(24);
    c.BorderScript(510, 1, u"□1小時以上防火時效之常時關閉式防火門。"_s);
    c.LineFeed(1);
    c.StackPopXY();
    c.BorderLabel(90, 24, u"辦法第23條第2款"_s);
    EndSide();
    ExpectNext(25);
    AddRackSection(u"辦法第23條第2款"_s);

    c.NewPage();  // sheet 2

    ExpectNext(29);
    AddLightingRow(u"辦法第23條第2款"_s);
    ExpectNext(31);
    AddVentilationRow23();
    ExpectNext(34);
    AddExhaustSection23();
    ExpectNext(39);
    AddVentDeviceRow(u"辦法第21條第15款"_s);
    ExpectNext(41);
    AddLightningRow(u"辦法第23條第2款"_s);
    ExpectNext(44);
    AddSignBoardRow();
    ExpectTotal(47);
}

CAM_PAGE_CLASS(TCAM57Frame)

}  // namespace casedesk::books

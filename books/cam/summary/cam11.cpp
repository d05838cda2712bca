// 火警自動警報設備概要表 (page kind 11).

#include "books/cam/summary/summarybook.h"
#include "books/campageclass.h"

namespace casedesk::books {

// Lays out the fire alarm summary, with 102 of its 150 elements in a dense detector matrix and the
// rest in labelled rows below. The matrix is placed by hand: headers are drawn two levels deep by
// moving the drawing position with OffSet, then tall script cells beneath them carry the
// checkboxes and blanks. Script cells share one running count with the Check and Edit calls, so
// the order of the cells decides both the layout and the numbering.
class TCAM11Frame : public TCAMSummaryBook {
public:
    using TCAMSummaryBook::TCAMSummaryBook;
    void CreateControls() override;
};

void TCAM11Frame::CreateControls()
{
    auto& c = Controler();
    BeginPage(800, u"火警自動警報設備概要表");
    AddItemHeader();
    // Sixteen rows made of two bands, each with a header of 2 and a body of 6. Next to the caption
    // of 30, the cells across a band must add up to 770.
    Group(u"探測器", 30, 16, [&] {  // E1-E102
        Cell(u"差動式", 200);
        // Steps back under the 200-wide header just drawn and down one row, so that its two
        // sub-headers, 110 + 90, fit exactly below it. The OffSet(0, -1) after them returns to the
        // upper header row for the next detector type.
        c.OffSet(-200, 1);
        Cell(u"局限型", 110);
        Cell(u"分布型", 90);
        c.OffSet(0, -1);
        Cell(u"定溫式局限型", 220, 2);
        Cell(u"偵煙式探測器", 350);
        // The cell before this ended at 200 + 220 + 350 = 770, the right edge, so drawing has gone
        // back to the left, one row down. Moving 420 to the right skips the first two header
        // blocks, 200 + 220, and lands under the smoke detector header, which is split into 175 +
        // 175.
        c.OffSet(420, 0);
        Cell(u"光電式", 175);
        Cell(u"離子式", 175);
        ScriptCell(110, 6,
                   u"#1種#   個\n"  // E1-E4
                   u"#2種#   個");
        // The length of a run of spaces does not matter for counting: two before the metre unit
        // and three after it are one blank each. With the checkbox that makes three elements per
        // class, six in the cell.
        ScriptCell(90, 6,
                   u"#1種#\n"  // E5-E10
                   u"  m   個\n"
                   u"#2種#\n"
                   u"  m   個");
        // One class has a checkbox, a temperature blank, a count blank and three protection
        // checkboxes, so the cell holds 3 × 6 = 18 elements.
        ScriptCell(220, 6,
                   u"#特種#   ℃   個\n"  // E11-E28
                   u"(#防水##防蝕##防爆#)\n"
                   u"#1種#   ℃   個\n"
                   u"(#防水##防蝕##防爆#)\n"
                   u"#2種#   ℃   個\n"
                   u"(#防水##防蝕##防爆#)");
        ScriptCell(175, 6,
                   u"#1種#<#蓄#   個\n"  // E29-E43
                   u"#非蓄#   個>\n"
                   u"#2種#<#蓄#   個\n"
                   u"#非蓄#   個>\n"
                   u"#3種#<#蓄#   個\n"
                   u"#非蓄#   個>");
        ScriptCell(175, 6,
                   u"#1種#<#蓄#   個\n"  // E44-E58
                   u"#非蓄#   個>\n"
                   u"#2種#<#蓄#   個\n"
                   u"#非蓄#   個>\n"
                   u"#3種#<#蓄#   個\n"
                   u"#非蓄#   個>");
        Cell(u"光電式分離型", 160, 2);
        Cell(u"類比式探測器", 220);
        c.OffSet(-220, 1);
        Cell(u"熱探測器", 110);
        Cell(u"煙探測器", 110);
        c.OffSet(0, -1);
        Cell(u"火焰式探測器", 300, 2);
        // The gap inside the caption is made of full-width spaces, which stay text. The ASCII
        // spaces between the brackets form the single blank.
        ScriptCell(90, 2,
                   u"其　　他\n"  // E59
                   u"（    ）");
        ScriptCell(160, 6,
                   u"#1種#<#蓄#   個\n"  // E60-E69
                   u"#非蓄#   個>\n"
                   u"#2種#<#蓄#   個\n"
                   u"#非蓄#   個>");
        ScriptCell(110, 6,
                   u"#特殊#\n"  // E70-E75
                   u"   ℃   個\n"
                   u"#1種#\n"
                   u"   ℃   個");
        ScriptCell(110, 6,
                   u"#1種#   個\n"  // E76-E81
                   u"#2種#   個\n"
                   u"#3種#   個");
        ScriptCell(300, 6,
                   u"#屋內型#   個\n"  // E82-E99
                   u"(#紫外##紅外##併用##複合#)\n"
                   u"#屋外型#   個\n"
                   u"(#紫外##紅外##併用##複合#)\n"
                   u"#道路型#   個\n"
                   u"(#紫外##紅外##併用##複合#)");
        ScriptCell(90, 6,
                   u"#特種#\n"  // E100-E102
                   u"#1種#\n"
                   u"#2種#");
    });
    Group(u"中繼器", 200, 2, [&] {  // E103-E108
        ContentCell(
            2,
            [&] {
                Text(u"設置數量");
                Edit(80);
                Text(u"個、");
                Edit(80);
                Text(u"回線");
            },
            [&] {
                Text(u"預備電源");
                Check(u"有");
                Text(u"（DC");
                Edit(30);
                Text(u"V");
                Edit(30);
                Text(u"AH）");
                Check(u"無");
            });
    });
    Item(u"手動報警機", 200, [&] {  // E109-E114
        Edit(60);
        Text(u"型");
        Edit(60);
        Text(u"級，");
        Check(u"屋內型");
        Edit(30);
        Text(u"個");
        Check(u"屋外型");
        Edit(30);
        Text(u"個");
    });
    Group(u"受信總機", 200, 4, [&] {  // E115-E127
        // These two lines and the two Row calls below fill the group's height of 4, so another
        // line here means raising both numbers.
        ContentCell(
            2,  // E115-E121
            [&] {
                Edit(20);
                Text(u"型");
                Edit(20);
                Text(u"級，");
                Edit(200);
                Text(u"回路");
            },
            [&] {
                Text(u"（");
                Check(u"非蓄積式");
                Check(u"蓄積式");
                Check(u"多信號式");
                Check(u"類比式");
                Text(u"）");
            });
        Row([&] {
            Text(u"設置場所（");
            Edit(20);
            Text(u"樓");
            Edit(400);
            Text(u"）");
        });        // E122-E123
        Row([&] {  // E124-E127
            Text(u"緊急電源（DC");
            Edit(30);
            Text(u"V、");
            Edit(30);
            Text(u"AH，");
            Check(u"細流充電");
            Check(u"浮動充電");
            Text(u"）");
        });
    });
    Item(u"副受信總機", 200, [&] {  // E128-E131
        Edit(20);
        Text(u"台");
        Edit(100);
        Text(u"回路，設置場所（");
        Edit(30);
        Text(u"樓");
        Edit(200);
        Text(u"）");
    });
    AddAlarmWiringRows();         // E132-E146
    Item(u"連動設備", 200, [&] {  // E147-E149
        Check(u"廣播設備連動");
        Check(u"其他");
        Text(u"（");
        Edit(120);
        Text(u"）");
    });
    AddRemarks(200, 600, 4);  // E150
}

CAM_PAGE_CLASS(TCAM11Frame)

}  // namespace casedesk::books

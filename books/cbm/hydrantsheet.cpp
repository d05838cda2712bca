// The first sheet of the two hydrant test reports (page kinds 2 and 3): the water source and the
// pressure feed's tanks and pump ratings, E1 to E39.

#include "books/cbm/cbmbook.h"

namespace casedesk::books::cbm {

void TCBMEBook::AddHydrantSourceSheet()
{
    auto& c = Controler();
    HeaderRow();
    Band(u"外觀試驗", 25, 22, [&] {
        Band(u"水源", 55, 5, [&] {
            DashRow(u"水源種類．構造", 335);                                                     // E1
            ScriptRow(u"水          量", 335, u"          m3\n長   m，寬   m，有效深度  m", 2);  // E2–E6
            DashRow(u"給  水  裝  置", 335);                                                     // E7
            YesNoRow(u"耐  震  措  施", 335);                                                    // E8–E9
        });
        Band(u"加壓送水裝置", 25, 17, [&] {
            EditRow(u"設置場所", 365);  // E10–E11
            Band(u"重力水箱", 95, 4, [&] {
                EditRow(u"構造", 270);                                        // E12–E13
                ScriptRow(u"內容積．落差", 270, u"          m3          m");  // E14–E16
                DashRow(u"配管．閥類", 270);                                  // E17
                DashRow(u"水位計", 270);                                      // E18
            });
            Band(u"壓力水箱", 95, 5, [&] {
                EditRow(u"種類．構造", 270);                                            // E19–E20
                ScriptRow(u"內容積．有效壓力", 270, u"          m3          kgf/cm2");  // E21–E23
                YesNoRow(u"自動加壓裝置", 270);                                         // E24–E25
                DashRow(u"配管．閥類", 270);                                            // E26
                DashRow(u"水位計．壓力計", 270);                                        // E27
            });
            Band(u"消防幫浦", 95, 7, [&] {
                Band(u"幫浦規格", 270, 3, [&] {
                    Cell(u"製造廠", 140);
                    ScriptCell(u"額定出水量       l/min", 245);  // E28
                    c.FullEditText(140, 1);
                    ScriptCell(u"額定全揚程           m", 245);  // E29–E30
                    ScriptCell(u"型號         ", 140);
                    ScriptCell(u"製造號碼              ", 245);  // E31–E32
                });
                Band(u"電動機規格", 270, 4, [&] {
                    Cell(u"製造廠", 140);
                    ScriptCell(u"種類          型電動機", 245);  // E33
                    c.FullEditText(140, 1);
                    ScriptCell(u"額定電壓             V", 245);  // E34–E35
                    ScriptCell(u"型號         ", 140);
                    ScriptCell(u"額定電流             A", 245);  // E36–E37
                    ScriptCell(u"製造號碼     ", 140);
                    ScriptCell(u"額定輸出         HP/kW", 245);  // E38–E39
                });
            });
        });
    });
}

}  // namespace casedesk::books::cbm

// The shared section builders of the inspection-report book. Each lays out one section of
// the tables as a straight sequence of cells: a tall heading cell followed by braces is a group
// whose rows stand to its right (Group), R rows are AddResultRow.

#include "books/ccm/ccmbook.h"

namespace casedesk::books {

void TCCMBook::AddWaterTankSection()
{
    Group(u"水源", 25, 4, [&] {
        Cell(u"蓄 水 池", 135);
        AddResultRow(1);
        Cell(u"水    量", 135);
        AddResultRow(1);
        Cell(u"水位計、壓力計", 135);
        AddResultRow(1);
        Cell(u"閥 類", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddMotorPanelSection()
{
    Group(u"電動機", 25, 6, [&] {
        Group(u"控制盤", 50, 2, Pt10, [&] { AddSurroundingsAndShapeRows(85); });
        Cell(u"電 壓 表", 135);
        AddResultRow(1);
        Cell(u"各 開 關", 135);
        AddResultRow(1);
        Cell(u"標    示", 135);
        AddResultRow(1);
        Cell(u"預備品等", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPressureSwitchSection()
{
    Group(u"啟動用水壓開關裝置", 75, 2, Pt10, [&] {
        Cell(u"壓力開關", 85);
        AddResultRow(1);
        Cell(u"壓力槽", 85);
        AddResultRow(1);
    });
}

void TCCMBook::AddPumpUnitRow()
{
    Cell(u"加壓送水裝置", 160);
    AddResultRow(1);
}

void TCCMBook::AddPrimingSection()
{
    Group(u"呼水裝置", 75, 2, [&] {
        Cell(u"呼水槽", 85);
        AddResultRow(1);
        Cell(u"閥  類", 85);
        AddResultRow(1);
    });
}

void TCCMBook::AddPipingRow()
{
    Cell(u"配 管", 160);
    AddResultRow(1);
}

void TCCMBook::AddHydrantBoxSection()
{
    Group(u"消防栓箱等", 25, 7, [&] {
        Group(u"消防栓箱", 35, 2, [&] { AddSurroundingsAndShapeRows(100); });
        Group(u"水帶瞄子", 35, 2, [&] {
            Cell(u"第一種消防栓", 100);
            AddResultRow(1);
            Cell(u"第二種消防栓", 100);
            AddResultRow(1);
        });
        Cell(u"消防栓開關閥", 135);
        AddResultRow(1);
        Cell(u"啟動表示燈", 135);
        AddResultRow(1);
        Cell(u"屋頂測試出水口", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddWaterQualitySection()
{
    Group(u"水源", 25, 4, [&] {
        Cell(u"水 質", 135);
        AddResultRow(1);
        Cell(u"給水裝置", 135);
        AddResultRow(1);
        Cell(u"閥 類", 135);
        AddResultRow(1);
        Cell(u"水位計、壓力表", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddMotorControlSection()
{
    Group(u"電動機控制裝置", 25, 6, Pt10, [&] {
        Cell(u"各 開 關", 135);
        AddResultRow(1);
        Cell(u"保 險 絲", 135);
        AddResultRow(1);
        Cell(u"繼 電 器", 135);
        AddResultRow(1);
        Cell(u"表 示 燈", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
        Cell(u"接    地", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddStarterSection()
{
    Group(u"啟動裝置", 25, 2, Pt8, [&] {
        Cell(u"啟動操作部", 135);
        AddResultRow(1);
        Cell(u"水壓開關裝置", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPumpUnitSection()
{
    Group(u"加壓送水裝置", 25, 12, [&] {
        Group(u"幫浦方式", 20, 9, [&] {
            Group(u"電動機", 20, 4, [&] {
                Cell(u"回轉軸", 95);
                AddResultRow(1);
                Cell(u"軸承部", 95);
                AddResultRow(1);
                Cell(u"軸接頭", 95);
                AddResultRow(1);
                Cell(u"本  體", 95);
                AddResultRow(1);
            });
            Group(u"幫浦", 20, 5, [&] {
                Cell(u"回轉軸", 95);
                AddResultRow(1);
                Cell(u"軸承部", 95);
                AddResultRow(1);
                Cell(u"底  部", 95);
                AddResultRow(1);
                Cell(u"連成表、壓力表", 95, 1, Pt8);
                AddResultRow(1);
                Cell(u"性  能", 95);
                AddResultRow(1);
            });
        });
        Cell(u"重力水箱方式", 135);
        AddResultRow(1);
        Cell(u"壓力水箱方式", 135);
        AddResultRow(1);
        Cell(u"減壓措施", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPrimingTankSection()
{
    Group(u"呼水裝置", 25, 4, [&] {
        Cell(u"閥 類", 135);
        AddResultRow(1);
        Cell(u"自動給水裝置", 135);
        AddResultRow(1);
        Cell(u"減水警報裝置", 135);
        AddResultRow(1);
        Cell(u"底 閥", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPipingSection()
{
    Group(u"配管", 25, 3, [&] {
        Cell(u"閥 類", 135);
        AddResultRow(1);
        Cell(u"過濾裝置", 135);
        AddResultRow(1);
        Cell(u"排 放 管", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddSeismicRow()
{
    Cell(u"耐 震 措 施", 160);
    AddResultRow(1);
}

void TCCMBook::AddPumpPerformanceSection()
{
    Group(u"幫浦方式", 25, 6, [&] {
        Group(u"啟動性能", 25, 4, [&] {
            Cell(u"加壓送水裝置", 110);
            AddResultRow(1);
            Cell(u"表示、警報等", 110);
            AddResultRow(1);
            Cell(u"運轉電流", 110);
            AddResultRow(1);
            Cell(u"運轉狀況", 110);
            AddResultRow(1);
        });
        Cell(u"放水壓力", 135);
        AddResultRow(1);
        Cell(u"放水量", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddGravityTankSection()
{
    Group(u"重力水箱方式", 75, 2, [&] {
        Cell(u"放水壓力", 85);
        AddResultRow(1);
        Cell(u"放水量", 85);
        AddResultRow(1);
    });
}

void TCCMBook::AddHoseBoxSection()
{
    Group(u"水帶箱等", 25, 6, [&] {
        Group(u"水帶箱", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
        Cell(u"水帶", 135);
        AddResultRow(1);
        Cell(u"瞄子", 135);
        AddResultRow(1);
        Group(u"室外消防栓", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
    });
}

void TCCMBook::AddSprinklerStarterSection()
{
    Group(u"啟動裝置", 25, 6, [&] {
        Group(u"手動\n啟動", 60, 2, [&] { AddSurroundingsAndShapeRows(75); });
        Group(u"自動啟動", 25, 4, [&] {
            Group(u"水壓開關裝置", 35, 2, Pt8, [&] {
                Cell(u"壓力開關", 75);
                AddResultRow(1);
                Cell(u"壓力水槽", 75);
                AddResultRow(1);
            });
            Group(u"火警感知裝置", 35, 2, Pt8, [&] {
                Cell(u"探測器", 75);
                AddResultRow(1);
                Cell(u"密閉式撒水頭", 75, 1, Pt8);
                AddResultRow(1);
            });
        });
    });
}

void TCCMBook::AddPipingMarkSection()
{
    Group(u"配管", 50, 2, [&] {
        Cell(u"外 形", 110);
        AddResultRow(1);
        Cell(u"標 示", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddInletSection()
{
    Group(u"送水口", 50, 2, Pt10, [&] { AddSurroundingsAndShapeRows(110); });
}

void TCCMBook::AddInletSection2()
{
    Group(u"送水口", 75, 2, Pt10, [&] { AddSurroundingsAndShapeRows(85); });
}

void TCCMBook::AddAlarmValveSection()
{
    Group(u"自動警報逆止閥", 50, 3, Pt10, [&] {
        Cell(u"閥本體", 110);
        AddResultRow(1);
        Cell(u"延遲裝置", 110);
        AddResultRow(1);
        Cell(u"壓力開關", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddCircuitRows()
{
    Cell(u"專用回路", 160);
    AddResultRow(1);
    Cell(u"開關器、斷路器等", 160);
    AddResultRow(1);
    Cell(u"保險絲等", 160);
    AddResultRow(1);
    Cell(u"耐燃耐熱保護", 160);
    AddResultRow(1);
}

void TCCMBook::AddDelugeValveRow()
{
    Cell(u"一齊開放閥(含電磁閥)", 160, 1, Pt10);
    AddResultRow(1);
}

void TCCMBook::AddStarterSection2()
{
    Group(u"啟動裝置", 25, 3, Pt10, [&] {
        Cell(u"手動啟動裝置", 135);
        AddResultRow(1);
        Group(u"自動啟動裝置", 40, 2, Pt10, [&] {
            Cell(u"水壓開關裝置", 95, 1, Pt10);
            AddResultRow(1);
            Cell(u"火警感知裝置", 95, 1, Pt10);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddInletRow()
{
    Cell(u"送 水 口", 160);
    AddResultRow(1);
}

void TCCMBook::AddFoamTankSection()
{
    Group(u"泡沫原液槽", 50, 4, [&] {
        Cell(u"原液槽", 110);
        AddResultRow(1);
        Cell(u"原液量", 110);
        AddResultRow(1);
        Cell(u"壓力表", 110);
        AddResultRow(1);
        Cell(u"閥  類", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddFoamMixerRow()
{
    Cell(u"混合裝置及加壓送液裝置", 160, 1, Pt8);
    AddResultRow(1);
}

void TCCMBook::AddFoamOutletSection()
{
    Group(u"泡沫放出口", 50, 3, [&] {
        Cell(u"外形", 110);
        AddResultRow(1);
        Cell(u"分布障礙", 110);
        AddResultRow(1);
        Cell(u"未警戒部份", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddFoamHydrantSection()
{
    Group(u"泡沫消防栓箱等", 25, 6, [&] {
        Group(u"泡沫消防栓箱", 65, 2, [&] {
            Cell(u"周圍狀況", 70, 1, Pt10);
            AddResultRow(1);
            Cell(u"外形", 70);
            AddResultRow(1);
        });
        Cell(u"水帶、瞄子", 135);
        AddResultRow(1);
        Cell(u"水帶接頭", 135);
        AddResultRow(1);
        Cell(u"開關閥", 135);
        AddResultRow(1);
        Cell(u"啟動表示燈", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddHighExpansionZoneSection()
{
    Group(u"防護區劃\n(高發泡)", 50, 2, Pt8, [&] {
        Cell(u"區域變更", 110);
        AddResultRow(1);
        Cell(u"開口部自動關閉裝置", 110, 1, Pt8);
        AddResultRow(1);
    });
}

void TCCMBook::AddWiringRow()
{
    Cell(u"結  線  接  續", 160);
    AddResultRow(1);
}

void TCCMBook::AddLampRow()
{
    Cell(u"表 示 燈", 160);
    AddResultRow(1);
}

void TCCMBook::AddMotorPanelSection2()
{
    Group(u"電動機的控制裝置", 25, 6, Pt10, [&] {
        Group(u"控制盤", 50, 2, Pt10, [&] { AddSurroundingsAndShapeRows(85); });
        Cell(u"電 壓 表", 135);
        AddResultRow(1);
        Cell(u"各 開 關", 135);
        AddResultRow(1);
        Cell(u"標    示", 135);
        AddResultRow(1);
        Cell(u"預備品等", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddCurrentRow()
{
    Cell(u"運轉電流", 160);
    AddResultRow(1);
}

void TCCMBook::AddRunningRow()
{
    Cell(u"運轉狀況", 160);
    AddResultRow(1);
}

void TCCMBook::AddFoamTankSection2()
{
    Group(u"泡沫原液槽", 50, 3, Pt10, [&] {
        Cell(u"泡沫原液", 110);
        AddResultRow(1);
        Cell(u"壓 力 計", 110);
        AddResultRow(1);
        Cell(u"閥    類", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddFoamMixerSection()
{
    Group(u"混合裝置及加壓送液裝置", 50, 2, Pt8, [&] {
        Cell(u"泡沫混合裝置", 110, 1, Pt10);
        AddResultRow(1);
        Cell(u"加壓送水裝置", 110, 1, Pt10);
        AddResultRow(1);
    });
}

void TCCMBook::AddFoamHydrantBoxSection()
{
    Group(u"泡沫消防栓箱", 50, 2, Pt10, [&] {
        Cell(u"水帶瞄子", 110);
        AddResultRow(1);
        Cell(u"開 關 閥", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddAlarmValveSection2()
{
    Group(u"自動警報逆止閥等", 50, 4, Pt10, [&] {
        Cell(u"閥本體", 110);
        AddResultRow(1);
        Cell(u"延遲裝置", 110);
        AddResultRow(1);
        Cell(u"壓力開關", 110);
        AddResultRow(1);
        Cell(u"音響警報裝置", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddInsulationSection()
{
    Group(u"絕緣電阻值", 25, 4, Pt10, [&] {
        Cell(u"電源回路", 135);
        AddResultRow(1);
        Cell(u"操作回路", 135);
        AddResultRow(1);
        Cell(u"表示燈回路", 135);
        AddResultRow(1);
        Cell(u"警報回路", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddZoneMethodRow()
{
    Cell(u"防護區劃法(高發泡)", 160, 1, Pt10);
    AddResultRow(1);
}

void TCCMBook::AddEmergencyStopRow()
{
    Cell(u"警急停止裝置(高發泡)", 160, 1, Pt10);
    AddResultRow(1);
}

void TCCMBook::AddFixedSystemSection()
{
    Group(u"固定式", 25, 9, [&] {
        Group(u"幫浦方式", 25, 6, [&] {
            Group(u"啟動性能", 25, 4, [&] {
                Cell(u"加壓送水裝置", 85, 1, Pt8);
                AddResultRow(1);
                Cell(u"表示、警報等", 85, 1, Pt8);
                AddResultRow(1);
                Cell(u"運轉電流", 85);
                AddResultRow(1);
                Cell(u"運轉狀況", 85);
                AddResultRow(1);
            });
            Cell(u"一齊開放閥", 110);
            AddResultRow(1);
            Cell(u"放射分佈", 110);
            AddResultRow(1);
        });
        Group(u"重力水箱方式", 50, 3, [&] {
            Cell(u"表示警報等", 85);
            AddResultRow(1);
            Cell(u"一齊開放閥", 85);
            AddResultRow(1);
            Cell(u"放射分布等", 85);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddMobileSystemSection()
{
    Group(u"移動式", 25, 7, [&] {
        Group(u"幫浦方式", 25, 5, [&] {
            Group(u"啟動性能", 25, 4, [&] {
                Cell(u"加壓送水裝置", 85, 1, Pt8);
                AddResultRow(1);
                Cell(u"表示、警報等", 85, 1, Pt8);
                AddResultRow(1);
                Cell(u"運轉電流", 85);
                AddResultRow(1);
                Cell(u"運轉狀況", 85);
                AddResultRow(1);
            });
            Cell(u"發泡倍率等", 110);
            AddResultRow(1);
        });
        Group(u"重力水箱方式", 50, 2, Pt10, [&] {
            Cell(u"表示警報等", 85);
            AddResultRow(1);
            Cell(u"發泡倍率等", 85);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddSelectorValveSection()
{
    Group(u"選擇閥", 25, 3, [&] {
        Group(u"本體", 50, 2, [&] {
            Cell(u"外  形", 85);
            AddResultRow(1);
            Cell(u"標  示", 85);
            AddResultRow(1);
        });
        Cell(u"開放裝置", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPilotPipeRow()
{
    Cell(u"操作管．逆止閥", 160);
    AddResultRow(1);
}

void TCCMBook::AddAlarmRow()
{
    Cell(u"警報裝置", 160);
    AddResultRow(1);
}

void TCCMBook::AddControlUnitSection()
{
    Group(u"控制裝置", 25, 6, [&] {
        Group(u"控制盤", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
        Cell(u"電壓計", 135);
        AddResultRow(1);
        Cell(u"開關類", 135);
        AddResultRow(1);
        Cell(u"標  示", 135);
        AddResultRow(1);
        Cell(u"備用品等", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddDischargeLampRow()
{
    Cell(u"放射表示燈", 160);
    AddResultRow(1);
}

void TCCMBook::AddEmergencyPowerSection()
{
    Group(u"緊急電源", 50, 2, [&] {
        Cell(u"外  形", 110);
        AddResultRow(1);
        Cell(u"標  示", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddHoseSection()
{
    Group(u"皮管等", 50, 2, [&] { AddSurroundingsAndShapeRows(110); });
}

void TCCMBook::AddEnclosureSection()
{
    Group(u"防護區劃", 50, 2, [&] {
        Cell(u"區劃變更", 110);
        AddResultRow(1);
        Cell(u"開口部自動關閉裝置", 110, 1, Pt8);
        AddResultRow(1);
    });
}

void TCCMBook::AddNozzleSection()
{
    Group(u"噴頭", 50, 2, [&] {
        Cell(u"外    形", 110);
        AddResultRow(1);
        Cell(u"放射障礙", 110);
        AddResultRow(1);
    });
}

void TCCMBook::AddSignLampRow()
{
    Cell(u"標示燈及標示", 160);
    AddResultRow(1);
}

void TCCMBook::AddStartGasSection()
{
    Group(u"啟動用氣體容器", 50, 2, Pt8, [&] {
        Cell(u"氣體量", 110);
        AddResultRow(1);
        Cell(u"容氣閥開放裝置", 110, 1, Pt10);
        AddResultRow(1);
    });
}

void TCCMBook::AddSelectorValveSection2()
{
    Group(u"選擇閥", 25, 3, [&] {
        Cell(u"閥本體", 135);
        AddResultRow(1);
        Group(u"開放裝置", 60, 2, Pt10, [&] {
            Cell(u"電氣式", 75);
            AddResultRow(1);
            Cell(u"氣壓式", 75);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddPilotPipeRow2()
{
    Cell(u"操作管及逆止閥", 160);
    AddResultRow(1);
}

void TCCMBook::AddGasStarterSection()
{
    Group(u"啟動裝置", 25, 7, [&] {
        Group(u"手動啟動裝置", 25, 4, Pt8, [&] {
            Cell(u"操  作  箱", 110);
            AddResultRow(1);
            Cell(u"警報用開關", 110);
            AddResultRow(1);
            Cell(u"按  鈕  等", 110);
            AddResultRow(1);
            Cell(u"標  示  燈", 110);
            AddResultRow(1);
        });
        Group(u"自動啟動裝置", 25, 3, Pt8, [&] {
            Cell(u"火災探測裝置", 110);
            AddResultRow(1);
            Cell(u"切換裝置", 110);
            AddResultRow(1);
            Cell(u"切換表示燈", 110);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddAlarmSection()
{
    Group(u"警報裝置", 25, 2, Pt8, [&] {
        Cell(u"音響裝置", 135);
        AddResultRow(1);
        Cell(u"音聲警報", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddControlUnitSection2()
{
    Group(u"控製裝置", 25, 7, [&] {
        Cell(u"開 關 類", 135);
        AddResultRow(1);
        Cell(u"遲延裝置", 135);
        AddResultRow(1);
        Cell(u"保險絲類", 135);
        AddResultRow(1);
        Cell(u"繼 電 器", 135);
        AddResultRow(1);
        Cell(u"標 示 燈", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
        Cell(u"接    地", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddEmergencyPowerSection2()
{
    Group(u"緊急電源", 25, 4, [&] {
        Cell(u"端子電壓", 135);
        AddResultRow(1);
        Cell(u"切換裝置", 135);
        AddResultRow(1);
        Cell(u"充電裝置", 135);
        AddResultRow(1);
        Cell(u"結線接續", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddHoseReelSection()
{
    Group(u"皮管等", 25, 4, [&] {
        Cell(u"皮管", 135);
        AddResultRow(1);
        Cell(u"管盤", 135);
        AddResultRow(1);
        Cell(u"噴嘴", 135);
        AddResultRow(1);
        Cell(u"噴嘴開關閥", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddEnclosureRow()
{
    Cell(u"防護區劃", 160);
    AddResultRow(1);
}

void TCCMBook::AddStartGasSection2()
{
    Group(u"啟動用氣體容器等", 25, 4, Pt8, [&] {
        Group(u"啟動用氣體 容 器", 50, 2, Pt8, [&] {
            Cell(u"外    形", 85);
            AddResultRow(1);
            Cell(u"標    示", 85);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddMobileRow()
{
    Cell(u"移動式", 160);
    AddResultRow(1);
}

void TCCMBook::AddTotalFloodingSection()
{
    Group(u"全區放射方式", 25, 6, [&] {
        Cell(u"警報裝置", 135);
        AddResultRow(1);
        Cell(u"遲延裝置", 135);
        AddResultRow(1);
        Cell(u"開口部自動關閉裝置", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"啟動裝置及選擇閥", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"試驗氣體有無洩漏", 135);
        AddResultRow(1);
        Cell(u"放射表示燈 ", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddLocalApplicationSection()
{
    Group(u"局部放出方式", 25, 3, Pt8, [&] {
        Cell(u"警報裝置", 135);
        AddResultRow(1);
        Cell(u"啟動裝置．選擇閥", 135, 1, Pt10);
        AddResultRow(1);
        Cell(u"試驗氣體有無洩漏", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddStoredPressureSection()
{
    Group(u"蓄壓式滅火藥劑儲存容器等", 25, 6, Pt8, [&] {
        Group(u"滅火藥劑儲存容器", 50, 3, Pt8, [&] {
            Cell(u"外    形", 85);
            AddResultRow(1);
            Cell(u"設置狀況", 85);
            AddResultRow(1);
            Cell(u"標    示", 85);
            AddResultRow(1);
        });
        Cell(u"容器閥等", 135);
        AddResultRow(1);
        Cell(u"容器閥開放裝置", 135);
        AddResultRow(1);
        Cell(u"連結管‧集合管", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPressurizedSection()
{
    Group(u"加壓式滅火藥劑儲存容器等", 25, 13, [&] {
        Group(u"滅火藥劑儲存容器", 25, 4, Pt8, [&] {
            Cell(u"外    形", 110);
            AddResultRow(1);
            Cell(u"設置狀況", 110);
            AddResultRow(1);
            Cell(u"標    示", 110);
            AddResultRow(1);
            Cell(u"安全裝置", 110);
            AddResultRow(1);
        });
        Cell(u"放出閥", 135);
        AddResultRow(1);
        Cell(u"閥  類", 135);
        AddResultRow(1);
        Group(u"加壓氣體容器等", 25, 6, Pt10, [&] {
            Group(u"加壓氣體容器", 25, 3, Pt8, [&] {
                Cell(u"外形", 85);
                AddResultRow(1);
                Cell(u"設置狀況", 85);
                AddResultRow(1);
                Cell(u"標示", 85);
                AddResultRow(1);
            });
            Cell(u"容器閥等", 110);
            AddResultRow(1);
            Cell(u"容器閥開放裝置", 110, 1, Pt10);
            AddResultRow(1);
            Cell(u"壓力調整器", 110);
            AddResultRow(1);
        });
        Cell(u"連結管 集合管", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddStoredAgentSection()
{
    Group(u" 蓄壓式滅火藥劑儲存容器", 50, 3, Pt8, [&] {
        Cell(u"滅火藥劑量", 110);
        AddResultRow(1);
        Group(u" 容器閥開放裝置", 60, 2, Pt8, [&] {
            Cell(u"電氣式", 50);
            AddResultRow(1);
            Cell(u"氣壓式", 50);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddPressurizedAgentSection()
{
    Group(u"加壓式滅火藥劑儲存容器等", 25, 8, Pt8, [&] {
        Cell(u"滅火藥劑量", 135, 1, Pt8);
        AddResultRow(1);
        Cell(u"放出閥", 135);
        AddResultRow(1);
        Cell(u"閥類等", 135);
        AddResultRow(1);
        Group(u"加壓用氣體容器", 25, 4, Pt8, [&] {
            Cell(u"氣體量", 110);
            AddResultRow(1);
            Group(u"容器閥裝置", 50, 2, Pt8, [&] {
                Cell(u"電氣式", 60);
                AddResultRow(1);
                Cell(u"氣壓式", 60);
                AddResultRow(1);
            });
            Cell(u"壓力調整器", 110);
            AddResultRow(1);
        });
        Cell(u"連結管集合管", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddReservePowerSection()
{
    Group(u" 預備電源、緊急電源(內藏型)", 100, 2, Pt8, [&] {
        Cell(u"外  形", 60);
        AddResultRow(1);
        Cell(u"標  示", 60);
        AddResultRow(1);
    });
}

void TCCMBook::AddDetectorSection()
{
    Group(u"探測器", 25, 5, [&] {
        Cell(u"外      形", 135);
        AddResultRow(1);
        Group(u"警戒狀況", 25, 4, [&] {
            Cell(u"未警戒部分", 110);
            AddResultRow(1);
            Cell(u"感知區域", 110);
            AddResultRow(1);
            Cell(u"適應性", 110);
            AddResultRow(1);
            Cell(u"性能障礙", 110);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddSimultaneousRow()
{
    Cell(u"同時動作", 160);
    AddResultRow(1);
}

void TCCMBook::AddCombinedRow()
{
    Cell(u"綜合動作", 160);
    AddResultRow(1);
}

void TCCMBook::AddSurroundingsSection()
{
    Group(u"周圍狀況", 25, 5, [&] {
        Cell(u"設  置  地  點", 135);
        AddResultRow(1);
        Cell(u"操  作  面  積", 135);
        AddResultRow(1);
        Cell(u"開    口    部", 135);
        AddResultRow(1);
        Cell(u"下  降  空  間", 135);
        AddResultRow(1);
        Cell(u"避  難  空  地", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddMarkingRow()
{
    Cell(u"標             示", 160);
    AddResultRow(1);
}

void TCCMBook::AddDeviceBodyRow()
{
    Cell(u"器   具   本   體", 160);
    AddResultRow(1);
}

void TCCMBook::AddFixtureRow()
{
    Cell(u"支固器具（固定架）及固定部", 160, 1, Pt8);
    AddResultRow(1);
}

void TCCMBook::AddStorageRow()
{
    Cell(u"收  藏  狀  況", 160);
    AddResultRow(1);
}

void TCCMBook::AddRelayTankSection()
{
    Group(u"中繼水箱等", 75, 3, [&] {
        Cell(u"中繼水箱", 85);
        AddResultRow(1);
        Cell(u"水 位 計", 85);
        AddResultRow(1);
        Cell(u"閥    類", 85);
        AddResultRow(1);
    });
}

void TCCMBook::AddHoseBoxSection2()
{
    Group(u"水帶箱等", 25, 5, [&] {
        Group(u"水帶箱", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
        Cell(u"水帶及瞄子", 135);
        AddResultRow(1);
        Group(u"出水口", 50, 2, [&] { AddSurroundingsAndShapeRows(85); });
    });
}

void TCCMBook::AddStarterRow()
{
    Cell(u"啟 動 裝 置", 160);
    AddResultRow(1);
}

void TCCMBook::AddRelayTankQualitySection()
{
    Group(u"中繼水箱", 25, 4, [&] {
        Cell(u"水          質", 135);
        AddResultRow(1);
        Cell(u"給  水  裝  置", 135);
        AddResultRow(1);
        Cell(u"水    位    計", 135);
        AddResultRow(1);
        Cell(u"閥          類", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPumpUnitSection2()
{
    Group(u"加壓送水裝置", 25, 9, [&] {
        Group(u"電動機", 25, 4, [&] {
            Cell(u"回轉軸", 110);
            AddResultRow(1);
            Cell(u"軸承部", 110);
            AddResultRow(1);
            Cell(u"軸接頭", 110);
            AddResultRow(1);
            Cell(u"本  體", 110);
            AddResultRow(1);
        });
        Group(u"幫浦", 25, 5, [&] {
            Cell(u"回轉軸", 110);
            AddResultRow(1);
            Cell(u"軸承部", 110);
            AddResultRow(1);
            Cell(u"底  部", 110);
            AddResultRow(1);
            Cell(u"連成表及壓力表", 110, 1, Pt8);
            AddResultRow(1);
            Cell(u"性  能", 110);
            AddResultRow(1);
        });
    });
}

void TCCMBook::AddPrimingTankSection2()
{
    Group(u"呼水裝置", 25, 3, Pt10, [&] {
        Cell(u"閥 類", 135);
        AddResultRow(1);
        Cell(u"自動給水裝置", 135);
        AddResultRow(1);
        Cell(u"減水警報裝置", 135);
        AddResultRow(1);
    });
}

void TCCMBook::AddPipingRow2()
{
    Cell(u"配             管", 160);
    AddResultRow(1);
}

void TCCMBook::AddShutoffPressureRow()
{
    Cell(u"全  閉  壓  力", 160);
    AddResultRow(1);
}

}  // namespace casedesk::books

#pragma once
// What the page lists of the test reports state in their head lines: code, class, title, page
// width, elements, sheets and the three grid widths (none on pages 1 and 10 to 12); whether the
// page opens with the title box and how many rows its remarks take. Kept beside the layout
// listings under layouts/.

#include <array>
#include <vector>

namespace casedesk::books::cbm::test {

struct ReportHead {
    int code;
    const char* className;
    const char16_t* title;  // a continuation table's subtitle
    int width;
    int total;
    int sheets;
    std::array<int, 3> grid;
    bool titleBox;    // false: a continuation table, opening with its subtitle line
    int remarksRows;  // rows of the closing remarks; 0: the page has none
};

inline const std::vector<ReportHead>& ReportHeads()
{
    static const std::vector<ReportHead> heads = {
        {1, "TCBM01Frame", u"滅火器測試報告書", 815, 411, 1, {0, 0, 0}, true, 7},
        {2, "TCBM02Frame", u"室內消防栓設備測試報告書", 800, 203, 5, {415, 340, 45}, true, 15},
        {3, "TCBM03Frame", u"室外消防栓設備測試報告書", 800, 169, 4, {415, 340, 45}, true, 4},
        {4, "TCBM04Frame", u"自動撒水設備測試報告書", 800, 334, 6, {415, 340, 45}, true, 15},
        {5, "TCBM05Frame", u"水霧滅火設備測試報告書", 800, 313, 5, {415, 340, 45}, true, 15},
        {6, "TCBM06Frame", u"泡沫滅火設備測試報告書", 800, 437, 6, {415, 340, 45}, true, 5},
        {7, "TCBM07Frame", u"二氧化碳滅火設備測試報告書", 800, 193, 4, {434, 320, 46}, true, 15},
        {8, "TCBM08Frame", u"乾粉滅火設備測試報告書", 800, 180, 4, {434, 321, 45}, true, 15},
        {9, "TCBM09Frame", u"火警自動警報設備測試報告書", 800, 131, 4, {425, 330, 45}, true, 4},
        {10, "TCBM10Frame", u"火警自動警報設備之二（探測器動作試驗表）", 800, 336, 1, {0, 0, 0}, false, 0},
        {11,
         "TCBM11Frame",
         u"火警自動警報設備之三（多信號．類比式探測器動作試驗表）",
         800,
         256,
         1,
         {0, 0, 0},
         false,
         0},
        {12,
         "TCBM12Frame",
         u"火警自動警報設備之四﹙差動式分佈型、定溫式感知線型探測器動作試驗表﹚",
         800,
         324,
         1,
         {0, 0, 0},
         false,
         2},
        {13, "TCBM13Frame", u"瓦斯漏氣火警自動警報設備測試報告書", 800, 133, 3, {425, 330, 45}, true, 10},
        {14, "TCBM14Frame", u"緊急廣播設備測試報告書", 800, 90, 2, {395, 360, 45}, true, 10},
        {15, "TCBM15Frame", u"避難器具測試報告書", 800, 232, 2, {290, 460, 50}, true, 10},
        {16, "TCBM16Frame", u"標示設備測試報告書", 800, 46, 2, {400, 350, 50}, true, 10},
        {17, "TCBM17Frame", u"緊急照明設備測試報告書", 800, 25, 1, {370, 380, 50}, true, 10},
        {18, "TCBM18Frame", u"連結送水管設備測試報告書", 800, 186, 4, {370, 380, 50}, true, 10},
        {19, "TCBM19Frame", u"消防專用蓄水池測試報告書", 800, 20, 1, {360, 390, 50}, true, 10},
        {20, "TCBM20Frame", u"排煙設備測試報告書", 800, 117, 2, {400, 350, 50}, true, 10},
        {21, "TCBM21Frame", u"緊急電源插座測試報告書", 800, 30, 1, {330, 420, 50}, true, 10},
        {22, "TCBM22Frame", u"無線電通信輔助設備測試報告書", 800, 59, 2, {290, 460, 50}, true, 10},
        {23, "TCBM23Frame", u"緊急電源（發電機設備）測試報告書", 800, 122, 3, {320, 430, 50}, true, 10},
        {24, "TCBM24Frame", u"緊急電源（蓄電池設備）測試報告書", 800, 60, 2, {320, 430, 50}, true, 10},
        {25, "TCBM25Frame", u"耐燃耐熱配線測試報告書", 770, 59, 2, {290, 430, 50}, true, 10},
    };
    return heads;
}

}  // namespace casedesk::books::cbm::test

#pragma once
// What the page lists of the test reports state in their head lines: code, class, title, page
// width, elements, sheets and the three grid widths (none on page 1). Written from the
// specification with the layout listings under layouts/.

#include <array>
#include <vector>

namespace casedesk::books::cbm::test {

struct ReportHead {
    int code;
    const char* className;
    const char16_t* title;
    int width;
    int total;
    int sheets;
    std::array<int, 3> grid;
};

inline const std::vector<ReportHead>& ReportHeads()
{
    static const std::vector<ReportHead> heads = {
        {1, "TCBM01Frame", u"滅火器測試報告書", 815, 411, 1, {0, 0, 0}},
        {2, "TCBM02Frame", u"室內消防栓設備測試報告書", 800, 203, 5, {415, 340, 45}},
        {3, "TCBM03Frame", u"室外消防栓設備測試報告書", 800, 169, 4, {415, 340, 45}},
        {4, "TCBM04Frame", u"自動撒水設備測試報告書", 800, 334, 6, {415, 340, 45}},
        {5, "TCBM05Frame", u"水霧滅火設備測試報告書", 800, 313, 5, {415, 340, 45}},
        {6, "TCBM06Frame", u"泡沫滅火設備測試報告書", 800, 437, 6, {415, 340, 45}},
        {7, "TCBM07Frame", u"二氧化碳滅火設備測試報告書", 800, 193, 4, {434, 320, 46}},
        {8, "TCBM08Frame", u"乾粉滅火設備測試報告書", 800, 180, 4, {434, 321, 45}},
    };
    return heads;
}

}  // namespace casedesk::books::cbm::test

#include "books/ccm/ccmremarks.h"

#include <utility>

namespace casedesk::books {
namespace {

// Page kind code, element number of the page's remarks memo.
constexpr std::pair<int, int> kRemarksElements[] = {
    {1, 257},  {2, 289},  {3, 269},  {4, 417},  {5, 329},  {6, 417},  {7, 365},  {8, 425},
    {9, 417},  {10, 220}, {11, 161}, {12, 161}, {13, 79},  {14, 44},  {15, 37},  {16, 213},
    {17, 225}, {18, 157}, {19, 59},  {20, 41},  {21, 273}, {22, 415}, {24, 422}, {26, 551},
    {27, 229}, {28, 121}, {29, 91},  {31, 476}, {32, 151}, {34, 390}, {35, 314}, {36, 301},
    {37, 281}, {40, 101}, {41, 97},  {42, 285}, {45, 52},  {46, 67},  {48, 293}, {49, 273},
    {50, 217}, {51, 285}, {52, 419}, {53, 331}, {54, 389}, {56, 82},  {57, 103}, {58, 55},
};

}  // namespace

std::optional<int> CCMRemarksElement(int code)
{
    for (const auto& [pageCode, element] : kRemarksElements)
        if (pageCode == code)
            return element;
    return std::nullopt;
}

}  // namespace casedesk::books

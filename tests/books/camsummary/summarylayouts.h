#pragma once
// The summary tables as their layouts state them: the page head, the total, and every element
// with its number, kind and check-box caption, editor width or list items. The entries are
// generated from the layouts (summarylayouts.inc), never typed.

#include "ebook/primitive.h"

#include <vector>

namespace casedesk::books::test {

struct ExpectedElement {
    int number;
    ebook::EBookKind kind;
    const char16_t* text;  // check-box caption or list items; nullptr for editors and memos
    int width;             // editor or memo width in pixels; 0 for check boxes and lists
};

struct SummaryLayout {
    int code;
    const char* className;
    const char16_t* title;  // empty: the page has no title line
    int width;
    int total;
    int sheets;
    int remarks;  // the remarks memo's element, 0 when the page has none
    std::vector<ExpectedElement> elements;
};

inline const std::vector<SummaryLayout>& SummaryLayouts()
{
    using ebook::EBookKind;
    static const std::vector<SummaryLayout> all = {
#include "summarylayouts.inc"
    };
    return all;
}

}  // namespace casedesk::books::test

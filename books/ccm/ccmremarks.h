#pragma once
// Where each inspection table keeps its remarks: the element number of the memo that
// AddRemarks makes, per page kind code. The case frame reads every page's remarks through it to
// gather the improvement measures.
//
//   if (const auto n = CCMRemarksElement(code))
//       lines = SplitCommaText(EBookPageData(pageData).GetElementValue(*n));

#include <optional>

namespace casedesk::books {

// The remarks memo's element number of the page kind, or nothing for a kind without remarks
// (23, 25, 30, 33, 38, 39, 43, 44, 47, 55) and any code outside 1 to 58.
std::optional<int> CCMRemarksElement(int code);

}  // namespace casedesk::books

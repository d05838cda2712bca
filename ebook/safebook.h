#pragma once
// The page base of the site-inspection and inspection-report books: the fixed-list combo boxes
// their tables use. Each is one editable combo-box element.

#include "ebook/controler.h"

namespace casedesk::ebook {

class TSafeBook : public TEBook {
public:
    // "有,無"
    void HaveNoneComboBox(int nWidth, int nHeight);
    // " ,○,Ｘ,/": the result cell; the blank first item clears the value.
    void MarkComboBox(int nWidth, int nHeight);
    // "是,否"
    void YesNoComboBox(int nWidth, int nHeight);
};

}  // namespace casedesk::ebook

#pragma once
// From a site-inspection page kind code to its page class.
//
//   if (const TCBMPageClass* cls = CBMPageClass(code))
//       controler.LoadEBook(cls->Create(&caseRecord, &pageRecord));   // either may be nullptr
//
// Codes 1 to 25 are the equipment test reports (TCBM01Frame to TCBM25Frame, parent TCBMEBook).
// Codes 51 to 73 are the site tables: the plan-review book's site pages (TCAM51Frame to
// TCAM73Frame, books/cam/sitepages.h) drawn under this book's page head (SiteInspectionSiteHead).
// Any other code has no class.
//
// Adding a test report: define the class (parent TCBMEBook), write CBM_PAGE_CLASS(TCBMnnFrame)
// once in its source file inside namespace casedesk::books::cbm, and add CBM_PAGE(nn, TCBMnnFrame)
// to books/cbm/cbmpagelist.h.

#include "books/cbm/cbmbook.h"

#include <memory>

namespace casedesk::books {
struct SitePageHead;
}

namespace casedesk::books::cbm {

using CBMPageFactory = std::unique_ptr<ebook::TEBook> (*)(const BookRecord* xdCBM,
                                                          const BookRecord* xdCBMPage);

struct TCBMPageClass {
    int Code;
    const char* ClassName;
    CBMPageFactory Create;
};

// The class for a page kind code, or nullptr when the code has none.
const TCBMPageClass* CBMPageClass(int code);

// Whether the site-inspection book has the code (1 to 25, 51 to 73), class or not.
constexpr bool IsCBMCatalogueCode(int code)
{
    return (code >= 1 && code <= 25) || (code >= 51 && code <= 73);
}

// This book's head for the site tables: the note from CBMPAGENOTE, every title in 16 points
// (TCBMEBook::kPageNoteField, TCBMEBook::kTitlePointSize).
const SitePageHead& SiteInspectionSiteHead();

}  // namespace casedesk::books::cbm

// Defines the factory of a test report class; write it once in the page's source file, inside
// namespace casedesk::books::cbm.
#define CBM_PAGE_CLASS(cls)                                                                          \
    std::unique_ptr<ebook::TEBook> Create##cls(const BookRecord* xdCBM, const BookRecord* xdCBMPage) \
    {                                                                                                \
        return std::make_unique<cls>(xdCBM, xdCBMPage);                                              \
    }

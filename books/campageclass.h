#pragma once
// From a plan-review page kind code to its page class.
//
//   if (const TCAMPageClass* cls = CAMPageClass(code))
//       controler.LoadEBook(cls->Create(&caseRecord, &pageRecord));
//
// Adding a page: define the class (parent TCAMEBook), write CAM_PAGE_CLASS(TCAMnnFrame) once in
// its source file inside namespace casedesk::books, and add CAM_PAGE(nn, TCAMnnFrame) to
// books/campagelist.h.

#include "books/cambook.h"

#include <memory>

namespace casedesk::books {

using CAMPageFactory = std::unique_ptr<TCAMEBook> (*)(const BookRecord* xdCAM, const BookRecord* xdCAMPage);

struct TCAMPageClass {
    const char* ClassName;
    CAMPageFactory Create;
};

// The class for a page kind code, or nullptr when the code has none.
const TCAMPageClass* CAMPageClass(int code);

// Whether the plan-review catalogue has the code (1 to 34, 51 to 73), class or not.
constexpr bool IsCAMCatalogueCode(int code)
{
    return (code >= 1 && code <= 34) || (code >= 51 && code <= 73);
}

}  // namespace casedesk::books

// Defines the factory of a page class; write it once in the page's source file, inside
// namespace casedesk::books.
#define CAM_PAGE_CLASS(cls)                                                                      \
    std::unique_ptr<TCAMEBook> Create##cls(const BookRecord* xdCAM, const BookRecord* xdCAMPage) \
    {                                                                                            \
        return std::make_unique<cls>(xdCAM, xdCAMPage);                                          \
    }

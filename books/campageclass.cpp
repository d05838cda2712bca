#include "books/campageclass.h"

#include <array>

namespace casedesk::books {

// The factories the page sources define with CAM_PAGE_CLASS.
#define CAM_PAGE(code, cls) \
    std::unique_ptr<TCAMEBook> Create##cls(const BookRecord* xdCAM, const BookRecord* xdCAMPage);
#include "books/campagelist.h"
#undef CAM_PAGE

namespace {

struct Entry {
    int code;
    TCAMPageClass cls;
};

constexpr Entry kEntries[] = {
#define CAM_PAGE(code, cls) {code, {#cls, &Create##cls}},
#include "books/campagelist.h"
#undef CAM_PAGE
};

// By code alone: a sanitizer build does not take a function's address as a constant.
constexpr bool allInCatalogue()
{
    for (const Entry& e : kEntries)
        if (!IsCAMCatalogueCode(e.code))
            return false;
    return true;
}
static_assert(allInCatalogue(), "a page class is listed under a code outside the plan-review catalogue");

}  // namespace

const TCAMPageClass* CAMPageClass(int code)
{
    for (const Entry& e : kEntries)
        if (e.code == code)
            return &e.cls;
    return nullptr;
}

}  // namespace casedesk::books

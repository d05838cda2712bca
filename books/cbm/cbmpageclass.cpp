#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// The factories the page sources define with CBM_PAGE_CLASS.
#define CBM_PAGE(code, cls) \
    std::unique_ptr<TCBMEBook> Create##cls(const BookRecord* xdCBM, const BookRecord* xdCBMPage);
#include "books/cbm/cbmpagelist.h"
#undef CBM_PAGE

namespace {

constexpr TCBMPageClass kClasses[] = {
#define CBM_PAGE(code, cls) {code, #cls, &Create##cls},
#include "books/cbm/cbmpagelist.h"
#undef CBM_PAGE
};

constexpr bool eachCodeOnceInTheCatalogue()
{
    for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        if (!IsCBMCatalogueCode(kClasses[i].Code))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kClasses[j].Code == kClasses[i].Code)
                return false;
    }
    return true;
}
static_assert(eachCodeOnceInTheCatalogue(),
              "a page class is listed twice or under a code outside the site-inspection book");

}  // namespace

const TCBMPageClass* CBMPageClass(int code)
{
    for (const TCBMPageClass& cls : kClasses)
        if (cls.Code == code)
            return &cls;
    return nullptr;
}

}  // namespace casedesk::books::cbm

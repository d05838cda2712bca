#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

// The factories: the test reports' are defined by their sources with CBM_PAGE_CLASS, the site
// tables' in sitetables.cpp.
#define CBM_PAGE(code, cls) \
    std::unique_ptr<ebook::TEBook> Create##cls(const BookRecord* xdCBM, const BookRecord* xdCBMPage);
#define CBM_SITE_PAGE(code, cls) \
    std::unique_ptr<ebook::TEBook> CreateSite##cls(const BookRecord* xdCBM, const BookRecord* xdCBMPage);
#include "books/cbm/cbmpagelist.h"
#undef CBM_PAGE
#undef CBM_SITE_PAGE

namespace {

constexpr TCBMPageClass kClasses[] = {
#define CBM_PAGE(code, cls) {code, #cls, &Create##cls},
#define CBM_SITE_PAGE(code, cls) {code, #cls, &CreateSite##cls},
#include "books/cbm/cbmpagelist.h"
#undef CBM_PAGE
#undef CBM_SITE_PAGE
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

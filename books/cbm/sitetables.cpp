// The site tables 51 to 73 of this book: the plan-review book's site pages, the same cells and
// elements in the same order, under this book's page head.

#include "books/cam/sitepages.h"
#include "books/cbm/cbmpageclass.h"

namespace casedesk::books::cbm {

const SitePageHead& SiteInspectionSiteHead()
{
    static const SitePageHead head{QString::fromUtf16(TCBMEBook::kPageNoteField), TCBMEBook::kTitlePointSize};
    return head;
}

#define CBM_PAGE(code, cls)
#define CBM_SITE_PAGE(code, cls)                                                                         \
    std::unique_ptr<ebook::TEBook> CreateSite##cls(const BookRecord* xdCBM, const BookRecord* xdCBMPage) \
    {                                                                                                    \
        return std::make_unique<books::cls>(xdCBM, xdCBMPage, SiteInspectionSiteHead());                 \
    }
#include "books/cbm/cbmpagelist.h"
#undef CBM_PAGE
#undef CBM_SITE_PAGE

}  // namespace casedesk::books::cbm

#include "books/tools/dumpbooks.h"

#include "books/campageclass.h"

namespace casedesk::books {

namespace {

std::unique_ptr<ebook::TEBook> openCAMPage(int code)
{
    const TCAMPageClass* cls = CAMPageClass(code);
    return cls ? cls->Create(nullptr, nullptr) : nullptr;
}

}  // namespace

std::vector<DumpBook> KnownBooks()
{
    return {
        {QStringLiteral("cam"), openCAMPage, IsCAMCatalogueCode},
        {QStringLiteral("cbm"), nullptr, nullptr},  // site-inspection book: not built yet
        {QStringLiteral("ccm"), nullptr, nullptr},  // inspection-report book: not built yet
    };
}

}  // namespace casedesk::books

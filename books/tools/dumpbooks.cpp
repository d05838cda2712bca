#include "books/tools/dumpbooks.h"

#include "books/campageclass.h"
#include "books/cbm/cbmpageclass.h"
#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

namespace {

std::unique_ptr<ebook::TEBook> openCAMPage(int code)
{
    const TCAMPageClass* cls = CAMPageClass(code);
    return cls ? cls->Create(nullptr, nullptr) : nullptr;
}

std::unique_ptr<ebook::TEBook> openCBMPage(int code)
{
    const cbm::TCBMPageClass* cls = cbm::CBMPageClass(code);
    return cls ? cls->Create(nullptr, nullptr) : nullptr;
}

std::unique_ptr<ebook::TEBook> openCCMPage(int code)
{
    const TCCMPageClass* cls = FindCCMFrameClass(code);
    return cls ? cls->Create(nullptr, nullptr, nullptr) : nullptr;
}

}  // namespace

std::vector<DumpBook> KnownBooks()
{
    return {
        {QStringLiteral("cam"), openCAMPage, IsCAMCatalogueCode},
        {QStringLiteral("cbm"), openCBMPage, cbm::IsCBMCatalogueCode},
        {QStringLiteral("ccm"), openCCMPage, IsCCMPageCode},
    };
}

}  // namespace casedesk::books

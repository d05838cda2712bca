#pragma once
// From an inspection-report page kind code to its page class.
//
//   const TCCMPageClass& cls = GetCCMFrameClass(code);   // throws ECCMPageCode
//   controler.LoadEBook(cls.Create(&caseRecord, &pageRecord, &attachmentRecords));
//
// A code outside the book is refused here with an error naming the code, before any page object
// exists; the abstract base is never laid out.
//
// Every page class is defined in its source file with CCM_PAGE_CLASS(TCCMnnFrame) inside
// namespace casedesk::books and listed as CCM_PAGE(nn, TCCMnnFrame) in books/ccm/ccmpagelist.h;
// the build checks that codes 1 to 58 are each listed once.

#include "books/ccm/ccmbook.h"

#include <memory>
#include <stdexcept>

namespace casedesk::books {

using CCMPageFactory = std::unique_ptr<TCCMBook> (*)(const BookRecord* xdCCM, const BookRecord* xdCCMPage,
                                                     const BookRecord* xdCCMAtts);

struct TCCMPageClass {
    int Code;
    const char* ClassName;
    CCMPageFactory Create;
};

// Raised for a page kind code that has no page class; the message names the code.
class ECCMPageCode : public std::runtime_error {
public:
    ECCMPageCode(int code, const QString& message);
    int Code() const { return m_code; }

private:
    int m_code;
};

// The book's page kind codes: the 58 inspection tables.
constexpr bool IsCCMPageCode(int code)
{
    return code >= 1 && code <= 58;
}

// The class of a page kind code; raises ECCMPageCode for a code outside 1 to 58.
const TCCMPageClass& GetCCMFrameClass(int code);

// The same without raising: nullptr for a code that has no page class.
const TCCMPageClass* FindCCMFrameClass(int code);

}  // namespace casedesk::books

// Defines the factory of a page class; write it once in the page's source file, inside
// namespace casedesk::books.
#define CCM_PAGE_CLASS(cls)                                                                     \
    std::unique_ptr<TCCMBook> Create##cls(const BookRecord* xdCCM, const BookRecord* xdCCMPage, \
                                          const BookRecord* xdCCMAtts)                          \
    {                                                                                           \
        return std::make_unique<cls>(xdCCM, xdCCMPage, xdCCMAtts);                              \
    }

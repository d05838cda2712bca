#include "books/ccm/ccmpageclass.h"

namespace casedesk::books {

// The factories the page sources define with CCM_PAGE_CLASS.
#define CCM_PAGE(code, cls)                                                                     \
    std::unique_ptr<TCCMBook> Create##cls(const BookRecord* xdCCM, const BookRecord* xdCCMPage, \
                                          const BookRecord* xdCCMAtts);
#include "books/ccm/ccmpagelist.h"
#undef CCM_PAGE

namespace {

constexpr TCCMPageClass kClasses[] = {
#define CCM_PAGE(code, cls) {code, #cls, &Create##cls},
#include "books/ccm/ccmpagelist.h"
#undef CCM_PAGE
};

constexpr bool allBookCodesOnce()
{
    for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        if (!IsCCMPageCode(kClasses[i].Code))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kClasses[j].Code == kClasses[i].Code)
                return false;
    }
    return true;
}
static_assert(allBookCodesOnce(), "a page class is listed twice or under a code outside 1 to 58");
static_assert(std::size(kClasses) == 58, "every page kind code 1 to 58 has its page class");

}  // namespace

const TCCMPageClass* FindCCMFrameClass(int code)
{
    for (const TCCMPageClass& cls : kClasses)
        if (cls.Code == code)
            return &cls;
    return nullptr;
}

ECCMPageCode::ECCMPageCode(int code, const QString& message)
    : std::runtime_error(message.toStdString()), m_code(code)
{
}

const TCCMPageClass& GetCCMFrameClass(int code)
{
    const TCCMPageClass* cls = FindCCMFrameClass(code);
    if (!cls)
        throw ECCMPageCode(code, QStringLiteral("檢查表代碼%1不存在(應為1至58)").arg(code));
    return *cls;
}

}  // namespace casedesk::books

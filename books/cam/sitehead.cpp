#include "books/cam/sitehead.h"

namespace casedesk::books {

int SitePageHead::TitlePointSize(const QString& title) const
{
    if (longTitleLength > 0 && title.size() >= longTitleLength)
        return longTitlePointSize;
    return titlePointSize;
}

const SitePageHead& PlanReviewSiteHead()
{
    static const SitePageHead head{QStringLiteral("CAMPAGENOTE"), 16, 31, 12};
    return head;
}

}  // namespace casedesk::books

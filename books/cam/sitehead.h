#pragma once
// How a book heads its site-table pages (codes 51 to 73). The plan-review and the site-inspection
// books draw the same site pages, cell for cell and element for element; only the head differs:
// which field of the page record holds the note shown in report mode, and how large the title is.
// The book supplies its head when it creates a page:
//
//   std::make_unique<TCAM51Frame>(xdCAM, xdCAMPage);                          // plan-review head
//   std::make_unique<TCAM51Frame>(xdCase, xdPage, head);                       // another book's

#include <QString>

namespace casedesk::books {

struct SitePageHead {
    // The page-record field holding the note written above the title in report mode.
    QString noteField;
    // The title's size in points ...
    int titlePointSize = 16;
    // ... and, from this many characters on (0: never), the size of a long title.
    int longTitleLength = 0;
    int longTitlePointSize = 16;

    int TitlePointSize(const QString& title) const;
};

// The plan-review book's head: the note from CAMPAGENOTE; titles of 16 points, 12 points from
// 31 characters on (as every plan-review page title).
const SitePageHead& PlanReviewSiteHead();

}  // namespace casedesk::books

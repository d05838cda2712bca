#pragma once
// The form pages a new database starts with (the pages of the seeded cases, the saved pages, the
// names of the page catalogue), made from each page's own class through the page document: a
// catalogue entry is named by the title its page writes, and each value is typed into the cell
// the page's captions head, whatever number the page gives that cell (pages/pagefill.h).

#include "pages/pagedocument.h"

#include <QString>

namespace casedesk::localserver::seed {

// The catalogue name of a page kind: the title its page writes, blanks removed.
QString PageKindName(pages::PageBook book, int code);

// The page-data text of a seeded page of that kind: a filled-in example of the form. Throws
// std::invalid_argument for a kind the seed has no example of.
QString ExamplePageData(pages::PageBook book, int code);

}  // namespace casedesk::localserver::seed

#pragma once
// Choosing pages for a case without the dialog: the three sources of one book (its catalogue of
// page kinds, the user's saved pages and his company's saved pages, on the public data module)
// and the ordered list of chosen pages the case frame appends, one page record per entry.
//
//   PageSelectSources sources(connection, PageBook::InspectionReport);
//   PageSelection chosen;
//   if (sources.CanAddPage(PageSource::Personal))
//       chosen.Add(sources.CurrentPage(PageSource::Personal));   // reads the saved page's text
//   for (const PageSelectEntry& e : chosen.Entries()) ...append a page of e.Data.ID...

#include "pages/bookdatasets.h"

#include <QString>

#include <vector>

namespace casedesk::pages {

// One chosen page: its kind, where the book shows it, and the page-data text it starts with
// (empty for a standard page).
struct TPageSelectData {
    int ID = 0;       // page kind code
    int MainSeq = 0;  // the catalogue's display sequence
    int SubSeq = 0;   // and sub-sequence
    QString PageData;
};

// An entry of the chosen list: the name it shows and its page.
struct PageSelectEntry {
    QString Name;
    TPageSelectData Data;
};

// The sources, in the order of the dialog's tabs.
enum class PageSource {
    Standard,  // "標準頁面": the catalogue
    Personal,  // "個人自訂頁面": the user's saved pages
    Company,   // "公司自訂頁面": the saved pages of the user's company
};

class PageSelectSources {
public:
    // Opens the catalogue (only its name column shown) and both lists, on the connection and
    // owned by it.
    PageSelectSources(pubrm::TPubRMDataSnapConnection* connection, PageBook book);

    PageBook Book() const { return m_book; }
    pubrm::TBasePubRMCDS* Source(PageSource source) const;
    // The content of one saved page, open only while it is read.
    pubrm::TBasePubRMCDS* Contents() const { return m_contents; }

    bool CanAddPage(PageSource source) const;
    // The current row of the source as a page to add: a standard page with the catalogue's
    // sequences and no text; a saved page with its stored text (empty when it has none) and,
    // for inspection reports only, its kind's sequences (0 and 0 for the other books). A
    // failure to read the text raises; the content is closed again in any case.
    PageSelectEntry CurrentPage(PageSource source) const;

private:
    PageBook m_book;
    pubrm::TBasePubRMCDS* m_catalogue;
    pubrm::TBasePubRMCDS* m_personal;
    pubrm::TBasePubRMCDS* m_company;
    pubrm::TBasePubRMCDS* m_contents;
};

// The chosen pages in the order they were added, whichever source each came from; the same
// page added twice is two entries.
class PageSelection {
public:
    void Add(PageSelectEntry entry) { m_entries.push_back(std::move(entry)); }
    // Removes the entry at index (0-based); nothing for an index out of range.
    void Remove(int index);
    int Count() const { return int(m_entries.size()); }
    const std::vector<PageSelectEntry>& Entries() const { return m_entries; }

private:
    std::vector<PageSelectEntry> m_entries;
};

}  // namespace casedesk::pages

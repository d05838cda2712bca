#pragma once
// A stored form page: the page-data text held in a field of a page record, the page of the right
// book built for its page kind code, and the text written back only when editing changed it.
// Every window that opens a stored page goes through here; none reads or writes page-data text
// on its own.
//
//   pages::PageDocument page(pages::PageBook::PlanReview, codeField->AsInteger(),
//                            *cdCAMPage->FieldByName("CAMDATA"), {&caseRecord, &pageRecord});
//   if (pages::EditPageDocument(page, caption, this))   // pages/widgets: the page in a dialog
//       page.WriteBack();                               // only when SortedData differs
//
// Without widgets the page lays out on any controller, e.g. the recording one:
//
//   auto& c = page.Open<ebook::TEBookRecControler>(ebook::EBookMode::Edit);
//   c.SetElementValue(5, u"x");
//   page.Changed();   // true

#include "ebook/bookrecord.h"
#include "ebook/controler.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace casedesk::data {
class Field;
}

namespace casedesk::pages {

// The books a stored page belongs to, numbered as the saved-pages export file numbers them.
enum class PageBook {
    PlanReview = 1,        // 審查案件
    SiteInspection = 2,    // 勘查案件
    InspectionReport = 3,  // 檢修申報
};

// Raised for a page kind code the book has no page for; the message names the book and the code.
class EPageCode : public std::runtime_error {
public:
    EPageCode(PageBook book, int code);
    PageBook Book() const { return m_book; }
    int Code() const { return m_code; }

private:
    PageBook m_book;
    int m_code;
};

// Throws EPageCode when the book has no page for the code.
void CheckPageCode(PageBook book, int code);

// What a page may read: the case record, the page record and, for inspection reports, the
// attachment records. Each may be absent (a saved page reads none); the caller keeps them alive
// while the page is opened.
struct PageRecords {
    const ebook::BookRecord* Case = nullptr;
    const ebook::BookRecord* Page = nullptr;
    const ebook::BookRecord* Attachments = nullptr;
};

class PageDocument {
public:
    // The page of kind code in book, its stored text read from pageData (the page-data field of
    // the page's current record; empty text when there is no record). Throws EPageCode for a code
    // the book has no page for, before anything is read. The field stays the one WriteBack writes.
    PageDocument(PageBook book, int code, data::Field& pageData, PageRecords records = {});
    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    PageBook Book() const { return m_book; }
    int Code() const { return m_code; }
    const QString& StoredText() const { return m_storedText; }

    // Lays the page out on a new controller C made from args followed by the stored text (the
    // edit or view controller of ebook/widgets, the recording controller) and keeps it, replacing
    // one opened before. When the page fails to build, the exception propagates and no
    // controller is kept.
    template <class C, class... Args>
    C& Open(Args&&... args);
    // The controller of the last Open; nullptr before and after Close.
    ebook::TEBookControler* Controler() const { return m_controler.get(); }
    // Drops the opened controller and what was edited on it: the text is the stored one again.
    void Close() { m_controler.reset(); }

    // The page-data text as it stands now, sorted: the opened controller's, the stored text
    // while none is open.
    QString SortedData() const;
    // Whether SortedData differs from the stored text (exact, case-sensitive comparison).
    bool Changed() const;
    // Writes SortedData into the page-data field when Changed; true when it wrote (the written
    // text is then the stored text). Unchanged, the dataset is not touched at all (not even put
    // in edit state). A record in browse state is edited, given the new text and posted (an
    // empty dataset gets its first record, as Edit does); a record the caller is already editing
    // or inserting gets the text and is left for the caller to post. Only this one field is
    // written.
    bool WriteBack();

private:
    std::unique_ptr<ebook::TEBook> CreatePage() const { return m_createPage(); }

    PageBook m_book;
    int m_code;
    data::Field* m_pageData;
    QString m_storedText;
    std::function<std::unique_ptr<ebook::TEBook>()> m_createPage;
    std::unique_ptr<ebook::TEBookControler> m_controler;
};

template <class C, class... Args>
C& PageDocument::Open(Args&&... args)
{
    auto controler = std::make_unique<C>(std::forward<Args>(args)..., QStringView(m_storedText));
    C& opened = *controler;
    controler->LoadEBook(CreatePage());
    m_controler = std::move(controler);
    return opened;
}

}  // namespace casedesk::pages

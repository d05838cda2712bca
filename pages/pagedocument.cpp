/*
 * Ties one page of a book to the dataset field that stores its text. The constructor picks a
 * factory for the page's code and remembers the stored text; Changed() and WriteBack() compare the
 * current text with that copy.
 */
#include "pages/pagedocument.h"

#include "books/campageclass.h"
#include "books/cbm/cbmpageclass.h"
#include "books/ccm/ccmpageclass.h"
#include "platform/data/clientdataset.h"
#include "platform/data/field.h"

namespace casedesk::pages {
namespace {

QString unknownCodeMessage(PageBook book, int code)
{
    const char16_t* text = u"檢修申報表單代碼%1不存在(應為1至58)";
    if (book == PageBook::PlanReview)
        text = u"審查案件表單代碼%1不存在(應為1至34或51至73)";
    else if (book == PageBook::SiteInspection)
        text = u"勘查案件表單代碼%1不存在(應為1至25或51至73)";
    return QString::fromUtf16(text).arg(code);
}

// How the book of the page builds the page of a code; throws EPageCode when it has none.
std::function<std::unique_ptr<ebook::TEBook>()> pageFactory(PageBook book, int code, const PageRecords& r)
{
    // The factories capture the records by value, so they can run after the caller's PageRecords
    // is gone. A code without a class leaves the switch and reaches the throw.
    switch (book) {
        case PageBook::PlanReview:
            if (const books::TCAMPageClass* cls = books::CAMPageClass(code))
                return [cls, r] { return cls->Create(r.Case, r.Page); };
            break;
        case PageBook::SiteInspection:
            if (const books::cbm::TCBMPageClass* cls = books::cbm::CBMPageClass(code))
                return [cls, r] { return cls->Create(r.Case, r.Page); };
            break;
        case PageBook::InspectionReport:
            if (const books::TCCMPageClass* cls = books::FindCCMFrameClass(code))
                return [cls, r] { return cls->Create(r.Case, r.Page, r.Attachments); };
            break;
    }
    throw EPageCode(book, code);
}

}  // namespace

EPageCode::EPageCode(PageBook book, int code)
    : std::runtime_error(unknownCodeMessage(book, code).toStdString()), m_book(book), m_code(code)
{
}

void CheckPageCode(PageBook book, int code)
{
    // Only the lookup matters: the factory is discarded without creating a page, so empty records
    // will do.
    pageFactory(book, code, {});
}

PageDocument::PageDocument(PageBook book, int code, data::Field& pageData, PageRecords records)
    : m_book(book), m_code(code), m_pageData(&pageData), m_createPage(pageFactory(book, code, records))
{
    m_storedText = pageData.AsString();
}

PageDocument::~PageDocument() = default;

QString PageDocument::SortedData() const
{
    // Without a controler the text is the stored one, so Changed() is false and WriteBack() does
    // nothing.
    return m_controler ? m_controler->SortedData() : m_storedText;
}

bool PageDocument::Changed() const
{
    return SortedData() != m_storedText;
}

bool PageDocument::WriteBack()
{
    const QString text = SortedData();
    if (text == m_storedText)
        return false;
    data::ClientDataSet& dataSet = *m_pageData->DataSet();
    // Post only an edit started here; a record the caller is editing stays the caller's.
    const bool editHere = dataSet.State() == data::DataSetState::Browse;
    if (editHere)
        dataSet.Edit();
    try {
        m_pageData->setAsString(text);
    } catch (...) {
        // Cancels only an edit begun here; m_storedText keeps its old value, so the change still
        // counts as unsaved.
        if (editHere)
            dataSet.Cancel();
        throw;
    }
    if (editHere)
        dataSet.Post();
    // Updated only after Post() has succeeded, so a failed Post() leaves Changed() true.
    m_storedText = text;
    return true;
}

}  // namespace casedesk::pages

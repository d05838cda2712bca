/*
 * Turns the current row of one of a book's three page lists into an entry for the chosen list. The
 * three lists are opened in the constructor and stay open; the fourth dataset, which holds page
 * text, is opened for one saved page at a time. CurrentPage reads whatever row is current, so
 * CanAddPage is asked first. A finished entry no longer depends on the datasets.
 */
#include "pages/pageselection.h"

namespace casedesk::pages {
namespace {

QVariant FieldValue(const TServerGenCDS& dataSet, const QString& name)
{
    return dataSet.ClientDataSet()->FieldByName(name)->Value();
}

int FieldInteger(const TServerGenCDS& dataSet, const QString& name)
{
    return dataSet.ClientDataSet()->FieldByName(name)->AsInteger();
}

}  // namespace

PageSelectSources::PageSelectSources(pubrm::TPubRMDataSnapConnection* connection, PageBook book)
    : m_book(book),
      m_catalogue(CreateBookDataSet(connection, book, "Code")),
      m_personal(CreateBookDataSet(connection, book, "UserCodeList")),
      m_company(CreateBookDataSet(connection, book, "CompCodeList")),
      m_contents(CreateBookDataSet(connection, book, "CodePage"))
{
    for (const char* hidden : {"DISP", "SUBDISP", "VER", "DATE", "MEMO"})
        m_catalogue->ClientDataSet()->FieldByName(BookField(book, hidden))->setVisible(false);
    m_catalogue->Open();
    m_personal->Open();
    m_company->Open();
}

pubrm::TBasePubRMCDS* PageSelectSources::Source(PageSource source) const
{
    // Company leaves the switch by break and shares the return below it, so the function ends in a
    // return whatever value comes in.
    switch (source) {
        case PageSource::Standard:
            return m_catalogue;
        case PageSource::Personal:
            return m_personal;
        case PageSource::Company:
            break;
    }
    return m_company;
}

bool PageSelectSources::CanAddPage(PageSource source) const
{
    const pubrm::TBasePubRMCDS* rows = Source(source);
    return rows->Active() && !rows->IsEmpty();
}

PageSelectEntry PageSelectSources::CurrentPage(PageSource source) const
{
    const pubrm::TBasePubRMCDS& rows = *Source(source);
    PageSelectEntry entry;
    entry.Data.ID = CurrentCode(rows, m_book);
    if (source == PageSource::Standard) {
        entry.Name = FieldValue(rows, BookField(m_book, "NAME")).toString();
        entry.Data.MainSeq = FieldInteger(rows, BookField(m_book, "DISP"));
        entry.Data.SubSeq = FieldInteger(rows, BookField(m_book, "SUBDISP"));
        return entry;
    }
    entry.Name = FieldValue(rows, QStringLiteral("PAGENAME")).toString();
    if (m_book == PageBook::InspectionReport) {
        entry.Data.MainSeq = FieldInteger(rows, QStringLiteral("CCMDISP"));
        entry.Data.SubSeq = FieldInteger(rows, QStringLiteral("CCMSUBDISP"));
    }
    // The dataset takes the page's key as a parameter, so it is set before OpenForStep opens the
    // dataset. When no row comes back, PageData keeps its initial empty string.
    m_contents->Params()
        .ParamByName(QStringLiteral("PAGEGUID"))
        .setAsString(FieldValue(rows, QStringLiteral("PAGEGUID")).toString());
    OpenForStep open(*m_contents);
    if (!m_contents->IsEmpty())
        entry.Data.PageData = FieldValue(*m_contents, QStringLiteral("PAGEDATA")).toString();
    return entry;
}

void PageSelection::Remove(int index)
{
    // Later entries move down by one: of three entries, removing index 0 turns index 1 into 0. A
    // caller removing several goes from the highest index down.
    if (index >= 0 && index < Count())
        m_entries.erase(m_entries.begin() + index);
}

}  // namespace casedesk::pages

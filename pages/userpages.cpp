/*
 * Keeps a user's saved pages for each book: copying, deleting, editing, exporting and importing
 * them. The datasets form a chain, catalogue to pages to contents, so moving the catalogue row
 * changes which pages are listed, and moving the page row changes which content is seen. Changes
 * are posted locally and then sent through ApplyAll, which throws when the server refuses any;
 * guard objects put cursors and unsent rows back when a step ends early. UserPageSet spreads the
 * rows of a file over the books and collects those that fit none.
 */
#include "pages/userpages.h"

#include "framework/core/guid.h"
#include "platform/data/dataerror.h"
#include "platform/text/cp950.h"

#include <QStringList>

namespace casedesk::pages {
namespace {

const QString kPageKey = QStringLiteral("PAGEGUID");

data::Field* FieldOf(const TServerGenCDS& dataSet, const QString& name)
{
    return dataSet.ClientDataSet()->FieldByName(name);
}

// Sends the dataset's changes; a refused row raises the server's word (the step that sent them
// takes them back, or sends them again).
void ApplyAll(pubrm::TBasePubRMCDS& dataSet, int maxErrors)
{
    // ApplyUpdates returns the number of rows that failed, so anything but 0 is a refusal. The
    // server's own message is preferred; the fixed text stands in when there is none.
    if (dataSet.ApplyUpdates(maxErrors) == 0)
        return;
    const QString reason = dataSet.LastReconcileMessage();
    throw data::DataSetError(reason.isEmpty() ? QStringLiteral("伺服器拒絕了自訂頁面的異動") : reason);
}

// A walk over a dataset that the grids do not follow; the grid's row comes back at the end.
class HeldCursor {
public:
    // An empty dataset has no row to mark; its empty bookmark tells the destructor to restore
    // nothing.
    explicit HeldCursor(pubrm::TBasePubRMCDS& dataSet)
        : m_dataSet(dataSet), m_mark(dataSet.IsEmpty() ? data::Bookmark() : dataSet.Bookmark())
    {
        dataSet.DisableControls();
    }
    ~HeldCursor()
    {
        // The catch keeps a failed restore from leaving the destructor, and lets EnableControls
        // run so that it still balances the DisableControls above.
        try {
            if (!m_mark.isEmpty() && m_dataSet.ClientDataSet()->BookmarkValid(m_mark))
                m_dataSet.setBookmark(m_mark);
        } catch (const data::DataSetError&) {
            // The row is gone from view: the cursor stays where the walk left it.
        }
        m_dataSet.EnableControls();
    }
    HeldCursor(const HeldCursor&) = delete;
    HeldCursor& operator=(const HeldCursor&) = delete;

private:
    pubrm::TBasePubRMCDS& m_dataSet;
    data::Bookmark m_mark;
};

QString BookCaption(int sys)
{
    switch (sys) {
        case int(PageBook::PlanReview):
            return QStringLiteral("審查案件");
        case int(PageBook::SiteInspection):
            return QStringLiteral("勘查案件");
        case int(PageBook::InspectionReport):
            return QStringLiteral("檢修申報");
        // An imported file can carry any integer as its book number, and the note on skipped rows
        // still has to show it.
        default:
            return QStringLiteral("案件類別%1").arg(sys);
    }
}

}  // namespace

// One book ------------------------------------------------------------------------------------------

UserPageBook::UserPageBook(pubrm::TPubRMDataSnapConnection* connection, PageBook book, const QString& userId)
    : m_book(book),
      m_userId(userId),
      m_catalogue(CreateBookDataSet(connection, book, "Code")),
      m_pages(CreateBookDataSet(connection, book, "CodeUser")),
      m_contents(CreateBookDataSet(connection, book, "CodePage"))
{
    const QString code = BookField(book, "CODEID");
    m_catalogue->Open();
    m_pages->LinkToMaster(m_catalogue->NewDataSource(), {FieldOf(*m_catalogue, code)}, {PageField("CODEID")},
                          0);
    // The key is made here, when the row is appended, so a content row can be tied to a new page
    // before anything has been sent.
    m_pages->ClientDataSet()->OnNewRecord = [](data::ClientDataSet& pages) {
        pages.FieldByName(kPageKey)->setAsString(NewGuidString());
    };
    m_pages->Open();
    // Linked but not opened: each step that needs page text opens the contents itself.
    m_contents->LinkToMaster(m_pages->NewDataSource(), {FieldOf(*m_pages, kPageKey)},
                             {FieldOf(*m_contents, kPageKey)}, 0);
}

data::Field* UserPageBook::PageField(const char* name) const
{
    // The code field's name depends on the book; the other page fields go by the same name in all
    // of them.
    const QString field =
        QLatin1String(name) == QLatin1String("CODEID") ? BookField(m_book, name) : QLatin1String(name);
    return FieldOf(*m_pages, field);
}

bool UserPageBook::InCatalogue(int code) const
{
    const QString field = BookField(m_book, "CODEID");
    // Lookup asks for the code field itself, so a valid result means the code exists. It leaves
    // the catalogue's current row, and with it the listed pages, alone.
    return m_catalogue->ClientDataSet()->Lookup(field, code, field).isValid();
}

void UserPageBook::CopyUserPage()
{
    if (!HasUserPages())
        return;
    OpenForStep open(*m_contents);
    data::Field* pageData = FieldOf(*m_contents, QStringLiteral("PAGEDATA"));
    // Text and name are read before the Append below, which makes the new, still blank row the
    // current one.
    const QString text = m_contents->IsEmpty() ? QString() : pageData->AsString();
    const QString name = PageField("PAGENAME")->AsString();

    UnsentChanges unsent{m_pages, m_contents};
    m_pages->Append();
    PageField("USERID")->setAsString(m_userId);
    PageField("PAGENAME")->setAsString(name);
    m_pages->Post();
    m_contents->Append();
    pageData->setAsString(text);
    m_contents->Post();
    ApplyAll(*m_contents, 0);
    ApplyAll(*m_pages, 0);
    // Reached only when both sends succeeded; an exception on the way skips it, and the guard goes
    // out of scope without having been told.
    unsent.Sent();
}

bool UserPageBook::DeleteUserPage()
{
    return HasUserPages() && m_pages->AskDeleteRecord(true);
}

void UserPageBook::ExportTo(std::vector<SavedPageRow>& rows)
{
    // The order of these guards matters. Locals are destroyed in reverse, so the catalogue gets
    // its row back first, which lists the right pages again, and only then is the page's bookmark
    // looked for in that list.
    HeldCursor pagesHeld(*m_pages);
    HeldCursor catalogueHeld(*m_catalogue);
    OpenForStep open(*m_contents);
    data::Field* pageData = FieldOf(*m_contents, QStringLiteral("PAGEDATA"));
    // The inner loop sees only the pages of the current catalogue row, so the export follows the
    // catalogue's order. A page without a content row is exported with empty text.
    for (m_catalogue->First(); !m_catalogue->Eof(); m_catalogue->Next())
        for (m_pages->First(); !m_pages->Eof(); m_pages->Next())
            rows.push_back({int(m_book), PageField("CODEID")->AsInteger(), PageField("PAGENAME")->AsString(),
                            m_contents->IsEmpty() ? QString() : pageData->AsString()});
}

void UserPageBook::Import(const std::vector<const SavedPageRow*>& rows)
{
    if (rows.empty())
        return;
    HeldCursor pagesHeld(*m_pages);
    HeldCursor catalogueHeld(*m_catalogue);
    OpenForStep open(*m_contents);
    data::Field* pageData = FieldOf(*m_contents, QStringLiteral("PAGEDATA"));
    const QString code = BookField(m_book, "CODEID");

    UnsentChanges unsent{m_pages, m_contents};
    for (const SavedPageRow* row : rows) {
        // The new page takes its form code from the current catalogue row through the link, so the
        // catalogue must stand on that code before the Append.
        if (!m_catalogue->Locate(code, row->code))
            throw data::DataSetError(QStringLiteral("表單代碼%1不在頁面清單中").arg(row->code));
        m_pages->Append();
        PageField("USERID")->setAsString(m_userId);
        PageField("PAGENAME")->setAsString(row->name);
        m_pages->Post();
        m_contents->Append();
        pageData->setAsString(row->data);
        m_contents->Post();
    }
    // All rows of the book are posted locally first and sent together, so an unknown code found in
    // the loop stops the import before this book has sent anything.
    ApplyAll(*m_pages, 0);
    ApplyAll(*m_contents, 0);
    unsent.Sent();
}

// Adding and editing -------------------------------------------------------------------------------

UserPageEdit::Undo::~Undo()
{
    // A row the server never took goes: a new page disappears, an edited name comes back.
    if (book.m_pages->PostCheck())
        book.m_pages->Cancel();
    // After a commit that went through there are no changes left to count, so the saved page stays
    // as it is.
    if (book.m_pages->ChangeCount() > 0)
        book.m_pages->CancelUpdates();
    book.m_contents->Close();
}

UserPageEdit::UserPageEdit(UserPageBook& book, bool append) : m_undo{book}
{
    // The code comes from the catalogue row and is checked before the page list is touched, so a
    // kind without a page leaves no half-made row behind.
    const int code = CurrentCode(*book.m_catalogue, book.m_book);
    CheckPageCode(book.m_book, code);
    if (append) {
        book.m_pages->Append();
        book.PageField("USERID")->setAsString(book.m_userId);
    } else {
        book.m_pages->Edit();
    }
    // Kept so that a later Commit can find the row again if the list's cursor has moved in the
    // meantime.
    m_key = book.PageField("PAGEGUID")->AsString();
    // Opened after the page row is in place, because the contents follow that row's key. They stay
    // open while the document lives, since WriteBack writes into their field.
    book.m_contents->Open();
    m_document = std::make_unique<PageDocument>(book.m_book, code,
                                                *FieldOf(*book.m_contents, QStringLiteral("PAGEDATA")));
}

UserPageEdit::~UserPageEdit() = default;

QString UserPageEdit::PageName() const
{
    return m_undo.book.PageField("PAGENAME")->AsString();
}

void UserPageEdit::Commit(const QString& name)
{
    UserPageBook& book = m_undo.book;
    if (const QString problem = UserPageNameProblem(name); !problem.isEmpty())
        throw data::DataSetError(problem);
    // What the server did not take (it cannot be reached, or refuses) stays unsent here, so a
    // dialog that commits from its confirm step stays open and commits again; ending without a
    // commit that went through takes it back.
    if (!book.m_pages->PostCheck()) {
        // The row a refusal's reconcile choice took back is gone: nothing to commit it into.
        if (book.PageField("PAGEGUID")->AsString() != m_key && !book.m_pages->Locate(kPageKey, m_key))
            throw data::DataSetError(QStringLiteral("這筆自訂頁面已不在清單中, 請重新讀取資料"));
        // The constructor left the row in edit state, so a first commit skips this block. After a
        // failed attempt the row is already posted and has to be put back into edit state.
        book.m_pages->Edit();
    }
    book.PageField("PAGENAME")->setAsString(name);
    book.m_pages->Post();
    ApplyAll(*book.m_pages, -1);
    // WriteBack reports true only when it wrote. If the send then fails, the next commit finds the
    // text unchanged and gets false, so the change count is what makes the text go out again.
    if (m_document->WriteBack() || book.m_contents->ChangeCount() > 0)
        ApplyAll(*book.m_contents, -1);
}

QString UserPageNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("請輸入自定表名");
    // Measured in encoded bytes, against the same limit that the export file's name field has.
    if (text::ansiLength(name) > kSavedPageNameBytes)
        return QStringLiteral("自定表名不可超過%1個位元組(中文字算2個)").arg(kSavedPageNameBytes);
    return QString();
}

// The three books ----------------------------------------------------------------------------------

UserPageSet::UserPageSet(pubrm::TPubRMDataSnapConnection* connection, const QString& userId)
{
    // Book finds its entry by number minus one, so kPageBooks must list the books in the order of
    // their numbers.
    for (PageBook book : kPageBooks)
        m_books.push_back(std::make_unique<UserPageBook>(connection, book, userId));
}

UserPageBook& UserPageSet::Book(PageBook book) const
{
    return *m_books.at(size_t(int(book) - 1));
}

std::vector<SavedPageRow> UserPageSet::Export() const
{
    std::vector<SavedPageRow> rows;
    for (const auto& book : m_books)
        book->ExportTo(rows);
    return rows;
}

UserPageSet::ImportResult UserPageSet::Import(const std::vector<SavedPageRow>& rows) const
{
    ImportResult result;
    // One list per book, holding pointers into rows, which must therefore stay unchanged until the
    // imports below are done. A row with sys 2 goes to planned[1].
    std::vector<const SavedPageRow*> planned[std::size(kPageBooks)];
    for (const SavedPageRow& row : rows) {
        // The range is tested before the number is cast and used as an index, so a row with sys 0
        // or 4 ends up among the skipped ones.
        const bool ours = row.sys >= 1 && row.sys <= int(std::size(kPageBooks));
        if (ours && Book(PageBook(row.sys)).InCatalogue(row.code))
            planned[row.sys - 1].push_back(&row);
        else
            result.skipped.push_back(row);
    }
    // Each book sends its own rows. If one throws, the books before it have already been imported
    // and no result is returned.
    for (PageBook book : kPageBooks) {
        Book(book).Import(planned[int(book) - 1]);
        result.imported += int(planned[int(book) - 1].size());
    }
    return result;
}

QString ImportNote(const UserPageSet::ImportResult& result)
{
    QStringList lines;
    lines << QStringLiteral("已匯入%1頁自訂頁面。").arg(result.imported);
    if (!result.skipped.empty()) {
        lines << QStringLiteral("下列%1頁的表單不在頁面清單中，未匯入:").arg(result.skipped.size());
        // The name is filled in last, so a percent sign followed by a digit inside it is not taken
        // for a placeholder.
        for (const SavedPageRow& row : result.skipped)
            lines << QStringLiteral("%1 表單代碼%2 %3").arg(BookCaption(row.sys)).arg(row.code).arg(row.name);
    }
    return lines.join(u'\n');
}

}  // namespace casedesk::pages

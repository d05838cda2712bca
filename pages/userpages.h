#pragma once
// The saved pages without their window: the user's named copies of book pages, per book and
// page kind, on the public data module. Per book (UserPageBook): the catalogue of page kinds,
// the user's saved pages of the catalogue's current kind, and the content of the current saved
// page (its page-data text; a page whose form was never filled has none); adding, editing,
// copying and deleting a saved page; its rows for the export file and the import of such rows.
// For all three books (UserPageSet): the export and the import of the file's rows.
//
// Every change reaches the server at once; a step that fails or that the server refuses takes
// back what it had not sent yet, so no half-made page stays behind on the client (an edit keeps
// it while it may commit again).
//
//   UserPageSet pages(connection, user.UserID());
//   UserPageBook& cam = pages.Book(PageBook::PlanReview);
//   cam.Catalogue()->Locate("CAMCODEID", 2);
//   UserPageEdit edit(cam, /*append=*/true);            // EPageCode for a kind without page
//   ...edit edit.Document() in the page dialog...
//   edit.Commit(QStringLiteral("常用概要表"));

#include "pages/bookdatasets.h"
#include "pages/pagedocument.h"
#include "pages/savedpagesfile.h"

#include <QString>

#include <memory>
#include <vector>

namespace casedesk::pages {

class UserPageBook {
public:
    // Opens the book's catalogue and the saved pages of its first kind, on the connection and
    // owned by it; userId: the owner of the pages made here.
    UserPageBook(pubrm::TPubRMDataSnapConnection* connection, PageBook book, const QString& userId);

    PageBook Book() const { return m_book; }
    // The catalogue of page kinds (cdXCode).
    pubrm::TBasePubRMCDS* Catalogue() const { return m_catalogue; }
    // The user's saved pages of the catalogue's current kind (cdXCodeUser).
    pubrm::TBasePubRMCDS* UserPages() const { return m_pages; }
    // The content of the current saved page (cdXCodePage); open only while a step needs it.
    pubrm::TBasePubRMCDS* PageContents() const { return m_contents; }
    const QString& UserID() const { return m_userId; }

    bool HasCatalogueRow() const { return !m_catalogue->IsEmpty(); }
    bool HasUserPages() const { return m_pages->Active() && !m_pages->IsEmpty(); }
    bool InCatalogue(int code) const;

    // A copy of the current saved page under the same name and a new key, with the same
    // page-data text (an empty one when the page has none). Nothing without a current page.
    void CopyUserPage();
    // Asks "刪除本筆資料 ?" and deletes the current saved page (the server drops its content
    // with it); true when deleted.
    bool DeleteUserPage();

    // Appends the book's saved pages for the export file: by the catalogue's order, then by the
    // saved pages' order within each kind.
    void ExportTo(std::vector<SavedPageRow>& rows);
    // Adds each row as a new saved page of the user, with a content row even when its text is
    // empty, then sends the saved pages and after them their content. Every row's code must be
    // in the catalogue.
    void Import(const std::vector<const SavedPageRow*>& rows);

private:
    friend class UserPageEdit;
    data::Field* PageField(const char* name) const;

    PageBook m_book;
    QString m_userId;
    pubrm::TBasePubRMCDS* m_catalogue;
    pubrm::TBasePubRMCDS* m_pages;
    pubrm::TBasePubRMCDS* m_contents;
};

// Adding a saved page of the catalogue's current kind, or editing the current one: the saved
// page's row in edit, its content open, and the page document of its form. Ending without
// Commit drops the step: a new page disappears, an edited name comes back.
class UserPageEdit {
public:
    // Throws EPageCode, naming the code, when the book has no page for the kind; nothing has
    // changed then. The catalogue must have a row (and, to edit, the kind a saved page).
    UserPageEdit(UserPageBook& book, bool append);
    ~UserPageEdit();
    UserPageEdit(const UserPageEdit&) = delete;
    UserPageEdit& operator=(const UserPageEdit&) = delete;

    // The form of the page, holding the stored page-data text (empty for a new page).
    PageDocument& Document() { return *m_document; }
    // The stored name (empty for a new page).
    QString PageName() const;
    // Stores the name and sends the saved page's row; then, only when the form's text differs
    // from the stored one, writes it into the content (a first content row for a page without
    // one) and sends that. When a row does not reach the server, or the server refuses it, the
    // failure goes on and what was not sent is kept for Commit to send again; ending the edit
    // without that takes it back.
    void Commit(const QString& name);

private:
    // Cancels an unsent saved-page row and closes the content, on every way out.
    struct Undo {
        UserPageBook& book;
        ~Undo();
    };
    Undo m_undo;
    QString m_key;  // the saved page's PAGEGUID
    std::unique_ptr<PageDocument> m_document;
};

// What is wrong with a saved page's name ("請輸入自定表名" when empty, too long for 60 CP950
// bytes); empty when it will do.
QString UserPageNameProblem(const QString& name);

// The three books' saved pages of one user.
class UserPageSet {
public:
    UserPageSet(pubrm::TPubRMDataSnapConnection* connection, const QString& userId);

    UserPageBook& Book(PageBook book) const;

    // Every saved page of the user, for the export file: plan review, site inspection, then
    // inspection report, each in its catalogue's order.
    std::vector<SavedPageRow> Export() const;

    struct ImportResult {
        int imported = 0;
        std::vector<SavedPageRow> skipped;  // another case kind, or a kind not in the catalogue
    };
    // Adds the rows as the user's saved pages, book by book; rows of other case kinds and of page
    // kinds the book's catalogue does not have are skipped. Sorted out before anything is sent;
    // when a book fails, the books before it stay imported.
    ImportResult Import(const std::vector<SavedPageRow>& rows) const;

private:
    std::vector<std::unique_ptr<UserPageBook>> m_books;
};

// The note on an import that skipped rows: how many were imported and which were skipped, by
// case kind, code and name.
QString ImportNote(const UserPageSet::ImportResult& result);

}  // namespace casedesk::pages

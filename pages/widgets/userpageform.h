#pragma once
// The saved-pages window "常用頁面設定" (TKaUserPageForm): a module window with one tab per
// book, "審查案件", "勘查案件" and "檢修申報", each showing the catalogue of page kinds and, beside
// it, the user's saved pages of the selected kind; buttons to add, edit (name and form), copy and
// delete a saved page, and to export all saved pages into one file and import such a file. The
// rules are the saved pages' of pages/userpages.h; the window gathers the user's choices.
//
// The main menu's "常用頁面設定" shows the one window (RegisterUserPageForm, called at the
// program's start); closing it frees it and clears KaUserPageForm.

#include "framework/gui/layout.h"
#include "pages/userpages.h"
#include "pages/widgets/pagedialog.h"
#include "pages/widgets/pubrmsession.h"
#include "shell/mdibase.h"

#include <QPointer>

#include <memory>

namespace casedesk {
class TevRecordGridView;
}

namespace casedesk::pages {

// The name-and-form dialog: the name above the page's form; the confirm button waits for a name.
class TKaUserPageDialog : public TPageDocumentDialog {
    Q_OBJECT
public:
    TKaUserPageDialog(PageDocument& document, const QString& pageName, QWidget* AOwner = nullptr);

    TevTextEdit* edPageName = nullptr;
    QString PageName() const;

protected:
    void BuildControls() override;
    QWidget* BuildHead() override;
    bool CanFinish() override;

private:
    QString FPageName;
};

class TKaUserPageForm : public TMDIBASE {
    Q_OBJECT
public:
    // On the main window's session.
    TKaUserPageForm();
    explicit TKaUserPageForm(const PubRMSession& session);
    ~TKaUserPageForm() override;

    TevPageControl* PageControl() const { return pcPage; }
    UserPageSet& Pages() const { return *m_pages; }
    // The book of the tab in front.
    UserPageBook& ActiveBook() const;
    TevRecordGridView* CatalogueView(PageBook book) const;
    TevRecordGridView* UserPageView(PageBook book) const;

    // The buttons' steps.
    bool HasUserPages() const;
    void AddUserPage();
    void EditUserPage();
    void CopyUserPage();
    void DeleteUserPage();
    void ExportUserPages();
    void ImportUserPages();

protected:
    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

private:
    // Adds (aAppend) or edits a saved page of the active book in the name-and-form dialog.
    void EditBookUserPage(bool aAppend);

    PubRMSession m_session;
    TevLayOutControl* lcForm = nullptr;
    TevPageControl* pcPage = nullptr;
    TevTabSheet* tsCAM = nullptr;
    TevTabSheet* tsCBM = nullptr;
    TevTabSheet* tsCCM = nullptr;
    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    std::unique_ptr<UserPageSet> m_pages;
    TevRecordGridView* m_catalogueViews[3] = {};
    TevRecordGridView* m_pageViews[3] = {};
};

// The one window of the menu entry; null while there is none.
extern QPointer<TKaUserPageForm> KaUserPageForm;

// The main menu's "常用頁面設定" shows the window (the program's start registers it).
void RegisterUserPageForm();

}  // namespace casedesk::pages

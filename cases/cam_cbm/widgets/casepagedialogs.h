#pragma once
// The page dialogs of the twin case frames (plan review, site inspection): the frame's current
// page of the case's book to edit (with its note and the import of a saved page) or to look at,
// and the user's saved pages of the page's kind. The two modules keep the same fields under their
// own names and read their own book and saved-page lists; the frame hands them over in
// CasePageSets. A page kind code without a page raises pages::EPageCode naming the code, before
// any window.
//
//   TCasePageEditDialog::EditPage<TCAMPageEditDialog>(sets, frame);   // true when CAMDATA was written

#include "framework/gui/dialogs.h"
#include "pages/pagedocument.h"
#include "pages/widgets/pagedialog.h"
#include "platform/data/field.h"

#include <functional>
#include <memory>

namespace casedesk {
class TServerGenCDS;
}

namespace casedesk::pubrm {
class TPubRMDataSnapConnection;
}

namespace casedesk::camrm {

struct CasePageSets {
    pages::PageBook book = pages::PageBook::PlanReview;
    TServerGenCDS* cases = nullptr;  // the case record
    TServerGenCDS* pages = nullptr;  // the page list, on the current page
    data::Field *code = nullptr, *pageData = nullptr, *note = nullptr, *pageName = nullptr;
    // The user's saved pages of a page kind (PAGEGUID, PAGENAME "自定頁面"), on the public
    // module's connection, owned by it.
    std::function<TServerGenCDS*(pubrm::TPubRMDataSnapConnection*, int code)> newSavedPages;
    // The text of the saved page PAGEGUID.
    std::function<QString(pubrm::TPubRMDataSnapConnection*, const QString& pageGuid)> savedPageData;
};

// The current page as a page document, with the case and page records its page reads.
class CasePage {
public:
    explicit CasePage(const CasePageSets& sets);
    ~CasePage();
    pages::PageDocument& Document() { return *m_document; }

private:
    class Record;
    std::unique_ptr<Record> m_case, m_page;
    std::unique_ptr<pages::PageDocument> m_document;
};

class TCasePageEditDialog : public pages::TPageDocumentDialog {
    Q_OBJECT
public:
    TCasePageEditDialog(const CasePageSets& sets, pages::PageDocument& document);

    // The edit dialog Dialog (made from sets and the document) on the current page, captioned with
    // the page kind's name; after a confirmed edit the note is posted and the page text written
    // only when the sorted page-data text differs from it. True when it was written.
    template <class Dialog, class... Args>
    static bool EditPage(const CasePageSets& sets, Args&&... args);

    // "匯入常用頁面": a saved page of the page's kind replaces the editors' values.
    void ImportSavedPage();

protected:
    QWidget* BuildHead() override;
    // The saved-page picker of ImportSavedPage.
    virtual bool ChooseSavedPage(QString& pageData);

    CasePageSets FSets;

private:
    static bool Finish(const CasePageSets& sets, CasePage& page, bool confirmed);
};

class TCasePageViewDialog : public pages::TPageDocumentDialog {
    Q_OBJECT
public:
    TCasePageViewDialog(const CasePageSets& sets, pages::PageDocument& document);

    template <class Dialog, class... Args>
    static void ViewPage(const CasePageSets& sets, Args&&... args)
    {
        CasePage page(sets);
        auto dialog = TEvCustomDialog::Create<Dialog>(std::forward<Args>(args)..., page.Document());
        dialog->SetCaption(sets.pageName->AsString());
        dialog->Execute();
    }
};

// The user's saved pages of the current page's kind; the chosen one is the list's current row.
class TCasePageDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    explicit TCasePageDialog(const CasePageSets& sets);
    ~TCasePageDialog() override;

    // The chosen saved page's page-data text.
    QString ChosenPageData() const;

    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    TServerGenCDS* cdCodeUser = nullptr;

protected:
    void BuildControls() override;
    bool CanFinish() override;

private:
    CasePageSets FSets;
};

template <class Dialog, class... Args>
bool TCasePageEditDialog::EditPage(const CasePageSets& sets, Args&&... args)
{
    CasePage page(sets);
    auto dialog = TEvCustomDialog::Create<Dialog>(std::forward<Args>(args)..., page.Document());
    dialog->SetCaption(sets.pageName->AsString());
    return Finish(sets, page, dialog->Execute());
}

}  // namespace casedesk::camrm

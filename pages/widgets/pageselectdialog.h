#pragma once
// The page-selection dialogs of the case frames: three source tabs on the left, "標準頁面" (the
// book's catalogue), "個人自訂頁面" (the user's saved pages) and "公司自訂頁面" (his company's),
// "加入>>" and "<<移除" in the middle, and the chosen pages on the right in the order they were
// added. One dialog per book over a common base; the sources and the order are pages/
// pageselection.h's.
//
//   auto dialog = TEvCustomDialog::Create<TCCMPageSelectDialog>();
//   if (dialog->Execute())
//       for (const pages::PageSelectEntry& e : dialog->Selection().Entries())
//           ...append a page record of e.Data.ID, e.Data.MainSeq, e.Data.SubSeq, e.Data.PageData...

#include "framework/gui/dialogs.h"
#include "pages/pageselection.h"
#include "pages/widgets/pubrmsession.h"

#include <memory>

namespace casedesk::pages {

class TBasePageSelectDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    // On the main window's session.
    explicit TBasePageSelectDialog(PageBook book, QWidget* AOwner = nullptr);
    TBasePageSelectDialog(PageBook book, const PubRMSession& session, QWidget* AOwner = nullptr);
    ~TBasePageSelectDialog() override;

    // The chosen pages; each entry's text is the page's name, in the order of Selection().
    TevListBox* SelectListBox = nullptr;
    const PageSelection& Selection() const { return m_selection; }
    PageSelectSources& Sources() const { return *m_sources; }
    TevPageControl* SourcePages() const { return xPage; }
    TevAction* AddAction() const { return m_add; }
    TevAction* RemoveAction() const { return m_remove; }

    // "加入>>": the current row of the tab in front, at the end of the list.
    void AddSelectedPage();
    // "<<移除": the selected entry.
    void RemoveSelectedPage();

protected:
    void BuildControls() override;
    bool CanFinish() override;

private:
    PageSource ActiveSource() const;

    PageBook m_book;
    PubRMSession m_session;
    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    std::unique_ptr<PageSelectSources> m_sources;
    PageSelection m_selection;
    TevPageControl* xPage = nullptr;
    TevAction* m_add = nullptr;
    TevAction* m_remove = nullptr;
};

// Plan review.
class TCAMPageSelectDialog : public TBasePageSelectDialog {
    Q_OBJECT
public:
    explicit TCAMPageSelectDialog(QWidget* AOwner = nullptr)
        : TBasePageSelectDialog(PageBook::PlanReview, AOwner)
    {
    }
    explicit TCAMPageSelectDialog(const PubRMSession& session)
        : TBasePageSelectDialog(PageBook::PlanReview, session)
    {
    }
};

// Site inspection.
class TCBMPageSelectDialog : public TBasePageSelectDialog {
    Q_OBJECT
public:
    explicit TCBMPageSelectDialog(QWidget* AOwner = nullptr)
        : TBasePageSelectDialog(PageBook::SiteInspection, AOwner)
    {
    }
    explicit TCBMPageSelectDialog(const PubRMSession& session)
        : TBasePageSelectDialog(PageBook::SiteInspection, session)
    {
    }
};

// Inspection report.
class TCCMPageSelectDialog : public TBasePageSelectDialog {
    Q_OBJECT
public:
    explicit TCCMPageSelectDialog(QWidget* AOwner = nullptr)
        : TBasePageSelectDialog(PageBook::InspectionReport, AOwner)
    {
    }
    explicit TCCMPageSelectDialog(const PubRMSession& session)
        : TBasePageSelectDialog(PageBook::InspectionReport, session)
    {
    }
};

}  // namespace casedesk::pages

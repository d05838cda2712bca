#pragma once
// The supervisor's window "監造人待簽清冊" (first authority): the self-check reports the designers
// signed that name the logged-in professional as supervisor. He opens a report's PDF and signs it.
// The main menu's entry shows the one window (RegisterLstCAMManXForm, called at the program's
// start); closing it frees it and clears LstCAMManXForm.

#include "card/cardsettings.h"
#include "cases/cam_cbm/camrmcds.h"
#include "framework/gui/layout.h"
#include "pages/widgets/pubrmsession.h"
#include "shell/mdibase.h"

#include <QPointer>

namespace casedesk {
class TevRecordGridView;
}

namespace casedesk::camrm {

class TLstCAMManXForm : public TMDIBASE {
    Q_OBJECT
public:
    // On the main window's session.
    TLstCAMManXForm();
    explicit TLstCAMManXForm(const pages::PubRMSession& session,
                             const card::CardSettings& cardSettings = card::CardSettings::load());
    ~TLstCAMManXForm() override;

    // "查詢": the reports waiting for the user.
    void QueryExecute();
    // "評估消防安全設備變更設計自我檢視報告表": the current report's PDF opened.
    void ShowReportExecute();
    // "簽章": the supervisor's signature on the current report, then "查詢".
    void SignExecute();
    bool HasReports() const;

    TLstCAMManXCDS* cdLstCAMManX = nullptr;
    TevRecordGridView* GridView() const { return m_view; }

protected:
    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

private:
    pages::PubRMSession m_session;
    card::CardSettings m_cardSettings;
    TCAMRMDataSnapConnection* oCon = nullptr;
    TevLayOutControl* lcForm = nullptr;
    TevRecordGridView* m_view = nullptr;
};

// The one window of the menu entry; null while there is none.
extern QPointer<TLstCAMManXForm> LstCAMManXForm;

// The main menu's "監造人待簽清冊" shows the window (the program's start registers it).
void RegisterLstCAMManXForm();

}  // namespace casedesk::camrm

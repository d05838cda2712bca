/*
 * Shows the logged-in supervisor the reports waiting for his signature and lets him open or sign
 * the current one. The session given to the constructor supplies the connection's channel and, for
 * each query, the user number. Opening the window, the query button and the end of a signing all
 * refill the grid through QueryExecute. The two report buttons share the rule HasReports, because
 * their handlers read the current row without checking that there is one.
 */
#include "cases/cam_cbm/widgets/selfchecklist.h"

#include "cases/cam_cbm/selfcheck.h"
#include "cases/cam_cbm/widgets/selfcheckdialog.h"
#include "framework/core/guid.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/grids/grids.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

namespace casedesk::camrm {

QPointer<TLstCAMManXForm> LstCAMManXForm;

TLstCAMManXForm::TLstCAMManXForm() : TLstCAMManXForm(pages::PubRMSession::OfMainForm()) {}

// Only stores its arguments. The connection and cdLstCAMManX come into being in AfterConstruction,
// and QueryExecute may not run before that.
TLstCAMManXForm::TLstCAMManXForm(const pages::PubRMSession& session, const card::CardSettings& cardSettings)
    : m_session(session), m_cardSettings(cardSettings)
{
    setWindowTitle(QStringLiteral("監造人待簽清冊"));
    setObjectName(QStringLiteral("LstCAMManXForm"));
}

TLstCAMManXForm::~TLstCAMManXForm()
{
    // A window built directly, without being put in the global, must not clear the menu's pointer
    // when it goes.
    if (LstCAMManXForm == this)
        LstCAMManXForm = nullptr;
}

void TLstCAMManXForm::AfterConstruction()
{
    TMDIBASE::AfterConstruction();
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<TCAMRMDataSnapConnection>(this, *m_session.message,
                                                                                   *m_session.channel);
    cdLstCAMManX = TBaseCAMRMCDS::CreateByConnection<TLstCAMManXCDS>(oCon);

    auto* client = new QWidget;
    setWidget(client);
    lcForm = TevLayOutControl::CreateByOwner(client);
    TevLayoutGroup* buttons = lcForm->ButtonGroup();
    const auto whileReports = [this](TevAction* action) {
        action->OnUpdate = [this, action] { action->setEnabled(HasReports()); };
        return action;
    };
    buttons->NewButton(lcForm->NewAction(QStringLiteral("查詢"), [this] { QueryExecute(); }, {}), ahLeft,
                       avTop);
    buttons->NewButton(
        whileReports(lcForm->NewAction(selfcheck::Title(), [this] { ShowReportExecute(); }, {})), ahRight,
        avTop);
    buttons->NewButton(whileReports(lcForm->NewAction(QStringLiteral("簽章"), [this] { SignExecute(); }, {})),
                       ahRight, avTop);
    TevGrid* grid = lcForm->Group()->NewGrid(avClient, ahClient);
    m_view = grid->NewRecordView(cdLstCAMManX->NewDataSource(), true);
    resize(804, 455);
    // Comes last, as it needs the dataset made above.
    QueryExecute();
}

bool TLstCAMManXForm::HasReports() const
{
    return cdLstCAMManX && cdLstCAMManX->Active() && !cdLstCAMManX->IsEmpty();
}

void TLstCAMManXForm::QueryExecute()
{
    cdLstCAMManX->Close();
    cdLstCAMManX->ParamKaUSERID->setAsString(m_session.user.UserID());
    cdLstCAMManX->Open();
}

void TLstCAMManXForm::ShowReportExecute()
{
    // A new name per opening keeps a PDF still held by a viewer from blocking the next.
    OpenBlobAsTempFile(cdLstCAMManX->CAMMANFILE->AsBytes(), NewGuidString() + QStringLiteral(".pdf"));
}

void TLstCAMManXForm::SignExecute()
{
    auto dialog = TEvCustomDialog::Create<TCAMManS2Signature>(cdLstCAMManX, this, m_cardSettings);
    dialog->Expected = selfcheck::ReportSigner(m_session.user.UserID(), m_session.user.UserName());
    dialog->Execute();
    // Runs after a cancelled dialog too, since the answer of Execute is not looked at.
    QueryExecute();
}

void RegisterLstCAMManXForm()
{
    RegisterMenuCommand(MenuEntry::CAMManX, [] { MainForm->ShowMDIForm(LstCAMManXForm); });
}

}  // namespace casedesk::camrm

/*
 * Builds the saved-pages window and the dialog in which a saved page's name and form are edited.
 * AfterConstruction opens the connection, makes the page set on it and then binds a pair of grids
 * per book to its datasets. The buttons act on the book of the front tab, except export and
 * import, which cover the three books together. Adding and editing share one path: a UserPageEdit
 * holds the pending change while the dialog shows, and the dialog's finish step commits it.
 */
#include "pages/widgets/userpageform.h"

#include "framework/gui/grids/grids.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/modal.h"
#include "framework/gui/questions.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace casedesk::pages {

QPointer<TKaUserPageForm> KaUserPageForm;

// The name-and-form dialog ----------------------------------------------------------------------

TKaUserPageDialog::TKaUserPageDialog(PageDocument& document, const QString& pageName, QWidget* AOwner)
    : TPageDocumentDialog(document, ebook::EBookMode::Edit, AOwner), FPageName(pageName)
{
}

QString TKaUserPageDialog::PageName() const
{
    // Reads the editor, not FPageName, so it gives the name as typed; it needs BuildHead to have
    // run, as edPageName is null before that.
    return edPageName->text();
}

QWidget* TKaUserPageDialog::BuildHead()
{
    edPageName = lcDialog->NewGroup(avTop, ahClient, QString())
                     ->NewTextEdit(avTop, ahClient, QStringLiteral("自定表名"));
    edPageName->setText(FPageName);
    return edPageName;
}

void TKaUserPageDialog::BuildControls()
{
    // The base sets its own width and height, so the sizes below must come after it to take
    // effect.
    TPageDocumentDialog::BuildControls();
    // As wide as the work area less 40 pixels, at most 860; as high as it less 40.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 1024 x 768 is assumed, which gives a dialog of 860 x 728. A work area of
    // 800 x 600 gives 760 x 560.
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    SetWidth(std::min(area.width() - 40, 860));
    SetHeight(area.height() - 40);
}

bool TKaUserPageDialog::CanFinish()
{
    // The hint is set on success too: the empty text then clears an earlier complaint.
    const QString problem = UserPageNameProblem(PageName());
    SetHintMessage(problem);
    return problem.isEmpty();
}

// The window ------------------------------------------------------------------------------------

TKaUserPageForm::TKaUserPageForm() : TKaUserPageForm(PubRMSession::OfMainForm()) {}

TKaUserPageForm::TKaUserPageForm(const PubRMSession& session) : m_session(session)
{
    // The caption is set before the window bar takes it.
    setWindowTitle(QStringLiteral("常用頁面設定"));
    setObjectName(QStringLiteral("KaUserPageForm"));
}

TKaUserPageForm::~TKaUserPageForm()
{
    // A window made with its own session may exist beside the menu's one, so the global is cleared
    // just when it points to this window.
    if (KaUserPageForm == this)
        KaUserPageForm = nullptr;
}

void TKaUserPageForm::AfterConstruction()
{
    TMDIBASE::AfterConstruction();
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
        this, *m_session.message, *m_session.channel);
    // The page set must exist before the grids below, which take their data sources from its
    // datasets.
    m_pages = std::make_unique<UserPageSet>(oCon, m_session.user.UserID());

    auto* client = new QWidget;
    setWidget(client);
    lcForm = TevLayOutControl::CreateByOwner(client);
    TevLayoutGroup* buttons = lcForm->ButtonGroup();
    // Ties an action's enabled state to the front tab having a saved page, and returns the action
    // so that the call can stand inside NewButton. The pointer is captured by value because the
    // handler outlives this call.
    const auto whileUserPages = [this](TevAction* action) {
        action->OnUpdate = [this, action] { action->setEnabled(HasUserPages()); };
        return action;
    };
    buttons->NewButton(
        whileUserPages(lcForm->NewAction(QStringLiteral("刪除"), [this] { DeleteUserPage(); }, {})), ahLeft,
        avTop);
    buttons->NewButton(lcForm->NewAction(QStringLiteral("匯出常用頁面"), [this] { ExportUserPages(); }, {}),
                       ahRight, avTop);
    buttons->NewButton(lcForm->NewAction(QStringLiteral("匯入常用頁面"), [this] { ImportUserPages(); }, {}),
                       ahRight, avTop);
    buttons->NewButton(lcForm->NewAction(QStringLiteral("新增"), [this] { AddUserPage(); }, {}), ahRight,
                       avTop);
    buttons->NewButton(
        whileUserPages(lcForm->NewAction(QStringLiteral("編輯"), [this] { EditUserPage(); }, {})), ahRight,
        avTop);
    buttons->NewButton(
        whileUserPages(lcForm->NewAction(QStringLiteral("複製"), [this] { CopyUserPage(); }, {})), ahRight,
        avTop);

    pcPage = lcForm->Group()->NewPageControl(avClient, ahClient);
    const QString captions[] = {QStringLiteral("審查案件"), QStringLiteral("勘查案件"),
                                QStringLiteral("檢修申報")};
    TevTabSheet** sheets[] = {&tsCAM, &tsCBM, &tsCCM};
    // Tabs are added in the order of kPageBooks, so ActiveBook can look a book up there by tab
    // index. Captions, sheets and views go by the book's number less one: book 1 uses slot 0, book
    // 3 slot 2.
    for (PageBook book : kPageBooks) {
        const int i = int(book) - 1;
        *sheets[i] = pcPage->NewTabSheet(captions[i]);
        TevLayoutGroup* row = (*sheets[i])->NewLayOutControl()->NewHoriGroup(avClient, ahClient, QString());
        const UserPageBook& pages = m_pages->Book(book);
        m_catalogueViews[i] =
            row->NewGrid(avClient, ahClient)->NewRecordView(pages.Catalogue()->NewDataSource(), true);
        TevGrid* saved = row->NewGrid(avClient, ahRight);
        ui::setControlWidth(saved, 500);
        m_pageViews[i] = saved->NewRecordView(pages.UserPages()->NewDataSource(), true);
    }
    resize(804, 555);
}

UserPageBook& TKaUserPageForm::ActiveBook() const
{
    // An index of -1, no current tab, becomes 0, so the result is a valid book in every case.
    return m_pages->Book(kPageBooks[std::clamp(pcPage->currentIndex(), 0, 2)]);
}

TevRecordGridView* TKaUserPageForm::CatalogueView(PageBook book) const
{
    return m_catalogueViews[int(book) - 1];
}

TevRecordGridView* TKaUserPageForm::UserPageView(PageBook book) const
{
    return m_pageViews[int(book) - 1];
}

bool TKaUserPageForm::HasUserPages() const
{
    // Before AfterConstruction has made the page set the answer is false.
    return m_pages && ActiveBook().HasUserPages();
}

void TKaUserPageForm::AddUserPage()
{
    EditBookUserPage(true);
}

void TKaUserPageForm::EditUserPage()
{
    EditBookUserPage(false);
}

void TKaUserPageForm::EditBookUserPage(bool aAppend)
{
    UserPageBook& book = ActiveBook();
    // Nothing to add to without a page kind, nothing to edit without a saved page.
    if (!book.HasCatalogueRow() || (!aAppend && !book.HasUserPages()))
        return;
    // Declared before the dialog so that it is destroyed after it: the dialog works on edit's
    // document and the finish handler holds a reference to edit. If the book has no page for the
    // kind, the constructor throws here and no dialog appears.
    UserPageEdit edit(book, aAppend);
    auto dialog = TEvCustomDialog::Create<TKaUserPageDialog>(edit.Document(), edit.PageName(), this);
    dialog->SetCaption(
        book.Catalogue()->ClientDataSet()->FieldByName(BookField(book.Book(), "NAME"))->AsString());
    // Committed while the dialog shows: a page that does not reach the server, or that it
    // refuses, keeps the dialog open with its name and form as typed.
    dialog->OnFinish = [&edit, &typed = *dialog] { edit.Commit(typed.PageName()); };
    // The result is not needed. A confirmed dialog has already committed through OnFinish; a
    // cancelled one leaves edit uncommitted, and its destructor takes the step back.
    dialog->Execute();
}

void TKaUserPageForm::CopyUserPage()
{
    // The question comes up just when there is a page to copy.
    if (HasUserPages() && AskYesNo(QStringLiteral("複製本頁面資料 ?"), true))
        ActiveBook().CopyUserPage();
}

void TKaUserPageForm::DeleteUserPage()
{
    // No question here, unlike copying: the book's DeleteUserPage asks for itself.
    ActiveBook().DeleteUserPage();
}

void TKaUserPageForm::ExportUserPages()
{
    const QString path = ChooseSaveFileName(
        this, QStringLiteral("匯出常用頁面"), SavedPagesFileName(m_session.user.UserName()),
        SavedPagesFileFilter(), QLatin1String(kSavedPagesFileExtension), false);
    if (path.isEmpty())
        return;
    // Writes the saved pages of the three books, whichever tab is in front.
    WriteSavedPagesFile(path, m_pages->Export());
}

void TKaUserPageForm::ImportUserPages()
{
    const QString path =
        ChooseOpenFileName(this, QStringLiteral("匯入常用頁面"),
                           SavedPagesFileName(m_session.user.UserName()), SavedPagesFileFilter());
    if (path.isEmpty())
        return;
    // The whole file is checked before anything is added.
    const UserPageSet::ImportResult result = m_pages->Import(ReadSavedPagesFile(path));
    // An import without skipped rows ends silently. If reading or importing throws, this note is
    // not reached.
    if (!result.skipped.empty())
        ShowMessage(ImportNote(result));
}

void RegisterUserPageForm()
{
    // MainForm is read when the command runs, not when it is registered, so registration does not
    // need the main window to exist yet.
    RegisterMenuCommand(MenuEntry::UserPages, [] { MainForm->ShowMDIForm(KaUserPageForm); });
}

}  // namespace casedesk::pages

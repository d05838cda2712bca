/*
 * Lets the user gather pages from three sources into an ordered list. BuildControls opens the
 * connection and the sources first, because the tab grids bind to the sources' data. Adding and
 * removing then change the list box and m_selection together, so row n of one is entry n of the
 * other, which removal by row number relies on.
 */
#include "pages/widgets/pageselectdialog.h"

#include "framework/gui/grids/grids.h"

#include <algorithm>

namespace casedesk::pages {

TBasePageSelectDialog::TBasePageSelectDialog(PageBook book, QWidget* AOwner)
    : TBasePageSelectDialog(book, PubRMSession::OfMainForm(), AOwner)
{
}

TBasePageSelectDialog::TBasePageSelectDialog(PageBook book, const PubRMSession& session, QWidget* AOwner)
    : TAskConfirmDialog(AOwner), m_book(book), m_session(session)
{
}

TBasePageSelectDialog::~TBasePageSelectDialog() = default;

void TBasePageSelectDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
        this, *m_session.message, *m_session.channel);
    m_sources = std::make_unique<PageSelectSources>(oCon, m_book);
    SetWidth(780);
    SetHeight(500);

    TevLayoutGroup* row = lcDialog->NewHoriGroup(avClient, ahClient, QString());
    xPage = row->NewSubGroup(avClient, ahLeft, QString())->NewPageControl(avClient, ahClient);
    ui::setControlWidth(xPage, 450);
    // The tab order must match the numeric values of PageSource, since ActiveSource casts the tab
    // index straight to it.
    const std::pair<PageSource, QString> tabs[] = {{PageSource::Standard, QStringLiteral("標準頁面")},
                                                   {PageSource::Personal, QStringLiteral("個人自訂頁面")},
                                                   {PageSource::Company, QStringLiteral("公司自訂頁面")}};
    for (const auto& [source, caption] : tabs)
        xPage->NewLayOutControl(caption)
            ->Group()
            ->NewGrid(avClient, ahClient)
            ->NewRecordView(m_sources->Source(source)->NewDataSource(), true);

    TevLayoutGroup* buttons = row->NewSubGroup(avCenter, ahLeft, QString());
    m_add = lcDialog->NewAction(QStringLiteral("加入>>"), [this] { AddSelectedPage(); }, {});
    m_add->OnUpdate = [this] { m_add->setEnabled(m_sources->CanAddPage(ActiveSource())); };
    m_remove = lcDialog->NewAction(QStringLiteral("<<移除"), [this] { RemoveSelectedPage(); }, {});
    m_remove->OnUpdate = [this] { m_remove->setEnabled(SelectListBox->currentRow() >= 0); };
    buttons->NewButton(m_add, ahCenter, avTop);
    buttons->NewButton(m_remove, ahCenter, avTop);

    SelectListBox = row->NewSubGroup(avClient, ahClient, QString())->NewListBox(avClient, ahClient);
}

PageSource TBasePageSelectDialog::ActiveSource() const
{
    // With no current tab the index is -1, which the clamp turns into 0, the first tab.
    return PageSource(std::clamp(xPage->currentIndex(), 0, 2));
}

void TBasePageSelectDialog::AddSelectedPage()
{
    const PageSource source = ActiveSource();
    if (!m_sources->CanAddPage(source))
        return;
    // Read before anything is added: a failure adds nothing.
    PageSelectEntry entry = m_sources->CurrentPage(source);
    // The name is taken before the entry is moved from; after the move it could be empty.
    SelectListBox->addItem(entry.Name);
    m_selection.Add(std::move(entry));
}

void TBasePageSelectDialog::RemoveSelectedPage()
{
    const int row = SelectListBox->currentRow();
    if (row < 0)
        return;
    // takeItem takes the item off the list and leaves it to the caller to delete. The row was read
    // beforehand because the current row may change here.
    delete SelectListBox->takeItem(row);
    m_selection.Remove(row);
}

bool TBasePageSelectDialog::CanFinish()
{
    // An empty selection cannot be confirmed.
    return m_selection.Count() > 0;
}

}  // namespace casedesk::pages

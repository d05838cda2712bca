/*
 * Drives a wizard in which a party's page holds the user until the expected card and a PIN are
 * there. The timer and MovePage fill the party's slot in FCard, CanNext turns that slot and the
 * PIN field into a hint, and DoNext reads the card again, verifies the PIN and calls the
 * subclass's step. MovePage changes the page and skips the parties that do not sign. While a step
 * runs, StepScope holds m_stepRunning set, which shuts out moves, cancelling and polling.
 */
#include "signing/widgets/stagedsignature.h"

#include "card/carderrors.h"
#include "platform/ui/fieldstops.h"
#include "signing/exportfolder.h"
#include "signing/verifytool.h"

#include <QDir>
#include <QFileInfo>

namespace casedesk {

using signing::CardIdentity;
using signing::CardInReader;
using signing::Signer;

// While a subclass's step runs: the user can neither move nor cancel, the card is not polled
// (a step may hold a PIN session open), and a step that fails with its progress still running
// gets its buttons back.
class TStagedSignature::StepScope {
public:
    explicit StepScope(TStagedSignature& wizard) : m_wizard(wizard)
    {
        m_wizard.m_stepRunning = true;
        m_wizard.m_cardPoll.stop();
    }
    ~StepScope()
    {
        m_wizard.m_stepRunning = false;
        if (m_wizard.InProcess())
            m_wizard.EndProgress();
        // The constructor stopped the timer whatever page showed. It starts again only on a
        // party's page: after a refused PIN the user is still there and the card must be followed.
        if (signing::SignerOfPage(m_wizard.ActivePageIndex()))
            m_wizard.m_cardPoll.start();
    }
    // A copy would end the step twice: its destructor would clear m_stepRunning while the first
    // scope is still open.
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    TStagedSignature& m_wizard;
};

TStagedSignature::TStagedSignature(QWidget* AOwner, const card::CardSettings& cardSettings)
    : TStagedDialog(AOwner), FCDCSignature(std::make_unique<card::TCDCSignature>(cardSettings))
{
    m_cardPoll.setInterval(kCardPollInterval);
    // Polls after a match as well, so that pulling the card out takes the match back.
    connect(&m_cardPoll, &QTimer::timeout, this, [this] { PollCard(); });
}

TStagedSignature::~TStagedSignature() = default;

void TStagedSignature::AfterConstruction()
{
    TStagedDialog::AfterConstruction();
    BuildSettingPage();
    // The order of these calls gives the page numbers: settings becomes 0, kSigners adds M1, M2
    // and M3 as 1 to 3, and finish becomes 4. SignerOfPage relies on it.
    for (const Signer signer : signing::kSigners)
        BuildSignerPage(signer);
    BuildFinishPage();
}

void TStagedSignature::BuildSettingPage()
{
    TevLayOutControl* lc = NewLayoutControl();
    lc->setLookAndFeel(TevLayOutControl::Dialog16Layout());
    TevLayoutGroup* group = lc->NewGroup(avClient, ahClient, QStringLiteral("設定"));
    cbM1Cer = group->NewCheckBox(signing::TextsOf(Signer::M1).caption, ahLeft, avTop);
    cbM2Cer = group->NewCheckBox(signing::TextsOf(Signer::M2).caption, ahLeft, avTop);
    cbM3Cer = group->NewCheckBox(signing::TextsOf(Signer::M3).caption, ahLeft, avTop);
    cbM1Cer->setObjectName(QStringLiteral("cbM1Cer"));
    cbM2Cer->setObjectName(QStringLiteral("cbM2Cer"));
    cbM3Cer->setObjectName(QStringLiteral("cbM3Cer"));
    liM1Cer = cbM1Cer->LayoutItem;
    liM2Cer = cbM2Cer->LayoutItem;
    liM3Cer = cbM3Cer->LayoutItem;

    lgExport = group->NewSubHoriGroup(avTop, ahClient, QString());
    cbExport = lgExport->NewCheckBox(QStringLiteral("匯出附件檔案"), ahLeft, avCenter);
    cbExportTool = lgExport->NewCheckBox(QStringLiteral("匯出驗證工具"), ahLeft, avCenter);
    liExport = cbExport->LayoutItem;
    liExportTool = cbExportTool->LayoutItem;
    edDir = lgExport->NewButtonEdit(avCenter, ahClient, QStringLiteral("目錄"));
    edDir->setObjectName(QStringLiteral("edDir"));
    liDir = edDir->LayoutItem;
    connect(edDir, &ui::ButtonEdit::buttonClicked, this, [this] { BrowseFolder(); });
}

void TStagedSignature::BuildSignerPage(Signer signer)
{
    const signing::SignerTexts& texts = signing::TextsOf(signer);
    TevLayOutControl* lc = NewLayoutControl();
    lc->setLookAndFeel(TevLayOutControl::Dialog16Layout());
    TevLayoutGroup* group = lc->NewGroup(avClient, ahClient, texts.caption);
    TevLayoutGroup* holder = group->NewSubHoriGroup(avTop, ahLeft, QString());
    holder->NewLayoutCaption(avCenter, ahLeft, texts.holderCaption);
    lbName[std::size_t(signer)] = holder->NewLayoutCaption(avCenter, ahLeft, texts.blankName);
    TevTextEdit* pin = group->NewPasswordEdit(avTop, ahLeft, signing::PinCaption(), 10);
    // Signer counts from 0 and the object names from 1, so M1 gives edM1Pass and M3 gives
    // edM3Pass.
    pin->setObjectName(QStringLiteral("edM%1Pass").arg(int(signer) + 1));
    group->NewLayoutCaption(avTop, ahLeft, texts.lockWarning);
    group->NewLayoutCaption(avTop, ahLeft, texts.unlockNote);
    switch (signer) {
        case Signer::M1:
            edM1Pass = pin;
            break;
        case Signer::M2:
            edM2Pass = pin;
            break;
        case Signer::M3:
            edM3Pass = pin;
            break;
    }
}

void TStagedSignature::BuildFinishPage()
{
    TevLayOutControl* lc = NewLayoutControl();
    lc->setLookAndFeel(TevLayOutControl::Dialog16Layout());
    lgFinish = lc->NewGroup(avClient, ahClient, QStringLiteral("完成"));
    lbFiles = lgFinish->NewListBox(avClient, ahClient);
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
}

void TStagedSignature::BrowseFolder()
{
    const QString chosen = ChooseFolder(this, QStringLiteral("目錄"), Path());
    if (!chosen.isEmpty())
        SetPath(chosen);
}

QString TStagedSignature::Path() const
{
    // Path may be asked before the pages are built, when edDir is still null; that counts as no
    // folder.
    const QString text = edDir ? edDir->text().trimmed() : QString();
    // A relative text such as out/files counts as no folder, since its meaning would change with
    // the current directory. An absolute D:/a/../b comes back as D:/b.
    if (text.isEmpty() || !QFileInfo(text).isAbsolute())
        return QString();
    return QDir::cleanPath(text);
}

void TStagedSignature::SetPath(const QString& path)
{
    // edDir exists only once the pages are built, so this lets a caller set the folder before the
    // wizard is shown.
    EnsureConstructed();
    edDir->setText(QDir::toNativeSeparators(path));
}

signing::SignerChoice TStagedSignature::Choice() const
{
    return {{cbM1Cer->isChecked(), cbM2Cer->isChecked(), cbM3Cer->isChecked()}};
}

const CardIdentity& TStagedSignature::Expected(Signer signer) const
{
    // Pointers to members in the order of Signer: a subclass fills the named fields, and the code
    // here finds them by party. A new party would need its entry at the same position.
    static constexpr std::array<CardIdentity TStagedSignature::*, 3> expected{
        &TStagedSignature::M1User, &TStagedSignature::M2User, &TStagedSignature::M3User};
    return this->*expected[std::size_t(signer)];
}

TevTextEdit* TStagedSignature::PinEdit(Signer signer) const
{
    // Built at each call, so it holds the pointers as they stand now; until BuildSignerPage has
    // run they are null.
    const std::array<TevTextEdit*, 3> edits{edM1Pass, edM2Pass, edM3Pass};
    return edits[std::size_t(signer)];
}

std::optional<CardInReader>& TStagedSignature::CardRead(Signer signer)
{
    return FCard[std::size_t(signer)];
}

card::PinCopy TStagedSignature::SignerPin(Signer signer) const
{
    return card::PinCopy(PinEdit(signer)->text());
}

void TStagedSignature::ShowHint(const QString& hint)
{
    // The checks run again and again, so a hint that has not changed is not set anew. An empty one
    // clears the last.
    if (hint != HintMessage())
        SetHintMessage(hint);
}

bool TStagedSignature::CheckSettingPage()
{
    // The folder matters only when the export is ticked. Unticking it makes the hint empty, which
    // lets the user on even with no folder given.
    const QString hint = cbExport->isChecked() ? signing::ExportFolderHint(Path()) : QString();
    ShowHint(hint);
    return hint.isEmpty();
}

// Judges the card last stored for the party and does not touch the reader, which suits the
// frequent calls from CanNext. SignAs stores a fresh read first and then passes through the same
// check.
bool TStagedSignature::CheckSignerPage(Signer signer)
{
    const CardIdentity& expected = Expected(signer);
    const bool matches = signing::CardMatches(signer, expected, CardRead(signer));
    const QString hint = signing::SignerPageHint(signer, expected, matches, PinEdit(signer)->text());
    ShowHint(hint);
    return hint.isEmpty();
}

bool TStagedSignature::CanCancel()
{
    return !m_stepRunning && TStagedDialog::CanCancel();
}

bool TStagedSignature::CanPrior()
{
    return !m_stepRunning && TStagedDialog::CanPrior();
}

bool TStagedSignature::CanNext()
{
    // A step's own hints stay while it runs.
    if (m_stepRunning || !TStagedDialog::CanNext())
        return false;
    const int page = ActivePageIndex();
    if (page == signing::spSetting)
        return CheckSettingPage();
    if (const std::optional<Signer> signer = signing::SignerOfPage(page))
        return CheckSignerPage(*signer);
    // What is left is the finish page, which asks for nothing.
    return true;
}

bool TStagedSignature::DoNext()
{
    // A call that arrives during a step is dropped, so that no step starts inside another.
    if (m_stepRunning)
        return false;
    // Lives until the function returns or an exception leaves it, so the flag and the timer are
    // put right on each way out.
    const StepScope step(*this);
    const int page = ActivePageIndex();
    if (page == signing::spSetting)
        DoSetting();
    else if (const std::optional<Signer> signer = signing::SignerOfPage(page); signer && !SignAs(*signer))
        return false;
    // The upload comes before the export, and an exception from DoUpload leaves the export undone.
    // With no party ticked only the export can run.
    if (page == PageCount() - 1) {
        if (Choice().Any())
            DoUpload();
        if (cbExport->isChecked())
            DoExport();
    }
    return true;
}

// False means the card or the PIN did not pass and the wizard stays on the page. Unlike PollCard,
// this does not catch a failure of the card middleware: it leaves as an exception and the party's
// step does not run.
bool TStagedSignature::SignAs(Signer signer)
{
    // The card is read again now: the one checked a moment ago may have been swapped since.
    CardRead(signer) = signing::ReadCardInReader(*FCDCSignature);
    if (!CheckSignerPage(signer))
        return false;
    {
        // The inner block ends this copy of the PIN before the party's step runs; a step takes its
        // own through SignerPin.
        const card::PinCopy pin = SignerPin(signer);
        if (!FCDCSignature->VerifyUserPIN(pin.bytes(), true, true)) {
            // Emptied, and the focus back in it from the button the step greyed, so that the
            // next try is typed straight into it once the message is closed.
            PinEdit(signer)->clear();
            PinEdit(signer)->setFocus(Qt::OtherFocusReason);
            signing::ExplainPinRefusal(*FCDCSignature);
            return false;
        }
    }
    RunSignerStep(signer);
    return true;
}

void TStagedSignature::RunSignerStep(Signer signer)
{
    switch (signer) {
        case Signer::M1:
            DoM1Signature();
            break;
        case Signer::M2:
            DoM2Signature();
            break;
        case Signer::M3:
            DoM3Signature();
            break;
    }
}

int TStagedSignature::ShowModal()
{
    // PageInput looks at the check boxes, which exist only after construction.
    EnsureConstructed();
    SetActiveControl(PageInput(signing::spSetting));
    return TStagedDialog::ShowModal();
}

QWidget* TStagedSignature::PageInput(int page) const
{
    if (const std::optional<Signer> signer = signing::SignerOfPage(page))
        return PinEdit(*signer);
    if (page == PageCount() - 1)
        return lbFiles;
    // The settings: the folder when the export is asked for, else the first box the user may
    // tick, else the way on.
    if (cbExport->isChecked() && ui::isFieldStop(*edDir, *this))
        return edDir;
    for (QWidget* box : {cbM1Cer, cbM2Cer, cbM3Cer, cbExport, cbExportTool})
        if (ui::isFieldStop(*box, *this))
            return box;
    return bnNext;
}

void TStagedSignature::MovePage(bool aForward)
{
    // The choice is read at each move. With only M1 and M3 ticked, forwards from page 1 passes 2
    // and reaches 3; with none ticked, forwards from 0 reaches 4.
    const int page = signing::PageAfterMove(ActivePageIndex(), aForward, Choice());
    pcPage->setCurrentIndex(page);
    if (signing::SignerOfPage(page)) {
        // Read at once, so that a card already in the reader counts without waiting for the first
        // tick. This must follow setCurrentIndex, because PollCard takes the party from the active
        // page.
        PollCard();
        m_cardPoll.start();
    } else {
        m_cardPoll.stop();
    }
    if (page == PageCount() - 1) {
        // The user can go back, change the choice and return, so DoFillFiles starts from an empty
        // list at each arrival.
        lbFiles->clear();
        const StepScope step(*this);
        DoFillFiles();
    }
    SetActiveControl(PageInput(page));
}

void TStagedSignature::ReadCardNow()
{
    PollCard();
    UpdateActions();
}

void TStagedSignature::PollCard()
{
    const std::optional<Signer> signer = signing::SignerOfPage(ActivePageIndex());
    if (!signer || m_stepRunning || InProcess())
        return;
    std::optional<CardInReader> read;
    try {
        read = signing::ReadCardInReader(*FCDCSignature);
    } catch (const card::CardError&) {
        // A reader that fails now may answer at the next look; until then no card is read and
        // the hint asks for one.
    }
    // A citizen card on the company's page leaves the name row as it was; it is still stored below
    // and then fails the match.
    if (read && signing::PageShowsCardName(*signer, *read))
        lbName[std::size_t(*signer)]->SetCaption(read->identity.name);
    // Stored when empty too: a card pulled out or a failed read takes the match back, while the
    // row keeps the last name.
    CardRead(*signer) = std::move(read);
}

void TStagedSignature::hideEvent(QHideEvent* event)
{
    m_cardPoll.stop();
    TStagedDialog::hideEvent(event);
}

void TStagedSignature::ExportVerifyTool(const QString& aHttp, const QString& aDir,
                                        signing::ExportReport& report)
{
    // The namespace must be written out, since inside the class the plain name finds this member.
    signing::ExportVerifyTool(
        aHttp, aDir, [this] { StepProgress(QString()); }, report);
}

}  // namespace casedesk

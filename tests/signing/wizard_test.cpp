// The signing wizard over the fake PKCS#11 module: readers holding the officer's, the
// professional's and two companies' cards, inserted and pulled out while the wizard shows.

#include "card/carderrors.h"
#include "signing/exportfolder.h"
#include "tests/card/cardtesting.h"
#include "tests/platform/pkcs11/fakecards.h"
#include "tests/signing/testsignature.h"
#include "tests/support/cardmessageboxes.h"
#include "tests/support/screenuser.h"
#include "tests/support/documentsfolder.h"

#include "platform/ui/layoutcontrol.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace casedesk;
using namespace casedesk::test;
using signing::CardIdentity;
using signing::Signer;

namespace {

// The readers, one card each.
enum Reader : CK_SLOT_ID { kOfficer = 1, kProfessional = 2, kCompany = 3, kOtherCompany = 4 };

// Takes the wizard through its pages while cards are put into and pulled out of fake readers. A
// test gives run() an actor, which RunWizard queues as the answer to the dialog that Execute()
// opens; the result is true when the wizard was finished and false when it was cancelled. The
// actor changes the readers, fills in the fields and moves with Next() and Prior(), which refresh
// the buttons first. Steps leave their names in wizard->log, failures go to errors and card
// messages to prompts, and the fake module counts sessions, logins and signatures for the tests to
// compare.
const CardIdentity kOfficerCard{QStringLiteral("4093"), QStringLiteral("陳大文")};
const CardIdentity kProfessionalCard{QStringLiteral("6789"), QStringLiteral("王小明")};
const CardIdentity kCompanyCard{QStringLiteral("12345675"), QStringLiteral("消防檢修股份有限公司")};

class SigningWizard : public ::testing::Test {
protected:
    // Generating a 2048-bit key is slow, so one is made for the suite and put on all four cards.
    // The cards therefore differ in their certificates but not in their keys.
    static void SetUpTestSuite() { s_key = new TestKey(TestKey::generate(2048)); }
    static void TearDownTestSuite() { delete s_key; }

    void SetUp() override
    {
        // Has to come before the cards are added; it also starts the module's counters afresh, on
        // which tests with fixed numbers of calls depend.
        resetFakeModule();
        // The wizard is to find the holder by the end of this number: F131104093 gives the 4093 of
        // kOfficerCard.
        addCitizen(kOfficer, "F131104093", "陳大文");
        addCitizen(kProfessional, "A123456789", "王小明");
        addCompany(kCompany, "12345675", "消防檢修股份有限公司");
        addCompany(kOtherCompany, "87654321", "其他消防公司");
        // The cards are laid ready and then all pulled out, so a test begins with empty readers
        // and puts in what it needs.
        insert(std::nullopt);
        wizard = TEvCustomDialog::Create<TestSignature>(nullptr, settingsFor(fakeModulePath()));
        // Expected are the officer, the professional and the first company; the other company's
        // card is there only to be refused.
        wizard->M1User = kOfficerCard;
        wizard->M2User = kProfessionalCard;
        wizard->M3User = kCompanyCard;
    }
    void TearDown() override
    {
        // The wizard is destroyed before the count, so that a session still open afterwards is one
        // it failed to close.
        wizard.reset();
        EXPECT_EQ(fake_p11_open_sessions(), 0);
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    static void addCitizen(Reader reader, const char* idNumber, const char* name)
    {
        addFakeCitizenCard(reader, idNumber, name, *s_key);
    }
    static void addCompany(Reader reader, const char* number, const char* name)
    {
        CertificateRecipe recipe;
        // The company's number stands in the subject's serialNumber and its name in O; these are
        // the values kCompanyCard expects to be read back.
        recipe.subject = {{"C", "TW"}, {"O", QString::fromUtf8(name)}, {"serialNumber", number}};
        recipe.policies = {QStringLiteral("2.16.886.1.100.3.2.2.1.1")};
        recipe.keyUsage = KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION;
        addFakeCard(reader, makeCertificate(recipe, *s_key), *s_key);
    }
    // Leaves only that reader's card in (none: every reader empty).
    static void insert(std::optional<Reader> reader)
    {
        // An optional without a value equals no reader, so insert(std::nullopt) empties all four.
        // With kCompany, reader 3 gets 1 and the others get 0.
        for (const Reader r : {kOfficer, kProfessional, kCompany, kOtherCompany})
            fake_p11_set_present(r, reader == r ? 1 : 0);
    }
    // Changes the card and has the wizard read it at once. insert() alone leaves the wizard with
    // what it read last, until its timer or a change of page makes it look again; tests that need
    // this gap call insert() directly.
    void show(Reader reader)
    {
        insert(reader);
        wizard->ReadCardNow();
    }
    int page() const { return wizard->ActivePageIndex(); }
    bool run(const std::function<void()>& actor) { return RunWizard(*wizard, actor, errors); }

    ModalScript script;
    ScriptedPromptsScope prompts;
    std::unique_ptr<TestSignature> wizard;
    QStringList errors;
    static TestKey* s_key;
};

TestKey* SigningWizard::s_key = nullptr;

}  // namespace

TEST_F(SigningWizard, OnlyTheCompanySigns_TheCitizenPagesAreSkippedBothWays)
{
    EXPECT_TRUE(run([this] {
        EXPECT_EQ(wizard->HintMessage(), QString());
        wizard->cbM3Cer->setChecked(true);
        wizard->Next();
        EXPECT_EQ(wizard->log, QStringList{"setting"});
        EXPECT_EQ(page(), signing::spM3);
        // Going back runs no step, so it leaves no entry in the log.
        wizard->Prior();
        EXPECT_EQ(page(), signing::spSetting);
        wizard->Next();
        show(kCompany);
        wizard->edM3Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        EXPECT_EQ(page(), signing::spFinish);
        EXPECT_EQ(wizard->bnNext->text(), QStringLiteral(" 完成 "));
        EXPECT_EQ(wizard->lbFiles->count(), 1);
        wizard->Prior();
        EXPECT_EQ(page(), signing::spM3);
        // No PIN is typed a second time: the field still holds it after the step back, and the
        // card is still in the reader.
        wizard->Next();
        wizard->Next();
    }));
    // Leaving the settings page twice gives two "setting" entries, and leaving the company's page
    // twice gives "M3" and "files" twice. The upload runs once, when the finish page itself is
    // left.
    EXPECT_EQ(wizard->log, (QStringList{"setting", "setting", "M3", "files", "M3", "files", "upload"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(SigningWizard, NobodySignsAndTheExportIsTicked_StraightToTheFinishWhichExportsOnly)
{
    QTemporaryDir folder;
    EXPECT_TRUE(run([&] {
        wizard->cbExport->setChecked(true);
        wizard->SetPath(folder.path());
        wizard->Next();
        EXPECT_EQ(page(), signing::spFinish);
        wizard->Next();
    }));
    // With no signature made there is nothing to upload, so "upload" is missing and the export
    // follows the filling of the file list directly.
    EXPECT_EQ(wizard->log, (QStringList{"setting", "files", "export"}));
}

TEST_F(SigningWizard, TheSettingsPageWantsAnEmptyExportFolder)
{
    const DocumentsFolder documents;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("光碟"));
    EXPECT_FALSE(run([&] {
        wizard->cbExport->setChecked(true);
        // The export is ticked but no folder is given yet, and an empty path counts as a folder
        // that does not exist.
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("目錄不存在，請重新選擇"));

        // The folder button asks for a folder through the chooser, which starts in the user's
        // documents folder.
        ModalAnswers::setNextFileName(folder);
        // The folder is created before the click because the page accepts only an existing one.
        // The subfolder in it shows that folders inside do not make it count as occupied.
        QDir().mkpath(folder + QStringLiteral("/sub"));
        // The folder field is not among the members TestSignature opens up, so it is found by its
        // object name.
        wizard->findChild<TevButtonEdit*>(QStringLiteral("edDir"))->button()->click();
        EXPECT_EQ(ModalAnswers::asked().last().kind, QStringLiteral("folder"));
        EXPECT_EQ(ModalAnswers::asked().last().folder, documents.path());
        EXPECT_EQ(wizard->Path(), folder);
        EXPECT_TRUE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QString());

        // The file appears after the folder was accepted. The page must look at the disk again at
        // each refresh of the buttons and not rely on its earlier answer; even an empty file
        // counts.
        QFile file(folder + QStringLiteral("/舊檔.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("目錄存在其他檔案，請重新選擇"));
        wizard->Next();
        EXPECT_EQ(page(), signing::spSetting);

        wizard->cbExport->setChecked(false);  // no export: the folder does not matter
        EXPECT_TRUE(wizard->NextEnabled());
        wizard->bnCancle->click();
    }));
    // The settings step runs when Next leaves the page, which did not happen here.
    EXPECT_TRUE(wizard->log.isEmpty());
}

TEST_F(SigningWizard, TheOfficersPageWaitsForTheOfficersCardAndAPin)
{
    EXPECT_TRUE(run([this] {
        wizard->cbM1Cer->setChecked(true);
        wizard->cbM2Cer->setChecked(true);
        wizard->Next();
        ASSERT_EQ(page(), signing::spM1);
        // This asks for the focus inside the wizard, which Qt keeps even while the window is not
        // the active one.
        EXPECT_EQ(wizard->focusWidget(), wizard->edM1Pass);
        const QString askForOfficer = QStringLiteral("請插入承辦人員陳大文自然人憑證");
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), askForOfficer);

        // The wrong card comes with a typed PIN, so the refusal below can only be due to the card,
        // and the hint must go on asking for the officer's.
        show(kProfessional);
        wizard->edM1Pass->setText(QStringLiteral("123456"));
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), askForOfficer);
        wizard->Next();
        EXPECT_EQ(page(), signing::spM1);

        show(kOfficer);
        // With the right card in, the PIN is taken away again to show the page's second condition
        // by itself, first empty and then of blanks only.
        wizard->edM1Pass->clear();
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("請輸入承辦人員自然人憑證密碼"));
        wizard->edM1Pass->setText(QStringLiteral("  "));
        EXPECT_FALSE(wizard->NextEnabled());
        wizard->edM1Pass->setText(QStringLiteral("123456"));
        EXPECT_TRUE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QString());

        wizard->Next();
        ASSERT_EQ(page(), signing::spM2);
        EXPECT_EQ(wizard->log, (QStringList{"setting", "M1"}));
        // The officer's card is still in the reader when the professional's page opens, so the
        // page asks for its own holder's card at once.
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("請插入專技人員王小明自然人憑證"));
        show(kProfessional);
        wizard->edM2Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        EXPECT_EQ(page(), signing::spFinish);
        wizard->Next();
    }));
    EXPECT_EQ(wizard->log, (QStringList{"setting", "M1", "M2", "files", "upload"}));
    // No document is set, so the signing step does not log in. The one attempt is the wizard's own
    // check of the PIN when the page is left.
    EXPECT_EQ(fake_p11_login_attempts(kOfficer), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Whether a label that shows on the wizard reads this text.
bool showsText(const QWidget& wizard, const QString& text)
{
    // The labels of all pages are found, but those on pages not shown are not visible, so a name
    // written on a hidden page does not count.
    const QList<QLabel*> labels = wizard.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&text](const QLabel* l) { return l->isVisible() && l->text() == text; });
}

// What of the wizard does not show whole: a layout control that scrolls, a label cut short.
QStringList unfit(QWidget& wizard)
{
    // Processed twice, as laying out the page may itself post events that have to be handled
    // before sizes are measured.
    QApplication::processEvents();
    QApplication::processEvents();
    QStringList faults;
    for (const ui::LayoutControl* lc : wizard.findChildren<ui::LayoutControl*>())
        if (lc->isVisible() &&
            (lc->horizontalScrollBar()->isVisible() || lc->verticalScrollBar()->isVisible()))
            faults << QStringLiteral("scroll bar");
    // A label narrower than its size hint shows its text cut off. Labels that wrap are left out,
    // since they may be narrower and grow in height instead.
    for (const QLabel* label : wizard.findChildren<QLabel*>())
        if (label->isVisible() && !label->wordWrap() && label->width() < label->sizeHint().width())
            faults << label->text();
    return faults;
}

TEST_F(SigningWizard, EveryPageShowsWhole_TheCardHoldersNameToo)
{
    EXPECT_FALSE(run([this] {
        EXPECT_EQ(unfit(*wizard), QStringList());
        wizard->cbM3Cer->setChecked(true);
        wizard->Next();
        ASSERT_EQ(page(), signing::spM3);
        EXPECT_EQ(unfit(*wizard), QStringList());
        show(kCompany);  // the name read from the card is longer than the blank before it
        EXPECT_EQ(unfit(*wizard), QStringList());
        EXPECT_TRUE(showsText(*wizard, kCompanyCard.name));
        // Closes the wizard by its result, without a button, so run() gives false.
        wizard->done(mrCancel);
    }));
}

TEST_F(SigningWizard, ACardSwappedAfterTheCheckIsReadAgainWhenLeavingThePage)
{
    EXPECT_FALSE(run([this] {
        wizard->cbM2Cer->setChecked(true);
        wizard->Next();
        show(kProfessional);
        wizard->edM2Pass->setText(QStringLiteral("123456"));
        ASSERT_TRUE(wizard->NextEnabled());
        // insert() and not show(): the wizard still believes the professional's card is in, so
        // Next is enabled and the click goes through. Only the reading done on leaving the page
        // can notice the swap.
        insert(kOfficer);  // swapped before the next look at the reader
        wizard->Next();
        EXPECT_EQ(page(), signing::spM2);
        EXPECT_FALSE(wizard->NextEnabled());
        wizard->bnCancle->click();
    }));
    EXPECT_EQ(wizard->log, QStringList{"setting"});
    // The professional's PIN must not be tried on the officer's card, where it would use up one of
    // that card's tries.
    EXPECT_EQ(fake_p11_login_attempts(kOfficer), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SigningWizard, TheCompanyPageTakesOnlyTheExpectedCompanysCard)
{
    EXPECT_TRUE(run([this] {
        wizard->cbM3Cer->setChecked(true);
        wizard->Next();
        const QString askForCompany = QStringLiteral("請插入機構消防檢修股份有限公司工商憑證");
        // Tried are a card of the right sort with another number and a card of the wrong sort; a
        // PIN is typed each time, so the card alone is to blame.
        for (const Reader wrong : {kOtherCompany, kProfessional}) {
            show(wrong);
            wizard->edM3Pass->setText(QStringLiteral("123456"));
            EXPECT_FALSE(wizard->NextEnabled()) << wrong;
            EXPECT_EQ(wizard->HintMessage(), askForCompany) << wrong;
        }
        // The company's holder is named from a company's card only, never from a citizen card.
        EXPECT_FALSE(showsText(*wizard, kProfessionalCard.name));
        show(kCompany);
        wizard->edM3Pass->clear();
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("請輸入機構工商憑證密碼"));
        wizard->edM3Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        EXPECT_EQ(page(), signing::spFinish);
        wizard->Next();
    }));
    EXPECT_EQ(wizard->log, (QStringList{"setting", "M3", "files", "upload"}));
}

TEST_F(SigningWizard, AWrongPinShowsOneMessage_ClearsTheFieldAndStays)
{
    // One message per wrong PIN: the card's own where it tells the tries left, else "驗證失敗".
    const struct {
        // The tries are those left before the wrong PIN is entered. With 3 left the refusal leaves
        // two and the card's message says so; with 2 left it speaks of one. In the third case no
        // such message comes, and the general error takes its place.
        int maxTries, triesLeft;
        QStringList cardMessages, errors;
    } cases[] = {
        {3, 3, {QStringLiteral("密碼錯誤，剩餘兩次機會")}, {}},
        {3, 2, {QStringLiteral("密碼錯誤，剩餘一次機會")}, {}},
        {3, 5, {}, {QStringLiteral("驗證失敗")}},  // the card does not count down
    };
    EXPECT_FALSE(run([&] {
        wizard->cbM2Cer->setChecked(true);
        wizard->Next();
        show(kProfessional);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.triesLeft);
            // Each round gives the card its own count again; otherwise the refusals would add up
            // from one case to the next.
            fake_p11_set_pin(kProfessional, "123456", c.maxTries, c.triesLeft, 4, 8);
            // Both lists grow with each failure, so they are emptied to compare one round's
            // messages alone.
            prompts->messages.clear();
            errors.clear();
            wizard->edM2Pass->setText(QStringLiteral("654321"));
            wizard->Next();
            EXPECT_EQ(page(), signing::spM2);
            EXPECT_TRUE(wizard->edM2Pass->text().isEmpty());
            EXPECT_FALSE(wizard->NextEnabled());
            // The hint asks for the PIN and not for the card, so the refusal did not make the
            // wizard forget the matching card.
            EXPECT_EQ(wizard->HintMessage(), QStringLiteral("請輸入專技人員自然人憑證密碼"));
            EXPECT_EQ(prompts->messages, c.cardMessages);
            EXPECT_EQ(errors, c.errors);
        }
        wizard->bnCancle->click();
    }));
    // Three refusals and no "M2": a PIN is checked before the signing step is entered.
    EXPECT_EQ(wizard->log, QStringList{"setting"});
}

// The settings page opens in what is to be set there and Tab goes round what it offers, then
// 取消 and 下一步 (上一步 is greyed), Shift+Tab the same way back, with no stop between, as the
// inspection report's wizards set it up, for every party, for the export alone (the folder
// first, as the export cannot go on without it) and for the company's own signing (nothing to
// set, so straight 下一步). A party's page left with 上一步 gives the settings page its place back.
TEST_F(SigningWizard, TheSettingsPageOpensInWhatIsToBeSetAndTabGoesRoundItAndTheButtons)
{
    enum Setup { kEveryParty, kExportAlone, kCompanyAlone };
    for (const Setup setup : {kEveryParty, kExportAlone, kCompanyAlone}) {
        SCOPED_TRACE(int(setup));
        // Each setup hides and disables other items, so it gets a wizard of its own. No holders
        // are set on it, which is enough here: no party's page is left forward.
        wizard = TEvCustomDialog::Create<TestSignature>(nullptr, settingsFor(fakeModulePath()));
        QWidget* folder = wizard->findChild<QWidget*>(QStringLiteral("edDir"));
        QWidget* cancel = wizard->bnCancle;
        QWidget* next = wizard->bnNext;
        QWidget* opensIn = nullptr;
        QList<QWidget*> tab;  // where Tab goes from there, round to it
        switch (setup) {
            case kEveryParty:
                opensIn = wizard->cbM1Cer;
                tab = {wizard->cbM2Cer,
                       wizard->cbM3Cer,
                       wizard->cbExport,
                       wizard->cbExportTool,
                       folder,
                       cancel,
                       next};
                break;
            case kExportAlone:
                // With these items hidden and the export ticked and locked, only the tool's box
                // and the folder are left to set.
                for (TevLayoutItem* item :
                     {wizard->liM1Cer, wizard->liM2Cer, wizard->liM3Cer, wizard->liExport})
                    item->SetVisible(false);
                wizard->cbExport->setChecked(true);
                wizard->cbExport->setEnabled(false);
                opensIn = folder;
                // Going round from the folder, the stops are the cancel button, the tool's box and
                // the folder again; a greyed button takes no focus.
                tab = {cancel, wizard->cbExportTool};  // 下一步 greyed until a folder is given
                break;
            case kCompanyAlone:
                wizard->liM1Cer->SetVisible(false);
                wizard->liM2Cer->SetVisible(false);
                wizard->cbM3Cer->setChecked(true);
                wizard->cbM3Cer->setEnabled(false);
                wizard->lgExport->setVisible(false);
                // The only box left is ticked and locked, so nothing on the page can take the
                // focus before the buttons.
                opensIn = next;
                tab = {cancel};
                break;
        }
        // The reversed list is made before opensIn is added, because both rounds end where they
        // began. For the export alone, {cancel, tool} becomes {tool, cancel}, and then each list
        // gets the folder at its end.
        QList<QWidget*> backtab(tab.rbegin(), tab.rend());
        tab << opensIn;
        backtab << opensIn;
        run([&] {
            EXPECT_EQ(QApplication::focusWidget(), opensIn) << FocusedWidgetName().toStdString();
            // As many stops are taken as the list is long, so this round comes back to its start
            // and the backward one can set out from the same widget.
            const QList<QWidget*> forward = TabStops(int(tab.size()));
            EXPECT_EQ(forward, tab) << WidgetNames(forward);
            const QList<QWidget*> back = TabStops(int(backtab.size()), Qt::Key_Backtab);
            EXPECT_EQ(back, backtab) << WidgetNames(back);
            if (setup == kExportAlone) {
                // The folder's … takes no focus: Ctrl+Enter in the folder opens the chooser, and
                // the folder chosen there is the export's, the focus staying in it.
                const QString chosen = QDir::cleanPath(QDir::tempPath());
                // The path is cleaned on both sides of the comparison, as a trailing or doubled
                // separator would make equal folders differ. Files lying in the temporary folder
                // do not matter, for the wizard does not move on from here.
                ModalAnswers::setNextFileName(chosen);
                PressKey(Qt::Key_Return, Qt::ControlModifier);
                ASSERT_FALSE(ModalAnswers::asked().isEmpty());
                EXPECT_EQ(ModalAnswers::asked().last().kind, u"folder");
                EXPECT_EQ(QDir::cleanPath(wizard->Path()), chosen);
                EXPECT_EQ(QApplication::focusWidget(), folder);
                EXPECT_EQ(page(), signing::spSetting) << "no move to the next page";
            }
            if (setup == kEveryParty) {
                // After the two rounds the focus is on the officer's box again, so the space bar
                // ticks that one; otherwise its page would be skipped.
                PressKey(Qt::Key_Space);
                ASSERT_TRUE(wizard->cbM1Cer->isChecked());
                wizard->Next();
                ASSERT_EQ(page(), signing::spM1);
                wizard->Prior();
                EXPECT_EQ(QApplication::focusWidget(), wizard->cbM1Cer) << FocusedWidgetName().toStdString();
            }
            wizard->bnCancle->click();
        });
    }
}

// A wrong PIN typed on a party's page and 下一步 clicked (or Enter pressed), the message read
// over the wizard and closed with its 確定: the focus is back in the emptied PIN field, so the
// next PIN is typed straight into it, and with the right one the wizard goes on.
TEST_F(SigningWizard, AfterAWrongPinTheFocusIsBackInThePinField)
{
    CardMessageBoxesScope boxes;
    // The actor is queued here and not through RunWizard, which would catch failures in a list; in
    // this test the message has to come up over the wizard and be closed.
    ModalAnswers::setNextAnswer([&](QDialog&) {
        wizard->cbM2Cer->setChecked(true);
        wizard->Next();
        show(kProfessional);
        // All typing below goes to whatever has the focus, so nothing that follows would mean
        // anything if the page did not open in its PIN field.
        ASSERT_EQ(QApplication::focusWidget(), wizard->edM2Pass);
        // Each kind of refusal is tried with the mouse and with Enter. A click can take the focus
        // to the button while Enter leaves it in the field, so the two ways back differ.
        for (const auto& c : kPinRefusals)
            for (const bool byClick : {true, false}) {
                SCOPED_TRACE(testing::Message() << c.refusal << (byClick ? ", 下一步 clicked" : ", Enter"));
                // The count is set again for each way of going on, so the second meets the same
                // refusal as the first and the card does not run out of tries.
                fake_p11_set_pin(kProfessional, "123456", c.maxTries, c.triesLeft, 4, 8);
                TypeKeys(QStringLiteral("654321"));
                wizard->UpdateActions();  // as when the program falls idle
                bool wizardUnder = false;
                // The answer has to be waiting before Next is pressed: the message box is modal,
                // so the click or key does not return until it is closed.
                AnswerNextMessageBox(*wizard, wizardUnder);
                if (byClick)
                    QTest::mouseClick(wizard->bnNext, Qt::LeftButton);
                else
                    PressKey(Qt::Key_Return);
                // Nothing pending means that the answer was used, and so that a message did come
                // up.
                EXPECT_EQ(ModalAnswers::pending(), 0) << "the message showed";
                EXPECT_TRUE(wizardUnder);
                // The focus can be judged only once the wizard is the active window again after
                // the message box has gone.
                ASSERT_TRUE(TurnBackTo(*wizard));
                wizard->UpdateActions();
                EXPECT_EQ(page(), signing::spM2);
                EXPECT_TRUE(wizard->edM2Pass->text().isEmpty());
                EXPECT_EQ(QApplication::focusWidget(), wizard->edM2Pass)
                    << "the focus is on " << FocusedWidgetName().toStdString();
                // Typing is the real proof: the keys are sent to no widget in particular and must
                // arrive in the PIN field.
                TypeKeys(QStringLiteral("12"));
                EXPECT_EQ(wizard->edM2Pass->text(), QStringLiteral("12"));
                // Two backspaces take the "12" away; otherwise the next round would send
                // "12654321" in place of the PIN it means to type.
                TypeKeys(QStringLiteral("\b\b"));
            }
        // The last refusal may have left the card with few tries or none, so it gets its full
        // count back before the right PIN is typed.
        fake_p11_set_pin(kProfessional, "123456", 3, 3, 4, 8);
        TypeKeys(QStringLiteral("123456"));
        wizard->UpdateActions();
        PressKey(Qt::Key_Return);
        EXPECT_EQ(page(), signing::spFinish);
        wizard->bnCancle->click();
    });
    EXPECT_FALSE(wizard->Execute());
    // However many PINs were refused, the signing step ran once, after the right one. There is no
    // "upload", because the finish page was cancelled.
    EXPECT_EQ(wizard->log, (QStringList{"setting", "M2", "files"}));
}

TEST_F(SigningWizard, AFailingStepKeepsTheWizardOnItsPageWithItsButtons)
{
    // The step throws between BeginProgress and the EndProgress that would normally follow, so it
    // is up to the wizard to end the progress and give the buttons back.
    wizard->onSign = [this](Signer) {
        wizard->BeginProgress(2);
        wizard->StepProgress(QStringLiteral("簽章處理中..."));
        throw signing::SigningError(QStringLiteral("檢修申報申請書未產生,請重新簽章"));
    };
    EXPECT_FALSE(run([this] {
        wizard->cbM2Cer->setChecked(true);
        wizard->Next();
        show(kProfessional);
        wizard->edM2Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        EXPECT_EQ(page(), signing::spM2);
        // If the progress were still taken as running, the user could neither try again nor
        // cancel.
        EXPECT_FALSE(wizard->InProcess());
        EXPECT_TRUE(wizard->NextEnabled());
        EXPECT_TRUE(wizard->AcCancel->isEnabled());
        // Unlike after a wrong PIN the field keeps its content, since the card had accepted it and
        // the failure lay in the step.
        EXPECT_EQ(wizard->edM2Pass->text(), QStringLiteral("123456"));

        wizard->onSign = nullptr;  // the next try goes through
        wizard->Next();
        EXPECT_EQ(page(), signing::spFinish);
        wizard->bnCancle->click();
    }));
    EXPECT_EQ(errors, QStringList{QStringLiteral("檢修申報申請書未產生,請重新簽章")});
    // The failed try is logged too, because the step writes its entry before onSign is called. The
    // file list is filled once, by the try that went through.
    EXPECT_EQ(wizard->log, (QStringList{"setting", "M2", "M2", "files"}));
}

TEST_F(SigningWizard, StepsSignWithThePageCardAndThePinOfItsPage)
{
    // Without a document the steps would not touch the card, and there would be no signatures to
    // check.
    wizard->document = QByteArrayLiteral("檢修申報書");
    wizard->onSign = [this](Signer) {
        // The card is left alone while a step runs (it may hold the PIN session open).
        const int opens = fake_p11_session_opens();
        wizard->ReadCardNow();
        EXPECT_EQ(fake_p11_session_opens(), opens);
        EXPECT_FALSE(wizard->AcCancel->isEnabled());
    };
    EXPECT_TRUE(run([this] {
        wizard->cbM2Cer->setChecked(true);
        wizard->cbM3Cer->setChecked(true);
        wizard->Next();
        show(kProfessional);
        wizard->edM2Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        show(kCompany);
        wizard->edM3Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        // The first of the two clicks leaves the company's page and signs; this one leaves the
        // finish page and closes the wizard.
        wizard->Next();
    }));
    for (const Signer signer : {Signer::M2, Signer::M3}) {
        // Asked for with count() first, because operator[] would add an empty entry for a party
        // that did not sign.
        ASSERT_TRUE(wizard->signatures.count(signer));
        EXPECT_TRUE(
            verifySha1Signature(wizard->certificates[signer], wizard->document, wizard->signatures[signer]));
    }
    // Both cards carry the same key, so a signature would verify with either certificate. Only the
    // difference between the certificates shows that each step used the card of its own page.
    EXPECT_NE(wizard->certificates[Signer::M2], wizard->certificates[Signer::M3]);
    // One signature for each of the two parties; a higher number would mean that a step had signed
    // twice.
    EXPECT_EQ(fake_p11_sign_calls(), 2);
}

TEST_F(SigningWizard, TheCardIsReadOnATimerWhileAPartysPageShows_AndTheModuleStaysSetUp)
{
    EXPECT_TRUE(run([this] {
        wizard->cbM2Cer->setChecked(true);
        // The card is put in while the settings page still shows, so the session counted later
        // comes from opening the professional's page and not from the change of card.
        insert(kProfessional);
        const int beforeSettings = fake_p11_session_opens();
        for (int i = 0; i < 20; ++i)
            wizard->UpdateActions();
        EXPECT_EQ(fake_p11_session_opens(), beforeSettings);  // no card is read on the settings page

        wizard->Next();
        const int onArrival = fake_p11_session_opens();
        // Each reading opens one session, so the number of sessions opened tells how often the
        // card was looked at.
        EXPECT_EQ(onArrival, beforeSettings + 1);  // the card is read once when the page shows
        // The buttons are refreshed whenever the program falls idle. A reading at each refresh
        // would keep the card busy all the time, so twenty in a row must open no session.
        for (int i = 0; i < 20; ++i)
            wizard->UpdateActions();
        EXPECT_EQ(fake_p11_session_opens(), onArrival);  // not at every update of the buttons

        insert(kOfficer);
        // Nothing asks for a reading here: qWaitFor keeps events running, so the wizard's own
        // timer has to notice the swapped card. Three intervals leave room for a slow machine.
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return wizard->HintMessage().contains(QStringLiteral("請插入")); },
                            3 * TStagedSignature::kCardPollInterval));
        insert(kProfessional);
        // The PIN is set before the wait because Next needs both; from then on only the card's
        // return is missing.
        wizard->edM2Pass->setText(QStringLiteral("123456"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return wizard->NextEnabled(); },
                                    3 * TStagedSignature::kCardPollInterval));
        wizard->Next();
        wizard->Next();
    }));
    // All the readings above shared one setting up of the module, and it was not taken down in
    // between.
    EXPECT_EQ(fake_p11_initialize_calls(), 1);
    EXPECT_EQ(fake_p11_finalize_calls(), 0);
    // Destroying the wizard is what takes the module down. TearDown resets the pointer again,
    // which does nothing on an empty one.
    wizard.reset();
    EXPECT_EQ(fake_p11_finalize_calls(), 1);
}

TEST_F(SigningWizard, TheFinishPageUploadsBeforeItExports)
{
    QTemporaryDir folder;
    EXPECT_TRUE(run([&] {
        wizard->cbM3Cer->setChecked(true);
        wizard->cbExport->setChecked(true);
        wizard->SetPath(folder.path());
        wizard->Next();
        show(kCompany);
        wizard->edM3Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        wizard->Next();
    }));
    // The upload stands before the export; a change that swaps the two steps fails here.
    EXPECT_EQ(wizard->log, (QStringList{"setting", "M3", "files", "upload", "export"}));
}

TEST_F(SigningWizard, AMissingCardModuleLeavesTheConstructor)
{
    // The exception has to come out of Create itself, so that the caller gets no wizard that could
    // not read a card. The fixture's own wizard over the fake module exists beside it and is not
    // touched.
    EXPECT_THROW(
        TEvCustomDialog::Create<TestSignature>(nullptr, settingsFor(QStringLiteral("/nowhere/module.so"))),
        card::CardMiddlewareMissingError);
}

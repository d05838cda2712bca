// The site-inspection case frame offscreen against localserver in-process, logged in with the
// demo professional's card: the plan-review frame's scenarios as twins (what each status and
// authority offers, the header, floors and parties saved with "存檔上傳", the pages, the attachment
// operations) and what only this frame does (parties edited in their grid, proofread and
// inspection-record attachments, the count lists saved after the case, the maintainer's
// attachments of a closed case, the case change request). CASEDESK_CBM_SHOTS names a folder to
// receive pictures of the tabs.

#include "cases/cam_cbm/widgets/cbmdialogs.h"
#include "cases/cam_cbm/widgets/cbmframe.h"

#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "tests/cases/cam_cbm/widgets/gridprobe.h"
#include "tests/cases/workspace/uploaddialoguser.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/reconcileform.h"
#include "pages/pagedocument.h"
#include "pages/widgets/pageselectdialog.h"
#include "shell/authority.h"
#include "shell/commandline.h"
#include "shell/mainform.h"
#include "tests/e2e/clientfixture.h"
#include "tests/platform/report/reporttestsupport.h"
#include "tests/support/gridchoice.h"
#include "tests/support/qtwarnings.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace casedesk;
using namespace casedesk::cbmrm;
using namespace casedesk::test;

namespace {

// Builds a case key by putting `n` in the last place of the GUID, so `SeedCase(3)` ends in
// "0003}". It takes one digit: a two-digit number would give the last group thirteen characters
// instead of twelve, which is no longer a GUID.
QString SeedCase(int n)
{
    return QStringLiteral("{CB3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// The seeded cases: 1 未掛號, 3 已收件 (a deficient drawing, an inspection record), 5 待簽章,
// 6 已結案 (proofread), 7 archived.
const QString kNew = SeedCase(1), kReceived = SeedCase(3), kSigning = SeedCase(5), kClosed = SeedCase(6);
// The key of an attachment, not of a case: the attachment test looks it up as CBMATTSGUID in the
// list of `kReceived`, and the same value also finds the attachment's earlier copy and its
// deletion request.
const QString kDeficientDrawing = QStringLiteral("{CB3E5EED-0000-4000-8101-000000000003}");

// Each test calls login() and then open(). SetUp() leaves the login out because a test may first
// have to change a setting or choose the authority, and both have to be in place before the client
// starts.
class CBMFrameTest : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        InstallReconcileErrorWindow();  // as the program's start does
        TempFiles::instance().viewerGraceMs = 0;
        // Stands in for the system's viewer. The file is read at once, so a test can check its
        // content even if the file is removed later. Each opening adds one entry to both lists, so
        // `opened.last()` and `contents.last()` belong to the same file.
        SetUrlOpener([this](const QUrl& url) {
            QFile file(url.toLocalFile());
            opened << url.fileName();
            // A file that cannot be read still adds an empty entry, which keeps the two lists in
            // step and makes the content check fail rather than compare with an earlier file.
            contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            return true;
        });
    }
    void TearDown() override
    {
        // The opener holds `this`, so it is taken out before anything of the fixture goes. The
        // tabs with their case frames go next, then the main form, in the same order as at the
        // start of login().
        SetUrlOpener({});
        tabs.reset();
        form.reset();
        ReloadAuthorityProfiles();
        ClientTest::TearDown();
    }

    // Logs in with the command line's authority (and maintenance arguments: the card without its
    // PIN), the profile's switches as the settings give them.
    void login(const QStringList& arguments = {QStringLiteral("casedesk")})
    {
        // A test may log in several times, as the loops over the authorities do. The previous
        // session's frames and main form are destroyed before the profiles are read again, so no
        // frame lives on under another authority.
        tabs.reset();
        form.reset();
        ReloadAuthorityProfiles();
        // The PIN is answered only when it will be asked for. In maintenance mode the prepared
        // answer would not be used by the login and could be taken by a later dialog.
        if (!ClientCommandLine::parse(arguments).maintenance)
            answerLogin();
        form = start(arguments);
        ASSERT_TRUE(ShowMainForm());
        tabs = std::make_unique<TevPageControl>();
        tabs->resize(1600, 900);
    }

    // Opens the case `key` in a tab of its own and returns its frame, or null when the sheet holds
    // none, which is why the callers assert the result. Several cases can be open together: the
    // attachment test opens three in one login.
    TCBMFrame* open(const QString& key)
    {
        TevTabSheet* sheet = OpenFramePage(tabs.get(), QStringLiteral("案件"), key, [](QWidget* owner) {
            return TBaseFrame::Create<TCBMFrame>(owner);
        });
        auto* frame = sheet->findChild<TCBMFrame*>();
        tabs->show();
        // Lets the show and layout events run before the test goes on, since the later mouse
        // clicks are aimed at cell rectangles that need the real geometry.
        QCoreApplication::processEvents();
        return frame;
    }

    // Reads the server's database directly, past the client's datasets, so it shows what has
    // really been stored and not what is still pending. It gives the first column of the first
    // row; no row gives an invalid QVariant, which reads as 0 or as an empty string.
    QVariant scalar(const QString& sql, const QVariantList& values)
    {
        QSqlQuery q = server->database().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }

    // Gives the captions from left to right. The tests compare the whole list, so the order of the
    // tabs counts as well as their presence.
    static QStringList tabCaptions(TCBMFrame* frame)
    {
        QStringList captions;
        for (int i = 0; i < frame->pcTabs->count(); ++i)
            captions << frame->pcTabs->tabText(i);
        return captions;
    }

    // Does nothing unless the folder is named. Otherwise it saves one picture for each tab,
    // numbered from 0, as in "received-0.png". The folder must already exist, because saving does
    // not create it and a failed save is not reported.
    void shoot(TCBMFrame* frame, const QString& name)
    {
        const QString folder = qEnvironmentVariable("CASEDESK_CBM_SHOTS");
        if (folder.isEmpty())
            return;
        for (int i = 0; i < frame->pcTabs->count(); ++i) {
            frame->pcTabs->setCurrentIndex(i);
            // The tab just chosen is laid out and painted before the window is grabbed; otherwise
            // the picture could show the tab before it.
            QCoreApplication::processEvents();
            tabs->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(i)));
        }
        // Leaves the first tab in front whatever was shown before, so a step after shoot() that
        // needs another tab has to choose it again.
        frame->pcTabs->setCurrentIndex(0);
    }

    // Returns the full path of a file in the test's temporary folder. The content reaches the disk
    // when `file` closes at the return, so the caller can hand the path on at once. Using a name
    // twice in one test replaces the first file.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // Picks files in the upload dialog.
    static void answerUpload(const QStringList& paths)
    {
        // The answer runs later, when the dialog opens, so the paths are captured by value: a
        // reference would point to the caller's temporary list, which is gone by then.
        ModalAnswers::setNextAnswer([paths](QDialog& d) {
            auto* upload = dynamic_cast<TFileUploadWithCodeDialog*>(&d);
            // Another dialog opening in place of the upload stops the answer here with its class
            // and title in the message, instead of being cast to the wrong type.
            ASSERT_TRUE(upload) << d.metaObject()->className() << " " << d.windowTitle().toStdString();
            upload->AddFiles(paths);
            // Each file given the first kind, as confirming asks.
            data::TMemDataSet& rows = upload->cdFiles();
            for (rows.First(); !rows.Eof(); rows.Next()) {
                rows.Edit();
                upload->fKindName->setAsString(upload->erKind->items.front().value.toString());
                rows.Post();
            }
            // The finish button's state is brought up to date by hand before the click, because a
            // click on a disabled button does nothing and the dialog would stay open.
            upload->UpdateFinish();
            upload->FinishButton()->click();
        });
    }

    // Called as a test's last step: it reports what ModalAnswers noted as going wrong with dialogs
    // during the run, which the test's own expectations would not show.
    void expectNoStrayWindow()
    {
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    // Declared before `tabs`, so that C++ destroys it after them, the same order TearDown()
    // follows when it resets both.
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TevPageControl> tabs;
    QStringList opened;
    QList<QByteArray> contents;
    QTemporaryDir dir;
};

TEST_F(CBMFrameTest, TheTabsFollowTheStatusAndTheAuthority)
{
    // The four tabs that a registered case begins with. The unregistered `kNew` has only the last
    // two of them, so its lists are written out in full. For `kClosed` the row adds up to eight
    // tabs: these four, the proofread attachments, the two of `people` and the inspection records.
    const QStringList common = {"處理歷程", "掛件記錄", "消防設備概要表", "檢附資料"};
    const QStringList people = {"樓層", "人員"};
    struct Case {
        const char* command;  // the authority on the command line ("" for the first)
        QString key;
        QStringList tabs;
        bool editable;
    } cases[] = {
        {"", kNew, {"消防設備概要表", "檢附資料", "樓層", "人員", "查驗紀錄附件"}, true},
        {"", kReceived, common + people + QStringList{"查驗紀錄附件"}, true},
        {"", kSigning, common + people + QStringList{"查驗紀錄附件"}, false},
        {"", kClosed, common + QStringList{"校對附件"} + people + QStringList{"查驗紀錄附件"}, false},
        {"Dov",
         kNew,
         {"消防設備概要表", "檢附資料", "樓層", "人員", "火災自動警報設備探測器",
          "住宅用火災警報器設置數量統計"},
         true},
        {"Pelo", kReceived, common + people + QStringList{"峻工查驗"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << c.key.toStdString());
        // The authority is the third argument, after the program's name and "-". An empty
        // `command` has the terminator as its first character, so the test is false and the
        // program's name stands alone.
        login(*c.command ? QStringList{"casedesk", "-", c.command} : QStringList{"casedesk"});
        TCBMFrame* frame = open(c.key);
        ASSERT_TRUE(frame);
        EXPECT_EQ(tabCaptions(frame), c.tabs);
        // An action that a case does not offer is never created, so its pointer is null rather
        // than the action being disabled. Editing and viewing a page exclude each other: each case
        // has exactly one of the two.
        EXPECT_EQ(frame->acEditPage != nullptr, c.editable);
        EXPECT_EQ(frame->acViewPage != nullptr, !c.editable);
        EXPECT_EQ(frame->acDeleteParty != nullptr, c.editable);
        EXPECT_EQ(frame->acCopyFloor != nullptr, c.editable);
        // These follow the case and not the authority: exporting belongs to the closed case, the
        // change request to the received one, under the first authority and under "Pelo" alike.
        EXPECT_EQ(frame->acExportAttachments != nullptr, c.key == kClosed);
        EXPECT_EQ(frame->acCaseChange != nullptr, c.key == kReceived);
        // These follow the authority and not the case: the count lists exist for "Dov" only, and
        // the checklist's dataset only when no authority is named.
        EXPECT_EQ(frame->cdCBMZ1 != nullptr, QString::fromUtf8(c.command) == u"Dov");
        EXPECT_EQ(frame->cdMCBMCHECKATTS != nullptr, !*c.command);
        // Opening a case must not by itself count as an edit. A default filled in while loading
        // would otherwise make an untouched case look as if it had something to upload.
        EXPECT_FALSE(frame->HasPendingChanges());
        // Plan review only: the letters and the on-site check sheet.
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
            EXPECT_FALSE(b->text().contains(u"委託書") || b->text().contains(u"查核表"))
                << b->text().toStdString();
        // Takes the two digits before the closing brace: a key ending in "0001}" gives "01}" and
        // then "01", so the pictures are named "status-01-0.png" for the first authority and
        // "status-Dov01-0.png" for "Dov".
        shoot(frame, QStringLiteral("status-%1%2").arg(QString::fromUtf8(c.command), c.key.right(3).left(2)));
    }
    expectNoStrayWindow();
}

TEST_F(CBMFrameTest, HeaderFloorsAndPartiesInTheGridGoUpWithSaveAndUpload)
{
    login();
    TCBMFrame* frame = open(kNew);
    ASSERT_TRUE(frame);
    frame->cdCBM->Edit();
    frame->cdCBM->USERCBMID->setAsString(QStringLiteral("MY-CBM"));
    frame->cdCBM->CBMNAME->setAsString(QStringLiteral("幸福大樓竣工勘查二期"));
    frame->cdCBM->Post();
    // The tab takes the new name as soon as the header is posted, while the server still holds the
    // old one.
    EXPECT_EQ(static_cast<TevTabSheet*>(frame->parentWidget())->Caption(), u"案件:幸福大樓竣工勘查二期");

    // "複製樓層資料" from the last floor: its areas but not AREA_TOTAL.
    frame->cdCBMFloor->Last();
    // The answer is prepared before the action runs, because Execute() returns only after its
    // dialog has closed. The level typed here, "03F", is how the copied floor is found on the
    // server further down.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        d.findChild<TevTextEdit*>()->setText(QStringLiteral("03F"));
        static_cast<TConfirmDialog&>(d).FinishButton()->click();
    });
    frame->acCopyFloor->Execute();
    EXPECT_TRUE(frame->HasPendingChanges());

    // A party typed into the grid's new row, Tab and Shift+Tab from cell to cell, the focus in
    // the grid throughout; the applicant deleted after the question; nothing applied yet.
    for (int i = 0; i < frame->pcTabs->count(); ++i)
        if (frame->pcTabs->tabText(i) == u"人員")
            frame->pcTabs->setCurrentIndex(i);
    // Typed keys go to the focused widget of the active window, so the test waits for the window
    // to become active before it clicks or types.
    tabs->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tabs.get()));
    TevBaseGridView* parties = frame->gvParties;
    const GridDataModel& model = *parties->Model();
    const int kind = ColumnOf(*parties, frame->cdCBMMan->KIND),
              name = ColumnOf(*parties, frame->cdCBMMan->CNAME);
    // A cell's editor is a child widget of the grid, so the focus counts as being in the grid when
    // the grid is an ancestor of the focused widget. The visibility test rules out an editor that
    // is hidden but still holds the focus.
    auto inGrid = [&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->isVisible() && parties->isAncestorOf(focused);
    };
    // Counted with the new-item row, which is row 0 of the model. Posting a party therefore adds
    // exactly one row, and row 0 is free again for the next one.
    const int rows = model.rowCount();
    QtWarnings warnings;
    QTest::mouseClick(parties->viewport(), Qt::LeftButton, Qt::NoModifier,
                      parties->visualRect(model.index(0, name)).center());
    TypeKeys(QStringLiteral("李"));
    // The party is begun in its name and its kind filled in afterwards, so going backwards must
    // keep both the half-typed row and the focus.
    PressKey(Qt::Key_Backtab);
    ASSERT_EQ(parties->currentIndex(), model.index(0, kind));
    ASSERT_TRUE(inGrid());
    TypeKeys(QStringLiteral("監造人"));
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(parties->currentIndex(), model.index(0, name));
    ASSERT_TRUE(inGrid());
    TypeKeys(QStringLiteral("李監造"));  // over the name typed before
    // Tabs through the rest of the row until the dataset leaves its insert state, which happens
    // when the party is posted. The count of columns limits the steps, so a row that never posts
    // ends in the failed check below and not in an endless loop.
    for (int cells = model.columnCount();
         frame->cdCBMMan->ClientDataSet()->State() != data::DataSetState::Browse && cells > 0; --cells) {
        PressKey(Qt::Key_Tab);
        ASSERT_TRUE(inGrid());
    }
    EXPECT_EQ(model.rowCount(), rows + 1) << "the party posted off its last cell";
    EXPECT_EQ(frame->cdCBMMan->ClientDataSet()->State(), data::DataSetState::Browse);
    EXPECT_EQ(parties->currentIndex(), model.index(0, kind)) << "the new-item row again, for the next party";
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    PressKey(Qt::Key_Escape);  // out of the next party's cell
    // The delete action works on the dataset's current row, so the applicant is made current
    // first; after the typing the grid stands on the new-item row.
    ASSERT_TRUE(frame->cdCBMMan->Locate(QStringLiteral("KIND"), QStringLiteral("起造人")));
    ModalAnswers::setNextAnswer(mrOk);
    frame->acDeleteParty->Execute();
    EXPECT_EQ(ModalAnswers::asked().last().text, u"刪除本筆資料 ?");
    // The server still has its one party although the client has added one and deleted one. Both
    // changes wait for the upload, after which the new party is the one found.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CBMMAN WHERE CBMID = ?"), {kNew}).toInt(), 1);

    // An action's enabled state is worked out in Update(), so it is called before the state is
    // read; without it the check could see the state from before the edits.
    frame->acSaveAndUpload->Update();
    EXPECT_TRUE(frame->acSaveAndUpload->isEnabled());
    frame->acSaveAndUpload->Execute();
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(scalar(QStringLiteral("SELECT USERCBMID FROM CBM WHERE CBMID = ?"), {kNew}).toString(),
              u"MY-CBM");
    EXPECT_EQ(scalar(QStringLiteral("SELECT KIND || CNAME FROM CBMMAN WHERE CBMID = ?"), {kNew}).toString(),
              u"監造人李監造");
    QSqlQuery floor = server->database().exec(
        QStringLiteral(
            "SELECT AREA_APPLY, AREA_TOTAL, PROPERTY FROM CBMFLOOR WHERE CBMID = ? AND BLEVEL = '03F'"),
        {kNew});
    ASSERT_TRUE(floor.next());
    // The applied area comes over from the copied floor, while the total is stored as null and not
    // as zero, which would look like a value somebody had entered.
    EXPECT_DOUBLE_EQ(floor.value(0).toDouble(), 2883.42);
    EXPECT_TRUE(floor.value(1).isNull());
    EXPECT_EQ(floor.value(2).toString(), u"無開口");
    expectNoStrayWindow();
}

// 案件通知 ticked with the keys in the parties' grid, as its user does: the cell's list opened
// with Alt+Down, an entry reached with the arrows and ticked with Space, the list closed with
// Return on one party and with Esc on a party typed into the new row, each cell left with Tab;
// "存檔上傳" sends the ticks.
TEST_F(CBMFrameTest, APartysNoticeTickedWithTheKeysGoesUpWithSaveAndUpload)
{
    login();
    TCBMFrame* frame = open(kNew);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->cdCBMMan->CBMNOTIFY->Visible());
    for (int i = 0; i < frame->pcTabs->count(); ++i)
        if (frame->pcTabs->tabText(i) == u"人員")
            frame->pcTabs->setCurrentIndex(i);
    tabs->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tabs.get()));
    TevBaseGridView* parties = frame->gvParties;
    const GridDataModel& model = *parties->Model();
    const int kind = ColumnOf(*parties, frame->cdCBMMan->KIND),
              name = ColumnOf(*parties, frame->cdCBMMan->CNAME),
              notify = ColumnOf(*parties, frame->cdCBMMan->CBMNOTIFY);
    // The steps below go from the name to the notice with a single Tab. If a column came between
    // the two, they would tick in the wrong cell, so the test stops here.
    ASSERT_EQ(notify, name + 1);
    QtWarnings warnings;
    // The cell being edited has its list opened, the entries ticked, the list closed with the key.
    const auto tick = [&](const std::vector<int>& entries, Qt::Key close) -> testing::AssertionResult {
        // The combo is taken from the focus and not looked up, which proves that Tab really opened
        // the cell's editor. The helper returns an AssertionResult, so the reason for a failure
        // appears at the caller's assertion.
        auto* combo = qobject_cast<ui::CheckComboBox*>(QApplication::focusWidget());
        if (!combo || !parties->isAncestorOf(combo))
            return testing::AssertionFailure() << "no check combo of the grid has the focus";
        PressKey(Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = combo->view();
        // Being visible is not enough: the list must also be what receives the keys, or the arrows
        // and Space below would go to the cell.
        if (!list->isVisible() || KeyReceiver() != list)
            return testing::AssertionFailure() << "Alt+Down opened no list";
        for (const int entry : entries) {
            // Moves up or down from wherever the list stands to the entry wanted. For {0, 1} from
            // the top it is Space, Down, Space. With no current entry the row is -1, so the first
            // Down leads into the list.
            while (list->currentIndex().row() < entry)
                PressKey(Qt::Key_Down);
            while (list->currentIndex().row() > entry)
                PressKey(Qt::Key_Up);
            PressKey(Qt::Key_Space);
        }
        PressKey(close);
        // The closing key may close the list and nothing more. The focus has to be back on the
        // same combo, because the Tab that follows is what leaves the cell.
        if (list->isVisible() || QApplication::focusWidget() != combo)
            return testing::AssertionFailure() << "the list stayed open or the focus left the cell";
        return testing::AssertionSuccess();
    };

    // The applicant's 簡訊, the list closed with Return.
    int applicant = -1;
    // Finds the applicant by the kind shown, since its place in the grid is not fixed. The -1
    // stays when no row matches and fails the assertion before it can be used as a row.
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, kind).data().toString() == u"起造人")
            applicant = row;
    ASSERT_GE(applicant, 0);
    QTest::mouseClick(parties->viewport(), Qt::LeftButton, Qt::NoModifier,
                      parties->visualRect(model.index(applicant, name)).center());
    // The name is opened for editing first, so that Tab carries the editing on into the notice
    // cell and its combo gets the focus that the helper looks for.
    PressKey(Qt::Key_F2);
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(parties->currentIndex(), model.index(applicant, notify));
    ASSERT_TRUE(tick({1}, Qt::Key_Return));
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(parties->currentIndex(), model.index(applicant, notify + 1));
    // Each entry stands for one bit of the number. The second entry alone is 2, as here; the
    // supervisor below has the first and second ticked, 1 + 2 = 3.
    EXPECT_EQ(frame->cdCBMMan->CBMNOTIFY->AsInteger(), 2) << "in the applicant's row";
    PressKey(Qt::Key_Escape);  // out of the next cell
    // The applicant's edit is posted before the new party is begun, so the two ticks are kept as
    // separate changes, one to each row.
    frame->cdCBMMan->Post();

    // A supervisor typed into the new row, both ways ticked, the list closed with Esc.
    QTest::mouseClick(parties->viewport(), Qt::LeftButton, Qt::NoModifier,
                      parties->visualRect(model.index(0, kind)).center());
    TypeKeys(QStringLiteral("監造人"));
    PressKey(Qt::Key_Tab);
    TypeKeys(QStringLiteral("李監造"));
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(parties->currentIndex(), model.index(0, notify));
    ASSERT_TRUE(tick({0, 1}, Qt::Key_Escape));
    // While a list is open Esc belongs to the list. Had it reached the grid as well, the party
    // being typed would have been cancelled and the dataset would no longer be inserting.
    EXPECT_EQ(frame->cdCBMMan->ClientDataSet()->State(), data::DataSetState::Insert)
        << "Esc closed the list, not the party";
    for (int cells = model.columnCount();
         frame->cdCBMMan->ClientDataSet()->State() != data::DataSetState::Browse && cells > 0; --cells)
        PressKey(Qt::Key_Tab);
    ASSERT_EQ(frame->cdCBMMan->ClientDataSet()->State(), data::DataSetState::Browse);
    PressKey(Qt::Key_Escape);  // out of the next party's cell

    ASSERT_TRUE(Pressed(*frame, {}, QStringLiteral("存檔上傳")));
    EXPECT_FALSE(frame->HasPendingChanges());
    const QString sql = QStringLiteral("SELECT CBMNOTIFY FROM CBMMAN WHERE CBMID = ? AND KIND = ?");
    EXPECT_EQ(scalar(sql, {kNew, QStringLiteral("起造人")}).toInt(), 2);
    EXPECT_EQ(scalar(sql, {kNew, QStringLiteral("監造人")}).toInt(), 3);
    EXPECT_TRUE(warnings.faults().isEmpty()) << warnings.faults().toStdString();
    expectNoStrayWindow();
}

TEST_F(CBMFrameTest, TheFloorPropertyListFollowsTheAuthority)
{
    const struct {
        const char* command;  // the authority on the command line ("" for the first)
        QStringList items;
    } cases[] = {
        {"", {"", "一般", "無開口", "地下層", "屋突層"}},
        {"Dov", {"一般", "無開口"}},
        {"Brix", {"一般", "無開口"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        login(*c.command ? QStringList{"casedesk", "-", c.command} : QStringList{"casedesk"});
        TCBMFrame* frame = open(kNew);
        ASSERT_TRUE(frame);
        TevBaseGridView* floors = frame->gvFloors;
        ASSERT_TRUE(floors);
        // The rows keep the dataset's order. The first floor is therefore found at row 1 below, as
        // row 0 is the new-item row.
        EXPECT_FALSE(floors->ColumnSorting());
        // A floor stored without a property: the list shows no entry for it and, with nothing
        // chosen, leaves it as it is.
        frame->cdCBMFloor->First();
        frame->cdCBMFloor->Edit();
        frame->cdCBMFloor->_PROPERTY->Clear();
        frame->cdCBMFloor->Post();
        const GridDataModel* model = floors->Model();
        const QModelIndex property = model->index(1, ColumnOf(*floors, frame->cdCBMFloor->_PROPERTY));
        QAbstractItemDelegate* delegate = floors->itemDelegateForIndex(property);
        // The cell's editor is made and filled by calling the delegate directly, without mouse or
        // keys. The view did not open it and will not close it, so the test owns it.
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(floors->viewport(), QStyleOptionViewItem(), property));
        auto* list = qobject_cast<QComboBox*>(editor.get());
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->isEditable());
        EXPECT_EQ(ItemsOf(*list), c.items);
        delegate->setEditorData(list, property);
        // A floor without a property matches the blank entry at index 0 under the first authority.
        // The other two lists have no blank, so nothing is chosen and the index is -1.
        EXPECT_EQ(list->currentIndex(), c.items.first().isEmpty() ? 0 : -1);
        // Writing back an untouched editor must not turn the empty property into the list's first
        // entry; simply passing through the cell would otherwise change the floor.
        delegate->setModelData(list, floors->model(), property);
        EXPECT_TRUE(frame->cdCBMFloor->_PROPERTY->AsString().isEmpty());
        list->setCurrentIndex(list->findText(QStringLiteral("無開口")));
        delegate->setModelData(list, floors->model(), property);
        EXPECT_EQ(frame->cdCBMFloor->_PROPERTY->AsString(), u"無開口");
        const QModelIndex use = model->index(1, ColumnOf(*floors, frame->cdCBMFloor->S204));
        // Replacing the editor destroys the property's list, so `list` must not be used after this
        // statement.
        editor.reset(
            floors->itemDelegateForIndex(use)->createEditor(floors->viewport(), QStyleOptionViewItem(), use));
        auto* uses = qobject_cast<ui::LookupComboBox*>(editor.get());
        ASSERT_TRUE(uses);
        EXPECT_EQ(LookupColumns(*uses), QStringList({"S204", "S204NAME", "S204DESC"}));
        // Drops the edits of this round, so the next login destroys a case with nothing left to
        // save.
        frame->cdCBM->CancelUpdates();
    }
    expectNoStrayWindow();
}

TEST_F(CBMFrameTest, ACountListChangeIsSavedAfterTheCase)
{
    // Needs "Dov", as the count lists are null under the first authority.
    login({"casedesk", "-", "Dov"});
    TCBMFrame* frame = open(kNew);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->cdCBMZ1 && frame->cdCBMZ2);
    frame->cdCBMZ2->Append();
    frame->cdCBMZ2->Z2FLOOR->setAsString(QStringLiteral("02F"));
    frame->cdCBMZ2->Z2QTY->setAsInteger(7);
    frame->cdCBMZ2->Post();
    EXPECT_TRUE(frame->HasPendingChanges());
    // The zero goes together with nothing left pending: one call has sent both the case and the
    // row in its separate count list, which the query below then finds on the server.
    EXPECT_EQ(frame->SaveAndUpload(), 0);
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Z2QTY FROM CBMZ2 WHERE CBMID = ? AND Z2FLOOR = '02F'"), {kNew}).toInt(),
        7);
}

TEST_F(CBMFrameTest, PagesAreAddedEditedOnlyWhenChangedAndImported)
{
    login();
    TCBMFrame* frame = open(kNew);
    ASSERT_TRUE(frame);
    const int before = frame->cdCBMPage->RecordCount();
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<pages::TCBMPageSelectDialog&>(d);
        dialog.AddSelectedPage();
        d.done(mrOk);
    });
    frame->acAddPages->Execute();
    EXPECT_EQ(frame->cdCBMPage->RecordCount(), before + 1);
    // Saved here so that the next check starts with nothing pending; otherwise it could not tell
    // whether confirming an unchanged page had made a change.
    frame->acSaveAndUpload->Execute();
    EXPECT_FALSE(frame->HasPendingChanges());

    // Confirmed without a change: nothing to save; the dialog is sized as the page.
    frame->cdCBMPage->Last();
    const QString stored = frame->cdCBMPage->CBMDATA->AsString();
    ModalAnswers::setNextAnswer([](QDialog& d) {
        EXPECT_LE(d.height(), 850);
        d.done(mrOk);
    });
    frame->acEditPage->Execute();
    EXPECT_FALSE(frame->HasPendingChanges());

    // A saved page of the page's kind imported into the open page changes it.
    const QString saved = QStringLiteral("{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A03}");
    // The saved page is given the kind of the page being edited, so that it suits the import, and
    // then content of its own, so that the import is sure to change something.
    server->database().exec(QStringLiteral("UPDATE CBMCODEUSER SET CBMCODEID = ? WHERE PAGEGUID = ?"),
                            {frame->cdCBMPage->CBMCODEID->AsInteger(), saved});
    server->database().exec(QStringLiteral("UPDATE CBMCODEPAGE SET PAGEDATA = 'E1=乾粉' WHERE PAGEGUID = ?"),
                            {saved});
    // Importing opens a second dialog from within the first. Its answer is prepared inside the
    // first one's answer, which by then has been taken, so the two cannot be mixed up.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        ModalAnswers::setNextAnswer(mrOk);  // the saved-page list: its first page
        static_cast<TCBMPageEditDialog&>(d).ImportSavedPage();
        d.done(mrOk);
    });
    frame->acEditPage->Execute();
    EXPECT_TRUE(frame->HasPendingChanges());
    EXPECT_NE(frame->cdCBMPage->CBMDATA->AsString(), stored);
    frame->acSaveAndUpload->Execute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CBMDATA FROM CBMPAGE WHERE CBMPAGEGUID = ?"),
                     {frame->cdCBMPage->CBMPAGEGUID->AsString()})
                  .toString(),
              frame->cdCBMPage->CBMDATA->AsString());

    // A page kind the book has no page for is refused by its code.
    frame->cdCBMPage->Edit();
    // The number is one that has no page class. The exception has to leave Execute(): if it does
    // not, the line after the call records the failure. Its text must name the code, so that the
    // user can tell which page is meant.
    frame->cdCBMPage->CBMCODEID->setAsInteger(99);
    frame->cdCBMPage->Post();
    try {
        frame->acEditPage->Execute();
        ADD_FAILURE() << "a page without a page class opened";
    } catch (const pages::EPageCode& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"99"));
    }
    expectNoStrayWindow();
}

TEST_F(CBMFrameTest, AttachmentsAreUploadedCorrectedRequestedViewedAndExported)
{
    // Set before the login, which reads the authority's profile again from the settings; set
    // later, the frame would still follow the old value.
    settings.set(QStringLiteral("Authority0/SCBMATTSCHK"), true);
    login();
    // Before receipt, under review: direct upload, numbered after the last attachment, the
    // content keyed by the attachment's own key.
    TCBMFrame* fresh = open(kNew);
    ASSERT_TRUE(fresh);
    answerUpload({writeFile(QStringLiteral("竣工圖A.pdf"), "A")});
    fresh->AttachmentsTab()->acAddAttachment->Execute();
    // The case starts with an attachment numbered 1, so the new one is found as number 2. No save
    // is run in between: the upload has already stored it.
    const QString added =
        scalar(QStringLiteral("SELECT CBMATTSGUID FROM CBMATTS WHERE CBMID = ? AND CBMSEQ = 2"), {kNew})
            .toString();
    ASSERT_FALSE(added.isEmpty());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CBMFILE FROM CBMFILES WHERE CBMATTSGUID = ?"), {added}).toByteArray(),
        QByteArray("A"));

    // Received: the deficient drawing corrected directly, keeping one copy; deletion by request.
    TCBMFrame* frame = open(kReceived);
    ASSERT_TRUE(frame);
    camrm::TCaseAttachmentsTab* tab = frame->AttachmentsTab();
    // The correction, the deletion request and the viewing below all work on the attachment chosen
    // here, so the drawing must remain the current row through each of them.
    ASSERT_TRUE(frame->cdCBMAtts->Locate(QStringLiteral("CBMATTSGUID"), kDeficientDrawing));
    tab->acCorrectAttachment->Update();
    EXPECT_TRUE(tab->acCorrectAttachment->isEnabled());
    // This answers the file chooser and not a dialog of the program, hence a path instead of a
    // function or a button.
    ModalAnswers::setNextFileName(writeFile(QStringLiteral("竣工圖更正.pdf"), "corrected"));
    tab->acCorrectAttachment->Execute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CBMCHK FROM CBMATTS WHERE CBMATTSGUID = ?"), {kDeficientDrawing})
                  .toString(),
              u"有更正");
    // The content from before the correction is kept in a table of its own under the attachment's
    // key, one row for this one correction.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM CBMATTZ WHERE CBMATTSGUID = ?"), {kDeficientDrawing})
            .toInt(),
        1);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& reason = static_cast<TCBMAskDelAttsDialog&>(d);
        reason.edMemo->setPlainText(QStringLiteral("重複上傳"));
        reason.UpdateFinish();
        reason.FinishButton()->click();
    });
    tab->acDeleteAttachment->Execute();
    // The deletion is stored as a request, its kind joined with the reason typed. The attachment
    // itself stays, as the viewing that follows shows by opening its corrected content.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CBMATTCKIND || CBMATTCMEMO FROM CBMATTC WHERE CBMATTCGUID = ?"),
                     {kDeficientDrawing})
                  .toString(),
              u"刪除重複上傳");
    tab->acViewAttachment->Execute();
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents.last(), QByteArray("corrected"));

    // The inspection record opens as its key followed by its name.
    frame->acViewInspectionRecord->Execute();
    ASSERT_EQ(contents.size(), 2);
    EXPECT_TRUE(pdfTextOf(contents.last()).contains(QStringLiteral("消防安全設備竣工查驗紀錄")));
    EXPECT_TRUE(opened.last().endsWith(u"查驗紀錄.pdf"));
    shoot(frame, QStringLiteral("received"));

    // Closed: the proofread attachment viewed; every file exported, the proofread ones as copies;
    // a reviewed drawing fetched signed from the site-inspection print service.
    TCBMFrame* closed = open(kClosed);
    ASSERT_TRUE(closed);
    closed->acViewProofAttachment->Execute();
    const QString proof = pdfTextOf(contents.last());
    EXPECT_TRUE(proof.contains(QStringLiteral("校對竣工圖")) &&
                proof.contains(QStringLiteral("信義集合住宅竣工勘查")))
        << proof.toStdString();
    // Viewed, the proofread attachment has its plain name; the export below puts "副本-" in front of
    // it, which keeps it apart from the originals in the same folder.
    EXPECT_EQ(opened.last(), u"校對竣工圖.pdf");
    QTemporaryDir out;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        static_cast<TCBMExportDialog&>(d).edDir->setText(out.path());
        d.done(mrOk);
    });
    closed->acExportAttachments->Execute();
    // Both lists are sorted the same way before they are compared, so the order in which the
    // folder lists its files does not matter.
    QStringList exported = QDir(out.path()).entryList(QDir::Files);
    exported.sort();
    QStringList expected{"副本-校對竣工圖.pdf", "竣工圖.pdf", "勘查案件申請書.pdf"};
    expected.sort();
    EXPECT_EQ(exported, expected);
    camrm::TCaseAttachmentsTab* closedTab = closed->AttachmentsTab();
    ASSERT_TRUE(closedTab->acReviewedDrawing);
    // The reviewed drawing is fetched for the current attachment, so the last one, "竣工圖.pdf", is
    // made current first; its name is among the texts expected in the result.
    closed->cdCBMAtts->Last();
    closedTab->acReviewedDrawing->Execute();
    const QString drawing = pdfTextOf(contents.last());
    for (const char* text :
         {"已審核消防圖", "工程名稱: 信義集合住宅竣工勘查", "圖說名稱: 竣工圖.pdf", "審查結果: 已審核"})
        EXPECT_TRUE(drawing.contains(QString::fromUtf8(text))) << text << "\n" << drawing.toStdString();
    EXPECT_FALSE(closedTab->acMaintenanceAdd) << "not in maintenance mode";
    shoot(closed, QStringLiteral("closed"));
    expectNoStrayWindow();
}

// The twin's attachments' grid as its user sees it: the files uploaded with "新增", the last of them
// chosen; a row clicked stays chosen through a kind set with the right-click menu and "存檔上傳",
// and "查看附件" opens the file of the row highlighted.
TEST_F(CBMFrameTest, AfterAnUploadAndASaveTheHighlightedRowIsTheOneViewed)
{
    settings.set(QStringLiteral("Authority0/SCBMATTSCHK"), true);  // "新增" uploads at once
    login();
    TCBMFrame* frame = open(kNew);
    ASSERT_TRUE(frame);
    TevBaseGridView* grid = GridViewOf(*frame, frame->cdCBMAtts->ClientDataSet());
    ASSERT_TRUE(grid);
    BringToFront(*grid);  // "檢附資料"
    // Taken after the grid's tab has been brought to the front, so that the buttons pressed
    // through it are those of the attachments.
    QWidget& tab = *frame->pcTabs->currentWidget();
    const int before = grid->Model()->rowCount();
    answerUpload(
        {writeFile(QStringLiteral("竣工圖A.pdf"), "A"), writeFile(QStringLiteral("竣工圖B.pdf"), "B")});
    ASSERT_TRUE(Pressed(tab, {}, QStringLiteral("新增")));
    ASSERT_EQ(grid->Model()->rowCount(), before + 2);
    // Rows count from 0: with one attachment before, the two files become rows 1 and 2, and
    // `before + 1` is row 2, the second file. Row `before` is then the first file, the one clicked
    // next.
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(before + 1)) << "the last file uploaded";

    ClickRow(*grid, before);
    ASSERT_EQ(frame->cdCBMAtts->CBMATTSNAME->AsString(), u"竣工圖A.pdf");
    QMenu* kinds = frame->AttachmentsTab()->KindMenu();
    ASSERT_TRUE(kinds && !kinds->actions().isEmpty());
    // Setting the kind gives the save something to send. The save may load the rows anew, and that
    // is where the chosen row could jump to another file.
    kinds->actions().front()->trigger();
    ASSERT_TRUE(Pressed(*frame, {}, QStringLiteral("存檔上傳")));
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(before));

    ASSERT_TRUE(Pressed(tab, {}, QStringLiteral("查看附件")));
    ASSERT_EQ(contents.size(), 1);
    // The two files differ in content for this check: "B" would mean that viewing followed the
    // last upload and not the row highlighted.
    EXPECT_EQ(contents.back(), QByteArray("A")) << "the file of the row highlighted";
    expectNoStrayWindow();
}

// The upload dialog of "檢附資料" shows each file's kind by its name in the kind list, as the tab's
// grid does, and uploads its code.
TEST_F(CBMFrameTest, TheUploadDialogShowsTheKindsByTheirNames)
{
    settings.set(QStringLiteral("Authority0/SCBMATTSCHK"), true);  // "新增" uploads at once
    login();
    TCBMFrame* frame = open(kNew);
    ASSERT_TRUE(frame);
    TevBaseGridView* grid = GridViewOf(*frame, frame->cdCBMAtts->ClientDataSet());
    ASSERT_TRUE(grid);
    BringToFront(*grid);  // "檢附資料"
    const QStringList files = {writeFile(QStringLiteral("竣工圖A.pdf"), "A"),
                               writeFile(QStringLiteral("竣工圖B.pdf"), "B")};
    QString code;
    // The helper puts the code behind the name it chose into `code`. The variable is captured by
    // reference and has its value once the button press returns, in time for the query.
    ModalAnswers::setNextAnswer([&](QDialog& d) { UploadUnderTheFirstKind(d, files, code); });
    ASSERT_TRUE(Pressed(*frame->pcTabs->currentWidget(), {}, QStringLiteral("新增")));
    // Finding two rows by code shows that the code was stored and not the name on screen, and that
    // both files received it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ? AND CBMATTSKIND = ?"),
                     {kNew, code})
                  .toInt(),
              2);
    expectNoStrayWindow();
}

TEST_F(CBMFrameTest, WithoutReviewTheFirstAuthorityAddsThroughTheChecklist)
{
    login();
    TCBMFrame* frame = open(kReceived);
    ASSERT_TRUE(frame);
    bool checklist = false;
    // Records which dialog opened and cancels it, so nothing is uploaded. The setting that the
    // other attachment tests turn on is left alone here, and that decides between the checklist
    // and the direct upload.
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        checklist = dynamic_cast<TCBMCannyAttsDialog*>(&d) != nullptr;
        d.done(mrCancel);
    });
    frame->AttachmentsTab()->acAddAttachment->Execute();
    EXPECT_TRUE(checklist);
    expectNoStrayWindow();
}

// "案件變更申請" of a received case: the reason asked for, a history row of the case at once.
TEST_F(CBMFrameTest, ACaseChangeRequestIsAHistoryRowAtOnce)
{
    login();
    TCBMFrame* frame = open(kReceived);
    ASSERT_TRUE(frame);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* reason = dynamic_cast<TCBMModCaseDialog*>(&d);
        ASSERT_TRUE(reason) << d.metaObject()->className();
        // The reason is needed before the dialog can be confirmed, and UpdateFinish() lets the
        // button take notice of it before the click.
        reason->edMemo->setPlainText(QStringLiteral("竣工圖說更新"));
        reason->UpdateFinish();
        reason->FinishButton()->click();
    });
    ASSERT_TRUE(Pressed(*frame, {}, "案件變更申請"));
    // No save has been pressed: confirming the dialog is enough to write the row, which carries
    // the reason and the name of the user logged in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HMEMO || '|' || USERNAME FROM CBMHISTORY WHERE CBMID = ? AND"
                                    " HKIND = '變更申請'"),
                     {kReceived})
                  .toString(),
              u"竣工圖說更新|王小明");
    expectNoStrayWindow();
}

// The maintainer adds and deletes attachments of a closed case; anyone else is refused in the
// server's words.
TEST_F(CBMFrameTest, MaintenanceModeChangesAClosedCaseOnlyForTheMaintainer)
{
    login({"casedesk", MaintenanceKey(), "Pelo", QStringLiteral("補資料")});
    TCBMFrame* frame = open(kClosed);
    ASSERT_TRUE(frame);
    camrm::TCaseAttachmentsTab* tab = frame->AttachmentsTab();
    ASSERT_TRUE(tab->acMaintenanceAdd && tab->acMaintenanceDelete);
    // In maintenance mode the usual three actions are not created at all; the two maintenance
    // actions take their place, while the kind menu stays.
    EXPECT_FALSE(tab->acAddAttachment || tab->acDeleteAttachment || tab->acCorrectAttachment);
    EXPECT_TRUE(tab->KindMenu());
    shoot(frame, QStringLiteral("maintenance"));
    // Counts on the server. The frame's own count is checked beside it, since a deletion that is
    // refused or cancelled could leave the two different.
    const auto count = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ?"), {kClosed}).toInt();
    };
    const int before = count();

    // Marks the first attachment for deletion and then either confirms or cancels. The marking
    // alone sends nothing, so the same steps can test both endings.
    const auto deleteFirst = [](bool confirm) {
        ModalAnswers::setNextAnswer([confirm](QDialog& d) {
            auto& dialog = static_cast<TPeloCBMDelAttsDialog&>(d);
            dialog.gvCBMAtts->selectRow(0);
            dialog.acDelete->Update();
            EXPECT_TRUE(dialog.acDelete->isEnabled());
            dialog.acDelete->Execute();
            if (confirm)
                dialog.FinishButton()->click();
            else
                d.done(mrCancel);
        });
    };
    QStringList refusals;
    // A refusal is expected in the reconcile window, whose bare message is kept. Another dialog is
    // recorded with its class name in front, so the comparison below fails and shows what came
    // instead.
    const auto answerRefusal = [&] {
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            if (auto* form = dynamic_cast<TReconcileErrorForm*>(&d))
                refusals << form->Content().ErrorMessageText();
            else
                refusals << QStringLiteral("%1: %2").arg(QString::fromLatin1(d.metaObject()->className()),
                                                         ModalAnswers::asked().last().text);
            d.done(QDialog::Rejected);
        });
    };

    // Not a maintainer: the server's refusals show and each dialog stays open with what it holds,
    // to be cancelled; nothing changes, nothing is left pending.
    const auto refusedThenCancelled = [&](const std::function<void(TConfirmDialog&)>& fill) {
        // The answers for the refusal and for the message after it are prepared in the order in
        // which the two appear, before the click that causes them. `fill` is copied, because the
        // answer runs after this helper has returned.
        ModalAnswers::setNextAnswer([&, fill](QDialog& d) {
            auto& dialog = static_cast<TConfirmDialog&>(d);
            fill(dialog);
            answerRefusal();
            ModalAnswers::setNextAnswer(mrOk);  // why it did not go through
            dialog.UpdateFinish();
            dialog.FinishButton()->click();
            EXPECT_TRUE(d.isVisible()) << "refused: the dialog stays open";
            d.done(mrCancel);
        });
    };
    const QString late = writeFile(QStringLiteral("補件.pdf"), "late");
    refusedThenCancelled([&](TConfirmDialog& d) {
        auto& upload = static_cast<TFileUploadWithCodeDialog&>(d);
        upload.AddFiles({late});
        upload.cdFiles().Edit();
        upload.fKindName->setAsString(upload.erKind->items.front().value.toString());
        upload.cdFiles().Post();
    });
    tab->acMaintenanceAdd->Execute();
    refusedThenCancelled([](TConfirmDialog& d) {
        auto& dialog = static_cast<TPeloCBMDelAttsDialog&>(d);
        dialog.gvCBMAtts->selectRow(0);
        dialog.acDelete->Update();
        dialog.acDelete->Execute();
    });
    tab->acMaintenanceDelete->Execute();
    // One refusal from the upload and one from the deletion, so the server has judged each of the
    // two on its own.
    ASSERT_EQ(refusals.size(), 2);
    for (const QString& refusal : refusals)
        EXPECT_EQ(refusal, u"您沒有異動這筆資料的權限");
    EXPECT_EQ(count(), before);
    EXPECT_EQ(frame->cdCBMAtts->RecordCount(), before);
    EXPECT_FALSE(frame->HasPendingChanges());

    // The maintainer adds at once; deletions wait for the dialog's confirmation.
    admin({QStringLiteral("add-maintainer"), QStringLiteral("A123456789")});
    answerUpload({writeFile(QStringLiteral("補件2.pdf"), "late")});
    tab->acMaintenanceAdd->Execute();
    EXPECT_EQ(count(), before + 1);
    deleteFirst(false);
    tab->acMaintenanceDelete->Execute();
    EXPECT_EQ(frame->cdCBMAtts->RecordCount(), before + 1) << "cancelled: every attachment back";
    EXPECT_EQ(count(), before + 1);
    deleteFirst(true);
    tab->acMaintenanceDelete->Execute();
    // One added and one deleted give the old number again. It is the first row that went, so the
    // attachments need not be the same ones as at the start.
    EXPECT_EQ(count(), before);
    expectNoStrayWindow();
}

// The maintainer's deletions confirmed while the server cannot be reached stay in the dialog, the
// case as it was, and go through once the server is back.
TEST_F(CBMFrameTest, MaintenanceDeletionsThatDoNotReachTheServerStayInTheirDialog)
{
    login({"casedesk", MaintenanceKey(), "Pelo", QStringLiteral("補資料")});
    admin({QStringLiteral("add-maintainer"), QStringLiteral("A123456789")});
    TCBMFrame* frame = open(kClosed);
    ASSERT_TRUE(frame);
    const auto count = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ?"), {kClosed}).toInt();
    };
    const int before = count();
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = static_cast<TPeloCBMDelAttsDialog&>(d);
        dialog.gvCBMAtts->selectRow(0);
        dialog.acDelete->Update();
        dialog.acDelete->Execute();
        // The server stops after the deletion has been marked and before it is confirmed, so it is
        // the confirmation that fails and not the marking.
        stopServer();
        answerOk();  // the failure
        dialog.FinishButton()->click();
        EXPECT_TRUE(d.isVisible()) << "the deletions stay in the dialog";
        // The frame already shows one attachment fewer, as the marked deletion is held on the
        // client. It must outlive the failed confirmation, or the second click would have nothing
        // to send.
        EXPECT_EQ(frame->cdCBMAtts->RecordCount(), before - 1);
        EXPECT_TRUE(ModalAnswers::asked().last().text.contains(QStringLiteral("無法連線伺服器")));
        startServerAgain();
        answerOk();  // "伺服器已登出,請重新登入": the maintenance login asks for no PIN
        dialog.FinishButton()->click();
        EXPECT_FALSE(d.isVisible());
    });
    frame->AttachmentsTab()->acMaintenanceDelete->Execute();
    EXPECT_EQ(count(), before - 1);
    EXPECT_FALSE(frame->HasPendingChanges());
    expectNoStrayWindow();
}

// The new-case dialog asks for the plan-review case whatever the kind and copies its building
// data; cancelling the picker clears the kind chosen.
TEST_F(CBMFrameTest, LinkOriginalCaseCopiesTheBuildingData)
{
    login();
    const QString planReview = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}");
    // Takes the use code from the plan-review case, so that the new case shows what it falls back
    // on, "A11", and not a copied code.
    server->database().exec(QStringLiteral("UPDATE CAM SET S204 = NULL WHERE CAMID = ?"), {planReview});
    // The dialog works over a connection made for this test, without a case frame. Declared first,
    // the connection is destroyed after the dialog that uses it.
    auto con =
        std::unique_ptr<TCBMRMDataSnapConnection>(NewMainConnection<TCBMRMDataSnapConnection>(nullptr));
    auto dialog = TEvCustomDialog::Create<TCBMNewDialog>(con.get());
    TCBMCDSEx& cbm = *dialog->cdCBM;
    EXPECT_EQ(dialog->edKind->findText(QStringLiteral("變更設計")), -1);

    // Setting the kind opens the picker at once, inside setAsString(), so the answer has to be
    // ready before the assignment.
    ModalAnswers::setNextAnswer(mrCancel);
    cbm.Edit();
    cbm.KIND->setAsString(QStringLiteral("新建"));
    EXPECT_TRUE(cbm.KIND->AsString().isEmpty()) << "cancelled: the kind goes";

    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& picker = static_cast<TCAMOriDialog&>(d);
        EXPECT_FALSE(picker.lgCantFind->Visible()) << "the first authority must choose";
        // With nothing found or chosen yet, confirming is held back and the hint says why. The
        // search and the choice follow, and then the picker is accepted.
        picker.UpdateFinish();
        EXPECT_EQ(picker.HintMessage(), u"未選擇原審案");
        picker.Search();
        ASSERT_TRUE(picker.cdCAMOriList->Locate(QStringLiteral("CAMID"), planReview));
        d.done(mrOk);
    });
    cbm.KIND->setAsString(QStringLiteral("新建"));
    // The expected values are read from the plan-review case and not written out, so the checks
    // hold whatever the seed gives it.
    const QVariant name = scalar(QStringLiteral("SELECT CAMNAME FROM CAM WHERE CAMID = ?"), {planReview});
    EXPECT_EQ(cbm.CAMID->AsString(), planReview);
    EXPECT_EQ(cbm.CBMNAME->AsString(), name.toString());
    EXPECT_EQ(cbm.S204->AsString(), u"A11") << "a plan-review case without a use code";
    EXPECT_DOUBLE_EQ(
        cbm.ALLAREA->AsFloat(),
        scalar(QStringLiteral("SELECT ALLAREA FROM CAM WHERE CAMID = ?"), {planReview}).toDouble());
    EXPECT_EQ(cbm.UFLOOR->AsInteger(),
              scalar(QStringLiteral("SELECT UFLOOR FROM CAM WHERE CAMID = ?"), {planReview}).toInt());
    expectNoStrayWindow();
}

}  // namespace

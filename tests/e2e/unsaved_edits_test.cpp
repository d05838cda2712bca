// A case edited and not yet uploaded when its list window is closed by its close box, or the
// program by the main window's: every open case tab first asks "資料未上傳, 是否上傳" as its own
// close button does and uploads on yes, for each case kind. An upload the server refuses keeps
// the window, the program and what was typed. A server that went away and came back, its sessions
// gone, takes the edit once the user has logged in again, whatever windows are open meanwhile.

#include "framework/gui/actions.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/fielddatalink.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/pagecontrol.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/idleupdates.h"
#include "shell/authority.h"
#include "tests/e2e/casescenario.h"
#include "tests/e2e/slowlink.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

using namespace casedesk;
using namespace casedesk::test;

namespace {

const QString kQuestion = QStringLiteral("資料未上傳, 是否上傳");

struct CaseKind {
    const char* name;
    MenuEntry entry;
    CaseRecords records;
    const char* caseName;  // a seeded case of the demo professional that he may still edit
    const char* nameColumn;
    const char* memoColumn;  // a memo its case tab edits: "使用者說明", the report's improvement measures
};

void PrintTo(const CaseKind& kind, std::ostream* os)
{
    *os << kind.name;
}

// clang-format off
const CaseKind kKinds[] = {
    {"plan review", MenuEntry::CAM, {"CAM", "CAMID", "STATUS", "CAMHISTORY", "HDATE", "HKIND"},
     "幸福大樓新建工程", "CAMNAME", "CAMUSERMEMO"},
    {"site inspection", MenuEntry::CBM, {"CBM", "CBMID", "STATUS", "CBMHISTORY", "HDATE", "HKIND"},
     "幸福大樓竣工勘查", "CBMNAME", "CBMUSERMEMO"},
    {"inspection report", MenuEntry::CCM, {"CCM", "CCMID", "KaSTATUS", "CCMHISTORY", "HDATE", "HKIND"},
     "幸福大樓", "SBMNAME", "FMETHOD"},
    {"supervision", MenuEntry::CDM, {"CDM", "CDMID", "CDMSTATUS", "CDMHISTORY", "HDATE", "HKIND"},
     "南海大樓改建工程", "SAMNAME", "USERMEMO"},
};
// clang-format on

// A click on the close box of the window's own title bar, where the style draws it.
void clickCloseBox(QMdiSubWindow& window)
{
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window.windowFlags();
    option.titleBarState = int(window.windowState());
    option.text = window.windowTitle();
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    option.rect = QRect(0, 0, window.width(), height);
    const QRect box =
        window.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, &window);
    ASSERT_TRUE(box.isValid()) << "the window shows a close box";
    // Moved there from within the window: the window knows the control under the mouse.
    QTest::mouseMove(&window, window.rect().center());
    QTest::mouseMove(&window, box.center());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, box.center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main window's close box, as the window system reports a click on it; whether it closed.
bool clickMainCloseBox(QWidget& main)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::sendEvent(main.windowHandle(), &close);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !main.isVisible();
}

// Typed as a Chinese user types: each character committed by the input method.
void typeText(QWidget& editor, const QString& text)
{
    for (const QChar c : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(&editor, &commit);
    }
}

QAction* actionIn(QWidget& window, const QString& caption)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == caption)
            return action;
    return nullptr;
}

class UnsavedEdits : public CaseScenario, public testing::WithParamInterface<CaseKind> {
protected:
    UnsavedEdits() : CaseScenario(GetParam().records) {}

    QString caseKey()
    {
        const CaseKind& k = GetParam();
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(k.records.key, k.records.table, k.nameColumn),
                     {QString::fromUtf8(k.caseName)})
            .toString();
    }
    QString storedMemo(const QString& key)
    {
        const CaseKind& k = GetParam();
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(k.memoColumn, k.records.table, k.records.key),
                     {key})
            .toString();
    }

    // The module's window, in front.
    QMdiSubWindow* moduleWindow() { return main->findChild<QMdiArea*>()->activeSubWindow(); }

    // The case opened from the list with "編輯案件": its tab in front.
    void openCase(QMdiSubWindow& window, const QString& key)
    {
        TevRecordGridView* list = window.findChild<TevRecordGridView*>();
        ASSERT_TRUE(list && list->DataSet());
        ASSERT_TRUE(list->DataSet()->Locate(GetParam().records.key, key)) << "the list shows the case";
        auto* edit = dynamic_cast<TevAction*>(actionIn(window, QStringLiteral("編輯案件")));
        run(edit);
        ASSERT_EQ(window.findChild<TevPageControl*>()->currentIndex(), 1) << "the case's tab is in front";
    }

    // The case tab's memo, clicked into and typed at the end of what it holds.
    TevDBMemoEdit* typeIntoMemo(QMdiSubWindow& window, const QString& text)
    {
        TevDBMemoEdit* memo = nullptr;
        for (TevDBMemoEdit* e : window.findChildren<TevDBMemoEdit*>())
            if (e->DataBinding && e->DataBinding->Field() &&
                e->DataBinding->Field()->FieldName() == QLatin1String(GetParam().memoColumn))
                memo = e;
        if (!memo) {
            ADD_FAILURE() << "no editor of " << GetParam().memoColumn;
            return nullptr;
        }
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        typeText(*memo, text);
        auto* save = dynamic_cast<TevAction*>(actionIn(window, QStringLiteral("存檔上傳")));
        if (save) {
            save->Update();
            EXPECT_TRUE(save->isEnabled()) << "存檔上傳 lights up";
        }
        return memo;
    }
};

TEST_P(UnsavedEdits, AreOfferedForUploadBeforeTheListWindowOrTheProgramCloses)
{
    step("the case edited, its list window closed by its close box: uploaded on yes");
    openModule("citizen", GetParam().entry);
    const QString key = caseKey();
    ASSERT_FALSE(key.isEmpty());
    QPointer<QMdiSubWindow> window = moduleWindow();
    ASSERT_TRUE(window);
    openCase(*window, key);
    const QString before = storedMemo(key);
    typeIntoMemo(*window, QStringLiteral("請於週五前補正"));
    ModalAnswers::setNextAnswer(mrOk);
    clickCloseBox(*window);
    EXPECT_EQ(askedTexts().count(kQuestion), 1);
    EXPECT_FALSE(window) << "the list window closed";
    EXPECT_EQ(storedMemo(key), before + QStringLiteral("請於週五前補正"));

    step("opened again, edited, the program ended by the main window's close box: uploaded on yes");
    main->MenuAction(GetParam().entry)->trigger();
    QCoreApplication::processEvents();
    window = moduleWindow();
    ASSERT_TRUE(window);
    openCase(*window, key);
    typeIntoMemo(*window, QStringLiteral("，已補"));
    ModalAnswers::setNextAnswer(mrOk);
    EXPECT_TRUE(clickMainCloseBox(*main));
    EXPECT_EQ(askedTexts().count(kQuestion), 2);
    EXPECT_EQ(storedMemo(key), before + QStringLiteral("請於週五前補正，已補"));
}

INSTANTIATE_TEST_SUITE_P(CaseKinds, UnsavedEdits, testing::ValuesIn(kKinds));

// The plan review's, as one kind for all: the upload refused by the server.
class RefusedUpload : public UnsavedEdits {};

TEST_P(RefusedUpload, KeepsTheWindowTheProgramAndWhatWasTyped)
{
    openModule("citizen", GetParam().entry);
    const QString key = caseKey();
    QPointer<QMdiSubWindow> window = moduleWindow();
    ASSERT_TRUE(window);
    openCase(*window, key);
    TevDBMemoEdit* memo = typeIntoMemo(*window, QStringLiteral("待補照片"));
    ASSERT_TRUE(memo);
    const QString typed = memo->toPlainText();
    // Meanwhile the case is deleted on the server: the upload is refused.
    value(QStringLiteral("DELETE FROM CAM WHERE CAMID = ?"), {key});

    QStringList refusals;
    const auto refuse = [&refusals] {
        ModalAnswers::setNextAnswer(mrOk);                     // the question
        ModalAnswers::setNextAnswer([&refusals](QDialog& d) {  // the reconcile form, closed
            refusals << d.windowTitle();
            d.reject();
        });
    };
    refuse();
    clickCloseBox(*window);
    ASSERT_TRUE(window) << "the list window stays open";
    EXPECT_EQ(window->findChild<TevPageControl*>()->count(), 2);
    EXPECT_EQ(memo->toPlainText(), typed);
    refuse();
    EXPECT_FALSE(clickMainCloseBox(*main)) << "the program goes on";
    ASSERT_TRUE(window);
    EXPECT_EQ(memo->toPlainText(), typed);
    EXPECT_EQ(refusals.size(), 2);

    // Declined, the window closes and the edit is given up, as the user chose.
    ModalAnswers::setNextAnswer(mrCancel);
    clickCloseBox(*window);
    EXPECT_FALSE(window);
}

INSTANTIATE_TEST_SUITE_P(PlanReview, RefusedUpload, testing::Values(kKinds[0]));

// The server stopped and started again while a case is being edited, with the four list windows
// open: the upload logs in again over a slow link (the update handlers and timers of every window
// run while the answers are out), nothing ends the client, and the edit reaches the server.
class LoginAgain : public UnsavedEdits {};

TEST_P(LoginAgain, WithEveryListWindowOpenKeepsTheClientAndSavesTheEdit)
{
    SlowLink link(server->port());
    for (int i = 0; i < 5; ++i)
        setServerHost(i, link.host());
    ReloadAuthorityProfiles();

    // Every list window open, this kind's last, in front.
    std::vector<MenuEntry> entries;
    for (const CaseKind& k : kKinds)
        if (k.entry != GetParam().entry)
            entries.push_back(k.entry);
    entries.push_back(GetParam().entry);
    openModule("citizen", entries.front());
    for (std::size_t i = 1; i < entries.size(); ++i) {
        main->MenuAction(entries[i])->trigger();
        QCoreApplication::processEvents();
    }
    const qsizetype windows = main->findChild<QMdiArea*>()->subWindowList().size();
    ASSERT_GE(windows, 4);  // and the bulletin board, opened with the main window
    QPointer<QMdiSubWindow> window = moduleWindow();
    ASSERT_TRUE(window);
    const QString key = caseKey();
    openCase(*window, key);
    const QString before = storedMemo(key);
    typeIntoMemo(*window, QStringLiteral("電話已更正"));

    stopServer();
    startServerAgain();
    link.setDelay(std::chrono::milliseconds(600));
    answerOk();  // "伺服器已登出,請重新登入"
    answerLogin();
    QAction* save = actionIn(*window, QStringLiteral("存檔上傳"));
    if (!save)  // the inspection report's
        save = actionIn(*window, QStringLiteral("上  傳"));
    run(dynamic_cast<TevAction*>(save));
    link.setDelay(std::chrono::milliseconds(0));

    EXPECT_EQ(askedTexts().count(TMainForm::LoggedOutMessage()), 1);
    EXPECT_EQ(main->findChild<QMdiArea*>()->subWindowList().size(), windows) << "every window stays";
    ASSERT_TRUE(main->UserInfo);
    EXPECT_EQ(main->UserInfo->UserName(), QStringLiteral("王小明"));
    EXPECT_EQ(storedMemo(key), before + QStringLiteral("電話已更正"));

    // Without a user (as before the first login) every window's update handlers still run.
    main->UserInfo.reset();
    ui::runIdleUpdates();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CaseKinds, LoginAgain, testing::ValuesIn(kKinds));

}  // namespace

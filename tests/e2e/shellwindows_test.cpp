// The shell's own module windows against an in-process casedesk-localserver: the bulletin board
// (opened at the first show and closed when empty, posts and replies in the tree, the walk up to
// the ancestors) and the shared files (added, viewed, changed and deleted in maintenance mode by
// an account the authority lets keep them, refused for any other).

#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/treelist.h"
#include "framework/gui/questions.h"
#include "framework/gui/reconcileform.h"
#include "framework/gui/uploaddialog.h"
#include "shell/bulletinform.h"
#include "shell/sharedfilesform.h"
#include "shell/shellwindows.h"
#include "tests/e2e/clientfixture.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QMdiArea>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace casedesk;
using namespace casedesk::test;

namespace {

const QString kMaintenanceKey = QStringLiteral("{2412B125-C149-4BE0-A5A7-931B2070FCBE}");

// Lets queued calls run and closed windows go.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList buttonCaptions(QWidget& window)
{
    QStringList captions;
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        captions << button->text();
    return captions;
}

QPushButton* button(QWidget& window, const QString& caption)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// How many nodes the tree shows at each depth, the roots first.
std::vector<int> nodesByDepth(const QStandardItemModel& nodes)
{
    std::vector<int> depths;
    std::function<void(const QStandardItem*, size_t)> walk = [&](const QStandardItem* parent, size_t depth) {
        if (parent->rowCount() == 0)
            return;
        if (depths.size() <= depth)
            depths.resize(depth + 1);
        depths[depth] += parent->rowCount();
        for (int r = 0; r < parent->rowCount(); ++r)
            walk(parent->child(r, 0), depth + 1);
    };
    walk(nodes.invisibleRootItem(), 0);
    return depths;
}

// The next post dialog gets a topic (when given) and a text, and is confirmed; what it offered
// is kept.
struct PostAnswer {
    QString offeredTopic;
    QString source;
    QString hintBefore;
    QString opensIn;  // the field the dialog opened in: "主題", "回覆" (or what else had the focus)
};
void answerPost(PostAnswer& seen, const QString& topic, const QString& text)
{
    ModalAnswers::setNextAnswer([&seen, topic, text](QDialog& d) {
        auto& dialog = dynamic_cast<TSYS030Dialog&>(d);
        const QWidget* focused = QApplication::focusWidget();
        seen.opensIn = focused == dialog.edTopic   ? QStringLiteral("主題")
                       : focused == dialog.edReply ? QStringLiteral("回覆")
                       : focused                   ? focused->metaObject()->className()
                                                   : QStringLiteral("nothing");
        seen.offeredTopic = dialog.edTopic->text();
        seen.source = dialog.edSource ? dialog.edSource->toPlainText() : QString();
        dialog.UpdateFinish();
        seen.hintBefore = dialog.HintMessage();
        if (!topic.isNull())
            dialog.edTopic->setText(topic);
        dialog.edReply->setPlainText(text);
        dialog.UpdateFinish();
        dialog.FinishAction()->trigger();
    });
}

// The next upload dialog picks a new file of that name and content in the folder, and confirms.
void answerUpload(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& upload = dynamic_cast<TUploadFileDialog&>(d);
        upload.AddFiles();
        upload.UpdateButtons();
        upload.bnConfirm->click();
    });
    ModalAnswers::setNextFileName(path);
}

class ShellWindows : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        RegisterShellModuleWindows();
        m_previousDelete = InstallDeleteQuestion(AskDelete);
        InstallReconcileErrorWindow();
        TempFiles::instance().viewerGraceMs = 0;
    }
    void TearDown() override
    {
        InstallDeleteQuestion(std::move(m_previousDelete));
        InstallReconcileFormPresenter(nullptr);
        SetUrlOpener(nullptr);
        ClientTest::TearDown();
    }

    // Maintenance mode asks for no PIN.
    std::unique_ptr<TMainForm> login(const QStringList& arguments = {QStringLiteral("casedesk")})
    {
        if (arguments.value(1) != kMaintenanceKey)
            answerLogin();
        auto form = start(arguments);
        EXPECT_TRUE(ShowMainForm());
        return form;
    }
    QString lastPost(const QString& topic)
    {
        return server->database()
            .scalar(QStringLiteral("SELECT LASTPOST FROM SUGG WHERE TOPIC = ? ORDER BY SUGGSEQ DESC"),
                    {topic})
            .toString();
    }
    // The board without the posts a new database starts with.
    void emptyBoard()
    {
        server->database().exec(QStringLiteral("DELETE FROM SUGG WHERE PARANT IS NOT NULL"));
        server->database().exec(QStringLiteral("DELETE FROM SUGG"));
    }
    int stored(const QString& sql, const QVariantList& values = {})
    {
        return server->database().scalar(sql, values).toInt();
    }

private:
    DeleteQuestion m_previousDelete;
};

}  // namespace

TEST_F(ShellWindows, TheBoardANewDatabaseStartsWithShowsItsPostsAtTheFirstShow)
{
    // The seeded posts are dated back from the day the database was made: the default period
    // (yesterday and today) finds them, so the board stays open after login.
    auto form = login();
    form->show();
    settle();
    settle();
    ASSERT_TRUE(SYS030Form) << "the seeded board closed: no post in the default period";
    TSYS030Form& board = *SYS030Form;
    EXPECT_EQ(board.cdSugg->RecordCount(), 3);
    EXPECT_EQ(nodesByDepth(*board.TreeView->Nodes()), (std::vector<int>{2, 1}));
    // The columns in the dataset's order, in the program's typeface.
    QStringList headers;
    for (int c = 0; c < board.TreeView->Nodes()->columnCount(); ++c)
        headers << board.TreeView->Nodes()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"公告日期", "最新更新日期", "使用者", "類別", "主題"}));
    board.close();
    settle();
}

TEST_F(ShellWindows, AnEmptyBoardOpensAtTheFirstShowAndClosesAtOnce)
{
    emptyBoard();
    auto form = login();
    form->show();
    settle();
    settle();
    EXPECT_FALSE(SYS030Form) << "the default period of the seeded board has no post";
    // From the menu it stays open, empty, with nothing to reply to.
    form->MenuAction(MenuEntry::Bulletin)->trigger();
    ASSERT_TRUE(SYS030Form);
    EXPECT_EQ(SYS030Form->windowTitle(), "公佈欄");
    EXPECT_TRUE(SYS030Form->cdSugg->IsEmpty());
    EXPECT_EQ(SYS030Form->edEDate->value(), QDate::currentDate());
    EXPECT_EQ(SYS030Form->edBDate->value(), QDate::currentDate().addDays(-1));
    QPushButton* reply = button(*SYS030Form, "回覆");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->isEnabled());
    SYS030Form->close();
    settle();
    EXPECT_FALSE(SYS030Form);
}

TEST_F(ShellWindows, PostsAndRepliesShowInTheTreeAndARepliedPostsAncestorsAreRefreshed)
{
    emptyBoard();
    auto form = login();
    form->MenuAction(MenuEntry::Bulletin)->trigger();
    ASSERT_TRUE(SYS030Form);
    TSYS030Form& board = *SYS030Form;

    PostAnswer post;
    answerPost(post, "新版表格", "請問哪裡下載?");
    button(board, "新資料")->click();
    EXPECT_EQ(post.hintBefore, "請輸入主題");
    EXPECT_EQ(post.opensIn.toStdString(), "主題");
    EXPECT_EQ(nodesByDepth(*board.TreeView->Nodes()), (std::vector<int>{1}));
    EXPECT_EQ(board.cdSugg->UNAME->AsString(), "王小明");
    EXPECT_EQ(board.TreeView->PreviewText(board.TreeView->currentIndex()), "請問哪裡下載?");
    board.TreeView->grab();  // the preview bands paint

    PostAnswer reply;
    answerPost(reply, QString(), "在共用檔案");
    board.Reply();
    EXPECT_EQ(reply.offeredTopic, "回覆:新版表格");
    EXPECT_EQ(reply.source, "請問哪裡下載?");
    EXPECT_EQ(reply.hintBefore, "請輸入內容");
    EXPECT_EQ(reply.opensIn.toStdString(), "回覆") << "the topic is offered: the reply is what is typed";
    EXPECT_EQ(nodesByDepth(*board.TreeView->Nodes()), (std::vector<int>{1, 1}));

    // A reply to the reply: the prefix stays single, and both posts above take its time.
    PostAnswer second;
    answerPost(second, QString(), "謝謝");
    board.Reply();
    EXPECT_EQ(second.offeredTopic, "回覆:新版表格");
    EXPECT_EQ(nodesByDepth(*board.TreeView->Nodes()), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(board.cdSugg->MEMO->AsString(), "謝謝") << "the new reply is current";
    const QString newest =
        server->database().scalar(QStringLiteral("SELECT MAX(LASTPOST) FROM SUGG")).toString();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM SUGG WHERE LASTPOST = ?", {newest}), 3);
    EXPECT_EQ(lastPost("新版表格"), newest);
    EXPECT_TRUE(board.TreeView->isExpanded(board.TreeView->Nodes()->index(0, 0)));

    // The next start finds the board's posts and leaves it open.
    board.close();
    settle();
    form->show();
    settle();
    settle();
    ASSERT_TRUE(SYS030Form);
    EXPECT_EQ(SYS030Form->cdSugg->RecordCount(), 3);
}

TEST_F(ShellWindows, AMaintainerAddsViewsChangesAndDeletesASharedFile)
{
    admin({"add-maintainer", "A123456789"});
    auto form = login({"casedesk", kMaintenanceKey});
    ASSERT_TRUE(form->SysAdmin);
    form->MenuAction(MenuEntry::CoFiles)->trigger();
    ASSERT_TRUE(CMAttsForm);
    TCMAttsForm& files = *CMAttsForm;
    EXPECT_EQ(files.windowTitle(), "共用檔案");
    EXPECT_EQ(buttonCaptions(files), (QStringList{"查詢", "刪除", "修改", "新增", "查看"}));
    const int before = files.cdCMAtts->RecordCount();

    QTemporaryDir picked;
    answerUpload(picked, "消防規範.txt", "規範內容");
    button(files, "新增")->click();
    EXPECT_EQ(files.cdCMAtts->RecordCount(), before + 1);
    ASSERT_TRUE(files.cdCMAtts->Locate("FILENAME", "消防規範.txt"));
    const QString guid = files.cdCMAtts->CMATTSGUID->AsString();
    EXPECT_EQ(server->database()
                  .scalar(QStringLiteral("SELECT CMFILE FROM CMFILES WHERE CMATTSGUID = ?"), {guid})
                  .toByteArray(),
              QByteArray("規範內容"));

    QList<QUrl> opened;
    SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    button(files, "查看")->click();
    ASSERT_EQ(opened.size(), 1);
    QFile viewed(opened[0].toLocalFile());
    EXPECT_TRUE(viewed.fileName().endsWith("/消防規範.txt"));
    ASSERT_TRUE(viewed.open(QIODevice::ReadOnly));
    EXPECT_EQ(viewed.readAll(), QByteArray("規範內容"));

    QStringList offered;
    ModalAnswers::setNextAnswer([&files, &offered](QDialog& d) {
        auto* kind = d.findChild<TevDBComboBox*>();
        for (int i = 0; kind && i < kind->count(); ++i)
            offered << kind->itemText(i);
        files.cdCMAtts->Edit();
        files.cdCMAtts->UKIND->setAsString("規範");
        auto& dialog = dynamic_cast<TAskConfirmDialog&>(d);
        // The dialog is as wide as its row: its confirm button shows without scrolling.
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.lcDialog->horizontalScrollBar()->isVisible());
        const QRect finish(dialog.FinishButton()->mapTo(&d, QPoint(0, 0)), dialog.FinishButton()->size());
        EXPECT_TRUE(d.rect().contains(finish));
        dialog.UpdateFinish();
        dialog.FinishAction()->trigger();
    });
    button(files, "修改")->click();
    EXPECT_EQ(offered, (QStringList{"", "法規", "申報表格"}));
    EXPECT_EQ(server->database()
                  .scalar(QStringLiteral("SELECT UKIND FROM CMATTS WHERE CMATTSGUID = ?"), {guid})
                  .toString(),
              "規範");

    ASSERT_TRUE(files.cdCMAtts->Locate("CMATTSGUID", guid));
    ModalAnswers::setNextAnswer(mrOk);
    button(files, "刪除")->click();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMATTS WHERE CMATTSGUID = ?", {guid}), 0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMFILES WHERE CMATTSGUID = ?", {guid}), 0);
    EXPECT_EQ(files.cdCMAtts->RecordCount(), before);
}

TEST_F(ShellWindows, OutsideMaintenanceOnlyQueryAndViewAndAnOrdinaryAccountIsRefused)
{
    {
        auto form = login();
        form->MenuAction(MenuEntry::CoFiles)->trigger();
        ASSERT_TRUE(CMAttsForm);
        EXPECT_EQ(buttonCaptions(*CMAttsForm), (QStringList{"查詢", "查看"}));
    }
    settle();
    ModalAnswers::clearAsked();
    // Maintenance mode shows the buttons; the server still decides.
    auto form = login({"casedesk", kMaintenanceKey});
    form->MenuAction(MenuEntry::CoFiles)->trigger();
    ASSERT_TRUE(CMAttsForm);
    TCMAttsForm& files = *CMAttsForm;
    const int before = stored("SELECT COUNT(*) FROM CMATTS");
    QTemporaryDir picked;
    answerUpload(picked, "a.txt", "x");
    QString refusal;
    ModalAnswers::setNextAnswer([&refusal](QDialog& d) {
        refusal = d.windowTitle();
        d.reject();
    });
    button(files, "新增")->click();
    EXPECT_TRUE(refusal.startsWith("上傳失敗")) << refusal.toStdString();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CMATTS"), before);
    EXPECT_EQ(files.cdCMAtts->RecordCount(), before);
    EXPECT_EQ(files.cdCMAtts->ChangeCount(), 0);
}

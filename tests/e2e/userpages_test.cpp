// The saved-pages window ("常用頁面設定") of the program, opened from its main menu by the demo
// professional: an export file that cannot be written and an import file that is damaged or no
// table file at all are told in the user's words, through the program's rewrite of failures,
// and nothing is imported from them.

#include "framework/gui/repository.h"
#include "programs/casedesk/clientwindows.h"
#include "shell/modulewindows.h"
#include "tests/e2e/clientfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace casedesk;
using namespace casedesk::test;

namespace {

class SavedPagesFiles : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        InitializeScreenFramework();
        RegisterClientWindows();
    }
    void TearDown() override
    {
        main.reset();
        ClientTest::TearDown();
    }

    // Logs in with the demo professional's card and opens the window from the main menu.
    QWidget* openWindow()
    {
        answerLogin();
        main = start();
        if (!main || !main->UserInfo)
            return nullptr;
        main->resize(1400, 900);
        main->show();
        main->MenuAction(MenuEntry::UserPages)->trigger();
        QCoreApplication::processEvents();
        const QMdiSubWindow* window = main->findChild<QMdiArea*>()->activeSubWindow();
        return window ? window->widget() : nullptr;
    }

    // The saved pages of every kind the server holds.
    int savedPages()
    {
        int count = 0;
        for (const char* table : {"CAMCODEUSER", "CBMCODEUSER", "CCMCODEUSER"}) {
            QSqlQuery q(server->database().connection());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
            count += q.next() ? q.value(0).toInt() : 0;
        }
        return count;
    }

    std::unique_ptr<TMainForm> main;
};

QPushButton* Button(QWidget& window, const QString& caption)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

}  // namespace

TEST_F(SavedPagesFiles, AFileThatCannotBeWrittenOrReadIsToldInTheUsersWords)
{
    QWidget* window = openWindow();
    ASSERT_TRUE(window);
    QPushButton* exportButton = Button(*window, QStringLiteral("匯出常用頁面"));
    QPushButton* importButton = Button(*window, QStringLiteral("匯入常用頁面"));
    ASSERT_TRUE(exportButton && importButton);
    QTemporaryDir dir;

    // An export into a folder that is not there.
    const QString nowhere = dir.filePath(QStringLiteral("沒有這個資料夾/王小明自訂頁面.exp"));
    ModalAnswers::setNextFileName(nowhere);
    answerOk();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_TRUE(askedKinds().last().startsWith(QStringLiteral("message:")))
        << askedKinds().last().toStdString();
    EXPECT_TRUE(askedTexts().last().startsWith(QStringLiteral("無法寫入檔案 %1: ").arg(nowhere)))
        << askedTexts().last().toStdString();
    EXPECT_EQ(askedTexts().last().count(nowhere), 1) << "told once";

    // A sound export, then damaged by a byte, then replaced by something that is no table file.
    const QString path = dir.filePath(QStringLiteral("王小明自訂頁面.exp"));
    ModalAnswers::setNextFileName(path);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 20);
    const int pages = savedPages();
    ASSERT_GT(pages, 0);
    file.seek(file.size() - 2);
    file.write("!!");
    file.close();
    const struct {
        const char* what;
        QByteArray bytes;  // empty: the damaged export as it is
        QString shown;
    } cases[] = {
        {"a byte changed", {}, QStringLiteral("檔案內容不正確: 檔案的檢查碼不符")},
        {"a zip archive", QByteArray("PK\x03\x04 a zip archive, not saved pages at all"),
         QStringLiteral("檔案內容不正確: 不是資料表檔案")},
        {"cut to a few bytes", QByteArray("CDMT"), QStringLiteral("檔案內容不正確: 檔案太短")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
            file.close();
        }
        ModalAnswers::setNextFileName(path);
        answerOk();
        QTest::mouseClick(importButton, Qt::LeftButton);
        EXPECT_EQ(askedTexts().last(),
                  QStringLiteral("檔案不是可匯入的自訂頁面檔，未匯入任何頁面: ") + c.shown)
            << askedTexts().last().toStdString();
        EXPECT_EQ(savedPages(), pages) << "nothing imported";
    }
}

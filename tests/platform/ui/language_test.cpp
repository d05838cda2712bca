// Qt's own texts in the program's language.

#include "platform/ui/pagecontrol.h"
#include "platform/ui/programlanguage.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTabBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <utility>

using namespace casedesk;

// The standard captions come from Qt's own translation files, so without those installed the test
// stops at its first line.
TEST(ProgramLanguage, StandardButtonsSpeakTraditionalChinese)
{
    ASSERT_TRUE(ui::installProgramLanguage()) << "Qt's translations (qt6-translations-l10n) are missing";
    EXPECT_TRUE(ui::installProgramLanguage());  // once
    // A default-constructed QLocale is the program-wide default, so installing the language has to
    // set that as well as load the texts.
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_TW"));

    // Built after the language is installed, so that its button captions are looked up in the new
    // language.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kavell"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    const std::pair<QMessageBox::StandardButton, QString> buttons[] = {
        {QMessageBox::Ok, QStringLiteral("確定")},
        {QMessageBox::Cancel, QStringLiteral("取消")},
        {QMessageBox::Yes, QStringLiteral("是(&Y)")},
        {QMessageBox::No, QStringLiteral("否(&N)")},
    };
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(box.button(button)->text(), text);
}

namespace {

// Latin letters in a text the user reads (its shortcut key, "開啟(&O)", aside): English left in
// the Chinese interface.
bool hasLatinLetters(QString text)
{
    // Only a letter in brackets is taken out: "開啟(&O)" leaves "開啟", while "&Open" would still
    // count as English. The text is passed by value because `remove` changes it in place.
    static const QRegularExpression shortcut(QStringLiteral("\\(&[A-Za-z]\\)"));
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    return letters.match(text.remove(shortcut)).hasMatch();
}

}  // namespace

TEST(ProgramLanguage, TheFileChooserSpeaksTraditionalChinese)
{
    ASSERT_TRUE(ui::installProgramLanguage());
    // Deletes the folder and its contents when the test ends, also when an ASSERT leaves early.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("資料")));
    QFile file(folder.filePath(QStringLiteral("圖說.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'x'));
    file.close();
    const QDateTime modified(QDate(2024, 3, 5), QTime(14, 30));
    // Setting a file time needs an open file. The file is closed and opened again so that the data
    // is written out first and cannot renew the time later. ReadWrite keeps the 3000 bytes, where
    // WriteOnly would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("選擇檔案"), folder.path());
    // A native chooser would have no Qt widgets inside to look at.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ui::showInProgramLanguage(dialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    // The name comes from inside QFileDialog, where this view shows the detail columns.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(view);
    QAbstractItemModel* model = view->model();
    // Finds the row by name at each call, since rows can move while the folder is still being
    // read. A missing name gives -1.
    const auto rowOf = [&](const QString& name) {
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            if (model->index(r, 0, view->rootIndex()).data().toString() == name)
                return r;
        return -1;
    };
    // The chooser's file model reads the folder in the background, so both entries are awaited for
    // up to ten seconds before any cell is read.
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(QStringLiteral("資料")) >= 0 && rowOf(QStringLiteral("圖說.pdf")) >= 0,
                             10000);
    const auto cell = [&](const QString& name, int column) {
        // Columns 0 to 3 are name, size, type and modification time.
        return model->index(rowOf(name), column, view->rootIndex()).data().toString();
    };
    EXPECT_EQ(cell(QStringLiteral("資料"), 2), QStringLiteral("資料夾"));
    // The folder got its time when it was made just now, so only the pattern can be checked. The
    // file's time was set above and is compared exactly.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$"))
                    .match(cell(QStringLiteral("資料"), 3))
                    .hasMatch())
        << cell(QStringLiteral("資料"), 3).toStdString();
    EXPECT_EQ(cell(QStringLiteral("圖說.pdf"), 3), QStringLiteral("2024/03/05 14:30"));
    // The expected size is worded by the default locale, which the installed language has set.
    EXPECT_EQ(cell(QStringLiteral("圖說.pdf"), 1), QLocale().formattedDataSize(3000));
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
        EXPECT_FALSE(hasLatinLetters(model->headerData(column, Qt::Horizontal).toString()))
            << model->headerData(column, Qt::Horizontal).toString().toStdString();

    // The chooser's own captions and hints.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Hints are checked on hidden widgets too, captions below only on visible ones.
        EXPECT_FALSE(hasLatinLetters(w->toolTip())) << w->toolTip().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible()) {
            EXPECT_FALSE(hasLatinLetters(label->text())) << label->text().toStdString();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isVisible()) {
            EXPECT_FALSE(hasLatinLetters(button->text())) << button->text().toStdString();
        }
    }
    dialog.close();
}

TEST(ProgramLanguage, ATabsCloseButtonHintsInTraditionalChinese)
{
    ui::PageControl pages;
    pages.setCloseButtons(ui::PageControl::CloseButtons::AllTabs);
    pages.addTab(new QWidget, QStringLiteral("案件"));
    ASSERT_TRUE(pages.tabHasCloseButton(0));
    // The style decides which side of a tab the close button is on, so the left side is tried when
    // the right has none.
    QWidget* close = pages.tabBar()->tabButton(0, QTabBar::RightSide);
    if (!close)
        close = pages.tabBar()->tabButton(0, QTabBar::LeftSide);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->toolTip(), QStringLiteral("關閉"));
}

// Controls with behaviour of their own: the lookup label, the upper-case editor, the helpers'
// prompts answered through the modal seam, and where the file choosers start.

#include "framework/core/userprompts.h"
#include "framework/gui/layout.h"
#include "framework/gui/modal.h"
#include "framework/gui/repository.h"
#include "framework/gui/widgetprompts.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/applicationhint.h"
#include "tests/support/documentsfolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;

namespace {

// Three companies: number, name, telephone.
class CompanyList : public ui::LookupList {
public:
    int rowCount() const override { return 3; }
    QVariant value(int row, const QString& field) const override { return text(row, field); }
    QString text(int row, const QString& field) const override
    {
        static const char* rows[3][3] = {
            {"11", "甲公司", "02-1111"}, {"22", "乙公司", "02-2222"}, {"33", "丙公司", "02-3333"}};
        const int column = field == QStringLiteral("NO") ? 0 : field == QStringLiteral("NAME") ? 1 : 2;
        return QString::fromUtf8(rows[row][column]);
    }
    int displayWidth(const QString& field) const override { return field == QStringLiteral("NAME") ? 10 : 8; }
};

}  // namespace

TEST(LookupLabel, ShowsTheChosenRowsColumnAndNothingForAnEmptyBox)
{
    QWidget host;
    TevLayOutControl* lc = TevLayOutControl::CreateByOwner(&host);
    CompanyList list;
    ui::LookupComboBoxProperties properties;
    properties.list = &list;
    properties.keyField = QStringLiteral("NO");
    properties.columns = {{QStringLiteral("NO")}, {QStringLiteral("NAME")}, {QStringLiteral("TEL")}};
    TevLookupComboBox* combo = lc->Group()->NewLookupComboBox(avTop, ahLeft, QStringLiteral("公司"), 4);
    combo->setRepositoryItem(&properties);
    TevLookupLabel* label = lc->Group()->NewLookupLabel(avTop, ahLeft, combo, 1);
    EXPECT_EQ(ui::controlWidth(label), 10 * 8 + 6);
    EXPECT_EQ(ui::controlWidth(combo), 4 * 8 + 26);
    EXPECT_TRUE(label->text().isEmpty());

    combo->setEditValue(QStringLiteral("22"));
    EXPECT_EQ(label->text(), QStringLiteral("乙公司"));
    combo->setEditValue(QVariant());
    EXPECT_TRUE(label->text().isEmpty());

    // Following another box: the former one no longer moves the label.
    TevLookupComboBox* other = lc->Group()->NewLookupComboBox(avTop, ahLeft, QStringLiteral("公司"), 4);
    other->setRepositoryItem(&properties);
    label->SetLookupComboBox(other);
    combo->setEditValue(QStringLiteral("33"));
    EXPECT_TRUE(label->text().isEmpty());
    other->setEditValue(QStringLiteral("11"));
    EXPECT_EQ(label->text(), QStringLiteral("甲公司"));
    label->xIndex = 2;
    other->setEditValue(QStringLiteral("33"));
    EXPECT_EQ(label->text(), QStringLiteral("02-3333"));
}

TEST(TextEdits, UpperCaseAndPasswordEditors)
{
    QWidget host;
    TevLayOutControl* lc = TevLayOutControl::CreateByOwner(&host);
    TevTextEdit* id = lc->Group()->NewUpperCaseTextEdit(avTop, ahLeft, QStringLiteral("身分證號"), 10);
    QTest::keyClicks(id, QStringLiteral("a12b"));
    EXPECT_EQ(id->text(), QStringLiteral("A12B"));
    TevTextEdit* pin = lc->Group()->NewPasswordEdit(avTop, ahLeft, QStringLiteral("PIN 碼"), 12);
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui::controlWidth(pin), 12 * 8 + 6);

    // A card's field ten characters wide shows every character of a six-digit PIN.
    TevTextEdit* card = lc->Group()->NewPasswordEdit(avTop, ahLeft, QStringLiteral("密    碼:"), 10);
    card->setFont(ui::kaiPixelFont(16));
    const QChar mask(card->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, card));
    EXPECT_LE(QFontMetrics(card->font()).horizontalAdvance(QString(6, mask)), ui::controlWidth(card) - 12);
}

TEST(HelperPrompts, TheHelpersQuestionsAreScriptedLikeEveryOtherModalWindow)
{
    ModalScript script;
    std::unique_ptr<UserPrompts> previous = InstallPrompts(std::make_unique<WidgetPrompts>());
    ModalAnswers::setNextAnswer(QMessageBox::Yes);
    ModalAnswers::setNextFileName(QStringLiteral("/tmp/kept.pdf"));
    ModalAnswers::setNextAnswer(QMessageBox::Ok);
    EXPECT_TRUE(Prompts().askWarningYesNo(QStringLiteral("無法執行預設程式, 是否存檔 ?")));
    EXPECT_EQ(Prompts().askSaveFileName(QStringLiteral("a.pdf"), QStringLiteral("pdf")),
              QStringLiteral("/tmp/kept.pdf"));
    Prompts().showError(QStringLiteral("檔案不存在"));
    const auto asked = ModalAnswers::asked();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.at(0).text, QStringLiteral("無法執行預設程式, 是否存檔 ?"));
    EXPECT_EQ(asked.at(1).kind, QStringLiteral("save"));
    EXPECT_EQ(asked.at(1).text, QStringLiteral("a.pdf"));
    EXPECT_EQ(asked.at(1).filter, QStringLiteral("PDF檔 (*.pdf)"));
    EXPECT_EQ(asked.at(2).text, QStringLiteral("檔案不存在"));
    // Esc answers a warning with no; an unscripted window fails instead of waiting.
    ModalAnswers::setNextAnswer([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(Prompts().askWarningYesNo(QStringLiteral("確定?")));
    EXPECT_TRUE(ModalAnswers::failures().isEmpty());
    EXPECT_FALSE(Prompts().askWarningYesNo(QStringLiteral("沒有答案")));
    EXPECT_EQ(ModalAnswers::failures().size(), 1);
    InstallPrompts(std::move(previous));
}

// Every file and folder chooser starts in the user's documents folder (never the program's or
// the working folder) with a proposed name there, and from the user's choice on where that
// choice lies, for the rest of the run; a path the window already holds is kept; a chosen folder
// that is gone no longer counts.
TEST(FileChoosers, StartInTheDocumentsFolderThenWhereTheUserLastChose)
{
    const test::DocumentsFolder documents;
    QTemporaryDir elsewhere;
    using Choose = std::function<void(const QString& start)>;
    const struct {
        const char* kind;
        bool folder;
        Choose choose;
    } choosers[] = {
        {"open", false, [](const QString& s) { ChooseOpenFileName(nullptr, "匯入", s, "自訂頁面 (*.exp)"); }},
        {"open", false, [](const QString& s) { ChooseOpenFileNames(nullptr, {}, s, "自訂頁面 (*.exp)"); }},
        {"save", false,
         [](const QString& s) { ChooseSaveFileName(nullptr, "匯出", s, "自訂頁面 (*.exp)", "exp"); }},
        {"folder", true, [](const QString& s) { ChooseFolder(nullptr, "目錄", s); }},
    };
    for (const auto& c : choosers) {
        SCOPED_TRACE(c.kind);
        ModalScript script;
        const QString chosen = elsewhere.filePath(QStringLiteral("案件"));
        ASSERT_TRUE(QDir().mkpath(chosen));
        const auto ask = [&](const QString& start, const QString& answer = QString()) {
            ModalAnswers::setNextFileName(answer);
            c.choose(start);
            return ModalAnswers::asked().last();
        };
        ModalAnswers::Asked a = ask(QString());
        EXPECT_EQ(a.kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(a.folder, documents.path());
        EXPECT_EQ(a.filter, c.folder ? QString() : QStringLiteral("自訂頁面 (*.exp)"));
        a = ask(QStringLiteral("王小明自訂頁面.exp"));
        EXPECT_EQ(a.folder, documents.path());
        EXPECT_EQ(a.text, c.folder ? QString() : QStringLiteral("王小明自訂頁面.exp"));

        ask(QString(), c.folder ? chosen : chosen + QStringLiteral("/a.exp"));  // the user's choice
        a = ask(QStringLiteral("王小明自訂頁面.exp"));
        EXPECT_EQ(a.folder, chosen);
        EXPECT_EQ(a.text, c.folder ? QString() : QStringLiteral("王小明自訂頁面.exp"));
        a = ask(c.folder ? elsewhere.path() : elsewhere.filePath(QStringLiteral("held.exp")));
        EXPECT_EQ(a.folder, elsewhere.path()) << "what the window holds";
        EXPECT_EQ(a.text, c.folder ? QString() : QStringLiteral("held.exp"));

        ASSERT_TRUE(QDir(chosen).removeRecursively());
        EXPECT_EQ(ask(QString()).folder, documents.path());
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    // The user's own chooser, unscripted: the save chooser shows the documents folder with the
    // proposed name and the filter; what the user saves to is where the folder chooser starts.
    QString shownFolder, shownName;
    QStringList shownFilters;
    const QString saved = elsewhere.filePath(QStringLiteral("檢修申報書.pdf"));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shownFolder = dialog->directory().absolutePath();
        shownName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        shownFilters = dialog->nameFilters();
        dialog->selectFile(saved);
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    EXPECT_EQ(ChooseSaveFileName(nullptr, {}, QStringLiteral("檢修申報書.pdf"),
                                 QStringLiteral("PDF檔 (*.pdf)"), QStringLiteral("pdf")),
              saved);
    EXPECT_EQ(shownFolder, documents.path());
    EXPECT_EQ(shownName, QStringLiteral("檢修申報書.pdf"));
    EXPECT_EQ(shownFilters, QStringList(QStringLiteral("PDF檔 (*.pdf)")));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_EQ(ChooseFolder(nullptr, QStringLiteral("目錄"), QString()), QString());
    EXPECT_EQ(shownFolder, elsewhere.path());
    ModalScript forget;  // the run's chosen folder ends with the test
}

// "short|long": the short part beside the editor, the long part as the application's hint; a hint
// without the bar is both.
TEST(EditHints, AShortAndALongHintSplitAtTheBar)
{
    QWidget window;
    auto* both = new QLineEdit(&window);
    auto* plain = new QLineEdit(&window);
    SetEditHint(both, QStringLiteral("中文|可自行輸入編號方便自行管理"));
    SetEditHint(plain, QStringLiteral("空白未填申報書以專技人員取代"));
    EXPECT_EQ(both->toolTip(), u"中文");
    EXPECT_EQ(plain->toolTip(), u"空白未填申報書以專技人員取代");

    ui::ApplicationHint* hint = ui::ApplicationHint::instance();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(both, &enter);
    EXPECT_EQ(hint->hint(), u"可自行輸入編號方便自行管理");
    QApplication::sendEvent(plain, &enter);
    EXPECT_EQ(hint->hint(), u"空白未填申報書以專技人員取代");
    hint->setHint(QString());
}

// The page dialog offscreen: the form of the document's page fills it, an edit typed into an
// element and confirmed leaves the document changed, and only then is the field written; a click
// on a cell puts the cursor there; Tab goes through the form's editors to the buttons.

#include "books/ccm/ccmremarks.h"
#include "ebook/widgets/frame.h"
#include "ebook/widgets/widgetcontroler.h"
#include "framework/gui/modal.h"
#include "pages/widgets/pagedialog.h"
#include "framework/gui/dialogsizes.h"
#include "tests/pages/pagerows.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace casedesk;
using namespace casedesk::pages;
using casedesk::pages::test::PageData;
using casedesk::pages::test::PageRows;
using casedesk::test::PressKey;
using casedesk::test::TabStops;
using casedesk::test::TypeKeys;
using casedesk::test::WidgetName;
using casedesk::test::WidgetNames;

namespace {

// The editor of element n on the dialog's form.
QWidget* ElementControl(const TPageDocumentDialog& dialog, int n)
{
    for (QWidget* control : dialog.EBookFrame()->findChildren<QWidget*>())
        if (ebook::ElementTag(control) == n)
            return control;
    return nullptr;
}

// The text editor of element n on the dialog's form.
QLineEdit* ElementEdit(const TPageDocumentDialog& dialog, int n)
{
    return qobject_cast<QLineEdit*>(ElementControl(dialog, n));
}

// The first table of the inspection report, 滅火器檢查表, stored empty and opened in its dialog.
struct EmptyInspectionTable {
    std::unique_ptr<data::ClientDataSet> rows = PageRows({{1, QString()}});
    PageDocument page{PageBook::InspectionReport, 1, PageData(*rows)};

    using Act = std::function<void(TPageDocumentDialog&, ebook::TEBookScrollBox&)>;

    // act works on the dialog once it shows, its sheet's scroll box beside it, and closes it;
    // true when it was confirmed.
    bool edit(const Act& act) { return show(EditPageDocument, act); }
    bool view(const Act& act) { return show(ViewPageDocument, act); }

private:
    bool show(bool (*run)(PageDocument&, const QString&, QWidget*), const Act& act)
    {
        ModalScript script;
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            auto& dialog = dynamic_cast<TPageDocumentDialog&>(d);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            act(dialog, *dialog.EBookFrame()->ScrollBox());
        });
        const bool confirmed = run(page, QStringLiteral("滅火器檢查表"), nullptr);
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
        return confirmed;
    }
};

// Whether control w shows whole in the sheet's window.
bool InView(const ebook::TEBookScrollBox& box, const QWidget* w)
{
    return box.viewport()->rect().contains(QRect(w->mapTo(box.viewport(), QPoint(0, 0)), w->size()));
}

}  // namespace

TEST(PageDialog, AnElementEditedAndConfirmedIsWrittenBack)
{
    auto rows = PageRows({{1, QStringLiteral("2=乙\r\n")}});
    PageDocument page(PageBook::PlanReview, 1, PageData(*rows));
    ModalScript script;

    // Cancelled: the typing is dropped.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = dynamic_cast<TPageDocumentDialog&>(d);
        QLineEdit* edit = ElementEdit(dialog, 1);
        ASSERT_NE(edit, nullptr);
        edit->insert(QStringLiteral("地下室"));
        dialog.CancelButton()->click();
    });
    EXPECT_FALSE(EditPageDocument(page, QStringLiteral("樓層檢討表")));
    EXPECT_FALSE(page.Changed());
    EXPECT_FALSE(page.WriteBack());

    int width = 0;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = dynamic_cast<TPageDocumentDialog&>(d);
        width = dialog.Width();
        QLineEdit* edit = ElementEdit(dialog, 1);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        edit->insert(QStringLiteral("一樓"));
        dialog.FinishButton()->click();
    });
    EXPECT_TRUE(EditPageDocument(page, QStringLiteral("樓層檢討表")));
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    EXPECT_EQ(ModalAnswers::asked().value(1).title, QStringLiteral("樓層檢討表"));
    // As wide as the page plus 40 pixels (wider where the form needs more), within the screen.
    EXPECT_GE(width, std::min(page.Controler()->nMaxWidth + 40, DialogRoom().width()));

    EXPECT_EQ(rows->ChangeCount(), 0);  // nothing written before the caller asks
    EXPECT_TRUE(page.WriteBack());
    EXPECT_EQ(PageData(*rows).AsString(), QStringLiteral("1=一樓\r\n2=乙\r\n"));
}

// A click on a cell of an inspection table (滅火器檢查表) puts the cursor there, whatever held it,
// and what is typed next is that cell's value in the page data, and nothing else's: from the
// remarks memo 備註 into the instrument table 檢查器材 below it (機器名稱 cells on its first and
// last rows, one clicked just inside its border), from a cell into a judgement list of another
// row, and from a cell in which Enter was pressed, its move to the next cell still waiting when
// the click comes in (the window busy for a moment).
TEST(PageDialog, AClickOnACellOfAnInspectionTablePutsTheCursorThere)
{
    // The instrument table's 24 cells follow the remarks: three rows of two instruments, each as
    // 機器名稱, 型式, 校正年月日 and 製造廠商.
    const int kRemarks = *books::CCMRemarksElement(1);  // 備註
    const int kLastMeasure = kRemarks - 1;              // 處置措施 of the row above 備註
    const int kNameRow1 = kRemarks + 1, kModelRow1 = kRemarks + 2;
    const int kNameRow3 = kRemarks + 17, kNameRow3Right = kRemarks + 21;
    constexpr int kFirstJudgement = 6;  // 判定 of 設置數量, a mark list
    const struct {
        const char* name;
        int focused;  // holds the cursor before the click
        bool enter;   // Enter pressed there first
        int clicked;
        bool edge;  // clicked just inside the cell's top left corner (else at its centre)
        QString typed;
    } cases[] = {
        {"備註, then 機器名稱", kRemarks, false, kNameRow1, false, QStringLiteral("壓力表")},
        {"備註, then 機器名稱 of the last row at its corner", kRemarks, false, kNameRow3Right, true,
         QStringLiteral("電流計")},
        {"a cell, then a judgement list", kNameRow1, false, kFirstJudgement, false, QStringLiteral("○")},
        {"Enter above 備註, then 機器名稱", kLastMeasure, true, kNameRow1, false, QStringLiteral("壓力表")},
        {"Enter in 型式, then 機器名稱 two rows down", kModelRow1, true, kNameRow3, false,
         QStringLiteral("水壓計")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyInspectionTable table;
        ASSERT_TRUE(table.edit([&](TPageDocumentDialog& dialog, ebook::TEBookScrollBox& box) {
            QWidget* focused = ElementControl(dialog, c.focused);
            QWidget* clicked = ElementControl(dialog, c.clicked);
            ASSERT_TRUE(focused && clicked);
            box.ensureWidgetVisible(clicked);  // scrolled to, as the user does
            focused->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            if (c.enter)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Where the user clicks: in a list, on its text.
            const auto* list = qobject_cast<QComboBox*>(clicked);
            const QRect cell = list ? QRect(clicked->mapToParent(list->lineEdit()->geometry().topLeft()),
                                            list->lineEdit()->size())
                                    : clicked->geometry();
            const QPoint at = c.edge ? cell.topLeft() + QPoint(1, 1) : cell.center();
            // Through the window, which finds the control under the pointer as for a user's click.
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, box.Content()->mapTo(&dialog, at));
            QApplication::processEvents();
            QWidget* now = QApplication::focusWidget();
            EXPECT_TRUE(now == clicked || clicked->isAncestorOf(now))
                << "the cursor in element " << ebook::ElementTag(now);
            TypeKeys(c.typed);
            dialog.FinishButton()->click();
        }));
        EXPECT_EQ(table.page.SortedData().toStdString(),
                  QStringLiteral("%1=%2\r\n").arg(c.clicked).arg(c.typed).toStdString());
    }
}

TEST(PageDialog, EnterMovesTheCursorOnAndTheSheetFollowsIt)
{
    // From the last cell that shows of an unscrolled page, Enter after Enter goes on through the
    // cells below it, each one scrolled into view as Tab would have scrolled it.
    EmptyInspectionTable table;
    EXPECT_FALSE(table.edit([](TPageDocumentDialog& dialog, ebook::TEBookScrollBox& box) {
        // The last line editor of the page that shows whole, before any scrolling.
        QLineEdit* start = nullptr;
        for (QLineEdit* edit : box.Content()->findChildren<QLineEdit*>())
            if (edit->isVisible() && InView(box, edit) &&
                (!start || edit->mapTo(&box, QPoint(0, 0)).y() > start->mapTo(&box, QPoint(0, 0)).y()))
                start = edit;
        ASSERT_TRUE(start);
        start->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            QWidget* now = QApplication::focusWidget();
            ASSERT_TRUE(now && box.Content()->isAncestorOf(now)) << "after Enter " << i + 1;
            EXPECT_TRUE(InView(box, now)) << "element " << ebook::ElementTag(now) << " after Enter " << i + 1;
        }
        EXPECT_GT(box.verticalScrollBar()->value(), 0) << "the cursor went below what first showed";
        dialog.done(mrCancel);
    }));
}

// The dialog opens in the first editor of the form; Tab goes from there through every editor in
// the order they stand on the page, then to the two buttons and round to the first editor, and
// Shift+Tab the same way back, each editor shown whole as it is reached (the remarks memo too,
// and the last cell, reached from the buttons). No stop lies between, and what is typed lands in
// the editor reached.
TEST(PageDialog, TabGoesThroughEveryEditorOfTheFormToTheButtonsAndBack)
{
    EmptyInspectionTable table;
    int typedInto = 0;
    ASSERT_TRUE(table.edit([&](TPageDocumentDialog& dialog, ebook::TEBookScrollBox& box) {
        QList<QWidget*> editors;
        for (QObject* o : box.Content()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && (w->focusPolicy() & Qt::TabFocus))
                editors << w;
        ASSERT_GT(editors.size(), 40);
        ASSERT_EQ(QApplication::focusWidget(), editors.front())
            << WidgetName(QApplication::focusWidget()).toStdString();

        for (int i = 1; i < editors.size(); ++i) {
            PressKey(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), editors[i])
                << "Tab " << i << ": " << WidgetName(QApplication::focusWidget()).toStdString();
            EXPECT_TRUE(InView(box, editors[i])) << "element " << ebook::ElementTag(editors[i]);
        }
        // From the last editor to 確認, then 取消.
        const QList<QWidget*> bar = TabStops(2);
        EXPECT_EQ(bar, (QList<QWidget*>{dialog.FinishButton(), dialog.CancelButton()})) << WidgetNames(bar);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), editors.front())
            << WidgetName(QApplication::focusWidget()).toStdString();

        EXPECT_EQ(TabStops(2, Qt::Key_Backtab), (QList<QWidget*>{bar[1], bar[0]}));
        for (qsizetype i = editors.size() - 1; i >= 0; --i) {
            PressKey(Qt::Key_Backtab);
            ASSERT_EQ(QApplication::focusWidget(), editors[i])
                << "Shift+Tab to " << i << ": " << WidgetName(QApplication::focusWidget()).toStdString();
            EXPECT_TRUE(InView(box, editors[i])) << "element " << ebook::ElementTag(editors[i]);
        }

        // Tabbed on to the first text cell, typed into.
        for (int i = 0; i < 20 && !qobject_cast<QLineEdit*>(QApplication::focusWidget()); ++i)
            PressKey(Qt::Key_Tab);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        typedInto = ebook::ElementTag(QApplication::focusWidget());
        TypeKeys(QStringLiteral("12"));
        dialog.FinishButton()->click();
    }));
    EXPECT_EQ(table.page.SortedData().toStdString(),
              QStringLiteral("%1=12\r\n").arg(typedInto).toStdString());
}

// A page opened to look at has no editor: the dialog opens on its sheet, which the page keys
// scroll.
TEST(PageDialog, APageToLookAtOpensOnItsSheetWhichThePageKeysScroll)
{
    EmptyInspectionTable table;
    table.view([](TPageDocumentDialog& dialog, ebook::TEBookScrollBox& box) {
        EXPECT_EQ(QApplication::focusWidget(), &box) << WidgetName(QApplication::focusWidget()).toStdString();
        PressKey(Qt::Key_PageDown);
        EXPECT_GT(box.verticalScrollBar()->value(), 0);
        dialog.done(mrCancel);
    });
}

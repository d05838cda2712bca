#pragma once
// The row above a case's page form, as the keys go through it: the dialog opens in the page note
// (區域-類型), Tab goes on to 匯入常用頁面 and then into the form's first editor; Shift+Tab goes
// back the same way and on from the note to the dialog's buttons.
//
//   EXPECT_TRUE(TabsThroughTheHead(dialog, EditorOf<TevDBTextEdit>(dialog, note)));

#include "ebook/widgets/frame.h"
#include "pages/widgets/pagedialog.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QList>

#include <gtest/gtest.h>

namespace casedesk::pages::test {

inline testing::AssertionResult TabsThroughTheHead(TPageDocumentDialog& dialog, QWidget* note)
{
    using casedesk::test::TabStops;
    using casedesk::test::WidgetNames;
    QWidget* import = casedesk::test::ButtonIn(dialog, {}, QStringLiteral("匯入常用頁面"));
    QWidget* first = dialog.EBookFrame()->FirstControl();
    if (!note || !import || !first)
        return testing::AssertionFailure() << "no note, import button or editor in the form";
    if (QApplication::focusWidget() != note)
        return testing::AssertionFailure()
               << "opened in " << casedesk::test::WidgetName(QApplication::focusWidget()).toStdString();
    if (const QList<QWidget*> forward = TabStops(2); forward != QList<QWidget*>{import, first})
        return testing::AssertionFailure() << "Tab from the note: " << WidgetNames(forward);
    const QList<QWidget*> back = TabStops(3, Qt::Key_Backtab);
    if (back.mid(0, 2) != QList<QWidget*>{import, note} ||
        (back[2] != dialog.FinishButton() && back[2] != dialog.CancelButton()))
        return testing::AssertionFailure() << "Shift+Tab from the form: " << WidgetNames(back);
    casedesk::test::PressKey(Qt::Key_Tab);
    return testing::AssertionSuccess();
}

}  // namespace casedesk::pages::test

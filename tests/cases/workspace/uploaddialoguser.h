#pragma once
// The upload dialog with kinds as its user works it, for the tests that drive it: a kind chosen
// in "附件類別" from its drop-down, files picked through "新增", a row's kind chosen again in
// its cell, and the kind column's cells as the grid shows them.
//
//   ASSERT_TRUE(ChooseKind(upload, "監造報表"));
//   ASSERT_TRUE(AddThroughPicker(upload, {a, b}));
//   EXPECT_EQ(ShownKinds(upload), QStringList({"監造報表", "監造報表"}));
//   EXPECT_EQ(StoredKinds(upload), QStringList({"9.1", "9.1"}));

#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "tests/cases/cam_cbm/widgets/gridprobe.h"
#include "tests/support/screenuser.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace casedesk::test {

// Brings the dialog to the front, drops "附件類別" down with a click and takes the entry of that
// name with the arrow keys and Enter.
inline testing::AssertionResult ChooseKind(TFileUploadKindDialog& dialog, const QString& name)
{
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return testing::AssertionFailure() << "the dialog did not come to the front";
    QComboBox* combo = dialog.edKind;
    const int at = combo->findText(name);
    if (at < 0)
        return testing::AssertionFailure() << "\"附件類別\" offers no \"" << name.toStdString() << "\"";
    QTest::mouseClick(combo, Qt::LeftButton);
    QCoreApplication::processEvents();
    QAbstractItemView* list = combo->view();
    if (!list->isVisible())
        return testing::AssertionFailure() << "\"附件類別\" did not drop down";
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < at; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    if (combo->currentText() != name)
        return testing::AssertionFailure()
               << "\"附件類別\" shows \"" << combo->currentText().toStdString() << "\"";
    return testing::AssertionSuccess();
}

// Presses "新增" with the file chooser answering these files.
inline testing::AssertionResult AddThroughPicker(TFileUploadDialog& dialog, const QStringList& paths)
{
    ModalAnswers::setNextFileName(paths.join(u'\n'));
    return Pressed(dialog, {}, QStringLiteral("新增"));
}

// Clicks the file's name cell and goes on to its kind with Tab, where it types the start of the
// kind's name; Tab again leaves the cell.
inline void TypeKind(TFileUploadDialog& dialog, int row, const QString& start)
{
    TevRecordGridEdit* view = dialog.GridView;
    const QModelIndex name = view->model()->index(row, ColumnOf(*view, dialog.fFileName));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(name).center());
    PressKey(Qt::Key_Tab);
    TypeKeys(start);
    PressKey(Qt::Key_Tab);
}

// The kind column's cells as the grid shows them, row by row.
inline QStringList ShownKinds(TFileUploadDialog& dialog)
{
    const TevRecordGridEdit* view = dialog.GridView;
    const int column = ColumnOf(*view, dialog.fKindName);
    QStringList shown;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        shown << DisplayedText(*view, view->model()->index(row, column));
    return shown;
}

// The kinds the list holds, row by row.
inline QStringList StoredKinds(TFileUploadDialog& dialog)
{
    QStringList stored;
    for (int row = 0; row < dialog.cdFiles().RecordCount(); ++row)
        stored << dialog.cdFiles().ValueAt(row, dialog.fKindName).toString();
    return stored;
}

// Answers a case's "檢附資料" upload dialog as its user does: the first kind of the list chosen, the
// files added and "確認上傳" pressed, the grid on the way showing that kind's name on each file and
// keeping its code. `code` is the kind's code.
inline void UploadUnderTheFirstKind(QDialog& d, const QStringList& files, QString& code)
{
    auto& upload = dynamic_cast<TFileUploadWithCodeDialog&>(d);
    ASSERT_GE(upload.erKind->items.size(), 2);
    code = upload.erKind->items[1].value.toString();
    const QString name = upload.erKind->items[1].description;
    ASSERT_NE(name, code);
    ASSERT_TRUE(ChooseKind(upload, name));
    ASSERT_TRUE(AddThroughPicker(upload, files));
    EXPECT_EQ(ShownKinds(upload), QStringList(files.size(), name));
    EXPECT_EQ(StoredKinds(upload), QStringList(files.size(), code));
    ASSERT_TRUE(Pressed(d, {}, QStringLiteral("確認上傳")));
}

}  // namespace casedesk::test

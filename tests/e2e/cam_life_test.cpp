// A plan-review case's whole life: the professional makes the case, names its builder, uploads
// its documents and registers it; the authority receives and reviews it and asks for the closing
// signature; the professional signs with his card; the authority closes and archives it. And a
// floor of the demo's new case typed into the floors' grid with the keyboard.

#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/pagecontrol.h"
#include "localserver/providers/camrmmodule.h"
#include "tests/cases/cam_cbm/widgets/gridprobe.h"
#include "tests/e2e/casescenario.h"
#include "tests/support/qtwarnings.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;

namespace {

class PlanReviewLife : public CaseScenario {
protected:
    PlanReviewLife() : CaseScenario({"CAM", "CAMID", "STATUS", "CAMHISTORY", "HDATE", "HKIND"}) {}
    void TearDown() override
    {
        delete CAMForm.data();
        CaseScenario::TearDown();
    }

    // The list's status of the case.
    QString listed(const QString& key)
    {
        return CaseScenario::listed(*CAMForm, *CAMForm->cdCAMList, *CAMForm->cdCAMList->STATUS, key);
    }
    // The case opened from the list with 編輯案件, its frame showing the 樓層 tab with the floors'
    // grid (null when it did not open so).
    TCAMFrame* openFloors(TCAMForm& list, const QString& key)
    {
        if (!list.cdCAMList->Locate(QStringLiteral("CAMID"), key))
            return nullptr;
        run(list.ActionOf(QStringLiteral("編輯案件")));
        TCAMFrame* frame = list.FrameOf(key);
        for (int i = 0; frame && i < frame->pcTabs->count(); ++i)
            if (frame->pcTabs->tabText(i) == u"樓層")
                frame->pcTabs->setCurrentIndex(i);
        return frame && frame->gvFloors && frame->gvFloors->isVisible() ? frame : nullptr;
    }
};

TEST_F(PlanReviewLife, FromANewCaseToItsArchive)
{
    step("the professional logs in and opens the plan-review cases");
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;

    step("a new case");
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = dynamic_cast<TCAMNewDialog&>(d);
        TCAMCDSEx& cam = *dialog.cdCAM;
        cam.Edit();
        cam.KIND->setAsString(QStringLiteral("新建"));
        cam.CAMNAME->setAsString(QStringLiteral("松山辦公大樓新建工程"));
        cam.ADDR->setAsString(QStringLiteral("臺北市松山區八德路四段1號"));
        cam.BUILDLIC->setAsString(QStringLiteral("無"));
        cam.USELIC->setAsString(QStringLiteral("無"));
        cam.BHEIGHT->setAsFloat(30);
        cam.UFLOOR->setAsFloat(8);
        cam.ALLAREA->setAsFloat(4800);
        cam.S204->setAsString(QStringLiteral("G02"));
        dialog.aQRAKinds->setCurrentIndex(dialog.aQRAKinds->findText(QStringLiteral("一般建築物")));
        confirm(d);
    });
    run(list.ActionOf(QStringLiteral("新案件")));
    ASSERT_EQ(list.pcCAM->count(), 2);
    const QString key = GetPageID(list.pcCAM->currentWidget());
    TCAMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    expectRecords(key, QStringLiteral("未掛號"), {});
    EXPECT_EQ(value(QStringLiteral("SELECT KaUSERID FROM CAM WHERE CAMID = ?"), {key}).toString(),
              QStringLiteral("A123456789"));

    step("the floors, the builder and the documents");
    auto& floors = *frame->cdCAMFloor;  // typed into the floors' grid
    for (const char* level : {"01F", "02F"}) {
        floors.Append();
        floors.BLEVEL->setAsString(QLatin1String(level));
        floors.AREA_APPLY->setAsFloat(2400);
        floors.Post();
    }
    run(frame->acSaveAndUpload);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(AREA_APPLY) FROM CAMFLOOR WHERE CAMID = ?"), {key}).toDouble(),
              4800);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& party = dynamic_cast<TCAMManDialog&>(d);
        party.edKIND->setCurrentText(QStringLiteral("起造人"));
        party.edCNAME->setText(QStringLiteral("松山開發股份有限公司"));
        party.edINVOICE_NO->setText(QStringLiteral("53212539"));
        confirm(d);
    });
    run(frame->acAddParty);
    // What the first authority's checklist asks of a new building, each with its kind.
    const struct {
        const char* name;
        const char* kind;
    } documents[] = {
        {"審查申請書.pdf", "04"},
        {"建造執照影本.pdf", "04"},
        {"建造執照申請書.pdf", "04"},
        {"設計人委託書.pdf", "03"},
        {"監造人委託書.pdf", "03"},
        {"設計監造專技人員證書.pdf", "04"},
        {"設計監造專技人員複訓證明.pdf", "04"},
        {"消防設備圖說.pdf", "01"},
    };
    QStringList paths;
    QStringList kinds;
    QStringList stored;
    for (const auto& document : documents) {
        const QString name = QString::fromUtf8(document.name);
        paths << writeFile(name, "%PDF-1.4 " + name.toUtf8());
        kinds << QLatin1String(document.kind);
        stored << QLatin1String(document.kind) + u':' + name;
    }
    answerUpload(paths, kinds);
    frame->AttachmentsTab()->UploadAttachments();
    EXPECT_EQ(value(QStringLiteral("SELECT CNAME FROM CAMMAN WHERE CAMID = ? AND KIND = '起造人'"), {key}),
              QStringLiteral("松山開發股份有限公司"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(A.CAMATTSKIND || ':' || A.CAMATTSNAME, '|') FROM"
                                   " (SELECT * FROM CAMATTS WHERE CAMID = ? ORDER BY CAMSEQ) A"),
                    {key})
                  .toString(),
              stored.join(u'|'));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CAMATTS A JOIN CAMFILES F ON F.CAMFILESGUID ="
                                   " A.CAMATTSGUID WHERE A.CAMID = ? AND CAST(F.CAMFILE AS TEXT) = '%PDF-1.4 "
                                   "' || A.CAMATTSNAME"),
                    {key})
                  .toInt(),
              8);
    shot(list, QStringLiteral("cam-case"));
    emit list.pcCAM->closeRequested(1);
    ASSERT_EQ(list.pcCAM->count(), 1);

    step("registration");
    ASSERT_EQ(listed(key), QStringLiteral("未掛號"));
    ModalAnswers::setNextAnswer([](QDialog& d) {  // the checklist: every document is there
        EXPECT_TRUE(dynamic_cast<TCAMCannyAttsBaseDialog&>(d).IsPassed);
        d.done(mrOk);
    });
    ModalAnswers::setNextAnswer(mrOk);  // "是否掛號 ?"
    run(list.ActionOf(QStringLiteral("網路掛號")));
    expectRecords(key, QStringLiteral("已掛號"), {QStringLiteral("掛號")});
    EXPECT_TRUE(
        value(QStringLiteral("SELECT F.CAMFILE FROM CAMATTS A JOIN CAMFILES F ON F.CAMFILESGUID ="
                             " A.CAMATTSGUID WHERE A.CAMID = ? AND A.CAMSEQ = 0 AND A.CAMATTSKIND = '00'"),
              {key})
            .toByteArray()
            .startsWith("%PDF"));
    EXPECT_EQ(listed(key), QStringLiteral("已掛號"));
    shot(list, QStringLiteral("cam-list"));

    twinLifeFromReceiptToArchive(
        list, [&] { return listed(key); }, QStringLiteral("CAM"), QStringLiteral("CAMFILESGUID"), key, 8,
        TCAMM2Signature::staticMetaObject);
}

}  // namespace

// The floors of the demo's new case typed into the floors' grid as a person does: the "*" row
// clicked, a value typed, Tab and Shift+Tab from cell to cell; the focus stays in the list window
// (the bulletin's window beside it), the floor is posted as the row is left and "存檔上傳" saves it.
// Then a floor begun with the Insert key, typed from its first cell with Enter.
TEST_F(PlanReviewLife, AFloorTypedIntoTheNewRowOfTheFloorsWithTab)
{
    const QString key = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");  // 幸福大樓新建工程
    step("the professional opens the case's floors");
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    QMdiArea* mdi = main->findChild<QMdiArea*>();
    if (mdi->subWindowList().size() < 2) {  // a second window the focus could wrongly go to
        main->MenuAction(MenuEntry::Bulletin)->trigger();
        mdi->setActiveSubWindow(&list);
    }
    ASSERT_GE(mdi->subWindowList().size(), 2);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    TCAMFrame* frame = openFloors(list, key);
    ASSERT_TRUE(frame);
    TevBaseGridView* view = frame->gvFloors;
    TCAMFloorCDSEx& floors = *frame->cdCAMFloor;
    const GridDataModel& model = *view->Model();
    const int rows = model.rowCount();
    const int level = ColumnOf(*view, floors.BLEVEL), height = ColumnOf(*view, floors.HEIGHT),
              original = ColumnOf(*view, floors.AREA_ORIGINAL), applied = ColumnOf(*view, floors.AREA_APPLY),
              use = ColumnOf(*view, floors.S204), purpose = ColumnOf(*view, floors.PURPOSE);
    QtWarnings warnings;
    // The focus is in the grid, in the list's window.
    auto inGrid = [&]() -> testing::AssertionResult {
        QWidget* focused = QApplication::focusWidget();
        if (mdi->activeSubWindow() != &list || !focused || !list.isAncestorOf(focused))
            return testing::AssertionFailure() << "the focus left the list's window";
        if (!view->isAncestorOf(focused) || !focused->isVisible())
            return testing::AssertionFailure() << "the focus left the grid";
        return testing::AssertionSuccess();
    };
    // The current cell is the one given and its editor has the focus.
    auto at = [&](int row, int column) -> testing::AssertionResult {
        if (view->currentIndex() != model.index(row, column))
            return testing::AssertionFailure() << "the current cell is " << view->currentIndex().row() << ","
                                               << view->currentIndex().column();
        if (testing::AssertionResult focus = inGrid(); !focus)
            return focus;
        if (QApplication::focusWidget() == view)
            return testing::AssertionFailure() << "the cell's editor is not open";
        return testing::AssertionSuccess();
    };

    step("a floor typed into the new-item row");
    const QRect star = view->visualRect(model.index(0, level));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, star.center());
    TypeKeys(QStringLiteral("04F"));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(at(0, height));
    TypeKeys(QStringLiteral("3.2"));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(at(0, original));
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(at(0, applied));
    TypeKeys(QStringLiteral("1250.5"));
    PressKey(Qt::Key_Backtab);
    PressKey(Qt::Key_Backtab);
    ASSERT_TRUE(at(0, height));
    TypeKeys(QStringLiteral("3.4"));
    for (int column = height; column < purpose; ++column) {
        PressKey(Qt::Key_Tab);
        ASSERT_TRUE(inGrid());
    }
    ASSERT_EQ(view->currentIndex(), model.index(0, purpose)) << "through the building use's list and name";
    TypeKeys(QStringLiteral("會議室"));
    EXPECT_EQ(floors.BLEVEL->AsString(), QStringLiteral("04F"));
    EXPECT_EQ(floors.HEIGHT->Text(), QStringLiteral("3.40"));
    EXPECT_EQ(floors.AREA_APPLY->Text(), QStringLiteral("1250.500"));
    shot(list, QStringLiteral("cam-floor-typed"));
    // Tab on to the end of the row and off it: the floor is posted and shows among the floors, and
    // the new-item row is current again for the next floor.
    for (int cells = model.columnCount();
         floors.ClientDataSet()->State() != data::DataSetState::Browse && cells > 0; --cells) {
        PressKey(Qt::Key_Tab);
        ASSERT_TRUE(inGrid());
    }
    ASSERT_TRUE(at(0, level));
    EXPECT_EQ(model.rowCount(), rows + 1);
    EXPECT_EQ(floors.ClientDataSet()->State(), data::DataSetState::Browse);
    EXPECT_EQ(model.index(rows, level).data().toString(), QStringLiteral("04F"));
    EXPECT_EQ(model.index(rows, purpose).data().toString(), QStringLiteral("會議室"));
    EXPECT_EQ(model.index(rows, use).data().toString(), QString());
    shot(list, QStringLiteral("cam-floor-posted"));

    step("the floor saved");
    run(frame->acSaveAndUpload);
    EXPECT_EQ(value(QStringLiteral("SELECT HEIGHT || '|' || AREA_APPLY || '|' || PURPOSE FROM CAMFLOOR"
                                   " WHERE CAMID = ? AND BLEVEL = '04F'"),
                    {key})
                  .toString(),
              QStringLiteral("3.4|1250.5|會議室"));

    step("a floor begun with the Insert key on a floor's cell, typed from its first cell with Enter");
    const int floorRows = model.rowCount();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(model.index(1, purpose)).center());
    PressKey(Qt::Key_Insert);
    ASSERT_EQ(floors.ClientDataSet()->State(), data::DataSetState::Insert);
    ASSERT_EQ(view->currentIndex(), model.index(0, level)) << "the new-item row's level";
    ASSERT_EQ(QApplication::focusWidget(), view) << "the grid ready to type";
    shot(list, QStringLiteral("cam-floor-insert-key"));
    TypeKeys(QStringLiteral("05F"));
    ASSERT_TRUE(at(0, level));
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(at(0, height));
    TypeKeys(QStringLiteral("3.1"));
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(at(0, original));
    TypeKeys(QStringLiteral("88"));
    shot(list, QStringLiteral("cam-floor-insert-typed"));
    for (int cells = model.columnCount();
         floors.ClientDataSet()->State() != data::DataSetState::Browse && cells > 0; --cells) {
        PressKey(Qt::Key_Tab);
        ASSERT_TRUE(inGrid());
    }
    EXPECT_EQ(view->currentIndex(), model.index(0, level)) << "the new-item row again";
    EXPECT_EQ(model.rowCount(), floorRows + 1);
    run(frame->acSaveAndUpload);
    EXPECT_EQ(value(QStringLiteral("SELECT HEIGHT || '|' || AREA_ORIGINAL FROM CAMFLOOR"
                                   " WHERE CAMID = ? AND BLEVEL = '05F'"),
                    {key})
                  .toString(),
              QStringLiteral("3.1|88"));
    EXPECT_TRUE(warnings.about(QStringLiteral("editor")).isEmpty()) << warnings.text().toStdString();
}

// A floor's cell being typed into (its editor open, nothing written yet) when an action of the
// case reads the floors again: "上移" puts them in their new order, "存檔上傳" takes the server's
// values after the apply. What the editor holds goes into the floor first, a text typed into
// 用途說明 as a kind chosen in 樓層屬性's list, and both are saved; Qt has nothing to say of an
// editor it let go of.
TEST_F(PlanReviewLife, AFloorsCellBeingTypedIntoWhenAnActionReadsTheFloorsAgainIsSaved)
{
    const QString key = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");  // 幸福大樓新建工程
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    TCAMFrame* frame = openFloors(list, key);
    ASSERT_TRUE(frame);
    TevBaseGridView* view = frame->gvFloors;
    TCAMFloorCDSEx& floors = *frame->cdCAMFloor;
    const GridDataModel& model = *view->Model();
    const int purpose = ColumnOf(*view, floors.PURPOSE), kind = ColumnOf(*view, floors._PROPERTY);
    TevAction* moveUp = nullptr;
    for (TevAction* action : frame->findChildren<TevAction*>())
        if (action->text() == u"上移")
            moveUp = action;
    ASSERT_TRUE(moveUp);
    QtWarnings warnings;
    const auto rowOf = [&](const QString& level) {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, ColumnOf(*view, floors.BLEVEL)).data().toString() == level)
                return row;
        return -1;
    };
    const auto clickCell = [&](int row, int column) {
        view->scrollTo(model.index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(model.index(row, column)).center());
    };

    step("用途說明 typed into, then 上移");
    const int firstRow = rowOf(QStringLiteral("01F"));
    ASSERT_GT(firstRow, 1) << "a floor above it";
    clickCell(firstRow, purpose);
    TypeKeys(QStringLiteral("會議室"));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the cell's editor is open";
    run(moveUp);
    QCoreApplication::processEvents();
    EXPECT_EQ(rowOf(QStringLiteral("01F")), firstRow - 1) << "moved up";
    EXPECT_EQ(floors.BLEVEL->AsString(), QStringLiteral("01F"));
    EXPECT_EQ(floors.PURPOSE->AsString(), QStringLiteral("會議室"));
    EXPECT_EQ(view->indexWidget(view->currentIndex()), nullptr) << "the editor closed";

    step("樓層屬性 chosen from its list, then 存檔上傳");
    const int row = rowOf(QStringLiteral("01F"));
    clickCell(row, kind);
    PressKey(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(combo) << "the cell's list editor is open";
    const QString before = combo->currentText();
    PressKey(Qt::Key_Down);
    const QString chosen = combo->currentText();
    ASSERT_NE(chosen, before);
    run(frame->acSaveAndUpload);
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT PURPOSE || '|' || PROPERTY FROM CAMFLOOR WHERE CAMID = ? AND BLEVEL = '01F'"),
                    {key})
                  .toString(),
              QStringLiteral("會議室|") + chosen);
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(view->indexWidget(view->currentIndex()), nullptr) << "the editor closed";

    // The focus goes on elsewhere, as sooner or later it does.
    frame->setFocus(Qt::MouseFocusReason);
    view->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(warnings.about(QStringLiteral("editor")).isEmpty()) << warnings.text().toStdString();
}

// A picture whose name is far longer than the 60 bytes an attachment's name holds, uploaded to
// the demo's new case through its attachments: the server stores it under its name cut before the
// extension, never under a name without it.
TEST_F(PlanReviewLife, APictureWithALongNameIsStoredWithItsExtension)
{
    const QString key = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");  // 幸福大樓新建工程
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    ASSERT_TRUE(list.cdCAMList->Locate(QStringLiteral("CAMID"), key));
    run(list.ActionOf(QStringLiteral("編輯案件")));
    TCAMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    answerUpload({writeFile(QString(200, u'L') + ".jpg", "not decoded: stored as it is")}, {"01"});
    frame->AttachmentsTab()->UploadAttachments();
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CAMATTSNAME) FROM CAMATTS WHERE CAMID = ?"
                                   " AND CAMATTSNAME LIKE 'LLL%'"),
                    {key})
                  .toString(),
              QString(56, u'L') + ".jpg");
}

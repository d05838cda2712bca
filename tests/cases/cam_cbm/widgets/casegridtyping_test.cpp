// The case frames' insert grids typed into as their user does, keys to the focused widget of the
// real frames (plan review and site inspection of the second authority, against localserver
// in-process): records typed one after another into a grid's new-item row, each finished with
// Tab or Enter off its last cell, are each a new record, and the records the grid held keep
// what they held; in a grid too short for its floors the floor being typed shows.

#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/cbmcountlists.h"
#include "cases/cam_cbm/widgets/cbmframe.h"
#include "tests/cases/cam_cbm/widgets/gridprobe.h"

#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/pagecontrol.h"
#include "shell/authority.h"
#include "tests/e2e/clientfixture.h"
#include "tests/support/qtwarnings.h"
#include "tests/support/screenuser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>

#include <functional>

using namespace casedesk;
using namespace casedesk::test;

namespace {

const QString kPlanReview = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");      // 未掛號
const QString kSiteInspection = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000001}");  // 未掛號

class CaseGridTyping : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        ReloadAuthorityProfiles();
        answerLogin();
        // The second authority: the site-inspection frame has its two count lists.
        form = start({QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Dov")});
        ASSERT_TRUE(ShowMainForm());
    }
    void TearDown() override
    {
        tabs.reset();
        form.reset();
        ReloadAuthorityProfiles();
        ClientTest::TearDown();
    }

    // The case's frame on a tab of its own, the tab of the caption chosen, the window active.
    QWidget* open(bool planReview, const QString& tab)
    {
        tabs = std::make_unique<TevPageControl>();
        tabs->resize(1366, 768);
        TevTabSheet* sheet =
            planReview
                ? OpenFramePage(tabs.get(), QStringLiteral("案件"), kPlanReview,
                                [](QWidget* owner) { return TBaseFrame::Create<camrm::TCAMFrame>(owner); })
                : OpenFramePage(tabs.get(), QStringLiteral("案件"), kSiteInspection,
                                [](QWidget* owner) { return TBaseFrame::Create<cbmrm::TCBMFrame>(owner); });
        TevPageControl* pages = planReview ? sheet->findChild<camrm::TCAMFrame*>()->pcTabs
                                           : sheet->findChild<cbmrm::TCBMFrame*>()->pcTabs;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == tab)
                pages->setCurrentIndex(i);
        EXPECT_EQ(pages->tabText(pages->currentIndex()), tab);
        tabs->show();
        tabs->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tabs.get()));
        return pages->currentWidget();
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TevPageControl> tabs;
};

// The texts of every record of the dataset, field by field.
QStringList RecordTexts(const data::ClientDataSet& ds)
{
    QStringList records;
    for (int i = 0; i < ds.RecordCount(); ++i) {
        QStringList texts;
        for (int f = 0; f < ds.FieldCount(); ++f)
            texts << ds.TextAt(i, ds.Fields(f));
        records << texts.join(u'|');
    }
    return records;
}

}  // namespace

TEST_F(CaseGridTyping, RecordsTypedOneAfterAnotherIntoAFramesGridAreEachANewRecord)
{
    // The grid on the frame's tab: the floors' grid, the parties' and the count lists' (each the
    // one insert grid on its tab).
    const auto insertGrid = [](QWidget* tab) -> TevBaseGridView* {
        for (TevBaseGridView* view : tab->findChildren<TevBaseGridView*>())
            if (view->Model()->hasNewItemRow())
                return view;
        return nullptr;
    };
    using Record = std::vector<std::pair<const char*, const char*>>;  // field, text typed
    const struct {
        const char* name;
        bool planReview;
        const char* tab;
        std::vector<Record> records;
    } grids[] = {
        {"plan review, floors",
         true,
         "樓層",
         {{{"BLEVEL", "11F"}, {"HEIGHT", "3.1"}},
          {{"BLEVEL", "12F"}},
          {{"BLEVEL", "13F"}, {"AREA_APPLY", "120"}}}},
        {"site inspection, floors",
         false,
         "樓層",
         {{{"BLEVEL", "11F"}, {"HEIGHT", "3.1"}},
          {{"BLEVEL", "12F"}},
          {{"BLEVEL", "13F"}, {"AREA_APPLY", "120"}}}},
        {"site inspection, parties",
         false,
         "人員",
         {{{"KIND", "監造人"}, {"CNAME", "王一"}},
          {{"KIND", "設計人"}, {"CNAME", "王二"}, {"TEL", "02-12345678"}},
          {{"KIND", "聯絡人"}, {"CNAME", "王三"}}}},
        {"site inspection, detectors",
         false,
         "火災自動警報設備探測器",
         {{{"Z1FLOOR", "11F"}, {"Z1QTY", "3"}}, {{"Z1FLOOR", "12F"}}, {{"Z1FLOOR", "13F"}, {"Z1QTY", "5"}}}},
        {"site inspection, residential alarms",
         false,
         "住宅用火災警報器設置數量統計",
         {{{"Z2FLOOR", "11F"}, {"Z2QTY", "3"}}, {{"Z2FLOOR", "12F"}}, {{"Z2FLOOR", "13F"}, {"Z2QTY", "5"}}}},
    };
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const auto& g : grids) {
            SCOPED_TRACE(testing::Message() << g.name << (key == Qt::Key_Tab ? ", Tab" : ", Enter"));
            QtWarnings warnings;
            QWidget* tab = open(g.planReview, QString::fromUtf8(g.tab));
            TevBaseGridView* view = insertGrid(tab);
            ASSERT_TRUE(view);
            const GridDataModel& model = *view->Model();
            data::ClientDataSet& ds = *view->DataSet();
            const QStringList before = RecordTexts(ds);
            const int first = model.firstEditableColumn(0);
            // The focus is in the grid, on the new-item row's first cell: the view itself (the
            // next key opens the cell's editor) or that cell's editor, none on a record's cell.
            const auto readyForTheNext = [&]() -> testing::AssertionResult {
                QWidget* focused = QApplication::focusWidget();
                if (focused == view)
                    return testing::AssertionSuccess();
                if (!focused || !focused->isVisible() || !view->viewport()->isAncestorOf(focused))
                    return testing::AssertionFailure() << "the focus left the grid";
                const QPoint at =
                    view->viewport()->mapFromGlobal(focused->mapToGlobal(focused->rect().center()));
                if (view->indexAt(at) != model.index(0, first))
                    return testing::AssertionFailure() << "an editor open on row " << view->indexAt(at).row();
                return testing::AssertionSuccess();
            };

            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(model.index(0, first)).center());
            ASSERT_EQ(QApplication::focusWidget(), view);
            for (const Record& record : g.records) {
                SCOPED_TRACE(record.front().second);
                ASSERT_EQ(view->currentIndex(), model.index(0, first)) << "the new-item row's first cell";
                for (int cells = model.columnCount(); cells > 0; --cells) {
                    const TevGridColumn* column = model.columnAt(view->currentIndex().column());
                    for (const auto& [field, text] : record)
                        if (column->FieldName == QLatin1String(field))
                            TypeKeys(QString::fromUtf8(text));
                    PressKey(key);
                    if (ds.State() == data::DataSetState::Browse)
                        break;
                    ASSERT_EQ(view->currentIndex().row(), 0) << "the record is typed in its row";
                }
                ASSERT_EQ(ds.State(), data::DataSetState::Browse) << "posted off its last cell";
                EXPECT_EQ(view->currentIndex(), model.index(0, first)) << "the new-item row again";
                EXPECT_TRUE(readyForTheNext());
            }

            const QStringList after = RecordTexts(ds);
            ASSERT_EQ(after.size(), before.size() + 3);
            for (const QString& old : before)
                EXPECT_TRUE(after.contains(old)) << "changed or gone: " << old.toStdString();
            for (const Record& record : g.records) {
                int found = -1;
                for (int i = 0; i < ds.RecordCount() && found < 0; ++i) {
                    bool all = true;
                    for (const auto& [field, text] : record)
                        all = all && ds.TextAt(i, ds.FieldByName(QLatin1String(field)))
                                         .startsWith(QString::fromUtf8(text));
                    if (all && !before.contains(after.at(i)))
                        found = i;
                }
                EXPECT_GE(found, 0) << "no new record of " << record.front().second;
            }
            EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
            EXPECT_TRUE(ModalAnswers::failures().isEmpty())
                << ModalAnswers::failures().join(u'\n').toStdString();
        }
    }
}

// The plan-review floors' grid at its least height, five rows (a small window at 1366×768): a dozen floors
// typed one after another with Tab or Enter, each the new-item row shows again, in view with the
// row indicator on it, not on the floor just posted below. Shift+Tab off the first cell of a floor
// half typed there posts it and goes round to its last cell, with no editor nor list open on it.
TEST_F(CaseGridTyping, TheFloorBeingTypedShowsInAShortGridAndShiftTabOpensNoListElsewhere)
{
    QtWarnings warnings;
    QWidget* tab = open(true, QStringLiteral("樓層"));
    TevBaseGridView* view = nullptr;
    for (TevBaseGridView* v : tab->findChildren<TevBaseGridView*>())
        if (v->Model()->hasNewItemRow())
            view = v;
    ASSERT_TRUE(view);
    tabs->resize(1366, 500);
    QCoreApplication::processEvents();
    const GridDataModel& model = *view->Model();
    data::ClientDataSet& ds = *view->DataSet();
    ASSERT_LT(view->viewport()->height(), 6 * view->rowHeight(0)) << "a grid of five rows at most";
    const int first = model.firstEditableColumn(0), last = model.columnCount() - 1;
    const auto marked = [&model] {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            if (const QString mark = model.IndicatorMark(row); !mark.isEmpty() && mark != u"*")
                rows << row;
        return rows;
    };
    const auto inView = [view] {
        QCoreApplication::processEvents();
        return view->viewport()->rect().contains(view->visualRect(view->currentIndex()));
    };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(model.index(0, first)).center());
    const int before = ds.RecordCount();
    for (int floor = 0; floor < 12; ++floor) {
        SCOPED_TRACE(floor);
        TypeKeys(QStringLiteral("T%1F").arg(floor + 10));
        const Qt::Key key = floor % 2 ? Qt::Key_Return : Qt::Key_Tab;
        PressKey(key);
        for (int cells = model.columnCount(); ds.State() != data::DataSetState::Browse && cells > 0; --cells)
            PressKey(key);
        ASSERT_EQ(ds.State(), data::DataSetState::Browse) << "posted off its last cell";
        ASSERT_EQ(view->currentIndex(), model.index(0, first));
        EXPECT_TRUE(inView()) << "the new-item row in view";
        EXPECT_EQ(marked(), QList<int>{0});
    }
    ASSERT_EQ(ds.RecordCount(), before + 12);

    TypeKeys(QStringLiteral("T99F"));
    PressKey(Qt::Key_Tab);
    TypeKeys(QStringLiteral("3.1"));
    PressKey(Qt::Key_Backtab);
    ASSERT_EQ(view->currentIndex(), model.index(0, first));
    PressKey(Qt::Key_Backtab);
    ASSERT_EQ(ds.State(), data::DataSetState::Browse);
    EXPECT_EQ(ds.RecordCount(), before + 13);
    const int lastRow = model.rowCount() - 1;
    EXPECT_EQ(view->currentIndex(), model.index(lastRow, last)) << "round to the grid's last cell";
    EXPECT_EQ(
        model.index(lastRow, ColumnOf(*view, ds.FieldByName(QStringLiteral("BLEVEL")))).data().toString(),
        QStringLiteral("T99F"))
        << "the floor just posted";
    EXPECT_EQ(QApplication::focusWidget(), view) << "no editor open";
    for (const QComboBox* combo : view->findChildren<QComboBox*>())
        EXPECT_FALSE(combo->isVisible() || combo->view()->isVisible()) << "a list open";
    EXPECT_TRUE(inView());
    EXPECT_EQ(marked(), QList<int>{lastRow});
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

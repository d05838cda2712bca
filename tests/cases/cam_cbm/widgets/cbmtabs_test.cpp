// The site-inspection frame's defects and count-list tabs offscreen against localserver
// in-process: the defects read only and their record in the report preview, the count lists
// edited in their grids, applied, refused by the server once the case may no longer change, and
// their registers in the report preview. Each report is saved as PDF from its preview and read
// back. CASEDESK_WORKSPACE_SHOTS names a folder to receive pictures of the tabs and the PDFs.

#include "cases/cam_cbm/widgets/cbmcountlists.h"
#include "cases/cam_cbm/widgets/cbmdefects.h"

#include "cases/cam_cbm/cbmrmcdsex.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/data/reconcileform.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "framework/gui/pagecontrol.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/report/previewwindow.h"
#include "tests/localserver/providers/providerserver.h"
#include "tests/platform/report/reporttestsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cbmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The tests depend on the seeded lists of these cases. kNew starts with one detector row and no
// residential alarms, and kSigning with the single detector row "01F=12".
const QString kNew = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000001}");  // 未掛號, one detector row
const QString kReceived = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000003}");  // 已收件, one defect
const QString kSigning = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000005}");   // 待簽章
const QString kClosed = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000006}");    // 已結案

// GoogleTest builds a new fixture object for each test, so each has its own server, client and
// page control. The helpers work as a chain: open a case, add its tabs, type into a grid, then
// compare the server's tables or the text of a saved PDF.
class CBMTabs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    CBMTabs()
    {
        // The client signs in as the professional before a test asks it for a dataset.
        client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
        TempFiles::instance().viewerGraceMs = 0;
        // A report handed to the default program ends up in this list instead of starting
        // anything, and printedText() then requires the list to be empty.
        SetUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        pages.resize(1200, 420);
    }
    // The opener captures this, so it is removed before the members it writes to are destroyed.
    // Mistakes in the scripted answers arise inside modal dialogs, and checking them here reports
    // them for each test that uses the fixture.
    ~CBMTabs() override
    {
        SetUrlOpener({});
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    TCBMCDSEx* openCase(const QString& key)
    {
        // The defects dataset hangs on the case's qCBMCK field and is created before the case
        // opens, and the key is set before Open() as well. Each call replaces the defects member,
        // so after a second case is opened it no longer refers to the first one's defects.
        auto* cbm = client.make<TCBMCDSEx>();
        defects = TBaseGenCDS::CreateByDataSetField<TCBMCKCDS>(cbm, cbm->qCBMCK);
        cbm->ParamCBMID->setAsString(key);
        cbm->Open();
        return cbm;
    }

    // The case's two lists on their tabs, as the frame adds them.
    void openLists(const QString& key, bool editable)
    {
        // The case is opened first because both lists are linked to it, which is how a new row
        // gets its CBMID. The detectors are added before the alarms, so they are page 0 and page
        // 1, and the caption checks count on that.
        TCBMCDSEx* cbm = openCase(key);
        detectors = OpenCountList<TCBMZ1CDSEx>(client.connection(), cbm);
        alarms = OpenCountList<TCBMZ2CDSEx>(client.connection(), cbm);
        z1 = TCBMCountListTab::AddTo(&pages, cbm, DetectorCounts(detectors), editable);
        z2 = TCBMCountListTab::AddTo(&pages, cbm, ResidentialAlarmCounts(alarms), editable);
    }

    // The next action's report is to open in the preview: its title is noted and it is saved
    // as PDF through the preview's own button, as the user would, then closed.
    void answerPreviewSavingPdf(const QString& name)
    {
        // Call this before triggering the action: the preview is modal, so its answer has to be
        // waiting when it opens. The lambda runs after this function has returned, which is why
        // path and name are captured by value.
        const QString path = QDir(pdfFolder.path()).filePath(name + QStringLiteral(".pdf"));
        ModalAnswers::setNextAnswer([this, path, name](QDialog& dialog) {
            auto* preview = qobject_cast<report::PreviewWindow*>(&dialog);
            if (preview && !shotsFolder().isEmpty())
                preview->grab().save(QDir(shotsFolder()).filePath(name + QStringLiteral("-preview.png")));
            // The rejection stands before the type check so that an unexpected dialog is closed
            // too, and the early return below cannot leave the test waiting in it.
            dialog.reject();  // closes once the actor is done
            if (!preview) {
                ADD_FAILURE() << "not the report preview: " << dialog.windowTitle().toStdString();
                return;
            }
            previewTitles << preview->windowTitle();
            // The save action asks for a file name while trigger() is running, so the name is
            // queued first.
            ModalAnswers::setNextFileName(path);
            preview->findChild<QAction*>(QStringLiteral("actSavePdf"))->trigger();
            saved << path;
        });
    }

    // The text of the PDF last saved from the preview; nothing went to the default program.
    QString printedText(const QString& shotName)
    {
        // A pending answer means the preview did not open. Without that check, saved.last() could
        // be the PDF of an earlier report and the text checks would pass on the wrong file, for
        // instance in the loop over the two registers.
        EXPECT_TRUE(opened.isEmpty()) << "the report shows in the preview, not in another program";
        EXPECT_EQ(ModalAnswers::pending(), 0) << "the preview was shown";
        EXPECT_FALSE(saved.isEmpty());
        // GoogleTest's ASSERT macros need a function returning void, so the empty list is reported
        // by EXPECT and left by hand before last() is called on it.
        if (saved.isEmpty())
            return {};
        const QString path = saved.last();
        EXPECT_EQ(pdfPageCount(path), 1);
        EXPECT_TRUE(isPageSizeMm(pdfPageSize(path, 1), 297, 210)) << "A4 landscape";
        // At 60 dots per inch an A4 landscape page gives a picture of about 702 by 496 pixels.
        if (!shotsFolder().isEmpty())
            runTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), path,
                     QDir(shotsFolder()).filePath(shotName)});
        return pdfText(path);
    }
    void shoot(QWidget* tab, const QString& name)
    {
        if (shotsFolder().isEmpty())
            return;
        // The page control knows the page, which is the tab's parent, and not the tab itself. The
        // events are processed after show() so that layout and painting are done before the
        // picture is taken.
        pages.setCurrentWidget(tab->parentWidget());
        pages.show();
        QApplication::processEvents();
        pages.grab().save(QDir(shotsFolder()).filePath(name + QStringLiteral(".png")));
    }
    static QString shotsFolder() { return qEnvironmentVariable("CASEDESK_WORKSPACE_SHOTS"); }

    // Types a value into a cell of the grid as the in-place editor would.
    static void type(TevBaseGridView* view, int row, const data::Field* field, const QVariant& value)
    {
        // The column is found by field name, so the tests do not depend on the column order.
        // Making the cell current first matters: if another row was being edited, this leaves it
        // and so posts it. A failed ASSERT ends this helper, not the test that called it.
        GridDataModel* model = view->Model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->columnAt(column)->FieldName == field->FieldName()) {
                view->setCurrentIndex(model->index(row, column));
                ASSERT_TRUE(model->setData(model->index(row, column), value));
                return;
            }
        // A matching column returns from inside the loop, so this is reached when the grid has no
        // column for the field.
        FAIL() << "no column " << field->FieldName().toStdString();
    }
    // Leaves the row (posting it), as a click on another row does.
    static void leaveRow(TevBaseGridView* view, int toRow)
    {
        view->setCurrentIndex(view->Model()->index(toRow, 0));
    }

    // Reads a count list straight from the server's database as "floor=quantity" strings in floor
    // order. The list name completes the table and the column names: "Z1" gives CBMZ1, Z1FLOOR and
    // Z1QTY, and a row with 15 detectors on 01F comes back as "01F=15".
    QVariantList stored(const QString& list, const QString& key)
    {
        QVariantList rows;
        const int count =
            server.scalar(QStringLiteral("SELECT COUNT(*) FROM CBM%1 WHERE CBMID = ?").arg(list), {key})
                .toInt();
        // scalar() yields one value, so the rows are fetched one at a time by offset. ORDER BY
        // keeps the offsets steady between the queries as long as the floors differ.
        for (int i = 0; i < count; ++i)
            rows << server.scalar(QStringLiteral("SELECT %1FLOOR || '=' || %1QTY FROM CBM%1 WHERE CBMID = ?"
                                                 " ORDER BY %1FLOOR LIMIT 1 OFFSET %2")
                                      .arg(list)
                                      .arg(i),
                                  {key});
        return rows;
    }

    // Members are destroyed in reverse order, so the declaration order matters: the client holds
    // the server and must follow it, and the page control with its tabs goes before both.
    ModalScript script;
    ScriptedReconcileForms reconciles;
    ProviderServer server;
    CBMRMClient client{server};
    TevPageControl pages;
    TCBMCKCDS* defects = nullptr;
    TCBMZ1CDSEx* detectors = nullptr;
    TCBMZ2CDSEx* alarms = nullptr;
    TCBMCountListTab *z1 = nullptr, *z2 = nullptr;
    QStringList opened;
    // The folder is deleted with the fixture, so a PDF has to be read within the test that saved
    // it.
    QTemporaryDir pdfFolder;
    QStringList saved;
    QStringList previewTitles;
};

}  // namespace

TEST_F(CBMTabs, TheDefectsShowReadOnlyAndPrintAsTheDefectRecord)
{
    // The memo has to be long enough to wrap in its column. Its first four characters and the
    // "依法處理" near its end are the marks by which its height is measured on the page below.
    const QString longMemo = QStringLiteral("三樓機房探測器未依規定設置且與出風口距離不足一點五公尺，") +
                             QStringLiteral("另受信總機顯示故障訊號未排除，請改善後") +
                             QStringLiteral("檢附改善照片申請複查，逾期未改善依法處理。");
    // The row goes in before the case is opened, so the dataset loads it with the seeded one. The
    // subselect borrows the inspector of the existing defect, which is why the case key is bound
    // twice and why both rows show the same name.
    server.exec(QStringLiteral("INSERT INTO CBMCK (CBMCKGUID, USERID, CKDATE, CBMID, CBMERR1ID, CBMERR2ID,"
                               " CBMERR3ID, CBMCKMEMO) VALUES (?, (SELECT USERID FROM CBMCK WHERE CBMID = ?),"
                               " '2026-12-01 10:30:00', ?, '1', '11', '13', ?)"),
                {QStringLiteral("{CB3E5EED-0000-4000-8402-000000000003}"), kReceived, kReceived, longMemo});
    TCBMCDSEx* cbm = openCase(kReceived);
    TCBMDefectsTab* tab = TCBMDefectsTab::AddTo(&pages, cbm, defects);
    EXPECT_EQ(pages.tabText(0), u"峻工查驗");
    EXPECT_EQ(tab->View()->RecordCount(), 2);
    EXPECT_FALSE(tab->View()->Model()->flags(tab->View()->Model()->index(0, 0)) & Qt::ItemIsEditable);
    QStringList headers;
    // Hidden columns are skipped, so the list compared is what the user sees, in the order of the
    // model.
    for (int c = 0; c < tab->View()->Model()->columnCount(); ++c)
        if (!tab->View()->isColumnHidden(c))
            headers << tab->View()->Model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"檢查人員", "查驗日期", "類別", "種類", "明細", "說明"}));
    // The action's enabled state is brought up to date by hand before it is read.
    tab->acDefectList->Update();
    ASSERT_TRUE(tab->acDefectList->isEnabled());
    shoot(tab, QStringLiteral("cbm-defects"));

    // The cursor is put on the last record so that a report which walks the dataset and does not
    // return to its place would be noticed.
    defects->Last();
    const QString current = defects->CBMCKGUID->AsString();
    answerPreviewSavingPdf(QStringLiteral("defects"));
    tab->acDefectList->trigger();
    EXPECT_EQ(defects->CBMCKGUID->AsString(), current) << "the grid's row stays";
    EXPECT_EQ(previewTitles, QStringList({"報表預覽 - 峻工查驗缺失記錄"}));
    // Text taken from a PDF may be broken by spaces and line ends at cell borders and wraps, so
    // both are removed. The expected strings are written to match: "2026/12/01 10:30" is looked
    // for as "2026/12/0110:30".
    const QString text = printedText(QStringLiteral("cbm-defects-pdf")).remove(u' ').remove(u'\n');
    for (const char* expected :
         {"峻工查驗缺失記錄", "申請類別:竣工查驗", "總樓地板面積:8,650.250㎡", "地下樓層:2",
          "申請人(起造人):光明商場竣工勘查", "建築物地點:臺北市中正區重慶南路一段10號", "案件聯絡人:王小明",
          "電話:02-27001234", "檢查人員", "查驗日期", "說明", "2026/12/0110:30", "火警自動警報設備",
          "受信總機故障", "逾期未改善依法處理。"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // The long memo wraps in its cell and the row's other cells grow with it: the inspector's
    // name, centred in its cell, sits below the memo's first line.
    const QList<PdfWord> words = pdfWords(saved.last(), 1);
    const QString inspector = defects->USERNAME->AsString();
    // Minus one stands for "not found" and makes the comparisons below fail. Positions are in
    // points and grow down the page. The inspector's name is printed in both rows, so the loop
    // keeps the largest yMin, that of the lowest one.
    double memoTop = -1, memoBottom = -1, nameTop = -1;
    for (const PdfWord& w : words) {
        if (w.text.startsWith(longMemo.left(4)))
            memoTop = w.yMin;
        if (w.text.contains(QStringLiteral("依法處理")))
            memoBottom = w.yMax;
        if (w.text == inspector && w.yMin > nameTop)
            nameTop = w.yMin;
    }
    ASSERT_GT(memoTop, 0);
    // 8 mm is about 22.7 points, more than a single line of the memo would take; the 2 mm asked of
    // the name are about 5.7 points.
    EXPECT_GT(memoBottom - memoTop, mmToPt(8)) << "the memo takes several lines";
    EXPECT_GT(nameTop, memoTop + mmToPt(2));

    // A case without defects leaves "缺失表" off.
    TCBMCDSEx* other = openCase(kNew);
    // openCase() has just replaced the defects member, so this tab gets the dataset of the case
    // without defects.
    TCBMDefectsTab* empty = TCBMDefectsTab::AddTo(&pages, other, defects);
    empty->acDefectList->Update();
    EXPECT_FALSE(empty->acDefectList->isEnabled());
}

TEST_F(CBMTabs, BothCountListsAreEditedInTheirGridsAndSaved)
{
    openLists(kNew, true);
    EXPECT_EQ(pages.tabText(0), u"火災自動警報設備探測器");
    EXPECT_EQ(pages.tabText(1), u"住宅用火災警報器設置數量統計");
    ASSERT_EQ(z1->View()->RecordCount(), 1);
    EXPECT_FALSE(z1->HasPendingChanges());

    // Detectors: the seeded floor changed, one floor added, one added and deleted again.
    type(z1->View(), 1, detectors->Z1QTY, 15);
    // Row 0 of an editable grid is the new-item row, so the seeded floor is at row 1. Moving to
    // row 0 posts the 15 typed there.
    leaveRow(z1->View(), 0);
    // Typing in row 0 begins a new record, and leaving for row 1 posts it. Row 0 is then free
    // again for the next floor.
    type(z1->View(), 0, detectors->Z1FLOOR, QStringLiteral("02F"));
    type(z1->View(), 0, detectors->Z1QTY, 8);
    leaveRow(z1->View(), 1);
    type(z1->View(), 0, detectors->Z1FLOOR, QStringLiteral("B1F"));
    leaveRow(z1->View(), 1);
    ASSERT_EQ(z1->View()->RecordCount(), 3);
    // Locate() makes B1F the dataset's current record, which the key checks and the deletion below
    // all work on.
    ASSERT_TRUE(detectors->Locate(QStringLiteral("Z1FLOOR"), QStringLiteral("B1F")));
    // 38 characters are a GUID's 36 with its two braces.
    EXPECT_EQ(detectors->CBMZ1GUID->AsString().size(), 38) << "a new row has its key at once";
    EXPECT_EQ(detectors->CBMID->AsString(), kNew) << "and the case's through the link";
    // The confirmation opens while sendEvent() is still running, so its answer is queued before
    // the key is sent.
    ModalAnswers::setNextAnswer(mrOk);  // delete the record?
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    // The dataset counts records and the grid counts rows, with the new-item row among them, so
    // the record's index is translated before the row is made current.
    z1->View()->setCurrentIndex(z1->View()->Model()->index(
        z1->View()->Model()->rowOfRecord(detectors->ClientDataSet()->CurrentIndex()), 0));
    QApplication::sendEvent(z1->View(), &del);
    EXPECT_EQ(z1->View()->RecordCount(), 2);

    // Residential alarms: two floors on an empty list.
    type(z2->View(), 0, alarms->Z2FLOOR, QStringLiteral("01F"));
    type(z2->View(), 0, alarms->Z2QTY, 3);
    // The list was empty, so there is no other row to move to and the new item is posted directly.
    // The second floor is deliberately left unposted, to show that a row still being typed counts
    // as a change and is saved by ApplyChanges().
    z2->View()->Model()->postNewItem();  // as leaving the new-item row does
    type(z2->View(), 0, alarms->Z2FLOOR, QStringLiteral("02F"));
    type(z2->View(), 0, alarms->Z2QTY, 4);
    shoot(z2, QStringLiteral("cbm-alarms-editing"));
    EXPECT_TRUE(z1->HasPendingChanges());
    EXPECT_TRUE(z2->HasPendingChanges()) << "the row being typed counts";

    EXPECT_EQ(z1->ApplyChanges(), 0);
    EXPECT_EQ(z2->ApplyChanges(), 0);
    EXPECT_TRUE(reconciles.shown().empty());
    EXPECT_FALSE(z1->HasPendingChanges());
    EXPECT_FALSE(z2->HasPendingChanges());
    // B1F was added and deleted before the changes were applied, so it must leave no trace on the
    // server. 02F of the second list is there although the test did not post it.
    EXPECT_EQ(stored(QStringLiteral("Z1"), kNew), QVariantList({"01F=15", "02F=8"}));
    EXPECT_EQ(stored(QStringLiteral("Z2"), kNew), QVariantList({"01F=3", "02F=4"}));
    EXPECT_EQ(
        server
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CBMZ2 WHERE CBMID = ? AND LENGTH(CBMZ2GUID) = 38"),
                    {kNew})
            .toInt(),
        2);
    shoot(z1, QStringLiteral("cbm-detectors"));

    // The registers: a row per floor, each with the case's values.
    const struct {
        // Each entry pairs a tab with the name used for its PDF and pictures and with the floors
        // its register must print.
        TCBMCountListTab* tab;
        const char* shot;
        QStringList floors;
    } registers[] = {{z1, "cbm-detectors-register", {"01F", "02F"}},
                     {z2, "cbm-alarms-register", {"01F", "02F"}}};
    for (const auto& r : registers) {
        SCOPED_TRACE(r.shot);
        answerPreviewSavingPdf(QString::fromUtf8(r.shot));
        r.tab->acRegister->trigger();
        const QString text = printedText(QString::fromUtf8(r.shot));
        for (const char* label : {"收文號", "申請人(起造人)", "建築物地點", "建照號碼", "使照號碼", "樓層",
                                  "總樓地板面積", "數量"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label << "\n" << text.toStdString();
        // Each list now has two floors, so the applicant and the floor area must be printed
        // exactly twice, once for each row.
        EXPECT_EQ(text.count(QStringLiteral("幸福大樓竣工勘查")), 2) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("8,650.250㎡")), 2);
        for (const QString& floor : r.floors)
            EXPECT_TRUE(text.contains(floor)) << floor.toStdString();
    }
}

TEST_F(CBMTabs, AClosedCaseShowsItsListsReadOnlyAndAnEmptyRegisterHasItsHeaderOnly)
{
    openLists(kClosed, false);
    // With editing off the tab holds a record grid without a new-item row. Row 0 is therefore the
    // first record here, and the editable flag below is tested on real data.
    for (TCBMCountListTab* tab : {z1, z2}) {
        EXPECT_NE(qobject_cast<TevRecordGridView*>(tab->View()), nullptr);
        EXPECT_FALSE(tab->View()->Model()->hasNewItemRow());
    }
    EXPECT_FALSE(z1->View()->Model()->flags(z1->View()->Model()->index(0, 0)) & Qt::ItemIsEditable);
    shoot(z1, QStringLiteral("cbm-detectors-closed"));

    answerPreviewSavingPdf(QStringLiteral("detectors"));
    z1->acRegister->trigger();
    EXPECT_TRUE(printedText(QStringLiteral("cbm-detectors-closed-register"))
                    .contains(QStringLiteral("信義集合住宅竣工勘查")));
    // This case has no residential alarms. The column label shows that the page was printed, and
    // the missing applicant shows that no detail row was.
    answerPreviewSavingPdf(QStringLiteral("alarms"));
    z2->acRegister->trigger();
    const QString empty = printedText(QStringLiteral("cbm-alarms-empty-register"));
    EXPECT_TRUE(empty.contains(QStringLiteral("總樓地板面積")));
    EXPECT_FALSE(empty.contains(QStringLiteral("信義集合住宅竣工勘查"))) << empty.toStdString();
}

TEST_F(CBMTabs, TheServerRefusesCountChangesOnceTheCaseIsInSigning)
{
    // A frame built while the case was editable; the authority asked for the signature since.
    openLists(kSigning, true);
    // The tab itself is editable, so both a changed row and an added one reach the server and the
    // refusal has to come from there.
    type(z1->View(), 1, detectors->Z1QTY, 99);
    leaveRow(z1->View(), 0);
    type(z1->View(), 0, detectors->Z1FLOOR, QStringLiteral("02F"));
    type(z1->View(), 0, detectors->Z1QTY, 5);
    // The test asks for at least one error and leaves open whether the server counts each of the
    // two rows.
    EXPECT_GE(z1->ApplyChanges(), 1);
    EXPECT_FALSE(reconciles.shown().empty()) << "the refusal goes to the reconcile-error form";
    // This is read from the server's table, not from the grid: the quantity is still the seeded
    // 12, not 99, and 02F was not added.
    EXPECT_EQ(stored(QStringLiteral("Z1"), kSigning), QVariantList({"01F=12"}));
}

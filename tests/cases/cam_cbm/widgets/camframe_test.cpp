// The plan-review case frame offscreen against localserver in-process, logged in with the demo
// professional's card: what the frame offers per status, the header, floors and parties saved
// with "存檔上傳", the pages (added, edited, imported, refused), and the attachment operations.
// CASEDESK_CAM_SHOTS names a folder to receive pictures of the frame's tabs.

#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "tests/cases/cam_cbm/widgets/gridprobe.h"

#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/editors.h"
#include "pages/pagedocument.h"
#include "pages/widgets/pageselectdialog.h"
#include "tests/e2e/clientfixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;

namespace {

const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");       // 未掛號
const QString kReceivedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}");  // 已收件
const QString kSigningCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000005}");   // 待簽章
const QString kClosedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}");    // 已結案
const QString kDeficientDrawing = QStringLiteral("{CA3E5EED-0000-4000-8101-000000000003}");

class CAMFrameTest : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        answerLogin();
        form = start();
        ASSERT_TRUE(ShowMainForm());
        tabs = std::make_unique<TevPageControl>();
        tabs->resize(1600, 900);
        TempFiles::instance().viewerGraceMs = 0;
        SetUrlOpener([this](const QUrl& url) {
            QFile file(url.toLocalFile());
            opened << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            return true;
        });
    }
    void TearDown() override
    {
        SetUrlOpener({});
        tabs.reset();
        form.reset();
        ClientTest::TearDown();
    }

    TCAMFrame* open(const QString& key)
    {
        TevTabSheet* sheet = OpenFramePage(tabs.get(), QStringLiteral("案件"), key, [](QWidget* owner) {
            return TCAMFrame::Create<TCAMFrame>(owner);
        });
        auto* frame = sheet->findChild<TCAMFrame*>();
        tabs->show();
        QCoreApplication::processEvents();
        return frame;
    }

    QVariant scalar(const QString& sql, const QVariantList& values)
    {
        QSqlQuery q = server->database().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }

    void shoot(TCAMFrame* frame, const QString& name)
    {
        const QString folder = qEnvironmentVariable("CASEDESK_CAM_SHOTS");
        if (folder.isEmpty())
            return;
        for (int i = 0; i < frame->pcTabs->count(); ++i) {
            frame->pcTabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            tabs->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(i)));
        }
        frame->pcTabs->setCurrentIndex(0);
    }

    // The floors tab with each cell's editor open and its list dropped down, as the screen shows
    // them (the drop-down is a window of its own).
    void shootEditors(TCAMFrame* frame, TevBaseGridView* floors, const QList<QModelIndex>& cells)
    {
        const QString folder = qEnvironmentVariable("CASEDESK_CAM_SHOTS");
        if (folder.isEmpty())
            return;
        for (int i = 0; i < frame->pcTabs->count(); ++i)
            if (frame->pcTabs->tabText(i) == u"樓層")
                frame->pcTabs->setCurrentIndex(i);
        tabs->move(0, 0);
        tabs->raise();
        int n = 0;
        for (const QModelIndex& cell : cells) {
            floors->setCurrentIndex(cell);
            floors->edit(cell);
            QCoreApplication::processEvents();
            QComboBox* combo = nullptr;
            for (QComboBox* shown : floors->viewport()->findChildren<QComboBox*>())
                if (shown->isVisible())
                    combo = shown;
            if (combo)
                combo->showPopup();
            for (int wait = 0; wait < 20; ++wait)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const QPoint at = floors->mapToGlobal(QPoint(0, -40));
            QGuiApplication::primaryScreen()
                ->grabWindow(0, at.x(), at.y(), floors->width(), floors->height() + 40)
                .save(QDir(folder).filePath(QStringLiteral("floor-editor-%1.png").arg(++n)));
            if (combo)
                combo->hidePopup();
            floors->setFocus();
            floors->setCurrentIndex(cell.siblingAtColumn(0));
            for (int wait = 0; wait < 5; ++wait)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TevPageControl> tabs;
    QList<QByteArray> opened;
    QTemporaryDir dir;
};

TEST_F(CAMFrameTest, WhatTheFrameOffersFollowsTheStatus)
{
    struct Case {
        QString key;
        bool caseChange, editPages, editFloors, editParties, exportAll;
    } cases[] = {
        {kNewCase, false, true, true, true, false},
        {kReceivedCase, true, true, true, true, false},
        {kSigningCase, false, false, false, false, false},
        {kClosedCase, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        TCAMFrame* frame = open(c.key);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->acCaseChange != nullptr, c.caseChange);
        EXPECT_EQ(frame->acEditPage != nullptr, c.editPages);
        EXPECT_EQ(frame->acViewPage != nullptr, !c.editPages);
        EXPECT_EQ(frame->acCopyFloor != nullptr, c.editFloors);
        EXPECT_EQ(frame->acAddParty != nullptr, c.editParties);
        EXPECT_EQ(frame->acExportAttachments != nullptr, c.exportAll);
        EXPECT_FALSE(frame->HasPendingChanges());
        shoot(frame, QStringLiteral("status-%1").arg(c.key.right(3).left(2)));
    }
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

TEST_F(CAMFrameTest, HeaderFloorsAndPartiesGoUpWithSaveAndUpload)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    frame->cdCAM->Edit();
    frame->cdCAM->USERCAMID->setAsString(QStringLiteral("MY-001"));
    frame->cdCAM->CAMNAME->setAsString(QStringLiteral("幸福大樓新建工程二期"));
    frame->cdCAM->Post();
    EXPECT_EQ(static_cast<TevTabSheet*>(frame->parentWidget())->Caption(), u"案件:幸福大樓新建工程二期");

    // "複製樓層資料" from the last floor.
    frame->cdCAMFloor->Last();
    ModalAnswers::setNextAnswer([](QDialog& d) {
        d.findChild<TevTextEdit*>()->setText(QStringLiteral("03F"));
        d.done(mrOk);
    });
    frame->acCopyFloor->Execute();
    EXPECT_TRUE(frame->HasPendingChanges());

    // The party dialog applies at once, and with it the pending case changes.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<TCAMManDialog&>(d);
        dialog.edKIND->setCurrentText(QStringLiteral("監造人"));
        dialog.edCNAME->setText(QStringLiteral("李監造"));
        dialog.edINVOICE_NO->setText(QStringLiteral("B123456780"));
        d.done(mrOk);
    });
    frame->acAddParty->Execute();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CNAME FROM CAMMAN WHERE CAMID = ? AND KIND = '監造人'"), {kNewCase})
            .toString(),
        u"李監造");
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAMNAME FROM CAM WHERE CAMID = ?"), {kNewCase}).toString(),
              u"幸福大樓新建工程二期");

    // A second supervisor is refused and the dialog stays open.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<TCAMManDialog&>(d);
        dialog.edKIND->setCurrentText(QStringLiteral("監造人"));
        dialog.edCNAME->setText(QStringLiteral("另一位"));
        ModalAnswers::setNextAnswer(QMessageBox::Ok);  // the refusal, shown over the dialog
        dialog.FinishAction()->trigger();
        EXPECT_TRUE(dialog.isVisible());
        d.done(mrCancel);
    });
    frame->acAddParty->Execute();

    frame->acSaveAndUpload->Execute();
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(scalar(QStringLiteral("SELECT USERCAMID FROM CAM WHERE CAMID = ?"), {kNewCase}).toString(),
              u"MY-001");
    EXPECT_EQ(scalar(QStringLiteral("SELECT AREA_APPLY FROM CAMFLOOR WHERE CAMID = ? AND BLEVEL = '03F'"),
                     {kNewCase})
                  .toDouble(),
              2162.5);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM CAMMAN WHERE CAMID = ? AND KIND = '監造人'"), {kNewCase})
            .toInt(),
        1);
}

TEST_F(CAMFrameTest, TheFloorGridEditsUseAndPropertyFromTheirListsAndTotalsTheFloors)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    TevBaseGridView* floors = frame->gvFloors;
    ASSERT_TRUE(floors);
    EXPECT_FALSE(floors->ColumnSorting()) << "the floors keep their own order";
    const GridDataModel* model = floors->Model();
    const int row = 1;  // the first floor (row 0: the new-item row)
    ASSERT_TRUE(model->isNewItemRow(0));
    floors->setCurrentIndex(model->index(row, 0));
    const QModelIndex property = model->index(row, ColumnOf(*floors, frame->cdCAMFloor->_PROPERTY));
    const QModelIndex use = model->index(row, ColumnOf(*floors, frame->cdCAMFloor->S204));

    // "樓層屬性": the fixed list with its empty item; nothing else can be typed.
    QStyleOptionViewItem option;
    QAbstractItemDelegate* delegate = floors->itemDelegateForIndex(property);
    std::unique_ptr<QWidget> editor(delegate->createEditor(floors->viewport(), option, property));
    auto* list = qobject_cast<QComboBox*>(editor.get());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(ItemsOf(*list), QStringList({"", "一般", "無開口", "地下層", "屋突層"}));
    delegate->setEditorData(list, property);
    EXPECT_EQ(list->currentText(), u"地下層") << "the stored property chosen";
    list->setCurrentText(QStringLiteral("屋突層"));
    delegate->setModelData(list, floors->model(), property);
    EXPECT_EQ(frame->cdCAMFloor->_PROPERTY->AsString(), u"屋突層");

    // "用途編號": the building-use lookup with the uses' names and descriptions.
    delegate = floors->itemDelegateForIndex(use);
    editor.reset(delegate->createEditor(floors->viewport(), option, use));
    auto* uses = qobject_cast<ui::LookupComboBox*>(editor.get());
    ASSERT_TRUE(uses);
    EXPECT_EQ(LookupColumns(*uses), QStringList({"S204", "S204NAME", "S204DESC"}));
    EXPECT_GT(uses->view()->minimumWidth(), 600)
        << "the drop-down shows every column however narrow the cell";
    delegate->setEditorData(uses, use);
    EXPECT_EQ(uses->editValue().toString(), u"G02");
    uses->setEditValue(QStringLiteral("D01"));
    delegate->setModelData(uses, floors->model(), use);
    EXPECT_EQ(frame->cdCAMFloor->S204->AsString(), u"D01");
    EXPECT_EQ(frame->cdCAMFloor->S204Name->AsString(), u"醫院");

    // The header's use lookup shows the descriptions too.
    const QList<TevDBLookupComboBox*> lookups = frame->findChildren<TevDBLookupComboBox*>();
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(LookupColumns(*lookups.first()), QStringList({"S204", "S204NAME", "S204DESC"}));
    EXPECT_EQ(lookups.first()->view()->minimumWidth(), uses->view()->minimumWidth())
        << "as wide in the header";

    // The footer: the count of the floors and the sums of heights and areas.
    const auto footer = [&](const data::Field* field) {
        return floors->FooterText(floors->GetColumn(field));
    };
    EXPECT_EQ(footer(frame->cdCAMFloor->BLEVEL), "4");
    EXPECT_EQ(footer(frame->cdCAMFloor->HEIGHT), "14.40");
    EXPECT_EQ(footer(frame->cdCAMFloor->AREA_ORIGINAL), "0.00");
    EXPECT_EQ(footer(frame->cdCAMFloor->AREA_APPLY), "8650.00");

    // The parties' grid shows who is notified how.
    ASSERT_TRUE(frame->cdCAMMan->CAMNOTIFY->Visible());
    frame->cdCAMMan->First();
    frame->cdCAMMan->Edit();
    frame->cdCAMMan->CAMNOTIFY->setAsInteger(3);
    frame->cdCAMMan->Post();
    const QModelIndex notify =
        frame->gvParties->Model()->index(0, ColumnOf(*frame->gvParties, frame->cdCAMMan->CAMNOTIFY));
    EXPECT_EQ(DisplayedText(*frame->gvParties, notify), u"郵件,簡訊");
    EXPECT_FALSE(notify.data(Qt::CheckStateRole).isValid()) << "a check combo, not a tick box";
    EXPECT_EQ(notify.data(Qt::EditRole).toString(), "3") << "the check combo edits the value";
    editor.reset();
    shootEditors(frame, floors, {property, use});
    if (!qEnvironmentVariableIsEmpty("CASEDESK_CAM_SHOTS")) {
        lookups.first()->showPopup();
        for (int wait = 0; wait < 20; ++wait)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QPoint at = lookups.first()->mapToGlobal(QPoint(-200, -20));
        QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), 900, 200)
            .save(
                QDir(qEnvironmentVariable("CASEDESK_CAM_SHOTS")).filePath(QStringLiteral("header-use.png")));
        lookups.first()->hidePopup();
    }
}

TEST_F(CAMFrameTest, PagesAreAddedEditedOnlyWhenChangedAndImported)
{
    // The seeded pages are stored in the form the client writes them (sorted, each line ended).
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    const int before = frame->cdCAMPage->RecordCount();

    // Two standard pages in the order chosen.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<pages::TCAMPageSelectDialog&>(d);
        dialog.AddSelectedPage();
        dialog.AddSelectedPage();
        d.done(mrOk);
    });
    frame->acAddPages->Execute();
    EXPECT_EQ(frame->cdCAMPage->RecordCount(), before + 2);
    frame->acSaveAndUpload->Execute();
    EXPECT_FALSE(frame->HasPendingChanges());

    // Confirmed without a change: nothing to save.
    frame->cdCAMPage->First();
    const QString stored = frame->cdCAMPage->CAMDATA->AsString();
    ModalAnswers::setNextAnswer(mrOk);
    frame->acEditPage->Execute();
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(frame->cdCAMPage->CAMDATA->AsString(), stored);

    // A saved page imported into the open page changes it.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        ModalAnswers::setNextAnswer(mrOk);  // the saved-page list: its first page
        static_cast<TCAMPageEditDialog&>(d).ImportSavedPage();
        d.done(mrOk);
    });
    frame->acEditPage->Execute();
    EXPECT_TRUE(frame->HasPendingChanges());
    EXPECT_NE(frame->cdCAMPage->CAMDATA->AsString(), stored);
    frame->acSaveAndUpload->Execute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAMDATA FROM CAMPAGE WHERE CAMPAGEGUID = ?"),
                     {frame->cdCAMPage->CAMPAGEGUID->AsString()})
                  .toString(),
              frame->cdCAMPage->CAMDATA->AsString());

    // A page kind the book has no page for is refused by its code.
    frame->cdCAMPage->Edit();
    frame->cdCAMPage->CAMCODEID->setAsInteger(99);
    frame->cdCAMPage->Post();
    try {
        frame->acEditPage->Execute();
        ADD_FAILURE() << "a page without a page class opened";
    } catch (const pages::EPageCode& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"99"));
    }
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

TEST_F(CAMFrameTest, AttachmentsAreUploadedCorrectedRequestedAndExported)
{
    // Before receipt: direct upload, numbered after the last attachment.
    TCAMFrame* fresh = open(kNewCase);
    ASSERT_TRUE(fresh);
    const QString a = writeFile(QStringLiteral("平面圖A.pdf"), "A"),
                  b = writeFile(QStringLiteral("平面圖B.pdf"), "B");
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        static_cast<TFileUploadWithCodeDialog&>(d).AddFiles({a, b});
        d.done(mrOk);
    });
    fresh->AttachmentsTab()->UploadAttachments();
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(CAMSEQ) FROM CAMATTS WHERE CAMID = ?"), {kNewCase}).toInt(),
              3);

    // Received, attachments reviewed: the deficient drawing is corrected directly, keeping one copy.
    TCAMFrame* frame = open(kReceivedCase);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->cdCAMAtts->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
    frame->acCorrectAttachment->Update();
    EXPECT_TRUE(frame->acCorrectAttachment->isEnabled());
    ModalAnswers::setNextFileName(writeFile(QStringLiteral("平面圖更正.pdf"), "corrected"));
    frame->acCorrectAttachment->Execute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAMCHK FROM CAMATTS WHERE CAMATTSGUID = ?"), {kDeficientDrawing})
                  .toString(),
              u"有更正");
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM CAMATTZ WHERE CAMATTSGUID = ?"), {kDeficientDrawing})
            .toInt(),
        1);

    // Deletion goes through a request; the application form cannot be deleted.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<TCAMAskDelAttsDialog&>(d);
        dialog.UpdateFinish();
        EXPECT_FALSE(dialog.FinishAction()->isEnabled());
        EXPECT_EQ(dialog.HintMessage(), u"請輸入刪除附件理由");
        dialog.edMemo->setPlainText(QStringLiteral("重複上傳"));
        d.done(mrOk);
    });
    frame->acDeleteAttachment->Execute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAMATTCKIND || CAMATTCMEMO FROM CAMATTC WHERE CAMATTCGUID = ?"),
                     {kDeficientDrawing})
                  .toString(),
              u"刪除重複上傳");
    ASSERT_TRUE(frame->cdCAMAtts->Locate(QStringLiteral("CAMSEQ"), 0));
    frame->acDeleteAttachment->Update();
    EXPECT_FALSE(frame->acDeleteAttachment->isEnabled());

    // Viewing hands the content to the default program.
    ASSERT_TRUE(frame->cdCAMAtts->Locate(QStringLiteral("CAMATTSGUID"), kDeficientDrawing));
    frame->acViewAttachment->Execute();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QByteArray("corrected"));
    shoot(frame, QStringLiteral("received"));

    // Closed: every file exported into an empty folder, and a reviewed drawing fetched signed.
    TCAMFrame* closed = open(kClosedCase);
    ASSERT_TRUE(closed);
    QTemporaryDir out;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = static_cast<TCAMExportDialog&>(d);
        dialog.edDir->setText(dir.path());  // holds the files written above
        dialog.UpdateFinish();
        EXPECT_EQ(dialog.HintMessage(), u"目錄存在其他檔案，請重新選擇");
        dialog.edDir->setText(out.path());
        dialog.UpdateFinish();
        EXPECT_TRUE(dialog.FinishAction()->isEnabled());
        d.done(mrOk);
    });
    closed->acExportAttachments->Execute();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);

    ASSERT_TRUE(closed->acReviewedDrawing);
    closed->cdCAMAtts->Last();
    closed->acReviewedDrawing->Execute();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].startsWith("%PDF"));
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

}  // namespace

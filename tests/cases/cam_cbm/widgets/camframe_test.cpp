// The plan-review case frame offscreen against localserver in-process, logged in with the demo
// professional's card: what the frame offers per status, the header, floors and parties saved
// with "存檔上傳", the pages (added, edited, imported, refused), the attachment operations, and
// the header's pickers, cards and tools, the change request, the review record's reply and the
// self-check buttons pressed as their user does. CASEDESK_CAM_SHOTS names a folder to receive
// pictures of the frame's tabs.

#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/selfcheckdialog.h"
#include "tests/cases/cam_cbm/widgets/gridprobe.h"
#include "tests/cases/workspace/uploaddialoguser.h"

#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/editors.h"
#include "pages/pagedocument.h"
#include "pages/widgets/pageselectdialog.h"
#include "shell/addressdialog.h"
#include "shell/permitdialogs.h"
#include "shell/pickerdialogs.h"
#include "tests/e2e/clientfixture.h"
#include "tests/pages/pagedialogkeys.h"
#include "tests/platform/report/reporttestsupport.h"
#include "tests/support/gridchoice.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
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

    // The attachments' grid, its tab "檢附資料" in front.
    TevBaseGridView* attachmentsInFront(TCAMFrame& frame)
    {
        TevBaseGridView* grid = GridViewOf(frame, frame.cdCAMAtts->ClientDataSet());
        if (grid)
            BringToFront(*grid);
        return grid;
    }

    // Each file of the upload dialog given the last kind, as confirming asks.
    static void GiveEveryFileAKind(TFileUploadWithCodeDialog& upload)
    {
        data::TMemDataSet& rows = upload.cdFiles();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            rows.Edit();
            upload.fKindName->setAsString(upload.erKind->items.back().value.toString());
            rows.Post();
        }
    }

    // Files uploaded with "新增" (which opens the checklist first), its upload dialog confirmed.
    void uploadAttachments(TCAMFrame& frame, const QStringList& files)
    {
        ModalAnswers::setNextAnswer([files](QDialog& d) {
            auto& upload = static_cast<TFileUploadWithCodeDialog&>(d);
            upload.AddFiles(files);
            GiveEveryFileAKind(upload);
            confirm(d);
        });
        frame.AttachmentsTab()->UploadAttachments();
        QCoreApplication::processEvents();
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

    // Confirms a dialog of the confirm family with its button, once its checks allow it.
    static void confirm(QDialog& d)
    {
        auto& dialog = static_cast<TConfirmDialog&>(d);
        dialog.UpdateFinish();
        ASSERT_TRUE(dialog.FinishButton()->isEnabled()) << d.metaObject()->className();
        dialog.FinishButton()->click();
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

    // "複製樓層資料" from the last floor: a level the case has is refused with the dialog open.
    frame->cdCAMFloor->Last();
    const QString last = frame->cdCAMFloor->BLEVEL->AsString();
    const int floors = frame->cdCAMFloor->RecordCount();
    const int floorChanges = frame->cdCAMFloor->ChangeCount();
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto* level = d.findChild<TevTextEdit*>();
        level->setText(last);
        answerOk();
        confirm(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(askedTexts().last(), QStringLiteral("資料重複，無法新增"));
        EXPECT_EQ(level->text(), last);
        EXPECT_EQ(frame->cdCAMFloor->RecordCount(), floors);
        EXPECT_EQ(frame->cdCAMFloor->BLEVEL->AsString(), last) << "the floor copied from stays current";
        EXPECT_EQ(frame->cdCAMFloor->ChangeCount(), floorChanges);
        level->setText(QStringLiteral("03F"));
        confirm(d);
    });
    frame->acCopyFloor->Execute();
    EXPECT_EQ(frame->cdCAMFloor->RecordCount(), floors + 1);
    EXPECT_TRUE(frame->HasPendingChanges());

    // The party dialog applies at once, and with it the pending case changes.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& dialog = static_cast<TCAMManDialog&>(d);
        dialog.edKIND->setCurrentText(QStringLiteral("監造人"));
        dialog.edCNAME->setText(QStringLiteral("李監造"));
        dialog.edINVOICE_NO->setText(QStringLiteral("B123456780"));
        confirm(d);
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

TEST_F(CAMFrameTest, ARefusedPartyKeepsItsDialogOpenAndAPartyWithoutKindCanBeMended)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    const auto partiesTab = [](TCAMFrame* f) -> QWidget& {
        for (int i = 0; i < f->pcTabs->count(); ++i)
            if (f->pcTabs->tabText(i) == u"人員") {
                f->pcTabs->setCurrentIndex(i);
                return *f->pcTabs->widget(i);
            }
        return *f;
    };
    TCAMManCDSEx& parties = *frame->cdCAMMan;
    const int before = parties.RecordCount();
    parties.First();
    const QString current = parties.CNAME->AsString();
    const auto count = [this](const QString& name) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CAMMAN WHERE CAMID = ? AND CNAME = ?"),
                      {kNewCase, name})
            .toInt();
    };

    // "新增" confirmed with nothing filled in, then with the kind only: each refusal names the
    // missing field by its caption, the dialog stays with what was typed and no row is left.
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = static_cast<TCAMManDialog&>(d);
        answerOk();
        confirm(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(askedTexts().last(), QStringLiteral("欄位'關係人類別'為必要輸入欄位"));
        EXPECT_EQ(parties.ClientDataSet()->State(), data::DataSetState::Browse);
        EXPECT_EQ(parties.RecordCount(), before);
        EXPECT_EQ(parties.CNAME->AsString(), current);

        dialog.edKIND->setCurrentText(QStringLiteral("起造人"));
        dialog.edTEL->setText(QStringLiteral("02-27201234"));
        answerOk();
        confirm(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(askedTexts().last(), QStringLiteral("欄位'姓名'為必要輸入欄位"));
        EXPECT_EQ(dialog.edKIND->currentText(), QStringLiteral("起造人"));
        EXPECT_EQ(dialog.edTEL->text(), QStringLiteral("02-27201234"));
        EXPECT_EQ(parties.RecordCount(), before);

        dialog.edCNAME->setText(QStringLiteral("林起造"));
        confirm(d);
    });
    ASSERT_TRUE(Pressed(partiesTab(frame), {}, QStringLiteral("新增")));
    EXPECT_EQ(parties.RecordCount(), before + 1);
    EXPECT_EQ(parties.ChangeCount(), 0);
    EXPECT_EQ(count(QStringLiteral("林起造")), 1);

    // A party stored without a kind: "修正" offers the kind, and the row is mended.
    server->database().exec(QStringLiteral("UPDATE CAMMAN SET KIND = '' WHERE CAMID = ? AND CNAME = ?"),
                            {kNewCase, QStringLiteral("林起造")});
    delete frame->parentWidget();  // the case's tab closed and opened again
    frame = open(kNewCase);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->cdCAMMan->Locate(QStringLiteral("CNAME"), QStringLiteral("林起造")));
    ASSERT_TRUE(frame->cdCAMMan->KIND->AsString().isEmpty());
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = static_cast<TCAMManDialog&>(d);
        EXPECT_TRUE(dialog.edKIND->isEnabled());
        EXPECT_EQ(dialog.edTEL->text(), QStringLiteral("02-27201234"));
        dialog.edKIND->setCurrentText(QStringLiteral("起造人"));
        confirm(d);
    });
    ASSERT_TRUE(Pressed(partiesTab(frame), {}, QStringLiteral("修正")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KIND FROM CAMMAN WHERE CAMID = ? AND CNAME = ?"),
                     {kNewCase, QStringLiteral("林起造")})
                  .toString(),
              u"起造人");

    // A party with its kind keeps it on "修正".
    ModalAnswers::setNextAnswer([](QDialog& d) {
        EXPECT_FALSE(static_cast<TCAMManDialog&>(d).edKIND->isEnabled());
        d.reject();
    });
    ASSERT_TRUE(Pressed(partiesTab(frame), {}, QStringLiteral("修正")));
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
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
    EXPECT_EQ(footer(frame->cdCAMFloor->AREA_APPLY), "8650.25");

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

// The page dialog opens in its note; Tab goes on through 匯入常用頁面 into the form, and back.
TEST_F(CAMFrameTest, ThePageDialogOpensInItsNoteAndTabGoesOnIntoTheForm)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    ASSERT_GT(frame->cdCAMPage->RecordCount(), 0);
    frame->cdCAMPage->First();
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = static_cast<TCAMPageEditDialog&>(d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(pages::test::TabsThroughTheHead(
            dialog, EditorOf<TevDBTextEdit>(dialog, frame->cdCAMPage->CAMPAGENOTE)));
        d.reject();
    });
    frame->acEditPage->Execute();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// The attachments' grid as its user sees it: after an upload the new file's row is the one
// chosen (highlighted, marked and current), a row clicked stays chosen through a kind set with
// the right-click menu and "存檔上傳", and "查看附件" opens the file of the row highlighted.
TEST_F(CAMFrameTest, AfterAnUploadAndASaveTheHighlightedRowIsTheOneViewed)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    TevBaseGridView* grid = attachmentsInFront(*frame);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Model()->rowCount(), 1);  // the application form
    uploadAttachments(*frame, {writeFile(QStringLiteral("平面圖A.pdf"), "A"),
                               writeFile(QStringLiteral("平面圖B.pdf"), "B")});
    ASSERT_EQ(grid->Model()->rowCount(), 3);
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(2)) << "the last file uploaded";

    ClickRow(*grid, 1);
    ASSERT_EQ(ChosenRows(*grid), ChosenRow(1));
    uploadAttachments(*frame, {writeFile(QStringLiteral("平面圖C.pdf"), "C")});
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(3));

    ClickRow(*grid, 2);
    ASSERT_EQ(frame->cdCAMAtts->CAMATTSNAME->AsString(), u"平面圖B.pdf");
    QMenu* kinds = frame->AttachmentsTab()->KindMenu();
    ASSERT_TRUE(kinds && !kinds->actions().isEmpty());
    kinds->actions().front()->trigger();
    ASSERT_TRUE(Pressed(*frame, {}, QStringLiteral("存檔上傳")));
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(ChosenRows(*grid), ChosenRow(2));

    ASSERT_TRUE(Pressed(*frame->pcTabs->currentWidget(), {}, QStringLiteral("查看附件")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.back(), QByteArray("B")) << "the file of the row highlighted";
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// A kind is set from the keyboard as from the mouse: the Menu key (as the window sends it, with
// the pointer anywhere) and Shift+F10 open the kinds' menu on the current row, and the entry
// chosen with Down and Enter lands on that attachment alone.
TEST_F(CAMFrameTest, TheKindMenuOpenedFromTheKeyboardActsOnTheCurrentRow)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    TevBaseGridView* grid = attachmentsInFront(*frame);
    ASSERT_TRUE(grid);
    uploadAttachments(
        *frame, {writeFile(QStringLiteral("平面圖A.pdf"), "A"), writeFile(QStringLiteral("平面圖B.pdf"), "B"),
                 writeFile(QStringLiteral("平面圖C.pdf"), "C")});
    ASSERT_EQ(grid->Model()->rowCount(), 4);
    QMenu* kinds = frame->AttachmentsTab()->KindMenu();
    ASSERT_TRUE(kinds && kinds->actions().size() >= 2);
    auto kindOf = [&](int row) {
        const data::ClientDataSet* rows = frame->cdCAMAtts->ClientDataSet();
        return rows->DisplayTextAt(grid->Model()->recordIndex(row), frame->cdCAMAtts->CAMATTSKIND);
    };
    const QString untouched = kindOf(1);

    // Chooses the menu's entry-th entry with the keys once it shows.
    auto chooseWithKeys = [](int entry) {
        QTimer::singleShot(0, [entry] {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_TRUE(menu) << "no menu opened";
            for (int i = 0; i <= entry; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    struct Way {
        const char* name;
        int row;
        int entry;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"the Menu key", 2, 0,
         [&] {
             // As the window passes the key on: to the widget with the focus, at what it gives as
             // its cursor's place.
             const QPoint at = grid->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
             QContextMenuEvent key(QContextMenuEvent::Keyboard, at, grid->mapToGlobal(at));
             QApplication::sendEvent(grid, &key);
         }},
        {"Shift+F10", 3, 1, [&] { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ClickRow(*grid, 1);
        grid->setFocus();
        for (int r = 1; r < way.row; ++r)
            QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(ChosenRows(*grid), ChosenRow(way.row));
        const QString before = kindOf(way.row);
        chooseWithKeys(way.entry);
        way.open();
        QCoreApplication::processEvents();
        EXPECT_NE(kindOf(way.row), before) << "the current row's kind is set";
        EXPECT_EQ(ChosenRows(*grid), ChosenRow(way.row));
    }
    EXPECT_EQ(kindOf(1), untouched) << "no other row's kind changed";
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// The upload dialog of "檢附資料" shows each file's kind by its name in the kind list, as the tab's
// grid does, and uploads its code.
TEST_F(CAMFrameTest, TheUploadDialogShowsTheKindsByTheirNames)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    const QStringList files = {writeFile(QStringLiteral("平面圖A.pdf"), "A"),
                               writeFile(QStringLiteral("平面圖B.pdf"), "B")};
    QString code;
    ModalAnswers::setNextAnswer([&](QDialog& d) { UploadUnderTheFirstKind(d, files, code); });
    frame->AttachmentsTab()->UploadAttachments();  // "新增" here opens the checklist first
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAMATTS WHERE CAMID = ? AND CAMATTSKIND = ?"),
                     {kNewCase, code})
                  .toInt(),
              2);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// Once an upload is applied the new attachments show what the server stored for them: the
// upload time it gave each file shows under "上傳日期" without the case being opened again, and
// nothing is left to upload.
TEST_F(CAMFrameTest, AnUploadShowsTheServersUploadTimeAtOnce)
{
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    TevBaseGridView* grid = attachmentsInFront(*frame);
    ASSERT_TRUE(grid);
    const QString file = writeFile(QStringLiteral("消防圖說.pdf"), "A");
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& upload = dynamic_cast<TFileUploadWithCodeDialog&>(d);
        ASSERT_FALSE(upload.erKind->items.isEmpty());
        ASSERT_TRUE(ChooseKind(upload, upload.erKind->items[0].description));
        ASSERT_TRUE(AddThroughPicker(upload, {file}));
        ASSERT_TRUE(Pressed(d, {}, QStringLiteral("確認上傳")));
    });
    frame->AttachmentsTab()->UploadAttachments();
    QCoreApplication::processEvents();
    const QString stored = scalar(QStringLiteral("SELECT CAMATTSDATE FROM CAMATTS WHERE CAMID = ? AND "
                                                 "CAMATTSNAME = ?"),
                                  {kNewCase, QStringLiteral("消防圖說.pdf")})
                               .toString();
    ASSERT_EQ(stored.size(), 19) << stored.toStdString();  // yyyy/mm/dd hh:nn:ss
    const int row = grid->Model()->rowCount() - 1;
    ASSERT_EQ(ChosenRows(*grid), ChosenRow(row)) << "the file uploaded";
    const int uploaded = ColumnOf(*grid, frame->cdCAMAtts->CAMATTSDATE);
    ASSERT_GE(uploaded, 0);
    EXPECT_EQ(grid->Model()->headerData(uploaded, Qt::Horizontal).toString(), u"上傳日期");
    EXPECT_EQ(DisplayedText(*grid, grid->Model()->index(row, uploaded)), stored.left(16));
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

TEST_F(CAMFrameTest, AttachmentsAreUploadedCorrectedRequestedAndExported)
{
    // Before receipt: direct upload, numbered after the last attachment.
    TCAMFrame* fresh = open(kNewCase);
    ASSERT_TRUE(fresh);
    const QString a = writeFile(QStringLiteral("平面圖A.pdf"), "A"),
                  b = writeFile(QStringLiteral("平面圖B.pdf"), "B");
    uploadAttachments(*fresh, {a, b});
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
        confirm(d);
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

    // Its files are the documents their names say: the drawing of the case's site.
    closed->cdCAMAtts->Last();
    closed->acViewAttachment->Execute();
    ASSERT_EQ(opened.size(), 2);
    const QString seeded = pdfTextOf(opened[1]);
    for (const char* text :
         {"消防設備平面圖", "工程名稱: 信義集合住宅新建工程", "信義集合住宅新建工程 1F 平面圖"})
        EXPECT_TRUE(seeded.contains(QString::fromUtf8(text))) << text << "\n" << seeded.toStdString();

    // The reviewed drawing: the authority's document of it, with the signature the demo card made.
    // Its button is a split one: a click shows the drawing, the arrow offers the export.
    admin({QStringLiteral("demo-sign"), QStringLiteral("--cards"), SoftHsmCards::Folder()});
    TevButton* reviewed = nullptr;
    ASSERT_TRUE(UpdatedButton(*closed, {}, QStringLiteral("已審核消防圖"), reviewed));
    ASSERT_EQ(reviewed->menu(), nullptr) << "a click would open the menu, never the drawing";
    ASSERT_TRUE(reviewed->DropDownMenu());
    EXPECT_EQ(reviewed->DropDownMenu()->actions(),
              QList<QAction*>{closed->AttachmentsTab()->acExportReviewedDrawings});
    ASSERT_TRUE(Pressed(*closed, {}, QStringLiteral("已審核消防圖")));
    ASSERT_EQ(opened.size(), 3);
    const QString drawing = pdfTextOf(opened[2]);
    for (const char* text : {"已審核消防圖", "工程名稱: 信義集合住宅新建工程", "圖說名稱: 消防設備平面圖.pdf",
                             "審查結果: 已審核", "專技人員簽章: 王小明 驗證成功"})
        EXPECT_TRUE(drawing.contains(QString::fromUtf8(text))) << text << "\n" << drawing.toStdString();
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// The professional's header of a new case: his assistant and company picked, his own card shown,
// the permits, the land lot and the address composed in their tools; each lands in its field and
// goes up with "存檔上傳".
TEST_F(CAMFrameTest, TheHeadersPickersAndToolsFillTheCase)
{
    server->database().exec(
        QStringLiteral("UPDATE CAM SET KaSUBUSERID = NULL, CAMGDDR = NULL WHERE CAMID = ?"), {kNewCase});
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);

    ModalAnswers::setNextAnswer([](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<TKaSubUserSelectDialog*>(&d)) << d.metaObject()->className();
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "助理", "設定"));
    EXPECT_EQ(frame->cdCAM->KaSUBUSERID->AsString(), u"H221304585");
    EXPECT_EQ(frame->cdCAM->KaSUBUSERNAME->AsString(), u"張雅婷");

    QString card;
    ModalAnswers::setNextAnswer([&card](QDialog& d) {
        auto* man = dynamic_cast<TKaManDialog*>(&d);
        ASSERT_TRUE(man) << d.metaObject()->className();
        card = man->cdEMan->CNAME->AsString();
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "專技人員", "查詢"));
    EXPECT_EQ(card, u"王小明") << "the case's professional";

    // The company: "清除設定" clears it, a confirmed row sets it.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        TevButton* clear = ButtonIn(d, {}, "清除設定");
        ASSERT_TRUE(clear) << d.metaObject()->className();
        clear->click();
    });
    ASSERT_TRUE(Pressed(*frame, "公司", "設定"));
    EXPECT_TRUE(frame->cdCAM->KaCOMPID->IsNull());
    EXPECT_TRUE(frame->cdCAM->KaCOMPNAME->AsString().isEmpty());
    ModalAnswers::setNextAnswer([](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<TKaCompSelectDialog*>(&d)) << d.metaObject()->className();
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "公司", "設定"));
    EXPECT_EQ(frame->cdCAM->KaCOMPID->AsString(), u"12345675");
    EXPECT_EQ(frame->cdCAM->KaCOMPNAME->AsString(), u"消防檢修股份有限公司");

    // The tools compose what their fields take.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* building = dynamic_cast<TBuildLicDialog*>(&d);
        ASSERT_TRUE(building) << d.metaObject()->className();
        building->edYear->setValue(105);
        building->edNum->setValue(12);
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, {}, "建照工具"));
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* usage = dynamic_cast<TUseLicDialog*>(&d);
        ASSERT_TRUE(usage) << d.metaObject()->className();
        usage->edYear->setValue(106);
        usage->edChg->setValueText(QStringLiteral("變"));
        usage->edNum->setValue(7);
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, {}, "使照工具"));
    QString lot;
    ModalAnswers::setNextAnswer([&lot](QDialog& d) {
        auto* parcel = dynamic_cast<TGDDRDialog*>(&d);
        ASSERT_TRUE(parcel) << d.metaObject()->className();
        parcel->edNum->setText(QStringLiteral("123-4"));
        lot = parcel->GetGddr();
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, {}, "地號工具"));
    QString address;
    ModalAnswers::setNextAnswer([&address](QDialog& d) {
        auto* parts = dynamic_cast<TAddrDialog*>(&d);
        ASSERT_TRUE(parts) << d.metaObject()->className();
        parts->edA02->setEditText(QStringLiteral("大安區"));
        parts->edA05->setEditText(QStringLiteral("信義路"));
        parts->edA06->setEditText(QStringLiteral("三"));
        parts->edA09->setText(QStringLiteral("100"));
        address = parts->Address();
        parts->cxButton1->click();
    });
    ASSERT_TRUE(Pressed(*frame, {}, "地址工具"));
    EXPECT_TRUE(address.endsWith(u"大安區信義路三段100號")) << address.toStdString();
    EXPECT_TRUE(lot.endsWith(u"123-4號")) << lot.toStdString();

    ASSERT_TRUE(Pressed(*frame, {}, "存檔上傳"));
    EXPECT_FALSE(frame->HasPendingChanges());
    QSqlQuery stored = server->database().exec(
        QStringLiteral(
            "SELECT KaSUBUSERID, KaCOMPID, BUILDLIC, USELIC, CAMGDDR, ADDR FROM CAM WHERE CAMID = ?"),
        {kNewCase});
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), u"H221304585");
    EXPECT_EQ(stored.value(1).toString(), u"12345675");
    EXPECT_EQ(stored.value(2).toString(), u"105建字第0012號");
    EXPECT_EQ(stored.value(3).toString(), u"106變使字第0007號");
    EXPECT_EQ(stored.value(4).toString(), lot);
    EXPECT_EQ(stored.value(5).toString(), address);
}

// A received case: the company's card, a change request written to the history at once, and the
// reply to the review record stored at once, shown again when the reply opens next and given up
// with its "取消".
TEST_F(CAMFrameTest, AReceivedCasesCardChangeRequestAndReviewReplyReachTheServer)
{
    TCAMFrame* frame = open(kReceivedCase);
    ASSERT_TRUE(frame);
    QString company;
    ModalAnswers::setNextAnswer([&company](QDialog& d) {
        auto* card = dynamic_cast<TKaCompDialog*>(&d);
        ASSERT_TRUE(card) << d.metaObject()->className();
        company = card->cdEComp->CNAME->AsString();
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "公司", "查詢"));
    EXPECT_EQ(company, u"消防檢修股份有限公司");

    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* reason = dynamic_cast<TCAMModCaseDialog*>(&d);
        ASSERT_TRUE(reason) << d.metaObject()->className();
        reason->UpdateFinish();
        EXPECT_FALSE(reason->FinishButton()->isEnabled());
        EXPECT_EQ(reason->HintMessage(), u"請輸入案件變更說明");
        reason->edMemo->setPlainText(QStringLiteral("起造人名稱變更"));
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, {}, "案件變更申請"));
    QSqlQuery change = server->database().exec(
        QStringLiteral("SELECT HMEMO, USERNAME FROM CAMHISTORY WHERE CAMID = ? AND HKIND = '變更申請'"),
        {kReceivedCase});
    ASSERT_TRUE(change.next()) << "no history row";
    EXPECT_EQ(change.value(0).toString(), u"起造人名稱變更");
    EXPECT_EQ(change.value(1).toString(), u"王小明");
    EXPECT_FALSE(frame->HasPendingChanges());

    const auto answer = [this] {
        return scalar(QStringLiteral("SELECT ANS FROM CAMMANY WHERE CAMID = ?"), {kReceivedCase});
    };
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* memo = d.findChild<TevMemoEdit*>();
        ASSERT_TRUE(memo);
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        memo->setPlainText(QStringLiteral("已於F-01補標示消防栓"));
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, {}, "回覆"));
    EXPECT_EQ(answer().toString(), u"已於F-01補標示消防栓");
    QString shown;
    ModalAnswers::setNextAnswer([&shown](QDialog& d) {
        auto* reply = dynamic_cast<TAskConfirmDialog*>(&d);
        ASSERT_TRUE(reply) << "no cancel button: " << d.metaObject()->className();
        shown = reply->findChild<TevMemoEdit*>()->toPlainText();
        reply->findChild<TevMemoEdit*>()->setPlainText(QStringLiteral("改了又取消"));
        reply->CancelButton()->click();
    });
    ASSERT_TRUE(Pressed(*frame, {}, "回覆"));
    EXPECT_EQ(shown, u"已於F-01補標示消防栓");
    EXPECT_EQ(answer().toString(), u"已於F-01補標示消防栓") << "cancelled: nothing changes";
}

// The supervisor's self-check report from the parties tab: written in its editor, then signed by
// the designer with his card; once signed the signature button rests.
TEST_F(CAMFrameTest, TheSelfCheckReportIsWrittenAndSignedFromThePartiesTab)
{
    server->database().exec(
        QStringLiteral("INSERT INTO CAMMAN (CAMID, KIND, INVOICE_NO, CNAME) VALUES (?, '監造人', ?, ?)"),
        {kNewCase, QStringLiteral("F228451316"), QStringLiteral("林美華")});
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    const QString report = QStringLiteral("評估消防安全設備變更設計自我檢視報告表");
    const QString sign = QStringLiteral("簽章執行評估報告表電子簽章");
    ASSERT_TRUE(frame->cdCAMMan->Locate(QStringLiteral("KIND"), QStringLiteral("起造人")));
    EXPECT_TRUE(Disabled(*frame, {}, report)) << "only for the supervisor";
    ASSERT_TRUE(frame->cdCAMMan->Locate(QStringLiteral("KIND"), QStringLiteral("監造人")));
    EXPECT_TRUE(Disabled(*frame, {}, sign)) << "no report to sign yet";

    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* editor = dynamic_cast<TCAMManXDialog*>(&d);
        ASSERT_TRUE(editor) << d.metaObject()->className();
        editor->Editors()[0]->setPlainText(QStringLiteral("消防法第6條"));
        editor->ResultBox()->setCurrentIndex(1);
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, {}, report));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KaUSERID FROM CAMMANX WHERE CAMID = ?"), {kNewCase}).toString(),
              u"F228451316");
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CAMMANMEMO FROM CAMMANX WHERE CAMID = ?"), {kNewCase})
                    .toString()
                    .contains(u"消防法第6條"));

    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* signature = dynamic_cast<TCAMManS1Signature*>(&d);
        ASSERT_TRUE(signature) << d.metaObject()->className();
        signature->ReadCardNow();
        signature->PinEdit()->setText(QLatin1String(kPin));
        confirm(d);
    });
    ModalAnswers::setNextAnswer(mrOk);  // "簽章完成"
    ASSERT_TRUE(Pressed(*frame, {}, sign));
    EXPECT_EQ(ModalAnswers::asked().last().text, u"簽章完成");
    EXPECT_EQ(scalar(QStringLiteral("SELECT S1 FROM CAMMANFILES WHERE CAMID = ?"), {kNewCase}).toInt(), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT S1CER FROM CAMMANFILES WHERE CAMID = ?"), {kNewCase}).toByteArray(),
        SoftHsmCards::Certificate("citizen"));
    EXPECT_TRUE(Disabled(*frame, {}, sign)) << "signed once";
}

// The company's header: it picks the professional (who brings his company along) and is shown its
// own card.
TEST_F(CAMFrameTest, TheCompanyPicksTheProfessionalAndSeesItsCard)
{
    form.reset();
    SoftHsmCards::Insert("company");
    answerLogin();
    form = start();
    ASSERT_TRUE(form && ShowMainForm());
    TCAMFrame* frame = open(kNewCase);
    ASSERT_TRUE(frame);
    const QString colleague = QStringLiteral("T128055466");  // 測試人員 of the company
    ModalAnswers::setNextAnswer([&colleague](QDialog& d) {
        auto* picker = dynamic_cast<TKaManSelectDialog*>(&d);
        ASSERT_TRUE(picker) << d.metaObject()->className();
        ASSERT_TRUE(picker->cdKaUserList->Locate(QStringLiteral("KaUSERID"), colleague));
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "專技人員", "設定"));
    EXPECT_EQ(frame->cdCAM->KaUSERNAME->AsString(), u"測試人員");
    EXPECT_EQ(frame->cdCAM->KaCOMPID->AsString(), u"12345675");
    QString company;
    ModalAnswers::setNextAnswer([&company](QDialog& d) {
        auto* card = dynamic_cast<TKaCompDialog*>(&d);
        ASSERT_TRUE(card) << d.metaObject()->className();
        company = card->cdEComp->IDNO->AsString();
        confirm(d);
    });
    ASSERT_TRUE(Pressed(*frame, "公司", "查詢"));
    EXPECT_EQ(company, u"消檢字第0001號");
    ASSERT_TRUE(Pressed(*frame, {}, "存檔上傳"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KaUSERID FROM CAM WHERE CAMID = ?"), {kNewCase}).toString(),
              colleague);
}

}  // namespace

// Offscreen: the tab workspace finds an open key's tab again, the viewer's zoom steps and
// quarter turns, the attachment routing (viewer tab, default program, empty refused), and the
// upload dialog's list.

#include "cases/workspace/widgets/graphicframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "tests/cases/workspace/uploaddialoguser.h"

#include "framework/core/programfiles.h"
#include "framework/gui/editors.h"
#include "framework/gui/modal.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/repository.h"
#include "platform/ui/repositoryitems.h"
#include "tests/support/qtwarnings.h"
#include "tests/support/screenuser.h"

#include <QBuffer>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace casedesk;

namespace {

QByteArray PngOf(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(255, 0, 0));  // a corner that shows where the image turned
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A look at the widget, saved into the folder CASEDESK_WORKSPACE_SHOTS names (when set).
void Shot(QWidget& widget, const char* name)
{
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("CASEDESK_WORKSPACE_SHOTS"))
        widget.grab().save(
            QDir(qEnvironmentVariable("CASEDESK_WORKSPACE_SHOTS")).filePath(QString::fromUtf8(name)));
}

class Workspace : public ::testing::Test {
protected:
    Workspace()
    {
        pc.resize(800, 600);
        pc.NewTabSheet(QStringLiteral("案件清單"));
        pc.show();
    }
    TevPageControl pc;
};

TEST_F(Workspace, AnOpenKeyReusesItsTab)
{
    int made = 0;
    const FrameFactory frame = [&](QWidget* owner) {
        ++made;
        return new QWidget(owner);
    };
    TevTabSheet* a = OpenFramePage(&pc, QStringLiteral("甲案"), QStringLiteral("{A}"), frame);
    TevTabSheet* b = OpenFramePage(&pc, QStringLiteral("乙案"), QStringLiteral("{B}"), frame);
    EXPECT_EQ(pc.currentWidget(), b);
    EXPECT_EQ(OpenFramePage(&pc, QStringLiteral("別名"), QStringLiteral("{A}"), nullptr), a);
    EXPECT_EQ(pc.currentWidget(), a);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pc.count(), 3);
    EXPECT_EQ(a->Caption(), u"甲案");
    EXPECT_EQ(GetPageID(a), u"{A}");
    // An empty key is the list tab's.
    EXPECT_EQ(OpenFramePage(&pc, QString(), QString(), frame), pc.widget(0));
    EXPECT_EQ(GetPageID(pc.widget(0)), QString());
}

TEST_F(Workspace, AFrameThatFailsLeavesNoTab)
{
    OpenFramePage(&pc, QStringLiteral("甲案"), QStringLiteral("{A}"), nullptr);
    EXPECT_THROW(OpenFramePage(&pc, QStringLiteral("乙案"), QStringLiteral("{B}"),
                               [](QWidget*) -> QWidget* { throw std::runtime_error("壞了"); }),
                 std::runtime_error);
    EXPECT_EQ(pc.count(), 2);
    EXPECT_EQ(GetPageID(pc.currentWidget()), u"{A}");
}

TEST_F(Workspace, CloseButtonsShowPastTheGivenTab)
{
    OpenFramePage(&pc, QStringLiteral("甲案"), QStringLiteral("{A}"), nullptr);
    UpdatePageCloseButton(&pc, 0);
    EXPECT_TRUE(pc.tabHasCloseButton(1));
    pc.setCurrentIndex(0);
    UpdatePageCloseButton(&pc, 0);
    EXPECT_FALSE(pc.tabHasCloseButton(1));
}

TEST_F(Workspace, ZoomStepsStayWithinTheirBounds)
{
    TevTabSheet* sheet = OpenFramePage(&pc, QStringLiteral("圖"), QStringLiteral("{P}"),
                                       [](QWidget* owner) { return new TGraphicFrame(owner); });
    auto* frame = sheet->findChild<TGraphicFrame*>();
    frame->ImageScrollBox->LoadFromStream(PngOf({400, 300}), QStringLiteral("PNG"));
    struct Step {
        int from;
        bool in;
        int to;
    } steps[] = {{600, true, 1000}, {100, true, 200}, {1000, true, 1000}, {100, false, 50},
                 {25, false, 12},   {3, false, 2},    {2, false, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << (s.in ? " in" : " out"));
        frame->cxSpinEdit1->setValue(s.from);
        s.in ? frame->ZoomIn() : frame->ZoomOut();
        EXPECT_EQ(frame->cxSpinEdit1->value(), s.to);
        EXPECT_NEAR(frame->ImageScrollBox->ZoomPercent(), s.to, 0.01);
    }
    frame->cxBtFitPage->click();  // the viewer's own zoom shows in the spin edit
    EXPECT_EQ(frame->cxSpinEdit1->value(), int(std::lround(frame->ImageScrollBox->ZoomPercent())));
    EXPECT_EQ(frame->xItem->text(), u"400*300");
    EXPECT_FALSE(frame->acFitSelect->isEnabled());  // drag mode, no band
}

TEST_F(Workspace, QuarterTurnsChangeOnlyWhatIsShown)
{
    const QByteArray content = PngOf({40, 20});
    ShowAttachmentStream(&pc, content, QStringLiteral("配置圖"), QStringLiteral("png"),
                         QStringLiteral("{P}"));
    auto* frame = pc.currentWidget()->findChild<TGraphicFrame*>();
    ASSERT_NE(frame, nullptr);
    const QImage original = frame->ImageScrollBox->Image();
    frame->cxBtLeft->click();
    EXPECT_EQ(frame->ImageScrollBox->Image().size(), QSize(20, 40));
    EXPECT_EQ(frame->ImageScrollBox->Image().pixel(0, 39), qRgb(255, 0, 0));  // the corner went down
    EXPECT_EQ(frame->xItem->text(), u"20*40");
    frame->cxBtRight->click();
    EXPECT_EQ(frame->ImageScrollBox->Image(), original);
    EXPECT_EQ(frame->FUndoGraphic.size(), QSize(20, 40));
    frame->cxBtSelect->click();
    Shot(pc, "viewer.png");
}

TEST_F(Workspace, AttachmentsGoToTheViewerOrTheirProgram)
{
    QStringList opened;
    SetUrlOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    struct Case {
        const char* ext;
        bool viewer;
    } cases[] = {{"jpg", true},   {"Jpg", true},   {"TIF", true},
                 {"JPEG", false}, {"TIFF", false}, {"GIF", false}};
    int tabs = pc.count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString ext = QString::fromUtf8(c.ext);
        const auto show = [&] {
            ShowAttachmentStream(&pc, QByteArray("x"), QStringLiteral("附件"), ext, u'{' + ext + u'}');
        };
        if (c.viewer)
            EXPECT_ANY_THROW(show());  // not a picture: the tab is there, the failure passes on
        else
            show();
        tabs += c.viewer ? 1 : 0;
        EXPECT_EQ(pc.count(), tabs);
        if (!c.viewer) {
            EXPECT_TRUE(opened.last().endsWith(QStringLiteral("附件.") + ext.toUpper()));
        }
    }
    EXPECT_EQ(opened.size(), 3);
    SetUrlOpener({});

    // The same key again replaces the picture in its tab.
    ShowAttachmentStream(&pc, PngOf({10, 10}), QStringLiteral("附件"), QStringLiteral("png"),
                         QStringLiteral("{jpg}"));
    EXPECT_EQ(pc.count(), tabs);
    EXPECT_EQ(pc.currentWidget()->findChild<TGraphicFrame*>()->ImageScrollBox->Image().size(), QSize(10, 10));
}

TEST_F(Workspace, AnEmptyAttachmentIsRefused)
{
    try {
        ShowAttachmentStream(&pc, QByteArray(), QStringLiteral("空"), QStringLiteral("pdf"),
                             QStringLiteral("{E}"));
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"檔案內容大小為0無法查看");
    }
    EXPECT_EQ(pc.count(), 1);
}

TEST(UploadDialogs, TheListFillsFromPickedFilesAndNeedsAKindPerRow)
{
    ModalScript script;
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& content) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    auto dialog = TEvCustomDialog::Create<TFileUploadWithCodeDialog>();
    AddImageComboItem(dialog->erKind, QStringLiteral("01"), QStringLiteral("消防圖說"));
    dialog->UpdateFinish();
    EXPECT_FALSE(dialog->FinishAction()->isEnabled());
    EXPECT_EQ(dialog->HintMessage(), u"請按新增鈕加入檔案");

    dialog->edKind->setEditValue(QStringLiteral("01"));
    ModalAnswers::setNextAnswer(mrOk);  // the size message
    dialog->AddFiles({write("平面圖.pdf", "1"), write("太大.pdf", QByteArray(8388609, 'x'))});
    ASSERT_EQ(dialog->cdFiles().RecordCount(), 1);
    EXPECT_EQ(dialog->fKindName->AsString(), u"01");
    EXPECT_THROW(dialog->AddFiles({write("setup.exe", "1")}), CaseUploadError);
    EXPECT_TRUE(dialog->FinishAction()->isEnabled());
    EXPECT_EQ(dialog->fKindName->Index(), dialog->fFileName->Index() + 1);  // the second column

    EXPECT_TRUE(ModalAnswers::asked().back().text.contains(u"太大.pdf"));

    // A row without a kind keeps the dialog open on confirming.
    dialog->edKind->setEditValue(QVariant());
    dialog->AddFiles({write("照片.jpg", "not a picture")});
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        Shot(d, "upload.png");
        dialog->FinishAction()->trigger();
        EXPECT_TRUE(d.isVisible());
        d.done(mrCancel);
    });
    ModalAnswers::setNextAnswer(mrOk);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(ModalAnswers::asked().back().text, u"請輸入附件類別:照片");
}

}  // namespace

namespace {

TEST(UploadDialogs, ANameThatCannotBeStoredKeepsTheDialogOpenOnConfirming)
{
    ModalScript script;
    QTemporaryDir dir;
    const auto write = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1");
        return file.fileName();
    };
    auto dialog = TEvCustomDialog::Create<TFileUploadWithCodeDialog>();
    AddImageComboItem(dialog->erKind, QStringLiteral("01"), QStringLiteral("消防圖說"));
    dialog->edKind->setEditValue(QStringLiteral("01"));
    // Picked: an executable behind a trailing dot, a name no file name may hold.
    for (const QString& name : {QStringLiteral("setup.exe."), QStringLiteral("a.ex|e")})
        EXPECT_THROW(dialog->AddFiles({write(name)}), CaseUploadError) << name.toStdString();
    // Typed: a file without extension renamed to an executable ("setup.exe." when stored).
    dialog->AddFiles({write(QStringLiteral("說明.pdf")), write(QStringLiteral("noext"))});
    ASSERT_EQ(dialog->cdFiles().RecordCount(), 2);
    dialog->cdFiles().Last();
    dialog->cdFiles().Edit();
    dialog->fFileName->setAsString(QStringLiteral("setup.exe"));
    dialog->cdFiles().Post();
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        dialog->FinishAction()->trigger();
        EXPECT_TRUE(d.isVisible());
        d.done(mrCancel);
    });
    ModalAnswers::setNextAnswer([](QDialog& d) {
        Shot(d, "upload-refused-name.png");
        d.done(mrOk);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(ModalAnswers::asked().back().text, u"系統禁止上傳:exe\nsetup.exe");
}

// The files' list of the upload dialogs with kinds (the inspection-report and supervision windows'
// attachments) typed into with Tab and Shift+Tab as the case frames' grids are: a name renamed, a
// kind chosen from its list, on to the next file and back; the focus stays in the list.
TEST(UploadDialogs, NamesAndKindsAreTypedWithTabFromFileToFile)
{
    ModalScript script;
    test::QtWarnings warnings;
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"平面圖.pdf", "立面圖.pdf"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1");
        paths << file.fileName();
    }
    auto dialog = TEvCustomDialog::Create<TFileUploadWithCodeDialog>();
    AddImageComboItem(dialog->erKind, QStringLiteral("01"), QStringLiteral("消防圖說"));
    AddImageComboItem(dialog->erKind, QStringLiteral("02"), QStringLiteral("照片"));
    dialog->AddFiles(paths);
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        TevRecordGridEdit* view = dialog->GridView;
        const GridDataModel& model = *view->Model();
        const int name = 0, kind = 1;
        ASSERT_EQ(model.columnAt(kind)->FieldName, QStringLiteral("KINDNAME"));
        // The current cell is the one given, the focus in the list (in the cell's editor when
        // editing: from a cell not being edited, Tab moves on without opening one).
        auto at = [&](int row, int column, bool editing = true) {
            QWidget* focused = QApplication::focusWidget();
            return view->currentIndex() == model.index(row, column) && focused && focused->isVisible() &&
                   (focused != view) == editing && view->isAncestorOf(focused);
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(model.index(0, name)).center());
        test::TypeKeys(QStringLiteral("一樓平面圖"));
        test::PressKey(Qt::Key_Tab);
        ASSERT_TRUE(at(0, kind));
        test::TypeKeys(QStringLiteral("照"));  // the kind whose name starts so
        // On past the extension (read only) to the next file's name.
        for (int cells = model.columnCount(); view->currentIndex().row() == 0 && cells > 0; --cells)
            test::PressKey(Qt::Key_Tab);
        ASSERT_TRUE(at(1, name, false));
        test::TypeKeys(QStringLiteral("正立面圖"));
        test::PressKey(Qt::Key_Tab);
        ASSERT_TRUE(at(1, kind));
        test::TypeKeys(QStringLiteral("消"));
        test::PressKey(Qt::Key_Backtab);
        ASSERT_TRUE(at(1, name));
        test::PressKey(Qt::Key_Escape);
        dialog->FinishAction()->trigger();
    });
    ASSERT_TRUE(dialog->Execute());
    QStringList files;
    for (dialog->cdFiles().First(); !dialog->cdFiles().Eof(); dialog->cdFiles().Next())
        files << dialog->fFileName->AsString() + u':' + dialog->fKindName->AsString();
    EXPECT_EQ(files, QStringList({"一樓平面圖:02", "正立面圖:01"}));
    EXPECT_TRUE(warnings.about(QStringLiteral("editor")).isEmpty()) << warnings.text().toStdString();
}

// The kind column of both upload dialogs with kinds shows each row's kind by its name in the kind
// list (the column's editor), as "附件類別" and the case's own grid show it; the list keeps the
// code. Driven as its user does: a kind chosen in "附件類別", two files picked through "新增", and
// the second file's kind chosen again in its cell.
TEST(UploadDialogs, TheKindColumnShowsTheKindsNamesAndKeepsTheirCodes)
{
    ui::ImageComboBoxProperties callersKinds;  // the supervision frame's kind list
    const auto fill = [](ui::ImageComboBoxProperties* kinds) {
        AddImageComboItem(kinds, QStringLiteral("4.1"), QStringLiteral("消防栓箱施工查核"));
        AddImageComboItem(kinds, QStringLiteral("4.3"), QStringLiteral("排煙開口施工查核"));
    };
    fill(&callersKinds);
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<TFileUploadKindDialog>()> make;
    } dialogs[] = {
        {"TFileUploadWithCodeDialog",
         [&]() -> std::unique_ptr<TFileUploadKindDialog> {
             auto d = TEvCustomDialog::Create<TFileUploadWithCodeDialog>();
             fill(d->erKind);
             return d;
         }},
        {"TFileUploadWithImageComboDialog",
         [&]() -> std::unique_ptr<TFileUploadKindDialog> {
             return TEvCustomDialog::Create<TFileUploadWithImageComboDialog>(&callersKinds);
         }},
    };
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"消防栓.pdf", "排煙口.pdf"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1");
        paths << file.fileName();
    }
    for (const auto& k : dialogs) {
        SCOPED_TRACE(k.dialog);
        ModalScript script;
        test::QtWarnings warnings;
        auto dialog = k.make();
        ModalAnswers::setNextAnswer([&](QDialog& d) {
            ASSERT_TRUE(test::ChooseKind(*dialog, QStringLiteral("消防栓箱施工查核")));
            ASSERT_TRUE(test::AddThroughPicker(*dialog, paths));
            EXPECT_EQ(test::ShownKinds(*dialog), QStringList({"消防栓箱施工查核", "消防栓箱施工查核"}));
            test::TypeKind(*dialog, 1, QStringLiteral("排"));
            EXPECT_EQ(test::ShownKinds(*dialog), QStringList({"消防栓箱施工查核", "排煙開口施工查核"}));
            Shot(d, "upload-kinds.png");
            ASSERT_TRUE(test::Pressed(d, {}, QStringLiteral("確認上傳")));
        });
        ASSERT_TRUE(dialog->Execute());
        EXPECT_EQ(test::StoredKinds(*dialog), QStringList({"4.1", "4.3"}));
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
        EXPECT_TRUE(warnings.about(QStringLiteral("editor")).isEmpty()) << warnings.text().toStdString();
    }
}

}  // namespace

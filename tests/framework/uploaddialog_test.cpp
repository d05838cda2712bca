/*
 * Drives the upload dialog and the helper that shrinks a picture in a blob field, and checks what
 * a user or caller gets back. The dialog tests write small files into a temporary directory, queue
 * an answer for the file chooser and click the dialog's own buttons; where the dialog runs
 * modally, a queued callback plays the user from inside Execute. The blob tests put bytes into one
 * record of a dataset and compare the field before and after. Queued answers are static state of
 * ModalAnswers, so an answer has to be set before the click or Execute that uses it.
 */
#include "framework/gui/applicationerrors.h"
#include "framework/gui/blobpicture.h"
#include "framework/gui/uploaddialog.h"
#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"
#include "tests/platform/image/testpictures.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace casedesk;

namespace {

// gtest builds a new fixture object for each test, so the temporary directory and the files in it
// are not shared between tests.
class UploadDialog : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with paths into a
    // directory that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Returns the full path, which is what the dialog lists. The file is closed when f goes out of
    // scope, so its content is on disk before the caller uses the path. The one-byte default
    // serves tests in which only the name matters.
    QString write(const QString& name, const QByteArray& content = QByteArray("x"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // "新增" with the file chooser answering these names.
    static void pick(TUploadFileDialog& dialog, const QStringList& names)
    {
        // The chooser's answer is a single string, so several names travel joined by line feeds.
        // It is queued first because the click opens the chooser.
        ModalAnswers::setNextFileName(names.join(QLatin1Char('\n')));
        dialog.bnAdd->click();
    }

    // Reads the texts from the list widget in row order, so the tests compare what the user sees
    // and not only what Files() reports.
    static QStringList listed(const TUploadFileDialog& dialog)
    {
        QStringList items;
        for (int i = 0; i < dialog.lbFiles->count(); ++i)
            items.append(dialog.lbFiles->item(i)->text());
        return items;
    }

    // No test names this member; it is held for as long as the test runs.
    ModalScript script;
    QTemporaryDir dir;
};

TEST_F(UploadDialog, IsLaidOutAsTheUserKnowsIt)
{
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();
    EXPECT_EQ(dialog->size(), QSize(594, 468));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("新增"));
    EXPECT_EQ(dialog->font().pixelSize(), 16);

    const QStringList help = dialog->mmHelp->toPlainText().split(QLatin1Char('\n'));
    // Fatal on purpose: the next lines index into the list, and a shorter text would put them out
    // of range.
    ASSERT_EQ(help.size(), 8);
    EXPECT_TRUE(help[1].startsWith(QStringLiteral("  附件分開上傳")));
    EXPECT_EQ(help[2], QStringLiteral("2.禁止上傳執行檔|*.exe;*.com;*.bin;*.dll;*.lnk;*.bat"));
    EXPECT_TRUE(dialog->mmHelp->isReadOnly());
    EXPECT_EQ(dialog->mmHelp->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(ui::controlHeight(dialog->mmHelp), 140);

    EXPECT_EQ(dialog->bnDelete->text(), QStringLiteral("刪除"));
    EXPECT_EQ(dialog->bnAdd->text(), QStringLiteral("新增"));
    EXPECT_EQ(dialog->bnCancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(dialog->bnConfirm->text(), QStringLiteral("確認上傳"));
    // Cancel being the default is what makes Enter in the list give the dialog up; a later test
    // relies on it.
    EXPECT_TRUE(dialog->bnCancel->isDefault());
    EXPECT_EQ(dialog->lbFiles->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(dialog->cbAutoSize->text(), QStringLiteral("圖片檔案大於1024K自動降低解析度"));
    EXPECT_TRUE(dialog->cbAutoSize->isChecked());

    // Top to bottom: help, the list with its buttons, the check box, the bottom row; the
    // cancel button left of the confirm button, "刪除" left of "新增".
    dialog->show();
    // The controls may sit in nested containers, where their own y() values do not compare.
    // Mapping each widget's origin into the dialog gives them one coordinate system.
    auto y = [&](QWidget* w) { return w->mapTo(dialog.get(), QPoint()).y(); };
    auto x = [&](QWidget* w) { return w->mapTo(dialog.get(), QPoint()).x(); };
    EXPECT_LT(y(dialog->mmHelp), y(dialog->bnAdd));
    EXPECT_LT(y(dialog->bnAdd), y(dialog->lbFiles));
    EXPECT_LT(y(dialog->lbFiles), y(dialog->cbAutoSize));
    EXPECT_LT(y(dialog->cbAutoSize), y(dialog->bnConfirm));
    EXPECT_LT(x(dialog->bnDelete), x(dialog->bnAdd));
    EXPECT_LT(x(dialog->bnCancel), x(dialog->bnConfirm));
    // The lower edge of the bottom row must still lie inside the dialog, so nothing is cut off at
    // the fixed size.
    EXPECT_LE(y(dialog->bnConfirm) + dialog->bnConfirm->height(), dialog->height());
}

// The dialog opens on "新增"; Tab goes round the controls a user works with, past the
// instructions, which are read (they show whole) and take no focus.
TEST_F(UploadDialog, OpensOnAddAndTabGoesRoundItsControls)
{
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();
    TUploadFileDialog* d = dialog.get();
    // Tab skips disabled controls. A listed file enables the confirm button and a selected row
    // enables the delete button, so both steps are needed before all six controls can take focus.
    pick(*d, {write("a.pdf")});
    d->lbFiles->setCurrentRow(0);
    ModalAnswers::setNextAnswer([d](QDialog&) {
        // Lets the pending show and activation events run, so that the initial focus is settled
        // before it is checked.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), d->bnAdd);
        // Seven entries make six Tabs. The first control is repeated at the end to prove that the
        // sixth Tab wraps round.
        const QList<QWidget*> order{d->bnAdd,     d->lbFiles,  d->cbAutoSize, d->bnCancel,
                                    d->bnConfirm, d->bnDelete, d->bnAdd};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab " << i;
        }
        // Ends the modal loop; without it Execute would not return.
        d->reject();
    });
    dialog->Execute();
}

TEST_F(UploadDialog, ButtonsFollowTheListAndItsSelection)
{
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();
    EXPECT_FALSE(dialog->bnDelete->isEnabled());
    EXPECT_FALSE(dialog->bnConfirm->isEnabled());
    EXPECT_TRUE(dialog->bnAdd->isEnabled());
    EXPECT_TRUE(dialog->bnCancel->isEnabled());

    const QString a = write("a.pdf"), b = write("b.doc"), c = write("c.txt");
    pick(*dialog, {a, b, c});
    EXPECT_EQ(listed(*dialog), QStringList({a, b, c}));
    EXPECT_TRUE(dialog->bnConfirm->isEnabled());
    EXPECT_FALSE(dialog->bnDelete->isEnabled());  // nothing selected yet

    // Rows 0 and 2 are not neighbours. Removing row 0 moves the last file up to row 1, so a
    // deletion that used stale row numbers would miss it; only the middle file may remain.
    dialog->lbFiles->item(0)->setSelected(true);
    dialog->lbFiles->item(2)->setSelected(true);
    EXPECT_TRUE(dialog->bnDelete->isEnabled());
    dialog->bnDelete->click();
    EXPECT_EQ(listed(*dialog), QStringList({b}));
    EXPECT_FALSE(dialog->bnDelete->isEnabled());
    // The two buttons follow different things: one file is still listed, so confirm stays enabled,
    // but nothing is selected, so delete does not.
    EXPECT_TRUE(dialog->bnConfirm->isEnabled());

    dialog->lbFiles->item(0)->setSelected(true);
    dialog->bnDelete->click();
    EXPECT_TRUE(listed(*dialog).isEmpty());
    EXPECT_FALSE(dialog->bnConfirm->isEnabled());
    EXPECT_FALSE(dialog->bnDelete->isEnabled());

    // A cancelled chooser changes nothing.
    ModalAnswers::setNextFileName(QString());
    dialog->bnAdd->click();
    EXPECT_TRUE(listed(*dialog).isEmpty());
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join("; ").toStdString();
}

TEST_F(UploadDialog, PicksAreListedOnceSortedAndExcludedExtensionsAreDropped)
{
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();
    // The upper-case extensions check that the exclusion ignores case.
    const QString report = write("report.pdf"), setup = write("SETUP.EXE"), plan = write("plan.DWG"),
                  archive = write("drawings.zip"), photo = write("photo.jpg");
    pick(*dialog, {report, setup, plan});
    // The second pick repeats one file and adds an archive. The repeat is not listed twice, the
    // archive is dropped, and the newcomer sorts in front although it was picked later.
    pick(*dialog, {photo, report, archive});
    EXPECT_EQ(listed(*dialog), QStringList({photo, report}));
    // Two picks gave exactly two questions, so dropping a file brings up no message of its own.
    // The size test comes first and keeps the index in range.
    EXPECT_TRUE(ModalAnswers::asked().size() == 2 && ModalAnswers::asked()[0].kind == "open");

    // The caller may allow any file before showing the dialog.
    dialog->SetAllowAnyFile(true);
    // The archive dropped above is accepted now and sorts first: drawings.zip, photo.jpg,
    // report.pdf.
    pick(*dialog, {archive});
    EXPECT_EQ(listed(*dialog), QStringList({archive, photo, report}));
    EXPECT_EQ(dialog->Files(), listed(*dialog));
}

TEST_F(UploadDialog, ExecuteGivesTheChosenFilesOnConfirmOnly)
{
    const QString a = write("a.pdf"), b = write("b.pdf");
    {
        auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();
        ModalAnswers::setNextAnswer([](QDialog& d) {
            auto& upload = static_cast<TUploadFileDialog&>(d);
            upload.bnAdd->click();
            upload.bnConfirm->click();
        });
        // Queued after the callback but still before Execute, which is when the callback clicks
        // the add button. The names are given in reverse to show that Files() is sorted.
        ModalAnswers::setNextFileName(b + "\n" + a);
        EXPECT_TRUE(dialog->Execute());
        EXPECT_EQ(dialog->Files(), QStringList({a, b}));
    }
    {
        // Enter in the list goes to the default button: cancel.
        auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();
        ModalAnswers::setNextAnswer([](QDialog& d) {
            auto& upload = static_cast<TUploadFileDialog&>(d);
            upload.bnAdd->click();
            upload.lbFiles->setFocus();
            upload.lbFiles->setCurrentRow(0);
            QTest::keyClick(upload.lbFiles, Qt::Key_Return);
        });
        ModalAnswers::setNextFileName(a);
        EXPECT_FALSE(dialog->Execute());
        // Files() still holds the picks after a cancel, so a caller has to go by the result of
        // Execute and not by an empty list.
        EXPECT_EQ(dialog->Files(), QStringList({a}));
    }
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join("; ").toStdString();
}

TEST_F(UploadDialog, AConfirmStepThatFailsKeepsTheDialogOpenWithTheFilesNotTaken)
{
    const QString a = write("a.pdf"), b = write("b.pdf");
    QStringList shown;
    // The handler holds a reference to a local list, so it must be taken out again before the test
    // returns.
    SetExceptionMessageHandler([&shown](const QString& message) { shown << message; });
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();
    // Runs on confirm. It takes one file off the list before it throws, as a step would that
    // stored the first file and failed on the second.
    dialog->OnFinish = [&] {
        dialog->RemoveFile(a);  // stored
        throw std::runtime_error("無法連線伺服器");
    };
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& upload = static_cast<TUploadFileDialog&>(d);
        pick(upload, {a, b});
        // The exception does not reach this caller: its text goes to the handler, the dialog stays
        // open, and the list holds just the file that was not removed.
        upload.bnConfirm->click();
        EXPECT_TRUE(upload.isVisible());
        EXPECT_EQ(listed(upload), QStringList({b}));
        // With no finishing step left to fail, the second confirm closes the dialog and Execute
        // gives true.
        upload.OnFinish = {};
        upload.bnConfirm->click();
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(shown, QStringList({"無法連線伺服器"}));
    SetExceptionMessageHandler(nullptr);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join("; ").toStdString();
}

TEST_F(UploadDialog, ProcessFileFollowsTheAutoSizeBox)
{
    // A photograph over 1 MiB: reduced while the box is ticked, stored unchanged when cleared.
    const QByteArray big = test::jpegOf(test::photo(1800, 1400, 80), 95);
    // Guards the test itself: a picture of 1048576 bytes (1024 × 1024) or less would not show any
    // reduction.
    ASSERT_GT(big.size(), 1048576);
    const QString path = write("photo.jpeg", big);
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>();

    QString name = path;
    // ProcessFile takes the name by reference and rewrites it, here from photo.jpeg to photo.jpg,
    // while the content comes back as the result.
    const QByteArray reduced = dialog->ProcessFile(name);
    EXPECT_LE(reduced.size(), 1048576);
    // An empty result would also pass the upper limit above.
    EXPECT_GT(reduced.size(), 0);
    EXPECT_EQ(QFileInfo(name).fileName(), QStringLiteral("photo.jpg"));

    dialog->cbAutoSize->setChecked(false);
    // The first call changed name, so it is set back to the real path. The extension is rewritten
    // even when the content is left as it was.
    name = path;
    EXPECT_EQ(dialog->ProcessFile(name), big);
    EXPECT_EQ(QFileInfo(name).fileName(), QStringLiteral("photo.jpg"));
}

// ---------------------------------------------------------------------------------------------
// ShrinkJpegBlob over a dataset's blob field

class BlobPicture : public ::testing::Test {
protected:
    // The field is defined before the dataset is created, and a record is appended so that there
    // is a row to write to. The blob of that new record starts out null.
    void SetUp() override
    {
        picture = ds.CreateField("PICTURE", data::FieldType::Blob);
        ds.CreateDataSet();
        ds.Append();
    }
    data::ClientDataSet ds;
    data::Field* picture = nullptr;
};

TEST_F(BlobPicture, NullFieldIsLeftAlone)
{
    // False means that nothing was replaced; the field must also stay null and not become an empty
    // value.
    EXPECT_FALSE(ShrinkJpegBlob(*picture, 2048));
    EXPECT_TRUE(picture->IsNull());
}

TEST_F(BlobPicture, ReplacedOnlyWhenTheNewEncodingIsSmaller)
{
    // 3000 × 1600 with limit 1024: halved twice to 750 × 400, much smaller.
    const QByteArray large = test::jpegOf(test::photo(3000, 1600, 40), 90);
    ASSERT_GT(large.size(), 102400);
    picture->setAsBytes(large);
    EXPECT_TRUE(ShrinkJpegBlob(*picture, 1024));
    const QByteArray stored = picture->AsBytes();
    EXPECT_LT(stored.size(), large.size());
    const image::JpegHeader header = image::readJpegHeader(stored);
    // The longer side decides: 3000 and then 1500 are above 1024, 750 is not, so the halving stops
    // there.
    EXPECT_EQ(QSize(header.width, header.height), QSize(750, 400));

    // Within the limit and coarsely encoded: the default re-encoding is larger, so it stays.
    const QByteArray coarse = test::jpegOf(test::photo(1000, 800, 120), 20);
    ASSERT_GT(coarse.size(), 102400);
    picture->setAsBytes(coarse);
    EXPECT_FALSE(ShrinkJpegBlob(*picture, 2048));
    EXPECT_EQ(picture->AsBytes(), coarse);
}

TEST_F(BlobPicture, ContentThatIsNotAPictureRaisesAndStays)
{
    const QByteArray junk(200000, 'x');
    picture->setAsBytes(junk);
    // The failure has to come before the field is written, so that content which cannot be decoded
    // is not lost.
    EXPECT_THROW(ShrinkJpegBlob(*picture, 2048), image::ImageError);
    EXPECT_EQ(picture->AsBytes(), junk);
}

}  // namespace

// The upload rules for case attachments: forbidden kinds, the size limit and one byte more,
// image shrinking and bitmap conversion, and names cut at 60 CP950 bytes, stored with their
// extension.

#include "cases/workspace/caseupload.h"

#include "platform/image/pictureformat.h"
#include "platform/text/cp950.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace casedesk;
using casedesk::image::PictureFormat;

namespace {

// Exercises the upload code on real files in a scratch directory: each test writes its input
// through the two helpers and passes the returned path on. Some tests call the free functions of
// caseupload directly, mainly PrepareFile, which turns a path into content, name and extension or
// throws CaseUploadError. Others go through TCaseUploadFiles, where AddFiles makes rows of the
// picked files and GetFileName reads the current row, so the cursor's position matters there.
class CaseUpload : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, since a fatal assertion returns void and cannot be used in a
        // function that returns a QString. A failed open is reported, but the test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QString writeImage(const QString& name, QSize size, const char* format)
    {
        QImage picture(size, QImage::Format_RGB32);
        // A QImage built from a size has uninitialised pixels, so the fill makes the picture well
        // defined before it is encoded.
        picture.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }
    // Googletest builds a new fixture for each test, so names such as doc.pdf can be reused
    // between tests; the directory is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(CaseUpload, ExtensionsAreListedNormalisedOrRefused)
{
    struct Case {
        const char* file;
        const char* ext;  // nullptr: refused
    } cases[] = {
        {"photo.JPEG", "jpg"}, {"scan.TIFF", "tif"}, {"plan.Pdf", "pdf"}, {"Setup.EXE", nullptr},
        {"a.7z", nullptr},     {"b.tar", nullptr},   {"c.lnk", nullptr},  {"drawing.dwg", "dwg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // One byte of text is enough even for the image names, because the extension is judged
        // from the name and content that does not decode is no reason for refusal.
        const QString path = write(QString::fromUtf8(c.file), "x");
        if (c.ext) {
            EXPECT_EQ(caseupload::PrepareFile(path, true).FileExt, QString::fromUtf8(c.ext));
        } else {
            // The message is compared as well as the type, hence a try block in place of
            // EXPECT_THROW. ADD_FAILURE catches the case where nothing is thrown.
            try {
                caseupload::PrepareFile(path, true);
                ADD_FAILURE() << "not refused";
            } catch (const CaseUploadError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("系統禁止上傳:") + QFileInfo(path).suffix().toLower());
            }
        }
    }
}

TEST_F(CaseUpload, TheLimitIsEightMebibytesInclusive)
{
    // A file over the limit does not throw out of AddFiles: it adds one text to refusals, and the
    // return value counts only the rows added, here 1 of 2. The limit is 8 * 1024 * 1024 = 8388608
    // bytes.
    TCaseUploadFiles list(false);
    QStringList refusals;
    const QString exact = write(QStringLiteral("exact.pdf"), QByteArray(8388608, 'a'));
    const QString over = write(QStringLiteral("over.pdf"), QByteArray(8388609, 'a'));
    EXPECT_EQ(list.AddFiles({exact, over}, refusals), 1);
    EXPECT_EQ(list.cdFiles().RecordCount(), 1);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.front(), QStringLiteral("檔案:") + over + QStringLiteral("大於上傳限制8M,取消上傳"));
    EXPECT_NO_THROW(caseupload::CheckContentSize(8388608));
    EXPECT_THROW(caseupload::CheckContentSize(8388609), CaseUploadError);
    EXPECT_NO_THROW(caseupload::CheckStoredName(QStringLiteral("a.pdf")));
    EXPECT_THROW(caseupload::CheckStoredName(QStringLiteral("a.EXE")), CaseUploadError);
}

TEST_F(CaseUpload, ImagesShrinkToTheLongerSide)
{
    // The longer side is brought down to 2048 and the other follows in proportion: 4000x3000 is
    // scaled by 0.512 to 2048x1536. A side of exactly 2048 stays as it is, and without the flag
    // nothing is scaled.
    struct Case {
        QSize from;
        bool shrink;
        QSize to;
    } cases[] = {
        {{4000, 3000}, true, {2048, 1536}},  {{3000, 4000}, true, {1536, 2048}},
        {{3000, 3000}, true, {2048, 2048}},  {{2048, 1000}, true, {2048, 1000}},
        {{4000, 3000}, false, {4000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " " << c.shrink);
        const QString path = writeImage(QStringLiteral("p.jpg"), c.from, "JPEG");
        const caseupload::PreparedFile file = caseupload::PrepareFile(path, c.shrink);
        EXPECT_EQ(image::readPictureSize(file.Content, PictureFormat::Jpeg), c.to);
        EXPECT_EQ(file.FileExt, u"jpg");
    }
}

TEST_F(CaseUpload, BitmapsBecomeJpegWhateverTheBox)
{
    // At 300x200 the picture is below the shrinking size, so conversion alone is at work and the
    // dimensions must survive it under either flag.
    for (bool shrink : {true, false}) {
        const caseupload::PreparedFile file =
            caseupload::PrepareFile(writeImage(QStringLiteral("map.bmp"), {300, 200}, "BMP"), shrink);
        EXPECT_EQ(file.FileExt, u"jpg");
        EXPECT_EQ(file.FileName, u"map");
        EXPECT_EQ(image::readPictureSize(file.Content, PictureFormat::Jpeg), QSize(300, 200));
    }
}

TEST_F(CaseUpload, AnUnreadableImageIsKeptAsItIs)
{
    const caseupload::PreparedFile file =
        caseupload::PrepareFile(write(QStringLiteral("broken.bmp"), "not a picture"), true);
    EXPECT_EQ(file.Content, QByteArray("not a picture"));
    // The extension still follows the bitmap rule although the bytes were not converted.
    EXPECT_EQ(file.FileExt, u"jpg");
}

TEST_F(CaseUpload, NamesAreCleanedAndCutWithoutSplittingACharacter)
{
    const QString fiftyNine = QString(59, u'a');
    // In CP950 an ASCII letter takes one byte and these Chinese characters two. 58 letters and one
    // character make exactly 60, so the second character goes; 30 characters also fill the 60, so
    // the x goes. The last case loses its nine forbidden characters and keeps the ten letters.
    struct Case {
        QString name;
        QString listed;
    } cases[] = {
        {fiftyNine + QStringLiteral("消防"), fiftyNine},  // the two-byte character would pass 60
        {QString(58, u'a') + QStringLiteral("消防"), QString(58, u'a') + QStringLiteral("消")},
        {QString(30, u'消') + QStringLiteral("x"), QString(30, u'消')},
        {QStringLiteral("a/b?c:d*e\"f<g>h|i\\j"), QStringLiteral("abcdefghij")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString listed = caseupload::ListedName(c.name);
        EXPECT_EQ(listed, c.listed);
        EXPECT_LE(text::ansiLength(listed), 60);
    }
}

TEST_F(CaseUpload, ALongPickedNameIsStoredWithItsExtensionWithinSixtyBytes)
{
    // The extension with its dot is counted in the 60 bytes and the name is cut to what remains:
    // ".jpg" leaves 56, ".pdf" leaves room for 28 two-byte characters, and ".docx" leaves 55, of
    // which 27 characters use 54.
    const struct {
        QString file;
        QString stored;
    } cases[] = {
        {QString(200, u'L') + ".jpg", QString(56, u'L') + ".jpg"},
        {QString(40, u'消') + ".pdf", QString(28, u'消') + ".pdf"},
        {QString(40, u'消') + ".docx", QString(27, u'消') + ".docx"},  // never half a character
        {QString(200, u'L') + ".bmp", QString(56, u'L') + ".jpg"},     // stored as JPEG
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TCaseUploadFiles list(false);
        QStringList refusals;
        ASSERT_EQ(list.AddFiles({write(c.file, "x")}, refusals), 1);
        EXPECT_EQ(list.GetFileName(), c.stored);
    }
}

TEST_F(CaseUpload, TheStoredNameComesFromTheEditedRow)
{
    TCaseUploadFiles list(true);
    QStringList refusals;
    list.AddFiles({write(QStringLiteral("noext"), "1"), write(QStringLiteral("doc.pdf"), "2")}, refusals);
    // Every row gets a kind here, so that FindRowWithoutKind finds nothing until one is cleared
    // below.
    for (list.cdFiles().First(); !list.cdFiles().Eof(); list.cdFiles().Next()) {
        list.cdFiles().Edit();
        list.fKindName->setAsString(QStringLiteral("01"));
        list.cdFiles().Post();
    }
    list.cdFiles().First();
    EXPECT_EQ(list.fFileName->AsString(), QString());
    EXPECT_EQ(list.GetFileName(), u".");
    list.cdFiles().Next();
    list.cdFiles().Edit();
    list.fFileName->setAsString(QStringLiteral("a/b?c"));
    list.cdFiles().Post();
    // The edited name is cleaned when the stored name is built, then joined by a dot to the
    // extension the row kept from the picked file.
    EXPECT_EQ(list.GetFileName(), u"abc.pdf");
    EXPECT_EQ(list.fKindName->AsString(), u"01");

    EXPECT_FALSE(list.FindRowWithoutKind());
    list.cdFiles().Last();
    list.cdFiles().Edit();
    list.fKindName->Clear();
    list.cdFiles().Post();
    ASSERT_TRUE(list.FindRowWithoutKind());
    // After a hit the row lacking a kind is the current one, which GetFileName shows by its name.
    EXPECT_EQ(list.GetFileName(), u"abc.pdf");
}

TEST_F(CaseUpload, AForbiddenFileEndsThePickKeepingEarlierRows)
{
    TCaseUploadFiles list(false);
    QStringList refusals;
    const QStringList picked{write(QStringLiteral("a.pdf"), "1"), write(QStringLiteral("b.exe"), "2"),
                             write(QStringLiteral("c.pdf"), "3")};
    // Unlike an oversized file, a forbidden one throws out of AddFiles: a.pdf keeps its row and
    // c.pdf is not added.
    EXPECT_THROW(list.AddFiles(picked, refusals), CaseUploadError);
    EXPECT_EQ(list.cdFiles().RecordCount(), 1);
}

}  // namespace

namespace {

TEST_F(CaseUpload, APickedNameWithForbiddenCharactersOrAnExtensionBehindTrailingDotsIsRefused)
{
    // A picked name is refused for such characters, not cleaned as ListedName would do: dropping
    // the quote from x.e"xe would leave x.exe. Invisible characters are reported by code point. A
    // trailing dot or blank is passed over when the extension is read, so "x.exe." counts as exe.
    const struct {
        QString name;
        const char* refusal;
    } cases[] = {
        {QStringLiteral("x.exe:"), "系統禁止上傳:檔名含有不能使用的字元 :"},
        {QStringLiteral("x.exe\\"), "系統禁止上傳:檔名含有不能使用的字元 \\"},
        {QStringLiteral("x.e\"xe"), "系統禁止上傳:檔名含有不能使用的字元 \""},
        {QStringLiteral("x.ex*e"), "系統禁止上傳:檔名含有不能使用的字元 *"},
        {QStringLiteral("x.ex?e"), "系統禁止上傳:檔名含有不能使用的字元 ?"},
        {QStringLiteral("x.ex|e"), "系統禁止上傳:檔名含有不能使用的字元 |"},
        {QStringLiteral("x.ex<e"), "系統禁止上傳:檔名含有不能使用的字元 <"},
        {QStringLiteral("x.ex") + QChar(u'\u200B') + QStringLiteral("e"),
         "系統禁止上傳:檔名含有不能使用的字元 U+200B"},
        {QStringLiteral("x.ex") + QChar(u'\u00AD') + QStringLiteral("e"),
         "系統禁止上傳:檔名含有不能使用的字元 U+00AD"},
        {QStringLiteral("x.exe."), "系統禁止上傳:exe"},
        {QStringLiteral("x.exe "), "系統禁止上傳:exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The file is created under exactly this name, so the file system must accept characters
        // such as the colon.
        const QString path = write(c.name, "MZ");
        try {
            caseupload::PrepareFile(path, true);
            ADD_FAILURE() << "not refused";
        } catch (const CaseUploadError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
    }
    // A trailing blank alone is no ground for refusal: the extension behind it is read as pdf,
    // which is allowed.
    const caseupload::PreparedFile blank =
        caseupload::PrepareFile(write(QStringLiteral("plan.pdf "), "%PDF"), true);
    EXPECT_EQ(blank.FileName + u'|' + blank.FileExt, QStringLiteral("plan|pdf"));
}

TEST_F(CaseUpload, ANameEditedIntoAnExecutableIsFoundBeforeItIsStored)
{
    TCaseUploadFiles list(false);
    QStringList refusals;
    list.AddFiles({write(QStringLiteral("doc.pdf"), "1"), write(QStringLiteral("noext"), "2")}, refusals);
    // An empty string means that no row is refused, and a row without an extension passes too.
    EXPECT_EQ(list.FindRowWithRefusedName(), QString());
    // The last row is noext, which has no extension of its own to follow the edited name, so the
    // check has to see the exe in front of the closing dot.
    list.cdFiles().Last();
    list.cdFiles().Edit();
    list.fFileName->setAsString(QStringLiteral("setup.exe"));  // stored as "setup.exe."
    list.cdFiles().Post();
    EXPECT_EQ(list.FindRowWithRefusedName(), QStringLiteral("系統禁止上傳:exe"));
    EXPECT_EQ(list.GetFileName(), QStringLiteral("setup.exe.")) << "the refused row is current";
    EXPECT_THROW(caseupload::CheckStoredName(list.GetFileName()), CaseUploadError);
}

}  // namespace

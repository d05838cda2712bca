/*
 * Runs the upload rules against real files in a temporary directory, from picking names to
 * producing the bytes to be stored. ProcessFile takes the path by reference: it returns the
 * content and rewrites the path to the name it is stored under, so the tests check both. Two
 * failure channels are kept apart: a file over the size limit gives an empty result and one shown
 * message, while a file that cannot be read or decoded throws UploadFileError and shows nothing.
 * The fixture swaps in a prompt recorder so that messages can be counted, and the last tests check
 * the embedded logos and the name-judging functions directly.
 */
#include "framework/core/jpegresource.h"
#include "framework/core/uploadrules.h"
#include "framework/core/userprompts.h"
#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"
#include "platform/image/pictureformat.h"
#include "platform/image/resize.h"
#include "tests/platform/image/testpictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace casedesk;

namespace {

// Stands in for the user: questions are answered with no, the save dialog with an empty name, and
// only error messages are kept, in the order they were shown.
class RecordedPrompts final : public UserPrompts {
public:
    QStringList shown;
    bool askWarningYesNo(const QString&) override { return false; }
    QString askSaveFileName(const QString&, const QString&) override { return {}; }
    void showError(const QString& message) override { shown.append(message); }
};

class Upload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        prompts = new RecordedPrompts;
        // InstallPrompts takes ownership of the recorder and hands back the one it replaces. The
        // raw pointer stays usable for the test body because the recorder remains installed until
        // TearDown puts the previous one back.
        previous = InstallPrompts(std::unique_ptr<UserPrompts>(prompts));
    }
    void TearDown() override { InstallPrompts(std::move(previous)); }

    // Opening with WriteOnly truncates, so writing the same name again replaces the content. The
    // file is closed when f goes out of scope, which flushes the bytes before a test passes the
    // path on.
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // A file of `size` bytes that takes no disk space (its content is never read).
    QString sparse(const QString& name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return path;
    }

    QTemporaryDir dir;
    // Not owned; it points at the recorder that InstallPrompts holds.
    RecordedPrompts* prompts = nullptr;
    std::unique_ptr<UserPrompts> previous;
    // Built anew for each test, so switches set in one test do not reach the next.
    UploadFileRules rules;
};

// Reads the bits-per-pixel field: 14 bytes of file header plus 14 bytes into the information
// header gives offset 28. The array must hold at least 30 bytes, as nothing is checked here.
int bmpBitCount(const QByteArray& bmp)
{
    return qFromLittleEndian<quint16>(bmp.constData() + 28);
}

}  // namespace

TEST_F(Upload, PickedFilesAreFilteredSortedAndListedOnce)
{
    EXPECT_EQ(rules.ExcludeExt(), QStringList({".exe", ".com", ".bin", ".dll", ".lnk", ".bat", ".zip", ".rar",
                                               ".arj", ".lha", ".uc2", ".ace", ".tar", ".dwg"}));
    EXPECT_EQ(rules.AllowMaxSizeM(), 8);
    EXPECT_FALSE(rules.AllowAnySize());
    EXPECT_FALSE(rules.AllowAnyFile());
    EXPECT_TRUE(rules.autoSize());
    EXPECT_FALSE(rules.canConfirm());

    // None of these files is created, so picking has to work on names alone.
    const QString b = dir.filePath(QStringLiteral("b.pdf"));
    const QString a = dir.filePath(QStringLiteral("A.jpg"));
    // b.pdf comes in three times, once spelled with "/./", and must be listed once, so paths are
    // compared after being cleaned. The excluded extensions match in whatever case they are
    // written.
    rules.addFiles({b, dir.filePath(QStringLiteral("SETUP.EXE")), dir.filePath(QStringLiteral("pack.Zip")), a,
                    dir.filePath(QStringLiteral("plan.DWG")), dir.path() + QStringLiteral("/./b.pdf"), b});
    EXPECT_EQ(rules.files(), QStringList({a, b}));
    EXPECT_TRUE(rules.canConfirm());
    // Zero is refused although two files are listed, so the argument does not act as an index into
    // the list.
    EXPECT_FALSE(rules.canDelete(0));
    EXPECT_TRUE(rules.canDelete(1));

    rules.removeFiles({a});
    EXPECT_EQ(rules.files(), QStringList({b}));

    rules.setAllowAnyFile(true);
    rules.addFiles({dir.filePath(QStringLiteral("pack.zip"))});
    // The pack.Zip dropped earlier does not come back when the switch is set; only files added
    // from then on benefit.
    EXPECT_EQ(rules.files(), QStringList({b, dir.filePath(QStringLiteral("pack.zip"))}));
}

TEST_F(Upload, BitmapsBecomeJpegWhenFullColourElseTiff)
{
    struct Case {
        const char* name;
        QImage picture;
        // Bit depth the generated bitmap must have. It is asserted before processing, because the
        // depth decides the target: 24 bits gives a JPEG, while 8, 4 and 1 give a TIFF.
        int bits;
        const char* stored;
        image::PictureFormat format;
    } cases[] = {
        {"photo.bmp", test::photo(300, 200), 24, "photo.jpg", image::PictureFormat::Jpeg},
        {"grey.BMP", test::greyRamp(300, 200), 8, "grey.tif", image::PictureFormat::Tiff},
        {"palette.bmp", test::palettePicture(300, 200), 4, "palette.tif", image::PictureFormat::Tiff},
        {"drawing.bmp", test::drawing(300, 200), 1, "drawing.tif", image::PictureFormat::Tiff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bmp = test::bmpOf(c.picture);
        ASSERT_EQ(bmpBitCount(bmp), c.bits);
        QString file = write(QString::fromLatin1(c.name), bmp);
        const QByteArray content = rules.ProcessFile(file);
        EXPECT_EQ(file, dir.filePath(QString::fromLatin1(c.stored)));
        const QImage stored = image::decodePicture(content, c.format);
        EXPECT_EQ(stored.size(), c.picture.size());
        // TIFF is expected to be lossless here, so the pixels must match exactly; JPEG is lossy
        // and only its size is compared. Both sides go to RGB32 first because the decoder may
        // return another pixel format than the source had.
        if (c.format == image::PictureFormat::Tiff) {
            EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32),
                      c.picture.convertToFormat(QImage::Format_RGB32));
        }
    }
    // Black and white is stored as group 4: tag 259 (compression) = 4 in the TIFF's directory.
    QString file = write(QStringLiteral("fax.bmp"), test::bmpOf(test::drawing(64, 64)));
    const QByteArray tiff = rules.ProcessFile(file);
    // Start of a little-endian directory entry: 03 01 is tag 0x0103 = 259, 03 00 the type SHORT,
    // then a count of 1 and the value 4. The length is given explicitly because the literal
    // contains zero bytes, which would otherwise end it early.
    const QByteArray compressionG4("\x03\x01\x03\x00\x01\x00\x00\x00\x04\x00", 10);
    EXPECT_TRUE(tiff.contains(compressionG4));
    EXPECT_TRUE(prompts->shown.isEmpty());
}

TEST_F(Upload, LargePicturesAreHalvedUntilTheyFitOneMegabyte)
{
    const QByteArray jpeg = test::jpegOf(test::photo(2600, 2000, 48), 95);
    ASSERT_GT(jpeg.size(), 2'500'000);

    QString file = write(QStringLiteral("site.jpeg"), jpeg);
    const QByteArray reduced = rules.ProcessFile(file);
    EXPECT_EQ(file, dir.filePath(QStringLiteral("site.jpg")));
    EXPECT_LE(reduced.size(), UploadFileRules::kAutoSizeBytes);
    const image::JpegHeader header = image::readJpegHeader(reduced);
    // One halving is enough here: 2600 x 2000 becomes 1300 x 1000, and halving must stop as soon
    // as the result fits.
    EXPECT_EQ(QSize(header.width, header.height), QSize(1300, 1000));

    // With the box cleared it is stored as it is, under ".jpg".
    rules.setAutoSize(false);
    // The earlier call changed file to "site.jpg", so it is pointed at the source again. That the
    // same bytes come back also shows that processing left the source file untouched.
    file = dir.filePath(QStringLiteral("site.jpeg"));
    EXPECT_EQ(rules.ProcessFile(file), jpeg);
    EXPECT_EQ(file, dir.filePath(QStringLiteral("site.jpg")));

    // A PNG stays a PNG, a BMP that converts to a large JPEG is halved as a JPEG.
    rules.setAutoSize(true);
    QByteArray png;
    {
        const QImage noisy = test::photo(900, 700, 120);
        png = image::encodePicture(noisy, image::PictureFormat::Png);
    }
    ASSERT_GT(png.size(), UploadFileRules::kAutoSizeBytes);
    file = write(QStringLiteral("scan.png"), png);
    const QByteArray smallerPng = rules.ProcessFile(file);
    EXPECT_LE(smallerPng.size(), UploadFileRules::kAutoSizeBytes);
    EXPECT_EQ(image::readPictureSize(smallerPng, image::PictureFormat::Png), QSize(450, 350));

    // Every page of a multi-page TIFF is halved; none is dropped.
    const QList<QImage> pages = {test::photo(500, 400, 120, 1), test::photo(500, 400, 120, 2),
                                 test::photo(500, 400, 120, 3)};
    const QByteArray tiff = image::encodePages(pages, image::PictureFormat::Tiff);
    // An uncompressed 24-bit page of 500 x 400 is 600,000 bytes, so it is the three pages together
    // that pass the limit: the size of the whole file counts, not that of a page.
    ASSERT_GT(tiff.size(), UploadFileRules::kAutoSizeBytes);
    file = write(QStringLiteral("pages.tiff"), tiff);
    const QByteArray smallerTiff = rules.ProcessFile(file);
    EXPECT_EQ(file, dir.filePath(QStringLiteral("pages.tif")));
    EXPECT_LE(smallerTiff.size(), UploadFileRules::kAutoSizeBytes);
    const QList<QImage> halved = image::decodePages(smallerTiff, image::PictureFormat::Tiff);
    ASSERT_EQ(halved.size(), 3);
    EXPECT_EQ(halved[2].size(), QSize(250, 200));

    // At 24 bits this bitmap is about 15.6 million bytes, well above the default 8 MB limit, yet
    // it is accepted without a message. The limit is therefore applied to the converted and
    // reduced content, not to the source bitmap.
    file = write(QStringLiteral("photo.bmp"), test::bmpOf(test::photo(2600, 2000, 48)));
    const QByteArray fromBmp = rules.ProcessFile(file);
    EXPECT_EQ(file, dir.filePath(QStringLiteral("photo.jpg")));
    EXPECT_LE(fromBmp.size(), UploadFileRules::kAutoSizeBytes);
    EXPECT_TRUE(prompts->shown.isEmpty());
}

TEST_F(Upload, APictureHalvedTwiceIsTheOriginalHalvedTwice)
{
    // A grainy grey scan: once halved its encoding is still over 1 MiB, so the page that was
    // encoded is halved again, and must still hold the picture's own pixels.
    const QImage scan = test::photo(2000, 2000, 120).convertToFormat(QImage::Format_Grayscale8);
    QString file = write(QStringLiteral("scan.tif"), image::encodePicture(scan, image::PictureFormat::Tiff));
    const QSize once = image::halvedSize(scan.size());
    // Guards the premise: if one halving already fitted, the second pass this test is about would
    // not run.
    ASSERT_GT(image::encodePicture(image::resampledPicture(scan, once), image::PictureFormat::Tiff).size(),
              UploadFileRules::kAutoSizeBytes);

    const QByteArray stored = rules.ProcessFile(file);
    // The expected picture is resampled in the same two steps, 2000 to 1000 to 500, since going
    // straight to a quarter could give different pixels. Exact equality is possible because the
    // TIFF round trip loses nothing.
    const QImage expected =
        image::resampledPicture(image::resampledPicture(scan, once), image::halvedSize(once));
    const QImage back = image::decodePicture(stored, image::PictureFormat::Tiff);
    EXPECT_EQ(back.size(), QSize(500, 500));
    EXPECT_TRUE(back.convertToFormat(QImage::Format_Grayscale8) ==
                expected.convertToFormat(QImage::Format_Grayscale8));
    EXPECT_LE(stored.size(), UploadFileRules::kAutoSizeBytes);
}

TEST_F(Upload, TheSizeLimitIsInclusiveAndRefusalsAreShown)
{
    const qint64 limit = 8 * UploadFileRules::kBytesPerMegabyte;
    // Exactly 8 MB passes and one byte more is refused, which pins the comparison as "greater
    // than".
    QString exact = write(QStringLiteral("exact.pdf"), QByteArray(limit, 'p'));
    EXPECT_EQ(rules.ProcessFile(exact).size(), limit);
    EXPECT_TRUE(prompts->shown.isEmpty());

    QString over = write(QStringLiteral("over.pdf"), QByteArray(limit + 1, 'p'));
    EXPECT_TRUE(rules.ProcessFile(over).isEmpty());
    EXPECT_EQ(prompts->shown, QStringList(QStringLiteral("檔案:%1大於上傳限制(8MB),取消上傳").arg(over)));

    // The name in the message is the stored one; one message per file.
    rules.setAutoSize(false);
    // Reduction is switched off because a picture this large would otherwise be decoded first, and
    // the file's empty content would raise an error instead of the size message.
    QString bigJpeg = sparse(QStringLiteral("big.JPEG"), limit + 1);
    EXPECT_TRUE(rules.ProcessFile(bigJpeg).isEmpty());
    ASSERT_EQ(prompts->shown.size(), 2);
    EXPECT_EQ(
        prompts->shown[1],
        QStringLiteral("檔案:%1大於上傳限制(8MB),取消上傳").arg(dir.filePath(QStringLiteral("big.jpg"))));

    rules.setAllowAnySize(true);
    EXPECT_EQ(rules.ProcessFile(over).size(), limit + 1);

    rules.setAllowAnySize(false);
    // AllowAnySize is off again, so it is the raised limit of 20 MB alone that lets the file
    // through.
    rules.setAllowMaxSizeM(20);
    EXPECT_EQ(rules.ProcessFile(over).size(), limit + 1);
    EXPECT_EQ(prompts->shown.size(), 2);
}

TEST_F(Upload, MultiGigabyteFilesAreNeverReadWhole)
{
    // The cast comes before the shift because 3 << 30 is 3,221,225,472, which does not fit a
    // 32-bit int.
    QString video = sparse(QStringLiteral("site.mp4"), qint64(3) << 30);
    EXPECT_TRUE(rules.ProcessFile(video).isEmpty());  // refused on its size, unread
    EXPECT_EQ(prompts->shown.size(), 1);

    rules.setAllowAnySize(true);
    // Lifting the size limit does not make such a file acceptable: it now fails with an exception
    // instead of a message.
    EXPECT_THROW(rules.ProcessFile(video), UploadFileError);
    QString bitmap = sparse(QStringLiteral("scan.bmp"), qint64(3) << 30);
    try {
        rules.ProcessFile(bitmap);
        // Reached only when ProcessFile returns normally, so a missing exception fails the test.
        ADD_FAILURE() << "a 3 GB bitmap was processed";
    } catch (const UploadFileError& e) {
        EXPECT_TRUE(e.message().contains(bitmap)) << e.message().toStdString();
    }
}

TEST_F(Upload, APictureThatCannotBeDecodedIsAnErrorNamingTheFile)
{
    const QByteArray text("this is a letter, not a picture");
    // The same text is tried under each picture extension. The zero-byte JPEG must throw as well,
    // because an empty result would look like a refusal over size.
    for (const char* name : {"letter.png", "letter.jpg", "letter.bmp", "letter.tif", "empty.jpg"}) {
        QString file =
            write(QString::fromLatin1(name), QByteArray(name).startsWith("empty") ? QByteArray() : text);
        // Copied first because ProcessFile may rewrite its argument, as it does for bitmaps, while
        // the error has to name the file the user picked.
        const QString path = file;
        try {
            rules.ProcessFile(file);
            ADD_FAILURE() << name << " was accepted";
        } catch (const UploadFileError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("檔案:") + path)) << e.message().toStdString();
        }
    }
    // A large picture file that is not one fails the same way when it is to be reduced.
    QString fake = write(QStringLiteral("fake.jpg"), QByteArray(2 * UploadFileRules::kAutoSizeBytes, 'x'));
    EXPECT_THROW(rules.ProcessFile(fake), UploadFileError);
    QString missing = dir.filePath(QStringLiteral("missing.pdf"));
    EXPECT_THROW(rules.ProcessFile(missing), UploadFileError);
    EXPECT_TRUE(prompts->shown.isEmpty());
}

// Each logo is loaded by name into the caller's image. An unknown or empty name throws and leaves
// that image null.
TEST(JpegResource, TheAuthorityLogosAreCompiledIn)
{
    for (const char* name : {"ID_QRA", "ID_Dov", "ID_Pelo", "ID_Zun", "ID_Brix"}) {
        QImage logo;
        LoadJpegResource(logo, QString::fromLatin1(name));
        EXPECT_EQ(logo.size(), QSize(120, 40)) << name;
    }
    QImage none;
    EXPECT_THROW(LoadJpegResource(none, QStringLiteral("ID_NONE")), image::ImageError);
    EXPECT_THROW(LoadJpegResource(none, QString()), image::ImageError);
    EXPECT_TRUE(none.isNull());
}

TEST_F(Upload, AnExtensionBehindTrailingDotsOrBlanksIsSeenAndForbiddenCharactersAreRefusedAloud)
{
    const QString ok = dir.filePath(QStringLiteral("ok.pdf"));
    // Windows drops trailing dots and blanks when it creates a file, so "x.exe." would end up as
    // "x.exe". Three names are dropped quietly for their extension, two are refused with a
    // message, and one stays. The messages list only the bad character and not the slashes of the
    // path, so just the file name is judged.
    rules.addFiles({dir.filePath(QStringLiteral("x.exe.")), dir.filePath(QStringLiteral("x.exe ")),
                    dir.filePath(QStringLiteral("x.dwg. .")), dir.filePath(QStringLiteral("y.ex|e")),
                    dir.filePath(QStringLiteral("z.ex") + QChar(u'\u200B') + QStringLiteral("e")), ok});
    EXPECT_EQ(rules.files(), QStringList({ok}));
    EXPECT_EQ(prompts->shown, QStringList({QStringLiteral("系統禁止上傳:檔名含有不能使用的字元 |"),
                                           QStringLiteral("系統禁止上傳:檔名含有不能使用的字元 U+200B")}))
        << "an excluded extension is dropped quietly, as before";
    rules.setAllowAnyFile(true);
    EXPECT_TRUE(rules.isPickable(dir.filePath(QStringLiteral("x.exe."))));
    // Allowing any file lifts the extension list only; a forbidden character still rules the name
    // out.
    EXPECT_FALSE(rules.isPickable(dir.filePath(QStringLiteral("y.ex|e")))) << "no file name holds those";
}

TEST(UploadNames, AreJudgedWithoutTrailingDotsAndBlanksAndWithoutForbiddenCharacters)
{
    // One entry has a leading dot and the other has none; both spellings must work.
    const QStringList excluded{QStringLiteral(".exe"), QStringLiteral("dwg")};
    // Only the last extension counts, so "a.exe.pdf" is stored. Printable forbidden characters are
    // reported as themselves, while control and invisible ones appear as U+ with four hex digits.
    // An invisible character matters because it makes a name look like "x.exe" without matching
    // the excluded extension.
    const struct {
        QString name;
        const char* refusal;  // empty: stored
    } cases[] = {
        {QStringLiteral("plan.pdf"), ""},
        {QStringLiteral("plan.pdf."), ""},
        {QStringLiteral("noext"), ""},
        {QStringLiteral("a.exe.pdf"), ""},
        {QStringLiteral("x.EXE"), "系統禁止上傳:exe"},
        {QStringLiteral("x.exe. . "), "系統禁止上傳:exe"},
        {QStringLiteral("x.Dwg "), "系統禁止上傳:dwg"},
        {QStringLiteral("x.exe:"), "系統禁止上傳:檔名含有不能使用的字元 :"},
        {QStringLiteral("a\\b/c*d?e\"f<g>h|i.pdf"), "系統禁止上傳:檔名含有不能使用的字元 \\ / * ? \" < > |"},
        {QStringLiteral("x.exe") + QChar(u'\0'), "系統禁止上傳:檔名含有不能使用的字元 U+0000"},
        {QStringLiteral("x\t.pdf"), "系統禁止上傳:檔名含有不能使用的字元 U+0009"},
        {QStringLiteral("x.ex") + QChar(u'\u00AD') + QStringLiteral("e"),
         "系統禁止上傳:檔名含有不能使用的字元 U+00AD"},
        {QStringLiteral("x.ex") + QChar(u'\uFEFF') + QStringLiteral("e"),
         "系統禁止上傳:檔名含有不能使用的字元 U+FEFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(UploadNameRefusal(c.name, excluded), QString::fromUtf8(c.refusal));
    }
    // The trailing blank and dot go first, then the extension is returned in lower case without
    // its dot, the form in which refusals quote it.
    EXPECT_EQ(JudgedExtension(QStringLiteral("x.EXE. ")), QStringLiteral("exe"));
}

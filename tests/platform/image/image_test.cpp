#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"
#include "platform/image/limits.h"
#include "platform/image/pictureformat.h"
#include "platform/image/resize.h"
#include "platform/image/shrink.h"
#include "platform/image/tiffcodec.h"
#include "tests/platform/image/testpictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace casedesk;
using namespace casedesk::image;

namespace {

struct TiffFacts {
    int compression = -1;
    int bitsPerSample = -1;
    int photometric = -1;
};

// The first page's tags, read back through libtiff itself.
TiffFacts tiffFacts(const QByteArray& bytes)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(bytes);
    file.close();
    TiffFacts facts;
    TIFF* tiff = TIFFOpen(file.fileName().toLocal8Bit().constData(), "r");
    if (!tiff)
        return facts;
    uint16_t value = 0;
    if (TIFFGetField(tiff, TIFFTAG_COMPRESSION, &value))
        facts.compression = value;
    if (TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &value))
        facts.bitsPerSample = value;
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &value))
        facts.photometric = value;
    TIFFClose(tiff);
    return facts;
}

// The JPEG with an Exif block naming `orientation`, placed after its JFIF block.
QByteArray withOrientation(const QByteArray& jpeg, char orientation)
{
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("II*\0\x08\0\0\0", 8);           // little-endian, first directory at 8
    exif += QByteArray("\x01\0", 2);                    // one entry:
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);  // Orientation, SHORT, one value
    exif += orientation;
    exif += QByteArray(3 + 4, '\0');  // padding, no next directory
    const int length = int(exif.size()) + 2;
    const QByteArray app1 = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + exif;
    const int afterJfif = 4 + (uchar(jpeg[4]) << 8 | uchar(jpeg[5]));
    return jpeg.left(afterJfif) + app1 + jpeg.mid(afterJfif);
}

bool samePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(Resize, ResizeDibKeepsTheAspectAndNeverGoesBelowOnePixel)
{
    struct Case {
        QSize from;
        int width;
        QSize to;
    } cases[] = {
        {{5000, 3000}, 2500, {2500, 1500}},
        {{2500, 1500}, 1250, {1250, 750}},
        {{3, 2}, 1, {1, 1}},       // 0.67 rounds to 1
        {{4, 2}, 1, {1, 1}},       // 0.5 rounds up
        {{1000, 1}, 10, {10, 1}},  // 0.01 stays 1 pixel
        {{100, 50}, 0, {1, 1}},    // width at least 1
        {{7, 5}, 3, {3, 2}},       // 2.14
    };
    for (const auto& c : cases)
        EXPECT_EQ(resizeDibSize(c.from, c.width), c.to)
            << c.from.width() << "x" << c.from.height() << " to " << c.width;

    QImage picture = test::photo(40, 30);
    ResizeDib(picture, 20);
    EXPECT_EQ(picture.size(), QSize(20, 15));
    QImage none;
    ResizeDib(none, 20);
    EXPECT_TRUE(none.isNull());
}

TEST(Resize, HalvingKeepsThePixelKindAndThinStrokes)
{
    const QImage drawing = test::drawing(64, 48);
    const QImage half = resampledPicture(drawing, halvedSize(drawing.size()));
    ASSERT_EQ(half.format(), QImage::Format_Mono);
    EXPECT_EQ(half.size(), QSize(32, 24));
    // Column 5 of the drawing is a one-pixel stroke; halved, it lies in column 2.
    int dark = 0;
    for (int y = 0; y < half.height(); ++y)
        dark += half.pixelIndex(2, y) == 1;
    EXPECT_EQ(dark, half.height());

    EXPECT_EQ(resampledPicture(test::greyRamp(10, 10), {5, 5}).format(), QImage::Format_Indexed8);
    const QImage palette = resampledPicture(test::palettePicture(64, 64), {32, 32});
    EXPECT_EQ(palette.format(), QImage::Format_Indexed8);
    EXPECT_EQ(palette.colorTable(), test::palettePicture(1, 1).colorTable());

    EXPECT_EQ(halvedSize({5, 1}), QSize(2, 1));
    EXPECT_EQ(halvedSize({1, 1}), QSize(1, 1));
}

TEST(Jpeg, DecodesAtAnExactSizeThroughDctScaling)
{
    const QByteArray jpeg = test::jpegOf(test::photo(803, 601), 90);
    const JpegHeader header = readJpegHeader(jpeg);
    EXPECT_EQ(header.width, 803);
    EXPECT_EQ(header.height, 601);
    EXPECT_EQ(header.components, 3);
    for (const QSize size : {QSize(803, 601), QSize(401, 300), QSize(200, 150), QSize(13, 9), QSize(1, 1)}) {
        const QImage picture = decodeJpegAt(jpeg, size);
        EXPECT_EQ(picture.size(), size);
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    }
    // Halving a photograph changes its colours only a little.
    const QImage half = decodeJpegAt(jpeg, {401, 300});
    const QRgb centre = half.pixel(200, 150);
    const QRgb expected = test::photo(803, 601, 0).pixel(401, 301);
    EXPECT_NEAR(qRed(centre), qRed(expected), 30);
    EXPECT_NEAR(qGreen(centre), qGreen(expected), 30);

    const QImage grey = decodeJpeg(test::jpegOf(test::greyRamp(64, 32), 90));
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(readJpegHeader(test::jpegOf(test::greyRamp(8, 8), 90)).components, 1);
}

TEST(Jpeg, PicturesComeBackUprightAsTheirExifSays)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));  // left half red
    const QByteArray jpeg = test::jpegOf(picture, 90);
    const auto isRed = [](QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; };
    const auto isBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; };

    const QImage plain = decodeJpeg(withOrientation(jpeg, 1));
    EXPECT_EQ(plain.size(), QSize(64, 32));
    EXPECT_TRUE(isRed(plain.pixel(8, 16)));

    const QImage turned = decodeJpeg(withOrientation(jpeg, 6));  // stored turned left: turn right
    ASSERT_EQ(turned.size(), QSize(32, 64));
    EXPECT_TRUE(isRed(turned.pixel(16, 8)));
    EXPECT_TRUE(isBlue(turned.pixel(16, 56)));

    const QImage upsideDown = decodeJpeg(withOrientation(jpeg, 3));
    EXPECT_TRUE(isBlue(upsideDown.pixel(8, 16)));
    EXPECT_TRUE(isRed(upsideDown.pixel(56, 16)));

    EXPECT_EQ(decodeJpegAt(withOrientation(jpeg, 8), {32, 16}).size(), QSize(16, 32));
    EXPECT_EQ(readJpegHeader(withOrientation(jpeg, 8)).width, 64);  // the stored size
}

TEST(Tiff, KeepsBlackAndWhiteGreyPaletteAndColour)
{
    struct Case {
        const char* name;
        QImage picture;
        int compression;
        int bits;
        QImage::Format readBack;
    };
    QImage twoColours = test::drawing(30, 20);
    twoColours.setColorTable({qRgb(255, 255, 0), qRgb(0, 0, 255)});
    const Case cases[] = {
        {"black and white", test::drawing(200, 100), COMPRESSION_CCITTFAX4, 1, QImage::Format_Mono},
        {"grey", test::greyRamp(300, 20), COMPRESSION_LZW, 8, QImage::Format_Grayscale8},
        {"16 colours", test::palettePicture(50, 40), COMPRESSION_LZW, 8, QImage::Format_Indexed8},
        {"2 colours", twoColours, COMPRESSION_LZW, 8, QImage::Format_Indexed8},
        {"colour", test::photo(64, 48), COMPRESSION_LZW, 8, QImage::Format_RGB32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tiff = encodeTiff(c.picture);
        const TiffFacts facts = tiffFacts(tiff);
        EXPECT_EQ(facts.compression, c.compression);
        EXPECT_EQ(facts.bitsPerSample, c.bits);
        const QImage back = decodePicture(tiff, PictureFormat::Tiff);
        EXPECT_EQ(back.format(), c.readBack);
        EXPECT_TRUE(samePixels(back, c.picture));
        EXPECT_EQ(readPictureSize(tiff, PictureFormat::Tiff), c.picture.size());
    }
    // Black stored as index 0 is written "min is black", still group 4, and reads back the same.
    QImage inverted = test::drawing(40, 40);
    inverted.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const QByteArray tiff = encodeTiff(inverted);
    EXPECT_EQ(tiffFacts(tiff).photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(tiffFacts(tiff).compression, COMPRESSION_CCITTFAX4);
    EXPECT_TRUE(samePixels(decodePicture(tiff, PictureFormat::Tiff), inverted));
}

TEST(Tiff, EncodingLeavesThePictureAsItWas)
{
    // Pictures already in the format the encoder writes, so no converted copy stands between
    // the picture and the encoder; the photograph's grain makes the predictor's differences
    // non-zero everywhere.
    const QImage photo = test::photo(97, 31);
    const QImage pictures[] = {
        test::greyRamp(97, 31).convertToFormat(QImage::Format_Grayscale8),
        photo.convertToFormat(QImage::Format_RGB888),
        photo.convertToFormat(QImage::Format_RGBA8888),
        test::palettePicture(97, 31),
        test::drawing(97, 31),
    };
    for (const QImage& picture : pictures) {
        SCOPED_TRACE(int(picture.format()));
        const QImage before = picture.copy();  // a deep copy, to compare with
        const QImage shallow = picture;        // shares the pixels the encoder is handed
        const QByteArray tiff = encodeTiff(picture);
        EXPECT_TRUE(picture == before);
        EXPECT_TRUE(shallow == before);
        EXPECT_TRUE(samePixels(decodePicture(tiff, PictureFormat::Tiff), before));
        EXPECT_TRUE(encodeTiff(picture) == tiff);  // the same input encodes the same again
    }
}

TEST(Tiff, EveryPageIsKept)
{
    const QList<QImage> pages = {test::drawing(80, 60), test::greyRamp(30, 20), test::photo(16, 16)};
    const QList<QImage> back = decodePages(encodePages(pages, PictureFormat::Tiff), PictureFormat::Tiff);
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(samePixels(back[i], pages[i])) << "page " << i + 1;
    EXPECT_THROW(encodePages(pages, PictureFormat::Png), ImageError);

    // Together the pages are within the pixel limit, or nothing is decoded.
    const qint64 old = setMaxPixels(80 * 60 + 30 * 20);
    EXPECT_THROW(decodePages(encodePages(pages, PictureFormat::Tiff), PictureFormat::Tiff), ImageError);
    setMaxPixels(old);
}

TEST(Pictures, ExtensionsAndKinds)
{
    EXPECT_EQ(pictureFormatForExtension(QStringLiteral(".JPEG")), PictureFormat::Jpeg);
    EXPECT_EQ(pictureFormatForExtension(QStringLiteral("tiff")), PictureFormat::Tiff);
    EXPECT_EQ(pictureFormatForExtension(QStringLiteral(".Bmp")), PictureFormat::Bmp);
    EXPECT_EQ(pictureFormatForExtension(QStringLiteral(".gif")), std::nullopt);
    EXPECT_EQ(storedExtension(PictureFormat::Jpeg), QStringLiteral(".jpg"));
    EXPECT_EQ(storedExtension(PictureFormat::Tiff), QStringLiteral(".tif"));

    EXPECT_TRUE(isFullColour(decodePicture(test::bmpOf(test::photo(8, 8)), PictureFormat::Bmp)));
    EXPECT_FALSE(isFullColour(decodePicture(test::bmpOf(test::greyRamp(8, 8)), PictureFormat::Bmp)));
    EXPECT_FALSE(isFullColour(decodePicture(test::bmpOf(test::drawing(8, 8)), PictureFormat::Bmp)));
    EXPECT_FALSE(isFullColour(decodePicture(test::bmpOf(test::palettePicture(8, 8)), PictureFormat::Bmp)));
}

TEST(Pictures, BadContentIsAnErrorNotACrash)
{
    const QByteArray jpeg = test::jpegOf(test::photo(64, 64), 80);
    const QByteArray bmp = test::bmpOf(test::photo(16, 16));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(test::photo(16, 16));
    }
    // A PNG header claiming 100000 x 100000 pixels in a few bytes.
    QByteArray hugePng = png.left(33);
    hugePng[16] = 0, hugePng[17] = 1, hugePng[18] = char(0x86), hugePng[19] = char(0xa0);
    hugePng[20] = 0, hugePng[21] = 1, hugePng[22] = char(0x86), hugePng[23] = char(0xa0);

    struct Case {
        const char* name;
        QByteArray bytes;
        PictureFormat format;
    } cases[] = {
        {"empty jpeg", {}, PictureFormat::Jpeg},
        {"text as jpeg", "not a picture at all", PictureFormat::Jpeg},
        {"png as jpeg", png, PictureFormat::Jpeg},
        {"jpeg header only", jpeg.left(20), PictureFormat::Jpeg},
        {"empty bmp", {}, PictureFormat::Bmp},
        {"cut bmp", bmp.left(40), PictureFormat::Bmp},
        {"jpeg as png", jpeg, PictureFormat::Png},
        {"huge png", hugePng, PictureFormat::Png},
        {"text as tiff", "II*\0garbage", PictureFormat::Tiff},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(decodePicture(c.bytes, c.format), ImageError) << c.name;
        EXPECT_THROW(decodeJpegAt(c.format == PictureFormat::Jpeg ? c.bytes : QByteArray(), {8, 8}),
                     ImageError)
            << c.name;
    }
    // A JPEG cut short decodes as far as it goes, like any viewer shows it.
    EXPECT_EQ(decodePicture(jpeg.left(jpeg.size() / 2), PictureFormat::Jpeg).size(), QSize(64, 64));

    // Above the pixel limit nothing is decoded.
    const qint64 old = setMaxPixels(64 * 63);
    EXPECT_THROW(decodePicture(jpeg, PictureFormat::Jpeg), ImageError);
    EXPECT_THROW(decodePicture(test::bmpOf(test::photo(64, 64)), PictureFormat::Bmp), ImageError);
    setMaxPixels(old);
    EXPECT_EQ(decodePicture(jpeg, PictureFormat::Jpeg).size(), QSize(64, 64));
}

TEST(ShrinkJpeg, HalvesTheWidthUntilBothSidesFitThenKeepsOnlyASmallerEncoding)
{
    EXPECT_EQ(shrinkJpegSize({5000, 3000}, 2048), QSize(1250, 750));
    EXPECT_EQ(shrinkJpegSize({4000, 3000}, 2048), QSize(2000, 1500));
    EXPECT_EQ(shrinkJpegSize({2048, 2048}, 2048), QSize(2048, 2048));
    EXPECT_EQ(shrinkJpegSize({1, 50000}, 2048), QSize(1, 50000));  // cannot shrink: stops
    EXPECT_EQ(shrinkJpegSize({3, 50000}, 2048), QSize(1, 16667));
    EXPECT_EQ(shrinkJpegSize({100000, 1}, 2048), QSize(1562, 1));

    QByteArray empty;
    EXPECT_FALSE(ShrinkJpegBytes(empty, 2048));

    // Exactly the threshold is not larger than it: left alone, even though it is not a picture.
    QByteArray atThreshold(kShrinkThresholdBytes, 'x');
    EXPECT_FALSE(ShrinkJpegBytes(atThreshold, 2048));
    EXPECT_EQ(atThreshold, QByteArray(kShrinkThresholdBytes, 'x'));
    QByteArray notJpeg(kShrinkThresholdBytes + 1, 'x');
    EXPECT_THROW(ShrinkJpegBytes(notJpeg, 2048), ImageError);
    EXPECT_EQ(notJpeg, QByteArray(kShrinkThresholdBytes + 1, 'x'));

    // A 100 KB picture is left alone however large its sides.
    QImage plain(3000, 2000, QImage::Format_RGB32);
    plain.fill(qRgb(200, 210, 220));
    QByteArray small = test::jpegOf(plain, 90);
    ASSERT_LE(small.size(), kShrinkThresholdBytes);
    const QByteArray smallBefore = small;
    EXPECT_FALSE(ShrinkJpegBytes(small, 2048));
    EXPECT_EQ(small, smallBefore);

    QByteArray big = test::jpegOf(test::photo(5000, 3000, 8), 75);
    ASSERT_GT(big.size(), 1'000'000);
    EXPECT_TRUE(ShrinkJpegBytes(big, 2048));
    const JpegHeader header = readJpegHeader(big);
    EXPECT_EQ(QSize(header.width, header.height), QSize(1250, 750));

    // Within the limit already and encoded more tightly than the defaults: stays as it was.
    QByteArray tight = test::jpegOf(test::photo(1500, 1000, 40), 20);
    ASSERT_GT(tight.size(), kShrinkThresholdBytes);
    const QByteArray tightBefore = tight;
    EXPECT_FALSE(ShrinkJpegBytes(tight, 2048));
    EXPECT_EQ(tight, tightBefore);
}

#pragma once
// JPEG reading and writing on libjpeg(-turbo). Decoding can use the library's DCT scaling, so a
// picture that is about to be shrunk is decoded at a fraction of its size instead of whole.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace casedesk::image {

// The library's own default quality, used wherever a picture is written "with the defaults".
inline constexpr int kDefaultJpegQuality = 75;

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 colour, 4 CMYK/YCCK
};

// Reads the header only. Throws ImageError when the bytes are not a JPEG picture.
JpegHeader readJpegHeader(const QByteArray& bytes);

// Decodes the whole picture: Format_Grayscale8 for grey pictures, else Format_RGB32. The picture
// comes back upright: an Exif orientation is applied to the pixels, since a picture encoded
// again carries no Exif.
// Throws ImageError for anything that is not a decodable JPEG or is larger than maxPixels().
QImage decodeJpeg(const QByteArray& bytes);

// Decodes the picture at `size`, a size of the stored picture as readJpegHeader gives it: at the
// smallest DCT scale (n/8) that is at least that size, then resampled the rest of the way when
// the scale does not land on it. Upright as above (so width and height swap for a picture
// stored turned by a quarter).
QImage decodeJpegAt(const QByteArray& bytes, QSize size);

// Encodes as baseline JFIF; grey pictures stay grey, transparency is laid over white.
QByteArray encodeJpeg(const QImage& picture, int quality = kDefaultJpegQuality);

}  // namespace casedesk::image

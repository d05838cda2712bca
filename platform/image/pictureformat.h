#pragma once
// The picture formats attachments come in, read and written by one entry point each.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace casedesk::image {

enum class PictureFormat { Bmp, Jpeg, Png, Tiff };

// The format a file extension names (".bmp", ".jpg", ".jpeg", ".png", ".tif", ".tiff"; the
// extension in any letter case, with or without the dot); nothing for any other extension.
std::optional<PictureFormat> pictureFormatForExtension(const QString& extension);

// The extension a picture of the format is stored under: ".bmp", ".jpg", ".png", ".tif".
QString storedExtension(PictureFormat format);
// "BMP", "JPEG", "PNG", "TIFF".
QString formatName(PictureFormat format);

// The picture's size from its header, without decoding the pixels.
// Throws ImageError when the bytes are not a picture of that format.
QSize readPictureSize(const QByteArray& bytes, PictureFormat format);

// Decodes a picture (the first one of a multi-page TIFF). Black-and-white pictures come back as
// Format_Mono, palette pictures as Format_Indexed8, grey ones as Format_Grayscale8.
// Throws ImageError for anything that is not a decodable picture of that format or is larger
// than maxPixels().
QImage decodePicture(const QByteArray& bytes, PictureFormat format);

// Every page of a multi-page TIFF (all pages together within maxPixels()); one page for the
// other formats.
QList<QImage> decodePages(const QByteArray& bytes, PictureFormat format);

// Encodes with the format's default settings (see jpegcodec.h and tiffcodec.h).
QByteArray encodePicture(const QImage& picture, PictureFormat format);
// Encodes pages: any number as TIFF, exactly one for the other formats.
QByteArray encodePages(const QList<QImage>& pages, PictureFormat format);

// True for a full-colour picture; false for black and white, grey or palette pictures.
bool isFullColour(const QImage& picture);

}  // namespace casedesk::image

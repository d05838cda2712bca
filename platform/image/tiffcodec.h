#pragma once
// TIFF writing on libtiff, keeping the kind of pixels: black and white as CCITT group 4,
// grey, palette and colour pictures LZW-compressed (grey and colour with the horizontal
// predictor). Reading goes through Qt's TIFF plugin, which uses the same library.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace casedesk::image {

// Throws ImageError when the picture is null or libtiff refuses it.
QByteArray encodeTiff(const QImage& picture);
// One page per picture, in order.
QByteArray encodeTiff(const QList<QImage>& pages);

}  // namespace casedesk::image

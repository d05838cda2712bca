#pragma once
// Resizing pictures while keeping their kind of pixels: a black-and-white picture stays black
// and white, a palette picture keeps its palette, a grey one stays grey. Shrinking averages the
// covered area; the resolution is adjusted so that the printed size stays the same.

#include <QImage>
#include <QSize>

namespace casedesk::image {

// The picture resampled to `size` (at least 1 x 1). A null picture is returned as it is.
QImage resampledPicture(const QImage& picture, QSize size);

// Width and height halved (integer division), never below 1 pixel. Equal to `size` when the
// picture cannot shrink any more.
QSize halvedSize(QSize size);

// The size ResizeDib gives: `width` (at least 1) and the height width x old height / old width,
// rounded, at least 1.
QSize resizeDibSize(QSize size, int width);

// Resizes the picture to resizeDibSize(picture.size(), width). A null picture is left alone.
void ResizeDib(QImage& picture, int width);

}  // namespace casedesk::image

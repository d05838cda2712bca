#pragma once
// How large a picture the layer decodes. A picture file can claim any size in a few bytes, so
// every decoder checks the claimed size against this before it allocates a pixel.

#include <QtGlobal>

namespace casedesk::image {

// The most pixels a decoded picture may have (default 256 megapixels, 1 GiB as 32-bit pixels).
qint64 maxPixels();
// Changes the limit for the whole process (the fuzzing harness lowers it); returns the old one.
qint64 setMaxPixels(qint64 pixels);

// Throws ImageError when width x height is empty or above maxPixels().
void checkPictureSize(qint64 width, qint64 height);

}  // namespace casedesk::image

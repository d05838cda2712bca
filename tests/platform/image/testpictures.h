#pragma once
// Pictures made by the tests: photographs (smooth colour with grain, so JPEG sizes are
// realistic), drawings (thin black strokes on white), grey ramps and palette pictures.

#include <QByteArray>
#include <QImage>

namespace casedesk::test {

// A full-colour picture; `grain` 0..255 adds noise, which is what makes a JPEG large.
QImage photo(int width, int height, int grain = 24, unsigned seed = 1);
// Black one-pixel strokes on white, as Format_Mono with the table {white, black}.
QImage drawing(int width, int height);
// A grey ramp as Format_Indexed8 with a 256-entry grey table.
QImage greyRamp(int width, int height);
// A 16-colour palette picture as Format_Indexed8.
QImage palettePicture(int width, int height);

QByteArray jpegOf(const QImage& picture, int quality);
QByteArray bmpOf(const QImage& picture);

}  // namespace casedesk::test

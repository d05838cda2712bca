#include "platform/image/resize.h"

#include "platform/image/limits.h"

#include <algorithm>
#include <limits>

namespace casedesk::image {
namespace {

int luminance(QRgb colour)
{
    return qGray(colour);
}

// Black-and-white again after an area-averaged resize. A pixel takes the dark colour when the
// area behind it was at least about 40% dark, so one-pixel strokes of a drawing survive halving.
QImage toTwoColours(const QImage& grey, QList<QRgb> table)
{
    if (table.size() < 2)
        table = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    const int darkIndex = luminance(table[0]) <= luminance(table[1]) ? 0 : 1;
    const int dark = luminance(table[darkIndex]);
    const int light = luminance(table[1 - darkIndex]);
    const int threshold = dark + (light - dark) * 6 / 10;

    QImage out(grey.size(), QImage::Format_Mono);
    if (out.isNull())
        return out;
    out.setColorTable(table.mid(0, 2));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* line = out.scanLine(y);
        std::fill_n(line, out.bytesPerLine(), uchar(0));
        for (int x = 0; x < grey.width(); ++x) {
            const int index = in[x] < threshold ? darkIndex : 1 - darkIndex;
            if (index == 1)
                line[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return out;
}

}  // namespace

QImage resampledPicture(const QImage& picture, QSize size)
{
    if (picture.isNull())
        return picture;
    size = size.expandedTo(QSize(1, 1));
    if (size == picture.size())
        return picture;
    checkPictureSize(size.width(), size.height());

    QImage out;
    switch (picture.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            out = toTwoColours(picture.convertToFormat(QImage::Format_Grayscale8)
                                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_Grayscale8),
                               picture.colorTable());
            break;
        case QImage::Format_Indexed8: {
            const QImage::Format direct =
                picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
            out = picture.convertToFormat(direct)
                      .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_Indexed8, picture.colorTable(), Qt::ThresholdDither);
            break;
        }
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
            out = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(picture.format());
            break;
        default:
            out = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            break;
    }
    if (out.isNull())
        return out;
    // The same paper size: fewer pixels per metre.
    if (picture.dotsPerMeterX() > 0)
        out.setDotsPerMeterX(
            std::max(1, int(qint64(picture.dotsPerMeterX()) * size.width() / picture.width())));
    if (picture.dotsPerMeterY() > 0)
        out.setDotsPerMeterY(
            std::max(1, int(qint64(picture.dotsPerMeterY()) * size.height() / picture.height())));
    return out;
}

QSize halvedSize(QSize size)
{
    return QSize(std::max(1, size.width() / 2), std::max(1, size.height() / 2));
}

QSize resizeDibSize(QSize size, int width)
{
    width = std::max(1, width);
    if (size.width() <= 0 || size.height() <= 0)
        return QSize(width, 1);
    // Rounded half up, in integers so no large picture loses precision.
    const qint64 height = (2 * qint64(width) * size.height() + size.width()) / (2 * qint64(size.width()));
    return QSize(width, int(std::clamp<qint64>(height, 1, std::numeric_limits<int>::max())));
}

void ResizeDib(QImage& picture, int width)
{
    if (picture.isNull())
        return;
    picture = resampledPicture(picture, resizeDibSize(picture.size(), width));
}

}  // namespace casedesk::image

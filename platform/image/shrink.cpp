#include "platform/image/shrink.h"

#include "platform/image/jpegcodec.h"
#include "platform/image/resize.h"

namespace casedesk::image {

QSize shrinkJpegSize(QSize size, int limit)
{
    while (size.width() > limit || size.height() > limit) {
        const QSize next = resizeDibSize(size, size.width() / 2);
        if (next == size)
            break;
        size = next;
    }
    return size;
}

bool ShrinkJpegBytes(QByteArray& content, int limit)
{
    if (content.size() <= kShrinkThresholdBytes)
        return false;
    const JpegHeader header = readJpegHeader(content);
    // The halvings are only arithmetic: the picture is decoded once, straight at its final size.
    const QSize target = shrinkJpegSize(QSize(header.width, header.height), limit);
    QByteArray encoded = encodeJpeg(decodeJpegAt(content, target));
    if (encoded.size() >= content.size())
        return false;
    content = std::move(encoded);
    return true;
}

}  // namespace casedesk::image

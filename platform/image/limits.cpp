#include "platform/image/limits.h"

#include "platform/image/imageerror.h"

#include <atomic>

namespace casedesk::image {
namespace {

std::atomic<qint64> g_maxPixels{qint64(256) * 1024 * 1024};

}  // namespace

qint64 maxPixels()
{
    return g_maxPixels.load();
}

qint64 setMaxPixels(qint64 pixels)
{
    return g_maxPixels.exchange(pixels);
}

void checkPictureSize(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        throw ImageError(QStringLiteral("圖片大小錯誤 (%1 x %2)").arg(width).arg(height));
    if (width > maxPixels() / height)
        throw ImageError(QStringLiteral("圖片過大,無法處理 (%1 x %2)").arg(width).arg(height));
}

}  // namespace casedesk::image

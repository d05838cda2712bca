#include "framework/core/jpegresource.h"

#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"

#include <QFile>

namespace casedesk {

void LoadJpegResource(QImage& image, const QString& resourceName)
{
    QFile resource(QStringLiteral(":/rcdata/") + resourceName);
    if (resourceName.isEmpty() || !resource.open(QIODevice::ReadOnly))
        throw image::ImageError(QStringLiteral("找不到程式內的圖片資源: %1").arg(resourceName));
    image = image::decodeJpeg(resource.readAll());
}

}  // namespace casedesk

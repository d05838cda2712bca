#include "framework/gui/blobpicture.h"

#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "platform/image/shrink.h"

namespace casedesk {

bool ShrinkJpegBlob(data::Field& field, int limit)
{
    if (field.IsNull())
        return false;
    QByteArray content = field.AsBytes();
    if (!image::ShrinkJpegBytes(content, limit))
        return false;
    field.setAsBytes(content);
    return true;
}

}  // namespace casedesk

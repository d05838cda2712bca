#pragma once
// Shrinking a JPEG picture stored in a dataset's blob field (account and certificate pictures).

namespace casedesk::data {
class Field;
}

namespace casedesk {

// Does nothing for a null field. Else the stored content goes through image::ShrinkJpegBytes
// (content over 102400 bytes is halved in width while its width or height exceeds `limit`, then
// encoded as JPEG again) and is written back only when the new encoding is smaller; the dataset
// must then be in edit or insert mode. True when the field was replaced. Throws
// image::ImageError, leaving the field alone, when the stored content is not a decodable JPEG.
bool ShrinkJpegBlob(data::Field& field, int limit);

}  // namespace casedesk

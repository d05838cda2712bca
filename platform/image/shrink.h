#pragma once
// Shrinking stored JPEG pictures (account and certificate pictures) before they are sent.

#include <QByteArray>
#include <QSize>

namespace casedesk::image {

// Content at most this large is left alone.
inline constexpr qsizetype kShrinkThresholdBytes = 102400;

// The size a picture of `size` ends at when its width is halved with ResizeDib while its width
// or height is greater than `limit`. Stops when the picture no longer shrinks (1 pixel wide).
QSize shrinkJpegSize(QSize size, int limit);

// Does nothing for content of at most kShrinkThresholdBytes (empty included). Else the content
// is read as a JPEG picture, reduced to shrinkJpegSize(size, limit), encoded as JPEG with the
// default settings, and replaces `content` only when that encoding is smaller. True when it was
// replaced. Throws ImageError, leaving the content as it was, when it is not a decodable JPEG.
//
// A stored field is handled by passing its bytes and writing them back when this returns true.
bool ShrinkJpegBytes(QByteArray& content, int limit);

}  // namespace casedesk::image

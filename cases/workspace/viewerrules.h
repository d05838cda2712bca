#pragma once
// What the attachment viewer decides without a window: which attachments it shows itself, the
// zoom steps of its toolbar, and the refusal of an empty attachment.

#include <QString>

namespace casedesk::viewer {

inline constexpr int kMinZoomPercent = 2;
inline constexpr int kMaxZoomPercent = 1000;  // the zoom spin edit and the zoom-in step
inline constexpr int kLargestZoom = 5000;     // the viewer itself (fit modes)

// True for the extensions shown in a viewer tab (any letter case): BMP, JPG, PNG, TIF. Every
// other attachment goes to its default program.
bool IsViewerExtension(const QString& extension);

// "拉近": doubled, at most 1000. "拉遠": halved (integer division), at least 2.
int ZoomInPercent(int percent);
int ZoomOutPercent(int percent);
// The zoom typed into the spin edit; 100 when the text is not a number.
int ZoomPercentFromText(const QString& text);

// Thrown (as std::runtime_error) for an attachment without content.
QString EmptyAttachmentMessage();
// Throws the empty-attachment error when size is 0.
void CheckAttachmentSize(qint64 size);

}  // namespace casedesk::viewer

#pragma once
// Reading a built frame back: its primitives from the controls themselves (for the trace of the
// real controllers, and to check them against the recording controller), and its sheets as
// pictures.

#include "ebook/primitive.h"

#include <QImage>
#include <QString>

#include <vector>

namespace casedesk::ebook {

class TEBookFrame;

// The primitives of a frame built by the edit or view controller, in creation order.
std::vector<EBookPrimitive> CollectPrimitives(const TEBookFrame& frame);

// Sheet index (0-based) drawn as it shows, the whole content, not only the visible part.
QImage RenderSheet(const TEBookFrame& frame, int index);

}  // namespace casedesk::ebook

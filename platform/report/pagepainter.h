#pragma once
// Draws one laid-out page on any paint device.

#include "platform/report/prepared.h"

class QPainter;

namespace casedesk::report {

// The painter's origin must be the paper's top-left corner; dotsPerMm is how many of the
// painter's units make one millimetre (a 1200 dpi PDF: 1200 / 25.4).
void paintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);

}  // namespace casedesk::report

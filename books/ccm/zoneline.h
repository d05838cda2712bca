#pragma once
// The zone line that opens the carbon-dioxide and dry-powder tables: 200 pixels in, the zone
// name (an inset editor 140 wide) and the installation kind as three check boxes (total
// flooding, local application, mobile), then one row down. Four elements.

#include "ebook/controler.h"

namespace casedesk::books {

void AddZoneLine(ebook::TEBookControler& c);

}  // namespace casedesk::books

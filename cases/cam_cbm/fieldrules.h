#pragma once
// Before-post rules the plan-review and site-inspection datasets share, on their fields.

#include "platform/data/clientdataset.h"

namespace casedesk::cases {

// The district field takes the district of the address (DistrictFromAddress); cleared when the
// address names none.
void SetDistrictFromAddress(const data::Field* address, data::Field* district);
// A floor designation stored as StoredFloorLevel gives it.
void StoreFloorLevel(data::Field* level);
// An empty text is stored as null.
void ClearEmptyText(data::Field* text);

}  // namespace casedesk::cases

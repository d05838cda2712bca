/*
 * Adjusts field values in place before a record is posted, writing or clearing a field according
 * to the shared case rules.
 */
#include "cases/cam_cbm/fieldrules.h"

#include "cases/cam_cbm/caserules.h"

namespace casedesk::cases {

void SetDistrictFromAddress(const data::Field* address, data::Field* district)
{
    const QString found = DistrictFromAddress(address->AsString());
    if (found.isNull())
        district->Clear();
    else
        district->setAsString(found);
}

void StoreFloorLevel(data::Field* level)
{
    const QString typed = level->AsString();
    const QString stored = StoredFloorLevel(typed);
    // Text already in stored form is not written again, so the field is left untouched.
    if (stored != typed)
        level->setAsString(stored);
}

void ClearEmptyText(data::Field* text)
{
    if (!text->IsNull() && text->AsString().isEmpty())
        text->Clear();
}

}  // namespace casedesk::cases

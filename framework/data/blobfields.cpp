#include "framework/data/blobfields.h"

namespace casedesk {

void CopyBlobField(data::Field* aTarget, const data::Field* aSource)
{
    if (aSource->IsNull())
        aTarget->Clear();
    else
        aTarget->setAsBytes(aSource->AsBytes());
}

}  // namespace casedesk

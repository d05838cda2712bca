#pragma once
// Copying a stored content from one blob field to another (an upload list's file into a case's
// file record, a change request's file into its attachment).

#include "platform/data/clientdataset.h"

namespace casedesk {

// Copies the whole content of aSource into aTarget (whose dataset is being edited); a null
// source makes the target null.
void CopyBlobField(data::Field* aTarget, const data::Field* aSource);

}  // namespace casedesk

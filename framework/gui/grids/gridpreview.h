#pragma once
// What a grid view asks of the print code: the modal print preview of itself on a page. The view
// only declares the request; the print code (gridprint.cpp) answers it, so the view needs none of
// the printing and the print code alone knows the view.

#include "framework/gui/actions.h"

namespace casedesk {

class TevBaseGridView;

// The modal preview of a table view (best fit first when asked; printing is done from the
// preview).
void PrintPreviewView(TevBaseGridView& view, int paperCode, TevPrintStyles styles);

}  // namespace casedesk

// The rows the exit-sign and emergency-lighting tables share (page kinds 15 and 23).

#include "books/cam/summary/summarybook.h"

namespace casedesk::books {

// The count of lamps beside a caption cell, nHeight rows high (1 element).
void TCAMSummaryBook::AddSignCount(int nHeight)
{
    ScriptCell(500, nHeight, u"    具");
}

}  // namespace casedesk::books

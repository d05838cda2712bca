#pragma once
// A layout lint for a laid-out page (the primitives of the recording controller): bordered cells
// must stay within the page width and tile each sheet below the title without overlapping (beyond
// the shared border lines) or leaving holes; the labels and elements of a script must stay inside
// the cell that holds them.

#include "ebook/primitive.h"

#include <QRect>
#include <QString>

#include <vector>

namespace casedesk::books::test {

enum class LintKind {
    PastWidth,    // a cell reaches past the page width
    Overlap,      // two cells cover the same pixels
    Gap,          // pixels of the sheet's table no cell covers
    OutsideCell,  // a script line above or below the cell that holds it
    PastCell,     // a label or element reaching past the right edge of its cell
};

struct LintFinding {
    LintKind kind;
    int sheet = 0;
    QRect rect;
    QString text;
    int excess = 0;  // PastCell: pixels past the cell's right edge

    QString Describe() const;
};

std::vector<LintFinding> LintLayout(const std::vector<ebook::EBookPrimitive>& primitives, int nMaxWidth);

// The findings of one kind.
std::vector<LintFinding> Only(const std::vector<LintFinding>& findings, LintKind kind);

}  // namespace casedesk::books::test

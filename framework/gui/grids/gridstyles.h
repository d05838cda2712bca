#pragma once
// The looks of grid views and tree lists: one style per part of a view (a background colour, a
// text colour and a font, each optional), gathered in a style sheet. A view without a sheet
// keeps the plain look of the widget kit.
//
// GridStyleSheet is the program-wide sheet every view made by the grid factories takes. It is
// empty until the main window hands over its own sheet during its construction:
//
//   m_gridStyles = MainGridStyleSheet();
//   GridStyleSheet = &m_gridStyles;
//
// A view copies the sheet it is given, so a view never outlives the styles it paints with.

#include <QColor>
#include <QFont>

#include <optional>

namespace casedesk {

struct GridStyle {
    QColor Color;               // background; invalid: the view's own
    QColor TextColor;           // invalid: the view's own
    std::optional<QFont> Font;  // none: the view's own

    bool IsEmpty() const { return !Color.isValid() && !TextColor.isValid() && !Font; }
};

// The styles of a table view.
struct GridTableViewStyleSheet {
    GridStyle Background;   // the empty area below the last row
    GridStyle Inactive;     // selected rows while the view does not have the focus
    GridStyle Indicator;    // the row indicator left of the rows
    GridStyle Content;      // every cell, unless one of the two below says otherwise
    GridStyle ContentOdd;   // rows 1, 3, 5... (counted from 0)
    GridStyle ContentEven;  // rows 0, 2, 4...
    GridStyle FilterBox;
    GridStyle Footer;   // the summary line under the rows
    GridStyle Preview;  // the full-width text under each row
    GridStyle Group;
    GridStyle GroupByBox;
    GridStyle IncSearch;  // the text typed so far for the incremental search
    GridStyle Header;     // the column headers
    GridStyle Selection;  // selected rows while the view has the focus
};

// The styles of a tree list.
struct TreeListStyleSheetStyles {
    GridStyle Content;
    GridStyle Background;
    GridStyle Inactive;
    GridStyle Selection;
    GridStyle BandBackground;
    GridStyle BandHeader;
    GridStyle ColumnHeader;
    GridStyle ContentEven;
    GridStyle ContentOdd;
    GridStyle Footer;
    GridStyle IncSearch;
    GridStyle Indicator;
    GridStyle Preview;
};

// The program-wide table-view sheet; null until the main window sets it.
extern const GridTableViewStyleSheet* GridStyleSheet;

// The style sheet of every tree list (made on first use, the same object ever after).
const TreeListStyleSheetStyles& TreeListStyleSheet();

// Merges styles: the values `over` sets win, the others come from `under`.
GridStyle MergeStyles(const GridStyle& over, const GridStyle& under);

// The content style of a row of a table view (0-based): ContentEven or ContentOdd over Content.
GridStyle ContentStyleOfRow(const GridTableViewStyleSheet& sheet, int row);

}  // namespace casedesk

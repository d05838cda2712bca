#pragma once
// Print previews of grids: the page (a Windows paper code, landscape, fit to page) and a
// table's rows drawn page by page in the grid's own looks: the header on top of every page,
// cells aligned and wrapped as on screen (a row grows to hold its text and only splits across
// pages when it is taller than a page), tick boxes, the preview text under each row, the footer
// line when the view shows one.

#include "framework/gui/actions.h"
#include "framework/gui/grids/gridpreview.h"
#include "framework/gui/grids/gridstyles.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace casedesk {

class TevBaseGridView;

// The page of a paper code (9 A4, 8 A3, 11 A5, 13 B5, 1 letter, 5 legal; others A4) and the
// orientation asked by the styles.
void ConfigurePrinter(QPrinter& printer, int paperCode, TevPrintStyles styles);

// How one part of a printed table looks.
struct PrintStyle {
    QColor background = Qt::white;
    QColor text = Qt::black;
    QFont font;
};

// The looks of the parts of a printed table.
struct PrintLook {
    PrintStyle header;
    PrintStyle contentEven;  // printed rows 0, 2, 4...
    PrintStyle contentOdd;   // printed rows 1, 3, 5...
    PrintStyle footer;
    PrintStyle preview;
};

// The look of a view with the given style sheet and font (the view's own font, which parts
// without a font of their own take). Without a sheet: the plain look, black on white with the
// header and footer bold. With one: each part's colours and font as the sheet sets them; unset
// colours print black on white, except the preview text, blue as on screen.
PrintLook PrintLookOf(const GridTableViewStyleSheet* sheet, const QFont& viewFont);
// The table-view sheet that prints a tree list's style sheet (column header, content, footer,
// preview).
GridTableViewStyleSheet TreeListPrintSheet(const TreeListStyleSheetStyles& tree);

// What a printed table shows. Only the first four members are needed; the others default to a
// plain table of left-aligned texts.
struct PrintTable {
    QStringList headers;
    std::vector<int> widths;  // pixels on screen
    std::vector<QStringList> rows;
    QStringList footer;  // empty: no footer line
    bool headerShown = true;

    // Per column; a missing entry: left-aligned text on the row's colour.
    std::vector<Qt::Alignment> alignments;
    std::vector<QColor> columnColors;  // the column's own background (the read-only colour)
    std::vector<bool> checkBoxes;      // a tick box, ticked when the cell's text is not empty
    // Per row; a missing entry: none.
    QStringList previews;      // the full-width text under the row
    std::vector<int> indents;  // screen pixels the first column's content moves right (tree levels)

    std::optional<PrintLook> look;  // none: the plain look in the application's font
};
// The rows of a table view as it shows them (sort order, shown columns in their order, widths,
// alignments, tick boxes, read-only colour, preview text, the footer when shown) in its looks.
PrintTable PrintTableOf(const TevBaseGridView& view);
// Draws the table on the printer's pages; fit: scaled to the page width. Returns the page count.
int RenderTable(const PrintTable& table, QPrinter& printer, bool fit);
// Draws a widget (a chart) on one page, scaled to fit when asked.
void RenderWidget(QWidget& widget, QPrinter& printer, bool fit);

// The modal preview of a table made by its owner (a tree list).
void PrintPreviewTable(QWidget& owner, const PrintTable& table, int paperCode, TevPrintStyles styles);
// The modal preview of any other view drawn as a widget.
void PrintPreviewWidget(QWidget& widget, int paperCode, TevPrintStyles styles);

}  // namespace casedesk

#pragma once
// Print previews of grids: the page (a Windows paper code, landscape, fit to page) and a
// table's rows drawn page by page, with the footer line when the view shows one.

#include "framework/gui/actions.h"

#include <QString>
#include <QStringList>

#include <vector>

class QPrinter;
class QWidget;

namespace casedesk {

class TevBaseGridView;

// The page of a paper code (9 A4, 8 A3, 11 A5, 13 B5, 1 letter, 5 legal; others A4) and the
// orientation asked by the styles.
void ConfigurePrinter(QPrinter& printer, int paperCode, TevPrintStyles styles);

// What a printed table shows.
struct PrintTable {
    QStringList headers;
    std::vector<int> widths;  // pixels on screen
    std::vector<QStringList> rows;
    QStringList footer;  // empty: no footer line
};
PrintTable PrintTableOf(const TevBaseGridView& view);
// Draws the table on the printer's pages; fit: scaled to the page width. Returns the page count.
int RenderTable(const PrintTable& table, QPrinter& printer, bool fit);
// Draws a widget (a chart or a tree) on one page, scaled to fit when asked.
void RenderWidget(QWidget& widget, QPrinter& printer, bool fit);

// The modal preview of a table view (printing is done from the preview).
void PrintPreviewView(TevBaseGridView& view, int paperCode, TevPrintStyles styles);
// The modal preview of any other view drawn as a widget.
void PrintPreviewWidget(QWidget& widget, int paperCode, TevPrintStyles styles);

}  // namespace casedesk

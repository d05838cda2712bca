/*
 * Copies what a grid view shows into a plain table of texts, widths and styles, then paints that
 * copy onto printer pages behind a print preview. PrintPreviewView takes the snapshot with
 * PrintTableOf, and runPreview hands the printer to RenderTable whenever the dialog wants its
 * pages, so a repaint never reads the model again. RenderTable scales the painter so that all
 * layout below it is counted in screen pixels at 96 to the inch. TablePainter then walks the rows
 * from top to bottom, sharing one vertical position, m_y, between its drawing and its page breaks.
 * Widgets take a shorter path through RenderWidget, which draws the live widget on a single page.
 */
#include "framework/gui/grids/gridprint.h"

#include "framework/gui/grids/gridmenus.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/lookandfeel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace casedesk {

// A code without a case of its own falls back to A4, and anything without psLandScape is portrait.
// runPreview calls this before the dialog exists, so the first layout already has the right paper.
void ConfigurePrinter(QPrinter& printer, int paperCode, TevPrintStyles styles)
{
    QPageSize::PageSizeId id = QPageSize::A4;
    switch (paperCode) {
        case 1:
            id = QPageSize::Letter;
            break;
        case 5:
            id = QPageSize::Legal;
            break;
        case 8:
            id = QPageSize::A3;
            break;
        case 11:
            id = QPageSize::A5;
            break;
        case 13:
            id = QPageSize::B5;
            break;
        default:
            break;
    }
    printer.setPageSize(QPageSize(id));
    printer.setPageOrientation((styles & psLandScape) ? QPageLayout::Landscape : QPageLayout::Portrait);
}

namespace {

constexpr QRgb kGridLineColor = 0xff808080;
constexpr double kGridLineWidth = 0.75;  // screen pixels
constexpr int kCellPadding = 3;          // left/right and top/bottom of a cell's text
constexpr int kPreviewLeftIndent = 20;   // as the preview band on screen
constexpr int kPreviewRightIndent = 5;
constexpr int kPreviewPadding = 2;
constexpr int kCheckBoxSize = 13;

// Fills every gap of a grid style: white behind, defaultText for the letters and the view's font.
// The painter can therefore use the colours and the font without testing them.
PrintStyle partStyle(const GridStyle& part, const QFont& viewFont, const QColor& defaultText = Qt::black)
{
    PrintStyle style;
    style.background = part.Color.isValid() ? part.Color : QColor(Qt::white);
    style.text = part.TextColor.isValid() ? part.TextColor : defaultText;
    style.font = part.Font ? *part.Font : viewFont;
    return style;
}

// The painter is scaled to screen pixels: a font keeps its screen size as a pixel size (a point
// size would be taken at the printer's resolution and then scaled a second time).
QFont screenFont(QFont font)
{
    // A font set in points reports a pixel size of -1, so its resolved size is asked for instead;
    // 9 points on a 96 dpi screen become 12 pixels. The floor of 1 is there because Qt refuses a
    // pixel size of zero or less.
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return font;
}

PrintStyle onScreenPixels(PrintStyle style)
{
    style.font = screenFont(style.font);
    return style;
}

// Line breaks of a cell's text as the screen shows them.
QString withLineSeparators(QString text)
{
    // The pair must go first: replaced one character at a time, "a\r\nb" would get two breaks and
    // an empty line between them. QTextLayout breaks at a line separator but not at a plain
    // newline.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// A text laid out in a width, wrapped at word boundaries (or anywhere in a word too long for
// the width), as the cells on screen wrap.
class TextBlock {
public:
    // Lays the lines out one below another, m_height being both the place of the next line and, at
    // the end, the height of the whole text. Only the horizontal alignment is used here; drawText
    // places the block vertically.
    TextBlock(const QString& text, const QFont& font, QPaintDevice* device, double width, Qt::Alignment align)
        : m_layout(withLineSeparators(text), font, device)
    {
        QTextOption option(align & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            // A column narrower than its padding gives a negative width (5 - 6 = -1), so the line
            // gets at least one pixel.
            line.setLineWidth(std::max(1.0, width));
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
    }
    double Height() const { return m_height; }
    void Draw(QPainter& p, QPointF topLeft) const { m_layout.draw(&p, topLeft); }

private:
    QTextLayout m_layout;
    double m_height = 0;
};

// Draws a table's rows on pages: one row at a time, the header on top of every page.
class TablePainter {
public:
    // Keeps references to the table, the printer and the painter, which must outlive it. The
    // painter must already be begun and scaled, with the page size given in the scaled units.
    TablePainter(const PrintTable& table, QPrinter& printer, QPainter& painter, double pageWidth,
                 double pageHeight)
        : m_table(table), m_printer(printer), m_p(painter), m_pageWidth(pageWidth), m_pageHeight(pageHeight)
    {
        const PrintLook look = table.look ? *table.look : PrintLookOf(nullptr, QGuiApplication::font());
        m_header = onScreenPixels(look.header);
        m_even = onScreenPixels(look.contentEven);
        m_odd = onScreenPixels(look.contentOdd);
        m_footer = onScreenPixels(look.footer);
        m_preview = onScreenPixels(look.preview);
        double x = 0;
        // Running sum of the widths: 50, 80 and 40 give left edges 0, 50 and 130 and a total of
        // 170.
        for (int w : table.widths) {
            m_left.push_back(x);
            x += w;
        }
        m_tableWidth = std::min(x, pageWidth);
        // Measured once, since each page repeats the same header. It has to come after the styles
        // and m_left are filled, because lineHeight reads both.
        m_headerHeight = table.headerShown ? lineHeight(table.headers, m_header, Qt::AlignCenter) : 0;
    }

    // Gives the number of pages, at least one even for a table without rows, as the first page is
    // started before the rows are looked at. The footer is printed once, below the last row.
    int Print()
    {
        startPage();
        for (size_t r = 0; r < m_table.rows.size(); ++r)
            printRow(r);
        if (!m_table.footer.isEmpty()) {
            const double height = lineHeight(m_table.footer, m_footer, Qt::AlignRight);
            // The footer moves to a new page whole when it does not fit. With nothing but the
            // header on the page a move would gain no room, so it stays.
            if (m_y + height > m_pageHeight && m_y > m_headerHeight) {
                m_printer.newPage();
                startPage();
            }
            drawLine(m_table.footer, m_footer, Qt::AlignRight, m_y, height);
            m_y += height;
        }
        return m_pages;
    }

private:
    size_t columns() const { return m_table.widths.size(); }
    // A column that starts at or past the right edge is left out; one that starts before it is
    // drawn and cut by the clip. On a page 700 wide, a column at 650 of width 100 shows its first
    // 50 pixels and the one at 750 is skipped.
    bool printed(size_t c) const { return m_left[c] < m_pageWidth; }
    // A list shorter than the columns gives empty text instead of reading past its end.
    QString textOf(const QStringList& texts, size_t c) const { return texts.value(static_cast<int>(c)); }
    // The column's alignment; vertical, when given, replaces its vertical part.
    Qt::Alignment alignmentOf(size_t c, Qt::Alignment vertical = Qt::Alignment()) const
    {
        const Qt::Alignment align = c < m_table.alignments.size() ? m_table.alignments[c] : Qt::Alignment();
        if (!vertical)
            vertical = align & Qt::AlignVertical_Mask ? align & Qt::AlignVertical_Mask : Qt::AlignVCenter;
        return (align & Qt::AlignHorizontal_Mask ? align & Qt::AlignHorizontal_Mask : Qt::AlignLeft) |
               vertical;
    }
    bool isCheckBox(size_t c) const { return c < m_table.checkBoxes.size() && m_table.checkBoxes[c]; }
    // Only the first column is indented. The header and footer are measured with row SIZE_MAX,
    // which is past any list and so gives 0.
    int indentOf(size_t row, size_t c) const
    {
        return c == 0 && row < m_table.indents.size() ? m_table.indents[row] : 0;
    }
    double textWidth(size_t c, int indent = 0) const
    {
        return m_table.widths[c] - 2.0 * kCellPadding - indent;
    }

    // The height of a line of cells (header, row or footer): its tallest text, at least one line.
    double lineHeight(const QStringList& texts, const PrintStyle& style, Qt::Alignment align,
                      size_t row = SIZE_MAX) const
    {
        double height = QFontMetricsF(style.font, m_p.device()).height();
        for (size_t c = 0; c < columns(); ++c) {
            if (!printed(c) || (row != SIZE_MAX && isCheckBox(c)))
                continue;
            const TextBlock text(textOf(texts, c), style.font, m_p.device(), textWidth(c, indentOf(row, c)),
                                 align);
            height = std::max(height, text.Height());
        }
        return std::ceil(height + 2 * kCellPadding);
    }

    // Zero means no band at all, which drawRow tests before it draws one.
    double previewHeight(const QString& text) const
    {
        if (text.isEmpty())
            return 0;
        const TextBlock block(text, m_preview.font, m_p.device(), previewTextWidth(), Qt::AlignLeft);
        return std::ceil(block.Height() + 2 * kPreviewPadding);
    }
    // Taken from the table's width capped at the page, so the band's text wraps inside the page
    // even when columns run off it: 600 - 20 - 5 = 575.
    double previewTextWidth() const { return m_tableWidth - kPreviewLeftIndent - kPreviewRightIndent; }

    // Does not ask the printer for a page: the first one exists once the painter has begun, and
    // for the others the caller must call newPage just before.
    void startPage()
    {
        ++m_pages;
        m_y = 0;
        if (m_table.headerShown) {
            drawLine(m_table.headers, m_header, Qt::AlignCenter, 0, m_headerHeight);
            m_y = m_headerHeight;
        }
    }

    // Measures the row, decides whether it starts on this page or the next, then draws it whole or
    // in slices. The stripe follows the row's index in the table, so it does not start over on a
    // new page.
    void printRow(size_t r)
    {
        const QStringList& texts = m_table.rows[r];
        const PrintStyle& style = r % 2 == 0 ? m_even : m_odd;
        const QString preview = m_table.previews.value(static_cast<int>(r));
        const double cells = lineHeight(texts, style, Qt::AlignLeft, r);
        const double band = previewHeight(preview);
        const double height = cells + band;
        const double room = m_pageHeight - m_headerHeight;
        // A row that fits on a page never splits: it moves to the next page whole.
        const double oneLine = QFontMetricsF(style.font, m_p.device()).height() + 2 * kCellPadding;
        // With a page of 1000 and a header of 20, a row of 300 at 800 moves on, as it fits the 980
        // of a fresh page. A row of 1500 fits nowhere and starts at 800 to use the 200 left, but
        // at 990 it moves, since the 10 left cannot show one line. The test on the header height
        // keeps a page from being left with a header alone.
        if (m_y + height > m_pageHeight && m_y > m_headerHeight &&
            (height <= room || m_pageHeight - m_y < oneLine)) {
            m_printer.newPage();
            startPage();
        }
        if (m_y + height <= m_pageHeight) {
            drawRow(r, style, preview, m_y, cells, band);
            m_y += height;
            return;
        }
        // Taller than the room left on a page: printed in slices, one page after another, its
        // cells' texts from the top so the short ones show on the row's first page.
        for (double done = 0;;) {
            const double slice = m_pageHeight - m_y;
            m_p.save();
            // This clip replaces the page's clip until the restore. It keeps the shifted row from
            // painting over the header, and the extra pixel on either side leaves room for the
            // outer border lines.
            m_p.setClipRect(QRectF(-1, m_y, m_pageWidth + 2, slice));
            drawRow(r, style, preview, m_y - done, cells, band, Qt::AlignTop);
            m_p.restore();
            done += slice;
            if (done >= height) {
                // The last slice is usually longer than what was left of the row, so the excess is
                // given back: in the example done reaches 2160, 660 too much, and the next row
                // starts at 340.
                m_y = m_pageHeight - (done - height);
                return;
            }
            m_printer.newPage();
            startPage();
        }
    }

    // cells and band are the heights printRow measured, and top may lie above the page when a
    // later slice is drawn. vertical is given for sliced rows, where centred text would land in
    // the middle of the row, perhaps pages further on.
    void drawRow(size_t r, const PrintStyle& style, const QString& preview, double top, double cells,
                 double band, Qt::Alignment vertical = Qt::Alignment())
    {
        const QStringList& texts = m_table.rows[r];
        for (size_t c = 0; c < columns(); ++c) {
            if (!printed(c))
                continue;
            const QRectF cell(m_left[c], top, m_table.widths[c], cells);
            // A column's own colour wins over the stripe of the row.
            const QColor own = c < m_table.columnColors.size() ? m_table.columnColors[c] : QColor();
            m_p.fillRect(cell, own.isValid() ? own : style.background);
            const int indent = indentOf(r, c);
            // Any text in a check box column means ticked; PrintTableOf leaves the text empty
            // otherwise.
            if (isCheckBox(c))
                drawCheckBox(cell.adjusted(indent, 0, 0, 0), alignmentOf(c, vertical),
                             !textOf(texts, c).isEmpty(), style);
            else
                drawText(textOf(texts, c), style,
                         cell.adjusted(kCellPadding + indent, kCellPadding, -kCellPadding, -kCellPadding),
                         alignmentOf(c, vertical));
            // Drawn after the fill, because half of the line lies inside the cell. The next cell's
            // fill covers half of the shared edge, and its own border draws that edge again.
            drawBorder(cell);
        }
        if (band > 0) {
            const QRectF area(0, top + cells, m_tableWidth, band);
            m_p.fillRect(area, m_preview.background);
            drawText(
                preview, m_preview,
                area.adjusted(kPreviewLeftIndent, kPreviewPadding, -kPreviewRightIndent, -kPreviewPadding),
                Qt::AlignLeft | Qt::AlignTop);
            drawBorder(area);
        }
    }

    // Draws a header or footer line, which has neither indents nor check boxes. One alignment
    // holds for all its cells, whatever the columns use.
    void drawLine(const QStringList& texts, const PrintStyle& style, Qt::Alignment align, double top,
                  double height)
    {
        for (size_t c = 0; c < columns(); ++c) {
            if (!printed(c))
                continue;
            const QRectF cell(m_left[c], top, m_table.widths[c], height);
            m_p.fillRect(cell, style.background);
            drawText(textOf(texts, c), style,
                     cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding),
                     align | Qt::AlignVCenter);
            drawBorder(cell);
        }
    }

    void drawText(const QString& text, const PrintStyle& style, const QRectF& area, Qt::Alignment align)
    {
        if (text.isEmpty() || area.width() <= 0)
            return;
        // Laid out again with the font, device and width lineHeight measured with, so the lines
        // break at the same places and fit the height found there. A change of padding here must
        // be made in textWidth too.
        const TextBlock block(text, style.font, m_p.device(), area.width(), align);
        double top = area.top();
        if (align & Qt::AlignVCenter)
            top += (area.height() - block.Height()) / 2;
        else if (align & Qt::AlignBottom)
            top = area.bottom() - block.Height();
        // The layout draws in the painter's current pen, so the colour has to be set before Draw.
        m_p.setPen(style.text);
        block.Draw(m_p, QPointF(area.left(), top));
    }

    // Centres the box unless the alignment says left or right, and vertically unless it says top.
    // In a sliced row the box thus stands beside the first line of the texts.
    void drawCheckBox(const QRectF& cell, Qt::Alignment align, bool ticked, const PrintStyle& style)
    {
        double x = cell.center().x() - kCheckBoxSize / 2.0;
        if (align & Qt::AlignLeft)
            x = cell.left() + kCellPadding;
        else if (align & Qt::AlignRight)
            x = cell.right() - kCellPadding - kCheckBoxSize;
        const double y =
            align & Qt::AlignTop ? cell.top() + kCellPadding : cell.center().y() - kCheckBoxSize / 2.0;
        const QRectF box(x, y, kCheckBoxSize, kCheckBoxSize);
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setPen(QPen(style.text, 1));
        m_p.setBrush(Qt::white);
        m_p.drawRect(box);
        if (ticked) {
            QPen tick(style.text, 2);
            tick.setCapStyle(Qt::RoundCap);
            tick.setJoinStyle(Qt::RoundJoin);
            m_p.setPen(tick);
            // The three corners of the tick, measured from the top left of the 13 pixel box.
            const QPointF marks[] = {box.topLeft() + QPointF(3, 6.5), box.topLeft() + QPointF(5.5, 9.5),
                                     box.topLeft() + QPointF(10, 3.5)};
            m_p.drawPolyline(marks, 3);
        }
        m_p.restore();
    }

    // Saves and restores around itself so that its pen and brush do not leak into the next text or
    // fill.
    void drawBorder(const QRectF& cell)
    {
        m_p.save();
        m_p.setPen(QPen(QColor::fromRgb(kGridLineColor), kGridLineWidth));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(cell);
        m_p.restore();
    }

    const PrintTable& m_table;
    QPrinter& m_printer;
    QPainter& m_p;
    const double m_pageWidth;
    const double m_pageHeight;
    // Their fonts are already in pixel sizes, so measuring and drawing use the same font.
    PrintStyle m_header, m_even, m_odd, m_footer, m_preview;
    // The left edge of each column, one entry for every width.
    std::vector<double> m_left;
    double m_tableWidth = 0;
    double m_headerHeight = 0;
    // Where the next row or footer goes, counted from the top of the current page and past what is
    // already drawn.
    double m_y = 0;
    int m_pages = 0;
};

}  // namespace

// Without a style sheet only the fonts are set, bold for header and footer, and the colours stay
// as PrintLook starts them. With one, each part is completed by partStyle.
PrintLook PrintLookOf(const GridTableViewStyleSheet* sheet, const QFont& viewFont)
{
    PrintLook look;
    if (!sheet) {
        QFont bold = viewFont;
        bold.setBold(true);
        look.header.font = look.footer.font = bold;
        look.contentEven.font = look.contentOdd.font = look.preview.font = viewFont;
        return look;
    }
    look.header = partStyle(sheet->Header, viewFont);
    // Rows 0 and 1 are asked for as samples of the even and odd rows, which is the split printRow
    // makes.
    look.contentEven = partStyle(ContentStyleOfRow(*sheet, 0), viewFont);
    look.contentOdd = partStyle(ContentStyleOfRow(*sheet, 1), viewFont);
    look.footer = partStyle(sheet->Footer, viewFont);
    // The band shows on the content colour when the preview has none of its own.
    look.preview =
        partStyle(MergeStyles(sheet->Preview, GridStyle{sheet->Content.Color, QColor(), std::nullopt}),
                  viewFont, ui::tColor(ui::kBlueTextColor));
    return look;
}

// Puts a tree list's styles in the shape of a table's sheet, so that PrintLookOf can serve both.
GridTableViewStyleSheet TreeListPrintSheet(const TreeListStyleSheetStyles& tree)
{
    GridTableViewStyleSheet sheet;
    sheet.Header = tree.ColumnHeader;
    sheet.Content = tree.Content;
    sheet.ContentEven = tree.ContentEven;
    sheet.ContentOdd = tree.ContentOdd;
    sheet.Footer = tree.Footer;
    sheet.Preview = tree.Preview;
    return sheet;
}

// Reads everything the printout needs in one pass, so the result stays valid when the view changes
// afterwards. Hidden columns and the new-item row are left out.
PrintTable PrintTableOf(const TevBaseGridView& view)
{
    PrintTable table;
    const GridDataModel* model = view.Model();
    const QHeaderView* header = view.horizontalHeader();
    const int first = model->hasNewItemRow() ? 1 : 0;
    const bool anyRow = model->rowCount() > first;
    std::vector<int> shown;
    // Goes by the visual order, so columns a person has moved print where they stand on screen;
    // shown keeps their model numbers in that order for the rows and the footer.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (c < 0 || c >= model->columnCount() || view.isColumnHidden(c))
            continue;
        shown.push_back(c);
        table.headers << model->headerData(c, Qt::Horizontal).toString();
        table.widths.push_back(view.columnWidth(c));
        // The first row below the new-item row is the sample for the column's alignment, colour
        // and check box, which then hold for all its rows. A view without rows gets left-aligned
        // columns with no colour and no boxes.
        const QModelIndex cell = model->index(anyRow ? first : 0, c);
        const QVariant align = anyRow ? model->data(cell, Qt::TextAlignmentRole) : QVariant();
        table.alignments.push_back(align.isValid() ? align.value<Qt::Alignment>()
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
        const QVariant background = anyRow ? model->data(cell, Qt::BackgroundRole) : QVariant();
        table.columnColors.push_back(background.isValid() ? background.value<QBrush>().color() : QColor());
        table.checkBoxes.push_back(anyRow && model->data(cell, Qt::CheckStateRole).isValid());
    }
    const bool previews = !view.PreviewFieldName().isEmpty();
    for (int r = first; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c : shown) {
            const QModelIndex i = model->index(r, c);
            const QVariant check = model->data(i, Qt::CheckStateRole);
            // The mark only tells the painter to tick the box. A state other than checked, a
            // partial one included, prints as an empty box.
            row << (check.isValid() ? (check.toInt() == Qt::Checked ? QStringLiteral("✓") : QString())
                                    : model->data(i).toString());
        }
        table.rows.push_back(row);
        // One entry for each row, empty ones too, so that a row and its preview share an index.
        // Without a preview field the list stays empty and printRow reads empty texts from it.
        if (previews)
            table.previews << view.PreviewText(r);
    }
    // An empty list is how Print knows that there is no footer.
    if (view.FooterShown())
        for (int c : shown)
            table.footer << view.FooterText(model->columnAt(c));
    table.look = PrintLookOf(view.GridStyles(), view.font());
    return table;
}

// Gives the number of pages painted, or 0 when the printer could not be started.
int RenderTable(const PrintTable& table, QPrinter& printer, bool fit)
{
    QPainter p;
    if (!p.begin(&printer))
        return 0;
    // Held in floating point so that the divisions by the table's width below keep their
    // fractions.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double screenToPage = printer.resolution() / 96.0;
    int total = 0;
    for (int w : table.widths)
        total += w;
    double scale = screenToPage;
    // Fitting only shrinks. At 1200 dpi the plain scale is 12.5: on a page 9600 dots wide a table
    // of 1000 pixels goes down to 9.6, while one of 500 could take 19.2 and stays at 12.5.
    if (fit && total > 0)
        scale = std::min(screenToPage, page.width() / total);
    p.scale(scale, scale);
    // The page in the painter's new units: 9600 dots at 12.5 are 768 screen pixels. The clip cuts
    // a column that runs over the right edge.
    const double pageWidth = page.width() / scale;
    const double pageHeight = page.height() / scale;
    p.setClipRect(QRectF(0, 0, pageWidth, pageHeight));
    const int pages = TablePainter(table, printer, p, pageWidth, pageHeight).Print();
    p.end();
    return pages;
}

// Prints one page only, so what does not fit is cut off. Unlike a table, a widget is also enlarged
// to fit: at 400 by 300 on a page of 9600 by 13000 dots the scale is 24, not the plain 12.5 of
// 1200 dpi.
void RenderWidget(QWidget& widget, QPrinter& printer, bool fit)
{
    QPainter p;
    if (!p.begin(&printer))
        return;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    double scale = printer.resolution() / 96.0;
    if (fit && widget.width() > 0 && widget.height() > 0)
        scale = std::min(page.width() / widget.width(), page.height() / widget.height());
    p.scale(scale, scale);
    widget.render(&p);
    p.end();
}

// The dialog asks for its pages whenever it needs them, again after a change of paper for
// instance, so paint must be able to run many times with the same result. It is held by reference,
// which works because the dialog is gone when this returns.
static void runPreview(QWidget* owner, int paperCode, TevPrintStyles styles,
                       const std::function<void(QPrinter&)>& paint)
{
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, paperCode, styles);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setWindowTitle(QStringLiteral("印表預覽"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* p) { paint(*p); });
    ExecModal(preview);
}

void PrintPreviewView(TevBaseGridView& view, int paperCode, TevPrintStyles styles)
{
    // Has to come before the snapshot, which copies the column widths. Nothing here puts the old
    // widths back when the preview closes.
    if (styles & psBestFit) {
        // Each column within its best-fit maximum (a long memo would otherwise take the page).
        view.setUpdatesEnabled(false);
        for (int c = 0; c < static_cast<int>(view.Columns().size()); ++c)
            BestFitColumn(view, c);
        view.setUpdatesEnabled(true);
    }
    // The temporary table lives until this call returns, which covers every repaint of the
    // preview.
    PrintPreviewTable(view, PrintTableOf(view), paperCode, styles);
}

// The table is captured by reference and must stay alive and unchanged until the preview closes.
void PrintPreviewTable(QWidget& owner, const PrintTable& table, int paperCode, TevPrintStyles styles)
{
    runPreview(&owner, paperCode, styles,
               [&table, styles](QPrinter& p) { RenderTable(table, p, (styles & psFit) != 0); });
}

// There is no snapshot here: each repaint of the preview renders the widget as it is at that
// moment.
void PrintPreviewWidget(QWidget& widget, int paperCode, TevPrintStyles styles)
{
    runPreview(&widget, paperCode, styles,
               [&widget, styles](QPrinter& p) { RenderWidget(widget, p, (styles & psFit) != 0); });
}

}  // namespace casedesk

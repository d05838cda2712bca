#include "framework/gui/gridprint.h"

#include "framework/gui/gridmodel.h"
#include "framework/gui/grids.h"
#include "framework/gui/modal.h"
#include "platform/data/clientdataset.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace casedesk {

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

PrintTable PrintTableOf(const TevBaseGridView& view)
{
    PrintTable table;
    const GridDataModel* model = view.Model();
    std::vector<int> shown;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!view.isColumnHidden(c)) {
            shown.push_back(c);
            table.headers << model->headerData(c, Qt::Horizontal).toString();
            table.widths.push_back(view.columnWidth(c));
        }
    const int first = model->hasNewItemRow() ? 1 : 0;
    for (int r = first; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c : shown) {
            const QModelIndex i = model->index(r, c);
            const QVariant check = model->data(i, Qt::CheckStateRole);
            row << (check.isValid() ? (check.toInt() == Qt::Checked ? QStringLiteral("✓") : QString())
                                    : model->data(i).toString());
        }
        table.rows.push_back(row);
    }
    if (view.FooterShown())
        for (int c : shown)
            table.footer << view.FooterText(model->columnAt(c));
    return table;
}

int RenderTable(const PrintTable& table, QPrinter& printer, bool fit)
{
    QPainter p;
    if (!p.begin(&printer))
        return 0;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double screenToPage = printer.resolution() / 96.0;
    int total = 0;
    for (int w : table.widths)
        total += w;
    double scale = screenToPage;
    if (fit && total > 0)
        scale = std::min(screenToPage, page.width() / total);
    p.scale(scale, scale);
    // The text keeps its screen size in the scaled (screen-pixel) coordinates; a point size
    // would be taken at the printer's resolution and then scaled a second time.
    QFont font = p.font();
    font.setPixelSize(std::max(1, QFontInfo(QGuiApplication::font()).pixelSize()));
    p.setFont(font);
    const double pageWidth = page.width() / scale;
    const double pageHeight = page.height() / scale;
    const int rowHeight = p.fontMetrics().height() + 6;
    int pages = 1;
    double y = 0;
    auto drawRow = [&](const QStringList& texts, bool bold) {
        QFont f = p.font();
        f.setBold(bold);
        p.setFont(f);
        double x = 0;
        for (size_t c = 0; c < table.widths.size() && x < pageWidth; ++c) {
            const QRectF cell(x, y, table.widths[c], rowHeight);
            p.drawRect(cell);
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       c < static_cast<size_t>(texts.size()) ? texts[static_cast<int>(c)] : QString());
            x += table.widths[c];
        }
        y += rowHeight;
    };
    drawRow(table.headers, true);
    for (const QStringList& row : table.rows) {
        if (y + rowHeight > pageHeight) {
            printer.newPage();
            ++pages;
            y = 0;
            drawRow(table.headers, true);
        }
        drawRow(row, false);
    }
    if (!table.footer.isEmpty()) {
        if (y + rowHeight > pageHeight) {
            printer.newPage();
            ++pages;
            y = 0;
        }
        drawRow(table.footer, true);
    }
    p.end();
    return pages;
}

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

static void runPreview(QWidget* owner, int paperCode, TevPrintStyles styles,
                       const std::function<void(QPrinter&)>& paint)
{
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
    if (styles & psBestFit) {
        view.setUpdatesEnabled(false);
        view.resizeColumnsToContents();
        view.setUpdatesEnabled(true);
    }
    const PrintTable table = PrintTableOf(view);
    runPreview(&view, paperCode, styles,
               [&table, styles](QPrinter& p) { RenderTable(table, p, (styles & psFit) != 0); });
}

void PrintPreviewWidget(QWidget& widget, int paperCode, TevPrintStyles styles)
{
    runPreview(&widget, paperCode, styles,
               [&widget, styles](QPrinter& p) { RenderWidget(widget, p, (styles & psFit) != 0); });
}

}  // namespace casedesk

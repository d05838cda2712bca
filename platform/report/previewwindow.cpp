#include "platform/report/previewwindow.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportoutput.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace casedesk::report {

namespace {

// Grey border around the page, in screen pixels.
constexpr int kPageBorder = 12;

}  // namespace

// The current page drawn at the window's zoom.
class PreviewPageView : public QWidget {
public:
    explicit PreviewPageView(QWidget* parent) : QWidget(parent) {}

    void setPage(const PreparedPage* page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        if (page)
            setFixedSize(static_cast<int>(page->setup.paperWidth() * zoom + 0.5),
                         static_cast<int>(page->setup.paperHeight() * zoom + 0.5));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_page)
            paintPage(painter, *m_page, m_zoom);
    }

private:
    const PreparedPage* m_page = nullptr;
    double m_zoom = 1.0;
};

PreviewWindow::PreviewWindow(std::shared_ptr<const PreparedReport> report, const PreviewOptions& options,
                             QWidget* parent)
    : QDialog(parent), m_report(std::move(report)), m_options(options)
{
    if (!m_report || m_report->pages.empty())
        throw ReportError(QStringLiteral("報表沒有任何頁面"));
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_report->name.isEmpty() ? QStringLiteral("報表預覽")
                                            : QStringLiteral("報表預覽 - %1").arg(m_report->name));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("PreviewToolBar"));
    m_print = toolbar->addAction(QStringLiteral("列印"), this, &PreviewWindow::print);
    m_print->setObjectName(QStringLiteral("actPrint"));
    m_savePdf = toolbar->addAction(QStringLiteral("存成PDF"), this, &PreviewWindow::savePdf);
    m_savePdf->setObjectName(QStringLiteral("actSavePdf"));
    toolbar->addSeparator();
    m_first = toolbar->addAction(QStringLiteral("第一頁"), this, &PreviewWindow::firstPage);
    m_first->setObjectName(QStringLiteral("actFirstPage"));
    m_prior = toolbar->addAction(QStringLiteral("上一頁"), this, &PreviewWindow::priorPage);
    m_prior->setObjectName(QStringLiteral("actPriorPage"));
    m_pageLabel = new QLabel(toolbar);
    m_pageLabel->setObjectName(QStringLiteral("lbPage"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    toolbar->addWidget(m_pageLabel);
    m_next = toolbar->addAction(QStringLiteral("下一頁"), this, &PreviewWindow::nextPage);
    m_next->setObjectName(QStringLiteral("actNextPage"));
    m_last = toolbar->addAction(QStringLiteral("最後一頁"), this, &PreviewWindow::lastPage);
    m_last->setObjectName(QStringLiteral("actLastPage"));
    toolbar->addSeparator();
    QAction* close = toolbar->addAction(QStringLiteral("關閉"), this, &QDialog::reject);
    close->setObjectName(QStringLiteral("actClose"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidgetResizable(false);
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(kPageBorder, kPageBorder, kPageBorder, kPageBorder);
    m_view = new PreviewPageView(holder);
    holderLayout->addWidget(m_view, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(holder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_scroll, 1);

    resize(900, 700);
    if (m_options.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    applyZoom();
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::pageCount() const
{
    return m_report->pageCount();
}

void PreviewWindow::showPage(int index)
{
    const int page = std::clamp(index, 0, pageCount() - 1);
    if (page != m_current) {
        m_current = page;
        applyZoom();
        m_scroll->verticalScrollBar()->setValue(0);
    }
    updateControls();
}

void PreviewWindow::applyZoom()
{
    const PreparedPage& page = m_report->pages[static_cast<size_t>(m_current)];
    const QSize viewport = m_scroll->viewport()->size();
    // Leave room for the vertical scroll bar a page zoomed to its width needs.
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    const double byWidth =
        std::max(1, viewport.width() - scrollBar - 2 * kPageBorder) / page.setup.paperWidth();
    const double byHeight = std::max(1, viewport.height() - 2 * kPageBorder) / page.setup.paperHeight();
    m_zoom = m_options.zoom == PreviewOptions::Zoom::PageWidth ? byWidth : std::min(byWidth, byHeight);
    m_view->setPage(&page, m_zoom);
    m_scroll->widget()->adjustSize();
    updateControls();
}

void PreviewWindow::updateControls()
{
    m_pageLabel->setText(QStringLiteral("第 %1 頁，共 %2 頁").arg(m_current + 1).arg(pageCount()));
    m_first->setEnabled(m_current > 0);
    m_prior->setEnabled(m_current > 0);
    m_next->setEnabled(m_current < pageCount() - 1);
    m_last->setEnabled(m_current < pageCount() - 1);
}

void PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report->name);
    printer.setFromTo(1, pageCount());
    if (m_chooser) {
        if (!m_chooser(printer))
            return;
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    try {
        printReport(*m_report, printer);
    } catch (const ReportError& error) {
        reportFailure(error.message());
    }
}

void PreviewWindow::savePdf()
{
    const QString proposed =
        (m_report->name.isEmpty() ? QStringLiteral("報表") : m_report->name) + QStringLiteral(".pdf");
    QString path;
    if (m_pdfChooser)
        path = m_pdfChooser(proposed);
    else
        path = QFileDialog::getSaveFileName(this, m_savePdf->text(), proposed, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    try {
        exportPdf(*m_report, path);
    } catch (const ReportError& error) {
        reportFailure(error.message());
    }
}

void PreviewWindow::reportFailure(const QString& message)
{
    if (m_failureReporter)
        m_failureReporter(message);
    else
        QMessageBox::warning(this, windowTitle(), message);
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyZoom();
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    applyZoom();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_PageDown:
            nextPage();
            return;
        case Qt::Key_PageUp:
            priorPage();
            return;
        case Qt::Key_Home:
            firstPage();
            return;
        case Qt::Key_End:
            lastPage();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace casedesk::report

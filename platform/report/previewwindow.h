#pragma once
// The preview of a laid-out report: one page at a time on grey, zoomed to the page width (or the
// whole page), with page navigation, a print button and a button that saves the report as PDF.

#include "platform/report/prepared.h"
#include "platform/report/report.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;

namespace casedesk::report {

class PreviewPageView;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(std::shared_ptr<const PreparedReport> report, const PreviewOptions& options,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const;
    // 0-based.
    int currentPage() const { return m_current; }
    // Screen pixels per millimetre of paper.
    double zoom() const { return m_zoom; }
    PreviewOptions::Zoom zoomMode() const { return m_options.zoom; }

    void showPage(int index);
    void firstPage() { showPage(0); }
    void priorPage() { showPage(m_current - 1); }
    void nextPage() { showPage(m_current + 1); }
    void lastPage() { showPage(pageCount() - 1); }

    // How the print button gets its printer: by default the print dialog. The chooser returns
    // false when the user cancels.
    using PrinterChooser = std::function<bool(QPrinter&)>;
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }
    // What the print button does; a failure is shown in a message box.
    void print();

    // How the PDF button gets the file to write, given the name it proposes (the report's name
    // with ".pdf"): by default a save dialog. An empty answer means cancelled.
    using PdfFileChooser = std::function<QString(const QString& proposedName)>;
    void setPdfFileChooser(PdfFileChooser chooser) { m_pdfChooser = std::move(chooser); }
    // What the PDF button does: the chosen file is written whole (or left as it was).
    void savePdf();

    // How a failure of printing or saving is shown: by default a warning box.
    using FailureReporter = std::function<void(const QString& message)>;
    void setFailureReporter(FailureReporter reporter) { m_failureReporter = std::move(reporter); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyZoom();
    void updateControls();
    void reportFailure(const QString& message);

    std::shared_ptr<const PreparedReport> m_report;
    PreviewOptions m_options;
    PrinterChooser m_chooser;
    PdfFileChooser m_pdfChooser;
    FailureReporter m_failureReporter;
    int m_current = 0;
    double m_zoom = 1.0;
    QScrollArea* m_scroll = nullptr;
    PreviewPageView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QAction* m_print = nullptr;
    QAction* m_savePdf = nullptr;
    QAction* m_first = nullptr;
    QAction* m_prior = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
};

}  // namespace casedesk::report

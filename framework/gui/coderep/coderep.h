#pragma once
// Reports built in code: a TCodeRep holds styles and pages, a TCodeReportPage stacks bands from
// top to bottom, and NewMemoText / NewMemoField place text boxes in a band. Every length is in
// millimetres. Pages, bands and boxes are named "x" followed by a new GUID key.

#include "platform/report/band.h"
#include "platform/report/pagesetup.h"
#include "platform/report/report.h"
#include "platform/report/textbox.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>

class QAbstractItemView;
class QPrinter;

namespace casedesk {

namespace data {
class ClientDataSet;
}  // namespace data

namespace report {
class DataSource;
class PreparedReport;
}  // namespace report

class TCodeRepDataSet;
class TGridDataSet;

// The engine's length unit per millimetre (FInc counts in it).
inline constexpr double kReportUnitsPerMm = 3.77953;

enum class TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// A page that stacks bands: each band factory places its band at the running top, names it and
// makes it the last band; the running top then moves down by the band's height.
class TCodeReportPage : public report::ReportPage {
public:
    TCodeReportPage();

    // The band most recently added.
    report::Band* FLastBand() const { return m_lastBand; }
    // The running top, in the engine's unit.
    double FInc() const { return m_inc; }

    report::Band* NewTitleBand(double nHeight);
    report::Band* NewPageHeaderBand(double nHeight);
    report::Band* NewHeaderBand(double nHeight);
    report::Band* NewColumnHeaderBand(double nHeight);
    // One row, no data source.
    report::Band* NewDataBand(double nHeight);
    // 1 mm high, one band per row of oDB (one row without it).
    report::Band* NewMasterDataBand(report::DataSource* oDB = nullptr);
    report::Band* NewDetailDataBand(report::DataSource* oDB = nullptr);
    report::Band* NewSubDetailDataBand(report::DataSource* oDB = nullptr);
    // The child of the last band: printed right after it.
    report::Band* NewChildBand(double nHeight);
    report::Band* NewGroupHeaderBand(double nHeight);
    report::Band* NewGroupFooterBand(double nHeight);
    report::Band* NewFooterBand(double nHeight);
    report::Band* NewColumnFooterBand(double nHeight);
    report::Band* NewReportSummaryBand(double nHeight);
    // Does not stretch.
    report::Band* NewPageFooterBand(double nHeight);

    // A page footer 1 mm high at the running top; unnamed and not made the last band.
    report::Band* NewPageFooter();
    // NewPageFooter holding, centred and as wide as its text, "------ [PAGE#] / [TotalPages#] ------"
    // with the page number and the page count filled in.
    report::Band* NewPageNumFooter();

private:
    report::Band* placeBand(report::BandKind kind, double height, bool named);

    report::Band* m_lastBand = nullptr;
    double m_inc = 0.0;
};

class TCodeRep : public QObject, public report::Report {
    Q_OBJECT
public:
    explicit TCodeRep(QObject* aOwner = nullptr);
    ~TCodeRep() override;

    // Printable width and height (mm) of the page most recently made.
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }

    TCodeReportPage* NewA3Page();
    TCodeReportPage* NewA4PortraitPage();
    TCodeReportPage* NewA4LandscapePage();
    TCodeReportPage* NewLetterPortraitPage();
    TCodeReportPage* NewA4Page() { return NewA4PortraitPage(); }
    // A page of a paper size code (1 Letter, 8 A3, 9 A4, ...) and orientation; sizes without a
    // factory of their own get 10 mm margins. Throws report::ReportError for an unknown code.
    TCodeReportPage* NewPage(int nPaperSize, report::PaperOrientation aOrientation);
    // A page exactly nWidth x nHeight mm without margins.
    TCodeReportPage* NewCustomPage(double nWidth, double nHeight);

    // A data source over a dataset, owned by this report's owner (by the report when it has
    // none), so it outlives the report. The dataset must be open when the report is prepared.
    TCodeRepDataSet* NewDataSet(data::ClientDataSet* aDataSet);
    // The same over any cursor.
    TCodeRepDataSet* NewDataSet(std::unique_ptr<report::DataSource> aDataSet);
    // A data source walking the rows of a grid view as the user sees them, over the dataset
    // behind it. Owned by the report.
    TGridDataSet* NewGridDataSet(QAbstractItemView* aGrid);

    // A style in "標楷體" of that size and style; with aBorder every box using it is framed.
    void AddStyle(const QString& aName, double aFontSize, TFontStyles aFontStyle, bool aBorder);

    // Lays the report out (walking its data sources) and keeps the result.
    void PrepareReport();
    bool IsPrepared() const { return m_prepared != nullptr; }
    // The laid-out report; prepares it first when needed.
    std::shared_ptr<const report::PreparedReport> Prepared();

    // Prepares the report and shows it in the preview window, modal through the modal seam; its
    // print dialog and its PDF file chooser go through the seam too.
    void ShowReport();
    // Shows the report as prepared (preparing it when it is not).
    void ShowPreparedReport();
    // Writes the prepared report (preparing it when it is not) as PDF to the path, without a
    // dialog or progress window.
    void ExportToPDF(const QString& aFileName);
    // Prints through the print dialog.
    void Print();
    // Prints on a printer already set up.
    void PrintTo(QPrinter& aPrinter);

private:
    TCodeReportPage* makePage(const report::PageSetup& setup, double width, double height);

    double m_pageWidth = 0.0;
    double m_pageHeight = 0.0;
    std::shared_ptr<const report::PreparedReport> m_prepared;
};

// A text box in the band showing aText literally. Width 0: as wide as the text; a height turns on
// word wrap (CJK text breaks between any characters); height 0 keeps one line's height.
report::TextBox* NewMemoText(report::Band* aBand, const QString& aStyle, const QString& aText, double aLeft,
                             double aTop, double aWidth, double aHeight,
                             report::HAlign aHAlign = report::HAlign::Left,
                             report::VAlign aVAlign = report::VAlign::Top,
                             report::StretchMode aStretchMode = report::StretchMode::None);
// The same, showing for each row the display text of aField of the band's data source. Throws
// report::ReportError when the band has no data source.
report::TextBox* NewMemoField(report::Band* aBand, const QString& aStyle, const QString& aField, double aLeft,
                              double aTop, double aWidth, double aHeight,
                              report::HAlign aHAlign = report::HAlign::Left,
                              report::VAlign aVAlign = report::VAlign::Top,
                              report::StretchMode aStretchMode = report::StretchMode::None);

}  // namespace casedesk

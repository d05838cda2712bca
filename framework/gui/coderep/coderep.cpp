#include "framework/gui/coderep/coderep.h"

#include "framework/core/guid.h"
#include "framework/gui/coderep/reportdatasets.h"
#include "framework/gui/messageboxes.h"
#include "framework/gui/modal.h"
#include "platform/report/prepared.h"
#include "platform/report/previewwindow.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportoutput.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace casedesk {

using report::Band;
using report::BandKind;
using report::PageSetup;
using report::PaperOrientation;
using report::TextBox;

namespace {

QString newObjectName()
{
    return QStringLiteral("x") + NewGuidKey();
}

QWidget* widgetOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent())
        if (auto* widget = qobject_cast<QWidget*>(o))
            return widget;
    return nullptr;
}

TextBox* newMemo(Band* band, const QString& style, double left, double top, double width, double height,
                 report::HAlign hAlign, report::VAlign vAlign, report::StretchMode stretch)
{
    if (!band)
        throw report::ReportError(QStringLiteral("文字方塊沒有所屬的區段"));
    TextBox* box = band->addBox();
    box->name = newObjectName();
    box->styleName = style;
    box->left = left;
    box->top = top;
    box->width = width;
    box->autoWidth = width == 0.0;
    box->height = height;
    box->wordWrap = height != 0.0;
    box->hAlign = hAlign;
    box->vAlign = vAlign;
    box->stretch = stretch;
    box->allowExpressions = false;
    return box;
}

}  // namespace

// ---- TCodeReportPage

TCodeReportPage::TCodeReportPage()
{
    fontFamily = report::kReportFontFamily;
}

Band* TCodeReportPage::placeBand(BandKind kind, double height, bool named)
{
    Band* band = ReportPage::addBand(kind, height);
    if (named) {
        band->name = newObjectName();
        m_lastBand = band;
    }
    m_inc += height * kReportUnitsPerMm;
    return band;
}

Band* TCodeReportPage::NewTitleBand(double nHeight)
{
    return placeBand(BandKind::ReportTitle, nHeight, true);
}

Band* TCodeReportPage::NewPageHeaderBand(double nHeight)
{
    return placeBand(BandKind::PageHeader, nHeight, true);
}

Band* TCodeReportPage::NewHeaderBand(double nHeight)
{
    return placeBand(BandKind::Header, nHeight, true);
}

Band* TCodeReportPage::NewColumnHeaderBand(double nHeight)
{
    return placeBand(BandKind::ColumnHeader, nHeight, true);
}

Band* TCodeReportPage::NewDataBand(double nHeight)
{
    return placeBand(BandKind::MasterData, nHeight, true);
}

Band* TCodeReportPage::NewMasterDataBand(report::DataSource* oDB)
{
    Band* band = placeBand(BandKind::MasterData, 1.0, true);
    band->dataSource = oDB;
    return band;
}

Band* TCodeReportPage::NewDetailDataBand(report::DataSource* oDB)
{
    Band* band = placeBand(BandKind::DetailData, 1.0, true);
    band->dataSource = oDB;
    return band;
}

Band* TCodeReportPage::NewSubDetailDataBand(report::DataSource* oDB)
{
    Band* band = placeBand(BandKind::SubDetailData, 1.0, true);
    band->dataSource = oDB;
    return band;
}

Band* TCodeReportPage::NewChildBand(double nHeight)
{
    Band* parent = m_lastBand;
    Band* band = placeBand(BandKind::Child, nHeight, true);
    if (parent)
        parent->setChild(band);
    return band;
}

Band* TCodeReportPage::NewGroupHeaderBand(double nHeight)
{
    return placeBand(BandKind::GroupHeader, nHeight, true);
}

Band* TCodeReportPage::NewGroupFooterBand(double nHeight)
{
    return placeBand(BandKind::GroupFooter, nHeight, true);
}

Band* TCodeReportPage::NewFooterBand(double nHeight)
{
    return placeBand(BandKind::Footer, nHeight, true);
}

Band* TCodeReportPage::NewColumnFooterBand(double nHeight)
{
    return placeBand(BandKind::ColumnFooter, nHeight, true);
}

Band* TCodeReportPage::NewReportSummaryBand(double nHeight)
{
    return placeBand(BandKind::ReportSummary, nHeight, true);
}

Band* TCodeReportPage::NewPageFooterBand(double nHeight)
{
    Band* band = placeBand(BandKind::PageFooter, nHeight, true);
    band->stretches = false;
    return band;
}

Band* TCodeReportPage::NewPageFooter()
{
    Band* band = placeBand(BandKind::PageFooter, 1.0, false);
    band->stretches = false;
    return band;
}

Band* TCodeReportPage::NewPageNumFooter()
{
    Band* band = NewPageFooter();
    TextBox* box = band->addBox();
    box->text = QStringLiteral("------ [PAGE#] / [TotalPages#] ------");
    box->allowExpressions = true;
    box->autoWidth = true;
    box->centerInBand = true;
    box->hAlign = report::HAlign::Center;
    box->stretch = report::StretchMode::ActualHeight;
    return band;
}

// ---- TCodeRep

TCodeRep::TCodeRep(QObject* aOwner) : QObject(aOwner)
{
    previewOptions.maximized = true;
    previewOptions.zoom = report::PreviewOptions::Zoom::PageWidth;
}

TCodeRep::~TCodeRep() = default;

TCodeReportPage* TCodeRep::makePage(const PageSetup& setup, double width, double height)
{
    auto page = std::make_unique<TCodeReportPage>();
    page->name = newObjectName();
    page->setup = setup;
    auto* raw = static_cast<TCodeReportPage*>(addPage(std::move(page)));
    m_pageWidth = width;
    m_pageHeight = height;
    m_prepared.reset();
    return raw;
}

TCodeReportPage* TCodeRep::NewA3Page()
{
    return makePage(
        PageSetup::standard(report::kPaperA3, PaperOrientation::Portrait, QMarginsF(10, 10, 7, 10)), 280,
        400);
}

TCodeReportPage* TCodeRep::NewA4PortraitPage()
{
    return makePage(
        PageSetup::standard(report::kPaperA4, PaperOrientation::Portrait, QMarginsF(10, 17, 10, 10)), 190,
        270);
}

TCodeReportPage* TCodeRep::NewA4LandscapePage()
{
    return makePage(
        PageSetup::standard(report::kPaperA4, PaperOrientation::Landscape, QMarginsF(14, 10, 13, 10)), 270,
        190);
}

TCodeReportPage* TCodeRep::NewLetterPortraitPage()
{
    return makePage(
        PageSetup::standard(report::kPaperLetter, PaperOrientation::Portrait, QMarginsF(10, 17, 10, 10)), 195,
        252);
}

TCodeReportPage* TCodeRep::NewPage(int nPaperSize, PaperOrientation aOrientation)
{
    if (nPaperSize == report::kPaperA3)
        return NewA3Page();
    if (nPaperSize == report::kPaperA4)
        return aOrientation == PaperOrientation::Portrait ? NewA4PortraitPage() : NewA4LandscapePage();
    if (nPaperSize == report::kPaperLetter && aOrientation == PaperOrientation::Portrait)
        return NewLetterPortraitPage();
    const PageSetup setup = PageSetup::standard(nPaperSize, aOrientation, QMarginsF(10, 10, 10, 10));
    return makePage(setup, setup.usableWidth(), setup.usableHeight());
}

TCodeReportPage* TCodeRep::NewCustomPage(double nWidth, double nHeight)
{
    const PaperOrientation orientation =
        nWidth < nHeight ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    return makePage(PageSetup::custom(nWidth, nHeight, orientation, QMarginsF()), nWidth, nHeight);
}

TCodeRepDataSet* TCodeRep::NewDataSet(data::ClientDataSet* aDataSet)
{
    QObject* owner = parent() ? parent() : this;
    return new TCodeRepDataSet(owner, aDataSet);
}

TCodeRepDataSet* TCodeRep::NewDataSet(std::unique_ptr<report::DataSource> aDataSet)
{
    QObject* owner = parent() ? parent() : this;
    return new TCodeRepDataSet(owner, std::move(aDataSet));
}

TGridDataSet* TCodeRep::NewGridDataSet(QAbstractItemView* aGrid)
{
    return new TGridDataSet(this, aGrid);
}

void TCodeRep::AddStyle(const QString& aName, double aFontSize, TFontStyles aFontStyle, bool aBorder)
{
    report::ReportStyle style;
    style.name = aName;
    style.fontFamily = report::kReportFontFamily;
    style.pointSize = aFontSize;
    style.bold = aFontStyle.testFlag(TFontStyle::fsBold);
    style.italic = aFontStyle.testFlag(TFontStyle::fsItalic);
    style.underline = aFontStyle.testFlag(TFontStyle::fsUnderline);
    style.strikeOut = aFontStyle.testFlag(TFontStyle::fsStrikeOut);
    style.frame = aBorder;
    addStyle(style);
    m_prepared.reset();
}

void TCodeRep::PrepareReport()
{
    m_prepared = std::make_shared<const report::PreparedReport>(prepare());
}

std::shared_ptr<const report::PreparedReport> TCodeRep::Prepared()
{
    if (!m_prepared)
        PrepareReport();
    return m_prepared;
}

void TCodeRep::ShowReport()
{
    PrepareReport();
    ShowPreparedReport();
}

void TCodeRep::ShowPreparedReport()
{
    const auto prepared = Prepared();
    report::PreviewWindow preview(prepared, previewOptions, widgetOf(parent()));
    preview.setPrinterChooser([&preview, pages = prepared->pageCount()](QPrinter& printer) {
        QPrintDialog dialog(&printer, &preview);
        dialog.setMinMax(1, pages);
        return ExecModal(dialog) == QDialog::Accepted;
    });
    preview.setPdfFileChooser([&preview](const QString& proposedName) {
        return ChooseSaveFileName(&preview, QStringLiteral("存成PDF"), proposedName,
                                  QStringLiteral("PDF檔 (*.pdf)"), QStringLiteral("pdf"));
    });
    preview.setFailureReporter([](const QString& message) { ShowErrorMessage(message); });
    ExecModal(preview);
}

void TCodeRep::ExportToPDF(const QString& aFileName)
{
    report::exportPdf(*Prepared(), aFileName);
}

void TCodeRep::Print()
{
    const auto prepared = Prepared();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, prepared->pageCount());
    QPrintDialog dialog(&printer, widgetOf(parent()));
    dialog.setMinMax(1, prepared->pageCount());
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    report::printReport(*prepared, printer);
}

void TCodeRep::PrintTo(QPrinter& aPrinter)
{
    report::printReport(*Prepared(), aPrinter);
}

// ---- text boxes

TextBox* NewMemoText(Band* aBand, const QString& aStyle, const QString& aText, double aLeft, double aTop,
                     double aWidth, double aHeight, report::HAlign aHAlign, report::VAlign aVAlign,
                     report::StretchMode aStretchMode)
{
    TextBox* box = newMemo(aBand, aStyle, aLeft, aTop, aWidth, aHeight, aHAlign, aVAlign, aStretchMode);
    box->text = aText;
    return box;
}

TextBox* NewMemoField(Band* aBand, const QString& aStyle, const QString& aField, double aLeft, double aTop,
                      double aWidth, double aHeight, report::HAlign aHAlign, report::VAlign aVAlign,
                      report::StretchMode aStretchMode)
{
    if (aBand && !aBand->dataSource)
        throw report::ReportError(QStringLiteral("欄位 %1 所在的區段沒有資料來源").arg(aField));
    TextBox* box = newMemo(aBand, aStyle, aLeft, aTop, aWidth, aHeight, aHAlign, aVAlign, aStretchMode);
    box->fieldName = aField;
    return box;
}

}  // namespace casedesk

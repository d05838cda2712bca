/*
 * Turns a print document into a report and either previews it or exports it to a PDF. Both routes
 * build the report with NewDocumentReport, which puts the document's texts in a head band and its
 * row texts in a band repeated over the dataset. Running the report moves the dataset's cursor, so
 * both routes hold a KeepRecord while it runs.
 */
#include "cases/cam_cbm/widgets/printdocumentpdf.h"

#include "framework/core/tempfiles.h"
#include "framework/gui/coderep/coderep.h"
#include "framework/gui/coderep/reportdatasets.h"
#include "platform/data/clientdataset.h"

namespace casedesk::cases {

namespace {

report::HAlign HAlignOf(PrintHAlign align)
{
    switch (align) {
        case PrintHAlign::Centre:
            return report::HAlign::Center;
        case PrintHAlign::Right:
            return report::HAlign::Right;
        case PrintHAlign::Left:
            break;
    }
    return report::HAlign::Left;
}

// Places texts on a band in list order. The head band and the row band share it, so both follow
// the same alignment and field rules.
void PlaceTexts(report::Band* band, const std::vector<PrintText>& texts)
{
    for (const PrintText& t : texts) {
        // A vertical alignment other than Centre becomes Top.
        const report::VAlign v =
            t.vAlign == PrintVAlign::Centre ? report::VAlign::Center : report::VAlign::Top;
        const report::StretchMode stretch =
            t.stretches ? report::StretchMode::MaxHeight : report::StretchMode::None;
        // A field name takes precedence: when it is set, the memo is bound to that field and the
        // fixed text is ignored.
        if (t.field.isEmpty())
            NewMemoText(band, t.style, t.text, t.left, t.top, t.width, t.height, HAlignOf(t.hAlign), v,
                        stretch);
        else
            NewMemoField(band, t.style, t.field, t.left, t.top, t.width, t.height, HAlignOf(t.hAlign), v,
                         stretch);
    }
}

// Keeps a dataset's current record across the report's walk.
class KeepRecord {
public:
    // A null or closed dataset yields an empty bookmark, which turns the destructor into a no-op.
    // Callers can therefore pass rows without checking it.
    explicit KeepRecord(data::ClientDataSet* dataSet)
        : m_dataSet(dataSet),
          m_bookmark(dataSet && dataSet->Active() ? dataSet->GetBookmark() : data::Bookmark())
    {
    }
    ~KeepRecord()
    {
        // The bookmark test comes first because it also shields a null dataset; Active is asked
        // again in case the dataset was closed meanwhile.
        if (!m_bookmark.isEmpty() && m_dataSet->Active())
            m_dataSet->GotoBookmark(m_bookmark);
    }
    // A copy would move the cursor back a second time, so copying is ruled out.
    KeepRecord(const KeepRecord&) = delete;
    KeepRecord& operator=(const KeepRecord&) = delete;

private:
    data::ClientDataSet* m_dataSet;
    data::Bookmark m_bookmark;
};

}  // namespace

std::unique_ptr<TCodeRep> NewDocumentReport(const PrintDocument& document, data::ClientDataSet* rows)
{
    // Without an owner the report owns its data source.
    auto rep = std::make_unique<TCodeRep>();
    // Removes the four characters of the extension in either case: "letter.PDF" becomes "letter",
    // while "letter" stays as it is.
    rep->name = document.fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                    ? document.fileName.chopped(4)
                    : document.fileName;
    for (const PrintStyle& style : document.styles)
        rep->AddStyle(style.name, style.size, style.bold ? TFontStyles(TFontStyle::fsBold) : TFontStyles(),
                      style.framed);
    TCodeReportPage* page = document.landscape ? rep->NewA4LandscapePage() : rep->NewA4PortraitPage();
    // Either the head repeats as a page header or it prints once as a title; the same texts go
    // into whichever band is chosen.
    PlaceTexts(document.headOnEveryPage ? page->NewPageHeaderBand(document.headHeight)
                                        : page->NewTitleBand(document.headHeight),
               document.texts);
    // Both a dataset and row texts are needed; otherwise the report consists of the head alone.
    if (rows && !document.row.empty()) {
        PlaceTexts(page->NewMasterDataBand(rep->NewDataSet(rows)), document.row);
    }
    return rep;
}

void ShowDocumentReport(const PrintDocument& document, data::ClientDataSet* rows, QWidget* parent)
{
    const std::unique_ptr<TCodeRep> rep = NewDocumentReport(document, rows);
    rep->setParent(parent);  // the preview opens over parent's window
    {
        // The inner scope puts the record back as soon as the pages are prepared, before the
        // preview opens, so it is not left moved while the user reads.
        const KeepRecord keep(rows);
        rep->PrepareReport();
    }
    rep->ShowPreparedReport();
}

QString ExportDocumentPdf(const PrintDocument& document, data::ClientDataSet* rows)
{
    const std::unique_ptr<TCodeRep> rep = NewDocumentReport(document, rows);
    // Declared after the report, so it is destroyed first and restores the record while the report
    // still exists.
    const KeepRecord keep(rows);
    const QString path = TempFileName(document.fileName);
    rep->ExportToPDF(path);
    return path;
}

void PrintDocumentPdf(const PrintDocument& document, data::ClientDataSet* rows)
{
    OpenFileWithShell(ExportDocumentPdf(document, rows));
}

}  // namespace casedesk::cases

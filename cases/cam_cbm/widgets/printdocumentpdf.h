#pragma once
// A case module's print document (cases/cam_cbm/printdocument.h) laid out with the code-built
// report engine, and then either shown in the report preview (which can print it or save it as
// PDF) or written as PDF to a private temporary file, which opens with the default program and
// is deleted when the client ends.
//
//   ShowDocumentReport(DefectRecord(*cdCBM, *cdCBMCK), cdCBMCK->ClientDataSet(), this);
//   PrintDocumentPdf(DesignerLetter(data));

#include "cases/cam_cbm/printdocument.h"

#include <memory>

class QWidget;

namespace casedesk {
class TCodeRep;
namespace data {
class ClientDataSet;
}  // namespace data
}  // namespace casedesk

namespace casedesk::cases {

// The document as a code-built report named after its file (without ".pdf"). The row band
// walks rows, from the first, once per record when the report is prepared; without rows a
// document's row band is left out.
std::unique_ptr<TCodeRep> NewDocumentReport(const PrintDocument& document,
                                            data::ClientDataSet* rows = nullptr);

// Shows the document in the report preview (modal, over parent's window); rows' current record
// is kept.
void ShowDocumentReport(const PrintDocument& document, data::ClientDataSet* rows = nullptr,
                        QWidget* parent = nullptr);

// Writes the document as PDF to the private temporary file of its name and answers the file's
// path. The row band prints once per record of rows, from the first; rows' current record is
// kept. Without rows a document's row band is left out.
QString ExportDocumentPdf(const PrintDocument& document, data::ClientDataSet* rows = nullptr);

// ExportDocumentPdf, then opens the file with its default program.
void PrintDocumentPdf(const PrintDocument& document, data::ClientDataSet* rows = nullptr);

}  // namespace casedesk::cases

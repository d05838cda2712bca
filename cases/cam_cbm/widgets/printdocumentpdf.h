#pragma once
// A case module's print document (cases/cam_cbm/printdocument.h) laid out with the code-built
// report engine and written as PDF to a private temporary file, which opens with the default
// program and is deleted when the client ends.
//
//   PrintDocumentPdf(DefectRecord(*cdCBM, *cdCBMCK), cdCBMCK->ClientDataSet());

#include "cases/cam_cbm/printdocument.h"

namespace casedesk::data {
class ClientDataSet;
}  // namespace casedesk::data

namespace casedesk::cases {

// Writes the document as PDF to the private temporary file of its name and answers the file's
// path. The row band prints once per record of rows, from the first; rows' current record is
// kept. Without rows a document's row band is left out.
QString ExportDocumentPdf(const PrintDocument& document, data::ClientDataSet* rows = nullptr);

// ExportDocumentPdf, then opens the file with its default program.
void PrintDocumentPdf(const PrintDocument& document, data::ClientDataSet* rows = nullptr);

}  // namespace casedesk::cases

#pragma once
// A laid-out report to PDF (fonts embedded, no dialog) and to a printer.

#include "platform/report/prepared.h"

#include <QString>

class QIODevice;
class QPrinter;

namespace casedesk::report {

// Writes the report as PDF to the path: to a temporary name first, renamed over the path when
// complete. Throws ReportError.
void exportPdf(const PreparedReport& report, const QString& path);
// Writes the report as PDF to an open device. Throws ReportError.
void writePdf(const PreparedReport& report, QIODevice& device);

// Prints the report on a set-up printer: its page range when it has one, every page otherwise;
// each page on its own paper size. Throws ReportError.
void printReport(const PreparedReport& report, QPrinter& printer);

}  // namespace casedesk::report

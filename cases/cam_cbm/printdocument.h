#pragma once
// A one-layout document the case modules print (letters, checklists, registers, defect records):
// its styles and its texts placed in millimetres, without widgets. The case windows lay it out
// with the code-built report engine and write it as PDF (widgets/printdocumentpdf.h).
//
// A document has a head band holding its fixed texts and, optionally, a row band printed once
// per record of a dataset the printing window supplies: a row text either shows its text as it
// is or, naming a field, that field's display text of the record.

#include <QString>

#include <vector>

namespace casedesk::cases {

struct PrintStyle {
    QString name;
    double size = 0;  // points; the typeface is always "標楷體"
    bool bold = false;
    bool framed = false;  // all four frame lines
};

enum class PrintHAlign { Left, Centre, Right };
enum class PrintVAlign { Top, Centre };

struct PrintText {
    double left = 0, top = 0, width = 0, height = 0;  // mm, within the text's band
    QString style{};
    QString text{};
    QString field{};  // in the row band: the field whose display text is shown instead of text
    PrintHAlign hAlign = PrintHAlign::Left;
    PrintVAlign vAlign = PrintVAlign::Top;
    bool stretches = false;  // to the band's tallest text
};

struct PrintDocument {
    QString fileName;  // "設計人委託書.pdf"
    std::vector<PrintStyle> styles;
    std::vector<PrintText> texts;  // the head band's, in order
    bool landscape = false;        // A4 landscape (270 x 190 mm usable), else A4 portrait
    double headHeight = 10;        // mm; the head grows to hold its texts
    bool headOnEveryPage = false;  // the head repeats at the top of every page
    std::vector<PrintText> row{};  // the row band's (it grows to hold them); empty: no row band
};

}  // namespace casedesk::cases

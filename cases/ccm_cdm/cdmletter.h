#pragma once
// The supervisor's letter of authorization "監造人委託書": what it says, read from a supervision case
// and the applicant of its plan-review case, and where each text block stands on the A4 page
// (millimetres from the top left of the title band). The case frame lays the blocks out with the
// report engine and exports the PDF.

#include "cases/ccm_cdm/cdmrmcds.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace casedesk::cdmrm {

struct AuthorizationLetterData {
    QString KaUSERNAME;   // the professional
    QString SAMNAME;      // the applicant (builder)
    QString SAMADDR;      // the building address
    QString CAMBUILDLIC;  // the building permit number
    // The applicant of the plan-review case (empty when the case follows none, or it has none).
    QString CNAME, INVOICE_NO, TEL, ADDR;
    QString FireDepName;  // the authority's department
};

// The case's current row and the applicant row of its CAMID (read on the case's connection).
AuthorizationLetterData ReadAuthorizationLetterData(TCDMCDS& cds, const QString& fireDepName);

// A report style of the letter: font "標楷體" of the size, bold or not, framed or not.
struct LetterStyle {
    QString name;
    double fontSize;
    bool bold;
    bool frame;
};
const std::vector<LetterStyle>& AuthorizationLetterStyles();

// One text block: its style, box (height: the text wraps within it) and alignment.
struct LetterBlock {
    QString style;
    QRectF box;
    Qt::Alignment alignment;
    QString text;
};
// The six blocks in order: title, greeting, authorization, declaration, application and
// signatures, form version.
std::vector<LetterBlock> AuthorizationLetterBlocks(const AuthorizationLetterData& data);

// The PDF's file name in the temporary folder.
QString AuthorizationLetterFileName();

}  // namespace casedesk::cdmrm
